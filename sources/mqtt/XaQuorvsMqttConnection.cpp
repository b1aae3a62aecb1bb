// SPDX-License-Identifier: MIT
#include "XaQuorvsMqttConnection.h"

#include "XaQuorvsChannelSource.h"
#include "XaQuorvsMqttPayload.h"

#include <mosquitto.h>

#include <QFile>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

struct Registry
{
    std::mutex mutex;
    // Weak pointers, so that the registry does not keep a connection open: it ends when its last
    // owner outside lets go.
    std::map<QString, std::weak_ptr<XaQuorvsMqttConnection>> connections;
};

Registry &registry()
{
    // Allocated and never deleted, so the registry can still be used while other static objects
    // are being destroyed at exit.
    static Registry *const instance = new Registry;
    return *instance;
}

XaQuorvsMqttReading read(const XaQuorvsMqttAddress &address, const QByteArray &payload)
{
    // json is tested first, because with both options given the text flag only changes how the
    // value found by the pointer is read.
    if (address.json)
        return XaQuorvsMqttPayload::parseJson(payload, address.pointer, address.text);
    if (address.text)
        return XaQuorvsMqttPayload::parseText(payload);
    return XaQuorvsMqttPayload::parseNumber(payload);
}

// libmosquitto's own keepalive: it pings after that many seconds of silence
// and gives up one more later. The network thread ends a connection that
// has received nothing for one and a half of the asked keepalive itself, so
// the client's may be as long as the asked one (libmosquitto's minimum is
// 5 seconds, as the address's is).
constexpr std::chrono::milliseconds firstRetry{500};
// The waits between failed attempts grow as 500, 1000, 2000, 4000 and 8000 ms and then stay at
// 10000 ms.
constexpr std::chrono::milliseconds lastRetry{10000};
constexpr int maxMessagesPerWake = 1000;

}   // namespace

std::shared_ptr<XaQuorvsMqttConnection>
XaQuorvsMqttConnection::get(const XaQuorvsMqttAddress &address, QString *error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mosquitto_lib_init(); });

    Registry &shared = registry();
    // Held until the new connection is registered, so two threads asking for the same key cannot
    // each make one. Other callers wait meanwhile, through the reading of the credentials file and
    // start() as well.
    const std::lock_guard<std::mutex> lock(shared.mutex);
    for (auto it = shared.connections.begin(); it != shared.connections.end();) {
        if (it->second.expired())
            it = shared.connections.erase(it);
        else
            ++it;
    }
    const QString key = address.connectionKey();
    // A connection that is already open is handed out without looking up the password again, so a
    // changed password takes effect with the next new connection.
    if (const auto found = shared.connections.find(key); found != shared.connections.end())
        return found->second.lock();
    QString password;
    if (!XaQuorvsMqttCredentials::password(address, &password, error))
        return nullptr;
    // The object must be owned by a shared_ptr before start() runs, because the callbacks reach it
    // through weak_from_this() and do nothing when that gives null.
    auto connection = std::make_shared<XaQuorvsMqttConnection>(address);
    if (!connection->start(password, error))
        return nullptr;
    // Registered only once start() has succeeded. A connection that failed is destroyed on return
    // and is never found by another caller.
    shared.connections[key] = connection;
    return connection;
}

// What the network thread shares with the connection: it outlives a
// connection released inside one of its own callbacks, on that thread.
struct XaQuorvsMqttConnection::Control
{
    // Runs when the last of the connection and the network thread lets go, so the descriptor stays
    // valid for a thread that has been detached.
    ~Control()
    {
        if (wakeFd >= 0)
            ::close(wakeFd);
    }
    std::atomic<bool> stop{false};
    int wakeFd = -1;
};

XaQuorvsMqttConnection::XaQuorvsMqttConnection(const XaQuorvsMqttAddress &address)
    : address(address), control(std::make_shared<Control>())
{}

// Sets the client up on the calling thread and starts the network thread as the last step, so the
// two do not use the client at the same time. After a failure the destructor frees what was made
// so far.
bool XaQuorvsMqttConnection::start(const QString &password, QString *error)
{
    control->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (control->wakeFd < 0) {
        *error = QStringLiteral("cannot make an MQTT client");
        return false;
    }
    // A null id lets libmosquitto make one up and requires a clean session. The broker then
    // remembers no subscriptions, which is why they are sent again after each connect.
    client = mosquitto_new(nullptr, true, this);
    if (!client) {
        *error = QStringLiteral("cannot make an MQTT client");
        return false;
    }
    mosquitto_connect_callback_set(client, &XaQuorvsMqttConnection::onConnect);
    mosquitto_disconnect_callback_set(client, &XaQuorvsMqttConnection::onDisconnect);
    mosquitto_message_callback_set(client, &XaQuorvsMqttConnection::onMessage);
    mosquitto_log_callback_set(client, &XaQuorvsMqttConnection::onLog);
    if (!address.user.isEmpty()) {
        const QByteArray user = address.user.toUtf8();
        const QByteArray secret = password.toUtf8();
        // A null password sends the user name alone, whereas an empty one that is not null is sent
        // as an empty password. Without a user name neither is set.
        if (mosquitto_username_pw_set(client, user.constData(),
                                      password.isNull() ? nullptr : secret.constData())
            != MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("the user name is not accepted");
            return false;
        }
    }
    if (address.tls) {
        int code = MOSQ_ERR_SUCCESS;
        if (!address.cafile.isEmpty()) {
            const QByteArray cafile = QFile::encodeName(address.cafile);
            code = mosquitto_tls_set(client, cafile.constData(), nullptr, nullptr, nullptr,
                                     nullptr);
        } else {
            code = mosquitto_int_option(client, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        }
        // Peer verification (1 is SSL_VERIFY_PEER) with the host name checked.
        if (code == MOSQ_ERR_SUCCESS)
            code = mosquitto_tls_opts_set(client, 1, nullptr, nullptr);
        if (code == MOSQ_ERR_SUCCESS)
            code = mosquitto_tls_insecure_set(client, false);
        if (code != MOSQ_ERR_SUCCESS) {
            *error = QStringLiteral("TLS: %1").arg(QString::fromUtf8(mosquitto_strerror(code)));
            return false;
        }
    }
    const QByteArray host = address.host.toUtf8();
    const int code = mosquitto_connect_async(client, host.constData(), address.port,
                                             address.keepalive);
    if (code == MOSQ_ERR_EAI) {
        *error = QStringLiteral("unknown host %1").arg(address.host);
        return false;
    }
    // A refused first connection is tried again by the network thread; a
    // failed TLS handshake has set the error already.
    if (code != MOSQ_ERR_SUCCESS && code != MOSQ_ERR_ERRNO && code != MOSQ_ERR_TLS) {
        *error = QString::fromUtf8(mosquitto_strerror(code));
        return false;
    }
    // The client and control are passed by value so that the thread can go on without the
    // connection object. The allowed silence is one and a half keepalives in milliseconds: 10
    // seconds give 15000.
    thread = std::thread(&XaQuorvsMqttConnection::run, client, control, this,
                         std::chrono::milliseconds(address.keepalive * 1500));
    return true;
}

XaQuorvsMqttConnection::~XaQuorvsMqttConnection()
{
    // No thread means that start() failed or was not called, so the client, if there is one, is
    // still this object's to destroy. Otherwise run() destroys it.
    if (!thread.joinable()) {
        if (client)
            mosquitto_destroy(client);
        return;
    }
    // The flag is set before the wake, so that the thread finds it set when poll() returns.
    control->stop = true;
    if (thread.get_id() == std::this_thread::get_id()) {
        // Released inside one of its own callbacks: the thread sees the stop
        // once the callback returns, and ends the client itself.
        mosquitto_user_data_set(client, nullptr);
        thread.detach();
        return;
    }
    // Without the wake, the join could wait for a poll() of up to a second.
    wake();
    thread.join();
}

void XaQuorvsMqttConnection::run(mosquitto *client, std::shared_ptr<Control> control,
                                 XaQuorvsMqttConnection *self, std::chrono::milliseconds silence)
{
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds retry = firstRetry;
    Clock::time_point nextAttempt = Clock::now() + retry;
    Clock::time_point lastIn = Clock::now();
    // start() may have opened the socket already. If it did not, the first attempt here comes 500
    // ms after the thread starts.
    bool wasOpen = mosquitto_socket(client) >= 0;
    // After a callback, self may be gone: control's flag says so.
    const auto stopped = [&control] { return control->stop.load(); };
    while (!stopped()) {
        Clock::time_point now = Clock::now();
        int socket = mosquitto_socket(client);
        // Each attempt that ends without an accepted connection, and each
        // connection lost, doubles the wait before the next one; an accepted
        // connection starts it again from the first.
        const auto backOff = [&] {
            // The wait is used before it is doubled: the first failure waits 500 ms and leaves
            // 1000 ms for the next.
            nextAttempt = now + retry;
            retry = std::min(retry * 2, lastRetry);
        };
        if (socket < 0 && wasOpen) {
            backOff();
        } else if (socket < 0 && now >= nextAttempt) {
            mosquitto_reconnect_async(client);
            if (stopped())
                break;
            socket = mosquitto_socket(client);
            if (socket < 0)
                backOff();
        }
        // The silence is counted from the opening of a new socket. Otherwise the time spent
        // disconnected would count, and a fresh connection could be ended at once.
        if (socket >= 0 && !wasOpen)
            lastIn = now;
        wasOpen = socket >= 0;

        pollfd fds[2] = {{control->wakeFd, POLLIN, 0}, {socket, 0, 0}};
        if (socket >= 0)
            fds[1].events = short(POLLIN | (mosquitto_want_write(client) ? POLLOUT : 0));
        // At most a second, so that the keepalive work in mosquitto_loop_misc() and the silence
        // check are served on an idle connection too.
        std::chrono::milliseconds wait(1000);
        if (socket < 0)
            wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                      nextAttempt - now + std::chrono::milliseconds(1)));
        const int ready = ::poll(fds, socket >= 0 ? 2 : 1, int(std::max<qint64>(0, wait.count())));
        if (ready < 0 && errno != EINTR)
            break;
        // A wake asks for the subscriptions to be brought in line.
        bool woken = false;
        if (fds[0].revents & POLLIN) {
            quint64 count = 0;
            // One read empties the counter, so several wakes since the last round are served
            // together by a single subscribe().
            woken = ::read(control->wakeFd, &count, sizeof count) > 0;
        }
        if (stopped())
            break;
        now = Clock::now();
        if (socket >= 0 && fds[1].revents) {
            if (fds[1].revents & POLLIN)
                lastIn = now;
            // Reading also carries a TLS handshake on, which may wait for the
            // socket to take data. libmosquitto reads one message a call:
            // the messages waiting are read until the socket has no more (a
            // bounded number, so that the keepalive and a stop are served).
            for (int i = 0; i < maxMessagesPerWake; ++i) {
                // Cleared because a leftover EAGAIN from an earlier call would look like an empty
                // socket and end the loop after one message.
                errno = 0;
                const int code = mosquitto_loop_read(client, 1);
                if (stopped() || code != MOSQ_ERR_SUCCESS || errno == EAGAIN || errno == EWOULDBLOCK
                    || mosquitto_socket(client) < 0)
                    break;
            }
            if (stopped())
                break;
            if (mosquitto_socket(client) >= 0 && (fds[1].revents & POLLOUT))
                mosquitto_loop_write(client, 1);
            if (stopped())
                break;
        }
        if (mosquitto_socket(client) >= 0) {
            mosquitto_loop_misc(client);
            if (stopped())
                break;
        }
        bool accepted = false;
        {
            // Read after the libmosquitto calls above, so a connection accepted or lost in their
            // callbacks during this round is already reflected. The stop checks before it matter:
            // self must not be touched once it has been released in a callback.
            const std::lock_guard<std::mutex> lock(self->mutex);
            accepted = self->connected;
        }
        if (accepted)
            retry = firstRetry;
        if (mosquitto_socket(client) >= 0 && now - lastIn > silence) {
            // A broker silent for longer than its keepalive allows: ended
            // here, and tried again after the first wait.
            mosquitto_disconnect(client);
            if (stopped())
                break;
            // onDisconnect() ignores code 0, the code of a disconnect asked for on this side, so
            // the channels have to be told from here.
            self->lost(QString());
            continue;
        }
        if (mosquitto_socket(client) < 0 && accepted) {
            // Closed without a callback (a failed write, say).
            self->lost(QString());
        }
        // A wake that arrives while there is no accepted connection can be dropped: the topic is
        // already in the map, and onConnect() subscribes whatever is there.
        if (!stopped() && accepted && woken)
            self->subscribe();
    }
    // Cleared first, so that a callback made during the disconnect does not reach the connection.
    mosquitto_user_data_set(client, nullptr);
    mosquitto_disconnect(client);
    mosquitto_destroy(client);
}

void XaQuorvsMqttConnection::wake()
{
    // The write adds to the eventfd's counter and does not block, so this can be called from any
    // thread. Its result does not matter, since a counter too full to add to is readable anyway.
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(control->wakeFd, &one, sizeof one);
}

// Compares the wanted topics with those sent on this connection and collects the differences under
// the lock. The libmosquitto calls come after it is released, because a callback made from inside
// one may lock the same mutex, which is not recursive.
void XaQuorvsMqttConnection::subscribe()
{
    std::vector<std::pair<QByteArray, int>> add;
    std::vector<QByteArray> drop;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto &[name, topic] : topics) {
            const auto found = subscribed.find(name);
            // A topic is sent again when a new channel raises its QoS: subscribed at 0 and now
            // wanted at 1, it goes out once more with 1. A lower wish changes nothing.
            if (found == subscribed.end() || found->second < topic.qos) {
                add.emplace_back(name.toUtf8(), topic.qos);
                subscribed[name] = topic.qos;
            }
        }
        for (auto it = subscribed.begin(); it != subscribed.end();) {
            if (topics.count(it->first) == 0) {
                drop.push_back(it->first.toUtf8());
                it = subscribed.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto &[name, qos] : add)
        mosquitto_subscribe(client, nullptr, name.constData(), qos);
    for (const QByteArray &name : drop)
        mosquitto_unsubscribe(client, nullptr, name.constData());
}

void XaQuorvsMqttConnection::lost(const QString &why)
{
    std::vector<std::shared_ptr<Channel>> channels;
    QString stateError;
    quint64 number = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // With no reason given and the connection already marked as down, there is no change to
        // show, so no state number is used up.
        if (!connected && why.isEmpty())
            return;
        connected = false;
        subscribed.clear();
        if (!why.isEmpty())
            error = why;
        stateError = error;
        number = ++stateNumber;
        // The copied shared pointers keep the channels alive after the lock is released. The sinks
        // must be called without it, since a sink may end its subscription and so enter remove(),
        // which locks the same mutex.
        channels = allChannels();
    }
    for (const auto &channel : channels)
        showState(*channel, false, stateError, number);
}

void XaQuorvsMqttConnection::add(const std::shared_ptr<Channel> &channel)
{
    bool isConnected = false;
    QString stateError;
    quint64 state = 0;
    bool hasLatest = false;
    QByteArray latest;
    quint64 latestNumber = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        Topic &topic = topics[channel->address.topic];
        topic.channels.push_back(channel);
        // A new topic starts at -1, so its first channel sets the QoS even when that is 0. Later
        // channels can only raise it.
        topic.qos = std::max(topic.qos, channel->address.qos);
        isConnected = connected;
        stateError = error;
        state = stateNumber;
        hasLatest = topic.hasLatest;
        latest = topic.latest;
        latestNumber = topic.latestNumber;
    }
    wake();
    // The network thread may show a newer state or message meanwhile: the
    // numbers keep these from replacing it.
    showState(*channel, isConnected, stateError, state);
    if (hasLatest)
        showMessage(*channel, latest, latestNumber);
}

void XaQuorvsMqttConnection::remove(const std::shared_ptr<Channel> &channel)
{
    {
        // Taking the channel's mutex waits for a sink call running on another thread, and after
        // that alive stops further ones. It is released before the connection's mutex is taken, so
        // the two are not nested here.
        const std::lock_guard<std::recursive_mutex> lock(channel->mutex);
        channel->alive = false;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const auto found = topics.find(channel->address.topic);
        if (found == topics.end())
            return;
        auto &channels = found->second.channels;
        channels.erase(std::remove(channels.begin(), channels.end(), channel), channels.end());
        if (!channels.empty())
            return;
        // The stored latest message goes with the topic. The unsubscribe itself is left to the
        // network thread, which finds the topic missing from the map.
        topics.erase(found);
    }
    wake();
}

// Does no locking itself: the caller must hold the connection's mutex.
std::vector<std::shared_ptr<XaQuorvsMqttConnection::Channel>> XaQuorvsMqttConnection::allChannels()
{
    std::vector<std::shared_ptr<Channel>> all;
    for (const auto &[name, topic] : topics)
        all.insert(all.end(), topic.channels.begin(), topic.channels.end());
    return all;
}

void XaQuorvsMqttConnection::showState(Channel &channel, bool connected, const QString &error,
                                       quint64 number)
{
    const std::lock_guard<std::recursive_mutex> lock(channel.mutex);
    // An equal number passes, because the state before the first change has number 0, as has a new
    // channel, and must still be shown. If add() read state 3 and the network thread has shown 4
    // since, 3 is dropped.
    if (!channel.alive || number < channel.stateShown)
        return;
    channel.stateShown = number;
    if (!error.isEmpty()) {
        channel.sink->setError(error);
        channel.errorShown = true;
        return;
    }
    channel.sink->setConnected(connected);
    if (channel.errorShown) {
        channel.errorShown = false;
        channel.sink->setError(QString());
    }
}

void XaQuorvsMqttConnection::showMessage(Channel &channel, const QByteArray &payload,
                                         quint64 number)
{
    // Parsed before the lock is taken, which is possible because the channel's address is const.
    const XaQuorvsMqttReading reading = read(channel.address, payload);
    const std::lock_guard<std::recursive_mutex> lock(channel.mutex);
    // An equal number is dropped here, unlike in showState(): messages count from 1, so 0 means
    // none shown yet, and a message that reaches a channel through both add() and onMessage() is
    // shown once.
    if (!channel.alive || number <= channel.messageShown)
        return;
    channel.messageShown = number;
    switch (reading.kind) {
    case XaQuorvsMqttReading::Error:
        // The last good value stays; the error says why this one is not shown.
        channel.sink->setError(reading.text);
        channel.errorShown = true;
        return;
    case XaQuorvsMqttReading::Integer:
        channel.sink->setInteger(reading.integer);
        break;
    case XaQuorvsMqttReading::Unsigned:
        channel.sink->setUnsigned(reading.unsignedInteger);
        break;
    case XaQuorvsMqttReading::Floating:
        channel.sink->setFloating(reading.floating);
        break;
    case XaQuorvsMqttReading::Text:
        channel.sink->setText(reading.text);
        break;
    }
    if (channel.errorShown) {
        channel.errorShown = false;
        channel.sink->setError(QString());
    }
}

void XaQuorvsMqttConnection::onConnect(mosquitto *, void *self, int code)
{
    if (!self)
        return;
    // This pointer keeps the connection alive to the end of the callback even if a sink call
    // releases the last other owner. The destructor then runs on the network thread and takes its
    // detaching branch.
    const std::shared_ptr<XaQuorvsMqttConnection> connection =
        static_cast<XaQuorvsMqttConnection *>(self)->weak_from_this().lock();
    if (!connection)
        return;
    std::vector<std::shared_ptr<Channel>> channels;
    QString stateError;
    bool isConnected = false;
    quint64 number = 0;
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        // The broker has answered, so an earlier handshake failure no longer applies, and onLog()
        // can record a new reason.
        connection->tlsError.clear();
        connection->subscribed.clear();
        if (code == 0) {
            connection->connected = true;
            connection->error.clear();
        } else {
            connection->connected = false;
            connection->error = QStringLiteral("the broker refused the connection: %1") .arg(
                QString::fromUtf8(mosquitto_connack_string(code)));
        }
        isConnected = connection->connected;
        stateError = connection->error;
        number = ++connection->stateNumber;
        channels = connection->allChannels();
    }
    if (isConnected)
        connection->subscribe();
    for (const auto &channel : channels)
        showState(*channel, isConnected, stateError, number);
}

void XaQuorvsMqttConnection::onDisconnect(mosquitto *, void *self, int code)
{
    if (!self || code == 0)
        return;
    const std::shared_ptr<XaQuorvsMqttConnection> connection =
        static_cast<XaQuorvsMqttConnection *>(self)->weak_from_this().lock();
    if (!connection)
        return;
    std::vector<std::shared_ptr<Channel>> channels;
    QString stateError;
    quint64 number = 0;
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        connection->connected = false;
        connection->subscribed.clear();
        // A refusal stays shown until a connection is accepted; a failed TLS
        // handshake shows OpenSSL's reason.
        if (!connection->tlsError.isEmpty())
            connection->error = QStringLiteral("TLS: %1").arg(connection->tlsError);
        stateError = connection->error;
        number = ++connection->stateNumber;
        channels = connection->allChannels();
    }
    for (const auto &channel : channels)
        showState(*channel, false, stateError, number);
}

void XaQuorvsMqttConnection::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    if (!self || !message || !message->topic)
        return;
    const std::shared_ptr<XaQuorvsMqttConnection> connection =
        static_cast<XaQuorvsMqttConnection *>(self)->weak_from_this().lock();
    if (!connection)
        return;
    const QString name = QString::fromUtf8(message->topic);
    // Copies the bytes, since libmosquitto owns the message only for the length of the callback. A
    // message without a payload becomes an empty array.
    const QByteArray payload(static_cast<const char *>(message->payload),
                             message->payload ? message->payloadlen : 0);
    std::vector<std::shared_ptr<Channel>> channels;
    quint64 number = 0;
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        const auto found = connection->topics.find(name);
        if (found != connection->topics.end()) {
            found->second.hasLatest = true;
            // Kept even after it has been shown, so that add() can give it to a channel that joins
            // the topic later.
            found->second.latest = payload;
            number = ++found->second.latestNumber;
            channels = found->second.channels;
        }
    }
    for (const auto &channel : channels)
        showMessage(*channel, payload, number);
}

void XaQuorvsMqttConnection::onLog(mosquitto *, void *self, int level, const char *text)
{
    // Only the reason of a failed TLS handshake is kept, and shown on every
    // channel: libmosquitto gives up the connection without a disconnection
    // callback then. Nothing is written to any log.
    if (!self || level != MOSQ_LOG_ERR || !text)
        return;
    QString line = QString::fromUtf8(text);
    if (line.startsWith(QLatin1String("OpenSSL Error"))) {
        // Keeps what follows the last colon: "OpenSSL Error[0]: error:SSL routines::certificate
        // verify failed" becomes "certificate verify failed". The other form keeps everything
        // after its first ": ".
        const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
        line = line.mid(colon + 1).trimmed();
    } else if (line.contains(QLatin1String("verification failed"))) {
        line = line.section(QLatin1String(": "), 1).trimmed();
    } else {
        return;
    }
    if (line.endsWith(QLatin1Char('.')))
        line.chop(1);
    const std::shared_ptr<XaQuorvsMqttConnection> connection =
        static_cast<XaQuorvsMqttConnection *>(self)->weak_from_this().lock();
    if (!connection)
        return;
    std::vector<std::shared_ptr<Channel>> channels;
    QString stateError;
    quint64 number = 0;
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        // The first reason of an attempt is the most telling.
        if (!connection->tlsError.isEmpty())
            return;
        connection->tlsError = line;
        connection->connected = false;
        connection->error = QStringLiteral("TLS: %1").arg(line);
        stateError = connection->error;
        number = ++connection->stateNumber;
        channels = connection->allChannels();
    }
    for (const auto &channel : channels)
        showState(*channel, false, stateError, number);
}
