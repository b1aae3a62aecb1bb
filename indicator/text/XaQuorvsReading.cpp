// SPDX-License-Identifier: MIT
#include "XaQuorvsReading_p.h"

#include <QtAlgorithms>

namespace XaQuorvsText {

namespace {

// The 80-bit format: exponent bias, the all-ones exponent field of the
// infinities and NaNs, and the explicit integer bit of the significand.
constexpr int ExponentBias = 16383;
constexpr int SpecialExponent = 0x7FFF;
constexpr quint64 IntegerBit = quint64(1) << 63;

// The binary exponent of a finite non-zero reading's leading bit, so that
// two readings of one sign compare by it first and then by the significand
// shifted to its top.
int leadingPower(const Reading &r)
{
    return r.power + 63 - qCountLeadingZeroBits(r.significand);
}

}   // namespace

Reading Read(const XaQuorvsExtended &value)
{
    Reading reading;
    reading.negative = value.signExponent & 0x8000;
    int field = value.signExponent & 0x7FFF;
    const quint64 significand = value.significand;
    const bool integerBit = significand & IntegerBit;
    if (field == SpecialExponent) {
        // Infinity has only the integer bit; any other significand is a NaN,
        // and so are the pseudo-infinity and pseudo-NaNs without the integer
        // bit, which the processor rejects as invalid operands.
        reading.type = significand == IntegerBit ? Reading::Infinite : Reading::NotANumber;
        return reading;
    }
    if (field != 0 && !integerBit) {
        reading.type = Reading::NotANumber;   // an unnormal: an invalid operand as well
        return reading;
    }
    if (significand == 0)
        return reading;
    // Denormals scale as exponent field 1, and so do pseudo-denormals (field
    // 0 with the integer bit set): the processor's arithmetic and comparisons
    // read them as the number that field 1 gives.
    if (field == 0)
        field = 1;
    reading.type = Reading::Finite;
    reading.significand = significand;
    reading.power = field - ExponentBias - 63;
    return reading;
}

QString NonFiniteText(const Reading &reading)
{
    if (reading.type == Reading::Infinite)
        return reading.negative ? QStringLiteral("-INF") : QStringLiteral("INF");
    return QStringLiteral("NAN");
}

void AppendExponent(QString &text, int power)
{
    text += QLatin1Char('E');
    if (power < 0)
        text += QLatin1Char('-');
    text += QString::number(power < 0 ? -power : power);
}

int Compare(const Reading &a, const Reading &b)
{
    if (a.type == Reading::NotANumber || b.type == Reading::NotANumber)
        return 2;
    // The sign of each: -1, 0 or 1; infinities beyond every finite value.
    const auto sign = [](const Reading &r) {
        return r.type == Reading::Zero ? 0 : r.negative ? -1 : 1;
    };
    const int sa = sign(a);
    const int sb = sign(b);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    int magnitude = 0;
    if (a.type == Reading::Infinite || b.type == Reading::Infinite) {
        magnitude = a.type == b.type ? 0 : a.type == Reading::Infinite ? 1 : -1;
    } else {
        const int pa = leadingPower(a);
        const int pb = leadingPower(b);
        if (pa != pb) {
            magnitude = pa < pb ? -1 : 1;
        } else {
            const quint64 ma = a.significand << qCountLeadingZeroBits(a.significand);
            const quint64 mb = b.significand << qCountLeadingZeroBits(b.significand);
            magnitude = ma == mb ? 0 : ma < mb ? -1 : 1;
        }
    }
    return sa < 0 ? -magnitude : magnitude;
}

}   // namespace XaQuorvsText
