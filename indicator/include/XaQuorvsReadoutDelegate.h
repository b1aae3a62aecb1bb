// SPDX-License-Identifier: MIT
/// \file
/// XaQuorvsReadoutDelegate: the value cells of an XaQuorvsChannelModel drawn
/// as readouts.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <memory>

#include "xaquorvs_export.h"

class QMenu;
class XaQuorvsReadoutDelegatePrivate;

/// Draws the value cells of an XaQuorvsChannelModel (directly or through
/// proxy models, such as QSortFilterProxyModel) as a readout draws: the same
/// line, alarm colours and state markers, the same pixels. A line drawn
/// before is not laid out again. Other cells, and cells of other models, are
/// drawn as QStyledItemDelegate draws them.
///
/// A cell's size hint only grows, per column, so that columns do not jitter
/// as values change. A value whose line changed within highlightDuration
/// milliseconds shows on highlightColor around its picture.
///
/// The context menu of a value cell (a right click, or contextMenu())
/// sets the row's kind, radix and notation.
///
/// Threads: the GUI thread only.
class XAQUORVS_EXPORT XaQuorvsReadoutDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    /// Milliseconds that a changed line stays highlighted; 0 turns the
    /// highlight off. Default 1000; a negative time is taken as 0.
    Q_PROPERTY(int highlightDuration READ highlightDuration WRITE setHighlightDuration NOTIFY
                   highlightDurationChanged)
    /// The colour around a recently changed value; default orange.
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY
                   highlightColorChanged)

public:
    /// A delegate with the default highlight.
    explicit XaQuorvsReadoutDelegate(QObject *parent = nullptr);
    /// Ends the delegate.
    ~XaQuorvsReadoutDelegate() override;

    /// See the property highlightDuration.
    int highlightDuration() const;
    /// See the property highlightDuration.
    void setHighlightDuration(int milliseconds);
    /// See the property highlightColor.
    QColor highlightColor() const;
    /// See the property highlightColor.
    void setHighlightColor(const QColor &color);

    /// Draws a value cell as a readout, any other cell as
    /// QStyledItemDelegate does.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    /// The size of the cell's picture with a margin, never smaller than the
    /// largest size this delegate gave for the column before.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /// A menu for the value cell at index, with parent: its actions set the
    /// row's kind, radix and notation through the index's model. Null for
    /// any other cell. The caller owns the menu.
    QMenu *contextMenu(const QModelIndex &index, QWidget *parent) const;

signals:
    /// The property highlightDuration changed.
    void highlightDurationChanged(int milliseconds);
    /// The property highlightColor changed.
    void highlightColorChanged(const QColor &color);

protected:
    /// Opens the context menu of a value cell on a right click.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    std::unique_ptr<XaQuorvsReadoutDelegatePrivate> d;
};
