// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>

class XaQuorvsChannelTable;

/// The window that lists every channel of the screen shown: a table of
/// channels (XaQuorvsChannelTable) with each one's value as a readout shows
/// it, its state and the time of its last change.
class XaQuorvsViewChannelsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit XaQuorvsViewChannelsWindow(QWidget *parent = nullptr);

    /// Shows these addresses, one row each, in this order; the same list as
    /// shown leaves the rows as they are.
    void setAddresses(const QStringList &addresses);
    /// The table, for a test to read.
    XaQuorvsChannelTable *table() const { return m_table; }

private:
    XaQuorvsChannelTable *m_table;
    QStringList m_addresses;
};
