// SPDX-License-Identifier: MIT
// Soak of readouts fed live: worker threads give values to several readouts
// for a stretch of time (XAQUORVS_LIVESOAK_MS, default 3000) while the GUI
// thread disconnects them, sets stale time-outs, limits, units, kinds,
// radixes and refresh rates, resets them, and deletes and recreates them. At
// the end every readout shows and draws the last value its worker gave, and
// no widget is left.
#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <random>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include <XaQuorvsIndicator.h>

#include "displayreference.h"

namespace {

constexpr int Readouts = 6;
constexpr int Writers = 3;   // writer w feeds the readouts w, w + Writers, ...

// The last value a writer gave a readout: an integer, a floating-point
// number or a line of text made from the same count.
struct Given
{
    enum Type { None, Integer, Floating, Text } type = None;
    qint64 count = 0;
};

void give(XaQuorvsIndicator &readout, const Given &value)
{
    switch (value.type) {
    case Given::Integer:
        readout.setValue(value.count - 1000);
        break;
    case Given::Floating:
        readout.setValue(double(value.count) / 8.0);
        break;
    case Given::Text:
        readout.setText(QStringLiteral("t%1").arg(value.count));
        break;
    case Given::None:
        break;
    }
}

QString floatingLine(long double value)
{
    using namespace reference;
    return QStringLiteral("dec : ")
                          + QString::fromStdString(expectedExtended(fromLongDouble(value)));
}

// The line that a readout set up as `readout` shows for `value`, worked out
// without the readout's code.
QString expectedText(const XaQuorvsIndicator &readout, const Given &value)
{
    QString line;
    switch (value.type) {
    case Given::Integer: {
        const qint64 number = value.count - 1000;
        if (readout.kind() == XaQuorvsIndicator::Text)
            line = QString::fromStdString(std::to_string(number));
        else if (readout.kind() == XaQuorvsIndicator::Extended)
            line = floatingLine(static_cast<long double>(number));
        else   // Byte ... Int64 are the displays 2 ... 6
            line = reference::expectedInteger(int(readout.kind()) + 1, int(readout.radix()), number,
                                              QString());
        break;
    }
    case Given::Floating:
        line = floatingLine(static_cast<long double>(double(value.count) / 8.0));
        break;
    case Given::Text:
        line = QStringLiteral("t%1").arg(value.count);
        break;
    case Given::None:
        break;
    }
    return readout.units().isEmpty() ? line : line + QLatin1Char(' ') + readout.units();
}

std::set<QWidget *> allWidgets()
{
    const QWidgetList list = QApplication::allWidgets();
    return std::set<QWidget *>(list.begin(), list.end());
}

}   // namespace

class LiveSoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void soak();

private:
    void replace(int index);
    void change(XaQuorvsIndicator &readout);

    QWidget window;
    QGridLayout *grid = new QGridLayout(&window);
    // The readouts and what was last given to each: the writers use them
    // under a shared lock, the GUI thread replaces readouts under an
    // exclusive one.
    std::shared_mutex lock;
    XaQuorvsIndicator *readouts[Readouts] = {};
    Given last[Readouts];
    std::mt19937 random{11};
    int replacements = 0;
};

// Deletes a readout (if any) while its writer may be feeding it, and puts a
// new one in its place.
void LiveSoakTest::replace(int index)
{
    auto *readout = new XaQuorvsIndicator;
    readout->setMaximumRefreshRate(int(random() % 3) * 30);   // 0, 30 or 60
    const std::unique_lock<std::shared_mutex> guard(lock);
    delete readouts[index];
    readouts[index] = readout;
    last[index] = Given();
    grid->addWidget(readout, index / 3, index % 3);
    readout->show();
    ++replacements;
}

void LiveSoakTest::change(XaQuorvsIndicator &readout)
{
    switch (random() % 10) {
    case 0:
        readout.setConnected(false);
        break;
    case 1:
        readout.setStaleTimeout(int(random() % 3) * 15);   // off, 15 or 30 ms
        break;
    case 2:
        readout.setHighLimit(double(random() % 2000));
        break;
    case 3:
        readout.setLowLimit(double(random() % 2000));
        break;
    case 4:
        readout.clearLimits();
        break;
    case 5:
        readout.setUnits(random() % 2 ? QStringLiteral("mV") : QString());
        break;
    case 6:
        readout.setKind(XaQuorvsIndicator::Kind(random() % 7));
        break;
    case 7:
        readout.setRadix(XaQuorvsIndicator::Radix(random() % 3));
        break;
    case 8:
        readout.setMaximumRefreshRate(int(random() % 3) * 30);
        break;
    default:
        readout.reset();
        break;
    }
}

void LiveSoakTest::soak()
{
    const int milliseconds = qEnvironmentVariableIsSet("XAQUORVS_LIVESOAK_MS")
                                 ? qEnvironmentVariableIntValue("XAQUORVS_LIVESOAK_MS")
                                 : 3000;
    const std::set<QWidget *> widgetsAtStart = allWidgets();
    // The window keeps its size whatever the readouts need.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    window.resize(1200, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < Readouts; ++i)
        replace(i);

    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<QThread>> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back(QThread::create([this, w, &stop] {
            for (qint64 count = 0; !stop.load(std::memory_order_relaxed); ++count) {
                for (int i = w; i < Readouts; i += Writers) {
                    const std::shared_lock<std::shared_mutex> guard(lock);
                    const Given value{Given::Type(1 + (count + i) % 3), count};
                    give(*readouts[i], value);
                    last[i] = value;
                }
                if (count % 16 == 0)
                    QThread::usleep(200);
            }
        }));
        writers.back()->start();
    }

    // The GUI thread changes readouts for most of the time; then only values
    // arrive for a while, so that each readout ends on a value.
    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    while (clock.elapsed() < milliseconds) {
        const int index = int(random() % Readouts);
        if (random() % 40 == 0)
            replace(index);
        else
            change(*readouts[index]);
        ++changes;
        QTest::qWait(int(random() % 3));
    }
    QTest::qWait(100);
    stop = true;
    for (auto &writer : writers)
        QVERIFY(writer->wait(10000));

    std::vector<Given> given;
    {
        const std::unique_lock<std::shared_mutex> guard(lock);
        given.assign(std::begin(last), std::end(last));
    }
    for (int i = 0; i < Readouts; ++i) {
        XaQuorvsIndicator &readout = *readouts[i];
        QVERIFY2(given[i].type != Given::None, "a readout was given no value");
        const QString expected = expectedText(readout, given[i]);
        QTRY_COMPARE_WITH_TIMEOUT(readout.text(), expected, 1000);
        // The line it drew, as assistive technology reads it.
        QTRY_COMPARE_WITH_TIMEOUT(
            QAccessible::queryAccessibleInterface(&readout)->text(QAccessible::Value), expected,
            1000);
        QVERIFY(readout.isConnected());
    }

    for (XaQuorvsIndicator *&readout : readouts) {
        delete readout;
        readout = nullptr;
    }
    window.hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Nothing that the readouts made is left: no widget, menu or window.
    QCOMPARE(allWidgets(), widgetsAtStart);
    qInfo("%d changes, %d readouts made", changes, replacements);
}

QTEST_MAIN(LiveSoakTest)
#include "tst_livesoak.moc"
