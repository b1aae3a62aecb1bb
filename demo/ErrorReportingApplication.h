// SPDX-License-Identifier: MIT
// The application object: an exception that escapes the handling of one
// event is reported to the user in a modal error box, and the event loop
// (timers included) goes on with the next event.
#pragma once

#include <QApplication>

class TErrorReportingApplication : public QApplication
{
    Q_OBJECT

public:
    TErrorReportingApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Error boxes opened or about to open since the start.
    int ErrorBoxes() const { return FErrorBoxes; }
    // Drops a box that is waiting to open (the failure stays counted), so
    // that it cannot open later, in a place that does not expect it.
    void DropWaitingErrorBox();

private:
    void ReportException(const QString &message);
    void ShowException(const QString &message);

    bool FReporting = false;   // a box is waiting or open
    bool FWaiting = false;     // a box is waiting to open
    int FErrorBoxes = 0;
};
