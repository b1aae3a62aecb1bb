// SPDX-License-Identifier: MIT
// What the live-scene benchmarks (live_scene.cpp with widgets, quick_scene.cpp
// in Qt Quick, table_scene.cpp and source_scene.cpp) share: the clock and
// the values fed, the worker threads that feed them, the CPU and memory
// readings, the event loop's stalls, the log of ages, and the command-line
// options after the mode.
#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace benchscene {

using Clock = std::chrono::steady_clock;
// Each value fed is the moment it was made, in microseconds since the
// scene started, plus this; before the feed every readout shows
// ValueBase - 1, as wide as the values fed.
constexpr qint64 ValueBase = 200000000;

struct Options
{
    double seconds = 10;
    int readouts = 200;
    int threads = 4;
    int rate = 1000;   // values a second for each readout
    int columns = 10;
    int refresh = -1;   // the readouts' own default
};

// The options after the mode (argv[1]): --seconds, --readouts, --threads,
// --rate, --columns, --refresh, each with a value. False for any other.
inline bool parseOptions(int argc, char *argv[], Options &options)
{
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const double value = std::atof(argv[i + 1]);
        if (name == "--seconds")
            options.seconds = value;
        else if (name == "--readouts")
            options.readouts = int(value);
        else if (name == "--threads")
            options.threads = int(value);
        else if (name == "--rate")
            options.rate = int(value);
        else if (name == "--columns")
            options.columns = int(value);
        else if (name == "--refresh")
            options.refresh = int(value);
        else
            return false;
    }
    return options.seconds > 0 && options.readouts > 0 && options.threads > 0 && options.rate > 0
           && options.columns > 0;
}

inline double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A field of /proc/self/status in kB (VmRSS, VmHWM).
inline long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stol(line.substr(length + 1));
    }
    return -1;
}

// The value a readout shows: the last number of its line; -1 if none.
inline qint64 parseValue(const QString &shown)
{
    bool ok = false;
    const qint64 value = shown.section(QLatin1Char(' '), -1).toLongLong(&ok);
    return ok ? value : -1;
}

// The event loop's lateness, read at each time-out of a timer of
// TickMicroseconds: the worst delay past that since the previous time-out,
// and the GUI thread's CPU time in that stall (near its length if the thread
// was busy, near zero if it waited for a processor or another thread).
class StallMeter
{
public:
    static constexpr qint64 TickMicroseconds = 16000;

    void start(Clock::time_point now, double threadCpu)
    {
        last = now;
        cpuAtLast = threadCpu;
    }

    void tick(Clock::time_point now, double threadCpu)
    {
        const qint64 lateness =
            std::chrono::duration_cast<std::chrono::microseconds>(now - last).count()
            - TickMicroseconds;
        if (lateness > worst) {
            worst = lateness;
            cpuInWorst = threadCpu - cpuAtLast;
        }
        start(now, threadCpu);
    }

    double worstMilliseconds() const { return double(worst) / 1000.0; }
    double cpuInWorstMilliseconds() const { return cpuInWorst * 1000.0; }

private:
    Clock::time_point last;
    double cpuAtLast = 0;
    qint64 worst = 0;
    double cpuInWorst = 0;
};

// Ages in 0.1 ms steps up to 60 s, and the worst exactly. Made and touched
// before the scene starts, so that it adds nothing to the memory measured
// during the scene.
class AgeLog
{
public:
    static constexpr qint64 StepMicroseconds = 100;

    AgeLog() : bins(600000, 0) {}

    void add(qint64 microseconds)
    {
        microseconds = std::max<qint64>(microseconds, 0);
        worst = std::max(worst, microseconds);
        const auto bin = std::min<std::size_t>(std::size_t(microseconds / StepMicroseconds),
                                               bins.size() - 1);
        ++bins[bin];
        ++count;
    }

    double medianMilliseconds() const
    {
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < bins.size(); ++i) {
            seen += bins[i];
            if (seen * 2 >= count && count > 0)
                return double((qint64(i) * StepMicroseconds) + StepMicroseconds / 2) / 1000.0;
        }
        return 0;
    }

    double worstMilliseconds() const { return double(worst) / 1000.0; }
    std::uint64_t entries() const { return count; }

private:
    std::vector<std::uint32_t> bins;
    std::uint64_t count = 0;
    qint64 worst = 0;
};

// The worker threads of a scene's feed: the readouts split into one
// contiguous share per thread, each thread giving every readout of its share
// a value once a period on a steady clock, from `from` until `stop`. A
// batch's value is value() at its moment; give(i, value) hands it to
// readout i (on the worker's thread).
class Feeders
{
public:
    ~Feeders() { join(); }

    template <typename Value, typename Give>
    void start(const Options &options, Clock::time_point from, Clock::time_point stop, Value value,
               Give give)
    {
        const int share = (options.readouts + options.threads - 1) / options.threads;
        const auto period = std::chrono::nanoseconds(1000000000LL / options.rate);
        running = options.threads;
        for (int w = 0; w < options.threads; ++w) {
            const int first = w * share;
            const int last = std::min(first + share, options.readouts);
            threads.emplace_back([this, first, last, from, stop, period, value, give] {
                long long given = 0;
                for (Clock::time_point next = from; next < stop; next += period) {
                    std::this_thread::sleep_until(next);
                    const qint64 now = value();
                    for (int i = first; i < last; ++i)
                        give(i, now);
                    given += last - first;
                }
                fed += given;
                --running;
            });
        }
    }
    // Some thread still feeds.
    bool busy() const { return running.load() > 0; }
    // Waits for every thread to end.
    void join()
    {
        for (std::thread &thread : threads)
            thread.join();
        threads.clear();
    }
    // The values given by the threads that have ended.
    long long valuesFed() const { return fed.load(); }

private:
    std::vector<std::thread> threads;
    std::atomic<int> running{0};
    std::atomic<long long> fed{0};
};

}   // namespace benchscene
