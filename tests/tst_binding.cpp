// SPDX-License-Identifier: MIT
// Readouts bound to channels by address: values, states and errors of the
// channel shown, rebinding and unbinding, values from code while bound, and
// writers that go on after the readouts showing their channels are gone.
#include <QAccessible>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <XaQuorvsChannel.h>
#include <XaQuorvsIndicator.h>
#include <XaQuorvsIndicator_p.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace {

QString description(XaQuorvsIndicator &readout)
{
    return QAccessible::queryAccessibleInterface(&readout)->text(QAccessible::Description);
}

QString tooltip(XaQuorvsIndicator &readout)
{
    return XaQuorvsIndicatorPrivate::get(&readout)->readout.channelDescription();
}

// Resident memory in kB, from /proc.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

}   // namespace

class BindingTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheChannel();
    void rebindAndUnbind();
    void errorShowsAsDisconnected();
    void codeValueUntilTheNextChannelValue();
    void badAddressShowsItsError_data();
    void badAddressShowsItsError();
    void writersOutliveReadouts();
    void statesInTheOtherOrder();
    void fastSimulationKeepsMemoryFlat();
};

// The channel's latest value shows at once on binding, later values within a
// refresh period; the property is announced once.
void BindingTest::showsTheChannel()
{
    const auto channel = XaQuorvsChannel::open(QStringLiteral("local://binding/shows"));
    channel->setValue(qint64(5));
    XaQuorvsIndicator readout;
    readout.setUnits(QStringLiteral("V"));
    QSignalSpy announced(&readout, &XaQuorvsIndicator::channelChanged);
    readout.setChannel(QStringLiteral("local://binding/shows"));
    QCOMPARE(announced.count(), 1);
    QCOMPARE(readout.channel(), QStringLiteral("local://binding/shows"));
    QCOMPARE(readout.text(), QStringLiteral("dec : 5 V"));
    channel->setValue(2.5);
    QTRY_COMPARE(readout.text(), QStringLiteral("dec : 2.5 V"));
    channel->setConnected(false);
    QTRY_VERIFY(!readout.isConnected());
    channel->setConnected(true);
    QTRY_VERIFY(readout.isConnected());
    readout.setChannel(QStringLiteral("local://binding/shows"));
    QCOMPARE(announced.count(), 1);
}

// Another address shows that channel, and no longer the first; an empty one
// keeps the last value and leaves the readout connected.
void BindingTest::rebindAndUnbind()
{
    const auto a = XaQuorvsChannel::open(QStringLiteral("local://binding/a"));
    const auto b = XaQuorvsChannel::open(QStringLiteral("local://binding/b"));
    a->setValue(qint64(1));
    b->setValue(qint64(2));
    XaQuorvsIndicator readout;
    readout.setChannel(QStringLiteral("local://binding/a"));
    QCOMPARE(readout.text(), QStringLiteral("dec : 1"));
    readout.setChannel(QStringLiteral("local://binding/b"));
    QCOMPARE(readout.text(), QStringLiteral("dec : 2"));
    a->setValue(qint64(10));
    b->setConnected(false);
    QTRY_VERIFY(!readout.isConnected());
    QTest::qWait(100);
    QCOMPARE(readout.text(), QStringLiteral("dec : 2"));

    readout.setChannel(QString());
    QVERIFY(readout.channel().isEmpty());
    QVERIFY(readout.isConnected());
    b->setValue(qint64(20));
    QTest::qWait(100);
    QCOMPARE(readout.text(), QStringLiteral("dec : 2"));
}

// An error shows as disconnected, in the description and the tooltip; the
// last value stays; clearing it connects again.
void BindingTest::errorShowsAsDisconnected()
{
    const auto channel = XaQuorvsChannel::open(QStringLiteral("local://binding/error"));
    channel->setValue(qint64(7));
    XaQuorvsIndicator readout;
    readout.setChannel(QStringLiteral("local://binding/error"));
    channel->setError(QStringLiteral("sensor unplugged"));
    QTRY_VERIFY(!readout.isConnected());
    QCOMPARE(readout.text(), QStringLiteral("dec : 7"));
    QVERIFY2(description(readout).contains(QLatin1String("sensor unplugged")),
             qPrintable(description(readout)));
    QVERIFY2(tooltip(readout).contains(QLatin1String("sensor unplugged"))
                 && tooltip(readout).contains(QLatin1String("local://binding/error")),
             qPrintable(tooltip(readout)));
    channel->setError(QString());
    QTRY_VERIFY(readout.isConnected());
    QVERIFY(!description(readout).contains(QLatin1String("sensor unplugged")));
}

// A value from code shows while the channel is quiet; the channel's next
// value replaces it.
void BindingTest::codeValueUntilTheNextChannelValue()
{
    const auto channel = XaQuorvsChannel::open(QStringLiteral("local://binding/code"));
    channel->setValue(qint64(1));
    XaQuorvsIndicator readout;
    readout.setChannel(QStringLiteral("local://binding/code"));
    readout.setValue(qint64(99));
    QCOMPARE(readout.text(), QStringLiteral("dec : 99"));
    channel->setValue(qint64(3));
    QTRY_COMPARE(readout.text(), QStringLiteral("dec : 3"));
}

void BindingTest::badAddressShowsItsError_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("named");
    QTest::newRow("unknown scheme") << QStringLiteral("nosuch://x") << QStringLiteral("nosuch");
    QTest::newRow("bad parameter") << QStringLiteral("sim://sine?period=0")
                                                     << QStringLiteral("period");
}

// A channel that cannot be opened: the readout shows it disconnected with the
// channel's error, and draws on.
void BindingTest::badAddressShowsItsError()
{
    QFETCH(QString, address);
    QFETCH(QString, named);
    XaQuorvsIndicator readout;
    readout.setValue(qint64(4));
    readout.setChannel(address);
    QVERIFY(!readout.isConnected());
    QCOMPARE(readout.text(), QStringLiteral("dec : 4"));
    QVERIFY2(description(readout).contains(named), qPrintable(description(readout)));
}

// Four writers on their channels at full speed, while readouts bound to them
// are made and deleted; a writer goes on after every readout of its channel
// is gone. The readouts that stay show each channel's last value.
void BindingTest::writersOutliveReadouts()
{
    constexpr int Writers = 4;
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back(QThread::create([w, &stop] {
            const auto channel = XaQuorvsChannel::open(
                QStringLiteral("local://binding/w%1").arg(w));
            qint64 n = 0;
            while (!stop.load(std::memory_order_relaxed))
                channel->setValue(n++);
            channel->setValue(qint64(-1000 - w));
        }));
        threads.back()->start();
    }
    QElapsedTimer running;
    running.start();
    std::vector<std::unique_ptr<XaQuorvsIndicator>> readouts;
    for (int round = 0; running.elapsed() < 1500 && round < 100000; ++round) {
        auto readout = std::make_unique<XaQuorvsIndicator>();
        readout->setChannel(QStringLiteral("local://binding/w%1").arg(round % Writers));
        readouts.push_back(std::move(readout));
        if (readouts.size() > 12)
            readouts.erase(readouts.begin() + (round % 12));
        QCoreApplication::processEvents();
    }
    // Every readout of the first channel gone while its writer still writes.
    readouts.erase(std::remove_if(readouts.begin(), readouts.end(),
                                  [](const auto &r) {
                                      return r->channel() == QLatin1String("local://binding/w0");
                                  }),
                   readouts.end());
    QTest::qWait(50);
    stop = true;
    for (auto &thread : threads)
        QVERIFY(thread->wait(5000));
    QVERIFY(!readouts.empty());
    for (const auto &readout : readouts) {
        const int w = readout->channel().right(1).toInt();
        QTRY_COMPARE_WITH_TIMEOUT(readout->text(), QStringLiteral("dec : %1").arg(-1000 - w), 1000);
    }
}

// Two writers' state changes whose calls reach the readout in the other
// order than they were made (the first writer held up by an observer ahead
// of the readout's): the readout ends on the channel's state, not on the
// state the late call carries.
void BindingTest::statesInTheOtherOrder()
{
    class Gate final : public XaQuorvsChannelObserver
    {
    public:
        void channelValueChanged(const XaQuorvsChannelValue &) override {}
        void channelStateChanged(bool connected, const QString &) override
        {
            if (connected)
                return;
            entered.release();
            opened.acquire();
        }
        QSemaphore entered;
        QSemaphore opened;
    };
    const auto channel = XaQuorvsChannel::open(QStringLiteral("local://binding/order"));
    const auto gate = std::make_shared<Gate>();
    channel->addObserver(gate);
    XaQuorvsIndicator readout;
    readout.setChannel(channel->address());
    QTRY_VERIFY(readout.isConnected());

    std::thread first([&] { channel->setConnected(false); });
    QVERIFY(gate->entered.tryAcquire(1, 5000));
    channel->setConnected(true);   // reaches the readout first
    gate->opened.release();
    first.join();
    channel->removeObserver(gate.get());
    QVERIFY(channel->isConnected());
    QTest::qWait(100);
    QVERIFY2(readout.isConnected(), "the late call's state replaced the newer one");
}

// A channel written 100,000 times a second keeps one value: the memory of a
// readout showing it stays flat.
void BindingTest::fastSimulationKeepsMemoryFlat()
{
    XaQuorvsIndicator readout;
    readout.setChannel(QStringLiteral("sim://counter?rate=100000&type=int64"));
    QTest::qWait(300);
    const long before = residentKilobytes();
    const QString early = readout.text();
    QTest::qWait(1500);
    QVERIFY(readout.text() != early);
    const long growth = residentKilobytes() - before;
    QVERIFY2(growth < 4096, qPrintable(QStringLiteral("%1 kB").arg(growth)));
}

QTEST_MAIN(BindingTest)
#include "tst_binding.moc"
