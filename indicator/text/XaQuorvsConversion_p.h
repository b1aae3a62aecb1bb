// SPDX-License-Identifier: MIT
// Conversions of the binary floating-point formats that a long double can
// have to the 80-bit extended value. Each works on the format's bits or on
// plain arithmetic, so that every one of them can be checked on any machine.
// Not installed: used by XaQuorvsExtended::fromLongDouble and the tests.
#pragma once

#include "XaQuorvsExtended.h"

namespace XaQuorvsConversion {

// An IEEE binary64 value (double), given as its bits: exact. A NaN keeps its
// sign and payload and becomes quiet.
XaQuorvsExtended fromBinary64(quint64 bits);

// An IEEE binary128 value (quad), given as the high and low halves of its
// bits: rounded to 64 significand bits, to nearest with ties to even; above
// the 80-bit range an infinity, below it an 80-bit denormal or zero. A NaN
// keeps its sign and the upper bits of its payload and becomes quiet.
XaQuorvsExtended fromBinary128(quint64 high, quint64 low);

// Any binary long double format, from its value by exact scaling and
// comparison alone, rounded as fromBinary128 rounds; a NaN becomes the
// default quiet NaN with its sign.
XaQuorvsExtended fromArithmetic(long double value);

// A double, exactly: fromBinary64 of its bits.
XAQUORVS_EXPORT XaQuorvsExtended fromDouble(double value);

// An integer, exactly: every 64-bit integer is an 80-bit value.
XAQUORVS_EXPORT XaQuorvsExtended fromInteger(qint64 value);
XAQUORVS_EXPORT XaQuorvsExtended fromUnsigned(quint64 value, bool negative = false);

}   // namespace XaQuorvsConversion
