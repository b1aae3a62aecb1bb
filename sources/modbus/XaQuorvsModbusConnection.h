// SPDX-License-Identifier: MIT
// One connection to a Modbus server (a TCP server or a serial line), shared
// by every channel of that server: a client on a thread of its own that
// polls the channels' registers, the channels of one unit, table and poll
// period together in as few requests as their addresses allow, one request
// on the line at a time.
#pragma once

#include "XaQuorvsModbusAddress.h"

#include <QObject>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

class QModbusClient;
class QModbusReply;
class QThread;
class QTimer;
class XaQuorvsChannelSink;

class XaQuorvsModbusConnection : public QObject
{
    Q_OBJECT

public:
    // One open channel: its sink, written under its own mutex while alive.
    struct Channel
    {
        Channel(XaQuorvsChannelSink *sink, const XaQuorvsModbusAddress &address)
            : sink(sink), address(address)
        {}
        // Recursive: a sink call may release the channel and so end its
        // subscription on the same thread.
        std::recursive_mutex mutex;
        bool alive = true;
        bool errorShown = false;
        // Read in a request of its own: a request with it and others got an
        // exception, which must reach only the channels it concerns.
        bool alone = false;
        XaQuorvsChannelSink *const sink;
        const XaQuorvsModbusAddress address;
    };

    // Where the connection is owned: ends its thread when released.
    class Handle
    {
    public:
        explicit Handle(XaQuorvsModbusConnection *connection);
        ~Handle();
        XaQuorvsModbusConnection *const connection;
    };

    // The connection to address's server: the one open already or a new one.
    static std::shared_ptr<Handle> get(const XaQuorvsModbusAddress &address);

    // Thread-safe: polls channel from now on, and gives it the state.
    void add(const std::shared_ptr<Channel> &channel);
    // Thread-safe: ends channel's sink calls (waiting for one in progress on
    // another thread) and stops polling it.
    void remove(const std::shared_ptr<Channel> &channel);

private:
    using GroupKey = std::tuple<int, int, int>;   // unit, table, poll
    struct Group
    {
        std::vector<std::shared_ptr<Channel>> channels;
        qint64 due = 0;
        int pending = 0;
    };
    struct Request
    {
        GroupKey key;
        int start = 0;
        int count = 0;
        std::vector<std::shared_ptr<Channel>> channels;
    };

    explicit XaQuorvsModbusConnection(const XaQuorvsModbusAddress &server);
    ~XaQuorvsModbusConnection() override;
    void start();
    void connectDevice();
    void deviceStateChanged(int state);
    void tick();
    void sendNext();
    void finished(QModbusReply *reply, const Request &request);
    void lineLost();
    void showLive(bool live);
    std::vector<Request> plan(const GroupKey &key, Group &group);
    std::vector<std::shared_ptr<Channel>> allChannels();

    static void showState(Channel &channel, bool connected);
    static void showError(Channel &channel, const QString &error);
    static void showValue(Channel &channel, const quint16 *words);

    const XaQuorvsModbusAddress server;
    QThread *thread = nullptr;
    QModbusClient *client = nullptr;
    QTimer *ticker = nullptr;
    int backoff = 500;
    bool reconnectPending = false;
    bool inFlight = false;
    std::deque<Request> queue;

    std::mutex mutex;
    std::map<GroupKey, Group> groups;
    bool live = false;
};
