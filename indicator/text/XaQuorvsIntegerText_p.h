// SPDX-License-Identifier: MIT
// The texts of the integer displays. Not installed: used by the readout, its
// faces, its tests and its benchmarks.
#pragma once

#include <QString>

#include <limits>

namespace XaQuorvsText {

// Accepted range and hexadecimal width of one integer display kind.
struct IntegerKind
{
    qint64 low;
    qint64 high;
    int places;   // hexadecimal places: 2, 4, 8 or 16
};

inline constexpr IntegerKind Byte{0, 255, 2};
inline constexpr IntegerKind Word{0, 65535, 4};
inline constexpr IntegerKind LongWord{0, 4294967295LL, 8};
inline constexpr IntegerKind Integer{-2147483647LL, 2147483647LL, 8};
inline constexpr IntegerKind Int64{std::numeric_limits<qint64>::min(),
                                   std::numeric_limits<qint64>::max(), 16};

// The text of an integer display: "dec : ", "hex : " or "bit : " and the
// value, or "out range". For a radix code other than 0, 1 and 2, Out is left
// as it is and false is returned.
bool FormatInteger(const IntegerKind &kind, quint8 radix, qint64 value, QString &out);

// Writes v in decimal, at least minWidth figures, most significant first;
// returns the end of what it wrote (at most 20 characters).
char *AppendFigures(char *p, quint64 v, int minWidth);

// The four bits of a hexadecimal figure's value, most significant first,
// and a blank (5 characters).
char *AppendBits(char *p, int nibbleValue);

}   // namespace XaQuorvsText
