// SPDX-License-Identifier: MIT
#include "XaQuorvsExactFigures_p.h"

#include "XaQuorvsIntegerText_p.h"

#include <QtAlgorithms>

namespace XaQuorvsText {

namespace {

#if defined(__SIZEOF_INT128__)
// The figures of m x 2^e2 (m below 2^64) in 128-bit integer arithmetic.
// Only for -124 <= e2 <= 63, where the integer part and the fraction scaled
// by ten fit 128 bits; false, with f untouched, otherwise.
bool figuresIn128Bits(quint64 m, int e2, Figures &f)
{
    using u128 = unsigned __int128;
    if (e2 > 63 || e2 < -124)
        return false;
    u128 integer = 0;
    u128 fraction = 0;   // fraction / 2^k
    const int k = e2 < 0 ? -e2 : 0;
    if (e2 >= 0)
        integer = u128(m) << e2;
    else if (k < 64)
        integer = m >> k;
    if (k > 0)
        fraction = u128(m) & ((u128(1) << k) - 1);
    const u128 mask = k > 0 ? (u128(1) << k) - 1 : 0;

    if (integer != 0) {
        char text[40];
        char *end = text;
        constexpr quint64 tenTo19 = 10000000000000000000ULL;
        if (integer >> 64) {
            end = AppendFigures(end, quint64(integer / tenTo19), 0);
            end = AppendFigures(end, quint64(integer % tenTo19), 19);
        } else {
            end = AppendFigures(end, quint64(integer), 0);
        }
        f.exponent = int(end - text);
        for (const char *c = text; c < end; ++c)
            f.add(*c);
    }
    while (!f.full() && fraction != 0) {
        fraction *= 10;
        const int d = int(fraction >> k);
        fraction &= mask;
        if (f.count == 0 && d == 0) {
            --f.exponent;   // a leading zero of a value below one
            continue;
        }
        f.add(char('0' + d));
    }
    f.sticky = f.sticky || fraction != 0;
    return true;
}
#endif

// An unsigned integer in base 2^32, least significant limb first, for the
// values that 128 bits do not hold. None reaches 2^16500: a fraction of at
// most 16445 bits times ten, and for integer parts (below 2^16384) the
// numerator and divisor of the long division below.
constexpr int WideLimbs = 520;

struct Wide
{
    explicit Wide(quint64 value)
    {
        limb[0] = quint32(value);
        limb[1] = quint32(value >> 32);
        size = 2;
        trim();
    }

    bool isZero() const { return size == 0; }

    void trim()
    {
        while (size > 0 && limb[size - 1] == 0)
            --size;
    }

    void multiply(quint32 factor)
    {
        quint64 carry = 0;
        for (int i = 0; i < size; ++i) {
            const quint64 product = quint64(limb[i]) * factor + carry;
            limb[i] = quint32(product);
            carry = product >> 32;
        }
        // The bounds above keep size below WideLimbs; the test guards the
        // array all the same.
        if (carry != 0 && size < WideLimbs)
            limb[size++] = quint32(carry);
    }

    void shiftLeft(int bits)
    {
        const int limbs = bits / 32;
        const int shift = bits % 32;
        const int newSize = size + limbs + 1;
        if (size == 0 || newSize > WideLimbs)
            return;
        // From the top down, so that each source limb is read before it is
        // overwritten.
        for (int i = newSize - 1; i >= limbs; --i) {
            const int from = i - limbs;
            const quint32 own = from < size ? limb[from] : 0;
            const quint32 below = shift != 0 && from > 0 ? limb[from - 1] >> (32 - shift) : 0;
            limb[i] = shift != 0 ? (own << shift) | below : own;
        }
        for (int i = 0; i < limbs; ++i)
            limb[i] = 0;
        size = newSize;
        trim();
    }

    quint32 limb[WideLimbs];
    int size = 0;
};

int compare(const Wide &a, const Wide &b)
{
    if (a.size != b.size)
        return a.size < b.size ? -1 : 1;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i])
            return a.limb[i] < b.limb[i] ? -1 : 1;
    }
    return 0;
}

// a -= b, for a >= b.
void subtract(Wide &a, const Wide &b)
{
    quint64 borrow = 0;
    for (int i = 0; i < a.size && (i < b.size || borrow != 0); ++i) {
        const quint64 subtrahend = (i < b.size ? b.limb[i] : 0) + borrow;
        borrow = a.limb[i] < subtrahend ? 1 : 0;
        a.limb[i] = quint32(a.limb[i] - subtrahend);
    }
    a.trim();
}

// 5^0 to 5^13; 5^13 is the largest power of five below 2^32.
constexpr quint32 PowersOfFive[14] = {1,       5,        25,        125,       625,
                                      3125,    15625,    78125,     390625,    1953125,
                                      9765625, 48828125, 244140625, 1220703125};

// 5^n x 2^shift.
Wide powerOfFive(int n, int shift)
{
    Wide power(1);
    for (; n >= 13; n -= 13)
        power.multiply(PowersOfFive[13]);
    power.multiply(PowersOfFive[n]);
    power.shiftLeft(shift);
    return power;
}

// Removes the bits from `bit` upwards, below 16 here, and returns them.
int takeBitsFrom(Wide &r, int bit)
{
    const int index = bit / 32;
    const int shift = bit % 32;
    if (r.size <= index)
        return 0;
    quint64 high = r.limb[index];
    if (index + 1 < r.size)
        high |= quint64(r.limb[index + 1]) << 32;
    r.limb[index] &= (quint32(1) << shift) - 1;
    r.size = index + 1;
    r.trim();
    return int(high >> shift);
}

// log10(2) from below: 78913 / 2^18.
int decimalPlacesBelow(int binaryPlaces)
{
    return int((qint64(binaryPlaces) * 78913) >> 18);
}

// The figures of N = m x 2^e2 for e2 >= 0 by long division by 10^t, the
// power of ten at or just below N: the quotient is the first figure, and the
// remainder times ten, divided again, gives the next. Numerator and divisor
// share the factor 2^min(t, e2): the divisor is 5^t x 2^(t - that).
void figuresOfInteger(quint64 m, int e2, Figures &f)
{
    const int bits = 64 - qCountLeadingZeroBits(m) + e2;   // 2^(bits - 1) <= N
    int t = decimalPlacesBelow(bits - 1);                  // at most log10(N)
    const int common = t < e2 ? t : e2;
    Wide r(m);
    r.shiftLeft(e2 - common);
    Wide divisor = powerOfFive(t, t - common);
    // t falls short of log10(N) by two at most.
    for (;;) {
        Wide next = divisor;
        next.multiply(10);
        if (compare(r, next) < 0)
            break;
        divisor = next;
        ++t;
    }
    f.exponent = t + 1;
    for (;;) {
        int figure = 0;
        for (; compare(r, divisor) >= 0; ++figure)
            subtract(r, divisor);
        f.add(char('0' + figure));
        if (f.full() || r.isZero())
            break;
        r.multiply(10);
    }
    f.sticky = f.sticky || !r.isZero();
}

// The figures of m x 2^-k for k > 0: those of the integer part, then the
// fraction's, one at a time: times ten, the bits from k upwards are the next
// figure.
void figuresOfFraction(quint64 m, int k, Figures &f)
{
    const quint64 integer = k < 64 ? m >> k : 0;
    Wide r(integer != 0 ? m & ((quint64(1) << k) - 1) : m);
    if (integer != 0) {
        char text[20];
        const char *end = AppendFigures(text, integer, 0);
        f.exponent = int(end - text);
        for (const char *c = text; c < end; ++c)
            f.add(*c);
    } else {
        // Leading zeros skipped at once. The value is below 2^(bits - k);
        // times 10^skip, with skip at most (k - bits) log10(2), it stays
        // below one. m x 2^-k x 10^skip is m x 5^skip x 2^(skip - k): fewer
        // fraction bits from here on.
        const int bits = 64 - qCountLeadingZeroBits(m);
        int skip = decimalPlacesBelow(k - bits);
        f.exponent = -skip;
        k -= skip;
        for (; skip >= 13; skip -= 13)
            r.multiply(PowersOfFive[13]);
        r.multiply(PowersOfFive[skip]);
    }
    while (!f.full() && !r.isZero()) {
        r.multiply(10);
        const int d = takeBitsFrom(r, k);
        if (f.count == 0 && d == 0) {
            --f.exponent;   // a leading zero of a value below one
            continue;
        }
        f.add(char('0' + d));
    }
    f.sticky = f.sticky || !r.isZero();
}

}   // namespace

void ExactFigures(quint64 significand, int power, Arithmetic arithmetic, Figures &figures)
{
#if defined(__SIZEOF_INT128__)
    // Most values a display shows fit 128-bit integer arithmetic.
    const bool done = arithmetic == Arithmetic::Fastest
                      && figuresIn128Bits(significand, power, figures);
#else
    Q_UNUSED(arithmetic);
    const bool done = false;
#endif
    if (!done) {
        if (power >= 0)
            figuresOfInteger(significand, power, figures);
        else
            figuresOfFraction(significand, -power, figures);
    }
}

}   // namespace XaQuorvsText
