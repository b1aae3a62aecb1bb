// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QTableWidget;

/// One line of the Channels window: a channel as the viewer sees it now.
struct XaQuorvsViewChannelRow
{
    QString address;   ///< Without a password.
    QString state;
    QString value;
    QString age;
    QString error;
};

/// The window that lists every channel of the screen shown, with its state,
/// last value, age and error.
class XaQuorvsViewChannelsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit XaQuorvsViewChannelsWindow(QWidget *parent = nullptr);

    void setRows(const QList<XaQuorvsViewChannelRow> &rows);
    /// The table, for a test to read.
    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table;
    bool m_sized = false;
};
