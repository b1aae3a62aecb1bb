// SPDX-License-Identifier: MIT
// The general floating-point format of an 80-bit value. Not installed.
#pragma once

#include <QString>

#include "XaQuorvsExactFigures_p.h"
#include "XaQuorvsExtended.h"
#include "XaQuorvsReading_p.h"

namespace XaQuorvsText {

// The general floating-point format of an 80-bit value: up to 15 significant
// figures, fixed for exponents -3..15, scientific otherwise; "0", "INF",
// "-INF", "NAN". Denormals and pseudo-denormals (exponent field 0) scale as
// exponent field 1; unnormals, pseudo-infinities and pseudo-NaNs are "NAN".
QString FormatExtended(const XaQuorvsExtended &value, const QString &decimalSeparator,
                       Arithmetic arithmetic = Arithmetic::Fastest);
// The same, of a value already read.
QString FormatExtended(const Reading &reading, const QString &decimalSeparator,
                       Arithmetic arithmetic = Arithmetic::Fastest);

}   // namespace XaQuorvsText
