// SPDX-License-Identifier: MIT
// The readout core under a recording face: the refresh pacing on its own
// thread, the inbox for values from other threads, the stale and connected
// states, the limits, the grow-only sizing, the ranges of the settings and
// the QVariant rule. The face notes everything it is told, with the time of
// each drawing and the thread that told it, so that counts and orders can be
// checked without a widget or a window.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "XaQuorvsFont_p.h"
#include "XaQuorvsReadout_p.h"

using Change = XaQuorvsReadoutFace::Change;
using Value = XaQuorvsReadout::Value;
using Limit = XaQuorvsReadout::Limit;

Q_DECLARE_METATYPE(XaQuorvsReadout::Value)
Q_DECLARE_METATYPE(XaQuorvsReadout::Limit)
Q_DECLARE_METATYPE(XaQuorvsReadoutFace::Change)

namespace {

// A face that shows nothing and notes what the readout tells it.
struct Face final : XaQuorvsReadoutFace
{
    Face() { clock.start(); }

    qreal devicePixelRatio() const override { return 1; }
    void pictureResized(const QSize &size) override
    {
        note();
        sizes.push_back(size);
    }
    void pictureDrawn(const QRect &) override
    {
        note();
        drawings.push_back(clock.elapsed());
        onTheClock.push_back(XaQuorvsRefreshClock::ofThisThread()->now());
    }
    void changed(Change what) override
    {
        note();
        changes.push_back(what);
        if (onChange)
            onChange(what);
    }
    void spokenLineChanged(const QString &) override
    {
        note();
        spoken.push_back(readout->spokenLine());
    }

    int count(Change what) const { return int(std::count(changes.begin(), changes.end(), what)); }
    int drawn() const { return int(drawings.size()); }
    bool toldNothing() const { return sizes.empty() && drawings.empty() && changes.empty(); }
    void forget()
    {
        sizes.clear();
        drawings.clear();
        onTheClock.clear();
        changes.clear();
        spoken.clear();
    }

    // Every call is to come on the readout's thread.
    void note()
    {
        if (QThread::currentThread() != home)
            offThread = true;
    }

    const XaQuorvsReadout *readout = nullptr;
    QThread *const home = QThread::currentThread();
    std::atomic<bool> offThread{false};
    QElapsedTimer clock;
    std::vector<QSize> sizes;
    std::vector<qint64> drawings;     // milliseconds on clock
    std::vector<qint64> onTheClock;   // the refresh clock's time: its tick's during one
    std::vector<Change> changes;
    QStringList spoken;   // the lines drawn, as they changed
    std::function<void(Change)> onChange;
};

// A readout at a refresh rate, with its picture at the minimum size and the
// face's notes empty.
struct Fixture
{
    explicit Fixture(int rate)
    {
        face.readout = &readout;
        readout.setMaximumRefreshRate(rate);
        readout.reset();
        face.forget();
    }

    Face face;
    XaQuorvsReadout readout{&face, XaQuorvsDrawingFont()};
};

QString dec(qint64 value)
{
    return QStringLiteral("dec : %1").arg(value);
}

qint64 periodOf(int rate)
{
    return rate > 0 ? 1000 / rate : 0;
}

// The most drawings a readout paced at period may make in elapsed
// milliseconds: the first at once, then at most one a period, and one that
// waited for its turn at the end. The clock ticks up to a sixteenth of a period (at most
// 2 ms) early, so that readouts due together draw together, and both
// clocks count whole milliseconds: each may read one more than the other.
qint64 mostDrawings(qint64 elapsed, qint64 period)
{
    return 2 + (elapsed + 1) / (period - qMin<qint64>(period / 16, 2));
}

// Processes events until the line drawn last is the line shown; false after
// a generous time.
bool drawnAsShown(const XaQuorvsReadout &readout)
{
    QElapsedTimer waited;
    waited.start();
    while (readout.spokenLine() != readout.text() && waited.elapsed() < 5000)
        QTest::qWait(1);
    return readout.spokenLine() == readout.text();
}

// Joins the threads while the calling thread goes on handling its events.
void joinServing(std::vector<std::unique_ptr<QThread>> &threads)
{
    for (auto &thread : threads) {
        while (!thread->wait(QDeadlineTimer(1)))
            QCoreApplication::processEvents();
    }
}

}   // namespace

class ReadoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void rateZeroDrawsEveryValueAtOnce();
    void burstsAreDrawnAtTheRate_data();
    void burstsAreDrawnAtTheRate();

    void inboxTakesTheLatestOnce_data();
    void inboxTakesTheLatestOnce();
    void ownValueDropsAWaitingOne_data();
    void ownValueDropsAWaitingOne();
    void lastWriterShowsWithinAPeriod_data();
    void lastWriterShowsWithinAPeriod();
    void rateZeroShowsEveryDelivery();
    void deliveryJoinsTheNextTick_data();
    void deliveryJoinsTheNextTick();

    void staleAfterSilenceOnly();
    void disconnectedUntilTheNextValue();

    void limitsAsTheTextReadsThem_data();
    void limitsAsTheTextReadsThem();
    void limitTransitionsAndClear();

    void pictureGrowsWithinAKind();
    void outOfRangeSettingsAreIgnored_data();
    void outOfRangeSettingsAreIgnored();
    void variantRule_data();
    void variantRule();
};

// ---------------------------------------------------------------------------
// Pacing on the readout's thread

void ReadoutTest::rateZeroDrawsEveryValueAtOnce()
{
    Fixture f(0);
    for (int i = 1; i <= 200; ++i) {
        f.readout.give(Value::ofInteger(i));
        QCOMPARE(f.face.drawn(), i);
        QCOMPARE(f.readout.spokenLine(), dec(i));
        QCOMPARE(f.readout.text(), dec(i));
    }
    QVERIFY(!f.face.offThread);
}

void ReadoutTest::burstsAreDrawnAtTheRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("30 Hz") << 30;
    QTest::newRow("1000 Hz") << 1000;
}

// A burst given without a pause draws at most once a period, the first value
// at once; the drawing that waited shows the last value. A feed that lets
// the event loop run between values is drawn during the feed, at the rate.
void ReadoutTest::burstsAreDrawnAtTheRate()
{
    QFETCH(int, rate);
    const qint64 period = periodOf(rate);
    Fixture f(rate);
    // Wider than every value below: no resize draws out of turn.
    f.readout.give(Value::ofInteger(-8888888888));
    QTest::qWait(int(2 * period + 20));
    f.face.forget();

    QElapsedTimer burst;
    burst.start();
    for (int i = 1000; i < 1500; ++i)
        f.readout.give(Value::ofInteger(i));
    const qint64 burstMs = burst.elapsed();
    QCOMPARE(f.readout.text(), dec(1499));
    QVERIFY(f.face.drawn() >= 1);   // the first value of the burst
    // Drawn while the burst runs: never sooner than a period after the last.
    QVERIFY2(f.face.drawn() <= 1 + (burstMs + 1) / period,
             qPrintable(QStringLiteral("%1 drawings in %2 ms").arg(f.face.drawn()).arg(burstMs)));
    QVERIFY(drawnAsShown(f.readout));
    QCOMPARE(f.readout.spokenLine(), dec(1499));
    QVERIFY(f.face.drawn() <= mostDrawings(burst.elapsed(), period));

    // A feed for 400 ms that lets the event loop run between values.
    QTest::qWait(int(2 * period + 20));
    f.face.forget();
    QElapsedTimer feed;
    feed.start();
    qint64 value = 2000;
    while (feed.elapsed() < 400) {
        f.readout.give(Value::ofInteger(value++));
        QCoreApplication::processEvents();
    }
    const qint64 feedMs = feed.elapsed();
    const int duringFeed = f.face.drawn();
    QVERIFY2(duringFeed >= 3 && duringFeed <= mostDrawings(feedMs, period),
             qPrintable(QStringLiteral("%1 drawings in %2 ms").arg(duringFeed).arg(feedMs)));
    QVERIFY(drawnAsShown(f.readout));
    QCOMPARE(f.readout.spokenLine(), dec(value - 1));
    QVERIFY(!f.face.offThread);
}

// ---------------------------------------------------------------------------
// Values from other threads

void ReadoutTest::inboxTakesTheLatestOnce_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("every value") << 0;
    QTest::newRow("30 Hz") << 30;
    QTest::newRow("1000 Hz") << 1000;
}

// Values from several threads while the readout's thread is busy: nothing
// reaches the face until that thread takes them, and then only the last,
// told and drawn once.
void ReadoutTest::inboxTakesTheLatestOnce()
{
    QFETCH(int, rate);
    Fixture f(rate);
    f.readout.give(Value::ofInteger(-8888888888));
    QTest::qWait(int(2 * periodOf(rate) + 20));
    f.face.forget();

    std::vector<std::unique_ptr<QThread>> writers;
    for (int t = 1; t <= 4; ++t) {
        writers.emplace_back(QThread::create([&f, t] {
            for (int i = 0; i < 2000; ++i)
                f.readout.give(Value::ofInteger(qint64(t) * 100000 + i));
        }));
        writers.back()->start();
    }
    for (auto &writer : writers)
        QVERIFY(writer->wait(10000));   // without handling events
    std::unique_ptr<QThread> last(QThread::create([&f] { f.readout.give(Value::ofInteger(-7)); }));
    last->start();
    QVERIFY(last->wait(10000));
    QVERIFY(f.face.toldNothing());
    QCOMPARE(f.readout.text(), dec(-8888888888));

    QTRY_COMPARE_WITH_TIMEOUT(f.readout.text(), dec(-7), 5000);
    QTest::qWait(int(3 * periodOf(rate) + 50));   // any refresh still to come
    QCOMPARE(f.face.count(Change::Text), 1);
    QCOMPARE(f.face.count(Change::DisplayedValue), 1);
    QCOMPARE(f.face.drawn(), 1);
    QCOMPARE(f.face.spoken, QStringList{dec(-7)});
    QVERIFY(!f.face.offThread);
}

void ReadoutTest::ownValueDropsAWaitingOne_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("every value") << 0;
    QTest::newRow("30 Hz") << 30;
}

// A value given on the readout's thread is newer than one that another
// thread gave before and that still waits: the waiting one never shows.
void ReadoutTest::ownValueDropsAWaitingOne()
{
    QFETCH(int, rate);
    Fixture f(rate);
    std::unique_ptr<QThread> writer(QThread::create([&f] { f.readout.give(Value::ofInteger(1)); }));
    writer->start();
    QVERIFY(writer->wait(10000));
    f.readout.give(Value::ofInteger(2));
    QTest::qWait(int(3 * periodOf(rate) + 50));   // the delivery and any refresh
    QCOMPARE(f.readout.text(), dec(2));
    QCOMPARE(f.readout.spokenLine(), dec(2));
    QCOMPARE(f.face.count(Change::Text), 1);
}

void ReadoutTest::lastWriterShowsWithinAPeriod_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("every value") << 0;
    QTest::newRow("30 Hz") << 30;
    QTest::newRow("1000 Hz") << 1000;
}

// Writers at full speed while the readout's thread serves its events: it is
// drawn during the feed (at the rate, where there is one), and the value the
// last writer gave last shows and is drawn within about a period after the
// writers stop.
void ReadoutTest::lastWriterShowsWithinAPeriod()
{
    QFETCH(int, rate);
    const qint64 period = periodOf(rate);
    Fixture f(rate);
    f.readout.give(Value::ofInteger(-8888888888));
    QTest::qWait(int(2 * period + 20));
    f.face.forget();

    constexpr int Writers = 3;
    std::atomic<bool> stop{false};
    std::atomic<int> running{Writers};
    std::vector<std::unique_ptr<QThread>> writers;
    for (int t = 1; t <= Writers; ++t) {
        writers.emplace_back(QThread::create([&f, &stop, &running, t] {
            for (qint64 i = 0; !stop.load(std::memory_order_relaxed); ++i)
                f.readout.give(Value::ofInteger(qint64(t) * 100000000 + i % 100000000));
            // The writer that stops last gives the last value.
            if (running.fetch_sub(1) == 1)
                f.readout.give(Value::ofInteger(-7));
        }));
        writers.back()->start();
    }
    QElapsedTimer feed;
    feed.start();
    while (feed.elapsed() < 400)
        QCoreApplication::processEvents();
    const int duringFeed = f.face.drawn();
    const qint64 feedMs = feed.elapsed();
    stop = true;
    joinServing(writers);
    QElapsedTimer since;
    since.start();

    QVERIFY2(duringFeed >= 3, qPrintable(QString::number(duringFeed)));
    if (period > 0) {
        QVERIFY2(duringFeed <= mostDrawings(feedMs, period),
                 qPrintable(QStringLiteral("%1 drawings in %2 ms").arg(duringFeed).arg(feedMs)));
    }
    while (f.readout.spokenLine() != dec(-7) && since.elapsed() < 5000)
        QTest::qWait(1);
    QCOMPARE(f.readout.text(), dec(-7));
    QCOMPARE(f.readout.spokenLine(), dec(-7));
    // A period, and room for a loaded machine.
    QVERIFY2(since.elapsed() <= period + 300, qPrintable(QString::number(since.elapsed())));
    QVERIFY(!f.face.offThread);
}

// At rate 0 every delivery is shown and drawn: a writer that waits for each
// of its values to show sees every one of them on the face.
void ReadoutTest::rateZeroShowsEveryDelivery()
{
    Fixture f(0);
    QSemaphore shown;
    f.face.onChange = [&shown](Change what) {
        if (what == Change::Text)
            shown.release();
    };
    constexpr int Count = 30;
    std::atomic<int> lost{0};
    std::vector<std::unique_ptr<QThread>> writer;
    writer.emplace_back(QThread::create([&f, &shown, &lost] {
        for (int i = 1; i <= Count; ++i) {
            f.readout.give(Value::ofInteger(i));
            if (!shown.tryAcquire(1, 5000)) {
                lost = i;
                return;
            }
        }
    }));
    writer.back()->start();
    joinServing(writer);
    QCOMPARE(lost.load(), 0);
    QStringList expected;
    for (int i = 1; i <= Count; ++i)
        expected << dec(i);
    QCOMPARE(f.face.spoken, expected);
    QCOMPARE(f.face.drawn(), Count);
    QVERIFY(!f.face.offThread);
}

void ReadoutTest::deliveryJoinsTheNextTick_data()
{
    QTest::addColumn<int>("after");   // the delivery, ms after the other's drawing
    QTest::addColumn<bool>("joins");
    QTest::newRow("tick within half the period") << 300 << true;
    QTest::newRow("tick most of a period away") << 20 << false;
}

// A readout due now that gets a value from another thread while another
// readout of its thread waits for a tick within half the period is drawn at
// that tick, so that the faces paint both in one pass; where the tick is
// further away (readouts of the same burst drawn a moment ago), at once.
void ReadoutTest::deliveryJoinsTheNextTick()
{
    QFETCH(int, after);
    QFETCH(bool, joins);
    constexpr int Rate = 2;   // a period long enough for a loaded machine
    Fixture fed(Rate);
    Fixture waiting(Rate);
    QTest::qWait(int(periodOf(Rate)) + 20);      // both may draw at once again
    waiting.readout.give(Value::ofInteger(1));   // drawn at once
    waiting.readout.give(Value::ofInteger(2));   // waits a period for its tick
    QCOMPARE(waiting.face.drawn(), 1);
    fed.face.forget();
    waiting.face.forget();
    QTest::qWait(after);

    std::unique_ptr<QThread> writer(
        QThread::create([&fed] { fed.readout.give(Value::ofInteger(7)); }));
    writer->start();
    QVERIFY(writer->wait(10000));
    QTRY_COMPARE_WITH_TIMEOUT(fed.readout.spokenLine(), dec(7), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(waiting.readout.spokenLine(), dec(2), 5000);
    QCOMPARE(fed.face.drawn(), 1);
    QCOMPARE(waiting.face.drawn(), 1);
    if (joins)
        QCOMPARE(fed.face.onTheClock, waiting.face.onTheClock);
    else
        QVERIFY(fed.face.onTheClock.front() < waiting.face.onTheClock.front());
}

// ---------------------------------------------------------------------------
// Stale and connected

// A feed that never pauses for the timeout never makes the value stale,
// however long it runs; silence does, once; the next value ends it, even a
// value equal to the one shown.
void ReadoutTest::staleAfterSilenceOnly()
{
    constexpr int Timeout = 300;
    Fixture f(0);
    QVERIFY(f.readout.setStaleTimeout(Timeout));
    QVERIFY(!f.readout.setStaleTimeout(Timeout));
    QCOMPARE(f.face.count(Change::StaleTimeout), 1);
    f.face.forget();

    // A feed that the machine paused for the timeout proves nothing (the
    // value may rightly go stale): it is fed again, a few times at most.
    qint64 longestGap = Timeout;
    for (int attempt = 0; attempt < 5 && longestGap >= Timeout; ++attempt) {
        f.readout.give(Value::ofInteger(0));   // ends what a paused feed left stale
        f.face.forget();
        QElapsedTimer feed;
        feed.start();
        QElapsedTimer gap;
        gap.start();
        longestGap = 0;
        while (feed.elapsed() < 3 * Timeout) {
            longestGap = qMax(longestGap, gap.restart());
            f.readout.give(Value::ofInteger(feed.elapsed() % 2));
            QTest::qWait(10);
        }
    }
    QVERIFY2(longestGap < Timeout, "every feed was paused for longer than the stale timeout");
    QVERIFY(!f.readout.isStale());
    QCOMPARE(f.face.count(Change::Stale), 0);
    QCOMPARE(f.face.count(Change::States), 0);

    f.readout.give(Value::ofInteger(5));
    QElapsedTimer silence;
    silence.start();
    const int drawnBefore = f.face.drawn();
    QTRY_VERIFY_WITH_TIMEOUT(f.readout.isStale(), 5000);
    QVERIFY2(silence.elapsed() >= Timeout - 50, qPrintable(QString::number(silence.elapsed())));
    QCOMPARE(f.face.count(Change::Stale), 1);
    QCOMPARE(f.face.count(Change::States), 1);
    QCOMPARE(f.face.drawn(), drawnBefore + 1);   // the stale look is drawn
    QTest::qWait(2 * Timeout);
    QCOMPARE(f.face.count(Change::Stale), 1);

    f.face.forget();
    f.readout.give(Value::ofInteger(5));
    QVERIFY(!f.readout.isStale());
    QCOMPARE(f.face.count(Change::Stale), 1);
    QCOMPARE(f.face.count(Change::States), 1);
    QCOMPARE(f.face.count(Change::Text), 0);
    QCOMPARE(f.face.drawn(), 1);

    // Stale again, then no timeout: the state ends and never comes back.
    QTRY_VERIFY_WITH_TIMEOUT(f.readout.isStale(), 5000);
    f.face.forget();
    QVERIFY(f.readout.setStaleTimeout(0));
    QVERIFY(!f.readout.isStale());
    QCOMPARE(f.face.count(Change::Stale), 1);
    QTest::qWait(2 * Timeout);
    QVERIFY(!f.readout.isStale());
    QCOMPARE(f.face.count(Change::Stale), 1);
}

// setConnected tells only where the state changes; any value connects again,
// and ends a stale state with it.
void ReadoutTest::disconnectedUntilTheNextValue()
{
    Fixture f(0);
    f.readout.give(Value::ofInteger(5));
    f.face.forget();

    f.readout.setConnected(true);
    QVERIFY(f.face.toldNothing());
    f.readout.setConnected(false);
    QVERIFY(!f.readout.isConnected());
    QCOMPARE(f.face.count(Change::Connected), 1);
    QCOMPARE(f.face.count(Change::States), 1);
    QCOMPARE(f.face.drawn(), 1);
    f.readout.setConnected(false);
    QCOMPARE(f.face.changes.size(), std::size_t(2));
    QCOMPARE(f.face.drawn(), 1);

    f.face.forget();
    f.readout.give(Value::ofInteger(5));
    QVERIFY(f.readout.isConnected());
    QCOMPARE(f.face.count(Change::Connected), 1);
    QCOMPARE(f.face.count(Change::States), 1);
    QCOMPARE(f.face.count(Change::Text), 0);
    QCOMPARE(f.face.drawn(), 1);
    QVERIFY(f.readout.stateDescription().isEmpty());

    // Stale and disconnected at once: one value ends both.
    f.readout.setStaleTimeout(100);
    QTRY_VERIFY_WITH_TIMEOUT(f.readout.isStale(), 5000);
    f.readout.setConnected(false);
    QVERIFY(!f.readout.stateDescription().isEmpty());
    f.face.forget();
    f.readout.give(Value::ofInteger(6));
    QVERIFY(f.readout.isConnected());
    QVERIFY(!f.readout.isStale());
    QCOMPARE(f.face.count(Change::Connected), 1);
    QCOMPARE(f.face.count(Change::Stale), 1);
    QVERIFY(f.readout.stateDescription().isEmpty());
}

// ---------------------------------------------------------------------------
// Limits

void ReadoutTest::limitsAsTheTextReadsThem_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<Value>("value");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<Limit>("limit");

    QTest::newRow("integer equal to the high limit")
        << Value::ofInteger(10) << nan << 10.0 << Limit::Within;
    QTest::newRow("integer above the high limit")
        << Value::ofInteger(11) << nan << 10.0 << Limit::AboveHigh;
    QTest::newRow("integer equal to the low limit")
        << Value::ofInteger(-5) << -5.0 << nan << Limit::Within;
    QTest::newRow("integer below the low limit")
        << Value::ofInteger(-6) << -5.0 << nan << Limit::BelowLow;
    QTest::newRow("0.1 at a high limit of 0.1")
        << Value::ofDouble(0.1) << nan << 0.1 << Limit::Within;
    QTest::newRow("the double after 0.1")
        << Value::ofDouble(std::nextafter(0.1, 1.0)) << nan << 0.1 << Limit::AboveHigh;
    QTest::newRow("the double before 0.1 at a low limit of 0.1")
        << Value::ofDouble(std::nextafter(0.1, 0.0)) << 0.1 << nan << Limit::BelowLow;
    QTest::newRow("minus zero at a low limit of zero")
        << Value::ofDouble(-0.0) << 0.0 << 0.0 << Limit::Within;
    QTest::newRow("NAN is beyond no limit") << Value::ofDouble(nan) << 0.0 << 0.0 << Limit::Within;
    QTest::newRow("NaN limits are no limits")
        << Value::ofDouble(-1e300) << nan << nan << Limit::Within;
    QTest::newRow("INF above the largest high limit")
        << Value::ofDouble(inf) << nan << 1e308 << Limit::AboveHigh;
    QTest::newRow("-INF below the lowest low limit")
        << Value::ofDouble(-inf) << -1e308 << nan << Limit::BelowLow;
    QTest::newRow("an infinite high limit")
        << Value::ofDouble(1e308) << nan << inf << Limit::Within;
    QTest::newRow("unsigned beyond the signed range")
        << Value::ofUnsigned(std::numeric_limits<quint64>::max()) << nan << 9.2e18
        << Limit::AboveHigh;
    QTest::newRow("text is no number") << Value::ofText(QStringLiteral("999"))
                                                        << 0.0 << 0.0 << Limit::Within;
}

// The state is the same whether the limits come before the value or after.
void ReadoutTest::limitsAsTheTextReadsThem()
{
    QFETCH(Value, value);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(Limit, limit);

    Fixture limitsFirst(0);
    limitsFirst.readout.setLowLimit(low);
    limitsFirst.readout.setHighLimit(high);
    limitsFirst.readout.give(value);
    QCOMPARE(limitsFirst.readout.limit(), limit);

    Fixture valueFirst(0);
    valueFirst.readout.give(value);
    valueFirst.readout.setLowLimit(low);
    valueFirst.readout.setHighLimit(high);
    QCOMPARE(valueFirst.readout.limit(), limit);
    QCOMPARE(valueFirst.readout.stateDescription().isEmpty(), limit == Limit::Within);
}

// States is told as the value crosses a limit, not while it stays beyond;
// a limit set again as it is (NaN as well) changes nothing; clearLimits()
// ends the alarm and tells only the limit that was set.
void ReadoutTest::limitTransitionsAndClear()
{
    Fixture f(0);
    QVERIFY(!f.readout.setHighLimit(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY(f.readout.setHighLimit(10));
    QVERIFY(!f.readout.setHighLimit(10));
    QCOMPARE(f.face.count(Change::HighLimit), 1);

    f.readout.give(Value::ofInteger(5));
    f.face.forget();
    f.readout.give(Value::ofInteger(11));
    QCOMPARE(f.readout.limit(), Limit::AboveHigh);
    QCOMPARE(f.face.count(Change::States), 1);
    f.readout.give(Value::ofInteger(12));
    QCOMPARE(f.face.count(Change::States), 1);
    f.readout.give(Value::ofInteger(10));
    QCOMPARE(f.readout.limit(), Limit::Within);
    QCOMPARE(f.face.count(Change::States), 2);

    // A limit moved under the value shown: the alarm shows at once.
    f.face.forget();
    QVERIFY(f.readout.setHighLimit(9.5));
    QCOMPARE(f.readout.limit(), Limit::AboveHigh);
    QCOMPARE(f.face.count(Change::States), 1);
    QCOMPARE(f.face.drawn(), 1);

    f.face.forget();
    f.readout.clearLimits();
    QCOMPARE(f.readout.limit(), Limit::Within);
    QVERIFY(std::isnan(f.readout.lowLimit()) && std::isnan(f.readout.highLimit()));
    QCOMPARE(f.face.count(Change::HighLimit), 1);
    QCOMPARE(f.face.count(Change::LowLimit), 0);
    QCOMPARE(f.face.count(Change::States), 1);
    QCOMPARE(f.face.drawn(), 1);
    f.face.forget();
    f.readout.clearLimits();
    QVERIFY(f.face.toldNothing());
}

// ---------------------------------------------------------------------------
// Sizing

// A longer line grows the picture, a shorter one keeps its size; a value of
// another kind of display, or a new kind, starts again from the minimum;
// reset() goes back to it. The face hears of each new size once.
void ReadoutTest::pictureGrowsWithinAKind()
{
    Fixture f(0);
    const QSize minimum = f.readout.pictureSize();
    const auto resizedTo = [&f](const QSize &size) {
        const bool once = f.face.sizes == std::vector<QSize>{size}
                          && f.readout.pictureSize() == size;
        f.face.forget();
        return once;
    };
    const auto sizeOnItsOwn = [](const Value &value) {
        Fixture own(0);
        own.readout.give(value);
        return own.readout.pictureSize();
    };
    const auto keptSize = [&f](const QSize &size) {
        const bool kept = f.face.sizes.empty() && f.readout.pictureSize() == size;
        f.face.forget();
        return kept;
    };

    f.readout.give(Value::ofInteger(1));
    QVERIFY(keptSize(minimum));
    f.readout.give(Value::ofInteger(-1234567890123456789));
    const QSize wide = f.readout.pictureSize();
    QVERIFY(wide.width() > minimum.width());
    QVERIFY(resizedTo(wide));
    f.readout.give(Value::ofInteger(1));
    QVERIFY(keptSize(wide));
    QCOMPARE(f.readout.picture().image().deviceIndependentSize().toSize(), wide);

    // Units make the line longer: it grows; without them it is shorter and
    // keeps the size.
    f.readout.setUnits(QStringLiteral("kilovolt-amperes reactive"));
    const QSize wider = f.readout.pictureSize();
    QVERIFY(wider.width() > wide.width());
    QVERIFY(resizedTo(wider));
    f.readout.setUnits(QString());
    QVERIFY(keptSize(wider));

    // Another kind of display for the value: text, then floating point.
    f.readout.give(Value::ofText(QStringLiteral("a")));
    QVERIFY(resizedTo(minimum));
    f.readout.give(Value::ofText(QStringLiteral("a much longer line of plain text")));
    const QSize longText = f.readout.pictureSize();
    QVERIFY(resizedTo(longText));
    // Wider than the minimum: the size a readout of its own gives it.
    f.readout.give(Value::ofDouble(2.5));
    QVERIFY(resizedTo(sizeOnItsOwn(Value::ofDouble(2.5))));

    // A new kind for the integer shown.
    const Value longInteger = Value::ofInteger(-1234567890123456789);
    f.readout.give(longInteger);
    QVERIFY(resizedTo(sizeOnItsOwn(longInteger)));
    QVERIFY(f.readout.setKind(XaQuorvs::Kind::Byte));
    QCOMPARE(f.readout.text(), QStringLiteral("out range"));
    QVERIFY(resizedTo(minimum));
    QVERIFY(f.readout.setKind(XaQuorvs::Kind::Int64));
    QVERIFY(resizedTo(sizeOnItsOwn(longInteger)));

    f.readout.reset();
    QVERIFY(f.readout.text().isEmpty());
    QVERIFY(resizedTo(minimum));
    f.readout.reset();
    QVERIFY(keptSize(minimum));
}

// ---------------------------------------------------------------------------
// The ranges of the settings

namespace {

enum Setting { KindSetting, RadixSetting, NotationSetting, FrameSetting };

bool apply(XaQuorvsReadout &readout, Setting setting, int code)
{
    switch (setting) {
    case KindSetting:
        return readout.setKind(XaQuorvs::Kind(code));
    case RadixSetting:
        return readout.setRadix(XaQuorvs::Radix(code));
    case NotationSetting:
        return readout.setNotation(XaQuorvs::Notation(code));
    case FrameSetting:
        return readout.setFrameStyle(XaQuorvs::FrameStyle(code));
    }
    return false;
}

int current(const XaQuorvsReadout &readout, Setting setting)
{
    switch (setting) {
    case KindSetting:
        return int(readout.kind());
    case RadixSetting:
        return int(readout.radix());
    case NotationSetting:
        return int(readout.numberFormat().notation);
    case FrameSetting:
        return int(readout.look().frame);
    }
    return -1;
}

}   // namespace

void ReadoutTest::outOfRangeSettingsAreIgnored_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("valid");
    QTest::addColumn<Change>("told");

    QTest::newRow("kind 7") << int(KindSetting) << 7 << int(XaQuorvs::Kind::Extended)
                            << Change::Kind;
    QTest::newRow("kind -1") << int(KindSetting) << -1 << int(XaQuorvs::Kind::Text) << Change::Kind;
    QTest::newRow("radix 256") << int(RadixSetting) << 256 << int(XaQuorvs::Radix::Bits)
                               << Change::Radix;
    QTest::newRow("radix -1") << int(RadixSetting) << -1 << int(XaQuorvs::Radix::Hexadecimal)
                              << Change::Radix;
    QTest::newRow("notation 5") << int(NotationSetting) << 5 << int(XaQuorvs::Notation::SiPrefix)
                                << Change::Notation;
    QTest::newRow("notation -1") << int(NotationSetting) << -1 << int(XaQuorvs::Notation::Fixed)
                                 << Change::Notation;
    QTest::newRow("frame style 3")
        << int(FrameSetting) << 3 << int(XaQuorvs::FrameStyle::Raised) << Change::FrameStyle;
    QTest::newRow("frame style -1")
        << int(FrameSetting) << -1 << int(XaQuorvs::FrameStyle::None) << Change::FrameStyle;
}

// A code beyond the range changes nothing and tells nothing; the last (or
// first) code within it is taken and told once.
void ReadoutTest::outOfRangeSettingsAreIgnored()
{
    QFETCH(int, setting);
    QFETCH(int, code);
    QFETCH(int, valid);
    QFETCH(Change, told);

    Fixture f(0);
    f.readout.give(Value::ofInteger(42));
    f.face.forget();
    const int before = current(f.readout, Setting(setting));
    const QString text = f.readout.text();

    QVERIFY(!apply(f.readout, Setting(setting), code));
    QCOMPARE(current(f.readout, Setting(setting)), before);
    QCOMPARE(f.readout.text(), text);
    QVERIFY(f.face.toldNothing());

    QVERIFY(apply(f.readout, Setting(setting), valid));
    QCOMPARE(current(f.readout, Setting(setting)), valid);
    QCOMPARE(f.face.count(told), 1);
}

// ---------------------------------------------------------------------------
// The QVariant rule

void ReadoutTest::variantRule_data()
{
    const double twoTo63 = 9223372036854775808.0;
    QTest::addColumn<QVariant>("given");
    // The line with the default settings, and in hexadecimal: an integer
    // changes its radix, a floating-point value or a text keeps its line.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");

    QTest::newRow("int") << QVariant(-42) << "dec : -42"
                         << "hex : FFFFFFFFFFFFFFD6";
    QTest::newRow("uint") << QVariant(4294967295u) << "dec : 4294967295"
                          << "hex : 00000000FFFFFFFF";
    QTest::newRow("qlonglong max")
        << QVariant(std::numeric_limits<qlonglong>::max()) << "dec : 9223372036854775807"
        << "hex : 7FFFFFFFFFFFFFFF";
    QTest::newRow("qulonglong max, beyond the kind")
        << QVariant(std::numeric_limits<qulonglong>::max()) << "out range"
        << "out range";
    QTest::newRow("double without fraction: integer") << QVariant(2.0) << "dec : 2"
                                                      << "hex : 0000000000000002";
    QTest::newRow("double with fraction") << QVariant(2.5) << "dec : 2.5"
                                          << "dec : 2.5";
    QTest::newRow("float without fraction: integer") << QVariant(-3.0f) << "dec : -3"
                                                     << "hex : FFFFFFFFFFFFFFFD";
    QTest::newRow("minus zero: integer") << QVariant(-0.0) << "dec : 0"
                                         << "hex : 0000000000000000";
    QTest::newRow("largest double below 2^63: integer")
        << QVariant(std::nextafter(twoTo63, 0.0)) << "dec : 9223372036854774784"
        << "hex : 7FFFFFFFFFFFFC00";
    QTest::newRow("2^63: floating point") << QVariant(twoTo63) << "dec : 9.22337203685478E18"
                                          << "dec : 9.22337203685478E18";
    QTest::newRow("-2^63: integer") << QVariant(-twoTo63) << "dec : -9223372036854775808"
                                    << "hex : 8000000000000000";
    QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "dec : NAN"
                         << "dec : NAN";
    QTest::newRow("infinity") << QVariant(-std::numeric_limits<double>::infinity()) << "dec : -INF"
                              << "dec : -INF";
    QTest::newRow("string of a number: text") << QVariant(QStringLiteral("12")) << "12"
                                                                                << "12";
    QTest::newRow("bool: its text") << QVariant(true) << "true"
                                    << "true";
    QTest::newRow("null: cleared") << QVariant::fromValue(nullptr) << ""
                                   << "";
    QTest::newRow("invalid: cleared") << QVariant() << ""
                                      << "";
}

void ReadoutTest::variantRule()
{
    QFETCH(QVariant, given);
    QFETCH(QString, text);
    QFETCH(QString, hex);

    Fixture f(0);
    const QSize minimum = f.readout.pictureSize();
    f.readout.give(Value::ofText(QStringLiteral("a line wider than the minimum picture")));
    f.readout.giveVariant(given);
    QCOMPARE(f.readout.text(), text);
    QCOMPARE(f.readout.spokenLine(), text);
    if (text.isEmpty())
        QCOMPARE(f.readout.pictureSize(), minimum);
    f.readout.setRadix(XaQuorvs::Radix::Hexadecimal);
    QCOMPARE(f.readout.text(), hex);
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ReadoutTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readout.moc"
