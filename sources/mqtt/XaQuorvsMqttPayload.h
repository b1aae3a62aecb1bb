// SPDX-License-Identifier: MIT
// What one MQTT message means for a channel: a number, a text, or an error
// whose text shows at most the first 40 characters of the payload.
#pragma once

#include <QByteArray>
#include <QString>

struct XaQuorvsMqttReading
{
    enum Kind { Integer, Unsigned, Floating, Text, Error };
    Kind kind = Error;
    qint64 integer = 0;
    quint64 unsignedInteger = 0;
    double floating = 0;
    // The text of a Text reading, or the error of an Error reading.
    QString text;
};

namespace XaQuorvsMqttPayload {

// The first 40 characters of payload, invalid UTF-8 replaced, control
// characters shown as U+FFFD, with an ellipsis where it was cut.
QString excerpt(const QByteArray &payload);

// A number as JSON writes it, or an integer in 0x hexadecimal, with
// surrounding white space allowed.
XaQuorvsMqttReading parseNumber(const QByteArray &payload);

// The value at pointer (RFC 6901) in the JSON document payload: a number,
// or a string read as text (asText) or as a number.
XaQuorvsMqttReading parseJson(const QByteArray &payload, const QString &pointer, bool asText);

// The whole payload as text (UTF-8, invalid sequences replaced).
XaQuorvsMqttReading parseText(const QByteArray &payload);

}   // namespace XaQuorvsMqttPayload
