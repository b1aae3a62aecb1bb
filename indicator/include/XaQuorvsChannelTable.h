// SPDX-License-Identifier: MIT
/// \file
/// XaQuorvsChannelTable: a table view of channels, their values drawn as
/// readouts.
#pragma once

#include <QTableView>

#include <memory>

#include "xaquorvs_export.h"

class QSortFilterProxyModel;
class XaQuorvsChannelModel;
class XaQuorvsReadoutDelegate;
class XaQuorvsChannelTablePrivate;

/// A QTableView of its own XaQuorvsChannelModel, through a
/// QSortFilterProxyModel (a click on a header sorts, setNameFilter()
/// filters by name), with an XaQuorvsReadoutDelegate on the value column
/// and its context menu.
///
/// Ctrl+C (QKeySequence::Copy) copies the selected rows as lines of
/// tab-separated text: name, value line, units, state.
///
/// A change repaints only the cells of its range that are in view, and a
/// row is measured again only when it comes and when its cells of text
/// change, so that the cost of a refresh follows the changed cells in view
/// rather than the rows.
///
/// Threads: the GUI thread only; the channels' writers may write from any.
class XAQUORVS_EXPORT XaQuorvsChannelTable : public QTableView
{
    Q_OBJECT

public:
    /// An empty table.
    explicit XaQuorvsChannelTable(QWidget *parent = nullptr);
    /// Ends the table and its model.
    ~XaQuorvsChannelTable() override;

    /// The table's channel model (the view's own model is the proxy).
    XaQuorvsChannelModel *model() const;
    /// The proxy between the model and the view, which sorts and filters.
    QSortFilterProxyModel *proxyModel() const;
    /// The delegate of the value column.
    XaQuorvsReadoutDelegate *readoutDelegate() const;
    /// XaQuorvsChannelModel::addChannel() of the table's model.
    int addChannel(const QString &address, const QString &name = QString());
    /// Shows only the rows whose name contains text (case-insensitive); an
    /// empty text shows every row.
    void setNameFilter(const QString &text);
    /// The selected rows as copied: one line each, in the view's order, the
    /// name, value line, units and state separated by tabs.
    QString selectedText() const;
    /// Room for the five columns and about a dozen rows.
    QSize sizeHint() const override;

protected:
    /// Repaints the cells of the range that are in view, where
    /// QAbstractItemView repaints the whole viewport for a range of more
    /// than one cell. (An override of QAbstractItemView's slot, which the
    /// model's signal calls.)
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    /// Copies the selected rows on QKeySequence::Copy.
    void keyPressEvent(QKeyEvent *event) override;
    /// The delegate's context menu on a value cell.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<XaQuorvsChannelTablePrivate> d;
};
