// SPDX-License-Identifier: MIT
#include "XaQuorvsChannelTable.h"

#include "XaQuorvsChannelModel.h"
#include "XaQuorvsChannelModel_p.h"
#include "XaQuorvsReadoutDelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSortFilterProxyModel>

#include <algorithm>

class XaQuorvsChannelTablePrivate
{
public:
    XaQuorvsChannelModel *model = nullptr;
    QSortFilterProxyModel *proxy = nullptr;
    XaQuorvsReadoutDelegate *delegate = nullptr;
    bool rowsToMeasure = false;

    // Every row of table measured again, once for the changes of one pass
    // of the event loop.
    void measureRows(XaQuorvsChannelTable *table)
    {
        if (rowsToMeasure)
            return;
        rowsToMeasure = true;
        QMetaObject::invokeMethod(
            table,
            [this, table] {
                rowsToMeasure = false;
                table->resizeRowsToContents();
            },
            Qt::QueuedConnection);
    }
};

XaQuorvsChannelTable::XaQuorvsChannelTable(QWidget *parent)
    : QTableView(parent), d(std::make_unique<XaQuorvsChannelTablePrivate>())
{
    d->model = new XaQuorvsChannelModel(this);
    d->proxy = new QSortFilterProxyModel(this);
    d->proxy->setSourceModel(d->model);
    d->proxy->setFilterKeyColumn(XaQuorvsChannelModel::NameColumn);
    d->proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    d->proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    setModel(d->proxy);
    d->delegate = new XaQuorvsReadoutDelegate(this);
    setItemDelegateForColumn(XaQuorvsChannelModel::ValueColumn, d->delegate);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder);   // the rows as added until a header is clicked
    // Each row is as high as its highest cell (the readout's picture, or a
    // state in words over several lines), measured when the row comes, when
    // its cells of text change (see dataChanged()) and when a column of text
    // is resized; sorted, the header keeps each row's height with the row.
    // A header that resized to contents would measure every row at every
    // new value.
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    connect(d->proxy, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (parent.isValid())
                    return;
                for (int row = first; row <= last; ++row)
                    resizeRowToContents(row);
            });
    connect(d->proxy, &QAbstractItemModel::modelReset, this, [this] { d->measureRows(this); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == XaQuorvsChannelModel::NameColumn
            || column == XaQuorvsChannelModel::UnitsColumn
            || column == XaQuorvsChannelModel::StateColumn)
            d->measureRows(this);
    });
    // The value column fits the pictures of the rows in view (the delegate's
    // size hint only grows, so it keeps the widest one seen): measuring the
    // first thousand rows, as a header does by default, would fit a
    // thousand pictures at every change.
    horizontalHeader()->setSectionResizeMode(XaQuorvsChannelModel::ValueColumn,
                                             QHeaderView::ResizeToContents);
    horizontalHeader()->setResizeContentsPrecision(0);
    horizontalHeader()->setStretchLastSection(true);
}

XaQuorvsChannelTable::~XaQuorvsChannelTable() = default;

XaQuorvsChannelModel *XaQuorvsChannelTable::model() const
{
    return d->model;
}

QSortFilterProxyModel *XaQuorvsChannelTable::proxyModel() const
{
    return d->proxy;
}

XaQuorvsReadoutDelegate *XaQuorvsChannelTable::readoutDelegate() const
{
    return d->delegate;
}

int XaQuorvsChannelTable::addChannel(const QString &address, const QString &name)
{
    return d->model->addChannel(address, name);
}

QSize XaQuorvsChannelTable::sizeHint() const
{
    return QSize(720, 480);
}

void XaQuorvsChannelTable::setNameFilter(const QString &text)
{
    d->proxy->setFilterFixedString(text);
}

QString XaQuorvsChannelTable::selectedText() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex &row : rows) {
        QStringList cells;
        for (int column : {XaQuorvsChannelModel::NameColumn, XaQuorvsChannelModel::ValueColumn,
                           XaQuorvsChannelModel::UnitsColumn, XaQuorvsChannelModel::StateColumn})
            cells << row.siblingAtColumn(column).data().toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void XaQuorvsChannelTable::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                       const QList<int> &roles)
{
    // A cell of text that changed may wrap to another number of lines:
    // its row is measured again. The model says which columns of the range
    // changed (a value and its time of change are the columns on either
    // side of the units and the states).
    using M = XaQuorvsChannelModel;
    using P = XaQuorvsChannelModelPrivate;
    const P::Columns textColumns = P::columnBit(M::NameColumn) | P::columnBit(M::UnitsColumn)
                                   | P::columnBit(M::StateColumn);
    if (topLeft.isValid() && bottomRight.isValid() && !topLeft.parent().isValid()) {
        bool text = false;
        if (topLeft.model() == d->proxy) {
            P::Columns changed = 0;
            for (int column = qMax(topLeft.column(), 0);
                 column <= qMin(bottomRight.column(), M::ColumnCount - 1); ++column)
                changed |= P::columnBit(column);
            text = (changed & P::of(d->model)->columnsSignalled() & textColumns) != 0;
        } else {
            // Another model of the program's own: any cell but a value.
            text = topLeft.column() != M::ValueColumn || bottomRight.column() != M::ValueColumn;
        }
        if (text) {
            for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                resizeRowToContents(row);
        }
    }
    // The model's ranges are rows that changed, over the columns that
    // changed in them, at every refresh tick; QAbstractItemView would
    // repaint every cell in view for each. Sections moved by the user make
    // the range's cells no rectangle on screen: left to QTableView then.
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid()
        || topLeft.parent().isValid() || horizontalHeader()->sectionsMoved()
        || verticalHeader()->sectionsMoved() || !isVisible()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const QRect area = viewport()->rect();
    const int firstRow = qMax(topLeft.row(), rowAt(area.top()));
    const int lastInView = rowAt(area.bottom());
    const int lastRow = lastInView < 0 ? bottomRight.row() : qMin(bottomRight.row(), lastInView);
    const int firstColumn = qMax(topLeft.column(), columnAt(area.left()));
    const int lastColumnInView = columnAt(area.right());
    const int lastColumn = lastColumnInView < 0 ? bottomRight.column()
                                                : qMin(bottomRight.column(), lastColumnInView);
    if (firstRow <= lastRow && firstColumn <= lastColumn && rowAt(area.top()) >= 0) {
        const QAbstractItemModel *shown = topLeft.model();
        const QRect cells = visualRect(shown->index(firstRow, firstColumn))
                                .united(visualRect(shown->index(lastRow, lastColumn)));
        viewport()->update(cells & area);
    }
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
}

void XaQuorvsChannelTable::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedText());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void XaQuorvsChannelTable::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click reaches the delegate as a mouse event; the keyboard's
    // menu key opens the menu of the current cell here.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
        return;
    }
    QMenu *menu = d->delegate->contextMenu(currentIndex(), this);
    if (!menu) {
        QTableView::contextMenuEvent(event);
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(visualRect(currentIndex()).center()));
}
