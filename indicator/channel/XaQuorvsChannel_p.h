// SPDX-License-Identifier: MIT
// The state behind an XaQuorvsChannel, and the sink through which its source
// writes it. Not installed.
#pragma once

#include "XaQuorvsChannel.h"
#include "XaQuorvsChannelSource.h"

#include <memory>
#include <mutex>
#include <vector>

// Writes to a channel for its source (a simulation or a plugin) as long as
// the channel exists, and does nothing after. Each call holds the channel
// while it writes, so that an observer releasing the channel's last holder
// cannot delete it in the middle of a write.
class XaQuorvsChannelWriter final : public XaQuorvsChannelSink
{
public:
    explicit XaQuorvsChannelWriter(std::weak_ptr<XaQuorvsChannel> channel)
        : channel(std::move(channel))
    {}

    void setInteger(qint64 value) override;
    void setUnsigned(quint64 value) override;
    void setFloating(double value) override;
    void setText(const QString &text) override;
    void setConnected(bool connected) override;
    void setError(const QString &error) override;

private:
    const std::weak_ptr<XaQuorvsChannel> channel;
};

class XaQuorvsChannelPrivate
{
public:
    using ObserverList = std::vector<std::shared_ptr<XaQuorvsChannelObserver>>;

    explicit XaQuorvsChannelPrivate(const QString &address) : address(address) {}

    // Starts the source of the channel's address; gives what is wrong with the
    // address, or an empty text.
    static QString startSource(const std::shared_ptr<XaQuorvsChannel> &channel);

    // Stores value as the latest, stamped with its arrival, and tells the
    // observers outside the lock.
    void store(XaQuorvsChannelValue &&value);
    // Applies change to the state under the lock and tells the observers if
    // the connection or the error changed.
    template <typename Change> void changeState(Change change);
    bool connectedNow() const { return connected && error.isEmpty(); }

    const QString address;

    // Guards what follows. Never held while an observer is called, so that
    // removeObserver() and the readers never wait for one.
    mutable std::mutex mutex;
    XaQuorvsChannelValue value;
    bool connected = true;
    QString error;
    // Replaced as a whole on every change: a writer takes the pointer under
    // the lock and calls the observers of that list after it.
    std::shared_ptr<const ObserverList> observers;

    // Set once by open() before the channel is handed out; the subscription
    // goes first when the channel ends, so that the source stops before the
    // sink it writes to.
    std::unique_ptr<XaQuorvsChannelWriter> sink;
    std::unique_ptr<XaQuorvsChannelSubscription> subscription;
};
