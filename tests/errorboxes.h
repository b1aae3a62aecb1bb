// SPDX-License-Identifier: MIT
// The error boxes of the demonstration's application object over one test
// function. The application catches every exception that escapes an event
// handler and reports it in a box it opens later, so a failure could pass
// unseen, or hang whichever test runs an event loop next. start() in init(),
// check() in cleanup(): the boxes must be those the test expected (none,
// unless it makes handlers fail on purpose), and a box still waiting is
// dropped.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <ErrorReportingApplication.h>

class ErrorBoxes
{
public:
    ErrorBoxes()
    {
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, &closer, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Ok);
        });
    }
    // closeBoxes: a box that opens is closed at once, for tests that do not
    // close boxes themselves: the count fails them, not a modal loop
    // waiting for a click until the time-out.
    void start(bool closeBoxes)
    {
        atStart = application()->ErrorBoxes();
        expected = 0;
        if (closeBoxes)
            closer.start();
    }
    // The test fails handlers on purpose and closes their boxes itself.
    void expect(int boxes)
    {
        expected = boxes;
        closer.stop();
    }
    void check()
    {
        closer.stop();
        application()->DropWaitingErrorBox();
        QCOMPARE(application()->ErrorBoxes() - atStart, expected);
    }

private:
    static TErrorReportingApplication *application()
    {
        return static_cast<TErrorReportingApplication *>(QCoreApplication::instance());
    }

    int atStart = 0;
    int expected = 0;
    QTimer closer;
};
