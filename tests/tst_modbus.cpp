// SPDX-License-Identifier: MIT
// The Modbus source plugin against a real server (tests/modbus_server.py on
// pymodbus) that the tests start on a free port of 127.0.0.1, and over a
// serial line made of a pseudo-terminal pair by socat: every type and word
// order, scaling, an exception on one channel only, the server going away and
// coming back, and the number of requests for many registers.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "sourceservers.h"

#include <utility>

using namespace SourceServers;

// Runs Modbus channels against a server process and compares what they show, over TCP and over a
// serial line. The tests that need a server call startServer(), open channels on the address it
// gives, then wait with the QTRY macros, which keep the event loop turning while values and errors
// arrive. The server writes its number of requests to countFile; the tests read it to see that
// polling goes on and how many requests are made, and on the serial line its appearance also tells
// that the server is ready. cleanup() ends the processes after each data row, so no row depends on
// the server of another.
class TestModbus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void badAddresses_data();
    void badAddresses();
    void values_data();
    void values();
    void exceptionOnItsChannelOnly_data();
    void exceptionOnItsChannelOnly();
    void serverRestart_data();
    void serverRestart();
    void requestsForManyRegisters();

private:
    // Starts the server over TCP (a free port, or port) or on the serial
    // line (made first where missing); gives the address's server part,
    // "modbus+tcp://127.0.0.1:PORT" or "modbus+rtu:///…/client".
    QString startServer(const QString &transport, quint16 port = 0);
    qint64 requests() const;
    // The count and when the server wrote it (the file's time, in
    // milliseconds): a rate taken between two of them holds however late
    // the server's last writing was when the file was read.
    std::pair<qint64, qint64> requestsWritten() const;
    // base + "/" + value, on the serial line with the server's settings.
    static QString address(const QString &base, const QString &value);

    // Holds the count file and the two links to the pseudo-terminals. Declared before processes,
    // so it is destroyed after it.
    QTemporaryDir dir;
    Processes processes;
    // Null outside a running test. startServer() asks line for its state, so cleanup() has to
    // clear both pointers once the processes are stopped.
    QProcess *server = nullptr;
    QProcess *line = nullptr;
    QString countFile;
};

void TestModbus::initTestCase()
{
    // A failure in this function keeps Qt Test from running any of the tests.
    QVERIFY(dir.isValid());
    countFile = dir.filePath(QStringLiteral("requests"));
    // The path has to be added before the schemes are asked for, so that the plugin can be found
    // there. A plugin that does not load then fails here once, not as an odd error in each test.
    QCoreApplication::addLibraryPath(QStringLiteral(XAQUORVS_TEST_PLUGIN_PATH));
    QVERIFY(XaQuorvsChannel::schemes().contains(QLatin1String("modbus+rtu")));
}

void TestModbus::cleanup()
{
    processes.stopAll();
    server = nullptr;
    line = nullptr;
}

// Gives an empty string when the server does not come up in time, which callers must check. Port 0
// picks a free port; serverRestart() passes the earlier port instead, so that the addresses of its
// open channels still lead to the new server. The serial line ignores the port.
QString TestModbus::startServer(const QString &transport, quint16 port)
{
    const QString script = QStringLiteral(XAQUORVS_TEST_SOURCE_DIR "/modbus_server.py");
    if (transport == QLatin1String("tcp")) {
        if (port == 0)
            port = freePort();
        server = processes.start(
            this, QStringLiteral("/usr/bin/python3"),
                                 {script, QStringLiteral("tcp"), QString::number(port), countFile});
        if (!waitForPort(port)) {
            // Gives the server up to two seconds to say why it did not start, so that the reason
            // shows in the test log.
            server->waitForReadyRead(2000);
            qWarning("%s", server->readAll().constData());
            return QString();
        }
        return QStringLiteral("modbus+tcp://127.0.0.1:%1").arg(port);
    }
    const QString serverSide = dir.filePath(QStringLiteral("server"));
    const QString clientSide = dir.filePath(QStringLiteral("client"));
    // A second call within one test finds socat still running and keeps the pair, so a channel's
    // device path stays the same while only the server is replaced.
    if (!line || line->state() != QProcess::Running) {
        // Modbus RTU frames are binary: raw and echo=0 keep the terminal layer from translating
        // bytes, taking some as control characters or sending them back to their writer.
        line = processes.start(
            this, QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + serverSide,
                                                           QStringLiteral("pty,raw,echo=0,link=")
                                                                          + clientSide});
        // socat makes the links some time after it starts. QFile::exists() follows a link, so one
        // whose terminal is gone does not count as present.
        QElapsedTimer timer;
        timer.start();
        while (!(QFile::exists(serverSide) && QFile::exists(clientSide)) && timer.elapsed() < 5000)
            QThread::msleep(20);
    }
    // A count left by an earlier server would end the wait below at once, before the new server is
    // serving.
    QFile::remove(countFile);
    server = processes.start(this,
                             QStringLiteral("/usr/bin/python3"),
                                            {script, QStringLiteral("rtu"), serverSide, countFile});
    // Serving once it writes its count.
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(countFile) && timer.elapsed() < 10000)
        QThread::msleep(20);
    if (!QFile::exists(countFile))
        return QString();
    // clientSide is an absolute path, so its own leading slash makes the third one and leaves the
    // host part of the address empty.
    return QStringLiteral("modbus+rtu://") + clientSide;
}

// Adds the parity to whatever query the value has: "1/coil/0" ends as "1/coil/0?parity=none", and
// "1/input/7?poll=100" as "1/input/7?poll=100&parity=none". TCP addresses get no parity.
QString TestModbus::address(const QString &base, const QString &value)
{
    if (!base.startsWith(QLatin1String("modbus+rtu")))
        return base + QLatin1Char('/') + value;
    return base + QLatin1Char('/') + value
           + (value.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?'))
           + QStringLiteral("parity=none");
}

// Gives -1 when the file cannot be opened, and 0 when its content is not a number, for instance
// when it is empty.
qint64 TestModbus::requests() const
{
    QFile file(countFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().trimmed().toLongLong();
}

std::pair<qint64, qint64> TestModbus::requestsWritten() const
{
    QFile file(countFile);
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    // Taken through the same open file as the count, so that the two belong together.
    const qint64 written = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    return {file.readAll().trimmed().toLongLong(), written};
}

// Each row pairs an address with a part of the error it must give. The port needs no listener,
// since the error is looked for as soon as the channel is opened.
void TestModbus::badAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");
    QTest::newRow("no table") << "modbus+tcp://127.0.0.1:1/1/7"
                              << "expected modbus+tcp://";
    QTest::newRow("table") << "modbus+tcp://127.0.0.1:1/1/register/7"
                           << "table must be";
    QTest::newRow("unit") << "modbus+tcp://127.0.0.1:1/256/holding/7"
                          << "unit must be";
    QTest::newRow("address") << "modbus+tcp://127.0.0.1:1/1/holding/65536"
                             << "address must be";
    QTest::newRow("negative address") << "modbus+tcp://127.0.0.1:1/1/holding/-1"
                                      << "address must be";
    // An int32 takes two registers, here 65535 and 65536, so the start is in range but the end is
    // not.
    QTest::newRow("past the end") << "modbus+tcp://127.0.0.1:1/1/holding/65535?type=int32"
                                  << "past address 65535";
    QTest::newRow("type") << "modbus+tcp://127.0.0.1:1/1/holding/7?type=int8"
                          << "type must be";
    QTest::newRow("coil type") << "modbus+tcp://127.0.0.1:1/1/coil/7?type=int16"
                               << "of type bool";
    QTest::newRow("order") << "modbus+tcp://127.0.0.1:1/1/holding/7?order=ACBD"
                           << "order must be";
    QTest::newRow("poll") << "modbus+tcp://127.0.0.1:1/1/holding/7?poll=0"
                          << "poll must be";
    QTest::newRow("scale") << "modbus+tcp://127.0.0.1:1/1/holding/7?scale=x"
                           << "scale must be";
    QTest::newRow("unknown") << "modbus+tcp://127.0.0.1:1/1/holding/7?baud=9600"
                             << "unknown parameter baud";
    // With two slashes ttyUSB0 is read as a host; a device path needs the third slash.
    QTest::newRow("rtu host") << "modbus+rtu://ttyUSB0/1/holding/7"
                              << "no host";
    // Once unit, table and address are taken from the path, nothing is left to name a device.
    QTest::newRow("rtu no device") << "modbus+rtu:///1/holding/7"
                                   << "no serial device";
    QTest::newRow("rtu parity") << "modbus+rtu:///dev/ttyUSB0/1/holding/7?parity=mark"
                                << "parity must";
    QTest::newRow("rtu stop") << "modbus+rtu:///dev/ttyUSB0/1/holding/7?stop=3"
                              << "stop must";
}

// open() gives a channel even for an address it refuses, and the error is there without the event
// loop having run.
void TestModbus::badAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, error);
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(address);
    QVERIFY(!channel->isConnected());
    QVERIFY2(channel->errorString().contains(error), qPrintable(channel->errorString()));
}

void TestModbus::values_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("value");   // UNIT/TABLE/ADDRESS?QUERY
    QTest::addColumn<QString>("shown");
    struct Row
    {
        const char *name;
        const char *value;
        // The prefix tells the type: i for an integer, u for an unsigned one too large for qint64,
        // f for floating point. A scale makes the result floating, as in -2 * 10 giving f:-20.
        const char *shown;
    };
    // Registers 3000…: 0102 0304 0506 0708; 3010…: FFFE DCBA 9876 5432.
    const Row rows[] = {
        {"uint16", "1/holding/3000", "i:258"},
        {"uint16 BADC", "1/holding/3000?order=BADC", "i:513"},
        {"uint16 CDAB", "1/holding/3000?order=CDAB", "i:258"},
        {"int16", "1/holding/3010?type=int16", "i:-2"},
        {"int16 DCBA", "1/holding/3010?type=int16&order=DCBA", "i:-257"},
        {"uint32 ABCD", "1/holding/3000?type=uint32&order=ABCD", "i:16909060"},
        {"uint32 CDAB", "1/holding/3000?type=uint32&order=CDAB", "i:50594050"},
        {"uint32 BADC", "1/holding/3000?type=uint32&order=BADC", "i:33620995"},
        {"uint32 DCBA", "1/holding/3000?type=uint32&order=DCBA", "i:67305985"},
        {"int32", "1/holding/3010?type=int32", "i:-74566"},
        {"int32 CDAB", "1/holding/3010?type=int32&order=CDAB", "i:-591724546"},
        {"int32 BADC", "1/holding/3010?type=int32&order=BADC", "i:-16794916"},
        {"int64", "1/holding/3010?type=int64", "i:-320255973501902"},
        {"int64 CDAB", "1/holding/3010?type=int64&order=CDAB", "i:6067079284298285054"},
        {"uint64 ABCD", "1/holding/3000?type=uint64", "i:72623859790382856"},
        {"uint64 CDAB", "1/holding/3000?type=uint64&order=CDAB", "i:506660481457717506"},
        {"uint64 BADC", "1/holding/3000?type=uint64&order=BADC", "i:144401074084972551"},
        {"uint64 DCBA", "1/holding/3000?type=uint64&order=DCBA", "i:578437695752307201"},
        {"uint64 above int64", "1/holding/3010?type=uint64", "u:18446423817736049714"},
        {"float32", "1/holding/3020?type=float32", "f:1.5"},
        {"float32 CDAB", "1/holding/3022?type=float32&order=CDAB", "f:1.5"},
        {"float64", "1/holding/3030?type=float64", "f:-2.25"},
        {"float64 DCBA", "1/holding/3034?type=float64&order=DCBA", "f:-2.25"},
        {"bool register", "1/holding/3000?type=bool", "i:1"},
        {"bool zero register", "1/holding/2500?type=bool", "i:0"},
        {"coil on", "1/coil/0", "i:1"},
        {"coil off", "1/coil/1", "i:0"},
        {"discrete", "1/discrete/3", "i:1"},
        {"input", "1/input/7?poll=100", "i:7"},
        {"scale and offset", "1/holding/5?scale=0.5&offset=-1", "f:1.5"},
        {"scaled int16", "1/holding/3010?type=int16&scale=10", "f:-20"},
    };
    // The orders name the bytes as they arrive. From 0102 0304, CDAB swaps the words to 03040102
    // (50594050), BADC the bytes in each word to 02010403 (33620995), and DCBA does both. A single
    // register has no words to swap, so CDAB leaves 258 while BADC gives 0201, or 513.
    for (const char *transport : {"tcp", "rtu"}) {
        for (const Row &row : rows) {
            QTest::addRow("%s %s", transport, row.name)
                << QString::fromLatin1(transport) << QString::fromLatin1(row.value)
                << QString::fromUtf8(row.shown);
        }
    }
}

void TestModbus::values()
{
    QFETCH(QString, transport);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const QString base = startServer(transport);
    QVERIFY(!base.isEmpty());
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(address(base, value));
    // The namespace is needed because the local string shown hides the function of that name.
    QTRY_COMPARE(SourceServers::shown(channel->value()), shown);
    QVERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
}

void TestModbus::exceptionOnItsChannelOnly_data()
{
    QTest::addColumn<QString>("transport");
    QTest::newRow("tcp") << "tcp";
    QTest::newRow("rtu") << "rtu";
}

// Mixes channels that can be read with ones that cannot, at neighbouring addresses, so that a
// refused request covering several of them must not cost the good ones their values.
void TestModbus::exceptionOnItsChannelOnly()
{
    QFETCH(QString, transport);
    const QString base = startServer(transport);
    QVERIFY(!base.isEmpty());
    // Registers end at 3099: 3100 is near enough to be read with 3098 and
    // 3099, and the value at 3099 as uint32 runs past the end.
    const auto good = XaQuorvsChannel::open(
        address(base, QStringLiteral("1/holding/3098?poll=100")));
    const auto last = XaQuorvsChannel::open(
        address(base, QStringLiteral("1/holding/3099?poll=100")));
    const auto beyond = XaQuorvsChannel::open(
        address(base, QStringLiteral("1/holding/3100?poll=100")));
    const auto across = XaQuorvsChannel::open(
        address(base, QStringLiteral("1/holding/3099?poll=100&type=uint32")));
    const auto coil = XaQuorvsChannel::open(address(base, QStringLiteral("1/coil/100?poll=100")));
    const QString illegal = QStringLiteral("illegal data address (exception 2)");
    QTRY_COMPARE(beyond->errorString(), illegal);
    QTRY_COMPARE(across->errorString(), illegal);
    QTRY_COMPARE(coil->errorString(), illegal);
    QTRY_COMPARE(shown(good->value()), QStringLiteral("i:0"));
    QTRY_COMPARE(shown(last->value()), QStringLiteral("i:0"));
    // The good ones stay connected, polled on.
    const qint64 before = requests();
    // Five poll intervals, so the count must have grown if polling goes on after the exceptions.
    QTest::qWait(500);
    QVERIFY(requests() > before);
    QVERIFY2(good->isConnected() && last->isConnected(), qPrintable(good->errorString()));
    QVERIFY(!beyond->isConnected());
    QCOMPARE(beyond->value().type, XaQuorvsChannelValue::Nothing);
}

// Borrows the two transport rows.
void TestModbus::serverRestart_data()
{
    exceptionOnItsChannelOnly_data();
}

void TestModbus::serverRestart()
{
    QFETCH(QString, transport);
    quint16 port = 0;
    QString base = startServer(transport);
    QVERIFY(!base.isEmpty());
    if (transport == QLatin1String("tcp"))
        port = quint16(base.section(QLatin1Char(':'), -1).toUInt());
    // The short poll and timeout let the loss show within the two seconds allowed below.
    const auto a = XaQuorvsChannel::open(
        address(base, QStringLiteral("1/holding/10?poll=100&timeout=300")));
    const auto b = XaQuorvsChannel::open(
        address(base, QStringLiteral("1/coil/3?poll=100&timeout=300")));
    QTRY_COMPARE(shown(a->value()), QStringLiteral("i:10"));
    QTRY_COMPARE(shown(b->value()), QStringLiteral("i:1"));
    QVERIFY(a->isConnected() && b->isConnected());

    // Stops the server only; on the serial line socat runs on, so the device stays in place.
    Processes::stop(server);
    QTRY_VERIFY_WITH_TIMEOUT(!a->isConnected() && !b->isConnected(), 2000);
    // A lost connection leaves the last value readable; only isConnected() tells that it is old.
    QCOMPARE(shown(a->value()), QStringLiteral("i:10"));
    // With no server back yet, further attempts must not make the channel count as connected.
    QTest::qWait(1000);
    QVERIFY(!a->isConnected());
    QVERIFY(!startServer(transport, port).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(a->isConnected() && b->isConnected(), 15000);
    // Being connected is not enough: a growing count shows that requests reach the new server.
    const qint64 before = requests();
    QTRY_VERIFY(requests() > before);
}

void TestModbus::requestsForManyRegisters()
{
    const QString base = startServer(QStringLiteral("tcp"));
    QVERIFY(!base.isEmpty());
    std::vector<std::shared_ptr<XaQuorvsChannel>> channels;
    // The loop variable hides the member function address(), so the address is put together here;
    // over TCP it needs no parity.
    for (int address = 0; address < 1000; ++address)
        channels.push_back(
            XaQuorvsChannel::open(base + QStringLiteral("/1/holding/%1?poll=100").arg(address)));
    // Waits for the last channel first, with a longer limit, as a thousand channels may take a
    // while to get their first values.
    QTRY_VERIFY_WITH_TIMEOUT(channels.back()->value().type != XaQuorvsChannelValue::Nothing, 10000);
    for (int address = 0; address < 1000; ++address)
        QTRY_COMPARE(shown(channels[size_t(address)]->value()),
                     QStringLiteral("i:%1").arg(address));
    // Eight requests of 125 registers every 100 ms: 80 a second, where one
    // request a channel would be 10,000.
    // Counted between two writings of the count, by the server's clock: a
    // server slow to write (a loaded machine) shifts both ends alike.
    const auto [before, from] = requestsWritten();
    QTest::qWait(2000);
    const auto [after, to] = requestsWritten();
    // Also guards the division below against a zero interval. If the second reading fails, its
    // time of -1 makes the difference negative and the check fails too.
    QVERIFY2(before >= 0 && to - from >= 1000,
             qPrintable(QStringLiteral("%1 requests, %2 ms").arg(before).arg(to - from)));
    // 160 requests in 2000 ms give 80; the integer division drops any fraction.
    const qint64 perSecond = (after - before) * 1000 / (to - from);
    const QString counted = QStringLiteral("%1 in %2 ms").arg(after - before).arg(to - from);
    // Under ThreadSanitizer the server's own clock has counted up to 92 a
    // second (187 in 2026 ms), for a cause not yet found: the bound keeps
    // merged requests apart from requests per channel, not from a round
    // more.
    QVERIFY2(perSecond >= 20 && perSecond <= 160, qPrintable(counted));
}

// Makes a QCoreApplication, enough for the event loop the channels need, so the test runs without
// a display.
QTEST_GUILESS_MAIN(TestModbus)
#include "tst_modbus.moc"
