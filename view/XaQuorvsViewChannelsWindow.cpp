// SPDX-License-Identifier: MIT
#include "XaQuorvsViewChannelsWindow.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

XaQuorvsViewChannelsWindow::XaQuorvsViewChannelsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_table(new QTableWidget(0, 5, this))
{
    setWindowTitle(tr("Channels"));
    m_table->setHorizontalHeaderLabels(
        {tr("Address"), tr("State"), tr("Last value"), tr("Age"), tr("Error")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAccessibleName(tr("Channels"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    resize(720, 280);
}

void XaQuorvsViewChannelsWindow::setRows(const QList<XaQuorvsViewChannelRow> &rows)
{
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const XaQuorvsViewChannelRow &line = rows.at(row);
        const QString cells[] = {line.address, line.state, line.value, line.age, line.error};
        for (int column = 0; column < 5; ++column) {
            QTableWidgetItem *item = m_table->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(row, column, item);
            }
            if (item->text() != cells[column])
                item->setText(cells[column]);
        }
    }
    // The addresses are read whole once they are first there.
    if (!m_sized && !rows.isEmpty()) {
        m_sized = true;
        m_table->resizeColumnToContents(0);
    }
}
