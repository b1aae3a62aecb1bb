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

// The pieces the floating-point formats share.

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
Reading Read(const XaQuorvsExtended &value);
// "INF", "-INF" or "NAN" for an infinite value or a NaN.
QString NonFiniteText(const Reading &reading);
// "E", the power of ten without plus sign or leading zeros: "E12", "E-7".
void AppendExponent(QString &text, int power);

// The most figures one expansion keeps: 20 integer figures and 18 decimals
// of the fixed notation, and the figure that rounds them.
constexpr int MaxExactFigures = 39;

// The first `limit` significant figures of a positive value, and whether
// anything non-zero follows them: value = 0.figures... x 10^exponent.
struct Figures
{
    explicit Figures(int figureLimit) : limit(figureLimit)
    {
        Q_ASSERT(figureLimit > 0 && figureLimit <= MaxExactFigures);
    }

    bool full() const { return count >= limit; }
    void add(char figure)
    {
        if (count < limit)
            text[count++] = figure;
        else if (figure != '0')
            sticky = true;
    }

    char text[MaxExactFigures];
    int limit;             // at most MaxExactFigures
    int count = 0;
    int exponent = 0;
    bool sticky = false;   // something non-zero follows the last figure
};

// The exact figures of significand x 2^power, significand non-zero.
void ExactFigures(quint64 significand, int power, Arithmetic arithmetic, Figures &figures);

// Figures rounded at one place: value = 0.digits x 10^exponent, the figures
// past count being zeros; count 0 is a value rounded to zero.
struct Rounded
{
    char digits[MaxExactFigures];
    int count = 0;
    int exponent = 0;
};

// The first `keep` figures (keep below figures.limit), rounded once to
// nearest with ties to even. Keep may be zero or negative, a place above the
// first figure: the value then rounds to zero or to one unit of that place.
// A carry out of the first figure gives 1000... and raises the exponent.
Rounded RoundFigures(const Figures &figures, int keep);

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
