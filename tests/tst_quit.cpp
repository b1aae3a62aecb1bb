// SPDX-License-Identifier: MIT
// Quitting with a floating indicator alive. The event loop runs to its end
// here, so these cases live in a program of their own.
#include <QtTest>

#include "indicatorfixture.h"

class QuitTest : public QObject
{
    Q_OBJECT

private slots:
    void floatingWindowNeverHoldsProgramOpen_data();
    void floatingWindowNeverHoldsProgramOpen();
};

void QuitTest::floatingWindowNeverHoldsProgramOpen_data()
{
    QTest::addColumn<bool>("closeMainWindow");
    QTest::addColumn<bool>("minimised");

    QTest::newRow("main window closed") << true << false;
    QTest::newRow("main window closed, floating minimised") << true << true;
    QTest::newRow("quit called") << false << false;
}

// The event loop ends although the floating window turns close requests
// into minimising.
void QuitTest::floatingWindowNeverHoldsProgramOpen()
{
    QFETCH(bool, closeMainWindow);
    QFETCH(bool, minimised);

    QWidget main;
    main.show();
    IndicatorPtr ind(TXaQuorvs::CreateFloating());
    if (minimised)
        ind->Window()->showMinimized();
    QTimer::singleShot(0, &main, [&] {
        if (closeMainWindow)
            main.close();
        else
            QCoreApplication::quit();
    });
    QTimer::singleShot(3000, &main, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(ind->Window());
    QVERIFY(ind->Image());

    // Afterwards a close request minimises again.
    QTest::qWait(1);
    ind->Window()->show();
    QVERIFY(!ind->Window()->close());
    QVERIFY(ind->Window()->isMinimized());
}

QTEST_MAIN(QuitTest)
#include "tst_quit.moc"
