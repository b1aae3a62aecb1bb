// SPDX-License-Identifier: MIT
// One client connection to a broker, shared by every channel of the same
// broker, user and TLS setting: a libmosquitto client driven by a network
// thread of this class's (poll(), not libmosquitto's select() loop, so any
// descriptor number serves), which connects, reconnects with backoff,
// subscribes the channels' topics and writes their sinks. Every libmosquitto
// call after start() is made on that thread.
#pragma once

#include "XaQuorvsMqttAddress.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct mosquitto;
struct mosquitto_message;
class XaQuorvsChannelSink;

class XaQuorvsMqttConnection : public std::enable_shared_from_this<XaQuorvsMqttConnection>
{
public:
    // One open channel: its sink, written under its own mutex while alive.
    struct Channel
    {
        Channel(XaQuorvsChannelSink *sink, const XaQuorvsMqttAddress &address)
            : sink(sink), address(address)
        {}
        // Recursive: a sink call may release the channel and so end the
        // channel's subscription on the same thread.
        std::recursive_mutex mutex;
        bool alive = true;
        bool errorShown = false;
        // The connection's state and the topic's message last shown, by
        // their numbers: a channel added while the network thread shows a
        // newer state or message keeps the newer one.
        quint64 stateShown = 0;
        quint64 messageShown = 0;
        XaQuorvsChannelSink *const sink;
        const XaQuorvsMqttAddress address;
    };

    // The connection for address's broker, user and TLS setting: the one
    // open already or a new one. Null with *error set where the client cannot
    // be made (credentials, TLS files, an unknown host).
    static std::shared_ptr<XaQuorvsMqttConnection> get(const XaQuorvsMqttAddress &address,
                                                       QString *error);

    explicit XaQuorvsMqttConnection(const XaQuorvsMqttAddress &address);
    ~XaQuorvsMqttConnection();

    // Subscribes channel's topic where no other channel has it, and gives
    // the channel the connection's state and the topic's latest message.
    void add(const std::shared_ptr<Channel> &channel);
    // Ends channel's sink calls (waiting for one in progress on another
    // thread) and unsubscribes its topic where it was the last.
    void remove(const std::shared_ptr<Channel> &channel);

private:
    struct Topic
    {
        std::vector<std::shared_ptr<Channel>> channels;
        int qos = -1;
        bool hasLatest = false;
        QByteArray latest;
        // The number of the latest message, counted from 1.
        quint64 latestNumber = 0;
    };

    struct Control;

    bool start(const QString &password, QString *error);
    // The network thread's loop; ends once control's stop flag is set.
    static void run(mosquitto *client, std::shared_ptr<Control> control,
                    XaQuorvsMqttConnection *self, std::chrono::milliseconds silence);
    // Wakes the network thread to subscribe and unsubscribe topics.
    void wake();
    // Brings the broker's subscriptions in line with the channels' topics
    // (network thread).
    void subscribe();
    // The connection ended on this side: shows it on every channel.
    void lost(const QString &why);
    std::vector<std::shared_ptr<Channel>> allChannels();
    // Shows a state or a message on channel unless it shows a newer one.
    static void showState(Channel &channel, bool connected, const QString &error, quint64 number);
    static void showMessage(Channel &channel, const QByteArray &payload, quint64 number);

    static void onConnect(mosquitto *client, void *self, int code);
    static void onDisconnect(mosquitto *client, void *self, int code);
    static void onMessage(mosquitto *client, void *self, const mosquitto_message *message);
    static void onLog(mosquitto *client, void *self, int level, const char *text);

    const XaQuorvsMqttAddress address;
    mosquitto *client = nullptr;
    std::shared_ptr<Control> control;
    std::thread thread;

    std::mutex mutex;
    std::map<QString, Topic> topics;
    // Topics subscribed on the current connection, with their QoS (network
    // thread).
    std::map<QString, int> subscribed;
    bool connected = false;
    QString error;
    QString tlsError;
    // Counts the changes of connected and error.
    quint64 stateNumber = 0;
};
