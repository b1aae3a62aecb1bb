// SPDX-License-Identifier: MIT
// xaquorvs-view: shows a screen of live readouts.
#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

#include <xaquorvs_version.h>

#include "XaQuorvsViewCommandLine.h"
#include "XaQuorvsViewer.h"

int main(int argc, char *argv[])
{
    // Help, version and the schemes need no display: the command line is
    // read before the window system is opened.
    XaQuorvsViewCommand command;
    {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("xaquorvs-view"));
        QCoreApplication::setApplicationVersion(QStringLiteral(XAQUORVS_VERSION_STR));
        command = XaQuorvsView::parseCommandLine(QCoreApplication::arguments());
    }
    if (command.action == XaQuorvsViewCommand::Print) {
        std::fputs(qPrintable(command.message), stdout);
        return 0;
    }
    if (command.action == XaQuorvsViewCommand::Fail) {
        std::fprintf(stderr, "xaquorvs-view: %s\n", qPrintable(command.message));
        return command.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("xaquorvs-view"));
    QApplication::setApplicationVersion(QStringLiteral(XAQUORVS_VERSION_STR));
    QApplication::setDesktopFileName(QStringLiteral("xaquorvs-view"));
    XaQuorvsViewer viewer;
    QString error;
    if (!viewer.open(command.options, &error)) {
        std::fprintf(stderr, "xaquorvs-view: %s\n", qPrintable(error));
        return XaQuorvsView::usageError;
    }
    viewer.show();
    return app.exec();
}
