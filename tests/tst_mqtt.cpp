// SPDX-License-Identifier: MIT
// The MQTT source plugin against a real broker (mosquitto) that each test
// starts on a free port of 127.0.0.1 with a configuration it writes: values
// and their types, JSON pointers, texts, retained messages, bad payloads,
// the broker going away and coming back, a silent broker, passwords and TLS.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "sourceservers.h"

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace SourceServers;

namespace {

// Puts an environment variable back as it was (set or not) when it ends.
class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const char *name)
        : name(name), wasSet(qEnvironmentVariableIsSet(name)), value(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~EnvironmentGuard()
    {
        if (wasSet)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    const char *name;
    bool wasSet;
    QByteArray value;
};

}   // namespace

class TestMqtt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void badAddresses_data();
    void badAddresses();
    void values_data();
    void values();
    void badPayloads_data();
    void badPayloads();
    void retainedAndShared();
    void brokerRestart();
    void silentBroker();
    void passwords_data();
    void passwords();
    void tls_data();
    void tls();

private:
    // Starts mosquitto with a plain listener (and more configuration);
    // gives its port.
    quint16 startBroker(const QByteArray &more = QByteArray(), quint16 port = 0);
    void publish(quint16 port, const QString &topic, const QByteArray &payload, bool retain = false,
                 const QStringList &more = {});
    bool makeCertificate(const QString &name, const QString &subjectAltName, const QString &ca);

    QTemporaryDir dir;
    Processes processes;
    QProcess *broker = nullptr;
    QByteArray brokerConfig;
};

void TestMqtt::initTestCase()
{
    QVERIFY(dir.isValid());
    QCoreApplication::addLibraryPath(QStringLiteral(XAQUORVS_TEST_PLUGIN_PATH));
    QVERIFY(XaQuorvsChannel::schemes().contains(QLatin1String("mqtts")));
    // No credentials of the user running the tests.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qunsetenv("XAQUORVS_MQTT_PASSWORD");
    qunsetenv("XAQUORVS_MQTT_USERNAME");
}

void TestMqtt::cleanup()
{
    processes.stopAll();
    broker = nullptr;
    qunsetenv("XAQUORVS_MQTT_PASSWORD");
    QFile::remove(dir.filePath(QStringLiteral("config/xaquorvs/credentials")));
}

quint16 TestMqtt::startBroker(const QByteArray &more, quint16 port)
{
    if (port == 0)
        port = freePort();
    brokerConfig = "listener " + QByteArray::number(port) + " 127.0.0.1\n"
                   + "persistence false\nlog_type error\n" + more;
    // As root, mosquitto would change to its own user, who cannot read the
    // test's files.
    if (geteuid() == 0)
        brokerConfig += "user root\n";
    const QString config = dir.filePath(QStringLiteral("mosquitto-%1.conf").arg(port));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(brokerConfig) != brokerConfig.size())
        return 0;
    file.close();
    broker = processes.start(this, QStringLiteral("mosquitto"), {QStringLiteral("-c"), config});
    if (!waitForPort(port))
        return 0;
    return port;
}

void TestMqtt::publish(quint16 port, const QString &topic, const QByteArray &payload, bool retain,
                       const QStringList &more)
{
    const QString file = dir.filePath(QStringLiteral("payload"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(payload), payload.size());
    out.close();
    QStringList arguments{
        QStringLiteral("-h"),  QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                                                           QString::number(port), QStringLiteral("-t"),        topic,
                                                                                                                 QStringLiteral("-q"),  QStringLiteral("1")};
    arguments << (payload.isEmpty() ? QStringList{QStringLiteral("-n")}
                                    : QStringList{QStringLiteral("-f"), file});
    if (retain)
        arguments << QStringLiteral("-r");
    arguments << more;
    QByteArray output;
    QVERIFY2(run(QStringLiteral("mosquitto_pub"), arguments, &output), output.constData());
}

void TestMqtt::badAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error");
    QTest::newRow("plus") << "mqtt://127.0.0.1:1/a/+/c"
                          << "wildcards";
    QTest::newRow("encoded plus") << "mqtt://127.0.0.1:1/a/%2B"
                                  << "wildcards";
    QTest::newRow("fragment") << "mqtt://127.0.0.1:1/a#b"
                              << "fragment";
    QTest::newRow("no topic") << "mqtt://127.0.0.1:1/"
                              << "no topic";
    QTest::newRow("unknown parameter") << "mqtt://127.0.0.1:1/a?colour=red"
                                       << "unknown parameter colour";
    QTest::newRow("qos 2") << "mqtt://127.0.0.1:1/a?qos=2"
                           << "qos must be 0 or 1";
    QTest::newRow("keepalive 4") << "mqtt://127.0.0.1:1/a?keepalive=4"
                                 << "keepalive must be";
    QTest::newRow("pointer") << "mqtt://127.0.0.1:1/a?json=a"
                             << "JSON pointer";
    QTest::newRow("payload") << "mqtt://127.0.0.1:1/a?payload=hex"
                             << "payload must be text";
    QTest::newRow("cafile on mqtt") << "mqtt://127.0.0.1:1/a?cafile=/etc/hosts"
                                    << "mqtts only";
    QTest::newRow("twice") << "mqtt://127.0.0.1:1/a?qos=1&qos=0"
                           << "given twice";
    QTest::newRow("password") << "mqtt://ann:Secret123@127.0.0.1:1/a"
                              << "password in the address";
}

void TestMqtt::badAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, error);
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(address);
    QVERIFY(!channel->isConnected());
    QVERIFY2(channel->errorString().contains(error), qPrintable(channel->errorString()));
    QVERIFY(!channel->errorString().contains(QLatin1String("Secret123")));
}

void TestMqtt::values_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("value");
    QTest::newRow("integer") << "" << QByteArray("42") << "i:42";
    QTest::newRow("negative, spaces") << "" << QByteArray(" -17\n") << "i:-17";
    QTest::newRow("int64 low") << "" << QByteArray("-9223372036854775808")
                               << "i:-9223372036854775808";
    QTest::newRow("beyond int64") << "" << QByteArray("18446744073709551615")
                                  << "u:18446744073709551615";
    QTest::newRow("beyond 64 bits")
        << "" << QByteArray("18446744073709551616") << "f:1.8446744073709552e+19";
    QTest::newRow("floating") << "" << QByteArray("2.5") << "f:2.5";
    QTest::newRow("exponent") << "" << QByteArray("-1.5e-3") << "f:-0.0015";
    QTest::newRow("hex") << "" << QByteArray("0x1F") << "i:31";
    QTest::newRow("hex unsigned") << "" << QByteArray("0xFFFFFFFFFFFFFFFF")
                                  << "u:18446744073709551615";
    QTest::newRow("json member") << "?json=/temp" << QByteArray("{\"temp\": 21.5}") << "f:21.5";
    QTest::newRow("json nested") << "?json=/a/b/1" << QByteArray("{\"a\":{\"b\":[1,-7]}}")
                                 << "i:-7";
    QTest::newRow("json escaped") << "?json=/a~1b/c~0d" << QByteArray("{\"a/b\":{\"c~d\":3}}")
                                  << "i:3";
    QTest::newRow("json whole") << "?json=" << QByteArray("12") << "i:12";
    // Written with a fraction or an exponent, a whole number stays floating,
    // as it does without JSON; strings around it are no numbers.
    QTest::newRow("json fraction")
        << "?json=/t" << QByteArray("{\"s\":\"a\\\"1.5\",\"t\": 43.0}") << "f:43";
    QTest::newRow("json exponent") << "?json=/t/0" << QByteArray("{\"t\":[1E2,2.5]}") << "f:100";
    QTest::newRow("json integer beside fractions")
        << "?json=/b" << QByteArray("{\"a\":-0.5e-3,\"s\":\"7.0\",\"b\":7}") << "i:7";
    QTest::newRow("json string number") << "?json=/v" << QByteArray("{\"v\":\"0x10\"}") << "i:16";
    QTest::newRow("json text") << "?json=/s&payload=text" << QByteArray("{\"s\":\"open\"}")
                               << "t:open";
    QTest::newRow("text") << "?payload=text" << QByteArray("Pumpe läuft") << "t:Pumpe läuft";
}

void TestMqtt::values()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, payload);
    QFETCH(QString, value);
    const quint16 port = startBroker("allow_anonymous true\n");
    QVERIFY(port);
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("mqtt://127.0.0.1:%1/plant/line%201/value%2").arg(port).arg(query));
    QTRY_VERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
    // The subscription may follow the connection by a moment.
    QTest::qWait(200);
    publish(port, QStringLiteral("plant/line 1/value"), payload);
    QTRY_COMPARE(shown(channel->value()), value);
    QVERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
}

void TestMqtt::badPayloads_data()
{
    QTest::addColumn<QString>("query");
    // A good payload with %1 for its value, before and after the bad one.
    QTest::addColumn<QString>("good");
    QTest::addColumn<QByteArray>("payload");
    // The value ("i:…", "t:…") or the start of the error it gives.
    QTest::addColumn<QString>("result");
    const QByteArray megabyte(1 << 20, '7');
    QTest::newRow("empty") << ""
                           << "%1" << QByteArray() << "not a number: empty";
    QTest::newRow("1 MB") << ""
                          << "%1" << megabyte << "not a number: 7777777777";
    QTest::newRow("1 MB JSON") << "?json=/a"
                               << "{\"a\":%1}"
                               << (QByteArray("{\"pad\":\"") + megabyte + "\",\"a\":9}") << "i:9";
    QTest::newRow("invalid UTF-8")
        << ""
        << "%1" << QByteArray("\xff\xfe\x80 volts") << "not a number: \uFFFD\uFFFD\uFFFD volts";
    QTest::newRow("NaN") << ""
                         << "%1" << QByteArray("NaN") << "not a number: NaN";
    QTest::newRow("1e999") << ""
                           << "%1" << QByteArray("1e999") << "number out of range: 1e999";
    QTest::newRow("0x") << ""
                        << "%1" << QByteArray("0x") << "not a number: 0x";
    QTest::newRow("hex beyond 64 bits")
        << ""
        << "%1" << QByteArray("0x10000000000000000") << "number out of range";
    QTest::newRow("nested JSON") << "?json=/a"
                                 << "{\"a\":%1}" << QByteArray("{\"a\":{\"b\":[1,2]}}")
                                 << "not a number at /a: {\"b\":[1,2]}";
    QTest::newRow("pointer to nothing")
        << "?json=/a/c"
        << "{\"a\":{\"c\":%1}}" << QByteArray("{\"a\":{\"b\":1}}") << "no value at /a/c";
    QTest::newRow("index past end")
        << "?json=/a/2"
        << "{\"a\":[0,0,%1]}" << QByteArray("{\"a\":[1,2]}") << "no value at /a/2";
    QTest::newRow("not JSON") << "?json=/a"
                              << "{\"a\":%1}" << QByteArray("{\"a\":") << "not JSON";
    QTest::newRow("two JSON values") << "?json="
                                     << "%1" << QByteArray("1,2") << "not JSON";
    QTest::newRow("huge JSON number")
        << "?json=/a"
        << "{\"a\":%1}" << (QByteArray("{\"a\":1") + QByteArray(400, '0') + "}")
        << "not JSON (illegal number)";
    QTest::newRow("JSON null") << "?json=/a"
                               << "{\"a\":%1}" << QByteArray("{\"a\":null}")
                               << "not a number at /a: null";
    QTest::newRow("text in JSON") << "?json=/a"
                                  << "{\"a\":%1}" << QByteArray("{\"a\":\"warm\"}")
                                  << "not a number: warm";
    QTest::newRow("invalid UTF-8 text") << "?payload=text"
                                        << "%1" << QByteArray("a\xff") << "t:a\uFFFD";
}

void TestMqtt::badPayloads()
{
    QFETCH(QString, query);
    QFETCH(QString, good);
    QFETCH(QByteArray, payload);
    QFETCH(QString, result);
    const quint16 port = startBroker("allow_anonymous true\n");
    QVERIFY(port);
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("mqtt://127.0.0.1:%1/bad%2").arg(port).arg(query));
    QTRY_VERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
    QTest::qWait(200);
    // A good value first: an error must leave it in place.
    const QString prefix = query.contains(QLatin1String("text")) ? QStringLiteral("t:")
                                                                 : QStringLiteral("i:");
    publish(port, QStringLiteral("bad"), good.arg(5).toUtf8());
    QTRY_COMPARE(shown(channel->value()), prefix + QStringLiteral("5"));
    publish(port, QStringLiteral("bad"), payload);
    if (result.indexOf(QLatin1Char(':')) == 1) {
        QTRY_COMPARE(shown(channel->value()), result);
        QVERIFY(channel->isConnected());
        return;
    }
    QTRY_VERIFY2(channel->errorString().startsWith(result), qPrintable(channel->errorString()));
    QVERIFY(!channel->isConnected());
    // Never more than 40 characters of the payload.
    QVERIFY2(channel->errorString().size() <= 90, qPrintable(channel->errorString()));
    QCOMPARE(shown(channel->value()), prefix + QStringLiteral("5"));
    // The next good value clears the error.
    publish(port, QStringLiteral("bad"), good.arg(6).toUtf8());
    QTRY_VERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
    QCOMPARE(shown(channel->value()), prefix + QStringLiteral("6"));
}

void TestMqtt::retainedAndShared()
{
    const quint16 port = startBroker("allow_anonymous true\n");
    QVERIFY(port);
    publish(port, QStringLiteral("kept/a"), "11", true);
    publish(port, QStringLiteral("kept/b"), "22", true);
    const QString base = QStringLiteral("mqtt://127.0.0.1:%1/").arg(port);
    std::shared_ptr<XaQuorvsChannel> a = XaQuorvsChannel::open(base + QStringLiteral("kept/a"));
    QTRY_COMPARE(shown(a->value()), QStringLiteral("i:11"));
    // Another channel of the same topic on the shared connection gets the
    // retained value too, though its topic is subscribed already.
    std::shared_ptr<XaQuorvsChannel> a2 = XaQuorvsChannel::open(base
                                                                + QStringLiteral("kept/a?json="));
    QTRY_COMPARE(shown(a2->value()), QStringLiteral("i:11"));
    const std::shared_ptr<XaQuorvsChannel> b = XaQuorvsChannel::open(
        base + QStringLiteral("kept/b?qos=1"));
    QTRY_COMPARE(shown(b->value()), QStringLiteral("i:22"));
    // Closing one channel of a topic leaves the other subscribed; closing
    // the topic's last leaves the other topics.
    a.reset();
    publish(port, QStringLiteral("kept/a"), "12");
    QTRY_COMPARE(shown(a2->value()), QStringLiteral("i:12"));
    a2.reset();
    publish(port, QStringLiteral("kept/b"), "23");
    QTRY_COMPARE(shown(b->value()), QStringLiteral("i:23"));
    // Reopened, the topic is subscribed again.
    a = XaQuorvsChannel::open(base + QStringLiteral("kept/a"));
    QTRY_COMPARE(shown(a->value()), QStringLiteral("i:11"));
}

void TestMqtt::brokerRestart()
{
    const quint16 port = startBroker("allow_anonymous true\n");
    QVERIFY(port);
    const QString base = QStringLiteral("mqtt://127.0.0.1:%1/").arg(port);
    const std::shared_ptr<XaQuorvsChannel> one = XaQuorvsChannel::open(base
                                                                       + QStringLiteral("r/1"));
    const std::shared_ptr<XaQuorvsChannel> two = XaQuorvsChannel::open(base
                                                                       + QStringLiteral("r/2"));
    QTRY_VERIFY(one->isConnected() && two->isConnected());
    QTest::qWait(200);
    publish(port, QStringLiteral("r/1"), "1");
    QTRY_COMPARE(shown(one->value()), QStringLiteral("i:1"));

    QElapsedTimer timer;
    timer.start();
    broker->terminate();
    QVERIFY(broker->waitForFinished(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!one->isConnected() && !two->isConnected(), 2000);
    QVERIFY(timer.elapsed() < 2500);
    QCOMPARE(shown(one->value()), QStringLiteral("i:1"));
    QTest::qWait(3000);
    QVERIFY(!one->isConnected());
    QVERIFY(startBroker("allow_anonymous true\n", port));
    QTRY_VERIFY_WITH_TIMEOUT(one->isConnected() && two->isConnected(), 15000);
    // Subscribed again after the reconnection.
    QTest::qWait(200);
    publish(port, QStringLiteral("r/2"), "2");
    QTRY_COMPARE(shown(two->value()), QStringLiteral("i:2"));
}

// A broker that stops answering (stopped, its connections still open) shows
// as disconnected within one and a half of the keepalive, here its least (5 s),
// and live again once it answers.
void TestMqtt::silentBroker()
{
    const quint16 port = startBroker("allow_anonymous true\n");
    QVERIFY(port);
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("mqtt://127.0.0.1:%1/quiet/value?keepalive=5").arg(port));
    QTRY_VERIFY(channel->isConnected());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(::kill(pid_t(broker->processId()), SIGSTOP), 0);
    // The network thread looks at least once a second.
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isConnected(), 9000);
    QVERIFY2(timer.elapsed() >= 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(::kill(pid_t(broker->processId()), SIGCONT), 0);
    QTRY_VERIFY_WITH_TIMEOUT(channel->isConnected(), 15000);
    QTest::qWait(200);
    publish(port, QStringLiteral("quiet/value"), "5");
    QTRY_COMPARE(shown(channel->value()), QStringLiteral("i:5"));
}

void TestMqtt::passwords_data()
{
    QTest::addColumn<QString>("user");             // in the address
    QTest::addColumn<QString>("environment");      // XAQUORVS_MQTT_PASSWORD
    QTest::addColumn<QByteArray>("credentials");   // the file's line, %1 the port
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("error");   // empty: live
    QTest::newRow("environment") << "ann@"
                                 << "Right pass" << QByteArray() << 0600 << "";
    QTest::newRow("file") << "ann@"
                          << "" << QByteArray("mqtt://ann@127.0.0.1:%1 Right pass\n") << 0600 << "";
    QTest::newRow("file wins") << "ann@"
                               << "Wrong"
                               << QByteArray("# comment\nmqtt://bob@127.0.0.1:%1 Wrong\n"
                                             "mqtt://ann@127.0.0.1:%1 Right pass\n")
                               << 0600 << "";
    QTest::newRow("wrong password") << "ann@"
                                    << "Wrong" << QByteArray() << 0600 << "refused";
    QTest::newRow("no password") << "ann@"
                                 << "" << QByteArray() << 0600 << "refused";
    QTest::newRow("no user") << ""
                             << "Right pass" << QByteArray() << 0600 << "refused";
    QTest::newRow("file others read") << "ann@"
                                      << "" << QByteArray("mqtt://ann@127.0.0.1:%1 Right pass\n")
                                      << 0644 << "may be read by others";
}

void TestMqtt::passwords()
{
    QFETCH(QString, user);
    QFETCH(QString, environment);
    QFETCH(QByteArray, credentials);
    QFETCH(int, mode);
    QFETCH(QString, error);
    const QString passwords = dir.filePath(QStringLiteral("passwords"));
    QFile::remove(passwords);
    QVERIFY(run(QStringLiteral("mosquitto_passwd"),
        {QStringLiteral("-c"), QStringLiteral("-b"), passwords,
                                              QStringLiteral("ann"),
                                                             QStringLiteral("Right pass")}));
    const quint16 port = startBroker("allow_anonymous false\npassword_file " + passwords.toUtf8()
                                     + "\n");
    QVERIFY(port);
    if (!environment.isEmpty())
        qputenv("XAQUORVS_MQTT_PASSWORD", environment.toUtf8());
    if (!credentials.isEmpty()) {
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config/xaquorvs"))));
        QFile file(dir.filePath(QStringLiteral("config/xaquorvs/credentials")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString::fromUtf8(credentials).arg(port).toUtf8());
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::Permissions(
            mode == 0600 ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                         : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther)));
    }
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(
        QStringLiteral("mqtt://") + user + QStringLiteral("127.0.0.1:%1/secret/value").arg(port));
    if (error.isEmpty()) {
        QTRY_VERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
        QTest::qWait(200);
        publish(port,
                QStringLiteral("secret/value"), "3", false,
                    {QStringLiteral("-u"), QStringLiteral("ann"),
                                               QStringLiteral("-P"), QStringLiteral("Right pass")});
        QTRY_COMPARE(shown(channel->value()), QStringLiteral("i:3"));
        return;
    }
    auto watch = std::make_shared<StateWatch>();
    channel->addObserver(watch);
    QTRY_VERIFY2(channel->errorString().contains(error), qPrintable(channel->errorString()));
    QTest::qWait(1500);
    QVERIFY(!watch->everConnected && !channel->isConnected());
    QVERIFY(!channel->errorString().contains(QLatin1String("Right pass")));
    QVERIFY(!channel->errorString().contains(QLatin1String("Wrong")));
    channel->removeObserver(watch.get());
}

bool TestMqtt::makeCertificate(const QString &name, const QString &subjectAltName,
                               const QString &ca)
{
    const QString key = dir.filePath(name + QStringLiteral(".key"));
    const QString pem = dir.filePath(name + QStringLiteral(".pem"));
    const QStringList newKey{QStringLiteral("-newkey"),
        QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"),
                                      QStringLiteral("ec_paramgen_curve:prime256v1"),
                                                     QStringLiteral("-nodes"),
                                                                    QStringLiteral("-keyout"), key};
    QByteArray output;
    if (ca.isEmpty()) {
        const bool made = run(QStringLiteral("openssl"),
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + newKey
                + QStringList{QStringLiteral("-out"), pem,
                    QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-subj"),
                                                 QStringLiteral("/CN=") + name,
                                                     QStringLiteral("-addext"),
                                                         QStringLiteral("basicConstraints=critical,CA:TRUE")},
                                                     &output);
        if (!made)
            qWarning("%s", output.constData());
        return made;
    }
    const QString request = dir.filePath(name + QStringLiteral(".csr"));
    const QString extensions = dir.filePath(name + QStringLiteral(".ext"));
    QFile file(extensions);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("subjectAltName=" + subjectAltName.toUtf8() + "\nbasicConstraints=CA:FALSE\n");
    file.close();
    if (!run(QStringLiteral("openssl"),
                            QStringList{QStringLiteral("req")} + newKey
                                        + QStringList{QStringLiteral("-out"), request,
                                            QStringLiteral("-subj"), QStringLiteral("/CN=") + name},
                                            &output)) {
        qWarning("%s", output.constData());
        return false;
    }
    const bool signed_ = run(QStringLiteral("openssl"),
        {QStringLiteral("x509"),
            QStringLiteral("-req"),
                QStringLiteral("-in"), request,
                    QStringLiteral("-CA"),
                        dir.filePath(
                            ca + QStringLiteral(".pem")),
                            QStringLiteral("-CAkey"),
                                dir.filePath(ca + QStringLiteral(".key")),
                                             QStringLiteral("-CAcreateserial"),
                                                 QStringLiteral("-out"), pem,
                                                     QStringLiteral("-days"),
                                                         QStringLiteral("2"),
                                                                        QStringLiteral("-extfile"),
                                                                                       extensions},
                                                         &output);
    if (!signed_)
        qWarning("%s", output.constData());
    return signed_;
}

void TestMqtt::tls_data()
{
    QTest::addColumn<QString>("certificate");   // the server's
    QTest::addColumn<QString>("cafile");        // the client's; empty: the system's
    QTest::addColumn<QString>("systemStore");   // SSL_CERT_FILE's CA; empty: unset
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("error");   // empty: live
    QTest::newRow("verified") << "server"
                              << "ca"
                              << ""
                              << "127.0.0.1"
                              << "";
    QTest::newRow("unknown CA") << "server"
                                << "otherca"
                                << ""
                                << "127.0.0.1"
                                << "TLS: certificate verify failed";
    QTest::newRow("host name mismatch") << "othername"
                                        << "ca"
                                        << ""
                                        << "127.0.0.1"
                                        << "TLS: host name verification failed";
    // OpenSSL's default paths, which SSL_CERT_FILE and SSL_CERT_DIR move.
    QTest::newRow("system store with the CA") << "server"
                                              << ""
                                              << "ca"
                                              << "localhost"
                                              << "";
    QTest::newRow("system store") << "server"
                                  << ""
                                  << ""
                                  << "localhost"
                                  << "TLS: certificate verify failed";
}

void TestMqtt::tls()
{
    QFETCH(QString, certificate);
    QFETCH(QString, cafile);
    QFETCH(QString, systemStore);
    QFETCH(QString, host);
    QFETCH(QString, error);
    // The system's store as OpenSSL finds it, put back when the row ends,
    // also after a failure.
    const EnvironmentGuard certFile("SSL_CERT_FILE");
    const EnvironmentGuard certDir("SSL_CERT_DIR");
    if (!systemStore.isEmpty())
        qputenv("SSL_CERT_FILE", dir.filePath(systemStore + QStringLiteral(".pem")).toLocal8Bit());
    if (!QFile::exists(dir.filePath(QStringLiteral("ca.pem")))) {
        QVERIFY(makeCertificate(QStringLiteral("ca"), QString(), QString()));
        QVERIFY(makeCertificate(QStringLiteral("otherca"), QString(), QString()));
        const QString names = QStringLiteral("IP:127.0.0.1,DNS:localhost");
        QVERIFY(makeCertificate(QStringLiteral("server"), names, QStringLiteral("ca")));
        QVERIFY(makeCertificate(QStringLiteral("othername"), QStringLiteral("DNS:other.example"),
                                                                            QStringLiteral("ca")));
    }
    const quint16 tlsPort = freePort();
    // The plain listener is the test's own, for publishing.
    const quint16 port = startBroker(
        "allow_anonymous true\nlistener " + QByteArray::number(tlsPort) + " 127.0.0.1\n" + "cafile "
        + dir.filePath(
            QStringLiteral("ca.pem")).toUtf8() + "\n" + "certfile "
            + dir.filePath(certificate + QStringLiteral(".pem")).toUtf8() + "\n" + "keyfile "
                           + dir.filePath(certificate + QStringLiteral(".key")).toUtf8() + "\n");
    QVERIFY(port);
    QVERIFY(waitForPort(tlsPort));
    QString address = QStringLiteral("mqtts://%1:%2/tls/value").arg(host).arg(tlsPort);
    if (!cafile.isEmpty())
        address += QStringLiteral("?cafile=") + dir.filePath(cafile + QStringLiteral(".pem"));
    const std::shared_ptr<XaQuorvsChannel> channel = XaQuorvsChannel::open(address);
    if (error.isEmpty()) {
        QTRY_VERIFY2(channel->isConnected(), qPrintable(channel->errorString()));
        QTest::qWait(200);
        publish(port, QStringLiteral("tls/value"), "8");
        QTRY_COMPARE(shown(channel->value()), QStringLiteral("i:8"));
        return;
    }
    auto watch = std::make_shared<StateWatch>();
    channel->addObserver(watch);
    QTRY_VERIFY2(channel->errorString().contains(error), qPrintable(channel->errorString()));
    publish(port, QStringLiteral("tls/value"), "8", true);
    QTest::qWait(1500);
    QVERIFY(!watch->everConnected && !channel->isConnected());
    QCOMPARE(channel->value().type, XaQuorvsChannelValue::Nothing);
    channel->removeObserver(watch.get());
}

QTEST_GUILESS_MAIN(TestMqtt)
#include "tst_mqtt.moc"
