// SPDX-License-Identifier: MIT
// A modbus+tcp:// or modbus+rtu:// address taken apart, and the decoding of
// the registers it names.
#pragma once

#include <QModbusDataUnit>
#include <QString>
#include <QUrl>
#include <QVector>

struct XaQuorvsModbusAddress
{
    enum Type { Bool, Int16, Uint16, Int32, Uint32, Int64, Uint64, Float32, Float64 };

    // The server.
    bool rtu = false;
    QString host;
    int port = 502;
    QString device;
    int baud = 19200;
    int parity = 0;   // QSerialPort::Parity
    int dataBits = 8;
    int stopBits = 1;
    int timeout = 1000;

    // The value.
    int unit = 1;
    QModbusDataUnit::RegisterType table = QModbusDataUnit::HoldingRegisters;
    int address = 0;
    Type type = Uint16;
    bool wordSwap = false;   // CDAB, DCBA
    bool byteSwap = false;   // BADC, DCBA
    int poll = 500;
    bool scaled = false;
    double scale = 1;
    double offset = 0;

    bool parse(const QUrl &url, QString *error);
    // Registers (or bits) the value takes.
    int count() const;
    bool isBitTable() const;
    // What one connection is shared by: the server and its line settings.
    QString serverKey() const;
};

struct XaQuorvsModbusReading
{
    enum Kind { Integer, Unsigned, Floating };
    Kind kind = Integer;
    qint64 integer = 0;
    quint64 unsignedInteger = 0;
    double floating = 0;
};

// The value of address in words (its count() registers, or one bit as 0 or 1).
XaQuorvsModbusReading xaquorvsModbusDecode(const XaQuorvsModbusAddress &address,
                                           const quint16 *words);

// "illegal data address (exception 2)".
QString xaquorvsModbusExceptionText(int code);
