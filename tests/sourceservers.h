// SPDX-License-Identifier: MIT
// What the source plugin tests share: free ports on 127.0.0.1, servers run
// as child processes that the test object owns (killed in its cleanup, also
// after a failure), and an observer that remembers whether a channel was
// ever connected.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <XaQuorvsChannel.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace SourceServers {

// A port free on 127.0.0.1 a moment ago, below Linux's range of ephemeral
// ports (32768 on): a client that reconnects to a stopped server on an
// ephemeral port may get that very port as its own and connect to itself.
inline quint16 freePort()
{
    static quint32 seed = quint32(QCoreApplication::applicationPid());
    for (int attempt = 0; attempt < 200; ++attempt) {
        seed = seed * 1103515245u + 12345u;
        const quint16 port = quint16(20000 + (seed >> 8) % 12000);
        QTcpServer server;
        if (server.listen(QHostAddress(QStringLiteral("127.0.0.1")), port))
            return port;
    }
    return 0;
}

// Whether something accepts connections on 127.0.0.1:port within ms.
inline bool waitForPort(quint16 port, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
        if (socket.waitForConnected(200)) {
            socket.disconnectFromHost();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// Runs program to its end (at most 20 s); its output in *output.
inline bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The servers one test started, killed by stopAll() (the test's cleanup).
class Processes
{
public:
    QProcess *start(QObject *owner, const QString &program, const QStringList &arguments)
    {
        auto *process = new QProcess(owner);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, arguments);
        process->waitForStarted();
        list.push_back(process);
        return process;
    }
    static void stop(QProcess *process)
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    void stopAll()
    {
        for (QProcess *process : list) {
            stop(process);
            process->deleteLater();
        }
        list.clear();
    }

private:
    std::vector<QProcess *> list;
};

// Remembers whether its channel was ever connected, and its last error.
class StateWatch final : public XaQuorvsChannelObserver
{
public:
    void channelValueChanged(const XaQuorvsChannelValue &) override {}
    void channelStateChanged(bool connected, const QString &) override
    {
        if (connected)
            everConnected = true;
    }
    std::atomic<bool> everConnected{false};
};

inline double toDouble(const XaQuorvsExtended &value)
{
    const int exponent = value.signExponent & 0x7FFF;
    if (exponent == 0 && value.significand == 0)
        return 0;
    const double magnitude = std::ldexp(double(value.significand), exponent - 16383 - 63);
    return (value.signExponent & 0x8000) ? -magnitude : magnitude;
}

// A channel's value as a text to compare: "i:N", "u:N", "f:N" or "t:TEXT".
inline QString shown(const XaQuorvsChannelValue &value)
{
    switch (value.type) {
    case XaQuorvsChannelValue::Integer:
        return QStringLiteral("i:%1").arg(value.integer);
    case XaQuorvsChannelValue::Unsigned:
        return QStringLiteral("u:%1").arg(value.unsignedInteger);
    case XaQuorvsChannelValue::Floating:
        return QStringLiteral("f:%1").arg(toDouble(value.floating), 0, 'g', 17);
    case XaQuorvsChannelValue::Text:
        return QStringLiteral("t:") + value.text;
    case XaQuorvsChannelValue::Nothing:
        break;
    }
    return QStringLiteral("nothing");
}

}   // namespace SourceServers
