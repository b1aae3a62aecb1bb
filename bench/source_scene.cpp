// SPDX-License-Identifier: MIT
// Readouts on real data sources in a real window: a grid of readouts in a
// scroll area, each on a channel of a server started by bench/source_scene.sh.
//
//   source_scene local [--seconds S] [--readouts N] [--rate HZ] [--threads T]
//     The anchor: the same scene on local:// channels, written by T worker
//     threads in this process with the same values as the MQTT publisher's.
//   source_scene mqtt PORT [--seconds S] [--readouts N] [--rate HZ]
//     Readouts on mqtt://127.0.0.1:PORT/bench/I, fed by the publisher
//     (source_scene publish, another process) through the broker. Each
//     payload is the moment it was published, in microseconds on the
//     system's monotonic clock since the scene's start, plus 200000000.
//   source_scene modbus PORT COUNTFILE [--seconds S] [--readouts N]
//     Readouts on modbus+tcp://127.0.0.1:PORT/1/holding/I?poll=100 of the
//     test server in its clock mode, where each register holds the monotonic
//     clock in tenths of a millisecond, modulo 65536. COUNTFILE is where the
//     server writes how many read requests it has had.
//   source_scene publish PORT EPOCH_US [--seconds S] [--readouts N] [--rate HZ]
//     The publisher: --rate messages a second on each of --readouts topics,
//     then one last message on each with the same final value. Prints how
//     many it published.
//
// The scene prints one line of "name=value" fields: the GUI thread's CPU in
// the feed, the worst stall of the event loop, the median and worst age of a
// value at paint, resident memory at 10 s and at the end, and for MQTT how
// many messages arrived, their median and worst age as they arrived, and how
// many readouts do not show the final value once the feed has ended
// (messages behind or lost), for Modbus the requests a second.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QScrollArea>
#include <QTimer>

#include <XaQuorvsChannel.h>
#include <XaQuorvsIndicator.h>

#include "scene_common.h"

#ifdef XAQUORVS_BENCH_MOSQUITTO
#include <mosquitto.h>
#endif

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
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

qint64 monotonicMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

enum class Source { Local, Mqtt, Modbus };

struct Shared
{
    Source source = Source::Mqtt;
    qint64 epoch = 0;   // monotonic microseconds at the feed's start (MQTT)
    AgeLog ages;
    bool measuring = false;
};
Shared *shared = nullptr;

// A readout that records the age of the value it paints.
class SourceReadout : public XaQuorvsIndicator
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        XaQuorvsIndicator::paintEvent(event);
        const qint64 value = parseValue(displayedValue());
        if (!shared->measuring || value < 0)
            return;
        const qint64 now = monotonicMicroseconds();
        if (shared->source != Source::Modbus) {
            if (value >= ValueBase)
                shared->ages.add(now - shared->epoch - (value - ValueBase));
        } else {
            // Tenths of a millisecond, modulo 65536 (6.5 s).
            const qint64 ticks = (now / 100) % 65536;
            shared->ages.add(((ticks - value + 65536) % 65536) * 100);
        }
    }
};

// Counts the values that reach a channel (on the source's thread) and, for
// MQTT while the feed is measured, how old they are as they arrive: the
// publisher's and the broker's share of the age at paint.
class Arrivals final : public XaQuorvsChannelObserver
{
public:
    void channelValueChanged(const XaQuorvsChannelValue &value) override
    {
        ++count;
        if (!timed.load(std::memory_order_relaxed) || value.type != XaQuorvsChannelValue::Integer
            || value.integer < ValueBase)
            return;
        const qint64 age = monotonicMicroseconds() - epoch.load(std::memory_order_relaxed)
                           - (value.integer - ValueBase);
        const std::lock_guard<std::mutex> lock(mutex);
        ages.add(age);
    }
    void channelStateChanged(bool, const QString &) override {}
    std::atomic<long long> count{0};
    std::atomic<bool> timed{false};
    std::atomic<qint64> epoch{0};
    std::mutex mutex;
    AgeLog ages;
};

struct Options : benchscene::Options
{
    Source source = Source::Mqtt;
    quint16 port = 0;
    QString countFile;
};

#ifdef XAQUORVS_BENCH_MOSQUITTO
int publish(quint16 port, qint64 epoch, const Options &options)
{
    mosquitto_lib_init();
    mosquitto *client = mosquitto_new(nullptr, true, nullptr);
    if (!client || mosquitto_connect(client, "127.0.0.1", port, 60) != MOSQ_ERR_SUCCESS
        || mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "publish: cannot connect to 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    std::vector<std::string> topics;
    for (int i = 0; i < options.readouts; ++i)
        topics.push_back("bench/" + std::to_string(i));
    const auto period = std::chrono::nanoseconds(1000000000LL / options.rate);
    const Clock::time_point start = Clock::now();
    const Clock::time_point stop = start
                                   + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(options.seconds));
    long long published = 0;
    for (Clock::time_point next = start; next < stop; next += period) {
        std::this_thread::sleep_until(next);
        // One batch per period: every topic gets the current moment.
        const std::string payload = std::to_string(ValueBase + monotonicMicroseconds() - epoch);
        for (const std::string &topic : topics) {
            if (mosquitto_publish(client, nullptr, topic.c_str(), int(payload.size()),
                                  payload.data(), 0, false)
                == MOSQ_ERR_SUCCESS)
                ++published;
        }
    }
    // The final value, the same on every topic, once more after a pause so
    // that the broker has passed on everything before it.
    const std::string last = std::to_string(ValueBase + monotonicMicroseconds() - epoch);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (const std::string &topic : topics) {
        if (mosquitto_publish(client, nullptr, topic.c_str(), int(last.size()), last.data(), 1,
                              false)
            == MOSQ_ERR_SUCCESS)
            ++published;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    mosquitto_disconnect(client);
    mosquitto_loop_stop(client, false);
    mosquitto_destroy(client);
    std::printf("published=%lld final=%s\n", published, last.c_str());
    return 0;
}
#endif

bool parse(int argc, char *argv[], Options &options, int first)
{
    // scene_common's parser reads the options from argv[2] on.
    std::vector<char *> rest{argv[0], argv[1]};
    for (int i = first; i < argc; ++i)
        rest.push_back(argv[i]);
    return benchscene::parseOptions(int(rest.size()), rest.data(), options);
}

}   // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc > 2 ? argv[1] : "";
    Options options;
    options.readouts = 1000;
    options.rate = 100;
    options.seconds = 60;
    options.columns = 10;
    if (mode == "publish" && argc > 3 && parse(argc, argv, options, 4)) {
#ifdef XAQUORVS_BENCH_MOSQUITTO
        return publish(quint16(std::atoi(argv[2])), std::atoll(argv[3]), options);
#else
        std::fprintf(stderr, "built without libmosquitto\n");
        return 2;
#endif
    }
    bool ok = false;
    if (mode == "local") {
        options.source = Source::Local;
        ok = parse(argc, argv, options, 2);
    } else if (mode == "mqtt") {
        options.source = Source::Mqtt;
        ok = parse(argc, argv, options, 3);
    } else if (mode == "modbus" && argc > 3) {
        options.source = Source::Modbus;
        options.countFile = QString::fromLocal8Bit(argv[3]);
        ok = parse(argc, argv, options, 4);
    }
    if (options.source != Source::Local)
        options.port = quint16(std::atoi(argc > 2 ? argv[2] : "0"));
    if (!ok || (options.source != Source::Local && options.port == 0)) {
        std::fprintf(stderr,
                     "usage: %s local | mqtt PORT | modbus PORT COUNTFILE | publish PORT EPOCH_US "
                     "[--seconds S] [--readouts N] [--rate HZ] [--threads T]\n",
                     argv[0]);
        return 2;
    }

    QApplication application(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral(XAQUORVS_BENCH_PLUGIN_PATH));
    Shared state;
    state.source = options.source;
    shared = &state;

    QScrollArea area;
    area.setWindowTitle(QStringLiteral("source scene: %1").arg(QString::fromStdString(mode)));
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(2);
    std::vector<SourceReadout *> readouts;
    std::vector<std::shared_ptr<XaQuorvsChannel>> channels;
    auto arrivals = std::make_shared<Arrivals>();
    for (int i = 0; i < options.readouts; ++i) {
        QString address;
        switch (options.source) {
        case Source::Local:
            address = QStringLiteral("local://bench/%1").arg(i);
            break;
        case Source::Mqtt:
            address = QStringLiteral("mqtt://127.0.0.1:%1/bench/%2").arg(options.port).arg(i);
            break;
        case Source::Modbus:
            address = QStringLiteral("modbus+tcp://127.0.0.1:%1/1/holding/%2?poll=100") .arg(options.port).arg(i);
            break;
        }
        channels.push_back(XaQuorvsChannel::open(address));
        if (options.source != Source::Modbus)
            channels.back()->addObserver(arrivals);
        auto *readout = new SourceReadout;
        readout->setMinimumWidth(130);
        readout->setChannel(address);
        readouts.push_back(readout);
        layout->addWidget(readout, i / options.columns, i % options.columns);
    }
    area.setWidget(grid);
    area.resize(1400, 900);
    area.show();

    const auto readCount = [&options]() -> long long {
        QFile file(options.countFile);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return file.readAll().trimmed().toLongLong();
    };

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(std::chrono::milliseconds(StallMeter::TickMicroseconds / 1000));
    StallMeter stalls;
    double cpuAtStart = 0;
    long rssAt10s = 0;
    long long requestsAtStart = 0;
    Clock::time_point feedStart;
    const auto feedLength = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.seconds));
    double guiCpu = 0;
    long long requests = 0;
    long long arrived = 0;

    // The anchor's feed: each worker writes its share of the channels, as
    // the publisher does its topics, then the final value on every one.
    benchscene::Feeders feeders;
    std::thread finalWriter;
    const auto startWorkers = [&](Clock::time_point stop) {
        feeders.start(
            options, Clock::now(), stop,
            [&] { return ValueBase + monotonicMicroseconds() - state.epoch; },
            [&](int i, qint64 value) { channels[std::size_t(i)]->setValue(value); });
        finalWriter = std::thread([&, stop] {
            std::this_thread::sleep_until(stop + std::chrono::milliseconds(500));
            const qint64 final = ValueBase + monotonicMicroseconds() - state.epoch;
            for (const auto &channel : channels)
                channel->setValue(final);
        });
    };

    // The feed starts once every channel is connected (at most 20 s).
    QTimer starter;
    const Clock::time_point opened = Clock::now();
    QObject::connect(&starter, &QTimer::timeout, [&] {
        bool all = true;
        for (const auto &channel : channels)
            all = all && channel->isConnected();
        if (!all && Clock::now() - opened < std::chrono::seconds(20))
            return;
        starter.stop();
        // MQTT: the publisher (started by the script) waits for this line.
        state.epoch = monotonicMicroseconds();
        std::printf("ready epoch=%lld connected=%d\n", state.epoch, all ? 1 : 0);
        std::fflush(stdout);
        feedStart = Clock::now();
        cpuAtStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        requestsAtStart = readCount();
        state.measuring = true;
        if (options.source == Source::Mqtt) {
            arrivals->epoch = state.epoch;
            arrivals->timed = true;
        }
        stalls.start(feedStart, cpuAtStart);
        ticker.start();
        if (options.source == Source::Local)
            startWorkers(feedStart + feedLength);
    });
    starter.start(100);

    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        stalls.tick(now, cpuSeconds(CLOCK_THREAD_CPUTIME_ID));
        if (rssAt10s == 0 && now - feedStart >= std::chrono::seconds(10))
            rssAt10s = statusKb("VmRSS");
        if (now - feedStart < feedLength)
            return;
        if (guiCpu == 0) {
            guiCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuAtStart;
            requests = readCount() - requestsAtStart;
            state.measuring = false;
            arrivals->timed = false;
        }
        // MQTT and the anchor: the final values arrive within the next seconds.
        if (options.source == Source::Modbus
            || now - feedStart > feedLength + std::chrono::seconds(5)) {
            arrived = arrivals->count.load();
            ticker.stop();
            application.quit();
        }
    });
    application.exec();
    feeders.join();
    if (finalWriter.joinable())
        finalWriter.join();

    // The final value is the greatest any readout has; the readouts that
    // have another are behind (or their last messages were lost). Those
    // scrolled out of sight keep their line without painting it.
    qint64 final = -1;
    for (const SourceReadout *readout : readouts)
        final = std::max(final, parseValue(readout->displayedValue()));
    int behind = 0;
    for (const SourceReadout *readout : readouts)
        behind += parseValue(readout->displayedValue()) != final ? 1 : 0;
    double arrivalMedian = 0;
    double arrivalWorst = 0;
    {
        const std::lock_guard<std::mutex> lock(arrivals->mutex);
        arrivalMedian = arrivals->ages.medianMilliseconds();
        arrivalWorst = arrivals->ages.worstMilliseconds();
    }
    std::printf("scene=%s readouts=%d rate=%d seconds=%.1f gui_cpu_s=%.3f worst_stall_ms=%.1f "
                "stall_cpu_ms=%.1f age_median_ms=%.1f age_worst_ms=%.1f paints=%llu arrived=%lld "
                "behind=%d requests_per_s=%.1f rss_10s_mb=%.1f rss_end_mb=%.1f "
                "arrival_median_ms=%.1f arrival_worst_ms=%.1f\n",
                mode.c_str(), options.readouts, options.rate, options.seconds, guiCpu,
                stalls.worstMilliseconds(), stalls.cpuInWorstMilliseconds(),
                state.ages.medianMilliseconds(), state.ages.worstMilliseconds(),
                static_cast<unsigned long long>(state.ages.entries()), arrived,
                options.source != Source::Modbus ? behind : 0,
                options.source == Source::Modbus ? double(requests) / options.seconds : 0.0,
                double(rssAt10s) / 1024.0, double(statusKb("VmRSS")) / 1024.0, arrivalMedian,
                arrivalWorst);
    return 0;
}
