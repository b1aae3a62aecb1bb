// SPDX-License-Identifier: MIT
// Readout items fed from worker threads while the GUI thread renders them
// and changes their settings: every item ends on the last value given, and
// a ThreadSanitizer build (scripts/test) reports no race.
#include <QQuickWindow>
#include <QtTest>

#include <XaQuorvsQuickIndicator.h>

#include <atomic>
#include <thread>
#include <vector>

// Shows a column of items in one window, then for about a second lets plain threads push values
// and texts into them while the GUI thread switches units and kind and runs the event loop.
// Raising a shared atomic flag makes each thread write one final text per item and finish. Only
// after joining the threads does the test compare what the items display.
class QuickLiveTest : public QObject
{
    Q_OBJECT

private slots:
    void workersFeedWhileRendering();
};

void QuickLiveTest::workersFeedWhileRendering()
{
    constexpr int Items = 8;
    constexpr int Workers = 4;
    QQuickWindow window;
    window.resize(400, 400);
    std::vector<XaQuorvsQuickIndicator *> items;
    for (int i = 0; i < Items; ++i) {
        auto *item = new XaQuorvsQuickIndicator(window.contentItem());
        item->setY(40 * i);
        item->setMaximumRefreshRate(i % 2 ? 0 : 60);
        items.push_back(item);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers; ++w) {
        // stop and items are captured by reference, so the threads must be joined before this
        // function returns; a failing QVERIFY placed before the join would return early and
        // destroy joinable threads, which terminates the program.
        workers.emplace_back([&, w] {
            qint64 n = 0;
            while (!stop) {
                // Stepping by Workers gives each item a single feeding thread: worker 1 writes
                // items 1 and 5, so no other worker can overwrite its last text.
                for (int i = w; i < Items; i += Workers) {
                    switch (n % 4) {
                    case 0:
                        items[i]->setValue(n);
                        break;
                    case 1:
                        items[i]->setValue(double(n) / 4);
                        break;
                    case 2:
                        items[i]->setValue(quint64(n));
                        break;
                    default:
                        items[i]->setText(QString::number(n));
                        break;
                    }
                }
                ++n;
            }
            // The last value: the same for every item, its own text.
            for (int i = w; i < Items; i += Workers)
                items[i]->setText(QStringLiteral("last %1").arg(i));
        });
    }
    QElapsedTimer running;
    running.start();
    int round = 0;
    while (running.elapsed() < 1000) {
        for (XaQuorvsQuickIndicator *item : items) {
            // Rounds 0 to 3 already cover all four pairings of units and kind.
            item->setUnits(round % 2 ? QStringLiteral("V") : QString());
            item->setKind(round % 3 ? XaQuorvsQuickIndicator::Word : XaQuorvsQuickIndicator::Int64);
        }
        ++round;
        // Runs the event loop between rounds, so the window can handle events while the workers
        // write.
        QTest::qWait(5);
    }
    stop = true;
    for (std::thread &worker : workers)
        worker.join();
    for (int i = 0; i < Items; ++i) {
        const QString last = QStringLiteral("last %1").arg(i);
        QTRY_COMPARE(items[std::size_t(i)]->displayedValue(), last);
    }
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

QTEST_MAIN(QuickLiveTest)

#include "tst_quicklive.moc"
