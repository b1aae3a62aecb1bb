// SPDX-License-Identifier: MIT
#include "XaQuorvsConversion_p.h"

#include <QtAlgorithms>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr quint16 SignBit = 0x8000;
constexpr quint16 SpecialExponent = 0x7FFF;   // infinities and NaNs
constexpr int ExponentBias = 16383;
constexpr quint64 IntegerBit = quint64(1) << 63;
constexpr quint64 QuietBit = quint64(1) << 62;
// The smallest denormal is 2^SmallestPower (exponent field 0 scales as 1).
constexpr int SmallestPower = 1 - ExponentBias - 63;

XaQuorvsExtended infinity(quint16 sign)
{
    return {quint16(sign | SpecialExponent), IntegerBit};
}

// value x 2^power, in steps that neither overflow nor underflow on the way to
// a result between 2^-64 and 2^64, so every step is exact.
long double scaled(long double value, int power)
{
    const long double step = 4294967296.0L;   // 2^32
    for (; power >= 32; power -= 32)
        value *= step;
    for (; power <= -32; power += 32)
        value /= step;
    return power >= 0 ? value * static_cast<long double>(quint64(1) << power)
                      : value / static_cast<long double>(quint64(1) << -power);
}

}   // namespace

namespace XaQuorvsConversion {

XaQuorvsExtended fromBinary64(quint64 bits)
{
    const quint16 sign = (bits >> 63) ? SignBit : 0;
    const int field = int((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & ((quint64(1) << 52) - 1);
    if (field == 0x7FF) {
        if (fraction == 0)
            return infinity(sign);
        return {quint16(sign | SpecialExponent), IntegerBit | QuietBit | (fraction << 11)};
    }
    if (field == 0) {
        if (fraction == 0)
            return {sign, 0};
        // A denormal, fraction x 2^-1074: normal in the wider exponent range.
        const int shift = qCountLeadingZeroBits(fraction);
        return {quint16(sign | (ExponentBias + 63 - 1074 - shift)), fraction << shift};
    }
    return {quint16(sign | (field - 1023 + ExponentBias)), IntegerBit | (fraction << 11)};
}

XaQuorvsExtended fromBinary128(quint64 high, quint64 low)
{
    const quint16 sign = (high >> 63) ? SignBit : 0;
    int field = int((high >> 48) & 0x7FFF);
    const quint64 fractionHigh = high & ((quint64(1) << 48) - 1);   // fraction bits 64-111
    if (field == SpecialExponent) {
        if (fractionHigh == 0 && low == 0)
            return infinity(sign);
        return {quint16(sign | SpecialExponent),
                IntegerBit | QuietBit | (fractionHigh << 15) | (low >> 49)};
    }
    // Both formats have the same exponent bias, and a denormal of each scales
    // as exponent field 1: the 80-bit significand is the 113-bit one (with
    // its integer bit) shifted right by 49, whatever the exponent.
    const quint64 integerBit = field != 0 ? quint64(1) << 48 : 0;
    quint64 significand = ((integerBit | fractionHigh) << 15) | (low >> 49);
    const quint64 rest = low & ((quint64(1) << 49) - 1);
    const quint64 half = quint64(1) << 48;
    if (rest > half || (rest == half && (significand & 1))) {
        ++significand;
        if (significand == 0) {   // 2^64: one more in the exponent
            significand = IntegerBit;
            ++field;
        }
    }
    if (field == 0 && (significand & IntegerBit))
        field = 1;   // a denormal rounded up to the smallest normal value
    if (field >= SpecialExponent)
        return infinity(sign);
    return {quint16(sign | field), significand};
}

XaQuorvsExtended fromArithmetic(long double value)
{
    const quint16 sign = std::signbit(value) ? SignBit : 0;
    if (value != value)
        return {quint16(sign | SpecialExponent), IntegerBit | QuietBit};
    const long double magnitude = sign ? -value : value;
    if (magnitude == 0)
        return {sign, 0};
    if (magnitude > std::numeric_limits<long double>::max())
        return infinity(sign);

    // The binary exponent: 2^power <= magnitude < 2^(power + 1).
    int power = 0;
    long double x = magnitude;
    const long double step = 4294967296.0L;   // 2^32
    for (; x >= step; power += 32)
        x /= step;
    for (; x < 1; power -= 32)
        x *= step;
    for (; x >= 2; ++power)
        x /= 2;

    // The last significand bit is worth 2^unit: 64 bits for a normal value,
    // fewer below the normal range.
    int unit = power - 63;
    if (unit < SmallestPower)
        unit = SmallestPower;
    const long double units = scaled(magnitude, -unit);   // below 2^64
    quint64 significand = static_cast<quint64>(units);
    const long double rest = units - static_cast<long double>(significand);   // exact
    if (rest > 0.5L || (rest == 0.5L && (significand & 1))) {
        ++significand;
        if (significand == 0) {
            significand = IntegerBit;
            ++unit;
        }
    }
    const int field = (significand & IntegerBit) ? unit - SmallestPower + 1 : 0;
    if (field >= SpecialExponent)
        return infinity(sign);
    return {quint16(sign | field), significand};
}

XaQuorvsExtended fromDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return fromBinary64(bits);
}

XaQuorvsExtended fromUnsigned(quint64 value, bool negative)
{
    const quint16 sign = negative ? 0x8000 : 0;
    if (value == 0)
        return XaQuorvsExtended{sign, 0};
    const int shift = qCountLeadingZeroBits(value);
    return XaQuorvsExtended{quint16(sign | (16383 + 63 - shift)), value << shift};
}

XaQuorvsExtended fromInteger(qint64 value)
{
    // The magnitude in unsigned arithmetic, so that the most negative value
    // needs no special case.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    return fromUnsigned(magnitude, value < 0);
}

}   // namespace XaQuorvsConversion
