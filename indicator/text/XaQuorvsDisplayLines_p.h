// SPDX-License-Identifier: MIT
// The lines of the displays: what each kind of display shows for a value.
// Not installed: used by the readout, its faces, its tests and benchmarks.
#pragma once

#include <QString>

#include "XaQuorvsExtended.h"
#include "XaQuorvsIntegerText_p.h"
#include "XaQuorvsNotation_p.h"
#include "XaQuorvsReading_p.h"
#include "XaQuorvsReadoutTypes.h"

namespace XaQuorvsText {

// The kinds of display, numbered as the indicator's mode numbers them: 0 a
// clear line, 1 plain text, 2 to 6 the integer types, 7 floating point.
enum class DisplayMode : quint8 { None, Text, Byte, Word, LongWord, Integer, Int64, Extended };

// The display mode that shows an integer of a readout's kind, and back; a
// mode that is no kind (None) gives Kind::Text.
constexpr DisplayMode DisplayModeOf(XaQuorvs::Kind kind)
{
    switch (kind) {
    case XaQuorvs::Kind::Byte:
        return DisplayMode::Byte;
    case XaQuorvs::Kind::Word:
        return DisplayMode::Word;
    case XaQuorvs::Kind::LongWord:
        return DisplayMode::LongWord;
    case XaQuorvs::Kind::Integer:
        return DisplayMode::Integer;
    case XaQuorvs::Kind::Int64:
        return DisplayMode::Int64;
    case XaQuorvs::Kind::Extended:
        return DisplayMode::Extended;
    case XaQuorvs::Kind::Text:
        break;
    }
    return DisplayMode::Text;
}

constexpr XaQuorvs::Kind KindOf(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::Byte:
        return XaQuorvs::Kind::Byte;
    case DisplayMode::Word:
        return XaQuorvs::Kind::Word;
    case DisplayMode::LongWord:
        return XaQuorvs::Kind::LongWord;
    case DisplayMode::Integer:
        return XaQuorvs::Kind::Integer;
    case DisplayMode::Int64:
        return XaQuorvs::Kind::Int64;
    case DisplayMode::Extended:
        return XaQuorvs::Kind::Extended;
    case DisplayMode::None:
    case DisplayMode::Text:
        break;
    }
    return XaQuorvs::Kind::Text;
}

// The range and width of an integer display mode; nullptr for the others.
XAQUORVS_EXPORT const IntegerKind *IntegerKindOf(DisplayMode mode);

// The text and the unit suffix, with exactly one blank between them; the
// text alone when there is no suffix.
XAQUORVS_EXPORT QString WithUnits(const QString &text, const QString &units);
// FormatInteger, with "error" in out when building the text fails.
XAQUORVS_EXPORT void IntegerDisplay(const IntegerKind &kind, quint8 radix, qint64 value,
                                    QString &out);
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
XAQUORVS_EXPORT DisplayLines FloatingDisplay(const XaQuorvsExtended &value,
                                             const NumberFormat &format, const QString &units);
// The same, of a value already read.
XAQUORVS_EXPORT DisplayLines FloatingDisplay(const Reading &reading, const NumberFormat &format,
                                             const QString &units);

}   // namespace XaQuorvsText
