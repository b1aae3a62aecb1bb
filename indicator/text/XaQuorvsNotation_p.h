// SPDX-License-Identifier: MIT
// Number formats of the readout widget beyond the general floating-point
// format, and figure grouping of decimal integers. Not installed.
#pragma once

#include "xaquorvs_export.h"

#include <QString>

#include "XaQuorvsGeneralFormat_p.h"
#include "XaQuorvsReadoutTypes.h"

namespace XaQuorvsText {

// General: the general floating-point format (FormatExtended). Fixed: a fixed
// number of decimals. Scientific: one integer figure and an exponent.
// Engineering: 1 to 3 integer figures and an exponent that is a multiple of
// three. SiPrefix: the engineering form with an SI prefix (p, n, µ, m, k, M,
// G, T) in place of the exponent, or with the exponent beyond those prefixes.
using Notation = XaQuorvs::Notation;

constexpr int MaxDecimals = 18;
constexpr int MinSignificantFigures = 1;
constexpr int MaxSignificantFigures = 18;
// Fixed shows values below 10^20 (every 64-bit integer) with all their
// integer figures; larger ones in the scientific form with `decimals`
// decimals.
constexpr int MaxFixedIntegerFigures = 20;

struct NumberFormat
{
    Notation notation = Notation::General;
    int decimals = 2;             // Fixed; clamped to 0..MaxDecimals
    int significantFigures = 3;   // the others; clamped to 1..MaxSignificantFigures
};

// A number as text and, for SiPrefix, the SI prefix of its unit (empty when
// it has none).
struct FormattedNumber
{
    QString number;
    QString prefix;
};

// An 80-bit value in a notation: its exact binary value rounded once, to
// nearest with ties to even, at the last figure shown; a carry that changes
// the exponent or the prefix moves to the next one ("1.000 M", not
// "1000.0 k"). Trailing zeros stay to the figures asked for. The exponent is
// written "E12", "E-7", and always in Scientific and Engineering ("1.25E0").
// Zero of either sign, and any value that rounds to zero, has no sign and
// the figures asked for: "0.00" in Fixed with 2 decimals and in SiPrefix
// with 3 figures, "0.00E0" in Scientific and Engineering. Infinities and
// NaNs are "INF", "-INF" and "NAN" in every notation.
FormattedNumber FormatNumber(const XaQuorvsExtended &value, const NumberFormat &format,
                             const QString &decimalSeparator,
                             Arithmetic arithmetic = Arithmetic::Fastest);
// The same, of a value already read.
FormattedNumber FormatNumber(const Reading &reading, const NumberFormat &format,
                             const QString &decimalSeparator,
                             Arithmetic arithmetic = Arithmetic::Fastest);

// Every run of figures 0-9 in text, in groups of three from its right end
// with the separator between them: "dec : -1234567" -> "dec : -1,234,567".
XAQUORVS_EXPORT QString GroupFigures(const QString &text, const QString &separator);

}   // namespace XaQuorvsText
