// SPDX-License-Identifier: MIT
// Readouts fed live: values from other threads, the refresh rate, stale and
// disconnected values, limits, and copying the line.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <shared_mutex>
#include <vector>

#include <XaQuorvsIndicator.h>

#include "indicatorfixture.h"

namespace {

// The line the readout drew last, as assistive technology reads it.
QString drawnLine(XaQuorvsIndicator &readout)
{
    return QAccessible::queryAccessibleInterface(&readout)->text(QAccessible::Value);
}

QImage rendered(XaQuorvsIndicator &readout)
{
    return readout.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Which pixels differ from the picture's background: the shape of what is
// drawn, whatever its colours.
QImage shapeOf(const QImage &picture)
{
    const QRgb background = picture.pixel(picture.width() / 2, picture.height() - 3);
    QImage shape(picture.size(), QImage::Format_Mono);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            shape.setPixel(x, y, picture.pixel(x, y) != background ? 1 : 0);
    return shape;
}

QString description(QWidget *readout)
{
    return QAccessible::queryAccessibleInterface(readout)->text(QAccessible::Description);
}

// Relative luminance and contrast ratio as used for readable colours.
double luminance(const QColor &c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// What happens to a readout in one row of the state table.
enum class Step {
    Value,
    SameValue,
    Disconnect,
    WaitStale,
    HighLimit3,
    HighLimit5,
    LowLimit10,
    ClearLimits,
    NaN,
    Infinity
};

}   // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(std::vector<Step>)
Q_DECLARE_METATYPE(XaQuorvsExtended)

class LiveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void guiThreadValuesShowAtOnceAndDrawAtTheRate();
    void unchangedLineIsNotDrawnAgain();
    void othersDrawnWhenWaitingReadoutsEnd();
    void valueFromAnotherThreadArrives();
    void manyWritersLastValueWins();
    void waitingValueOutlastsDrawing_data();
    void waitingValueOutlastsDrawing();
    void deletedWhileFed();
    void states_data();
    void states();
    void limitsCompareExactly_data();
    void limitsCompareExactly();
    void alarmColoursReadable();
    void copyTheLine();

private:
    static void feed(XaQuorvsIndicator &readout, Step step);
};

// On the GUI thread the text and the size change at once; the drawing waits
// for the refresh rate, and then shows the last value given.
void LiveTest::guiThreadValuesShowAtOnceAndDrawAtTheRate()
{
    XaQuorvsIndicator readout;
    readout.setMaximumRefreshRate(5);   // one drawing in 200 ms
    readout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&readout));
    readout.setValue(1);
    QTRY_COMPARE(drawnLine(readout), QStringLiteral("dec : 1"));
    QTest::qWait(250);
    readout.setValue(2);   // drawn at once: the last drawing is long ago
    QCOMPARE(drawnLine(readout), QStringLiteral("dec : 2"));

    EventCounter counter(&readout, QEvent::Paint);
    for (int i = 3; i <= 50; ++i) {
        readout.setValue(i);
        QCOMPARE(readout.text(), QStringLiteral("dec : %1").arg(i));
    }
    QCOMPARE(drawnLine(readout), QStringLiteral("dec : 2"));   // not drawn yet
    QTRY_COMPARE_WITH_TIMEOUT(drawnLine(readout), QStringLiteral("dec : 50"), 400);
    QTest::qWait(50);
    QVERIFY2(counter.count <= 2, qPrintable(QString::number(counter.count)));

    XaQuorvsIndicator reference;
    reference.setMaximumRefreshRate(0);
    reference.setValue(50);
    QCOMPARE(rendered(readout), rendered(reference));
}

void LiveTest::unchangedLineIsNotDrawnAgain()
{
    XaQuorvsIndicator readout;
    readout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&readout));
    readout.setValue(7);
    QTest::qWait(100);
    EventCounter counter(&readout, QEvent::Paint);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200) {
        readout.setValue(7);
        QTest::qWait(2);
    }
    QCOMPARE(counter.count, 0);
}

// Readouts that end while others of the thread wait for the refresh clock:
// the others are still drawn at their time.
void LiveTest::othersDrawnWhenWaitingReadoutsEnd()
{
    std::vector<std::unique_ptr<XaQuorvsIndicator>> readouts;
    for (int i = 0; i < 3; ++i) {
        readouts.push_back(std::make_unique<XaQuorvsIndicator>());
        readouts.back()->setMaximumRefreshRate(5);   // one drawing in 200 ms
        readouts.back()->show();
        QVERIFY(QTest::qWaitForWindowExposed(readouts.back().get()));
    }
    for (const auto &readout : readouts)
        readout->setValue(1);
    for (const auto &readout : readouts)
        QTRY_COMPARE(drawnLine(*readout), QStringLiteral("dec : 1"));
    for (const auto &readout : readouts)
        readout->setValue(2);   // drawn lately: waits for the clock, in this order
    // The first and then the last leave the clock's list.
    readouts.front().reset();
    readouts.back().reset();
    XaQuorvsIndicator &middle = *readouts[1];
    QCOMPARE(drawnLine(middle), QStringLiteral("dec : 1"));
    QTRY_COMPARE_WITH_TIMEOUT(drawnLine(middle), QStringLiteral("dec : 2"), 400);
}

// A value set on another thread reaches text() on the GUI thread within one
// refresh period.
void LiveTest::valueFromAnotherThreadArrives()
{
    XaQuorvsIndicator readout;
    readout.setUnits(QStringLiteral("V"));
    QSignalSpy spy(&readout, &XaQuorvsIndicator::textChanged);
    std::unique_ptr<QThread> writer(QThread::create([&readout] { readout.setValue(2.5); }));
    writer->start();
    QVERIFY(writer->wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(readout.text(), QStringLiteral("dec : 2.5 V"), 1000 / 30 + 50);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("dec : 2.5 V"));
}

// Several writers at full speed: the GUI stays responsive, and once they
// stop the value written last is the one shown.
void LiveTest::manyWritersLastValueWins()
{
    XaQuorvsIndicator readout;
    readout.show();
    std::vector<std::unique_ptr<QThread>> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back(QThread::create([&readout, t] {
            for (int i = 0; i < 20000; ++i) {
                readout.setValue(qint64(t) * 1000000 + i);
                if (i % 4 == 0)
                    readout.setText(QStringLiteral("writer %1").arg(t));
            }
        }));
        writers.back()->start();
    }
    for (auto &writer : writers) {
        while (!writer->wait(1))
            QCoreApplication::processEvents();
    }
    std::unique_ptr<QThread> last(QThread::create([&readout] { readout.setValue(-123); }));
    last->start();
    QVERIFY(last->wait(5000));
    QTRY_COMPARE_WITH_TIMEOUT(readout.text(), QStringLiteral("dec : -123"), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(drawnLine(readout), QStringLiteral("dec : -123"), 1000);
}

void LiveTest::waitingValueOutlastsDrawing_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("shown");
    QTest::newRow("text colour") << 0 << "dec : 2";
    QTest::newRow("frame") << 1 << "dec : 2";
    QTest::newRow("units, the picture grows") << 2 << "dec : 2 kilovolt-amperes reactive";
    QTest::newRow("reset") << 3 << "dec : 2";
}

// A value from another thread that waits for its refresh is shown even when
// the GUI thread draws the readout in the meantime.
void LiveTest::waitingValueOutlastsDrawing()
{
    QFETCH(int, change);
    QFETCH(QString, shown);

    XaQuorvsIndicator readout;
    readout.setMaximumRefreshRate(2);   // one drawing in 500 ms
    readout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&readout));
    readout.setValue(1);   // drawn at once
    std::unique_ptr<QThread> writer(QThread::create([&readout] { readout.setValue(2); }));
    writer->start();
    QVERIFY(writer->wait(5000));
    QCoreApplication::sendPostedEvents(&readout);   // the value now waits for its turn
    QCOMPARE(readout.text(), QStringLiteral("dec : 1"));

    switch (change) {
    case 0:
        readout.setTextColor(Qt::red);
        break;
    case 1:
        readout.setFrameStyle(XaQuorvsIndicator::NoFrame);
        break;
    case 2:
        readout.setUnits(QStringLiteral("kilovolt-amperes reactive"));
        break;
    default:
        readout.reset();
        break;
    }
    QTRY_COMPARE_WITH_TIMEOUT(readout.text(), shown, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(drawnLine(readout), shown, 2000);
}

// Writers that stop calling once the widget is gone: deleting it while
// values and their deliveries are under way loses nothing and crashes
// nothing.
void LiveTest::deletedWhileFed()
{
    for (int round = 0; round < 20; ++round) {
        auto *readout = new XaQuorvsIndicator;
        readout->setMaximumRefreshRate(round % 2 ? 0 : 30);
        std::shared_mutex lock;   // a standard lock, so that ThreadSanitizer sees it
        XaQuorvsIndicator *target = readout;
        std::atomic<int> calls{0};
        std::atomic<int> ended{0};
        std::vector<std::unique_ptr<QThread>> writers;
        for (int t = 0; t < 3; ++t) {
            writers.emplace_back(QThread::create([&] {
                for (int i = 0;; ++i) {
                    const std::shared_lock<std::shared_mutex> guard(lock);
                    if (!target)
                        break;
                    target->setValue(i);
                    calls.fetch_add(1, std::memory_order_relaxed);
                }
                // Read after wait() below: QThread::wait() orders the end of
                // the thread through Qt's own lock, which ThreadSanitizer
                // cannot see, and the next round reuses this stack.
                ended.fetch_add(1, std::memory_order_release);
            }));
            writers.back()->start();
        }
        // Deleted while the writers are at it, however busy the machine.
        QTRY_VERIFY_WITH_TIMEOUT(calls.load() > 0, 5000);
        {
            const std::unique_lock<std::shared_mutex> guard(lock);
            delete readout;
            target = nullptr;
        }
        for (auto &writer : writers)
            QVERIFY(writer->wait(5000));
        QCOMPARE(ended.load(std::memory_order_acquire), 3);
        QCoreApplication::processEvents();   // deliveries to the deleted widget
        QVERIFY(calls.load() > 0);
    }
}

void LiveTest::feed(XaQuorvsIndicator &readout, Step step)
{
    switch (step) {
    case Step::Value:
        readout.setValue(5);
        break;
    case Step::SameValue:
        readout.setValue(5);
        break;
    case Step::Disconnect:
        readout.setConnected(false);
        break;
    case Step::WaitStale:
        readout.setStaleTimeout(40);
        QTRY_VERIFY_WITH_TIMEOUT(readout.isStale(), 1000);
        break;
    case Step::HighLimit3:
        readout.setHighLimit(3);
        break;
    case Step::HighLimit5:
        readout.setHighLimit(5);
        break;
    case Step::LowLimit10:
        readout.setLowLimit(10);
        break;
    case Step::ClearLimits:
        readout.clearLimits();
        break;
    case Step::NaN:
        readout.setValue(std::numeric_limits<double>::quiet_NaN());
        break;
    case Step::Infinity:
        readout.setValue(std::numeric_limits<double>::infinity());
        break;
    }
}

void LiveTest::states_data()
{
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<Step>("plainValue");   // what a plain readout is given
    QTest::addColumn<bool>("cue");          // the picture has another shape
    QTest::addColumn<QString>("said");      // in the accessible description
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("stale");

    using S = Step;
    using Steps = std::vector<S>;
    QTest::newRow("live") << Steps{S::Value} << S::Value << false << "" << true << false;
    QTest::newRow("disconnected") << Steps{S::Value, S::Disconnect} << S::Value << true
                                  << "disconnected" << false << false;
    QTest::newRow("same value connects again")
        << Steps{S::Value, S::Disconnect, S::SameValue} << S::Value << false << "" << true << false;
    QTest::newRow("stale") << Steps{S::Value, S::WaitStale} << S::Value << true << "stale" << true
                           << true;
    QTest::newRow("same value ends stale")
        << Steps{S::Value, S::WaitStale, S::SameValue} << S::Value << false << "" << true << false;
    QTest::newRow("above the high limit") << Steps{S::Value, S::HighLimit3} << S::Value << true
                                          << "above the high limit 3" << true << false;
    QTest::newRow("below the low limit") << Steps{S::LowLimit10, S::Value} << S::Value << true
                                         << "below the low limit 10" << true << false;
    QTest::newRow("on the limit is within")
        << Steps{S::HighLimit5, S::Value} << S::Value << false << "" << true << false;
    QTest::newRow("limits cleared") << Steps{S::Value, S::HighLimit3, S::ClearLimits} << S::Value
                                    << false << "" << true << false;
    QTest::newRow("NaN is beyond no limit")
        << Steps{S::HighLimit3, S::LowLimit10, S::NaN} << S::NaN << false << "" << true << false;
    QTest::newRow("infinity above") << Steps{S::HighLimit3, S::Infinity} << S::Infinity << true
                                    << "above the high limit" << true << false;
    QTest::newRow("disconnected beyond a limit")
        << Steps{S::Value, S::HighLimit3, S::Disconnect} << S::Value << true << "disconnected"
        << false << false;
}

// Each state changes the shape of the picture, not only its colours, and
// is told to assistive technology after the widget's own description; the
// next value ends it. The text stays the value's own.
void LiveTest::states()
{
    QFETCH(std::vector<Step>, steps);
    QFETCH(Step, plainValue);
    QFETCH(bool, cue);
    QFETCH(QString, said);
    QFETCH(bool, connected);
    QFETCH(bool, stale);

    XaQuorvsIndicator plain;
    plain.setMaximumRefreshRate(0);
    feed(plain, plainValue);

    XaQuorvsIndicator readout;
    readout.setMaximumRefreshRate(0);
    readout.setAccessibleDescription(QStringLiteral("supply voltage"));
    for (Step step : steps)
        feed(readout, step);

    QCOMPARE(readout.text(), plain.text());
    QCOMPARE(readout.isConnected(), connected);
    QCOMPARE(readout.isStale(), stale);
    QCOMPARE(shapeOf(rendered(readout)) != shapeOf(rendered(plain)), cue);
    const QString told = description(&readout);
    if (said.isEmpty())
        QCOMPARE(told, QStringLiteral("supply voltage"));
    else
        QVERIFY2(told.startsWith(QStringLiteral("supply voltage; ")) && told.contains(said),
                                 qPrintable(told));
}

// An integer, or an 80-bit value given as its bits.
void LiveTest::limitsCompareExactly_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("said");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const qint64 twoTo53 = qint64(1) << 53;
    // 2^53 + 1 is no double: compared through double it would equal 2^53.
    const auto integer = [](qint64 v) { return QVariant::fromValue(v); };
    const auto bits = [](quint16 signExponent, quint64 significand) {
        return QVariant::fromValue(XaQuorvsExtended{signExponent, significand});
    };
    QTest::newRow("just above, beyond double")
        << integer(twoTo53 + 1) << nan << double(twoTo53) << "above";
    QTest::newRow("just below, beyond double")
        << integer(-twoTo53 - 1) << -double(twoTo53) << nan << "below";
    QTest::newRow("equal to the high limit") << integer(twoTo53) << nan << double(twoTo53) << "";
    QTest::newRow("negative within") << integer(-3) << -3.5 << -2.5 << "";
    QTest::newRow("zero below a tiny limit") << integer(0) << 1e-300 << nan << "below";
    QTest::newRow("largest int64 above")
        << integer(std::numeric_limits<qint64>::max()) << nan << 9.2e18 << "above";
    // 80-bit encodings that read "NAN" are beyond no limit; the ordinary
    // negative values beside them are.
    QTest::newRow("-3") << bits(0xC000, 0xC000000000000000) << 0.0 << nan << "below";
    QTest::newRow("-INF") << bits(0xFFFF, 0x8000000000000000) << 0.0 << nan << "below";
    QTest::newRow("negative unnormal") << bits(0xC000, 0x4000000000000000) << 0.0 << nan << "";
    QTest::newRow("negative pseudo-infinity") << bits(0xFFFF, 0) << 0.0 << nan << "";
    QTest::newRow("negative pseudo-NaN") << bits(0xFFFF, 0x4000000000000000) << 0.0 << nan << "";
    QTest::newRow("negative denormal") << bits(0x8000, 1) << 0.0 << nan << "below";
}

void LiveTest::limitsCompareExactly()
{
    QFETCH(QVariant, value);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, said);

    XaQuorvsIndicator readout;
    readout.setLowLimit(low);
    readout.setHighLimit(high);
    if (value.metaType() == QMetaType::fromType<XaQuorvsExtended>())
        readout.setValue(value.value<XaQuorvsExtended>());
    else
        readout.setValue(value.toLongLong());
    const QString told = description(&readout);
    if (said.isEmpty())
        QCOMPARE(told, QString());
    else
        QVERIFY2(told.startsWith(said), qPrintable(told));
}

void LiveTest::alarmColoursReadable()
{
    XaQuorvsIndicator readout;
    QVERIFY(contrast(readout.alarmTextColor(), readout.alarmBackgroundColor()) >= 3.0);
}

void LiveTest::copyTheLine()
{
    XaQuorvsIndicator readout;
    readout.setUnits(QStringLiteral("mV"));
    readout.setValue(12);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    readout.findChild<QMenu *>(
        QStringLiteral("Menu"))->findChild<QAction *>(QStringLiteral("M_COPY"))->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("dec : 12 mV"));

    readout.setValue(13);
    readout.show();
    QApplication::setActiveWindow(&readout);
    QVERIFY(QTest::qWaitForWindowActive(&readout));
    readout.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(readout.hasFocus());
    QTest::keySequence(&readout, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), QStringLiteral("dec : 13 mV"));
}

QTEST_MAIN(LiveTest)
#include "tst_live.moc"
