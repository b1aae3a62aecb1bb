// The lines of the displays: what each kind of display shows for a value.
// Not installed: used by the readout, its faces, its tests and benchmarks.
#pragma once

#include <QString>

#include "XaQuorvsExtended.h"
#include "XaQuorvsIntegerText_p.h"
#include "XaQuorvsNotation_p.h"
#include "XaQuorvsReading_p.h"

namespace XaQuorvsText {

// The kinds of display, numbered as the indicator's mode numbers them: 0 a
// clear line, 1 plain text, 2 to 6 the integer types, 7 floating point.
enum class DisplayMode : quint8 { None, Text, Byte, Word, LongWord, Integer, Int64, Extended };

// The range and width of an integer display mode; nullptr for the others.
XAQUORVS_EXPORT const IntegerKind *IntegerKindOf(DisplayMode mode);

// The text and the unit suffix, with exactly one blank between them; the
// text alone when there is no suffix.
XAQUORVS_EXPORT QString WithUnits(const QString &text, const QString &units);
// FormatInteger, with "error" in out when building the text fails.
XAQUORVS_EXPORT void IntegerDisplay(const IntegerKind &kind, quint8 radix, qint64 value, QString &out);
// "dec : " and the general floating-point format, with the decimal
// separator of the user's regional settings.
XAQUORVS_EXPORT QString FloatingDisplay(const XaQuorvsExtended &value);

// The floating-point display in a notation, with the separators of the
// user's regional settings: `displayed` is "dec : ", the number and, after a
// blank, its SI prefix ("dec : 12.5 m"); `line` adds the unit suffix straight
// after a prefix ("dec : 12.5 mV") and after one blank otherwise.
struct DisplayLines
{
    QString displayed;
    QString line;
};
XAQUORVS_EXPORT DisplayLines FloatingDisplay(const XaQuorvsExtended &value, const NumberFormat &format,
                             const QString &units);
// The same, of a value already read.
XAQUORVS_EXPORT DisplayLines FloatingDisplay(const Reading &reading, const NumberFormat &format,
                             const QString &units);

} // namespace XaQuorvsText
