// SPDX-License-Identifier: MIT
#include "XaQuorvsMqttConnection.h"

#include "XaQuorvsChannelSource.h"
#include "XaQuorvsMqttPayload.h"

#include <mosquitto.h>

#include <QFile>

#include <thread>

namespace {

// The connection whose callback runs on this thread, if any: its last
// release there must not wait for its own thread.
thread_local const XaQuorvsMqttConnection *callbackOf = nullptr;

struct Registry
{
    std::mutex mutex;
    std::map<QString, std::weak_ptr<XaQuorvsMqttConnection>> connections;
};

Registry &registry()
{
    static Registry *const instance = new Registry;
    return *instance;
}

XaQuorvsMqttReading read(const XaQuorvsMqttAddress &address, const QByteArray &payload)
{
    if (address.json)
        return XaQuorvsMqttPayload::parseJson(payload, address.pointer, address.text);
    if (address.text)
        return XaQuorvsMqttPayload::parseText(payload);
    return XaQuorvsMqttPayload::parseNumber(payload);
}

// libmosquitto pings after keepalive seconds of silence and gives up one
// keepalive later: three quarters of the asked keepalive end a silent
// connection within one and a half (libmosquitto's minimum is 5 seconds).
int clientKeepalive(int keepalive)
{
    return std::max(5, keepalive * 3 / 4);
}

}   // namespace

std::shared_ptr<XaQuorvsMqttConnection>
XaQuorvsMqttConnection::get(const XaQuorvsMqttAddress &address, QString *error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mosquitto_lib_init(); });

    Registry &shared = registry();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    for (auto it = shared.connections.begin(); it != shared.connections.end();) {
        if (it->second.expired())
            it = shared.connections.erase(it);
        else
            ++it;
    }
    const QString key = address.connectionKey();
    if (const auto found = shared.connections.find(key); found != shared.connections.end())
        return found->second.lock();
    QString password;
    if (!XaQuorvsMqttCredentials::password(address, &password, error))
        return nullptr;
    auto connection = std::make_shared<XaQuorvsMqttConnection>(address);
    if (!connection->start(password, error))
        return nullptr;
    shared.connections[key] = connection;
    return connection;
}

XaQuorvsMqttConnection::XaQuorvsMqttConnection(const XaQuorvsMqttAddress &address)
    : address(address)
{}

bool XaQuorvsMqttConnection::start(const QString &password, QString *error)
{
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
    // Whole seconds in libmosquitto: 1 s, then growing to 10 s.
    mosquitto_reconnect_delay_set(client, 1, 10, true);
    const QByteArray host = address.host.toUtf8();
    const int code = mosquitto_connect_async(client, host.constData(), address.port,
                                             clientKeepalive(address.keepalive));
    if (code == MOSQ_ERR_EAI) {
        *error = QStringLiteral("unknown host %1").arg(address.host);
        return false;
    }
    // A refused first connection is retried by the network thread; a failed
    // TLS handshake has set the error already.
    if (code != MOSQ_ERR_SUCCESS && code != MOSQ_ERR_ERRNO && code != MOSQ_ERR_TLS) {
        *error = QString::fromUtf8(mosquitto_strerror(code));
        return false;
    }
    if (mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS) {
        *error = QStringLiteral("cannot start the MQTT network thread");
        return false;
    }
    threadStarted = true;
    return true;
}

XaQuorvsMqttConnection::~XaQuorvsMqttConnection()
{
    if (!client)
        return;
    mosquitto *const ending = client;
    if (!threadStarted) {
        mosquitto_destroy(ending);
        return;
    }
    mosquitto_disconnect(ending);
    if (callbackOf == this) {
        // Released inside one of its own callbacks: the network thread ends
        // after it returns, so another thread waits for it.
        mosquitto_user_data_set(ending, nullptr);
        std::thread([ending] {
            mosquitto_loop_stop(ending, false);
            mosquitto_destroy(ending);
        }).detach();
        return;
    }
    mosquitto_loop_stop(ending, false);
    mosquitto_destroy(ending);
}

void XaQuorvsMqttConnection::add(const std::shared_ptr<Channel> &channel)
{
    bool isConnected = false;
    QString stateError;
    bool hasLatest = false;
    QByteArray latest;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        Topic &topic = topics[channel->address.topic];
        topic.channels.push_back(channel);
        if (channel->address.qos > topic.qos) {
            topic.qos = channel->address.qos;
            if (connected) {
                const QByteArray name = channel->address.topic.toUtf8();
                mosquitto_subscribe(client, nullptr, name.constData(), topic.qos);
            }
        }
        isConnected = connected;
        stateError = error;
        hasLatest = topic.hasLatest;
        latest = topic.latest;
    }
    showState(*channel, isConnected, stateError);
    if (hasLatest)
        showMessage(*channel, latest);
}

void XaQuorvsMqttConnection::remove(const std::shared_ptr<Channel> &channel)
{
    {
        const std::lock_guard<std::recursive_mutex> lock(channel->mutex);
        channel->alive = false;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = topics.find(channel->address.topic);
    if (found == topics.end())
        return;
    auto &channels = found->second.channels;
    channels.erase(std::remove(channels.begin(), channels.end(), channel), channels.end());
    if (channels.empty()) {
        if (connected) {
            const QByteArray name = found->first.toUtf8();
            mosquitto_unsubscribe(client, nullptr, name.constData());
        }
        topics.erase(found);
    }
}

std::vector<std::shared_ptr<XaQuorvsMqttConnection::Channel>> XaQuorvsMqttConnection::allChannels()
{
    std::vector<std::shared_ptr<Channel>> all;
    for (const auto &[name, topic] : topics)
        all.insert(all.end(), topic.channels.begin(), topic.channels.end());
    return all;
}

void XaQuorvsMqttConnection::showState(Channel &channel, bool connected, const QString &error)
{
    const std::lock_guard<std::recursive_mutex> lock(channel.mutex);
    if (!channel.alive)
        return;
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

void XaQuorvsMqttConnection::showMessage(Channel &channel, const QByteArray &payload)
{
    const XaQuorvsMqttReading reading = read(channel.address, payload);
    const std::lock_guard<std::recursive_mutex> lock(channel.mutex);
    if (!channel.alive)
        return;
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
    const std::shared_ptr<XaQuorvsMqttConnection> connection =
        static_cast<XaQuorvsMqttConnection *>(self)->weak_from_this().lock();
    if (!connection)
        return;
    callbackOf = connection.get();
    std::vector<std::shared_ptr<Channel>> channels;
    QString stateError;
    bool isConnected = false;
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        connection->tlsError.clear();
        if (code == 0) {
            connection->connected = true;
            connection->error.clear();
            for (const auto &[name, topic] : connection->topics) {
                const QByteArray bytes = name.toUtf8();
                mosquitto_subscribe(connection->client, nullptr, bytes.constData(), topic.qos);
            }
        } else {
            connection->connected = false;
            connection->error = QStringLiteral("the broker refused the connection: %1") .arg(
                QString::fromUtf8(mosquitto_connack_string(code)));
        }
        isConnected = connection->connected;
        stateError = connection->error;
        channels = connection->allChannels();
    }
    for (const auto &channel : channels)
        showState(*channel, isConnected, stateError);
    callbackOf = nullptr;
}

void XaQuorvsMqttConnection::onDisconnect(mosquitto *, void *self, int code)
{
    if (!self || code == 0)
        return;
    const std::shared_ptr<XaQuorvsMqttConnection> connection =
        static_cast<XaQuorvsMqttConnection *>(self)->weak_from_this().lock();
    if (!connection)
        return;
    callbackOf = connection.get();
    std::vector<std::shared_ptr<Channel>> channels;
    QString stateError;
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        connection->connected = false;
        // A refusal stays shown until a connection is accepted; a failed TLS
        // handshake shows OpenSSL's reason.
        if (!connection->tlsError.isEmpty())
            connection->error = QStringLiteral("TLS: %1").arg(connection->tlsError);
        stateError = connection->error;
        channels = connection->allChannels();
    }
    for (const auto &channel : channels)
        showState(*channel, false, stateError);
    callbackOf = nullptr;
}

void XaQuorvsMqttConnection::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    if (!self || !message || !message->topic)
        return;
    const std::shared_ptr<XaQuorvsMqttConnection> connection =
        static_cast<XaQuorvsMqttConnection *>(self)->weak_from_this().lock();
    if (!connection)
        return;
    callbackOf = connection.get();
    const QString name = QString::fromUtf8(message->topic);
    const QByteArray payload(static_cast<const char *>(message->payload),
                             message->payload ? message->payloadlen : 0);
    std::vector<std::shared_ptr<Channel>> channels;
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        const auto found = connection->topics.find(name);
        if (found != connection->topics.end()) {
            found->second.hasLatest = true;
            found->second.latest = payload;
            channels = found->second.channels;
        }
    }
    for (const auto &channel : channels)
        showMessage(*channel, payload);
    callbackOf = nullptr;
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
    {
        const std::lock_guard<std::mutex> lock(connection->mutex);
        // The first reason of an attempt is the most telling.
        if (!connection->tlsError.isEmpty())
            return;
        connection->tlsError = line;
        connection->connected = false;
        connection->error = QStringLiteral("TLS: %1").arg(line);
        stateError = connection->error;
        channels = connection->allChannels();
    }
    const XaQuorvsMqttConnection *outer = callbackOf;
    callbackOf = connection.get();
    for (const auto &channel : channels)
        showState(*channel, false, stateError);
    callbackOf = outer;
}
