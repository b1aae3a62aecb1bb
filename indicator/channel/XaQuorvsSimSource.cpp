// SPDX-License-Identifier: MIT
#include "XaQuorvsSimSource_p.h"

#include "XaQuorvsChannel.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr double pi = 3.14159265358979323846;
// The shortest time between two computations: faster samples are skipped
// but for the latest, so that a high rate costs no more than this.
constexpr Clock::duration minimumTick = std::chrono::milliseconds(4);
// The longest sleep of the thread, whatever is due.
constexpr Clock::duration longestSleep = std::chrono::seconds(1);

enum class Function { Sine, Ramp, Counter, Random };

struct ValueType
{
    const char *name;
    int bits;   // 0: float64
    bool isSigned;
};

const ValueType valueTypes[] = {
    {"int16", 16, true},   {"uint16", 16, false}, {"int32", 32, true},
    {"uint32", 32, false}, {"int64", 64, true},   {"float64", 0, true},
};

struct Parameters
{
    Function function = Function::Sine;
    ValueType type = valueTypes[5];
    double period = 1;
    double amplitude = 1;
    double offset = 0;
    double rate = 10;
    double outageEvery = 0;   // 0: no outage
    double outageFor = 0;
};

QString parseNumber(const QString &name, const QString &text, double *number)
{
    bool ok = false;
    *number = text.toDouble(&ok);
    if (!ok || !std::isfinite(*number))
        return QStringLiteral("sim: %1 must be a number, not \"%2\"").arg(name, text);
    return QString();
}

QString parse(const QUrl &url, Parameters *parameters)
{
    const QString function = url.host();
    if (function == QLatin1String("sine"))
        parameters->function = Function::Sine;
    else if (function == QLatin1String("ramp"))
        parameters->function = Function::Ramp;
    else if (function == QLatin1String("counter"))
        parameters->function = Function::Counter;
    else if (function == QLatin1String("random"))
        parameters->function = Function::Random;
    else
        return QStringLiteral("sim: unknown function \"%1\"").arg(function);
    if (parameters->function == Function::Counter)
        parameters->type = valueTypes[2];
    if (!url.path().isEmpty() || url.hasFragment() || !url.userInfo().isEmpty() || url.port() != -1)
        return QStringLiteral("sim: an address is sim://FUNCTION?PARAMETERS, nothing more");

    QStringList seen;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        const QString &name = item.first;
        const QString &text = item.second;
        if (seen.contains(name))
            return QStringLiteral("sim: parameter \"%1\" given twice").arg(name);
        seen.append(name);
        QString error;
        if (name == QLatin1String("period")) {
            error = parseNumber(name, text, &parameters->period);
            if (error.isEmpty() && !(parameters->period > 0))
                error = QStringLiteral("sim: period must be greater than 0");
        } else if (name == QLatin1String("amplitude")) {
            error = parseNumber(name, text, &parameters->amplitude);
        } else if (name == QLatin1String("offset")) {
            error = parseNumber(name, text, &parameters->offset);
        } else if (name == QLatin1String("rate")) {
            error = parseNumber(name, text, &parameters->rate);
            if (error.isEmpty() && !(parameters->rate > 0))
                error = QStringLiteral("sim: rate must be greater than 0");
        } else if (name == QLatin1String("type")) {
            const auto found = std::find_if(
                std::begin(valueTypes), std::end(valueTypes),
                [&](const ValueType &type) { return text == QLatin1String(type.name); });
            if (found == std::end(valueTypes))
                error = QStringLiteral("sim: unknown type \"%1\"").arg(text);
            else
                parameters->type = *found;
        } else if (name == QLatin1String("outage")) {
            const QStringList parts = text.split(QLatin1Char(','));
            bool everyOk = false;
            bool forOk = false;
            if (parts.size() == 2) {
                parameters->outageEvery = parts[0].toDouble(&everyOk);
                parameters->outageFor = parts[1].toDouble(&forOk);
            }
            if (!everyOk || !forOk || !(parameters->outageFor > 0)
                || !(parameters->outageFor < parameters->outageEvery)
                || !std::isfinite(parameters->outageEvery))
                error = QStringLiteral("sim: outage must be EVERY,FOR in seconds with "
                                       "0 < FOR < EVERY, not \"%1\"")
                                           .arg(text);
        } else {
            error = QStringLiteral("sim: unknown parameter \"%1\"").arg(name);
        }
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

// A real value rounded to the nearest integer, halves away from zero, and
// wrapped to 64 bits.
quint64 wrapped(double value)
{
    constexpr double twoTo64 = 18446744073709551616.0;
    const double whole = std::fmod(std::round(value), twoTo64);
    if (!std::isfinite(whole))
        return 0;
    if (whole < 0)
        return quint64(0) - quint64(-whole);
    return quint64(whole);
}

// A fixed pseudo-random number in [0, 1) for sample n (SplitMix64).
double unitRandom(qint64 n)
{
    quint64 z = quint64(n) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}

// One simulated channel: what it computes, and how far it got. Used on the
// simulation's thread only, after it was made.
class Generator
{
public:
    Generator(const Parameters &parameters, const std::weak_ptr<XaQuorvsChannel> &channel)
        : parameters(parameters), channel(channel), start(Clock::now())
    {}

    // Writes what is due at now to the channel; gives when the next thing
    // is due.
    Clock::time_point tick(Clock::time_point now);

private:
    void write(XaQuorvsChannel *target, qint64 n) const;
    bool inOutage(double t) const
    {
        return parameters.outageEvery > 0
               && std::fmod(t, parameters.outageEvery)
                      >= parameters.outageEvery - parameters.outageFor;
    }

    const Parameters parameters;
    const std::weak_ptr<XaQuorvsChannel> channel;
    const Clock::time_point start;
    qint64 written = -1;   // the last sample written or skipped
    bool outage = false;
};

Clock::time_point Generator::tick(Clock::time_point now)
{
    const std::shared_ptr<XaQuorvsChannel> target = channel.lock();
    if (!target)
        return now + longestSleep;
    const double t = std::chrono::duration_cast<Seconds>(now - start).count();
    const double samples = std::floor(t * parameters.rate);
    const qint64 n = samples < 9.0e18 ? qint64(samples) : qint64(9.0e18);

    if (inOutage(t) != outage) {
        outage = !outage;
        target->setConnected(!outage);
    }
    if (n > written) {
        if (!outage)
            write(target.get(), n);
        written = n;
    }

    double next = double(written + 1) / parameters.rate;
    if (parameters.outageEvery > 0) {
        // The next end or start of an outage.
        const double period = std::floor(t / parameters.outageEvery) * parameters.outageEvery;
        const double begins = period + parameters.outageEvery - parameters.outageFor;
        next = std::min(next, t < begins ? begins : period + parameters.outageEvery);
    }
    return start + std::chrono::duration_cast<Clock::duration>(Seconds(next));
}

void Generator::write(XaQuorvsChannel *target, qint64 n) const
{
    const double t = double(n) / parameters.rate;
    const Parameters &p = parameters;
    if (p.type.bits == 0) {
        switch (p.function) {
        case Function::Sine:
            target->setValue(p.offset + p.amplitude * std::sin(2 * pi * t / p.period));
            break;
        case Function::Ramp:
            target->setValue(p.offset + p.amplitude * (t / p.period - std::floor(t / p.period)));
            break;
        case Function::Counter:
            target->setValue(p.offset + double(n));
            break;
        case Function::Random:
            target->setValue(p.offset + p.amplitude * (2 * unitRandom(n) - 1));
            break;
        }
        return;
    }

    quint64 bits = 0;
    switch (p.function) {
    case Function::Sine:
        bits = wrapped(p.offset + p.amplitude * std::sin(2 * pi * t / p.period));
        break;
    case Function::Ramp:
        bits = wrapped(p.offset + p.amplitude * (t / p.period - std::floor(t / p.period)));
        break;
    case Function::Counter:
        bits = wrapped(p.offset) + quint64(n);
        break;
    case Function::Random:
        bits = wrapped(p.offset + p.amplitude * (2 * unitRandom(n) - 1));
        break;
    }
    const quint64 mask = p.type.bits == 64 ? ~quint64(0) : (quint64(1) << p.type.bits) - 1;
    bits &= mask;
    if (!p.type.isSigned) {
        target->setUnsignedValue(bits);
    } else if (bits >> (p.type.bits - 1)) {
        // Negative in the type: its two's complement, sign-extended.
        target->setValue(-qint64(~bits & mask) - 1);
    } else {
        target->setValue(qint64(bits));
    }
}

// The one thread that computes every simulated channel. It runs while any
// is open: started by the first, stopped and joined when the last is closed
// on another thread (a channel closed on the simulation's own thread, by an
// observer releasing it, lets the thread end itself, and the next start or
// the program's exit joins it). Made on first use and never deleted, so that
// a channel released after the static objects were destroyed still finds it.
class Driver
{
public:
    static Driver &instance();

    void add(const std::shared_ptr<Generator> &generator);
    void remove(const Generator *generator);
    // At the program's exit: stops and joins the thread; nothing starts it
    // again.
    void shutDown();

private:
    void run(quint64 run);

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::shared_ptr<Generator>> generators;
    std::thread thread;
    quint64 runs = 0;
    quint64 running = 0;   // the run that should go on; 0: none
    bool added = false;
    bool closed = false;
};

struct DriverExit
{
    ~DriverExit() { Driver::instance().shutDown(); }
};

Driver &Driver::instance()
{
    static Driver *const driver = new Driver;
    // Destroyed at exit before the static objects made earlier than the first
    // simulated channel, after those made later.
    static DriverExit exit;
    return *driver;
}

void Driver::add(const std::shared_ptr<Generator> &generator)
{
    const std::lock_guard<std::mutex> lock(mutex);
    generators.push_back(generator);
    added = true;
    if (running == 0 && !closed) {
        // A thread that ended itself holds nothing any more: joined at once.
        if (thread.joinable())
            thread.join();
        running = ++runs;
        thread = std::thread(&Driver::run, this, running);
    }
    wake.notify_all();
}

void Driver::remove(const Generator *generator)
{
    std::thread finished;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        generators.erase(std::remove_if(generators.begin(), generators.end(),
                                        [generator](const std::shared_ptr<Generator> &item) {
                                            return item.get() == generator;
                                        }),
                         generators.end());
        if (generators.empty() && running != 0 && thread.joinable()
            && thread.get_id() != std::this_thread::get_id()) {
            running = 0;
            finished = std::move(thread);
            wake.notify_all();
        }
    }
    // No channel is left for the thread to write, so it calls no observer
    // that could wait for this one.
    if (finished.joinable())
        finished.join();
}

void Driver::shutDown()
{
    std::thread finished;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        closed = true;
        running = 0;
        finished = std::move(thread);
        wake.notify_all();
    }
    if (finished.joinable())
        finished.join();
}

void Driver::run(quint64 run)
{
    Clock::time_point due = Clock::now();
    Clock::time_point lastTick = due - minimumTick;
    std::unique_lock<std::mutex> lock(mutex);
    while (running == run) {
        if (generators.empty()) {
            running = 0;
            break;
        }
        wake.wait_until(lock, std::max(due, lastTick + minimumTick),
                        [&] { return running != run || added; });
        if (running != run)
            break;
        added = false;
        std::vector<std::shared_ptr<Generator>> list = generators;
        lock.unlock();

        const Clock::time_point now = Clock::now();
        lastTick = now;
        due = now + longestSleep;
        for (const std::shared_ptr<Generator> &generator : list)
            due = std::min(due, generator->tick(now));
        list.clear();

        lock.lock();
    }
}

class Subscription final : public XaQuorvsChannelSubscription
{
public:
    explicit Subscription(std::shared_ptr<Generator> generator) : generator(std::move(generator))
    {
        Driver::instance().add(this->generator);
    }
    ~Subscription() override { Driver::instance().remove(generator.get()); }

private:
    const std::shared_ptr<Generator> generator;
};

}   // namespace

std::unique_ptr<XaQuorvsChannelSubscription>
XaQuorvsSimSource::open(const QUrl &url, const std::weak_ptr<XaQuorvsChannel> &channel,
                        QString *error)
{
    Parameters parameters;
    *error = parse(url, &parameters);
    if (!error->isEmpty())
        return nullptr;
    return std::make_unique<Subscription>(std::make_shared<Generator>(parameters, channel));
}
