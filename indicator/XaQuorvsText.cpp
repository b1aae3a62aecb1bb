#include "XaQuorvsText_p.h"

#include "XaQuorvsRoutines.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace XaQuorvsText {

namespace {

const char HexDigits[] = "0123456789ABCDEF";

char *appendLiteral(char *p, const char *text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(p, text, n);
    return p + n;
}

// Writes v in decimal, at least minWidth figures, most significant first.
char *appendFigures(char *p, quint64 v, int minWidth)
{
    char reversed[20];
    int n = 0;
    do {
        reversed[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n < minWidth)
        reversed[n++] = '0';
    while (n > 0)
        *p++ = reversed[--n];
    return p;
}

char *appendDecimal(char *p, qint64 value)
{
    // Work on the magnitude in unsigned arithmetic so that the most negative
    // value needs no special case.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    if (value < 0)
        *p++ = '-';
    return appendFigures(p, magnitude, 0);
}

// The four bits of a hexadecimal figure's value, most significant first,
// and a blank.
char *appendBits(char *p, int nibbleValue)
{
    for (int b = 3; b >= 0; --b)
        *p++ = (nibbleValue >> b) & 1 ? '1' : '0';
    *p++ = ' ';
    return p;
}

// Nibble i of `places`, most significant first, of the value's two's
// complement bits.
int nibble(quint64 bits, int places, int i)
{
    return int((bits >> (4 * (places - 1 - i))) & 0xF);
}

} // namespace

bool FormatInteger(const IntegerKind &kind, quint8 radix, qint64 value, QString &out)
{
    if (value < kind.low || value > kind.high) {
        out = QStringLiteral("out range");
        return true;
    }
    if (radix > 2)
        return false;

    // "bit : " and sixteen groups of four figures and a blank is the longest.
    char buffer[6 + 16 * 5];
    char *p = buffer;
    const quint64 bits = quint64(value);
    switch (radix) {
    case 0:
        p = appendDecimal(appendLiteral(p, "dec : "), value);
        break;
    case 1:
        p = appendLiteral(p, "hex : ");
        for (int i = 0; i < kind.places; ++i)
            *p++ = HexDigits[nibble(bits, kind.places, i)];
        break;
    default:
        p = appendLiteral(p, "bit : ");
        for (int i = 0; i < kind.places; ++i)
            p = appendBits(p, nibble(bits, kind.places, i));
        break;
    }
    out = QString::fromLatin1(buffer, p - buffer);
    return true;
}

namespace {

// The 80-bit value's significand and the power of two that scales it.
struct Binary
{
    quint64 significand;
    int exponentField;   // 0 for zero and subnormal values
};

Binary binaryOf(long double magnitude)
{
    unsigned char bytes[sizeof magnitude];
    std::memcpy(bytes, &magnitude, sizeof bytes);
    Binary b;
    std::memcpy(&b.significand, bytes, sizeof b.significand);
    b.exponentField = ((bytes[9] & 0x7F) << 8) | bytes[8];
    return b;
}

// Adds one to the last of the first `count` figures; a carry out of the
// first makes the figures 1000... and raises the decimal exponent.
void roundUp(char *digits, int count, int &exponent)
{
    int i = count - 1;
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        digits[0] = '1';
        ++exponent;
    }
}

// The first 18 significant figures of m x 2^e2 (m below 2^64), rounded to
// nearest with ties to even, exactly. Only for -124 <= e2 <= 63, where the
// integer part and the fraction scaled by ten fit 128 bits; false otherwise.
bool significantFiguresExact(quint64 m, int e2, char digits[18], int &exponent)
{
    using u128 = unsigned __int128;
    if (e2 > 63 || e2 < -124)
        return false;
    u128 integer = 0;
    u128 fraction = 0;   // fraction / 2^k
    const int k = e2 < 0 ? -e2 : 0;
    if (e2 >= 0)
        integer = u128(m) << e2;
    else if (k < 64)
        integer = m >> k;
    if (k > 0)
        fraction = u128(m) & ((u128(1) << k) - 1);
    const u128 mask = k > 0 ? (u128(1) << k) - 1 : 0;

    char figures[19];
    int n = 0;
    int exp10 = 0;
    bool sticky = false;   // something non-zero follows the 19th figure
    if (integer != 0) {
        char text[40];
        char *end = text;
        constexpr quint64 tenTo19 = 10000000000000000000ULL;
        if (integer >> 64) {
            end = appendFigures(end, quint64(integer / tenTo19), 0);
            end = appendFigures(end, quint64(integer % tenTo19), 19);
        } else {
            end = appendFigures(end, quint64(integer), 0);
        }
        exp10 = int(end - text);
        for (const char *c = text; c < end; ++c) {
            if (n < 19)
                figures[n++] = *c;
            else if (*c != '0')
                sticky = true;
        }
    }
    while (n < 19 && fraction != 0) {
        fraction *= 10;
        const int d = int(fraction >> k);
        fraction &= mask;
        if (n == 0 && d == 0) {
            --exp10;   // a leading zero of a value below one
            continue;
        }
        figures[n++] = char('0' + d);
    }
    sticky = sticky || fraction != 0;
    while (n < 19)
        figures[n++] = '0';

    std::memcpy(digits, figures, 18);
    if (figures[18] > '5' || (figures[18] == '5' && (sticky || (figures[17] - '0') % 2 == 1)))
        roundUp(digits, 18, exp10);
    exponent = exp10;
    return true;
}

// 18 significant figures of a finite, non-zero magnitude, correctly
// rounded, and E with magnitude = 0.d1d2... x 10^E.
void significantFigures(long double magnitude, char digits[18], int &exponent)
{
    Binary b = binaryOf(magnitude);
    // An exponent field of 0 with the integer bit set (a pseudo-denormal)
    // is the number that field 1 gives, for the processor's arithmetic and
    // comparisons; printf would drop the integer bit. Read it as field 1.
    if (b.exponentField == 0 && (b.significand >> 63) != 0) {
        b.exponentField = 1;
        unsigned char bytes[sizeof magnitude];
        std::memcpy(bytes, &magnitude, sizeof bytes);
        bytes[8] = 1;
        std::memcpy(&magnitude, bytes, sizeof bytes);
    }
    // Most values a display shows fit 128-bit integer arithmetic.
    if (b.exponentField != 0
        && significantFiguresExact(b.significand, b.exponentField - 16383 - 63, digits, exponent))
        return;

    // Elsewhere glibc's exact conversion: "d.ddddddddddddddddde+x".
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", magnitude);
    const char *e = std::strrchr(text, 'e');
    int count = 0;
    for (const char *c = text; c < e && count < 18; ++c) {
        if (*c >= '0' && *c <= '9')
            digits[count++] = *c;
    }
    exponent = std::atoi(e + 1) + 1;
}

} // namespace

QString FormatExtended(long double value, const QString &decimalSeparator)
{
    switch (std::fpclassify(value)) {
    case FP_ZERO:
        return QStringLiteral("0");
    case FP_INFINITE:
        return std::signbit(value) ? QStringLiteral("-INF") : QStringLiteral("INF");
    case FP_NAN:
        return QStringLiteral("NAN");
    default:
        break;
    }
    const bool negative = std::signbit(value);

    char digits[18];
    int exponent = 0;   // value = 0.d1d2... x 10^exponent
    significantFigures(std::fabs(value), digits, exponent);

    // Cut to 15 figures, the 15th raised when the 16th is 5 or more.
    if (digits[15] >= '5')
        roundUp(digits, 15, exponent);
    int n = 15;
    while (n > 1 && digits[n - 1] == '0')
        --n;

    QString result;
    result.reserve(24 + decimalSeparator.size());
    if (negative)
        result += QLatin1Char('-');
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            result += QLatin1Char('0');
            result += decimalSeparator;
            for (int i = 0; i < -exponent; ++i)
                result += QLatin1Char('0');
            result += QLatin1String(digits, n);
        } else {
            for (int i = 0; i < exponent; ++i)
                result += QLatin1Char(i < n ? digits[i] : '0');
            if (n > exponent) {
                result += decimalSeparator;
                result += QLatin1String(digits + exponent, n - exponent);
            }
        }
    } else {
        result += QLatin1Char(digits[0]);
        if (n > 1) {
            result += decimalSeparator;
            result += QLatin1String(digits + 1, n - 1);
        }
        result += QLatin1Char('E');
        const int power = exponent - 1;
        if (power < 0)
            result += QLatin1Char('-');
        result += QString::number(power < 0 ? -power : power);
    }
    return result;
}

} // namespace XaQuorvsText

// Each of "0"-"9" and "A"-"F" becomes its four bits and a blank; every other
// character, lower case and blanks included, adds nothing. A text of blanks
// and control characters alone therefore gives an empty result.
QString HexToBits(const QString &S)
{
    QString result;
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        int v = -1;
        if (u >= '0' && u <= '9')
            v = u - '0';
        else if (u >= 'A' && u <= 'F')
            v = u - 'A' + 10;
        if (v < 0)
            continue;
        char group[5];
        XaQuorvsText::appendBits(group, v);
        result += QLatin1String(group, 5);
    }
    return result;
}
