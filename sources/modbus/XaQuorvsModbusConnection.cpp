// SPDX-License-Identifier: MIT
#include "XaQuorvsModbusConnection.h"

#include "XaQuorvsChannelSource.h"

#include <QElapsedTimer>
#include <QModbusReply>
#include <QModbusRtuSerialClient>
#include <QModbusTcpClient>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <thread>

namespace {

// Largest reads of one request, and the gap between two channels' values
// still read in one request rather than two.
constexpr int maxRegisters = 125;
constexpr int maxBits = 2000;
// Bridging a gap costs little: 8 unused registers add 16 bytes to the reply, 64 unused bits add 8.
constexpr int nearRegisters = 8;
constexpr int nearBits = 64;
// Equal to the shortest poll period parse() accepts; a due group waits for the next tick.
constexpr int tickMs = 10;
constexpr int longestBackoff = 10000;

// Holds weak pointers only, so a connection ends with its last Handle and not with the registry.
struct Registry
{
    std::mutex mutex;
    std::map<QString, std::weak_ptr<XaQuorvsModbusConnection::Handle>> connections;
};

Registry &registry()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static Registry *const instance = new Registry;
    return *instance;
}

// Milliseconds from a clock started at the first call. It is used for differences only, so its
// starting point doesn't matter.
qint64 now()
{
    static const QElapsedTimer *const clock = [] {
        auto *timer = new QElapsedTimer;
        timer->start();
        return timer;
    }();
    return clock->elapsed();
}

}   // namespace

std::shared_ptr<XaQuorvsModbusConnection::Handle>
XaQuorvsModbusConnection::get(const XaQuorvsModbusAddress &address)
{
    Registry &shared = registry();
    // Held until the new handle is stored, so that two threads asking for the same new server
    // don't both create a connection.
    const std::lock_guard<std::mutex> lock(shared.mutex);
    // A Handle doesn't remove its own entry when it ends, so expired ones are cleared out here.
    for (auto it = shared.connections.begin(); it != shared.connections.end();) {
        if (it->second.expired())
            it = shared.connections.erase(it);
        else
            ++it;
    }
    const QString key = address.serverKey();
    if (const auto found = shared.connections.find(key); found != shared.connections.end())
        return found->second.lock();
    auto handle = std::make_shared<Handle>(new XaQuorvsModbusConnection(address));
    shared.connections[key] = handle;
    return handle;
}

// Runs on the caller's thread and therefore only moves the connection over and queues start(). The
// client and timer must be created on the thread whose event loop will serve them.
XaQuorvsModbusConnection::Handle::Handle(XaQuorvsModbusConnection *connection)
    : connection(connection)
{
    connection->thread = new QThread;
    connection->thread->setObjectName(QStringLiteral("modbus"));
    connection->moveToThread(connection->thread);
    connection->thread->start();
    QMetaObject::invokeMethod(
        connection, [connection] { connection->start(); }, Qt::QueuedConnection);
}

XaQuorvsModbusConnection::Handle::~Handle()
{
    // The connection and its client end on their thread; the thread is
    // waited for here, or by a helper where this is that thread (a sink
    // call released the last channel).
    QThread *const thread = connection->thread;
    // Queued, so that the destructor runs on the connection's own thread; QThread still carries
    // out pending deferred deletes as it finishes. The connection must not be touched after this,
    // which is why its thread pointer was copied first.
    connection->deleteLater();
    thread->quit();
    // A thread can't wait for its own end, and deleting a QThread that still runs is fatal, so the
    // helper does both once this call has returned to the event loop.
    if (QThread::currentThread() == thread) {
        std::thread([thread] {
            thread->wait();
            delete thread;
        }).detach();
        return;
    }
    thread->wait();
    delete thread;
}

// Runs on the thread that called get(), so it only copies the address; start() does the rest.
XaQuorvsModbusConnection::XaQuorvsModbusConnection(const XaQuorvsModbusAddress &server)
    : server(server)
{}

XaQuorvsModbusConnection::~XaQuorvsModbusConnection()
{
    // The client first, without its signals: they would reach members
    // already gone.
    if (client) {
        client->disconnect(this);
        delete client;
    }
}

// Runs once, on the connection's thread. Everything it creates has this as parent and stays on
// that thread, so client, ticker, queue, inFlight and backoff need no lock.
void XaQuorvsModbusConnection::start()
{
    if (server.rtu) {
        auto *serial = new QModbusRtuSerialClient(this);
        serial->setConnectionParameter(QModbusDevice::SerialPortNameParameter, server.device);
        serial->setConnectionParameter(QModbusDevice::SerialBaudRateParameter, server.baud);
        serial->setConnectionParameter(QModbusDevice::SerialParityParameter, server.parity);
        serial->setConnectionParameter(QModbusDevice::SerialDataBitsParameter, server.dataBits);
        serial->setConnectionParameter(QModbusDevice::SerialStopBitsParameter, server.stopBits);
        client = serial;
    } else {
        auto *tcp = new QModbusTcpClient(this);
        tcp->setConnectionParameter(QModbusDevice::NetworkAddressParameter, server.host);
        tcp->setConnectionParameter(QModbusDevice::NetworkPortParameter, server.port);
        client = tcp;
    }
    client->setTimeout(server.timeout);
    // Without retries a single unanswered request reaches finished() as an error after one
    // timeout, and the server is then shown as disconnected.
    client->setNumberOfRetries(0);
    connect(client, &QModbusDevice::stateChanged, this,
            [this](QModbusDevice::State state) { deviceStateChanged(state); });
    ticker = new QTimer(this);
    ticker->setInterval(tickMs);
    connect(ticker, &QTimer::timeout, this, &XaQuorvsModbusConnection::tick);
    ticker->start();
    connectDevice();
}

void XaQuorvsModbusConnection::connectDevice()
{
    // Cleared first, so that a failure in this very attempt can schedule the next one.
    reconnectPending = false;
    if (client->state() != QModbusDevice::UnconnectedState)
        return;
    // A refused attempt may bring no state change, so it is reported by hand. If the signal came
    // as well, reconnectPending keeps a second timer from starting.
    if (!client->connectDevice())
        deviceStateChanged(QModbusDevice::UnconnectedState);
}

void XaQuorvsModbusConnection::deviceStateChanged(int state)
{
    if (state == QModbusDevice::ConnectedState) {
        backoff = 500;
        showLive(true);
        return;
    }
    if (state != QModbusDevice::UnconnectedState)
        return;
    showLive(false);
    // Dropped requests will never be counted down in finished(). Unless pending is zeroed with
    // them, tick() would take their groups for still waiting and not read them again.
    queue.clear();
    inFlight = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto &[key, group] : groups)
            group.pending = 0;
    }
    if (reconnectPending)
        return;
    // Again after 0.5 s, doubling to 10 s while the server stays away.
    reconnectPending = true;
    QTimer::singleShot(backoff, this, &XaQuorvsModbusConnection::connectDevice);
    // The waits are 500, 1000, 2000, 4000, 8000 and then 10000 ms, as 16000 is capped. A
    // successful connection starts again from 500.
    backoff = std::min(backoff * 2, longestBackoff);
}

void XaQuorvsModbusConnection::add(const std::shared_ptr<Channel> &channel)
{
    bool isLive = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        const XaQuorvsModbusAddress &address = channel->address;
        // Creates the group if this is its first channel. Channels differing in unit, table or
        // poll period never share a request.
        Group &group = groups[GroupKey(address.unit, int(address.table), address.poll)];
        group.channels.push_back(channel);
        // Read at the next tick.
        group.due = 0;
        isLive = live;
    }
    // Called after the lock is released, because the sink may end the subscription, and remove()
    // takes the same mutex, which isn't recursive.
    showState(*channel, isLive);
}

void XaQuorvsModbusConnection::remove(const std::shared_ptr<Channel> &channel)
{
    {
        // Waits for a sink call running on another thread. Once alive is false, requests still
        // holding the channel finish without calling its sink.
        const std::lock_guard<std::recursive_mutex> lock(channel->mutex);
        channel->alive = false;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    const XaQuorvsModbusAddress &address = channel->address;
    const auto found = groups.find(GroupKey(address.unit, int(address.table), address.poll));
    if (found == groups.end())
        return;
    auto &channels = found->second.channels;
    channels.erase(std::remove(channels.begin(), channels.end(), channel), channels.end());
    // A group with replies outstanding is kept for finished() to count down; tick() erases it
    // afterwards.
    if (channels.empty() && found->second.pending == 0)
        groups.erase(found);
}

// Splits one round of a group into requests. Sorting by address lets a single pass decide for each
// channel whether it joins the open request or starts a new one. The group must not be empty, and
// the caller holds mutex.
std::vector<XaQuorvsModbusConnection::Request> XaQuorvsModbusConnection::plan(const GroupKey &key,
                                                                              Group &group)
{
    std::vector<std::shared_ptr<Channel>> channels = group.channels;
    std::sort(channels.begin(), channels.end(),
              [](const auto &a, const auto &b) { return a->address.address < b->address.address; });
    const bool bits = channels.front()->address.isBitTable();
    const int most = bits ? maxBits : maxRegisters;
    const int near = bits ? nearBits : nearRegisters;
    std::vector<Request> requests;
    Request *open = nullptr;
    for (const auto &channel : channels) {
        const int first = channel->address.address;
        const int end = first + channel->address.count();
        bool alone = false;
        {
            const std::lock_guard<std::recursive_mutex> lock(channel->mutex);
            alone = channel->alone;
        }
        // After a request for registers 0 and 1, a channel at 10 still joins (10 <= 0 + 2 + 8) and
        // one at 11 doesn't. The second condition keeps the joined length within one read.
        if (!alone && open && first <= open->start + open->count + near
            && std::max(end, open->start + open->count) - open->start <= most) {
            // The larger end counts, since a short value can lie inside a longer one: a float64 at
            // 10 ends at 14, and a uint16 at 11 must not shorten that.
            open->count = std::max(end, open->start + open->count) - open->start;
            open->channels.push_back(channel);
            continue;
        }
        requests.push_back(Request{key, first, end - first, {channel}});
        // Set anew after every push_back, which may move the elements. After a channel read alone
        // there is no open request, so its neighbours can't be added to it.
        open = alone ? nullptr : &requests.back();
    }
    return requests;
}

void XaQuorvsModbusConnection::tick()
{
    if (!client || client->state() != QModbusDevice::ConnectedState)
        return;
    const qint64 time = now();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto it = groups.begin(); it != groups.end();) {
            Group &group = it->second;
            // Removed channels can leave an empty group behind, and plan() needs at least one
            // channel.
            if (group.channels.empty()) {
                if (group.pending == 0)
                    it = groups.erase(it);
                else
                    ++it;
                continue;
            }
            // A group still waiting for its last round is not asked again:
            // a slow line reads less often instead of queueing without end.
            if (group.pending == 0 && time >= group.due) {
                // Planned afresh each round, so added, removed and newly separated channels take
                // effect without further bookkeeping.
                const std::vector<Request> requests = plan(it->first, group);
                group.pending = int(requests.size());
                // Counted from this tick and not from the old due time, so a delay isn't followed
                // by a burst of missed rounds.
                group.due = time + std::get<2>(it->first);
                queue.insert(queue.end(), requests.begin(), requests.end());
            }
            ++it;
        }
    }
    // Outside the lock, because sendNext() can reach finished() or lineLost() directly, and both
    // take mutex.
    sendNext();
}

void XaQuorvsModbusConnection::sendNext()
{
    // inFlight keeps one request on the line at a time; finished() calls back here for the next.
    if (inFlight || queue.empty() || client->state() != QModbusDevice::ConnectedState)
        return;
    const Request request = queue.front();
    queue.pop_front();
    const QModbusDataUnit unit(QModbusDataUnit::RegisterType(std::get<1>(request.key)),
                               request.start, quint16(request.count));
    QModbusReply *reply = client->sendReadRequest(unit, std::get<0>(request.key));
    if (!reply) {
        lineLost();
        return;
    }
    inFlight = true;
    // A reply that is already finished won't emit its signal again, so it is handled at once.
    if (reply->isFinished()) {
        finished(reply, request);
        return;
    }
    // The request is captured by value, since it has left the queue and the local copy ends with
    // this call.
    connect(reply, &QModbusReply::finished, this,
            [this, reply, request] { finished(reply, request); });
}

void XaQuorvsModbusConnection::finished(QModbusReply *reply, const Request &request)
{
    reply->deleteLater();
    // Cleared before anything else, or the sendNext() at the end would return without sending.
    inFlight = false;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The group may be gone, or its pending already zeroed by a lost connection, so neither is
        // assumed.
        const auto found = groups.find(request.key);
        if (found != groups.end() && found->second.pending > 0)
            --found->second.pending;
    }
    switch (reply->error()) {
    case QModbusDevice::NoError: {
        const QModbusDataUnit result = reply->result();
        // A short reply counts as a lost line; showValue() would otherwise read past the end of
        // the values.
        if (result.valueCount() < qsizetype(request.count)) {
            lineLost();
            return;
        }
        // Needed for a serial line, which stays open through lineLost() and so gets no state
        // change when the server answers again.
        showLive(true);
        const QList<quint16> values = result.values();
        // values holds the whole span read from request.start. For a request from 100, a channel
        // at 104 begins at index 4.
        for (const auto &channel : request.channels)
            showValue(*channel, values.constData() + (channel->address.address - request.start));
        break;
    }
    case QModbusDevice::ProtocolError: {
        if (request.channels.size() > 1) {
            // Asked again one by one, so that the exception reaches only
            // the channels it concerns.
            for (const auto &channel : request.channels) {
                const std::lock_guard<std::recursive_mutex> lock(channel->mutex);
                channel->alone = true;
            }
            // These channels get neither value nor error this round. In the next one plan() gives
            // each its own request, and alone stays set as long as the channel exists.
            break;
        }
        // An exception is still an answer, so the server is reachable and only the channel has an
        // error.
        showLive(true);
        // The exception code is the reply's first data byte. (Not through
        // QModbusPdu::exceptionCode(), which loads the function code with
        // its exception bit as an enumerator it is not.)
        const QByteArray data = reply->rawResult().data();
        const QString text = xaquorvsModbusExceptionText(data.isEmpty() ? 0 : quint8(data.at(0)));
        for (const auto &channel : request.channels)
            showError(*channel, text);
        break;
    }
    default:
        // A timeout or a lost connection: every channel of the server.
        lineLost();
        return;
    }
    sendNext();
}

// Handles a request that failed without a usable answer. For TCP the disconnect at the end leads
// to deviceStateChanged(), which schedules the reconnect.
void XaQuorvsModbusConnection::lineLost()
{
    showLive(false);
    queue.clear();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto &[key, group] : groups)
            group.pending = 0;
    }
    // A TCP connection that timed out is opened anew; a serial line stays
    // open and is asked again at the next poll.
    if (!server.rtu && client->state() == QModbusDevice::ConnectedState)
        client->disconnectDevice();
}

void XaQuorvsModbusConnection::showLive(bool isLive)
{
    std::vector<std::shared_ptr<Channel>> channels;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Called with each good reply, but sinks hear only of a change.
        if (live == isLive)
            return;
        live = isLive;
        // Copied so that the sinks can be called without the lock; one of them may call remove(),
        // which takes mutex and changes the groups.
        channels = allChannels();
    }
    for (const auto &channel : channels)
        showState(*channel, isLive);
}

// The caller must hold mutex.
std::vector<std::shared_ptr<XaQuorvsModbusConnection::Channel>>
XaQuorvsModbusConnection::allChannels()
{
    std::vector<std::shared_ptr<Channel>> all;
    for (const auto &[key, group] : groups)
        all.insert(all.end(), group.channels.begin(), group.channels.end());
    return all;
}

void XaQuorvsModbusConnection::showState(Channel &channel, bool connected)
{
    const std::lock_guard<std::recursive_mutex> lock(channel.mutex);
    if (channel.alive)
        channel.sink->setConnected(connected);
}

void XaQuorvsModbusConnection::showError(Channel &channel, const QString &error)
{
    const std::lock_guard<std::recursive_mutex> lock(channel.mutex);
    if (!channel.alive)
        return;
    channel.sink->setError(error);
    channel.errorShown = true;
}

void XaQuorvsModbusConnection::showValue(Channel &channel, const quint16 *words)
{
    // Needs no lock, as a channel's address is const.
    const XaQuorvsModbusReading reading = xaquorvsModbusDecode(channel.address, words);
    const std::lock_guard<std::recursive_mutex> lock(channel.mutex);
    if (!channel.alive)
        return;
    switch (reading.kind) {
    case XaQuorvsModbusReading::Integer:
        channel.sink->setInteger(reading.integer);
        break;
    case XaQuorvsModbusReading::Unsigned:
        channel.sink->setUnsigned(reading.unsignedInteger);
        break;
    case XaQuorvsModbusReading::Floating:
        channel.sink->setFloating(reading.floating);
        break;
    }
    // Sent only after showError() has reported something, so a channel without errors doesn't get
    // a setError() call with every value.
    if (channel.errorShown) {
        channel.errorShown = false;
        channel.sink->setError(QString());
    }
}
