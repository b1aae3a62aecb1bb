#include "ErrorReportingApplication.h"

#include <QMessageBox>

#include <exception>

TErrorReportingApplication::TErrorReportingApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TErrorReportingApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("Unknown exception."));
    }
    return false;
}

void TErrorReportingApplication::ShowException(const QString &message)
{
    // The box runs a modal loop in which ticks go on; a tick that fails in
    // the meantime would otherwise open one box after another.
    if (FReporting)
        return;
    FReporting = true;
    QMessageBox box(QMessageBox::Critical, applicationName(), message, QMessageBox::Ok);
    box.exec();
    FReporting = false;
}
