// SPDX-License-Identifier: MIT
#include "XaQuorvsDisplayLines_p.h"

#include <QLocale>

namespace XaQuorvsText {

QString WithUnits(const QString &text, const QString &units)
{
    // Tested first so that a line without a suffix does not end in a stray blank.
    if (units.isEmpty())
        return text;
    QString line;
    line.reserve(text.size() + 1 + units.size());
    line += text;
    line += QLatin1Char(' ');
    line += units;
    return line;
}

void IntegerDisplay(const IntegerKind &kind, quint8 radix, qint64 value, QString &out)
{
    try {
        // The returned bool is dropped: for a radix above 2 with a value in range, FormatInteger
        // returns false before it writes, and out keeps what the caller had in it.
        FormatInteger(kind, radix, value, out);
    } catch (...) {
        // A literal's data is built into the program, so this needs no memory even when the
        // failure above was an allocation.
        out = QStringLiteral("error");
    }
}

QString FloatingDisplay(const XaQuorvsExtended &value)
{
    // The general notation, without units.
    return FloatingDisplay(value, NumberFormat(), QString()).displayed;
}

DisplayLines FloatingDisplay(const XaQuorvsExtended &value, const NumberFormat &format,
                             const QString &units)
{
    return FloatingDisplay(Read(value), format, units);
}

DisplayLines FloatingDisplay(const Reading &reading, const NumberFormat &format,
                             const QString &units)
{
    // The locale is asked on each call, so a new default QLocale shows in the next line built.
    const FormattedNumber number = FormatNumber(reading, format, QLocale().decimalPoint());
    DisplayLines lines;
    lines.displayed = QStringLiteral("dec : ") + number.number;
    if (number.prefix.isEmpty()) {
        lines.line = WithUnits(lines.displayed, units);
    } else {
        // The prefix joins displayed before line copies it, so that "dec : 12.5 m" and "V" give
        // "dec : 12.5 mV".
        lines.displayed += QLatin1Char(' ') + number.prefix;
        lines.line = lines.displayed + units;
    }
    return lines;
}

const IntegerKind *IntegerKindOf(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::Byte:
        return &Byte;
    case DisplayMode::Word:
        return &Word;
    case DisplayMode::LongWord:
        return &LongWord;
    case DisplayMode::Integer:
        return &Integer;
    case DisplayMode::Int64:
        return &Int64;
    // None, Text and Extended end here, so test the pointer before using it.
    default:
        return nullptr;
    }
}

}   // namespace XaQuorvsText
