// SPDX-License-Identifier: MIT
#include "XaQuorvsNotation_p.h"

#include "XaQuorvsRounding_p.h"

namespace XaQuorvsText {

namespace {

static_assert(MaxFixedIntegerFigures + MaxDecimals < MaxExactFigures,
              "the fixed notation rounds within the figures of one expansion");
static_assert(MaxSignificantFigures < MaxExactFigures,
              "the significant-figure notations round within one expansion");

// The SI prefixes from 10^-12 to 10^12, one for each third power of ten.
constexpr int SmallestPrefixPower = -12;
constexpr int LargestPrefixPower = 12;
const char16_t *const Prefixes[] = {u"p", u"n", u"\u00B5", u"m", u"", u"k", u"M", u"G", u"T"};

// Writes the figures of rounded, read as 0.digits x 10^exponent, from the
// units place (or the highest place of the integer part) down to the place
// 10^bottom, with the separator before the first decimal.
void appendPlaces(QString &text, const Rounded &rounded, int exponent, int bottom,
                  const QString &separator)
{
    for (int place = qMax(exponent, 1) - 1; place >= bottom; --place) {
        if (place == -1)
            text += separator;
        // The figure of 10^place; the places before the first figure and
        // after the last are zeros.
        const int index = exponent - 1 - place;
        text += QLatin1Char(index >= 0 && index < rounded.count ? rounded.digits[index] : '0');
    }
}

// The largest multiple of three at or below power.
int engineeringPower(int power)
{
    return power >= 0 ? power / 3 * 3 : -((2 - power) / 3 * 3);
}

}   // namespace

FormattedNumber FormatNumber(const XaQuorvsExtended &value, const NumberFormat &format,
                             const QString &decimalSeparator, Arithmetic arithmetic)
{
    return FormatNumber(Read(value), format, decimalSeparator, arithmetic);
}

FormattedNumber FormatNumber(const Reading &reading, const NumberFormat &format,
                             const QString &decimalSeparator, Arithmetic arithmetic)
{
    if (format.notation == Notation::General)
        return {FormatExtended(reading, decimalSeparator, arithmetic), QString()};
    if (reading.type == Reading::Infinite || reading.type == Reading::NotANumber)
        return {NonFiniteText(reading), QString()};

    const int decimals = qBound(0, format.decimals, MaxDecimals);
    const int significant = qBound(MinSignificantFigures, format.significantFigures,
                                   MaxSignificantFigures);
    Notation notation = format.notation;
    int shownFigures = significant;
    Rounded rounded;   // zero until a finite value is rounded
    if (reading.type == Reading::Finite) {
        const bool fixed = notation == Notation::Fixed;
        Figures figures(fixed ? MaxExactFigures : significant + 1);
        ExactFigures(reading.significand, reading.power, arithmetic, figures);
        if (!fixed) {
            rounded = RoundFigures(figures, significant);
        } else {
            if (figures.exponent <= MaxFixedIntegerFigures)
                rounded = RoundFigures(figures, figures.exponent + decimals);
            if (figures.exponent > MaxFixedIntegerFigures
                || rounded.exponent > MaxFixedIntegerFigures) {
                // Too many integer figures: the scientific form, with as
                // many decimals.
                notation = Notation::Scientific;
                shownFigures = decimals + 1;
                rounded = RoundFigures(figures, shownFigures);
            }
        }
    }

    FormattedNumber result;
    QString &text = result.number;
    if (reading.negative && rounded.count > 0)
        text += QLatin1Char('-');
    if (notation == Notation::Fixed) {
        appendPlaces(text, rounded, rounded.count > 0 ? rounded.exponent : 0, -decimals,
                     decimalSeparator);
        return result;
    }
    // The power of ten of the first figure; zero for a zero.
    const int power = rounded.count > 0 ? rounded.exponent - 1 : 0;
    if (notation == Notation::Scientific) {
        appendPlaces(text, rounded, 1, 1 - shownFigures, decimalSeparator);
        AppendExponent(text, power);
        return result;
    }
    // Engineering and SiPrefix: 1 to 3 integer figures; integer figures
    // beyond the significant ones are zeros.
    const int exponent = engineeringPower(power);
    const int integerFigures = power - exponent + 1;
    appendPlaces(text, rounded, integerFigures, qMin(0, integerFigures - significant),
                 decimalSeparator);
    if (notation == Notation::SiPrefix && exponent >= SmallestPrefixPower
        && exponent <= LargestPrefixPower)
        result.prefix = QString::fromUtf16(Prefixes[(exponent - SmallestPrefixPower) / 3]);
    else
        AppendExponent(text, exponent);
    return result;
}

QString GroupFigures(const QString &text, const QString &separator)
{
    const auto isFigure = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    QString grouped;
    grouped.reserve(text.size() + text.size() / 3 * separator.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && isFigure(text[end]))
            ++end;
        if (end == i) {
            grouped += text[i++];
            continue;
        }
        // A run of figures: a separator before each group of three counted
        // from its end.
        for (qsizetype k = i; k < end; ++k) {
            if (k > i && (end - k) % 3 == 0)
                grouped += separator;
            grouped += text[k];
        }
        i = end;
    }
    return grouped;
}

}   // namespace XaQuorvsText
