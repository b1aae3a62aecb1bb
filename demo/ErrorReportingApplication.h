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

private:
    void ReportException(const QString &message);
    void ShowException(const QString &message);

    bool FReporting = false;
};
