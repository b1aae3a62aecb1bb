// SPDX-License-Identifier: MIT
#include "XaQuorvsRefreshClock_p.h"

#include "XaQuorvsReadout_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

#include <algorithm>
#include <limits>

#if defined(__SANITIZE_THREAD__)
#define XAQUORVS_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define XAQUORVS_THREAD_SANITIZER
#endif
#endif
#ifdef XAQUORVS_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// Qt's event queue orders a posted event's making before its handling with
// a lock that ThreadSanitizer does not see (Qt is not instrumented): the
// clock tells it the order itself.
void postingEvent(XaQuorvsRefreshClock *receiver)
{
#ifdef XAQUORVS_THREAD_SANITIZER
    __tsan_release(receiver);
#else
    Q_UNUSED(receiver);
#endif
}

void receivedEvent(XaQuorvsRefreshClock *receiver)
{
#ifdef XAQUORVS_THREAD_SANITIZER
    __tsan_acquire(receiver);
#else
    Q_UNUSED(receiver);
#endif
}

QEvent::Type deliveryEventType()
{
    // Registered once, on the first call; the initialization of a local static is thread-safe,
    // which matters because deliver() gets here from any thread.
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

template <typename T> void eraseAll(std::vector<T *> &list, const T *item)
{
    // Removes every occurrence: deliver() appends without looking for an entry already there, so a
    // readout may be listed twice.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}   // namespace

std::shared_ptr<XaQuorvsRefreshClock> XaQuorvsRefreshClock::ofThisThread()
{
    // Held weakly, so the clock ends with the last shared pointer to it, and the next call on this
    // thread makes a new one whose time starts from zero again.
    thread_local std::weak_ptr<XaQuorvsRefreshClock> current;
    std::shared_ptr<XaQuorvsRefreshClock> clock = current.lock();
    if (!clock) {
        clock = std::make_shared<XaQuorvsRefreshClock>();
        current = clock;
    }
    return clock;
}

XaQuorvsRefreshClock::XaQuorvsRefreshClock()
{
    time.start();
}

XaQuorvsRefreshClock::~XaQuorvsRefreshClock() = default;

void XaQuorvsRefreshClock::deliver(XaQuorvsReadout *readout)
{
    {
        const std::lock_guard<std::mutex> lock(deliveryMutex);
        delivered.push_back(readout);
        if (deliveryPosted)
            return;
        // Set under the lock that guards the list, so that of several threads delivering at once
        // just one posts; the others' readouts go with that event.
        deliveryPosted = true;
    }
    QEvent *const event = new QEvent(deliveryEventType());
    // Has to come before postEvent(): once posted, the event may be handled on the clock's thread
    // at any moment.
    postingEvent(this);
    QCoreApplication::postEvent(this, event);
}

void XaQuorvsRefreshClock::customEvent(QEvent *event)
{
    receivedEvent(this);
    if (event->type() != deliveryEventType())
        return;
    {
        const std::lock_guard<std::mutex> lock(deliveryMutex);
        // Appended, not assigned: when this runs nested inside a readout's refresh, the outer
        // loop's remaining readouts are still in the list.
        delivering.insert(delivering.end(), delivered.begin(), delivered.end());
        delivered.clear();
        // Cleared in the same locked step that empties the list, so a readout added afterwards
        // posts a new event and is not left behind.
        deliveryPosted = false;
    }
    // One at a time from the list itself: a readout may end, and another
    // delivery may be handled, while one is refreshed.
    while (!delivering.empty()) {
        XaQuorvsReadout *readout = delivering.back();
        delivering.pop_back();
        readout->delivered();
    }
}

void XaQuorvsRefreshClock::wait(XaQuorvsReadout *readout, qint64 due, qint64 period)
{
    // A period of 33 ms gives 33 / 16 = 2, so a readout due at 100 may be refreshed from 98 on; a
    // period of 10 ms gives 0, no leeway.
    const qint64 earliest = due - qMin<qint64>(period / 16, 2);
    if (readout->clockSlot >= 0) {
        Waiting &known = waiting[size_t(readout->clockSlot)];
        // The earliest entry moves later, so another may now be first; nextTick() searches again
        // when asked.
        if (earliestKnown && known.due == earliestDue && due > known.due)
            earliestKnown = false;
        known.due = due;
        known.earliest = earliest;
    } else {
        readout->clockSlot = int(waiting.size());
        waiting.push_back(Waiting{readout, due, earliest});
    }
    if (earliestKnown && (waiting.size() == 1 || due < earliestDue))
        earliestDue = due;
    // The timer is only ever moved earlier here. If it fires before anything is due, timerEvent()
    // refreshes nothing and arms it for the next due.
    if (!timer.isActive() || due < timerDue)
        arm(due);
}

void XaQuorvsRefreshClock::removeSlot(size_t slot)
{
    if (earliestKnown && waiting[slot].due == earliestDue)
        earliestKnown = false;
    waiting[slot].readout->clockSlot = -1;
    // The last entry fills the gap and must be told its new slot; when the slot is itself the
    // last, there is nothing to move.
    if (slot + 1 < waiting.size()) {
        waiting[slot] = waiting.back();
        waiting[slot].readout->clockSlot = int(slot);
    }
    waiting.pop_back();
}

void XaQuorvsRefreshClock::arm(qint64 due)
{
    timerDue = due;
    const qint64 now = time.elapsed();
    // A due already past gives a timeout of 0, and one too far off for an int is cut to the
    // largest; the early tick then arms again.
    timer.start(int(qBound(qint64(0), due - now, qint64(std::numeric_limits<int>::max()))),
                Qt::PreciseTimer, this);
}

void XaQuorvsRefreshClock::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // QBasicTimer repeats until stopped; this also lets wait() calls made during the tick arm it
    // afresh.
    timer.stop();
    const qint64 tick = time.elapsed();
    // Every readout due by now, or nearly: they are drawn together.
    auto due = std::partition(waiting.begin(), waiting.end(),
                              [tick](const Waiting &w) { return w.earliest > tick; });
    for (auto w = due; w != waiting.end(); ++w) {
        // Cleared before any clockTick(), so that a readout asking again from there gets a new
        // entry instead of writing to one already erased.
        w->readout->clockSlot = -1;
        ticking.push_back(w->readout);
    }
    waiting.erase(due, waiting.end());
    earliestDue = -1;
    for (size_t i = 0; i < waiting.size(); ++i) {
        // The partition reordered the entries, so each slot is written anew, and the earliest due
        // is found in the same pass.
        waiting[i].readout->clockSlot = int(i);
        if (i == 0 || waiting[i].due < earliestDue)
            earliestDue = waiting[i].due;
    }
    earliestKnown = true;
    // Kept for a tick nested inside a readout's refresh: the outer tick gets its own moment back,
    // and the outermost restores -1, the running time.
    const qint64 outer = tickTime;
    tickTime = tick;
    while (!ticking.empty()) {
        XaQuorvsReadout *readout = ticking.back();
        // Taken off before the call, and the list tested afresh each round, so forget() may remove
        // readouts from it meanwhile.
        ticking.pop_back();
        readout->clockTick();
    }
    tickTime = outer;
    // The readouts that were not due yet, and those that wait again.
    const qint64 next = nextTick();
    if (next >= 0 && (!timer.isActive() || next < timerDue))
        arm(next);
}

qint64 XaQuorvsRefreshClock::nextTick() const
{
    if (waiting.empty())
        return -1;
    if (!earliestKnown) {
        earliestDue = std::min_element(
                          waiting.begin(), waiting.end(),
                          [](const Waiting &a, const Waiting &b) { return a.due < b.due; })
                          ->due;
        earliestKnown = true;
    }
    return earliestDue;
}

void XaQuorvsRefreshClock::stopWaiting(XaQuorvsReadout *readout)
{
    if (readout->clockSlot >= 0)
        removeSlot(size_t(readout->clockSlot));
}

void XaQuorvsRefreshClock::forget(XaQuorvsReadout *readout)
{
    {
        const std::lock_guard<std::mutex> lock(deliveryMutex);
        // An event already posted stays posted; it then simply finds fewer readouts, or none.
        eraseAll(delivered, readout);
    }
    eraseAll(delivering, readout);
    eraseAll(ticking, readout);
    stopWaiting(readout);
}
