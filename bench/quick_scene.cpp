// SPDX-License-Identifier: MIT
// The live scene of bench/live_scene.cpp in Qt Quick: 200 readouts in a
// Grid, each fed a steady stream of values from worker threads, either as
// the QML type Indicator (XaQuorvsQuickIndicator::setValue straight from the
// workers) or as QML Text items whose text is set by queued signals from the
// same workers.
//
// Each value is the moment the worker made it, in microseconds since the
// scene started, plus 200000000. At each frame the value each item shows is
// read while the render thread synchronizes the scene (the GUI thread waits
// then), and its age is taken when that frame has been swapped to the
// screen. Before the feed every item shows 199999999.
//
// Usage: quick_scene indicator|text [--seconds S] [--readouts N] [--threads T]
//                    [--rate HZ] [--columns C] [--refresh HZ]
// The scene graph backend is Qt's choice (QT_QUICK_BACKEND=software for the
// software one). Prints one line of "name=value" fields: the CPU time of the
// GUI thread, of the render thread (0 where the GUI thread renders) and of
// the process from the first value until every item shows its last one, the
// worst lateness of a 16 ms timer (and the GUI thread's CPU time in it), the
// median and worst age at the frame,
// the frames, and resident memory before the feed, 10 s into it (at its end
// in a shorter run), at its end and at its peak.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include <XaQuorvsQuickIndicator.h>

#include "scene_common.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <pthread.h>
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

struct Options : benchscene::Options
{
    bool indicator = true;
};

bool parseOptions(int argc, char *argv[], Options &options)
{
    if (argc < 2)
        return false;
    const std::string mode = argv[1];
    if (mode != "indicator" && mode != "text")
        return false;
    options.indicator = mode == "indicator";
    return benchscene::parseOptions(argc, argv, options);
}

}   // namespace

// The sender of one Text item's values.
class Channel : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void text(const QString &text);
};

int main(int argc, char *argv[])
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s indicator|text [--seconds S] [--readouts N] [--threads T] "
                     "[--rate HZ] [--columns C] [--refresh HZ]\n",
                     argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QString cell = options.indicator ? QStringLiteral("Indicator { %1 value: %2 }") .arg(
        options.refresh >= 0
            ? QStringLiteral("maximumRefreshRate: %1;").arg(options.refresh) : QString())
                .arg(ValueBase - 1)
        : QStringLiteral("Text { width: 100; font.pixelSize: 14; text: \"%1\" }").arg(ValueBase
                                                                                      - 1);
    const QString scene = QStringLiteral(
        "import QtQuick\nimport XaQuorvs\n"
        "Window { visible: true; width: grid.width + 4; height: grid.height + 4;"
        " title: \"quick scene: %1\";"
        " Grid { id: grid; x: 2; y: 2; spacing: 2; columns: %2;"
        "  Repeater { model: %3; %4 } } }")
            .arg(options.indicator ? QStringLiteral("Indicator")
                                   : QStringLiteral("Text"))
                                       .arg(options.columns)
                                       .arg(options.readouts)
                                       .arg(cell);
    QQmlApplicationEngine engine;
    engine.loadData(scene.toUtf8());
    if (engine.rootObjects().isEmpty())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    std::vector<QQuickItem *> items;
    std::vector<XaQuorvsQuickIndicator *> readouts;
    for (QQuickItem *child : window->contentItem()->childItems().constFirst()->childItems()) {
        if (child->inherits("QQuickRepeater"))
            continue;
        items.push_back(child);
        readouts.push_back(qobject_cast<XaQuorvsQuickIndicator *>(child));
    }
    const std::size_t count = items.size();
    if (count != std::size_t(options.readouts))
        return 2;
    std::vector<std::unique_ptr<Channel>> channels;
    if (!options.indicator) {
        const int textIndex = items.front()->metaObject()->indexOfProperty("text");
        const QMetaProperty textProperty = items.front()->metaObject()->property(textIndex);
        for (QQuickItem *item : items) {
            channels.push_back(std::make_unique<Channel>());
            QObject::connect(
                channels.back().get(), &Channel::text, item,
                [item, textProperty](const QString &text) { textProperty.write(item, text); });
        }
    }

    Clock::time_point start = Clock::now();
    auto sinceStart = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    };
    AgeLog ages;
    std::vector<qint64> lastShown(count, -1);   // render thread, GUI thread waiting
    std::vector<qint64> lastGiven(count, -1);   // workers, read after they end
    std::vector<qint64> inFrame;                // values synchronized into the frame
    std::atomic<bool> measuring{false};
    std::atomic<bool> allShown{false};
    std::atomic<long> frames{0};
    // The render thread's CPU clock, taken on that thread.
    std::mutex renderMutex;
    clockid_t renderClock{};
    bool renderClockKnown = false;
    bool renderOnGui = false;
    const Qt::HANDLE guiThread = QThread::currentThreadId();

    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [&] {
            {
                const std::lock_guard<std::mutex> lock(renderMutex);
                if (!renderClockKnown) {
                    renderOnGui = QThread::currentThreadId() == guiThread;
                    pthread_getcpuclockid(pthread_self(), &renderClock);
                    renderClockKnown = true;
                }
            }
            if (!measuring)
                return;
            inFrame.clear();
            for (std::size_t i = 0; i < count; ++i) {
                const QString shown = readouts[i] ? readouts[i]->displayedValue()
                                                  : items[i]->property("text").toString();
                const qint64 value = parseValue(shown);
                if (value != lastShown[i] && value >= ValueBase)
                    inFrame.push_back(value);
                lastShown[i] = value;
            }
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (!measuring)
                return;
            const qint64 now = sinceStart();
            for (qint64 value : inFrame)
                ages.add(now - (value - ValueBase));
            inFrame.clear();
            ++frames;
        },
        Qt::DirectConnection);

    // The event loop's lateness, measured at each time-out of a 16 ms timer.
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(std::chrono::milliseconds(StallMeter::TickMicroseconds / 1000));
    StallMeter stalls;
    benchscene::Feeders feeders;
    double cpuAtStart = 0, processAtStart = 0, renderAtStart = 0;
    double guiCpu = 0, processCpu = 0, renderCpu = 0;
    long rssAtStart = 0;
    long rssAt10 = 0;
    bool feeding = false;
    bool drained = false;
    Clock::time_point feedEnd;

    auto renderSeconds = [&] {
        const std::lock_guard<std::mutex> lock(renderMutex);
        return renderClockKnown && !renderOnGui ? cpuSeconds(renderClock) : 0.0;
    };
    auto finish = [&](bool done) {
        guiCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuAtStart;
        processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processAtStart;
        renderCpu = renderSeconds() - renderAtStart;
        drained = done;
        measuring = false;
        ticker.stop();
        application.quit();
    };
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        stalls.tick(now, cpuSeconds(CLOCK_THREAD_CPUTIME_ID));
        if (rssAt10 == 0 && (now - start >= std::chrono::seconds(10) || !feeders.busy()))
            rssAt10 = statusKb("VmRSS");
        if (!feeding || feeders.busy())
            return;
        if (feedEnd == Clock::time_point()) {
            feeders.join();
            feedEnd = now;
        }
        // Shown, as the last frame synchronized it, is given: done.
        if (lastShown == lastGiven)
            finish(true);
        else if (now - feedEnd > std::chrono::seconds(120))
            finish(false);
        else
            window->update();
    });

    const auto feedLength = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.seconds));
    QTimer::singleShot(1000, [&] {
        rssAtStart = statusKb("VmRSS");
        cpuAtStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        processAtStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        renderAtStart = renderSeconds();
        start = Clock::now();
        measuring = true;
        feeding = true;
        stalls.start(Clock::now(), cpuAtStart);
        ticker.start();
        feeders.start(
            options, start, start + feedLength, [&] { return ValueBase + sinceStart(); },
            [&](int i, qint64 value) {
                if (options.indicator)
                    readouts[std::size_t(i)]->setValue(value);
                else
                    Q_EMIT channels[std::size_t(i)]->text(QString::number(value));
                lastGiven[std::size_t(i)] = value;
            });
    });

    application.exec();
    const long rssAtEnd = statusKb("VmRSS");
    const long peak = statusKb("VmHWM");
    const QString backend = window->rendererInterface()->graphicsApi()
                            == QSGRendererInterface::Software
        ? QStringLiteral("software")
        : QStringLiteral("opengl");
    std::printf(
        "scene=%s backend=%s render_thread=%s refresh=%d readouts=%d threads=%d rate=%d "
        "seconds=%.1f values=%lld gui_cpu_s=%.3f render_cpu_s=%.3f process_cpu_s=%.3f "
        "worst_stall_ms=%.1f stall_cpu_ms=%.1f age_median_ms=%.1f age_worst_ms=%.1f "
        "shown=%llu frames=%ld "
        "rss_start_mb=%.1f rss_10s_mb=%.1f rss_end_mb=%.1f peak_mb=%.1f\n",
        options.indicator ? "indicator" : "text", qPrintable(backend), renderOnGui ? "gui" : "own",
        options.indicator ? readouts.front()->maximumRefreshRate() : 0, options.readouts,
        options.threads, options.rate, options.seconds, feeders.valuesFed(), guiCpu, renderCpu,
        processCpu, stalls.worstMilliseconds(), stalls.cpuInWorstMilliseconds(),
        ages.medianMilliseconds(), ages.worstMilliseconds(),
        static_cast<unsigned long long>(ages.entries()), frames.load(), double(rssAtStart) / 1024.0,
        double(rssAt10) / 1024.0, double(rssAtEnd) / 1024.0, double(peak) / 1024.0);
    return drained ? 0 : 1;
}

#include "quick_scene.moc"
