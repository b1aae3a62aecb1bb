// SPDX-License-Identifier: MIT
// A stress scene of live readouts in a real window: a grid of readouts, each
// fed a steady stream of values from worker threads, with one of three
// widgets: XaQuorvsIndicator (setValue straight from the workers),
// QLabel::setText and QLCDNumber::display (each fed by a queued signal from
// the workers, the usual way to get values onto the GUI thread).
//
// Each value is the moment the worker made it, in microseconds since the
// scene started, plus 200000000 (so that every value has nine digits and the
// readouts keep one width); a readout's paint event turns the value it shows
// back into that moment and records its age. Before the feed every readout
// shows 199999999, so that the scene starts at its steady size.
//
// Usage: live_scene xaquorvs|qlabel|qlcdnumber [--seconds S] [--readouts N]
//                   [--threads T] [--rate HZ] [--columns C] [--refresh HZ]
// --refresh sets the readouts' maximumRefreshRate (XaQuorvsIndicator only).
// Prints one line of "name=value" fields: the CPU time of the GUI thread and
// of the whole process (the workers included) from the first value to the
// last one painted, the worst lateness of a 16 ms timer and the GUI thread's
// CPU time in that gap, the median and worst age of the value at paint, how
// many times the window was painted (passes, each painting one or more
// readouts), and resident memory before the feed, one second into it, at the
// end, and at its peak.
#include <QApplication>
#include <QGridLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <XaQuorvsChannel.h>
#include <XaQuorvsIndicator.h>

#include "scene_common.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchscene::AgeLog;
using benchscene::Clock;
using benchscene::cpuSeconds;
using benchscene::parseValue;
using benchscene::StallMeter;
using benchscene::statusKb;
using benchscene::ValueBase;

enum class Widget { Readout, ChannelReadout, Label, Lcd };

struct Options : benchscene::Options
{
    Widget widget = Widget::Readout;
};

// What the scene shares between the GUI thread and the workers.
class Scene
{
public:
    explicit Scene(int readouts)
        : lastPainted(std::size_t(readouts), -1), lastGiven(std::size_t(readouts), -1)
    {}

    qint64 microsecondsSinceStart() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    }

    // GUI thread: a readout painted the value it shows.
    void painted(int index, qint64 value)
    {
        if (value < ValueBase)
            return;   // nothing fed yet
        ages.add(microsecondsSinceStart() - (value - ValueBase));
        lastPainted[std::size_t(index)] = value;
    }

    bool allShowLastValue() const { return lastPainted == lastGiven; }

    Clock::time_point start = Clock::now();
    AgeLog ages;
    long paintPasses = 0;
    std::vector<qint64> lastPainted;   // GUI thread
    std::vector<qint64> lastGiven;     // each worker its own share; read after they end
};

Scene *scene = nullptr;

// The three widgets, each reporting what it shows at paint.
class LiveReadout : public XaQuorvsIndicator
{
public:
    explicit LiveReadout(int index) : index(index) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        XaQuorvsIndicator::paintEvent(event);
        scene->painted(index, parseValue(displayedValue()));
    }

private:
    const int index;
};

class LiveLabel : public QLabel
{
public:
    explicit LiveLabel(int index) : index(index) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        scene->painted(index, parseValue(text()));
    }

private:
    const int index;
};

class LiveLcd : public QLCDNumber
{
public:
    explicit LiveLcd(int index) : QLCDNumber(9), index(index) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLCDNumber::paintEvent(event);
        scene->painted(index, qint64(value()));
    }

private:
    const int index;
};

// Counts the window's paint passes: Qt paints every readout that waits for
// it in one pass.
class PassCounter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++scene->paintPasses;
        return false;
    }
};

}   // namespace

// The sender of one readout's values when they go through queued signals.
class Channel : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void text(const QString &text);
    void number(int value);
};

namespace {

bool parseOptions(int argc, char *argv[], Options &options)
{
    if (argc < 2)
        return false;
    const std::string mode = argv[1];
    if (mode == "xaquorvs")
        options.widget = Widget::Readout;
    else if (mode == "channels")
        options.widget = Widget::ChannelReadout;
    else if (mode == "qlabel")
        options.widget = Widget::Label;
    else if (mode == "qlcdnumber")
        options.widget = Widget::Lcd;
    else
        return false;
    return benchscene::parseOptions(argc, argv, options);
}

const char *modeName(Widget widget)
{
    switch (widget) {
    case Widget::Readout:
        return "xaquorvs";
    case Widget::ChannelReadout:
        return "channels";
    case Widget::Label:
        return "qlabel";
    default:
        return "qlcdnumber";
    }
}

}   // namespace

int main(int argc, char *argv[])
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s xaquorvs|channels|qlabel|qlcdnumber [--seconds S] [--readouts N] "
                     "[--threads T] [--rate HZ] [--columns C] [--refresh HZ]\n",
                     argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    Scene shared(options.readouts);
    scene = &shared;

    QWidget window;
    window.setWindowTitle(
        QStringLiteral("live scene: %1").arg(QLatin1String(modeName(options.widget))));
    auto *grid = new QGridLayout(&window);
    grid->setSpacing(2);
    std::vector<XaQuorvsIndicator *> readouts;
    std::vector<std::unique_ptr<Channel>> channels;
    std::vector<std::shared_ptr<XaQuorvsChannel>> localChannels;
    for (int i = 0; i < options.readouts; ++i) {
        QWidget *cell = nullptr;
        switch (options.widget) {
        case Widget::Readout:
        case Widget::ChannelReadout: {
            auto *readout = new LiveReadout(i);
            if (options.refresh >= 0)
                readout->setMaximumRefreshRate(options.refresh);
            if (options.widget == Widget::ChannelReadout) {
                // Each readout on a channel of its own, which the workers write.
                const QString address = QStringLiteral("local://bench/%1").arg(i);
                localChannels.push_back(XaQuorvsChannel::open(address));
                localChannels.back()->setValue(qint64(ValueBase - 1));
                readout->setChannel(address);
            } else {
                readout->setValue(ValueBase - 1);
            }
            readouts.push_back(readout);
            cell = readout;
            break;
        }
        case Widget::Label: {
            auto *label = new LiveLabel(i);
            label->setMinimumWidth(100);
            label->setNum(int(ValueBase - 1));
            channels.push_back(std::make_unique<Channel>());
            QObject::connect(channels.back().get(), &Channel::text, label, &QLabel::setText);
            cell = label;
            break;
        }
        case Widget::Lcd: {
            auto *lcd = new LiveLcd(i);
            lcd->setMinimumSize(120, 30);
            lcd->display(int(ValueBase - 1));
            channels.push_back(std::make_unique<Channel>());
            QObject::connect(channels.back().get(), &Channel::number, lcd,
                             qOverload<int>(&QLCDNumber::display));
            cell = lcd;
            break;
        }
        }
        grid->addWidget(cell, i / options.columns, i % options.columns);
    }
    PassCounter passes;
    window.installEventFilter(&passes);
    window.show();

    // The event loop's lateness, measured at each time-out of a 16 ms timer.
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(std::chrono::milliseconds(StallMeter::TickMicroseconds / 1000));
    StallMeter stalls;

    benchscene::Feeders feeders;
    double cpuAtStart = 0;
    double processCpuAtStart = 0;
    long rssAtStart = 0;
    long rssAfterOneSecond = 0;
    Clock::time_point feedEnd;
    bool feeding = false;
    double guiCpu = 0;
    double processCpu = 0;
    qint64 drainMicroseconds = -1;

    auto finish = [&](bool drained) {
        guiCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuAtStart;
        processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtStart;
        drainMicroseconds = drained ? std::chrono::duration_cast<std::chrono::microseconds>(
                                          Clock::now() - feedEnd)
                                          .count()
                                    : -1;
        ticker.stop();
        application.quit();
    };

    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        stalls.tick(now, cpuSeconds(CLOCK_THREAD_CPUTIME_ID));
        if (rssAfterOneSecond == 0 && now - shared.start >= std::chrono::seconds(1))
            rssAfterOneSecond = statusKb("VmRSS");
        if (!feeding || feeders.busy())
            return;
        if (feedEnd == Clock::time_point()) {
            feeders.join();
            feedEnd = now;
        }
        if (shared.allShowLastValue())
            finish(true);
        else if (now - feedEnd > std::chrono::seconds(120))
            finish(false);
    });

    const auto feedLength = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.seconds));

    // Starts the feed once the window has been shown and settled.
    QTimer::singleShot(1000, [&] {
        rssAtStart = statusKb("VmRSS");
        cpuAtStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        processCpuAtStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        shared.start = Clock::now();
        shared.paintPasses = 0;
        feeding = true;
        stalls.start(Clock::now(), cpuAtStart);
        ticker.start();
        // Every readout of a batch gets the current moment as its value.
        feeders.start(
            options, shared.start, shared.start + feedLength,
            [&] { return ValueBase + shared.microsecondsSinceStart(); },
            [&](int i, qint64 value) {
                switch (options.widget) {
                case Widget::Readout:
                    readouts[std::size_t(i)]->setValue(value);
                    break;
                case Widget::ChannelReadout:
                    localChannels[std::size_t(i)]->setValue(value);
                    break;
                case Widget::Label:
                    Q_EMIT channels[std::size_t(i)]->text(QString::number(value));
                    break;
                case Widget::Lcd:
                    Q_EMIT channels[std::size_t(i)]->number(int(value));
                    break;
                }
                shared.lastGiven[std::size_t(i)] = value;
            });
    });

    application.exec();
    const long rssAtEnd = statusKb("VmRSS");
    const long peak = statusKb("VmHWM");

    std::printf(
        "scene=%s refresh=%d readouts=%d threads=%d rate=%d seconds=%.1f values=%lld "
        "gui_cpu_s=%.3f process_cpu_s=%.3f worst_stall_ms=%.1f stall_cpu_ms=%.1f "
        "age_median_ms=%.1f age_worst_ms=%.1f "
        "paints=%llu passes=%ld drain_ms=%.1f rss_start_mb=%.1f rss_1s_mb=%.1f "
        "rss_end_mb=%.1f peak_mb=%.1f\n",
        modeName(options.widget), readouts.empty() ? 0 : readouts.front()->maximumRefreshRate(),
        options.readouts, options.threads, options.rate, options.seconds, feeders.valuesFed(),
        guiCpu, processCpu, stalls.worstMilliseconds(), stalls.cpuInWorstMilliseconds(),
        shared.ages.medianMilliseconds(), shared.ages.worstMilliseconds(),
        static_cast<unsigned long long>(shared.ages.entries()), shared.paintPasses,
        double(drainMicroseconds) / 1000.0, double(rssAtStart) / 1024.0,
        double(rssAfterOneSecond) / 1024.0, double(rssAtEnd) / 1024.0, double(peak) / 1024.0);
    return drainMicroseconds >= 0 ? 0 : 1;
}

#include "live_scene.moc"
