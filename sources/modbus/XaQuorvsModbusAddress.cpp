// SPDX-License-Identifier: MIT
#include "XaQuorvsModbusAddress.h"

#include <QSerialPort>
#include <QSet>
#include <QUrlQuery>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Checks a Modbus URL part by part, stores the result in the address's fields, and later turns the
// words read for that address into one number. parse() has to succeed first: the connection code
// shares connections by serverKey(), plans its reads from count() and isBitTable(), and hands the
// received words to xaquorvsModbusDecode(), which relies on the type, swaps and scaling that
// parse() stored. None of this does any I/O. The exception text stands apart and serves replies in
// which the server refused a request.
bool readInteger(const QString &text, qint64 low, qint64 high, int *value)
{
    bool ok = false;
    // Read as 64 bits, so that 4294967297 fails the range check below instead of wrapping to 1 in
    // an int.
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < low || number > high)
        return false;
    *value = int(number);
    return true;
}

}   // namespace

// Fields are written as each part is accepted, so after false the address may be half filled and
// must not be used. *error is written only on failure. Options missing from the query keep the
// value they had, which in a fresh address is the member default.
bool XaQuorvsModbusAddress::parse(const QUrl &url, QString *error)
{
    if (!url.isValid()) {
        *error = QStringLiteral("malformed address");
        return false;
    }
    if (url.hasFragment() || !url.userInfo().isEmpty()) {
        *error = QStringLiteral("no fragment or user in a Modbus address");
        return false;
    }
    // Only modbus+rtu selects the serial form; any other scheme is read in the TCP form.
    rtu = url.scheme().compare(QLatin1String("modbus+rtu"), Qt::CaseInsensitive) == 0;
    QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    // The leading empty segment; UNIT/TABLE/ADDRESS at the end.
    if (segments.size() < 4 || !segments.first().isEmpty()) {
        *error = rtu ? QStringLiteral("expected modbus+rtu:///DEVICE/UNIT/TABLE/ADDRESS")
                     : QStringLiteral("expected modbus+tcp://HOST[:PORT]/UNIT/TABLE/ADDRESS");
        return false;
    }
    // Taken from the end, because a serial device path may itself contain slashes:
    // /dev/ttyS0/1/holding/100 leaves "", "dev" and "ttyS0" in segments.
    const QString addressText = segments.takeLast();
    const QString tableText = segments.takeLast();
    const QString unitText = segments.takeLast();
    if (rtu) {
        if (!url.host().isEmpty() || url.port() != -1) {
            *error = QStringLiteral("a serial line has no host: modbus+rtu:///DEVICE/...");
            return false;
        }
        // The empty first segment gives the joined path its leading slash back: /dev/ttyS0. If it
        // is the only one left, the result is empty and is refused below.
        device = segments.join(QLatin1Char('/'));
        if (device.isEmpty()) {
            *error = QStringLiteral("no serial device in the address");
            return false;
        }
    } else {
        // With TCP only the empty first segment may remain; anything more means extra path parts
        // before UNIT.
        host = url.host();
        if (host.isEmpty() || segments.size() != 1) {
            *error = QStringLiteral("expected modbus+tcp://HOST[:PORT]/UNIT/TABLE/ADDRESS");
            return false;
        }
        port = url.port(502);
    }
    if (!readInteger(unitText, 0, 255, &unit)) {
        *error = QStringLiteral("unit must be 0 to 255");
        return false;
    }
    if (tableText == QLatin1String("coil"))
        table = QModbusDataUnit::Coils;
    else if (tableText == QLatin1String("discrete"))
        table = QModbusDataUnit::DiscreteInputs;
    else if (tableText == QLatin1String("input"))
        table = QModbusDataUnit::InputRegisters;
    else if (tableText == QLatin1String("holding"))
        table = QModbusDataUnit::HoldingRegisters;
    else {
        *error = QStringLiteral("table must be coil, discrete, input or holding");
        return false;
    }
    if (!readInteger(addressText, 0, 65535, &address)) {
        *error = QStringLiteral("address must be 0 to 65535 (0-based)");
        return false;
    }
    // Set before the query is read, so that type= can override it. A bit table with an overriding
    // type other than bool is refused after the loop.
    type = isBitTable() ? Bool : Uint16;

    const QUrlQuery query(url);
    QSet<QString> seen;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        if (seen.contains(name)) {
            *error = QStringLiteral("parameter %1 given twice").arg(name);
            return false;
        }
        seen.insert(name);
        if (name == QLatin1String("type")) {
            // The order must match enum Type, since the position found here is cast to it: "int32"
            // is at index 3, and Int32 is 3.
            static const QStringList
                names{QStringLiteral("bool"),   QStringLiteral("int16"),
                                                               QStringLiteral("uint16"), QStringLiteral("int32"),
                                                                                                        QStringLiteral("uint32"), QStringLiteral("int64"),
                                                                                                                                                 QStringLiteral("uint64"), QStringLiteral("float32"),
                                                                                                                                                                                          QStringLiteral("float64")};
            const int index = names.indexOf(value);
            if (index < 0) {
                *error = QStringLiteral("type must be one of %1").arg(names.join(QLatin1Char(' ')));
                return false;
            }
            type = Type(index);
        } else if (name == QLatin1String("order")) {
            // The letters are the value's bytes from the most significant, in the order they
            // arrive. 0x11223344 comes as 1122 3344 for ABCD, 3344 1122 for CDAB, 2211 4433 for
            // BADC and 4433 2211 for DCBA.
            if (value == QLatin1String("ABCD")) {
                wordSwap = byteSwap = false;
            } else if (value == QLatin1String("CDAB")) {
                wordSwap = true;
                byteSwap = false;
            } else if (value == QLatin1String("BADC")) {
                wordSwap = false;
                byteSwap = true;
            } else if (value == QLatin1String("DCBA")) {
                wordSwap = byteSwap = true;
            } else {
                *error = QStringLiteral("order must be ABCD, CDAB, BADC or DCBA");
                return false;
            }
        } else if (name == QLatin1String("poll")) {
            if (!readInteger(value, 10, 3600000, &poll)) {
                *error = QStringLiteral("poll must be 10 to 3600000 milliseconds");
                return false;
            }
        } else if (name == QLatin1String("timeout")) {
            if (!readInteger(value, 10, 60000, &timeout)) {
                *error = QStringLiteral("timeout must be 10 to 60000 milliseconds");
                return false;
            }
        } else if (name == QLatin1String("scale") || name == QLatin1String("offset")) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok || !std::isfinite(number)) {
                *error = QStringLiteral("%1 must be a number").arg(name);
                return false;
            }
            (name == QLatin1String("scale") ? scale : offset) = number;
            // Either parameter alone is enough; the other keeps its neutral default of 1 or 0.
            // Even scale=1 makes the decoded value a floating one.
            scaled = true;
        } else if (rtu && name == QLatin1String("baud")) {
            // The serial options are matched only when rtu is set; in a TCP address they end in
            // the unknown parameter error.
            if (!readInteger(value, 50, 4000000, &baud)) {
                *error = QStringLiteral("baud must be 50 to 4000000");
                return false;
            }
        } else if (rtu && name == QLatin1String("parity")) {
            if (value == QLatin1String("none"))
                parity = QSerialPort::NoParity;
            else if (value == QLatin1String("even"))
                parity = QSerialPort::EvenParity;
            else if (value == QLatin1String("odd"))
                parity = QSerialPort::OddParity;
            else {
                *error = QStringLiteral("parity must be none, even or odd");
                return false;
            }
        } else if (rtu && name == QLatin1String("data")) {
            if (!readInteger(value, 5, 8, &dataBits)) {
                *error = QStringLiteral("data must be 5 to 8 bits");
                return false;
            }
        } else if (rtu && name == QLatin1String("stop")) {
            if (!readInteger(value, 1, 2, &stopBits)) {
                *error = QStringLiteral("stop must be 1 or 2 bits");
                return false;
            }
        } else {
            *error = QStringLiteral("unknown parameter %1").arg(name.left(40));
            return false;
        }
    }
    // The member default 0 is NoParity, so a serial address that doesn't name a parity gets even
    // parity here.
    if (rtu && !seen.contains(QStringLiteral("parity")))
        parity = QSerialPort::EvenParity;
    // Checked after the loop, when the type is final. The reverse is allowed: a register read as
    // bool is 1 for any value but 0.
    if (isBitTable() && type != Bool) {
        *error = QStringLiteral("coils and discrete inputs are of type bool");
        return false;
    }
    // count() depends on the final type, so this too waits for the loop. A float64 takes four
    // registers: at 65532 it ends exactly at 65535 and passes, at 65533 it is refused.
    if (address + count() - 1 > 65535) {
        *error = QStringLiteral("the value runs past address 65535");
        return false;
    }
    return true;
}

// A register has 16 bits, so 32-bit types take two and 64-bit types four. A wide type added to the
// enum needs a case here, or it would be planned and decoded as a single word.
int XaQuorvsModbusAddress::count() const
{
    switch (type) {
    case Int32:
    case Uint32:
    case Float32:
        return 2;
    case Int64:
    case Uint64:
    case Float64:
        return 4;
    default:
        return 1;
    }
}

bool XaQuorvsModbusAddress::isBitTable() const
{
    return table == QModbusDataUnit::Coils || table == QModbusDataUnit::DiscreteInputs;
}

// Addresses with equal keys get the same connection, so whatever start() sets on the client has to
// be part of the key. Unit, table, address and poll are left out because one connection serves
// many of them.
QString XaQuorvsModbusAddress::serverKey() const
{
    if (rtu)
        return QStringLiteral("rtu|%1|%2|%3|%4|%5|%6")
                                  .arg(device)
                                  .arg(baud)
                                  .arg(parity)
                                  .arg(dataBits)
                                  .arg(stopBits)
                                  .arg(timeout);
    // Host names don't depend on case, so PLC and plc share one connection.
    return QStringLiteral("tcp|%1|%2|%3").arg(host.toLower()).arg(port).arg(timeout);
}

// words must hold at least count() entries. They are first joined into raw, then read as the type,
// and last scaled; kind tells which field of the result is valid.
XaQuorvsModbusReading xaquorvsModbusDecode(const XaQuorvsModbusAddress &address,
                                           const quint16 *words)
{
    XaQuorvsModbusReading reading;
    const int count = address.count();
    // The words in the order of significance, most significant first: a
    // swapped word order reverses all of them (two or four).
    quint64 raw = 0;
    for (int i = 0; i < count; ++i) {
        // With two swapped words, i = 0 takes words[1] and i = 1 takes words[0].
        quint16 word = words[address.wordSwap ? count - 1 - i : i];
        if (address.byteSwap)
            word = quint16((word >> 8) | (word << 8));
        // Words 0x0001 and 0x0002 become 0x00010002, which is 65538.
        raw = (raw << 16) | word;
    }
    double value = 0;
    switch (address.type) {
    case XaQuorvsModbusAddress::Bool:
        // Testing for nonzero makes the byte order irrelevant: a 1 swapped to 0x0100 still gives
        // 1.
        reading.integer = raw != 0 ? 1 : 0;
        value = double(reading.integer);
        break;
    case XaQuorvsModbusAddress::Int16:
        // Narrowed to 16 bits before widening, so that the sign is carried: 0xFFFE gives -2, not
        // 65534. Int32 below does the same with 32 bits.
        reading.integer = qint16(quint16(raw));
        value = double(reading.integer);
        break;
    case XaQuorvsModbusAddress::Uint16:
    case XaQuorvsModbusAddress::Uint32:
        reading.integer = qint64(raw);
        value = double(reading.integer);
        break;
    case XaQuorvsModbusAddress::Int32:
        reading.integer = qint32(quint32(raw));
        value = double(reading.integer);
        break;
    case XaQuorvsModbusAddress::Int64:
        reading.integer = qint64(raw);
        value = double(reading.integer);
        break;
    case XaQuorvsModbusAddress::Uint64:
        // Only values above the qint64 range are marked Unsigned; smaller ones stay plain integers
        // like those of the other types.
        if (raw > quint64(std::numeric_limits<qint64>::max())) {
            reading.kind = XaQuorvsModbusReading::Unsigned;
            reading.unsignedInteger = raw;
        } else {
            reading.integer = qint64(raw);
        }
        // Taken from raw, since reading.integer is still 0 in the Unsigned case.
        value = double(raw);
        break;
    case XaQuorvsModbusAddress::Float32: {
        const quint32 bits = quint32(raw);
        float number;
        // Copies the bit pattern rather than converting the number: 0x41200000 becomes 10.0.
        std::memcpy(&number, &bits, sizeof number);
        reading.kind = XaQuorvsModbusReading::Floating;
        value = reading.floating = number;
        break;
    }
    case XaQuorvsModbusAddress::Float64: {
        double number;
        std::memcpy(&number, &raw, sizeof number);
        reading.kind = XaQuorvsModbusReading::Floating;
        value = reading.floating = number;
        break;
    }
    }
    // Replaces the kind chosen above, so a scaled integer is reported as floating. With scale 0.1
    // and offset -40, a register of 235 gives -16.5. 64-bit integers beyond 2^53 may lose their
    // last digits on the way through double.
    if (address.scaled) {
        reading.kind = XaQuorvsModbusReading::Floating;
        reading.floating = value * address.scale + address.offset;
    }
    return reading;
}

QString xaquorvsModbusExceptionText(int code)
{
    QString name;
    switch (code) {
    case 1:
        name = QStringLiteral("illegal function");
        break;
    case 2:
        name = QStringLiteral("illegal data address");
        break;
    case 3:
        name = QStringLiteral("illegal data value");
        break;
    case 4:
        name = QStringLiteral("server device failure");
        break;
    case 5:
        name = QStringLiteral("acknowledge");
        break;
    case 6:
        name = QStringLiteral("server device busy");
        break;
    case 8:
        name = QStringLiteral("memory parity error");
        break;
    case 10:
        name = QStringLiteral("gateway path unavailable");
        break;
    case 11:
        name = QStringLiteral("gateway target device failed to respond");
        break;
    default:
        // Codes without a name of their own still show their number: 7 gives "exception (exception
        // 7)".
        name = QStringLiteral("exception");
        break;
    }
    return QStringLiteral("%1 (exception %2)").arg(name).arg(code);
}
