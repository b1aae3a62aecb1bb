// SPDX-License-Identifier: MIT
// The clock that paces the readouts of one thread. Not installed.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

class XaQuorvsReadout;

// One timer and one delivery queue for every readout of a thread, instead
// of a timer and a posted event for each: readouts that wait for their next
// refresh are refreshed together at one tick, so that they are drawn, and
// painted by their faces, in one pass; values given from other threads
// wake the readouts' thread once for all the readouts they reached.
//
// Threads: deliver() may be called from any thread; everything else
// belongs to the clock's thread, the thread of its readouts.
class XaQuorvsRefreshClock : public QObject
{
public:
    // The clock of the calling thread, made on first use and shared by its
    // readouts.
    static std::shared_ptr<XaQuorvsRefreshClock> ofThisThread();

    XaQuorvsRefreshClock();
    ~XaQuorvsRefreshClock() override;

    // Milliseconds on the clock; during a tick, the moment of the tick, so
    // that the readouts drawn at it are due again together.
    qint64 now() const { return tickTime >= 0 ? tickTime : time.elapsed(); }

    // Any thread: a value waits in readout's inbox. The readout's thread
    // hears of it soon, with the other readouts that got values meanwhile.
    void deliver(XaQuorvsReadout *readout);
    // Refreshes readout at `due` (milliseconds on the clock), or up to a
    // sixteenth of its period (at most 2 ms) earlier with others due then;
    // replaces an earlier request.
    void wait(XaQuorvsReadout *readout, qint64 due, qint64 period);
    // The moment of the next tick that readouts wait for; -1 if none.
    qint64 nextTick() const;
    // No refresh for readout, unless it asks again.
    void stopWaiting(XaQuorvsReadout *readout);
    // Readout ends: no refresh and no delivery reaches it any more.
    void forget(XaQuorvsReadout *readout);

protected:
    void customEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    struct Waiting
    {
        XaQuorvsReadout *readout;
        qint64 due;
        qint64 earliest;
    };

    void arm(qint64 due);
    // Takes the waiting entry at slot out of the list (the last one moves
    // into its place).
    void removeSlot(size_t slot);

    QElapsedTimer time;
    qint64 tickTime = -1;
    QBasicTimer timer;
    qint64 timerDue = 0;
    // Unordered; each readout knows its own slot in it, so that a request
    // replaces the earlier one without a search.
    std::vector<Waiting> waiting;
    // The earliest due in waiting, while known (a request of a later due
    // or a removal of the earliest one makes it unknown until asked again).
    mutable qint64 earliestDue = -1;
    mutable bool earliestKnown = true;
    std::vector<XaQuorvsReadout *> ticking;      // at the tick under way
    std::vector<XaQuorvsReadout *> delivering;   // at the delivery under way

    // Deliveries from other threads. A standard mutex, so that
    // ThreadSanitizer sees the locking.
    std::mutex deliveryMutex;
    std::vector<XaQuorvsReadout *> delivered;   // guarded by deliveryMutex
    bool deliveryPosted = false;                // guarded by deliveryMutex
};
