// SPDX-License-Identifier: MIT
/// \file
/// XaQuorvsChannelModel: channels as the rows of a table, for Qt's item views
/// and for QML.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <memory>

#include "XaQuorvsChannel.h"
#include "xaquorvs_export.h"

class XaQuorvsChannelModelPrivate;

/// A table of channels, one row each: the name, the line a readout would show
/// for the channel's latest value, the units, the states and the time of the
/// last change of the line.
///
/// Each row has the display settings of a readout (kind, radix, notation,
/// decimals, limits...), set with setData() in the roles of Role, and its
/// value column shows the same line, with the same states, as a readout with
/// those settings: the rows are readouts without a face.
///
/// Refreshing: the model tells its views of the rows whose line or states
/// changed at most maximumRefreshRate times a second, with one dataChanged()
/// for each contiguous range of such rows, from the first to the last column
/// that changed in them (the value; the units and states where they changed;
/// the updated time where its second changed). A value that leaves a row's
/// line and states as they were sends nothing.
///
/// A row's picture is fitted to its line and drawn only when a view paints
/// its value cell (XaQuorvsReadoutDelegate); the pixels are kept for the
/// rows painted last, so memory follows the rows in view.
///
/// QML: roleNames() names every role (`address`, `value`, `connected`,
/// `stale`, `error`, `alarm`, `changed`, `kind`, `radix`, `notation`,
/// `decimals`, `significantFigures`, `digitGrouping`, `prefixVisible`,
/// `units`, `lowLimit`, `highLimit`, `staleTimeout`, `name`, `text`), so a
/// delegate binds them as `model.text` or `model.address`.
///
/// Threads: the channels' writers may write from any thread, at any rate;
/// the values reach the model through each row's one-value inbox. The model
/// itself, every function of it, belongs to the thread it lives in (the GUI
/// thread).
class XAQUORVS_EXPORT XaQuorvsChannelModel : public QAbstractTableModel
{
    Q_OBJECT
    /// How many times a second at most the model tells its views of changed
    /// rows; 0 tells them of every change at once. Default 30.
    Q_PROPERTY(int maximumRefreshRate READ maximumRefreshRate WRITE setMaximumRefreshRate NOTIFY
                   maximumRefreshRateChanged)

public:
    /// The columns, in their order.
    enum Column : int {
        NameColumn,      ///< The name given to addChannel(), else the address shown.
        ValueColumn,     ///< The line a readout would show, with its unit suffix.
        UnitsColumn,     ///< The unit suffix.
        StateColumn,     ///< The states in words: disconnected, stale, beyond a limit.
        UpdatedColumn,   ///< The time of day of the last change of the line, in
                         ///< whole seconds (ChangedRole has the milliseconds).
        ColumnCount      ///< The number of columns.
    };
    Q_ENUM(Column)

    /// The roles of every column beyond Qt's own. The first group is read
    /// only; the second are the row's display settings, set with setData().
    enum Role : int {
        /// The address of the row's channel, as given to addChannel().
        AddressRole = Qt::UserRole + 1,
        /// The value shown: a number (qlonglong, qulonglong or double) where
        /// the value is one, else its text; invalid before the first value.
        ValueRole,
        /// bool: the channel is connected and has no error.
        ConnectedRole,
        /// bool: no value arrived for the stale timeout.
        StaleRole,
        /// QString: the channel's error; empty while it has none.
        ErrorRole,
        /// int: -1 below the low limit, 0 within the limits, 1 above the high
        /// limit.
        AlarmRole,
        /// QDateTime: the time of the last change of the line; invalid before
        /// the first.
        ChangedRole,
        /// int, XaQuorvs::Kind: how an integer value is shown. Default Int64.
        KindRole,
        /// int, XaQuorvs::Radix: the radix of the integer displays. Default
        /// Decimal.
        RadixRole,
        /// int, XaQuorvs::Notation: how the floating-point display writes its
        /// number. Default General.
        NotationRole,
        /// int: decimals of the Fixed notation, 0 to 18 (clamped). Default 2.
        DecimalsRole,
        /// int: figures of the Scientific, Engineering and SiPrefix
        /// notations, 1 to 18 (clamped). Default 3.
        SignificantFiguresRole,
        /// bool: decimal integers in groups of three. Default false.
        DigitGroupingRole,
        /// bool: the numbers start with their radix ("dec : "). Default true.
        PrefixVisibleRole,
        /// QString: the unit suffix. Default empty.
        UnitsRole,
        /// double: the low limit; NaN for none (the default).
        LowLimitRole,
        /// double: the high limit; NaN for none (the default).
        HighLimitRole,
        /// int: milliseconds without a value after which the row is stale; 0
        /// (the default) never, a negative time is taken as 0.
        StaleTimeoutRole,
        /// QString: the row's name, as the name column shows it (read only).
        NameRole,
        /// QString: the line, as the value column shows it (read only).
        TextRole
    };
    Q_ENUM(Role)

    /// An empty model.
    explicit XaQuorvsChannelModel(QObject *parent = nullptr);
    /// Stops showing every channel; the channels live on while others hold
    /// them.
    ~XaQuorvsChannelModel() override;

    /// Adds a row at the end for the channel of address (XaQuorvsChannel::
    /// open()), named name (the address, without a password, where empty),
    /// and returns its row; -1 for an empty address, which adds nothing. An
    /// address that cannot be opened gives a row that shows the channel's
    /// error.
    Q_INVOKABLE int addChannel(const QString &address, const QString &name = QString());
    /// Removes the row; false, with nothing removed, where there is no such
    /// row.
    Q_INVOKABLE bool removeChannel(int row);
    /// The channel of the row; null where there is no such row.
    std::shared_ptr<XaQuorvsChannel> channelAt(int row) const;

    /// See the property maximumRefreshRate.
    int maximumRefreshRate() const;
    /// See the property maximumRefreshRate; a negative rate is taken as 0.
    void setMaximumRefreshRate(int rate);

    /// The number of channels; 0 under a valid parent.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    /// ColumnCount; 0 under a valid parent.
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    /// A cell's data: Qt::DisplayRole as the columns say, Qt::ToolTipRole
    /// the channel's address (without a password) and state,
    /// Qt::AccessibleTextRole the row's name and the cell's text, and every
    /// role of Role in any column.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    /// Sets one of the row's display settings (the second group of Role) in
    /// any column of the row. False, with nothing changed, for another role
    /// or a value that is not one of the setting (a kind, radix or notation
    /// out of range, a text where a number is due).
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    /// The columns' names in the language of the user interface.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    /// Selectable and enabled; no cell is edited in place.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    /// Qt's roles and the names of Role for QML.
    QHash<int, QByteArray> roleNames() const override;

signals:
    /// The property maximumRefreshRate changed.
    void maximumRefreshRateChanged(int rate);

private:
    friend class XaQuorvsChannelModelPrivate;
    std::unique_ptr<XaQuorvsChannelModelPrivate> d;
};
