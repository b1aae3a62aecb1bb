// SPDX-License-Identifier: MIT
#include "XaQuorvsMqttAddress.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>

#include <sys/stat.h>

namespace {

// The bounds are inclusive, and value is written only on success, so a refused parameter leaves
// the default in place. Text with anything after the digits, such as "10s", fails in toInt().
bool readInteger(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    *value = number;
    return true;
}

QString credentialsPath()
{
    // An unset and an empty XDG_CONFIG_HOME are treated alike: both fall back to .config in the
    // home directory.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1String("/xaquorvs/credentials");
}

}   // namespace

// Fields are filled in as the checks pass and are not reset first, so parse() needs a freshly made
// address, and one that failed is left half filled. The scheme is read first because the default
// port and the cafile check depend on it.
bool XaQuorvsMqttAddress::parse(const QUrl &url, QString *error)
{
    if (!url.isValid()) {
        *error = QStringLiteral("malformed address");
        return false;
    }
    tls = url.scheme().compare(QLatin1String("mqtts"), Qt::CaseInsensitive) == 0;
    // The second test catches a password that is present but empty: "user:@host" leaves "user:"
    // before the last @, which holds a colon. The colon of a port does not count, as "host:1883"
    // has nothing before an @.
    if (!url.password().isEmpty()
        || url.authority().section(QLatin1Char('@'), 0, -2).contains(QLatin1Char(':'))) {
        *error = QStringLiteral("a password in the address is not accepted: give it in "
                                "XAQUORVS_MQTT_PASSWORD or the credentials file");
        return false;
    }
    host = url.host();
    if (host.isEmpty()) {
        *error = QStringLiteral("no broker host in the address");
        return false;
    }
    port = url.port(tls ? 8883 : 1883);
    // An address without a port has received its scheme's default by now, so this refuses an
    // explicit port 0.
    if (port <= 0) {
        *error = QStringLiteral("port must be 1 to 65535");
        return false;
    }
    user = url.userName();
    if (user.isEmpty())
        user = qEnvironmentVariable("XAQUORVS_MQTT_USERNAME");
    if (url.hasFragment()) {
        *error = QStringLiteral("a fragment or # is not a topic of one value");
        return false;
    }
    // Only the slash that ends the host is dropped: "/a/b" gives the topic "a/b", and "//a" gives
    // "/a". Decoding comes before the wildcard check, so that %2B and %23 are caught there too.
    topic = url.path(QUrl::FullyDecoded).mid(1);
    if (topic.isEmpty()) {
        *error = QStringLiteral("no topic in the address");
        return false;
    }
    if (topic.contains(QLatin1Char('+')) || topic.contains(QLatin1Char('#'))) {
        *error = QStringLiteral("wildcards (+, #) are not a topic of one value");
        return false;
    }
    const QUrlQuery query(url);
    QSet<QString> seen;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        // Without this check the later of two equal parameters would silently win.
        if (seen.contains(name)) {
            *error = QStringLiteral("parameter %1 given twice").arg(name);
            return false;
        }
        seen.insert(name);
        if (name == QLatin1String("qos")) {
            if (!readInteger(value, 0, 1, &qos)) {
                *error = QStringLiteral("qos must be 0 or 1");
                return false;
            }
        } else if (name == QLatin1String("keepalive")) {
            if (!readInteger(value, 5, 65535, &keepalive)) {
                *error = QStringLiteral("keepalive must be 5 to 65535 seconds");
                return false;
            }
        } else if (name == QLatin1String("json")) {
            if (!value.isEmpty() && !value.startsWith(QLatin1Char('/'))) {
                *error = QStringLiteral("json must be a JSON pointer, empty or starting with /");
                return false;
            }
            // A flag of its own is needed because an empty pointer is valid and means the whole
            // document, so pointer alone cannot tell whether json was given.
            json = true;
            pointer = value;
        } else if (name == QLatin1String("payload")) {
            if (value != QLatin1String("text")) {
                *error = QStringLiteral("payload must be text");
                return false;
            }
            text = true;
        } else if (name == QLatin1String("cafile")) {
            if (!tls) {
                *error = QStringLiteral("cafile is for mqtts only");
                return false;
            }
            if (value.isEmpty() || !QFile::exists(value)) {
                *error = QStringLiteral("cafile %1 does not exist").arg(value);
                return false;
            }
            cafile = value;
        } else {
            *error = QStringLiteral("unknown parameter %1").arg(name.left(40));
            return false;
        }
    }
    return true;
}

// The key also holds cafile and keepalive, as both are set per client. Topic, qos and payload
// format are left out, so channels that differ only in those share a connection. The arguments go
// in with one arg() call, so a "%1" inside a user name is not replaced in turn.
QString XaQuorvsMqttAddress::connectionKey() const
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6") .arg(
        tls ? QStringLiteral("mqtts")
            : QStringLiteral("mqtt"), host.toLower(), QString::number(port), user, cafile,
                             QString::number(keepalive));
}

bool XaQuorvsMqttCredentials::password(const XaQuorvsMqttAddress &address, QString *password,
                                       QString *error)
{
    *password = QString();
    const QString path = credentialsPath();
    const QByteArray local = QFile::encodeName(path);
    struct stat status;
    // A file that cannot be examined, a missing one for instance, is no error: the environment
    // variable is tried instead.
    if (::stat(local.constData(), &status) == 0) {
        // Like ssh with a private key: a file others may read is refused.
        if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            *error = QStringLiteral("the credentials file %1 may be read by others: chmod 600 it") .arg(path);
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the credentials file %1").arg(path);
            return false;
        }
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype space = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
            if (space < 0)
                continue;
            const QUrl broker(line.left(space), QUrl::StrictMode);
            const bool tls = broker.scheme() == QLatin1String("mqtts");
            if (!broker.isValid() || (broker.scheme() != QLatin1String("mqtt") && !tls)
                || tls != address.tls
                || broker.host().compare(address.host, Qt::CaseInsensitive) != 0
                || broker.port(tls ? 8883 : 1883) != address.port
                || broker.userName() != address.user)
                continue;
            *password = line.mid(space).trimmed();
            return true;
        }
    }
    if (qEnvironmentVariableIsSet("XAQUORVS_MQTT_PASSWORD"))
        *password = qEnvironmentVariable("XAQUORVS_MQTT_PASSWORD");
    return true;
}
