#include "XaQuorvsText_p.h"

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

char *appendDecimal(char *p, qint64 value)
{
    // Work on the magnitude in unsigned arithmetic so that the most negative
    // value needs no special case.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    if (value < 0)
        *p++ = '-';
    char reversed[20];
    int n = 0;
    do {
        reversed[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *p++ = reversed[--n];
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
        for (int i = 0; i < kind.places; ++i) {
            const int v = nibble(bits, kind.places, i);
            for (int b = 3; b >= 0; --b)
                *p++ = (v >> b) & 1 ? '1' : '0';
            *p++ = ' ';
        }
        break;
    }
    out = QString::fromLatin1(buffer, p - buffer);
    return true;
}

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

    // An exponent field of 0 with the integer bit set (a pseudo-denormal) is
    // the number that field 1 gives, for the processor's arithmetic and
    // comparisons; printf would drop the integer bit. Give it field 1.
    long double magnitude = std::fabs(value);
    unsigned char bytes[sizeof magnitude];
    std::memcpy(bytes, &magnitude, sizeof bytes);
    if (bytes[8] == 0 && bytes[9] == 0 && (bytes[7] & 0x80) != 0) {
        bytes[8] = 1;
        std::memcpy(&magnitude, bytes, sizeof bytes);
    }

    // 18 significant figures of the exact binary value, correctly rounded
    // (glibc converts long double exactly): "d.ddddddddddddddddde+x".
    char text[64];
    std::snprintf(text, sizeof text, "%.17Le", magnitude);
    const char *e = std::strrchr(text, 'e');
    char digits[18];
    int count = 0;
    for (const char *c = text; c < e && count < 18; ++c) {
        if (*c >= '0' && *c <= '9')
            digits[count++] = *c;
    }
    // value = 0.d1d2... x 10^exponent
    int exponent = std::atoi(e + 1) + 1;

    // Cut to 15 figures, the 15th raised when the 16th is 5 or more.
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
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
