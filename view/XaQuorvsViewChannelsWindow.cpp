// SPDX-License-Identifier: MIT
#include "XaQuorvsViewChannelsWindow.h"

#include <QVBoxLayout>

#include <XaQuorvsChannelModel.h>
#include <XaQuorvsChannelTable.h>

// Builds a window around one channel table and refills the table's model when a different address
// list is set; the list last applied is kept so that an equal one returns early.
XaQuorvsViewChannelsWindow::XaQuorvsViewChannelsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_table(new XaQuorvsChannelTable(this))
{
    setWindowTitle(tr("Channels"));
    m_table->setAccessibleName(tr("Channels"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    resize(720, 280);
}

void XaQuorvsViewChannelsWindow::setAddresses(const QStringList &addresses)
{
    if (addresses == m_addresses)
        return;
    m_addresses = addresses;
    XaQuorvsChannelModel *model = m_table->model();
    // Removing the last row each time leaves the indexes of the others unchanged.
    while (model->rowCount() > 0)
        model->removeChannel(model->rowCount() - 1);
    for (const QString &address : addresses)
        model->addChannel(address);
    m_table->resizeColumnToContents(XaQuorvsChannelModel::NameColumn);
}
