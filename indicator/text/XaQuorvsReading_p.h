// SPDX-License-Identifier: MIT
// How the floating-point displays read an 80-bit value. Not installed.
#pragma once

#include <QString>

#include "XaQuorvsExtended.h"

namespace XaQuorvsText {

// An 80-bit value as the displays read it: a finite non-zero value is
// significand x 2^power. Denormals and pseudo-denormals (exponent field 0)
// scale as exponent field 1; unnormals, pseudo-infinities and pseudo-NaNs
// are not numbers.
struct Reading
{
    enum Class { Finite, Zero, Infinite, NotANumber };
    Class type = Zero;
    bool negative = false;
    quint64 significand = 0;
    int power = 0;
};
XAQUORVS_EXPORT Reading Read(const XaQuorvsExtended &value);

// -1, 0 or 1 as a is below, equal to or above b, exactly; 2 when either is
// not a number. Zeros of either sign are equal.
XAQUORVS_EXPORT int Compare(const Reading &a, const Reading &b);

// "INF", "-INF" or "NAN" for an infinite value or a NaN.
QString NonFiniteText(const Reading &reading);
// "E", the power of ten without plus sign or leading zeros: "E12", "E-7".
void AppendExponent(QString &text, int power);

}   // namespace XaQuorvsText
