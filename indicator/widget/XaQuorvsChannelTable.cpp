// SPDX-License-Identifier: MIT
#include "XaQuorvsChannelTable.h"

#include "XaQuorvsChannelModel.h"
#include "XaQuorvsReadoutDelegate.h"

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
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(XaQuorvsChannelModel::ValueColumn,
                                             QHeaderView::ResizeToContents);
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
