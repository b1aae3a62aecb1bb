// SPDX-License-Identifier: MIT
#include "XaQuorvsIntegerText_p.h"

#include <cstring>

namespace XaQuorvsText {

char *AppendFigures(char *p, quint64 v, int minWidth)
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

char *AppendBits(char *p, int nibbleValue)
{
    for (int b = 3; b >= 0; --b)
        *p++ = (nibbleValue >> b) & 1 ? '1' : '0';
    *p++ = ' ';
    return p;
}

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
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    if (value < 0)
        *p++ = '-';
    return AppendFigures(p, magnitude, 0);
}

// Nibble i of `places`, most significant first, of the value's two's
// complement bits.
int nibble(quint64 bits, int places, int i)
{
    return int((bits >> (4 * (places - 1 - i))) & 0xF);
}

}   // namespace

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
            p = AppendBits(p, nibble(bits, kind.places, i));
        break;
    }
    out = QString::fromLatin1(buffer, p - buffer);
    return true;
}

}   // namespace XaQuorvsText
