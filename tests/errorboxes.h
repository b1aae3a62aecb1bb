// The error boxes of the demonstration's application object over one test
// function. The application catches every exception that escapes an event
// handler and reports it in a box it opens later, so a failure would pass
// unseen: start() in init(), check() in cleanup() compares the boxes with
// those the test expected (none, unless it makes handlers fail on purpose)
// and drops a box still waiting, which would otherwise open in a later test.
#pragma once

#include <QCoreApplication>
#include <QTest>

#include <ErrorReportingApplication.h>

class ErrorBoxes
{
public:
    void start()
    {
        atStart = application()->ErrorBoxes();
        expected = 0;
    }
    void expect(int boxes) { expected = boxes; }
    void check()
    {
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
};
