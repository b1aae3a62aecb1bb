// Text building of the typed displays, without an indicator. Not installed:
// used by the indicator itself, its tests and its benchmarks.
#pragma once

#include <QString>

#include <limits>

#include "XaQuorvs03.h"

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

// How the decimal figures of a floating-point value are worked out: Fastest
// uses 128-bit integers where the compiler has them and the value fits them,
// and the big-integer arithmetic elsewhere; Portable uses the big-integer
// arithmetic alone, as every compiler without 128-bit integers does. Both
// give the same figures.
enum class Arithmetic { Fastest, Portable };

// The general floating-point format of an 80-bit value: up to 15 significant
// figures, fixed for exponents -3..15, scientific otherwise; "0", "INF",
// "-INF", "NAN". Denormals and pseudo-denormals (exponent field 0) scale as
// exponent field 1; unnormals, pseudo-infinities and pseudo-NaNs are "NAN".
QString FormatExtended(const XaQuorvsExtended &value, const QString &decimalSeparator,
                       Arithmetic arithmetic = Arithmetic::Fastest);

// The lines of the displays.
// The text and the unit suffix, with exactly one blank between them; the
// text alone when there is no suffix.
QString WithUnits(const QString &text, const QString &units);
// FormatInteger, with "error" in out when building the text fails.
void IntegerDisplay(const IntegerKind &kind, quint8 radix, qint64 value, QString &out);
// "dec : " and the general floating-point format, with the decimal
// separator of the user's regional settings.
QString FloatingDisplay(const XaQuorvsExtended &value);

} // namespace XaQuorvsText
