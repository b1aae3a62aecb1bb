// SPDX-License-Identifier: MIT
// Expected texts of the typed displays, worked out independently of the
// indicator's own code: the integer texts from the value's bits, the
// floating-point text from an exact decimal expansion of the 80-bit value in
// big-integer arithmetic of its own, followed by the display's rounding
// rules (18 figures, then 15, trailing zeros dropped, fixed or scientific).
#pragma once

#include <QString>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <XaQuorvs03.h>

namespace reference {

using u64 = std::uint64_t;

// --------------------------------------------------------------------------
// Integer reference

enum Operation { Byte = 2, Word, LongWord, Integer, Int64 };
const int Operations[] = {Byte, Word, LongWord, Integer, Int64};

struct Limits
{
    qint64 low;
    qint64 high;
    int bits;   // width of the hexadecimal and bit texts
};

inline Limits limitsOf(int operation)
{
    switch (operation) {
    case Byte:
        return {0, 0xFF, 8};
    case Word:
        return {0, 0xFFFF, 16};
    case LongWord:
        return {0, 0xFFFFFFFFLL, 32};
    case Integer:
        return {-0x7FFFFFFFLL, 0x7FFFFFFFLL, 32};
    default:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 64};
    }
}

inline void show(TXaQuorvs &indicator, int operation, quint8 radix, QString &out, qint64 value)
{
    switch (operation) {
    case Byte:
        indicator.ShowByte(radix, out, value);
        break;
    case Word:
        indicator.ShowWord(radix, out, value);
        break;
    case LongWord:
        indicator.ShowLongWord(radix, out, value);
        break;
    case Integer:
        indicator.ShowInteger(radix, out, value);
        break;
    default:
        indicator.ShowInt64(radix, out, value);
        break;
    }
}

// What an integer display leaves in Out, given what Out held before.
inline QString expectedInteger(int operation, int radix, qint64 value, const QString &given)
{
    const Limits limits = limitsOf(operation);
    if (value < limits.low || value > limits.high)
        return QStringLiteral("out range");
    const u64 bits = u64(value);
    std::string text;
    switch (radix) {
    case 0:
        return QString::fromStdString("dec : " + std::to_string(value));
    case 1:
        // One figure per 4 bits, most significant first, from the bits.
        text = "hex : ";
        for (int shift = limits.bits - 4; shift >= 0; shift -= 4)
            text += "0123456789ABCDEF"[(bits >> shift) & 0xF];
        return QString::fromStdString(text);
    case 2:
        // Every bit, a blank after each fourth one.
        text = "bit : ";
        for (int bit = limits.bits - 1; bit >= 0; --bit) {
            text += ((bits >> bit) & 1) ? '1' : '0';
            if (bit % 4 == 0)
                text += ' ';
        }
        return QString::fromStdString(text);
    default:
        return given;
    }
}

// Values at and around every type's limits, then every power of two with
// its neighbours.
inline const std::size_t FirstPowerOfTwo = 15 + 5 * 2 * 3 - 2;
inline std::vector<qint64> boundaryValues()
{
    std::vector<qint64> values = {0, 1, -1, 2, -2, 9, 10, 15, 16, 99, 100, 127, 128, -128, -129};
    const qint64 min64 = std::numeric_limits<qint64>::min();
    const qint64 max64 = std::numeric_limits<qint64>::max();
    for (int operation : Operations) {
        const Limits limits = limitsOf(operation);
        for (qint64 edge : {limits.low, limits.high}) {
            values.push_back(edge);
            if (edge != min64)
                values.push_back(edge - 1);
            if (edge != max64)
                values.push_back(edge + 1);
        }
    }
    // Checked in every build: the tests sweep the values before it fully.
    if (values.size() != FirstPowerOfTwo)
        qFatal("boundaryValues: %zu limit values, but FirstPowerOfTwo is %zu", values.size(),
               FirstPowerOfTwo);
    for (int k = 0; k < 63; ++k) {
        const qint64 p = qint64(1) << k;
        for (qint64 v : {p, p - 1, p + 1, -p, -p - 1, -p + 1})
            values.push_back(v);
    }
    values.push_back(min64 + 1);
    return values;
}

// --------------------------------------------------------------------------
// Exact decimal expansion of an 80-bit value

// Unsigned big integer in base 10^9, least significant limb first: 64-bit
// arithmetic only, the same on every machine (32-bit ARM has no 128-bit
// integers).
class Decimal
{
public:
    explicit Decimal(u64 value)
    {
        do {
            limbs.push_back(value % Base);
            value /= Base;
        } while (value != 0);
    }

    void multiply(u64 factor)   // at most 2^32, so that limb * factor + carry fits 64 bits
    {
        Q_ASSERT(factor <= (u64(1) << 32));
        u64 carry = 0;
        for (u64 &limb : limbs) {
            const u64 product = limb * factor + carry;
            limb = product % Base;
            carry = product / Base;
        }
        while (carry != 0) {
            limbs.push_back(carry % Base);
            carry /= Base;
        }
    }

    std::string digits() const
    {
        std::string text = std::to_string(limbs.back());
        for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text += std::string(9 - part.size(), '0') + part;
        }
        return text;
    }

private:
    static constexpr u64 Base = 1000000000;
    std::vector<u64> limbs;
};

// significand * 2^power written out exactly: all its decimal figures and the
// number of places before the decimal point (value = 0.figures * 10^places).
struct Expansion
{
    std::string figures;
    int places = 0;
};

inline Expansion expand(u64 significand, int power)
{
    Decimal number(significand);
    int fractionPlaces = 0;
    if (power >= 0) {
        for (; power >= 32; power -= 32)
            number.multiply(u64(1) << 32);
        number.multiply(u64(1) << power);
    } else {
        // s / 2^n = s * 5^n / 10^n
        const int n = -power;
        u64 power5_13 = 1;
        for (int i = 0; i < 13; ++i)
            power5_13 *= 5;
        int left = n;
        for (; left >= 13; left -= 13)
            number.multiply(power5_13);
        u64 rest = 1;
        for (int i = 0; i < left; ++i)
            rest *= 5;
        number.multiply(rest);
        fractionPlaces = n;
    }
    Expansion result;
    result.figures = number.digits();
    result.places = int(result.figures.size()) - fractionPlaces;
    return result;
}

// Adds one to the figure string; returns true when it grew a figure ("99" ->
// "100").
inline bool increment(std::string &figures)
{
    int i = int(figures.size()) - 1;
    while (i >= 0 && figures[i] == '9')
        figures[i--] = '0';
    if (i >= 0) {
        ++figures[i];
        return false;
    }
    figures.insert(figures.begin(), '1');
    return true;
}

// Rounds to `count` figures, nearest, a half upwards. (Nearest-even would give
// the same final text: a tie at 18 figures can only change the 15-figure
// result when figures 16 to 18 are 499, and then both round up.)
inline void roundTo(Expansion &e, std::size_t count)
{
    if (e.figures.size() <= count) {
        e.figures.resize(count, '0');
        return;
    }
    const bool up = e.figures[count] >= '5';
    e.figures.resize(count);
    if (up && increment(e.figures)) {
        e.figures.resize(count);
        ++e.places;
    }
}

struct Float80
{
    u64 significand;
    std::uint16_t signExponent;
};

inline XaQuorvsExtended toExtended(const Float80 &bits)
{
    return XaQuorvsExtended{bits.signExponent, bits.significand};
}

// The 80-bit value that the indicator shows for a long double.
inline Float80 fromLongDouble(long double value)
{
    const XaQuorvsExtended extended = XaQuorvsExtended::fromLongDouble(value);
    return Float80{extended.significand, extended.signExponent};
}

// The display text of an 80-bit pattern, with a point as the separator.
inline std::string expectedExtended(const Float80 &bits)
{
    const bool negative = bits.signExponent & 0x8000;
    const int exponent = bits.signExponent & 0x7FFF;
    const u64 significand = bits.significand;
    const bool integerBit = significand >> 63;

    if (exponent == 0x7FFF) {
        // Infinity has only the integer bit; any other fraction is a NaN.
        // Without the integer bit (pseudo-infinity, pseudo-NaN) the processor
        // treats the operand as invalid: not a number either.
        if (integerBit && (significand << 1) == 0)
            return negative ? "-INF" : "INF";
        return "NAN";
    }
    if (exponent != 0 && !integerBit)
        return "NAN";   // unnormal: an invalid operand, as above
    if (significand == 0)
        return "0";

    // Denormals and pseudo-denormals (exponent field 0, with or without the
    // integer bit) scale as if the exponent field were 1.
    const int power = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    Expansion e = expand(significand, power);
    roundTo(e, 18);
    roundTo(e, 15);
    std::string figures = e.figures;
    while (figures.size() > 1 && figures.back() == '0')
        figures.pop_back();
    const int n = int(figures.size());
    const int places = e.places;

    std::string text = negative ? "-" : "";
    if (places >= -3 && places <= 15) {
        if (places <= 0) {
            text += "0." + std::string(-places, '0') + figures;
        } else if (n <= places) {
            text += figures + std::string(places - n, '0');
        } else {
            text += figures.substr(0, places) + "." + figures.substr(places);
        }
    } else {
        text += figures.substr(0, 1);
        if (n > 1)
            text += "." + figures.substr(1);
        text += "E" + std::to_string(places - 1);
    }
    return text;
}

// --------------------------------------------------------------------------
// Number formats of the readout widget, from the same exact expansion

// Numbered as XaQuorvsIndicator::Notation.
enum class Notation { General, Fixed, Scientific, Engineering, SiPrefix };

// Rounds the figures to `keep` (nearest, ties to even). Keep counts from the
// first figure and may be 0 or negative (a place above it); a carry that
// adds a figure raises places and keeps the extra figure, so that the last
// figure stays at the same place. An empty string is zero.
inline void roundEven(Expansion &e, int keep)
{
    if (keep < 0) {
        e.figures.clear();
        return;
    }
    std::string rest = int(e.figures.size()) > keep ? e.figures.substr(std::size_t(keep)) : "";
    e.figures.resize(std::size_t(keep), '0');
    const char first = rest.empty() ? '0' : rest[0];
    const bool tail = rest.size() > 1 && rest.find_first_not_of('0', 1) != std::string::npos;
    const bool odd = keep > 0 && (e.figures.back() - '0') % 2 == 1;
    if (first > '5' || (first == '5' && (tail || odd))) {
        if (increment(e.figures))
            ++e.places;
    } else if (e.figures.find_first_not_of('0') == std::string::npos) {
        e.figures.clear();
    }
}

// The number and the SI prefix that a notation gives an 80-bit pattern,
// with a point as the separator; `amount` is the decimals of Fixed and the
// significant figures of the others.
struct Notated
{
    std::string number;
    std::string prefix;
};

inline Notated expectedNotation(const Float80 &bits, Notation notation, int amount)
{
    const bool negative = bits.signExponent & 0x8000;
    const int exponent = bits.signExponent & 0x7FFF;
    const bool integerBit = bits.significand >> 63;
    if (exponent == 0x7FFF && integerBit && (bits.significand << 1) == 0)
        return {negative ? "-INF" : "INF", ""};
    if (exponent == 0x7FFF || (exponent != 0 && !integerBit))
        return {"NAN", ""};

    Expansion e;
    if (bits.significand != 0)
        e = expand(bits.significand, (exponent == 0 ? 1 : exponent) - 16383 - 63);
    const Expansion exact = e;
    if (notation == Notation::Fixed) {
        // The figures of round(value x 10^amount), the point put back.
        if (!e.figures.empty())
            roundEven(e, e.places + amount);
        std::string n = e.figures.empty() ? "0" : e.figures;
        if (int(n.size()) <= amount)
            n.insert(0, std::size_t(amount) + 1 - n.size(), '0');
        if (int(n.size()) - amount <= 20) {
            if (amount > 0)
                n.insert(n.size() - std::size_t(amount), ".");
            return {(negative && !e.figures.empty() ? "-" : "") + n, ""};
        }
        notation = Notation::Scientific;   // too many integer figures
        amount += 1;
        e = exact;
    }
    int power = 0;
    if (!e.figures.empty()) {
        roundEven(e, amount);
        e.figures.resize(std::size_t(amount));
        power = e.places - 1;
    }
    std::string figures = e.figures.empty() ? std::string(std::size_t(amount), '0') : e.figures;
    int integerFigures = 1;
    int shownPower = power;
    if (notation != Notation::Scientific) {
        while (((shownPower % 3) + 3) % 3 != 0)
            --shownPower;
        integerFigures = power - shownPower + 1;
    }
    if (int(figures.size()) < integerFigures)
        figures.resize(std::size_t(integerFigures), '0');
    std::string text = (negative && !e.figures.empty()) ? "-" : "";
    text += figures.substr(0, std::size_t(integerFigures));
    if (int(figures.size()) > integerFigures)
        text += "." + figures.substr(std::size_t(integerFigures));
    static const char *const prefixes[] = {"p", "n", "\xC2\xB5", "m", "", "k", "M", "G", "T"};
    if (notation == Notation::SiPrefix && shownPower >= -12 && shownPower <= 12)
        return {text, prefixes[(shownPower + 12) / 3]};
    return {text + "E" + std::to_string(shownPower), ""};
}

inline QString hexOf(const Float80 &bits)
{
    return QStringLiteral("%1:%2")
                              .arg(bits.signExponent, 4, 16, QLatin1Char('0'))
                              .arg(bits.significand, 16, 16, QLatin1Char('0'));
}

// The unit suffix that the tests give their indicators.
inline const QString Units = QStringLiteral("ед.");

// The text line that one display of the demonstration's counter leaves on an
// indicator whose unit suffix is Units: data type (the low 8 bits of the
// list's index), radix index (1 hexadecimal, 2 groups, anything else
// decimal) and count. Data types 0 and 8 to 255 clear: a single blank.
inline QString expectedCounterLine(int dataType, int radixIndex, qint32 value)
{
    const int radix = (radixIndex == 1 || radixIndex == 2) ? radixIndex : 0;
    const qint64 wide = value;
    // The 32-bit magnitude: -2147483648 stays negative.
    const qint64 magnitude = value >= 0 || value == std::numeric_limits<qint32>::min() ? wide
                                                                                       : -wide;
    QString text;
    switch (dataType) {
    case 1:
        text = QString::fromStdString(std::to_string(value));
        break;
    case Byte:
    case Integer:
    case Int64:
        text = expectedInteger(dataType, radix, wide, QString());
        break;
    case Word:
    case LongWord:
        text = expectedInteger(dataType, radix, magnitude, QString());
        break;
    case 7:
        text = QStringLiteral("dec : ")
                              + QString::fromStdString(expectedExtended(
                                  fromLongDouble(static_cast<long double>(value) + 0.1L)));
        break;
    default:
        return QStringLiteral(" ");
    }
    return text + QLatin1Char(' ') + Units;
}

// A positive number from the environment, or the fallback.
inline qint64 envNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

}   // namespace reference
