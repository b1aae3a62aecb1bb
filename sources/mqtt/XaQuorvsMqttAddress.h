// SPDX-License-Identifier: MIT
// An mqtt:// or mqtts:// address taken apart, and the password that goes
// with its broker and user.
#pragma once

#include <QString>
#include <QUrl>

struct XaQuorvsMqttAddress
{
    bool tls = false;
    QString host;
    int port = 1883;
    QString user;
    QString topic;
    int qos = 0;
    int keepalive = 10;
    bool json = false;
    QString pointer;
    bool text = false;
    QString cafile;

    // Reads url; false with *error set where it is malformed. The error never
    // repeats a password.
    bool parse(const QUrl &url, QString *error);

    // What one connection is shared by: broker, user and TLS setting.
    QString connectionKey() const;
};

namespace XaQuorvsMqttCredentials {

// The password of user at the broker of address: the matching line of the
// credentials file, else XAQUORVS_MQTT_PASSWORD, else none (a null text).
// False with *error set where the credentials file may be read by others or
// cannot be read; the error names the file, never a password.
bool password(const XaQuorvsMqttAddress &address, QString *password, QString *error);

}   // namespace XaQuorvsMqttCredentials
