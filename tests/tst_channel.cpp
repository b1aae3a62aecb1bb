// SPDX-License-Identifier: MIT
// The channel layer: opening addresses, the writers and the observers, many
// threads at once, the simulated source against its formulas, and a source
// plugin. Links the channel library alone (Qt Core).
#include <QCoreApplication>
#include <QtTest>

#include <XaQuorvsChannel.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Steady-clock ticks are whole numbers, so the conversion goes through a double-based duration to
// keep fractions: 250 ms gives 0.25, where a cast to whole seconds would give 0.
double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// An 80-bit value as a double (finite values only).
double toDouble(const XaQuorvsExtended &value)
{
    // The top bit of signExponent is the sign. The mask leaves the 15-bit biased exponent, and the
    // sign is applied on return.
    const int exponent = value.signExponent & 0x7FFF;
    if (exponent == 0 && value.significand == 0)
        return 0;
    // The significand is a 64-bit whole number with its leading 1 stored, so the value is
    // significand * 2^(exponent - 16383 - 63). For 0x4002 and 0xC800000000000000 the power is 3 -
    // 63 = -60, and 200 * 2^56 * 2^-60 is 12.5.
    const double magnitude = std::ldexp(double(value.significand), exponent - 16383 - 63);
    return (value.signExponent & 0x8000) ? -magnitude : magnitude;
}

// Every value and state change of a channel, in the order they came.
class Recorder final : public XaQuorvsChannelObserver
{
public:
    // One record for both kinds of call. isValue tells which members count: a value leaves
    // connected false and error empty, so a reader must test isValue before taking connected for a
    // state.
    struct Event
    {
        bool isValue;
        XaQuorvsChannelValue value;
        bool connected;
        QString error;
        Clock::time_point when;
    };

    void channelValueChanged(const XaQuorvsChannelValue &value) override
    {
        // Calls come on whichever thread writes to the channel, while the test reads from its own.
        // The clock is read under the lock too, so the times never run against the order of the
        // list.
        const std::lock_guard<std::mutex> lock(mutex);
        events.push_back({true, value, false, QString(), Clock::now()});
    }
    void channelStateChanged(bool connected, const QString &error) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        events.push_back({false, XaQuorvsChannelValue(), connected, error, Clock::now()});
    }

    std::vector<Event> taken() const
    {
        // The copy is complete before the lock is released, so the caller can walk its list while
        // writers go on adding.
        const std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
    std::vector<XaQuorvsChannelValue> values() const
    {
        std::vector<XaQuorvsChannelValue> list;
        // Filters a copy from taken(), which does the locking. Taking the mutex here as well would
        // deadlock, as it is not recursive.
        for (const Event &event : taken()) {
            if (event.isValue)
                list.push_back(event.value);
        }
        return list;
    }

private:
    mutable std::mutex mutex;
    std::vector<Event> events;
};

// Counts the integer values it sees, checks that they only grow (each
// channel it watches has one writer, counting up), and counts the calls
// that come after it was removed.
class Follower final : public XaQuorvsChannelObserver
{
public:
    void channelValueChanged(const XaQuorvsChannelValue &value) override
    {
        calls.fetch_add(1);
        // The test sets the flag after removeObserver() has returned, so a call made during the
        // removal does not count as late.
        if (removed.load())
            lateCalls.fetch_add(1);
        // exchange() stores the new value and returns the one before in a single step. Starting
        // from -1, a first value of 0 passes; 3 after 5 counts as a step back, and an equal value
        // does not.
        if (value.integer < last.exchange(value.integer))
            backwards.fetch_add(1);
    }
    void channelStateChanged(bool, const QString &) override {}

    std::atomic<int> calls{0};
    std::atomic<int> lateCalls{0};
    std::atomic<int> backwards{0};
    std::atomic<qint64> last{-1};
    std::atomic<bool> removed{false};
};

long residentPages()
{
    // statm gives the total size first and the resident size second, both in pages, so a caller
    // must multiply by the page size. If the file cannot be read the result is 0.
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident;
}

int threadCount()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Searching backwards from position 0 can match only at the start of the line. The 8
        // characters of the label are then cut off, and stoi() skips the white space before the
        // number.
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    }
    return -1;
}

double cpuSeconds()
{
    // User and system time of all threads of the process together, so the simulation's thread
    // counts as well as the test's. Microseconds are summed before the division: 300000 and 200000
    // add 0.5 s.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Left open until the program's exit: the simulation's thread must stop at
// exit without a crash or a hang, whatever is destroyed first.
std::shared_ptr<XaQuorvsChannel> openAtExit;

}   // namespace

// Qt Test runs the slots in the order declared here, and the last two depend on it. The plugin
// test extends the library path for the rest of the process, and the exit test leaves a simulation
// channel open, whose thread would upset the thread counts in simStopsWhenReleased() if it ran
// earlier.
class TestChannel : public QObject
{
    Q_OBJECT

private slots:
    void sameAddressGivesSameChannel();
    void badAddressesNameTheFault_data();
    void badAddressesNameTheFault();
    void writersStoreTheLatestValue_data();
    void writersStoreTheLatestValue();
    void statesReachObservers();
    void threadsWriteWhileObserversAndHoldersChange();
    void simFollowsItsFormula_data();
    void simFollowsItsFormula();
    void simOutageDisconnectsOnTime();
    void simHighRateKeepsMemoryAndCpuFlat();
    void simStopsWhenReleased();
    void pluginSourceIsFoundAndWrites();
    void programExitsWithSimChannelOpen();
};

void TestChannel::sameAddressGivesSameChannel()
{
    std::shared_ptr<XaQuorvsChannel> first = XaQuorvsChannel::open(
        QStringLiteral("local://pump/pressure"));
    std::shared_ptr<XaQuorvsChannel> second = XaQuorvsChannel::open(
        QStringLiteral("local://pump/pressure"));
    QVERIFY(first);
    QCOMPARE(first, second);
    QCOMPARE(first->address(), QStringLiteral("local://pump/pressure"));
    QVERIFY(first->isConnected());
    QVERIFY(first->errorString().isEmpty());
    // The whole address counts, its letter case included. The channels opened for these two
    // comparisons are released again at the end of each statement.
    QVERIFY(XaQuorvsChannel::open(QStringLiteral("local://pump/pressure2")) != first);
    QVERIFY(XaQuorvsChannel::open(QStringLiteral("local://pump/Pressure")) != first);

    // Written through one pointer and read through the other: both holders share one stored value.
    first->setValue(qint64(7));
    QCOMPARE(second->value().integer, qint64(7));
    // Watches the channel without holding it. It must outlive the first holder and end with the
    // second, which also shows that the library keeps no owning reference of its own.
    const std::weak_ptr<XaQuorvsChannel> weak = first;
    first.reset();
    QVERIFY(!weak.expired());
    second.reset();
    QVERIFY(weak.expired());
    const std::shared_ptr<XaQuorvsChannel> reopened = XaQuorvsChannel::open(
        QStringLiteral("local://pump/pressure"));
    // The 7 went with the old channel; the same address opened again starts with no value.
    QCOMPARE(reopened->value().type, XaQuorvsChannelValue::Nothing);
}

void TestChannel::badAddressesNameTheFault_data()
{
    QTest::addColumn<QString>("address");
    // Only the start of the message is compared, so a row can leave out the detail that follows,
    // as "malformed" does.
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("unknown scheme") << "foo://bar" << "unknown scheme \"foo\"";
    // Without "://" there is no scheme to look up, so this is reported as a malformed address and
    // not as an unknown scheme.
    QTest::newRow("no scheme") << "pump/pressure" << "malformed";
    QTest::newRow("invalid character") << "sim://sine?period=1 0" << "malformed";
    QTest::newRow("broken host") << "local://[::1" << "malformed";
    QTest::newRow("local without name") << "local://" << "local: the name is missing";
    QTest::newRow("period 0") << "sim://sine?period=0" << "sim: period must be greater than 0";
    QTest::newRow("period no number") << "sim://sine?period=x" << "sim: period must be a number";
    QTest::newRow("negative rate") << "sim://sine?rate=-1" << "sim: rate must be greater than 0";
    QTest::newRow("unknown type") << "sim://sine?type=float7" << "sim: unknown type \"float7\"";
    QTest::newRow("unknown function") << "sim://sawtooth" << "sim: unknown function \"sawtooth\"";
    QTest::newRow("unknown parameter") << "sim://sine?hue=1" << "sim: unknown parameter \"hue\"";
    QTest::newRow("parameter twice") << "sim://sine?rate=1&rate=2" << "sim: parameter \"rate\" given";
    // The two numbers are the outage's period and its length in seconds. A length of 2 does not
    // fit in a period of 1; the rows below leave the length out or make it 0.
    QTest::newRow("outage longer than its period") << "sim://ramp?outage=1,2" << "sim: outage";
    QTest::newRow("outage of one number") << "sim://ramp?outage=1" << "sim: outage";
    QTest::newRow("outage of nothing") << "sim://ramp?outage=1,0" << "sim: outage";
    QTest::newRow("path after the function") << "sim://sine/fast" << "sim: an address is";
    // clang-format on
}

void TestChannel::badAddressesNameTheFault()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);

    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(address);
    // A failed open still returns a channel, disconnected and holding the error, so callers need
    // no null check for a bad address.
    QVERIFY(channel);
    QVERIFY(!channel->isConnected());
    QVERIFY2(channel->errorString().startsWith(expected), qPrintable(channel->errorString()));
    // The failed channel is shared like a working one for as long as somebody holds it.
    QCOMPARE(XaQuorvsChannel::open(address), channel);
}

namespace {
// Unscoped, so the values convert to int for the data columns. The number also ends the address in
// the test, which gives each row a channel of its own.
enum Writer { Integer, Unsigned, Double, LongDouble, Extended, Text };
}

void TestChannel::writersStoreTheLatestValue_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<int>("type");

    QTest::newRow("qint64") << int(Integer) << int(XaQuorvsChannelValue::Integer);
    QTest::newRow("quint64") << int(Unsigned) << int(XaQuorvsChannelValue::Unsigned);
    QTest::newRow("double") << int(Double) << int(XaQuorvsChannelValue::Floating);
    QTest::newRow("long double") << int(LongDouble) << int(XaQuorvsChannelValue::Floating);
    QTest::newRow("80-bit") << int(Extended) << int(XaQuorvsChannelValue::Floating);
    QTest::newRow("text") << int(Text) << int(XaQuorvsChannelValue::Text);
}

void TestChannel::writersStoreTheLatestValue()
{
    QFETCH(int, writer);
    QFETCH(int, type);

    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("local://writers/%1").arg(writer));
    // The recorder is added before the two preparing writes, so it sees three values in all.
    const auto recorder = std::make_shared<Recorder>();
    channel->addObserver(recorder);
    // A value of another type first: the latest replaces it entirely.
    channel->setText(QStringLiteral("before"));
    channel->setValue(qint64(-99));

    // The two clock readings enclose the write, and the value's arrival time must lie between
    // them. This works because the channel stamps values with the same steady clock.
    const Clock::time_point before = Clock::now();
    switch (writer) {
    case Integer:
        channel->setValue(qint64(-5));
        break;
    case Unsigned:
        // All 64 bits set, 18446744073709551615, is beyond the range of qint64, so a detour
        // through the signed member would show.
        channel->setUnsignedValue(~quint64(0));
        break;
    case Double:
        channel->setValue(12.5);
        break;
    case LongDouble:
        channel->setValue(12.5L);
        break;
    case Extended:
        // The same 12.5 as in the two cases above: exponent 0x4002 - 16383 = 3 and significand
        // 1.5625, and 1.5625 * 8 = 12.5. One check of the bits therefore serves all three floating
        // writers.
        channel->setValue(XaQuorvsExtended{0x4002, 0xC800000000000000});
        break;
    case Text:
        channel->setText(QStringLiteral("µbar"));
        break;
    }
    const Clock::time_point after = Clock::now();

    const XaQuorvsChannelValue value = channel->value();
    QCOMPARE(int(value.type), type);
    QVERIFY(value.arrived >= before && value.arrived <= after);
    // Members that do not belong to the value's type must be back at zero or empty. A leftover -99
    // here, or "before" in the text, would mean the old value was only partly replaced.
    QCOMPARE(value.integer, writer == Integer ? qint64(-5) : qint64(0));
    QCOMPARE(value.unsignedInteger, writer == Unsigned ? ~quint64(0) : quint64(0));
    QCOMPARE(value.text, writer == Text ? QStringLiteral("µbar") : QString());
    if (type == XaQuorvsChannelValue::Floating) {
        QCOMPARE(value.floating.signExponent, quint16(0x4002));
        QCOMPARE(value.floating.significand, quint64(0xC800000000000000));
    } else {
        QCOMPARE(value.floating.significand, quint64(0));
    }

    const std::vector<XaQuorvsChannelValue> seen = recorder->values();
    QCOMPARE(seen.size(), size_t(3));
    QCOMPARE(seen.back().type, value.type);
    QCOMPARE(seen.back().integer, value.integer);
    QCOMPARE(seen.back().text, value.text);
    // Observers get the time stamp that is stored, not one taken anew for each call.
    QVERIFY(seen.back().arrived == value.arrived);
}

void TestChannel::statesReachObservers()
{
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("local://states"));
    const auto recorder = std::make_shared<Recorder>();
    const auto other = std::make_shared<Recorder>();
    channel->addObserver(recorder);
    channel->addObserver(other);

    channel->setConnected(true);   // no change: nothing told
    // The first change that is told. A local channel is connected from the start, so the call
    // before it changed nothing.
    channel->setConnected(false);
    QVERIFY(!channel->isConnected());
    // The channel is already down, yet this is told, because the error text is part of the state.
    channel->setError(QStringLiteral("bus off"));
    channel->setConnected(true);   // the error still holds it down: nothing told
    QVERIFY(!channel->isConnected());
    QCOMPARE(channel->errorString(), QStringLiteral("bus off"));
    // Clearing the error is enough to connect: the setConnected(true) made during the error was
    // remembered, though it had no effect then.
    channel->setError(QString());
    QVERIFY(channel->isConnected());
    QVERIFY(channel->errorString().isEmpty());

    const std::vector<Recorder::Event> events = recorder->taken();
    // Three of the five calls changed something: disconnected, disconnected with "bus off", and
    // connected without an error.
    QCOMPARE(events.size(), size_t(3));
    QVERIFY(!events[0].isValue && !events[0].connected && events[0].error.isEmpty());
    QVERIFY(!events[1].connected && events[1].error == QLatin1String("bus off"));
    QVERIFY(events[2].connected && events[2].error.isEmpty());

    // A removed observer hears nothing more; the others still do.
    channel->removeObserver(recorder.get());
    channel->setValue(1.5);
    channel->setError(QStringLiteral("gone"));
    QCOMPARE(recorder->taken().size(), size_t(3));
    // The same three states, then the value 1.5 and the error "gone".
    QCOMPARE(other->taken().size(), size_t(5));
    channel->removeObserver(recorder.get());   // twice: no effect
    // Only the test's own pointer is left, so the channel has dropped its reference and keeps no
    // copy from an earlier notification.
    QCOMPARE(recorder.use_count(), 1);
}

void TestChannel::threadsWriteWhileObserversAndHoldersChange()
{
    constexpr int writers = 4;
    std::vector<std::shared_ptr<XaQuorvsChannel>> own;
    for (int i = 0; i < writers; ++i)
        own.push_back(XaQuorvsChannel::open(QStringLiteral("local://threads/%1").arg(i)));
    std::shared_ptr<XaQuorvsChannel> shared = XaQuorvsChannel::open(
        QStringLiteral("local://threads/shared"));
    // Later the only pointer the test has to channel 0, to see how long the writer's own reference
    // keeps it alive.
    const std::weak_ptr<XaQuorvsChannel> orphan = own[0];

    std::atomic<bool> stop{false};
    std::atomic<qint64> progress[writers] = {};
    // Plain integers will do here and below: each writer fills only its own element, and the test
    // reads them after join(), which orders the two.
    qint64 lastWritten[writers] = {};
    qint64 lastStored[writers] = {};
    std::vector<std::thread> threads;
    // Stops and joins the writers also when a check fails half-way.
    struct Joiner
    {
        std::atomic<bool> &stop;
        std::vector<std::thread> &threads;
        // A failed check returns from the test at once, and destroying a std::thread that is still
        // joinable ends the program. This object is declared after everything the writers refer
        // to, so it is destroyed first and they are joined while those variables still exist.
        ~Joiner()
        {
            stop.store(true);
            for (std::thread &thread : threads) {
                if (thread.joinable())
                    thread.join();
            }
        }
    } joiner{stop, threads};
    for (int i = 0; i < writers; ++i) {
        // Each writer holds its channels by its own copies, mine and common, and never touches the
        // vector. That lets the test reset own[0] later without a race, and makes writer 0 the
        // last holder. The index is copied because the loop goes on changing it.
        threads.emplace_back([&, i, mine = own[i], common = shared] {
            qint64 k = 0;
            for (; !stop.load(); ++k) {
                mine->setValue(k);
                progress[i].store(k);
                // Every 16th count goes to the channel all four writers share, so its values do
                // not only grow.
                if (k % 16 == 0)
                    common->setValue(k);
                // Every 256th count opens a channel and drops it at the end of the statement. The
                // names go 0, 1, 2, 0 for k = 0, 256, 512, 768, and the test's thread opens the
                // same names, so openings and last releases of one address meet.
                if (k % 256 == 0) {
                    // Opening and releasing from the writers too.
                    XaQuorvsChannel::open(QStringLiteral("local://threads/churn/%1").arg(k % 3))
                                              ->setText(QStringLiteral("x"));
                }
            }
            // k has already moved past the last value written: after writing 0, 1 and 2 it is 3.
            // The stored value is read here because for writer 0 nobody else holds the channel any
            // more.
            lastWritten[i] = k - 1;
            lastStored[i] = mine->value().integer;
        });
    }

    // Returns the result for the caller to check, since a failing QVERIFY in here would only leave
    // the lambda. It gives up after two seconds instead of hanging on a writer that has stalled.
    auto waitForCalls = [](const Follower &follower) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(2);
        while (follower.calls.load() == 0 && Clock::now() < end)
            std::this_thread::yield();
        return follower.calls.load() > 0;
    };

    // A second of changes, and at least ten rounds of them if a busy machine
    // allows it within four.
    const Clock::time_point start = Clock::now();
    int rounds = 0;
    // At 20 ms a round the loop ends after one second; at 300 ms it goes on to the tenth round, at
    // about three seconds; at 600 ms it stops at the four-second limit with fewer than ten.
    while ((Clock::now() < start + std::chrono::seconds(1) || rounds < 10)
           && Clock::now() < start + std::chrono::seconds(4)) {
        const int i = rounds % writers;
        const auto follower = std::make_shared<Follower>();
        const auto listener = std::make_shared<Follower>();
        own[i]->addObserver(follower);
        shared->addObserver(listener);
        // The writer must be calling the follower before it is removed; otherwise no late calls
        // would prove nothing about the removal.
        QVERIFY(waitForCalls(*follower));
        {
            // Holders come and go beside the writers.
            const std::shared_ptr<XaQuorvsChannel> extra = XaQuorvsChannel::open(
                QStringLiteral("local://threads/%1").arg(i));
            QCOMPARE(extra, own[i]);
            XaQuorvsChannel::open(QStringLiteral("local://threads/churn/%1").arg(rounds % 5));
        }
        // Removal first, the flag second. In the other order, proper calls made before the removal
        // would be counted as late.
        own[i]->removeObserver(follower.get());
        follower->removed.store(true);
        shared->removeObserver(listener.get());
        listener->removed.store(true);
        // Gives a writer already on its way to the observer time to make its call before the
        // counts are read.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Checked for the follower only, whose channel has one writer. The listener hears four
        // interleaved counts, which step back as a matter of course.
        QCOMPARE(follower->backwards.load(), 0);
        // Only the writer that had taken the list before may call it, once.
        QVERIFY2(follower->lateCalls.load() <= 1, qPrintable(QString::number(follower->lateCalls)));
        // Each of the four writers may have one call under way on the shared channel.
        QVERIFY(listener->lateCalls.load() <= writers);
        ++rounds;
    }
    QVERIFY2(rounds >= 3, qPrintable(QString::number(rounds)));

    // Every holder but writer 0 lets go of its channel: it writes on.
    own[0].reset();
    const qint64 released = progress[0].load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QVERIFY(!orphan.expired());
    // That the channel exists is not enough: the writer must also have got further in the 100 ms
    // since the test let go.
    QVERIFY(progress[0].load() > released);

    stop.store(true);
    for (std::thread &thread : threads)
        thread.join();
    // The writer's captured pointer went with its thread, so after the join nothing holds channel
    // 0. The Joiner finds no joinable thread left when the test ends.
    QVERIFY(orphan.expired());
    for (int i = 0; i < writers; ++i)
        QCOMPARE(lastStored[i], lastWritten[i]);
}

void TestChannel::simFollowsItsFormula_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("type");   // empty: the default (int32 for counter, else float64)
    QTest::addColumn<double>("period");
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("wraps");   // a counter that must go round in the run

    // clang-format off
    QTest::newRow("sine") << "sine" << "" << 0.5 << 3.0 << 1.0 << 50.0 << false;
    QTest::newRow("sine int16") << "sine" << "int16" << 0.3 << 1000.0 << 0.0 << 40.0 << false;
    // The sine runs from -5 to -1, so every sample is negative and must wrap: -1 is stored as
    // 4294967295.
    QTest::newRow("sine uint32 < 0") << "sine" << "uint32" << 0.4 << 2.0 << -3.0 << 40.0 << false;
    QTest::newRow("ramp float64") << "ramp" << "float64" << 0.3 << 10.0 << -5.0 << 40.0 << false;
    // The ramp climbs to 70000, past the type's maximum of 65535: a sample of 66000 is stored as
    // 464.
    QTest::newRow("ramp uint16 > max") << "ramp" << "uint16" << 0.3 << 7e4 << 0.0 << 40.0 << false;
    QTest::newRow("ramp int64") << "ramp" << "int64" << 0.2 << 1.0e12 << -7.0 << 40.0 << false;
    QTest::newRow("counter") << "counter" << "" << 1.0 << 1.0 << 2147483645.0 << 40.0 << true;
    // Starts just below the limit: samples 0 to 3 are 32764 to 32767, and sample 4 is -32768. At
    // 40 samples a second the wrap comes after about 0.1 s, well within the run.
    QTest::newRow("counter int16") << "counter" << "int16" << 1.0 << 1.0 << 32764.0 << 40.0 << true;
    QTest::newRow("counter uint16") << "counter" << "uint16" << 1.0 << 1.0 << 65532.0 << 40.0 << true;
    QTest::newRow("counter uint32") << "counter" << "uint32" << 1.0 << 1.0 << 4294967293. << 40. << true;
    // The offset is rounded before counting, so -2.6 starts at -3 and the samples are -3, -2, -1
    // and on. The float64 row below keeps its fraction.
    QTest::newRow("counter int64") << "counter" << "int64" << 1.0 << 1.0 << -2.6 << 40.0 << false;
    QTest::newRow("counter float64") << "counter" << "float64" << 1.0 << 1.0 << 0.25 << 40. << false;
    QTest::newRow("random") << "random" << "float64" << 1.0 << 2.0 << 10.0 << 40.0 << false;
    QTest::newRow("random int32") << "random" << "int32" << 1.0 << 50.0 << -100.0 << 40.0 << false;
    // clang-format on
}

void TestChannel::simFollowsItsFormula()
{
    QFETCH(QString, function);
    QFETCH(QString, type);
    QFETCH(double, period);
    QFETCH(double, amplitude);
    QFETCH(double, offset);
    QFETCH(double, rate);
    QFETCH(bool, wraps);

    // 17 significant digits bring a double back exactly, so the source computes with the same
    // numbers as the formula below.
    QString address = QStringLiteral("sim://%1?period=%2&amplitude=%3&offset=%4&rate=%5")
                                         .arg(function)
                                         .arg(period, 0, 'g', 17)
                                         .arg(amplitude, 0, 'g', 17)
                                         .arg(offset, 0, 'g', 17)
                                         .arg(rate, 0, 'g', 17);
    // The type is added to the address before the default is filled in below. A row with an empty
    // type thus really opens the channel without that parameter.
    if (!type.isEmpty())
        address += QStringLiteral("&type=") + type;
    if (type.isEmpty())
        type = function == QLatin1String("counter") ? QStringLiteral("int32")
                                                    : QStringLiteral("float64");
    const bool isFloat = type == QLatin1String("float64");
    const bool isSigned = type.startsWith(QLatin1Char('i'));
    // The digits after "int" or "uint": 16 for both int16 and uint16. The 0 for float64 is never
    // used, as matches() returns before it would reduce anything.
    const int bits = isFloat ? 0 : type.mid(isSigned ? 3 : 4).toInt();

    const auto recorder = std::make_shared<Recorder>();
    // The source's time 0 lies somewhere between these two readings, which is what limits the
    // samples a value may be.
    const Clock::time_point before = Clock::now();
    std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(address);
    const Clock::time_point after = Clock::now();
    channel->addObserver(recorder);
    QVERIFY2(channel->errorString().isEmpty(), qPrintable(channel->errorString()));
    QVERIFY(channel->isConnected());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    channel.reset();

    // The real value of sample n, by the documented formula.
    auto real = [&](qint64 n) {
        const double t = double(n) / rate;
        if (function == QLatin1String("sine"))
            return offset + amplitude * std::sin(2 * M_PI * t / period);
        // Subtracting the whole periods leaves the fraction of the current one. With period 0.3, t
        // = 0.45 is 1.5 periods, so the ramp stands at half its amplitude.
        if (function == QLatin1String("ramp"))
            return offset + amplitude * (t / period - std::floor(t / period));
        return offset + double(n);
    };
    // A whole number reduced into the type's range by modular arithmetic.
    auto reduce = [&](long double whole) {
        const long double range = std::ldexp(1.0L, bits);
        // fmod() keeps the sign of its first argument, so a negative remainder is moved up by one
        // range. For 16 bits, -3 becomes 65533; a signed type then takes the range off again and
        // gets -3.
        long double reduced = std::fmod(whole, range);
        if (reduced < 0)
            reduced += range;
        if (isSigned && reduced >= range / 2)
            reduced -= range;
        return reduced;
    };
    // The return type is written out because the branches return three different types, which a
    // deduced one would not allow.
    auto stored = [&](const XaQuorvsChannelValue &value) -> long double {
        if (value.type == XaQuorvsChannelValue::Integer)
            return value.integer;
        if (value.type == XaQuorvsChannelValue::Unsigned)
            return value.unsignedInteger;
        return toDouble(value.floating);
    };
    auto matches = [&](const XaQuorvsChannelValue &value, qint64 n) {
        if (isFloat) {
            // The tolerance is relative for large values and 1e-9 flat for those below 1, so that
            // samples near zero do not demand an impossible precision.
            const double expected = real(n);
            return std::abs(double(stored(value)) - expected)
                   <= 1e-9 * std::max(1.0, std::abs(expected));
        }
        // Compared exactly, since a counter only adds whole numbers to its rounded offset: from
        // -2.6, sample 4 is -3 + 4 = 1.
        if (function == QLatin1String("counter"))
            return stored(value) == reduce(std::round((long double)offset) + n);
        // Rounded to the nearest: either neighbour of a value within a hair
        // of a half, so that the test's own rounding errors do not count.
        const long double x = real(n);
        // For 2.3 only 2 is near enough; for 2.5 both 2 and 3 are. The neighbour is chosen before
        // the reduction, so wrapped values are rounded like the others.
        for (const long double whole : {std::floor(x), std::ceil(x)}) {
            if (std::abs(whole - x) <= 0.5L + 1e-6L && stored(value) == reduce(whole))
                return true;
        }
        return false;
    };

    const std::vector<XaQuorvsChannelValue> values = recorder->values();
    QVERIFY2(values.size() >= 5, qPrintable(QString::number(values.size())));
    const XaQuorvsChannelValue::Type expectedType = isFloat    ? XaQuorvsChannelValue::Floating
                                                    : isSigned ? XaQuorvsChannelValue::Integer
                                                               : XaQuorvsChannelValue::Unsigned;
    bool wrapped = false;
    QSet<long double> distinct;
    for (size_t i = 0; i < values.size(); ++i) {
        const XaQuorvsChannelValue &value = values[i];
        QCOMPARE(value.type, expectedType);
        distinct.insert(stored(value));
        // A fall between two values is the mark of a wrap. Sines and ramps fall too, but the flag
        // is read for counters only.
        if (i > 0 && stored(value) < stored(values[i - 1]))
            wrapped = true;
        if (function == QLatin1String("random")) {
            // Random values have no formula to follow, so only their range is checked: 10 ± 2
            // gives 8 to 12.
            QVERIFY(stored(value) >= offset - amplitude && stored(value) <= offset + amplitude);
            continue;
        }
        // Sample n is written at its time t = n / rate, or up to a generous
        // delay later.
        const double latest = seconds(value.arrived - before);
        const double earliest = seconds(value.arrived - after) - 0.5;
        bool found = false;
        for (qint64 n = std::max<qint64>(0, qint64(std::floor(earliest * rate)));
             !found && double(n) / rate <= latest; ++n)
            found = matches(value, n);
        QVERIFY2(found,
                 qPrintable(QStringLiteral("%1 at %2 s").arg(double(stored(value))).arg(latest)));
    }
    // Keeps a source that repeats one plausible value from passing.
    QVERIFY(distinct.size() >= 3);
    if (function == QLatin1String("counter"))
        QCOMPARE(wrapped, wraps);
}

void TestChannel::simOutageDisconnectsOnTime()
{
    const auto recorder = std::make_shared<Recorder>();
    // Taken before the channel opens, so the times measured from it can only be longer than the
    // source's own. That is why the lower limits below can be tight while the upper ones leave
    // room for a slow machine.
    const Clock::time_point opened = Clock::now();
    std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("sim://counter?rate=50&outage=1,0.4"));
    channel->addObserver(recorder);
    QVERIFY(channel->isConnected());
    // Both waits share one deadline, three seconds after opening. The result is returned so that
    // the caller's check ends the test.
    auto waitUntil = [&](bool connected) {
        const Clock::time_point end = opened + std::chrono::seconds(3);
        while (channel->isConnected() != connected && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return channel->isConnected() == connected;
    };
    QVERIFY(waitUntil(false));
    QVERIFY(waitUntil(true));
    // At 50 values a second this leaves time for about five after the reconnection, and ends long
    // before the next outage, due at 1.6 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    channel.reset();

    // Connected in [0, 0.6) s, disconnected in [0.6, 1) s, connected again
    // from 1 s: values before and after, none between.
    const std::vector<Recorder::Event> events = recorder->taken();
    std::vector<size_t> states;
    for (size_t i = 0; i < events.size(); ++i) {
        if (!events[i].isValue)
            states.push_back(i);
    }
    QCOMPARE(states.size(), size_t(2));
    const Recorder::Event &down = events[states[0]];
    const Recorder::Event &up = events[states[1]];
    QVERIFY(!down.connected && up.connected);
    // An outage is a plain disconnection: it sets no error text.
    QVERIFY(down.error.isEmpty() && up.error.isEmpty());
    const double downAt = seconds(down.when - opened);
    const double upAt = seconds(up.when - opened);
    QVERIFY2(downAt >= 0.59 && downAt < 0.8, qPrintable(QString::number(downAt)));
    QVERIFY2(upAt >= 0.99 && upAt < 1.25, qPrintable(QString::number(upAt)));
    QVERIFY(states[0] > 5);
    // Neighbouring positions in the list mean that no value came between the two states. The index
    // limits around this line ask for at least six values before the outage and three after it.
    QCOMPARE(states[1], states[0] + 1);
    QVERIFY(events.size() > states[1] + 3);
}

void TestChannel::simHighRateKeepsMemoryAndCpuFlat()
{
    // Counts and stores nothing. A recorder would keep every value, and its growth would hide what
    // the channel itself uses.
    struct Counter final : XaQuorvsChannelObserver
    {
        void channelValueChanged(const XaQuorvsChannelValue &) override { calls.fetch_add(1); }
        void channelStateChanged(bool, const QString &) override {}
        std::atomic<qint64> calls{0};
    };
    const auto counter = std::make_shared<Counter>();
    std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("sim://counter?rate=100000&type=int64"));
    channel->addObserver(counter);
    // Lets the thread start and the first allocations happen before the memory and processor time
    // are noted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const long pagesBefore = residentPages();
    const double cpuBefore = cpuSeconds();
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The sleep may last longer than asked, so the processor time is set against the time that
    // really passed.
    const double wall = seconds(Clock::now() - start);
    const double cpu = cpuSeconds() - cpuBefore;
    const long grown = (residentPages() - pagesBefore) * sysconf(_SC_PAGESIZE);
    // Read before the channel is released, since the value goes with it.
    const XaQuorvsChannelValue latest = channel->value();
    channel.reset();

    // About one value per tick of a few milliseconds, each the latest
    // sample: the counter is far ahead of the number of values.
    QVERIFY2(counter->calls.load() >= 50, qPrintable(QString::number(counter->calls.load())));
    QVERIFY(latest.integer >= 100000);
    // If every sample were written, the two numbers would be about equal. The factor of 10 shows
    // that the source skips to the latest sample instead of catching up one by one.
    QVERIFY2(latest.integer > 10 * counter->calls.load(),
             qPrintable(QStringLiteral("%1 %2").arg(latest.integer).arg(counter->calls.load())));
    // Less than 1 MiB in a second. Keeping each of the 100,000 samples would need far more, as the
    // two integers and the significand of a value alone take 24 bytes.
    QVERIFY2(grown < 1024 * 1024, qPrintable(QString::number(grown)));
    QVERIFY2(cpu < 0.5 * wall, qPrintable(QString::number(cpu)));
}

void TestChannel::simStopsWhenReleased()
{
    const int threadsBefore = threadCount();
    const auto counter = std::make_shared<Follower>();
    std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("sim://counter?rate=1000"));
    std::shared_ptr<XaQuorvsChannel> second = XaQuorvsChannel::open(
        QStringLiteral("sim://sine?rate=1000"));
    channel->addObserver(counter);
    QTRY_VERIFY(counter->calls.load() > 3);
    // Two channels are open but only one thread was added.
    QCOMPARE(threadCount(), threadsBefore + 1);   // one thread for all
    channel.reset();
    const int calls = counter->calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // One call may have been under way when the channel was released. A source still running would
    // add about 100 in this time.
    QVERIFY(counter->calls.load() <= calls + 1);
    second.reset();
    // Counted at once, without waiting, so releasing the last simulated channel must itself wait
    // for the thread to end.
    QCOMPARE(threadCount(), threadsBefore);   // joined with the last channel

    // And started again by the next.
    channel = XaQuorvsChannel::open(QStringLiteral("sim://counter?rate=1000"));
    QTRY_VERIFY(channel->value().type == XaQuorvsChannelValue::Integer);
}

void TestChannel::pluginSourceIsFoundAndWrites()
{
    QVERIFY(!XaQuorvsChannel::schemes().contains(QLatin1String("test")));
    // This failed open must leave no trace: the same scheme has to be found once the library path
    // is added.
    QVERIFY(!XaQuorvsChannel::open(QStringLiteral("test://echo?value=1"))->isConnected());
    // The path is a string literal defined by the build, and it stays in force for the rest of the
    // program.
    QCoreApplication::addLibraryPath(QStringLiteral(XAQUORVS_TEST_PLUGIN_PATH));
    const QStringList schemes = XaQuorvsChannel::schemes();
    QVERIFY2(schemes.contains(QLatin1String("test")), qPrintable(schemes.join(QLatin1Char(' '))));
    QVERIFY(schemes.contains(QLatin1String("local")) && schemes.contains(QLatin1String("sim")));

    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("test://echo?value=42"));
    QVERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
    // Waits, because the plugin may write its value after open() has returned.
    QTRY_COMPARE(channel->value().type, XaQuorvsChannelValue::Integer);
    QCOMPARE(channel->value().integer, qint64(42));

    const std::shared_ptr<XaQuorvsChannel> refused = XaQuorvsChannel::open(
        QStringLiteral("test://nothing"));
    QVERIFY(!refused->isConnected());
    // The plugin was found but refused the address, and its own message reaches the channel's
    // error.
    QVERIFY2(refused->errorString().startsWith(QLatin1String("test: no such test")),
             qPrintable(refused->errorString()));
    QCOMPARE(XaQuorvsChannel::open(QStringLiteral("nope://x"))->errorString(),
                                   QStringLiteral("unknown scheme \"nope\""));
}

void TestChannel::programExitsWithSimChannelOpen()
{
    openAtExit = XaQuorvsChannel::open(QStringLiteral("sim://sine?rate=1000"));
    openAtExit->addObserver(std::make_shared<Recorder>());
    // Waits for a first value, so that the simulation's thread is certainly running when the
    // program begins to exit.
    QTRY_VERIFY(openAtExit->value().type == XaQuorvsChannelValue::Floating);
}

// This main() makes a QCoreApplication, so no display is needed. The application object is a local
// there and is gone before the static openAtExit is destroyed, so the simulation's channel
// outlives it.
QTEST_GUILESS_MAIN(TestChannel)
#include "tst_channel.moc"
