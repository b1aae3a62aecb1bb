/*
 * Builds the strings the readout shows: a value with its unit suffix, and integer and
 * floating-point displays whose digits come from the formatting routines called here.
 */
#include "XaQuorvsText_p.h"

#include "XaQuorvsNotation_p.h"

namespace XaQuorvsText {

QString WithUnits(const QString &text, const QString &units)
{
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
        FormatInteger(kind, radix, value, out);
    } catch (...) {
        // Assigning replaces anything already written to out, and no exception reaches the caller.
        out = QStringLiteral("error");
    }
}

QString FloatingDisplay(const XaQuorvsExtended &value)
{
    // The general notation, without units.
    return FloatingDisplay(value, NumberFormat(), QString()).displayed;
}

} // namespace XaQuorvsText
