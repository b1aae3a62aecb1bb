// SPDX-License-Identifier: MIT
#include "XaQuorvsGeneralFormat_p.h"

#include "XaQuorvsRounding_p.h"

namespace XaQuorvsText {

QString FormatExtended(const XaQuorvsExtended &value, const QString &decimalSeparator,
                       Arithmetic arithmetic)
{
    return FormatExtended(Read(value), decimalSeparator, arithmetic);
}

QString FormatExtended(const Reading &reading, const QString &decimalSeparator,
                       Arithmetic arithmetic)
{
    // Returns before the sign is looked at, and keeps a zero significand from ExactFigures, which
    // requires a non-zero one.
    if (reading.type == Reading::Zero)
        return QStringLiteral("0");
    if (reading.type != Reading::Finite)
        return NonFiniteText(reading);

    // 18 figures, correctly rounded: value = 0.d1d2... x 10^exponent.
    Figures figures(19);
    ExactFigures(reading.significand, reading.power, arithmetic, figures);
    // Rounding happens twice, here and at 15 figures: figures 16 to 19 of 4999 become 500 here,
    // and that 5 then raises the 15th.
    Rounded eighteen = RoundFigures(figures, 18);
    char *const digits = eighteen.digits;
    int exponent = eighteen.exponent;

    // Cut to 15 figures, the 15th raised when the 16th is 5 or more.
    if (digits[15] >= '5')
        RoundUp(digits, 15, exponent);
    int n = 15;
    // Trailing zeros go, but one figure always stays.
    while (n > 1 && digits[n - 1] == '0')
        --n;

    QString result;
    result.reserve(24 + decimalSeparator.size());
    if (reading.negative)
        result += QLatin1Char('-');
    // As the value is 0.d1d2... x 10^exponent, 0.00012 has exponent -3 and is still fixed, while
    // 10^15 has exponent 16 and turns scientific.
    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            result += QLatin1Char('0');
            result += decimalSeparator;
            for (int i = 0; i < -exponent; ++i)
                result += QLatin1Char('0');
            result += QLatin1String(digits, n);
        } else {
            // Places past the last kept figure are filled with zeros: figures 12 with exponent 4
            // give 1200.
            for (int i = 0; i < exponent; ++i)
                result += QLatin1Char(i < n ? digits[i] : '0');
            if (n > exponent) {
                result += decimalSeparator;
                result += QLatin1String(digits + exponent, n - exponent);
            }
        }
    } else {
        result += QLatin1Char(digits[0]);
        if (n > 1) {
            result += decimalSeparator;
            result += QLatin1String(digits + 1, n - 1);
        }
        // One less, because the point now stands after the first figure: 0.1 x 10^16 is 1 x 10^15.
        AppendExponent(result, exponent - 1);
    }
    return result;
}

}   // namespace XaQuorvsText
