// SPDX-License-Identifier: MIT
#include "XaQuorvsChannel.h"

#include "XaQuorvsChannel_p.h"
#include "XaQuorvsConversion_p.h"
#include "XaQuorvsSimSource_p.h"
#include "XaQuorvsSourcePlugins_p.h"

#include <QHash>
#include <QUrl>

#include <algorithm>

namespace {

// The open channels by address. Made on first use and never deleted, so
// that a channel released during the program's exit, after the static
// objects were destroyed, still finds it.
struct Registry
{
    // Taken before a channel's own mutex wherever both are needed, as in open(); taking them the
    // other way round could deadlock.
    std::mutex mutex;
    // The key is the address text exactly as given. The pointers are weak, so an entry keeps no
    // channel open, and it can be expired for a moment before the destructor erases it.
    QHash<QString, std::weak_ptr<XaQuorvsChannel>> channels;
};

Registry &registry()
{
    static Registry *const instance = new Registry;
    return *instance;
}

// A local channel starts no source: it has no subscription, begins connected and changes only
// through the channel's setters. Gives what is wrong with the name, or an empty text.
QString openLocal(const QUrl &url)
{
    if (url.host().isEmpty())
        return QStringLiteral("local: the name is missing (local://NAME)");
    if (url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty() || url.port() != -1)
        return QStringLiteral("local: a name has no user, port, query or fragment");
    return QString();
}

}   // namespace

// If an observer drops the channel's last other holder during the write, the channel's destructor
// runs as target ends, and deletes this writer with it. So no member may be used after the if,
// here and in the other setters.
void XaQuorvsChannelWriter::setInteger(qint64 value)
{
    if (const std::shared_ptr<XaQuorvsChannel> target = channel.lock())
        target->setValue(value);
}

void XaQuorvsChannelWriter::setUnsigned(quint64 value)
{
    if (const std::shared_ptr<XaQuorvsChannel> target = channel.lock())
        target->setUnsignedValue(value);
}

void XaQuorvsChannelWriter::setFloating(double value)
{
    if (const std::shared_ptr<XaQuorvsChannel> target = channel.lock())
        target->setValue(value);
}

void XaQuorvsChannelWriter::setText(const QString &text)
{
    if (const std::shared_ptr<XaQuorvsChannel> target = channel.lock())
        target->setText(text);
}

void XaQuorvsChannelWriter::setConnected(bool connected)
{
    if (const std::shared_ptr<XaQuorvsChannel> target = channel.lock())
        target->setConnected(connected);
}

void XaQuorvsChannelWriter::setError(const QString &error)
{
    if (const std::shared_ptr<XaQuorvsChannel> target = channel.lock())
        target->setError(error);
}

// Runs under the registry's lock, so a source must not call XaQuorvsChannel::open() on this thread
// while it starts: the mutex is not recursive.
QString XaQuorvsChannelPrivate::startSource(const std::shared_ptr<XaQuorvsChannel> &channel)
{
    XaQuorvsChannelPrivate *const d = channel->d.get();
    const QUrl url(d->address, QUrl::StrictMode);
    if (!url.isValid())
        return QStringLiteral("malformed address \"%1\": %2").arg(d->address, url.errorString());
    // QUrl also accepts an address without the slashes: "sim:sine" is valid, with scheme "sim" and
    // path "sine", and is refused only here.
    if (url.scheme().isEmpty() || !d->address.contains(QLatin1String("://")))
        return QStringLiteral("malformed address \"%1\": not scheme://...").arg(d->address);

    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("local"))
        return openLocal(url);

    QString error;
    // The simulation gets the channel as a weak pointer and does without the sink. Its thread may
    // store a first value before open() has returned.
    if (scheme == QLatin1String("sim")) {
        d->subscription = XaQuorvsSimSource::open(url, channel, &error);
        return error;
    }

    // Made before the plugin is asked, because the plugin gets a plain pointer to it and may write
    // at once. It refers to the channel weakly; a shared pointer would make the channel own
    // itself.
    d->sink = std::make_unique<XaQuorvsChannelWriter>(channel);
    bool known = false;
    d->subscription = XaQuorvsSourcePlugins::open(url, d->sink.get(), &error, &known);
    if (!known)
        return QStringLiteral("unknown scheme \"%1\"").arg(scheme);
    // open() takes an empty text for success, so a plugin that gives neither a subscription nor a
    // reason still needs one here.
    if (!d->subscription) {
        if (error.isEmpty())
            error = QStringLiteral("the source plugin opened nothing");
        return scheme + QLatin1String(": ") + error;
    }
    return QString();
}

void XaQuorvsChannelPrivate::store(XaQuorvsChannelValue &&newValue)
{
    std::shared_ptr<const ObserverList> list;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Stamped under the lock, so that the arrival times of the stored
        // values only grow, whichever writer comes first.
        newValue.arrived = std::chrono::steady_clock::now();
        // Copied, not moved: the observers get newValue after the lock is released, when another
        // writer may already have replaced value. Two writers at once may therefore reach an
        // observer in either order.
        value = newValue;
        // Takes only the pointer. An observer removed from now on stays alive through this list
        // and can still get this one call after removeObserver() has returned.
        list = observers;
    }
    if (list) {
        for (const std::shared_ptr<XaQuorvsChannelObserver> &observer : *list)
            observer->channelValueChanged(newValue);
    }
}

template <typename Change> void XaQuorvsChannelPrivate::changeState(Change change)
{
    std::shared_ptr<const ObserverList> list;
    bool connectedAfter;
    QString errorAfter;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const bool connectedBefore = connectedNow();
        const QString errorBefore = error;
        // Runs with the mutex held, so change may only set fields; calling a method of the channel
        // that locks would deadlock.
        change();
        connectedAfter = connectedNow();
        errorAfter = error;
        // Compares what users see, not the raw flag. With an error set, setConnected(false) stores
        // the flag but tells nobody, since the channel counted as disconnected before and after.
        if (connectedAfter == connectedBefore && errorAfter == errorBefore)
            return;
        list = observers;
    }
    if (list) {
        for (const std::shared_ptr<XaQuorvsChannelObserver> &observer : *list)
            observer->channelStateChanged(connectedAfter, errorAfter);
    }
}

// Gives a channel even when the address is bad; the reason is then in errorString(). While someone
// holds such a channel, opening the address again returns it without another try.
std::shared_ptr<XaQuorvsChannel> XaQuorvsChannel::open(const QString &address)
{
    Registry &channels = registry();
    // Held while the source starts, so that two threads opening one address
    // get one channel and one source.
    const std::lock_guard<std::mutex> lock(channels.mutex);
    auto found = channels.channels.find(address);
    if (found != channels.channels.end()) {
        // Fails when the last holder has let go but the destructor has not yet erased the entry. A
        // new channel is then made, and the insert below replaces the old pointer.
        if (std::shared_ptr<XaQuorvsChannel> channel = found->lock())
            return channel;
    }
    std::shared_ptr<XaQuorvsChannel> channel(new XaQuorvsChannel(address));
    const QString error = XaQuorvsChannelPrivate::startSource(channel);
    if (!error.isEmpty()) {
        // Set directly, since no observer can have been added yet. With both fields set, clearing
        // the error later does not by itself make the channel connected.
        const std::lock_guard<std::mutex> stateLock(channel->d->mutex);
        channel->d->connected = false;
        channel->d->error = error;
    }
    channels.channels.insert(address, channel);
    return channel;
}

QStringList XaQuorvsChannel::schemes()
{
    QStringList list{QStringLiteral("local"), QStringLiteral("sim")};
    for (const QString &scheme : XaQuorvsSourcePlugins::schemes()) {
        // A plugin naming "local" or "sim" adds no second entry; startSource() handles those two
        // itself and never asks the plugins for them.
        if (!list.contains(scheme))
            list.append(scheme);
    }
    return list;
}

XaQuorvsChannel::XaQuorvsChannel(const QString &address)
    : d(std::make_unique<XaQuorvsChannelPrivate>(address))
{}

XaQuorvsChannel::~XaQuorvsChannel()
{
    // Stopped before the registry is locked: closing the last simulated channel joins the
    // simulation's thread, which may itself be waiting for that lock while it releases another
    // channel.
    d->subscription.reset();
    d->sink.reset();
    Registry &channels = registry();
    const std::lock_guard<std::mutex> lock(channels.mutex);
    // The address may have a new channel already, opened after this one's
    // last holder let go.
    auto found = channels.channels.find(d->address);
    // This channel's own pointer has expired by now, so a live one belongs to a successor and
    // stays. The entry can also be gone, erased by the destructor of another channel of the same
    // address.
    if (found != channels.channels.end() && found->expired())
        channels.channels.erase(found);
}

QString XaQuorvsChannel::address() const
{
    return d->address;
}

void XaQuorvsChannel::setValue(qint64 value)
{
    XaQuorvsChannelValue stored;
    stored.type = XaQuorvsChannelValue::Integer;
    stored.integer = value;
    d->store(std::move(stored));
}

// Kept as its own type, so that values above 9223372036854775807, the largest qint64, are stored
// unchanged.
void XaQuorvsChannel::setUnsignedValue(quint64 value)
{
    XaQuorvsChannelValue stored;
    stored.type = XaQuorvsChannelValue::Unsigned;
    stored.unsignedInteger = value;
    d->store(std::move(stored));
}

void XaQuorvsChannel::setValue(double value)
{
    setValue(XaQuorvsConversion::fromDouble(value));
}

void XaQuorvsChannel::setValue(long double value)
{
    setValue(XaQuorvsExtended::fromLongDouble(value));
}

void XaQuorvsChannel::setValue(const XaQuorvsExtended &value)
{
    XaQuorvsChannelValue stored;
    stored.type = XaQuorvsChannelValue::Floating;
    stored.floating = value;
    d->store(std::move(stored));
}

void XaQuorvsChannel::setText(const QString &text)
{
    XaQuorvsChannelValue stored;
    stored.type = XaQuorvsChannelValue::Text;
    stored.text = text;
    d->store(std::move(stored));
}

// The flag is separate from the error: setConnected(true) while an error is set leaves
// isConnected() false until setError() is given an empty text.
void XaQuorvsChannel::setConnected(bool connected)
{
    d->changeState([this, connected] { d->connected = connected; });
}

void XaQuorvsChannel::setError(const QString &error)
{
    d->changeState([this, &error] { d->error = error; });
}

bool XaQuorvsChannel::isConnected() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->connectedNow();
}

QString XaQuorvsChannel::errorString() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->error;
}

XaQuorvsChannelValue XaQuorvsChannel::value() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->value;
}

// The observer is not told the current value or state, so a caller needing them reads them itself.
// One added twice is called twice for each change.
void XaQuorvsChannel::addObserver(const std::shared_ptr<XaQuorvsChannelObserver> &observer)
{
    if (!observer)
        return;
    std::shared_ptr<const XaQuorvsChannelPrivate::ObserverList> previous;
    const std::lock_guard<std::mutex> lock(d->mutex);
    // A new list rather than a change in place, because store() or changeState() may be walking
    // the old one without the lock.
    auto list = std::make_shared<XaQuorvsChannelPrivate::ObserverList>();
    if (d->observers)
        *list = *d->observers;
    list->push_back(observer);
    previous = std::exchange(d->observers, std::move(list));
}

// Drops every entry of the observer. It does not wait for a call already under way on another
// thread.
void XaQuorvsChannel::removeObserver(const XaQuorvsChannelObserver *observer)
{
    // Released after the lock: the list may hold the last reference to the
    // observer, whose destructor may call the channel.
    std::shared_ptr<const XaQuorvsChannelPrivate::ObserverList> previous;
    const std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->observers)
        return;
    auto list = std::make_shared<XaQuorvsChannelPrivate::ObserverList>();
    for (const std::shared_ptr<XaQuorvsChannelObserver> &kept : *d->observers) {
        if (kept.get() != observer)
            list->push_back(kept);
    }
    if (list->size() == d->observers->size())
        return;
    // No observers is kept as a null pointer, which store() and changeState() test before they
    // call anyone.
    if (list->empty())
        list.reset();
    previous = std::exchange(d->observers, std::move(list));
}
