// SPDX-License-Identifier: MIT
#include "XaQuorvsMqttPayload.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

namespace {

// Turns the bytes of an MQTT message into a reading, reporting failure as an Error reading instead
// of throwing. Plain numbers are matched against fixed patterns and then converted to the
// narrowest fitting kind: signed, unsigned, then double. JSON is parsed, a pointer is followed to
// one value, and a string found there goes through the plain number path unless text is wanted. A
// JSON number that looks whole is looked up a second time in a marked copy of the payload, to
// learn how it was written.
constexpr int excerptLength = 40;

XaQuorvsMqttReading error(const QString &text)
{
    XaQuorvsMqttReading reading;
    reading.kind = XaQuorvsMqttReading::Error;
    reading.text = text;
    return reading;
}

// A blank payload gets a message of its own, since its excerpt would show nothing.
XaQuorvsMqttReading notANumber(const QByteArray &payload)
{
    if (payload.trimmed().isEmpty())
        return error(QStringLiteral("not a number: empty payload"));
    return error(QStringLiteral("not a number: ") + XaQuorvsMqttPayload::excerpt(payload));
}

// Infinity and NaN become errors here, so a Floating reading made by this function holds a finite
// value.
XaQuorvsMqttReading floating(double value, const QByteArray &payload)
{
    if (!std::isfinite(value))
        return error(QStringLiteral("number out of range: ")
                                    + XaQuorvsMqttPayload::excerpt(payload));
    XaQuorvsMqttReading reading;
    reading.kind = XaQuorvsMqttReading::Floating;
    reading.floating = value;
    return reading;
}

// The payload with each number written with a fraction or an exponent
// (43.0, 1e2) replaced by the string "\u0001": Qt's JSON keeps no difference
// between 43 and 43.0, which the payload's writer made. Strings stay as
// they are.
QByteArray markFractions(const QByteArray &payload)
{
    // This accepts any run of number characters without checking their order. That is enough
    // because parseJson calls writtenWithFraction only after the same payload has parsed as JSON.
    const auto inNumber = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    QByteArray out;
    out.reserve(payload.size());
    bool inString = false;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        const char c = payload.at(i);
        if (inString) {
            out += c;
            // The byte after a backslash is copied along with it, so an escaped quote does not end
            // the string.
            if (c == '\\' && i + 1 < payload.size())
                out += payload.at(++i);
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            bool fraction = false;
            for (; end < payload.size() && inNumber(payload.at(end)); ++end)
                fraction = fraction || payload.at(end) == '.' || payload.at(end) == 'e'
                           || payload.at(end) == 'E';
            out += fraction ? QByteArray("\"\\u0001\"") : payload.mid(i, end - i);
            // Steps back by one because the loop's own increment then moves to the first byte
            // after the number.
            i = end - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Whether the number at pointer was written with a fraction or an exponent.
bool writtenWithFraction(const QByteArray &payload, const QString &pointer);

// Follows an RFC 6901 pointer; false where it leads to nothing.
bool follow(QJsonValue *value, const QString &pointer)
{
    if (pointer.isEmpty())
        return true;
    if (!pointer.startsWith(QLatin1Char('/')))
        return false;
    // Empty tokens are kept, so the pointer "/" looks up the member whose name is empty.
    const QStringList tokens = pointer.mid(1).split(QLatin1Char('/'));
    for (QString token : tokens) {
        // "~1" is "/" and "~0" is "~", in that order.
        token.replace(QLatin1String("~1"), QLatin1String("/"));
        // In the other order "~01" would turn into "~1" and then into "/"; this way it ends as
        // "~1".
        token.replace(QLatin1String("~0"), QLatin1String("~"));
        if (value->isObject()) {
            // The iterator points into this local object, which stays intact while the assignment
            // below overwrites the value it came from.
            const QJsonObject object = value->toObject();
            const auto found = object.constFind(token);
            if (found == object.constEnd())
                return false;
            *value = *found;
        } else if (value->isArray()) {
            // At most nine digits, so toInt cannot overflow. Leading zeros such as "01" are
            // refused, and so is "-".
            static const QRegularExpression index(QStringLiteral("^(0|[1-9][0-9]{0,8})$"));
            const QJsonArray array = value->toArray();
            if (!index.match(token).hasMatch() || token.toInt() >= array.size())
                return false;
            *value = array.at(token.toInt());
        } else {
            // A number, string, boolean or null has no members, so any token left over leads
            // nowhere.
            return false;
        }
    }
    return true;
}

bool writtenWithFraction(const QByteArray &payload, const QString &pointer)
{
    QJsonValue value = QJsonDocument::fromJson('[' + markFractions(payload) + ']').array().at(0);
    return follow(&value, pointer) && value.isString()
           && value.toString() == QString(QChar(0x0001));
}

}   // namespace

QString XaQuorvsMqttPayload::excerpt(const QByteArray &payload)
{
    // Four bytes at most per character: enough to give 40 characters.
    QString text = QString::fromUtf8(payload.left(excerptLength * 4));
    // Must be worked out before truncate discards the length. 40 ASCII characters stay as they
    // are; 41 become 40 and the ellipsis.
    const bool cut = text.size() > excerptLength || payload.size() > excerptLength * 4;
    text.truncate(excerptLength);
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    if (cut)
        text += QChar(0x2026);
    return text;
}

XaQuorvsMqttReading XaQuorvsMqttPayload::parseNumber(const QByteArray &payload)
{
    // The pattern, not Qt's conversion, decides what counts as a number: "05", "+5", ".5" and
    // "nan" are all refused.
    static const QRegularExpression json(
        QStringLiteral("^(-?(?:0|[1-9][0-9]*))(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    static const QRegularExpression hex(QStringLiteral("^(-?)0[xX]([0-9a-fA-F]+)$"));
    const QByteArray trimmed = payload.trimmed();
    // Longer than any number worth reading: not matched at all.
    if (trimmed.size() > 400)
        return notANumber(payload);
    const QString text = QString::fromLatin1(trimmed);
    XaQuorvsMqttReading reading;
    if (const QRegularExpressionMatch match = hex.match(text); match.hasMatch()) {
        bool ok = false;
        const quint64 magnitude = match.captured(2).toULongLong(&ok, 16);
        if (!ok)
            return error(QStringLiteral("number out of range: ") + excerpt(payload));
        if (match.captured(1).isEmpty()) {
            // 0x7FFFFFFFFFFFFFFF is still an Integer; 0x8000000000000000 is the first Unsigned.
            if (magnitude > quint64(std::numeric_limits<qint64>::max())) {
                reading.kind = XaQuorvsMqttReading::Unsigned;
                reading.unsignedInteger = magnitude;
            } else {
                reading.kind = XaQuorvsMqttReading::Integer;
                reading.integer = qint64(magnitude);
            }
            return reading;
        }
        // The negative side reaches one further than the positive, so -0x8000000000000000 is
        // accepted.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return error(QStringLiteral("number out of range: ") + excerpt(payload));
        reading.kind = XaQuorvsMqttReading::Integer;
        // Subtracting in unsigned arithmetic wraps instead of overflowing, which gives the right
        // result even for the lowest qint64, whose magnitude has no positive qint64.
        reading.integer = qint64(0 - magnitude);
        return reading;
    }
    const QRegularExpressionMatch match = json.match(text);
    if (!match.hasMatch())
        return notANumber(payload);
    if (match.captured(2).isEmpty() && match.captured(3).isEmpty()) {
        bool ok = false;
        const qint64 integer = trimmed.toLongLong(&ok);
        if (ok) {
            reading.kind = XaQuorvsMqttReading::Integer;
            reading.integer = integer;
            return reading;
        }
        // Reached when qint64 is too small: 18446744073709551615 still fits here, while
        // 18446744073709551616 goes on to the double.
        const quint64 unsignedInteger = trimmed.toULongLong(&ok);
        if (ok) {
            reading.kind = XaQuorvsMqttReading::Unsigned;
            reading.unsignedInteger = unsignedInteger;
            return reading;
        }
        // Beyond 64 bits: kept as the nearest double.
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // The pattern has already matched, so a failure here is about size, as with 1e999, not about
    // form.
    if (!ok)
        return error(QStringLiteral("number out of range: ") + excerpt(payload));
    return floating(value, payload);
}

XaQuorvsMqttReading XaQuorvsMqttPayload::parseJson(const QByteArray &payload,
                                                   const QString &pointer, bool asText)
{
    // In an array of its own, so that a number or a string alone is a
    // document too.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson('[' + payload + ']', &parseError);
    // The size check catches what the added brackets would let through: "1,2" gives two elements
    // and an empty payload none.
    if (parseError.error != QJsonParseError::NoError || document.array().size() != 1)
        return error(QStringLiteral("not JSON (%1): %2") .arg(
            parseError.error != QJsonParseError::NoError
                ? parseError.errorString()
                : QStringLiteral("not one value"), excerpt(payload)));
    QJsonValue value = document.array().at(0);
    if (!follow(&value, pointer))
        return error(QStringLiteral("no value at %1").arg(pointer.left(excerptLength)));
    XaQuorvsMqttReading reading;
    switch (value.type()) {
    case QJsonValue::Double: {
        const QCborValue number = QCborValue::fromJsonValue(value);
        // Qt has one JSON type for all numbers, so 43.0 may also pass as an integer; the second
        // test makes it Floating while 43 stays Integer. A whole number beyond qint64 becomes
        // Floating too, where parseNumber could give Unsigned.
        if (number.isInteger() && !writtenWithFraction(payload, pointer)) {
            reading.kind = XaQuorvsMqttReading::Integer;
            reading.integer = number.toInteger();
            return reading;
        }
        return floating(value.toDouble(), payload);
    }
    case QJsonValue::Bool:
        reading.kind = XaQuorvsMqttReading::Integer;
        reading.integer = value.toBool() ? 1 : 0;
        return reading;
    case QJsonValue::String:
        // asText matters for strings only; numbers and booleans keep their numeric kinds.
        if (asText) {
            reading.kind = XaQuorvsMqttReading::Text;
            reading.text = value.toString();
            return reading;
        }
        // The string "0x1F" gives 31, and an error quotes this string, not the whole document.
        return parseNumber(value.toString().toUtf8());
    default: {
        // Shows only the value found at the pointer. QJsonDocument holds an object or an array, so
        // null is spelled out.
        const QByteArray shown =
            value.isObject()  ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
            : value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                              : QByteArray("null");
        return error(QStringLiteral("not a number at %1: %2") .arg(pointer.left(excerptLength),
                                                                   excerpt(shown)));
    }
    }
}

// Does not fail or trim: an empty payload gives an empty Text.
XaQuorvsMqttReading XaQuorvsMqttPayload::parseText(const QByteArray &payload)
{
    XaQuorvsMqttReading reading;
    reading.kind = XaQuorvsMqttReading::Text;
    reading.text = QString::fromUtf8(payload);
    return reading;
}
