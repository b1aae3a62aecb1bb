// SPDX-License-Identifier: MIT
#include "ErrorReportingApplication.h"

#include <QMessageBox>

#include <exception>

TErrorReportingApplication::TErrorReportingApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool TErrorReportingApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportException(QStringLiteral("Unknown exception."));
    }
    return false;
}

void TErrorReportingApplication::ReportException(const QString &message)
{
    // One box at a time: a handler that fails on every tick would otherwise
    // open one box after another.
    if (FReporting)
        return;
    FReporting = true;
    FWaiting = true;
    const int box = ++FErrorBoxes;
    // The box is opened from the event loop, not from inside the failed
    // event: a timer does not fire again while its own event is being
    // delivered, and the ticks must go on while the box is open.
    QMetaObject::invokeMethod(
        this,
        [this, message, box] {
            // Not dropped, and not replaced by a later box.
            if (FWaiting && box == FErrorBoxes) {
                FWaiting = false;
                ShowException(message);
            }
        },
        Qt::QueuedConnection);
}

void TErrorReportingApplication::DropWaitingErrorBox()
{
    if (FWaiting)
        FWaiting = FReporting = false;
}

void TErrorReportingApplication::ShowException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationName(), message, QMessageBox::Ok);
    box.exec();
    FReporting = false;
}
