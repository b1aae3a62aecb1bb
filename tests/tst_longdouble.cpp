// SPDX-License-Identifier: MIT
// Conversion of long double to the 80-bit value that the floating-point
// display shows, for each format a long double can have. The cases are bit
// patterns of a format with their 80-bit results. Every build checks them on
// that format's conversion; a build whose long double has the format checks
// them on fromLongDouble as well; and where the compiler converts the format
// to an 80-bit long double itself, its results must be the same.
#include <QtTest>

#include <cstring>
#include <limits>
#include <random>

#include "XaQuorvsConversion_p.h"
#include "indicatorfixture.h"

namespace {

using Limits = std::numeric_limits<long double>;
// A long double that is none of the three formats, such as a double-double pair with 106 digits,
// leaves all of these constants false. longDoubleShown then skips, and randomHostValue falls
// through to its double branch.
constexpr bool HostIsX87 = Limits::digits == 64;
constexpr bool HostIsDouble = Limits::digits == 53;
// The digit count alone gives the precision; the size is checked too because fromHalves copies
// exactly 16 bytes.
constexpr bool HostIsQuad = Limits::digits == 113 && sizeof(long double) == 16;
#if defined(__SIZEOF_FLOAT128__)
// The compiler's own conversion from quad to the 80-bit type.
constexpr bool CompilerConvertsQuad = HostIsX87;
#else
constexpr bool CompilerConvertsQuad = false;
#endif

// The 80-bit format stores the leading 1 of its significand in bit 63, where double and quad leave
// it implied. The same mask doubles as the sign bit of a double and of a quad's high half.
constexpr quint64 IntegerBit = quint64(1) << 63;
// Integer bit and quiet bit set, no payload.
constexpr quint64 DefaultNaN = 0xC000000000000000;

// Comparing fixed-width text instead of values keeps -0 apart from 0 and one NaN payload from
// another, and a failing QCOMPARE prints readable bits. One is "3FFF:8000000000000000".
QString hexOf(const XaQuorvsExtended &value)
{
    return QStringLiteral("%1:%2")
                              .arg(value.signExponent, 4, 16, QLatin1Char('0'))
                              .arg(value.significand, 16, 16, QLatin1Char('0'))
                              .toUpper();
}

// Masking off the sign bit lets both signs match. With an all-ones exponent only the significand
// 0x8000000000000000 is infinity, so the pseudo-infinity 7FFF:0 counts as a NaN here, as it does
// for the processor.
bool isNaN(const XaQuorvsExtended &value)
{
    return (value.signExponent & 0x7FFF) == 0x7FFF && value.significand != IntegerBit;
}

// What the conversion from plain arithmetic gives: the same value, with the
// default quiet NaN for every NaN. (Not needed where long double is x87.)
[[maybe_unused]] XaQuorvsExtended arithmeticResult(const XaQuorvsExtended &value)
{
    // The exponent is already all ones at this point, so the OR changes nothing and only the sign
    // survives: 0xFFFF stays 0xFFFF. The payload is replaced.
    if (isNaN(value))
        return {quint16(value.signExponent | 0x7FFF), DefaultNaN};
    return value;
}

// A 16-byte floating-point type (quad long double, __float128) from its bits.
template <typename T> T fromHalves(quint64 high, quint64 low)
{
    static_assert(sizeof(T) == 16, "a 16-byte type");
    // The half that holds the sign and exponent lies at the higher address on a little-endian host
    // and at the lower one on a big-endian host.
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const quint64 halves[2] = {littleEndian ? low : high, littleEndian ? high : low};
    T value;
    // Copying the bytes converts nothing, so NaN payloads and denormals arrive exactly as given.
    std::memcpy(&value, halves, sizeof value);
    return value;
}

// An x87 long double from its bits; zero on other hosts, which never call it.
long double fromX87Bits(quint16 signExponent, quint64 significand)
{
    long double value = 0;
    if constexpr (HostIsX87) {
        // The value takes 10 bytes, little-endian: the significand first, then sign and exponent.
        // The remaining bytes of the object are padding and stay zero.
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &significand, 8);
        bytes[8] = quint8(signExponent);
        bytes[9] = quint8(signExponent >> 8);
        std::memcpy(&value, bytes, sizeof value);
    } else {
        // Outside a template the branch not taken is still compiled, and here the parameters would
        // otherwise be unused.
        Q_UNUSED(signExponent);
        Q_UNUSED(significand);
    }
    return value;
}

// The return statement widens the double to long double. That is exact for numbers, but on an x87
// host the processor also sets the quiet bit of a signalling NaN, which the expected results in
// binary64_data take into account.
long double fromDoubleBits(quint64 bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

#if defined(__SIZEOF_FLOAT128__)
// The static_cast does the rounding under test, in the compiler's own code; what follows only
// reads the bits out. It therefore serves as an independent answer to compare fromBinary128 with.
XaQuorvsExtended compilerQuadConversion(quint64 high, quint64 low)
{
    const long double converted = static_cast<long double>(fromHalves<__float128>(high, low));
    return XaQuorvsExtended::fromLongDouble(converted);   // the x87 bits themselves
}
#endif

// A random host long double of any class but NaN and the x87 encodings the
// processor rejects; exponents spread over the whole range and its two ends.
long double randomHostValue(std::mt19937_64 &random)
{
    // One draw supplies several independent choices: bits 0 and 1 pick the exponent region, bit 2
    // the sign, and bit 3 the rounding tie of the quad branch.
    const quint64 r = random();
    const int end = int(r % 4);   // 0: anywhere, 1: bottom, 2: top, 3: near one
    const bool negative = r & 4;
    if constexpr (HostIsX87) {
        // The remainder stops at 0x7FFE, so the all-ones exponent of infinity and NaN never comes
        // up. The bottom region gives 0 to 2, the top 0x7FFC to 0x7FFE, and the region near one
        // 2^-70 to 2^69.
        quint16 field = quint16(random() % 0x7FFF);
        if (end == 1)
            field = quint16(random() % 3);
        else if (end == 2)
            field = quint16(0x7FFE - random() % 3);
        else if (end == 3)
            field = quint16(16383 - 70 + random() % 140);
        // About half the draws are shifted right by up to 63 places, which yields small denormals
        // and significands with long runs of zeros.
        quint64 significand = random() >> (random() % 2 ? 0 : random() % 64);
        // The integer bit has to agree with the exponent. Set with exponent 0 it makes a
        // pseudo-denormal, which arithmetic reads with exponent 1, so the two conversions would
        // differ; clear with any other exponent it makes an unnormal, which the processor rejects.
        significand = field == 0 ? significand & ~IntegerBit : significand | IntegerBit;
        return fromX87Bits(quint16((negative ? 0x8000 : 0) | field), significand);
    } else if constexpr (HostIsQuad) {
        quint64 field = random() % 0x7FFF;
        if (end == 1)
            field = random() % 3;
        else if (end == 2)
            field = 0x7FFE - random() % 3;
        else if (end == 3)
            field = 16383 - 70 + random() % 140;
        quint64 low = random();
        // The low 49 bits are the ones that rounding to 80 bits drops. They become 2^48 - 1, 2^48
        // or 2^48 + 1: just below half, exactly half, or just above.
        if (r & 8)   // at or next to a rounding tie
            low = (low & ~((quint64(1) << 49) - 1)) | ((quint64(1) << 48) + (random() % 3) - 1);
        // Sign in bit 63, 15 exponent bits from bit 48, and 48 random fraction bits below them.
        const quint64 high = (negative ? IntegerBit : 0) | (field << 48) | (random() >> 16);
        return fromHalves<long double>(high, low);
    } else {
        // A double has 11 exponent bits and 52 fraction bits. Here too the all-ones exponent is
        // left out, and region 3 has no case of its own, so it keeps the full range.
        quint64 field = random() % 0x7FF;
        if (end == 1)
            field = random() % 3;
        else if (end == 2)
            field = 0x7FE - random() % 3;
        return fromDoubleBits((negative ? IntegerBit : 0) | (field << 52) | (random() >> 12));
    }
}

// longDoubleShown_data refers to these by position, so a new value belongs at the end. The limits
// are the host's own, which is why the largest and smallest rows expect a different text for each
// format.
const long double ShownValues[] = {12.5L,
                                   -0.1L,
                                   -0.0L,
                                   Limits::max(),
                                   -Limits::max(),
                                   Limits::denorm_min(),
                                   Limits::infinity(),
                                   Limits::quiet_NaN()};

}   // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. Three tests check tabled bit patterns, three compare two conversions on
// random values, and the last goes through the indicator itself. The random seeds are fixed, so a
// failure repeats on the next run.
class LongDoubleTest : public QObject
{
    Q_OBJECT

private slots:
    void binary128_data();
    void binary128();
    void binary64_data();
    void binary64();
    void x87_data();
    void x87();
    void binary128AgreesWithCompiler();
    void binary64AgreesWithProcessor();
    void arithmeticAgreesWithBits();
    void longDoubleShown_data();
    void longDoubleShown();
};

void LongDoubleTest::binary128_data()
{
    QTest::addColumn<quint64>("high");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");

    // The typed parameters matter: each value streamed into a row must have exactly its column's
    // type, and a bare 0 would be an int.
    const auto row = [](const char *name, quint64 high, quint64 low, quint16 signExponent,
                        quint64 significand) {
        QTest::newRow(name) << high << low << signExponent << significand;
    };
    // The 80-bit significand is the quad's shifted right by 49: its last bit
    // is bit 49 of the low half, the half of it bit 48.
    row("one", 0x3FFF000000000000, 0, 0x3FFF, 0x8000000000000000);
    // The kept bits are 0xCCCCCCCCCCCCCCCC. The dropped ones start with a 1 and are not all zero
    // after it, so they exceed half and the last digit rounds up to D.
    row("0.1", 0x3FFB999999999999, 0x999999999999999A, 0x3FFB, 0xCCCCCCCCCCCCCCCD);
    row("last significand bit", 0x3FFF000000000000, 0x0002000000000000, 0x3FFF, 0x8000000000000001);
    row("tie, even below", 0x3FFF000000000000, 0x0001000000000000, 0x3FFF, 0x8000000000000000);
    row("tie, odd below", 0x3FFF000000000000, 0x0003000000000000, 0x3FFF, 0x8000000000000002);
    // Tells rounding to even from rounding halves towards plus infinity, which would leave ...01
    // here.
    row("negative tie, odd below", 0xBFFF000000000000, 0x0003000000000000, 0xBFFF,
        0x8000000000000002);
    // Only the very last bit differs from a tie, so a conversion that ignores any of the low bits
    // fails here.
    row("just above a tie", 0x3FFF000000000000, 0x0001000000000001, 0x3FFF, 0x8000000000000001);
    row("just below a tie", 0x3FFF000000000000, 0x0000FFFFFFFFFFFF, 0x3FFF, 0x8000000000000000);
    // Rounding up overflows all 64 significand bits to zero. The result has to be renormalised to
    // 0x8000000000000000 with the exponent raised from 0x3FFF to 0x4000.
    row("carry into the exponent", 0x3FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x4000,
        0x8000000000000000);
    row("80-bit maximum", 0x7FFEFFFFFFFFFFFF, 0xFFFE000000000000, 0x7FFE, 0xFFFFFFFFFFFFFFFF);
    row("just below the maximum's tie", 0x7FFEFFFFFFFFFFFF, 0xFFFEFFFFFFFFFFFF, 0x7FFE,
        0xFFFFFFFFFFFFFFFF);
    // The kept significand is all ones, hence odd, so the tie goes up and the carry turns exponent
    // 0x7FFE into 0x7FFF, which is the encoding of infinity.
    row("the maximum's tie: infinity", 0x7FFEFFFFFFFFFFFF, 0xFFFF000000000000, 0x7FFF,
        0x8000000000000000);
    row("largest quad, negative: -infinity", 0xFFFEFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0xFFFF,
        0x8000000000000000);
    row("smallest normal", 0x0001000000000000, 0, 0x0001, 0x8000000000000000);
    // Exponent 0 has no implied leading 1, so the kept bits are 0x7FFFFFFFFFFFFFFF. Rounding
    // carries into the integer bit, and the exponent must then become 1, or the result would be a
    // pseudo-denormal.
    row("largest denormal: smallest normal", 0x0000FFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x0001,
        0x8000000000000000);
    row("80-bit denormal", 0x0000800000000000, 0, 0x0000, 0x4000000000000000);
    row("smallest 80-bit denormal", 0, 0x0002000000000000, 0x0000, 0x0000000000000001);
    // Zero counts as the even neighbour, so the tie goes down; the one and a half below lies
    // between 1 and 2 and goes up to 2.
    row("half the smallest: zero", 0, 0x0001000000000000, 0x0000, 0);
    row("just above half the smallest", 0, 0x0001000000000001, 0x0000, 0x0000000000000001);
    row("one and a half smallest: two", 0, 0x0003000000000000, 0x0000, 0x0000000000000002);
    row("smallest quad denormal, negative: -0", 0x8000000000000000, 1, 0x8000, 0);
    row("zero", 0, 0, 0x0000, 0);
    row("negative zero", 0x8000000000000000, 0, 0x8000, 0);
    row("infinity", 0x7FFF000000000000, 0, 0x7FFF, 0x8000000000000000);
    row("-infinity", 0xFFFF000000000000, 0, 0xFFFF, 0x8000000000000000);
    row("quiet NaN", 0x7FFF800000000000, 0, 0x7FFF, 0xC000000000000000);
    // The only payload bit is among those dropped. Without the quiet bit being set, the result
    // would be the encoding of -infinity.
    row("signalling NaN, negative", 0xFFFF000000000000, 1, 0xFFFF, 0xC000000000000000);
    // The payload moves like any fraction: 0x123456789ABC shifted left by 15, joined by the top 15
    // bits of the low half, 0x6F78. The integer and quiet bits are then added, giving 0xC9 at the
    // front.
    row("NaN payload", 0x7FFF123456789ABC, 0xDEF0123456789ABC, 0x7FFF, 0xC91A2B3C4D5E6F78);
}

void LongDoubleTest::binary128()
{
    QFETCH(quint64, high);
    QFETCH(quint64, low);
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    const XaQuorvsExtended expected{signExponent, significand};

    // Takes plain integers, so this check runs on every host; the ones below need a matching long
    // double or compiler.
    QCOMPARE(hexOf(XaQuorvsConversion::fromBinary128(high, low)), hexOf(expected));
    if constexpr (HostIsQuad) {
        const long double value = fromHalves<long double>(high, low);
        QCOMPARE(hexOf(XaQuorvsExtended::fromLongDouble(value)), hexOf(expected));
        QCOMPARE(hexOf(XaQuorvsConversion::fromArithmetic(value)),
                 hexOf(arithmeticResult(expected)));
    }
#if defined(__SIZEOF_FLOAT128__)
    if constexpr (CompilerConvertsQuad)
        QCOMPARE(hexOf(compilerQuadConversion(high, low)), hexOf(expected));
#endif
}

// Every double fits in 80 bits, so nothing is rounded. The fraction moves left by 11 and the
// exponent grows by the difference of the biases, 16383 - 1023 = 0x3C00: one goes from 0x3FF to
// 0x3FFF.
void LongDoubleTest::binary64_data()
{
    QTest::addColumn<quint64>("bits");
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");

    const auto row = [](const char *name, quint64 bits, quint16 signExponent, quint64 significand) {
        QTest::newRow(name) << bits << signExponent << significand;
    };
    row("one", 0x3FF0000000000000, 0x3FFF, 0x8000000000000000);
    row("0.1", 0x3FB999999999999A, 0x3FFB, 0xCCCCCCCCCCCCD000);
    row("largest", 0x7FEFFFFFFFFFFFFF, 0x43FE, 0xFFFFFFFFFFFFF800);
    row("smallest normal", 0x0010000000000000, 0x3C01, 0x8000000000000000);
    // Denormal doubles are normal 80-bit values.
    row("largest denormal", 0x000FFFFFFFFFFFFF, 0x3C00, 0xFFFFFFFFFFFFF000);
    // 2^-1074 is normalised: its single bit moves up to the integer bit and the exponent is 16383
    // - 1074 = 0x3BCD. The next row, 3 x 2^-1074, is 1.5 x 2^-1073, hence one exponent higher with
    // significand 0xC000000000000000.
    row("smallest denormal", 0x0000000000000001, 0x3BCD, 0x8000000000000000);
    row("negative denormal", 0x8000000000000003, 0xBBCE, 0xC000000000000000);
    row("negative zero", 0x8000000000000000, 0x8000, 0);
    row("infinity", 0x7FF0000000000000, 0x7FFF, 0x8000000000000000);
    row("-infinity", 0xFFF0000000000000, 0xFFFF, 0x8000000000000000);
    row("quiet NaN", 0x7FF8000000000000, 0x7FFF, 0xC000000000000000);
    // The payload 1 becomes 0x800 after the shift by 11, and the quiet bit is set as the processor
    // does when it widens the value.
    row("signalling NaN", 0x7FF0000000000001, 0x7FFF, 0xC000000000000800);
    row("negative NaN payload", 0xFFF8000000000001, 0xFFFF, 0xC000000000000800);
}

void LongDoubleTest::binary64()
{
    QFETCH(quint64, bits);
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    const XaQuorvsExtended expected{signExponent, significand};

    QCOMPARE(hexOf(XaQuorvsConversion::fromBinary64(bits)), hexOf(expected));
    const long double value = fromDoubleBits(bits);   // on an x87 host, the processor's conversion
    if constexpr (HostIsDouble || HostIsX87)
        QCOMPARE(hexOf(XaQuorvsExtended::fromLongDouble(value)), hexOf(expected));
    // Arithmetic cannot see a NaN's payload, so the expectation is passed through arithmeticResult
    // first.
    if constexpr (HostIsDouble)
        QCOMPARE(hexOf(XaQuorvsConversion::fromArithmetic(value)),
                 hexOf(arithmeticResult(expected)));
}

void LongDoubleTest::x87_data()
{
    // A skip in the data slot skips the test as well, so x87() needs no check of its own.
    if constexpr (!HostIsX87)
        QSKIP("long double is not the x87 format here");
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<quint16>("arithmeticSignExponent");
    QTest::addColumn<quint64>("arithmeticSignificand");

    // fromLongDouble keeps the bits; the conversion from arithmetic gives the
    // value the processor reads.
    const auto row = [](const char *name, quint16 signExponent, quint64 significand,
                        quint16 arithmeticSignExponent, quint64 arithmeticSignificand) {
        QTest::newRow(name) << signExponent << significand << arithmeticSignExponent
                            << arithmeticSignificand;
    };
    row("one", 0x3FFF, 0x8000000000000000, 0x3FFF, 0x8000000000000000);
    row("largest", 0x7FFE, 0xFFFFFFFFFFFFFFFF, 0x7FFE, 0xFFFFFFFFFFFFFFFF);
    row("smallest denormal", 0x0000, 0x0000000000000001, 0x0000, 0x0000000000000001);
    row("negative zero", 0x8000, 0, 0x8000, 0);
    row("-infinity", 0xFFFF, 0x8000000000000000, 0xFFFF, 0x8000000000000000);
    // The processor reads exponent 0 with the integer bit set as if the exponent were 1, which
    // gives the same number in its normal form.
    row("pseudo-denormal", 0x0000, 0x8000000000000001, 0x0001, 0x8000000000000001);
    // A nonzero exponent without the integer bit is an invalid operand to the processor, as is the
    // pseudo-infinity below, so arithmetic yields a NaN while the stored bits stay as they were.
    row("unnormal", 0x3FFF, 0x4000000000000000, 0x7FFF, DefaultNaN);
    row("pseudo-infinity", 0x7FFF, 0, 0x7FFF, DefaultNaN);
    row("negative NaN", 0xFFFF, 0xC000000000000001, 0xFFFF, DefaultNaN);
}

void LongDoubleTest::x87()
{
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    QFETCH(quint16, arithmeticSignExponent);
    QFETCH(quint64, arithmeticSignificand);

    const long double value = fromX87Bits(signExponent, significand);
    QCOMPARE(hexOf(XaQuorvsExtended::fromLongDouble(value)),
             hexOf(XaQuorvsExtended{signExponent, significand}));
    QCOMPARE(hexOf(XaQuorvsConversion::fromArithmetic(value)),
             hexOf(XaQuorvsExtended{arithmeticSignExponent, arithmeticSignificand}));
}

// Random quad values, many at or next to a rounding tie and at the ends of
// the exponent range, converted by the compiler and by fromBinary128.
void LongDoubleTest::binary128AgreesWithCompiler()
{
#if defined(__SIZEOF_FLOAT128__)
    if constexpr (CompilerConvertsQuad) {
        std::mt19937_64 random(128);
        for (int i = 0; i < 100000; ++i) {
            const quint64 r = random();
            // Unlike randomHostValue this includes 0x7FFF, so infinities and NaNs are compared
            // too. Half the draws are then moved to the ends, 0 to 3 or 0x7FFC to 0x7FFF.
            quint64 field = random() % 0x8000;
            if (r & 1)
                field = (r & 2) ? random() % 4 : 0x7FFF - random() % 4;
            quint64 low = random() >> (random() % 64);
            if (r & 4)
                low = (low & ~((quint64(1) << 49) - 1)) | ((quint64(1) << 48) + (random() % 3) - 1);
            // The upper 48 fraction bits are random, or all ones, or one less than that. With all
            // ones, a carry out of the low half runs on into the exponent.
            const quint64 high = (r & 8 ? IntegerBit : 0) | (field << 48)
                                 | ((r & 16) ? random() >> 16
                                             : (quint64(1) << 48) - 1 - random() % 2);
            const QString mine = hexOf(XaQuorvsConversion::fromBinary128(high, low));
            const QString compiler = hexOf(compilerQuadConversion(high, low));
            // Compared by hand so that the message can name the random input. QFAIL leaves the
            // function, so only the first mismatch is reported.
            if (mine != compiler)
                QFAIL(qPrintable(QStringLiteral("%1:%2 gives %3, the compiler %4")
                                                    .arg(high, 16, 16, QLatin1Char('0'))
                                                    .arg(low, 16, 16, QLatin1Char('0'))
                                                    .arg(mine, compiler)));
        }
        // Keeps a finished comparison from running into the skip below, which is for builds
        // without __float128 or without an x87 long double.
        return;
    }
#endif
    QSKIP("no compiler conversion from quad to an x87 long double here");
}

void LongDoubleTest::binary64AgreesWithProcessor()
{
    if constexpr (!HostIsX87)
        QSKIP("long double is not the x87 format here");
    std::mt19937_64 random(64);
    for (int i = 0; i < 100000; ++i) {
        // A quarter of the draws are shifted right by up to 63 places. From 12 places on, sign and
        // exponent are zero, which gives the denormals that unshifted bits would rarely produce.
        const quint64 bits = random() >> (random() % 4 == 0 ? random() % 64 : 0);
        const QString mine = hexOf(XaQuorvsConversion::fromBinary64(bits));
        const QString processor = hexOf(XaQuorvsExtended::fromLongDouble(fromDoubleBits(bits)));
        if (mine != processor)
            QFAIL(qPrintable(QStringLiteral("%1 gives %2, the processor %3")
                                                .arg(bits, 16, 16, QLatin1Char('0'))
                                                .arg(mine, processor)));
    }
}

// The conversion from plain arithmetic, used for formats without a
// conversion of their own, agrees with this host's conversion from bits.
void LongDoubleTest::arithmeticAgreesWithBits()
{
    std::mt19937_64 random(80);
    for (int i = 0; i < 20000; ++i) {
        // NaNs and rejected encodings must stay out of these values: the bits keep a payload that
        // arithmetic replaces, so the two results would rightly differ.
        const long double value = randomHostValue(random);
        const QString fromBits = hexOf(XaQuorvsExtended::fromLongDouble(value));
        const QString fromArithmetic = hexOf(XaQuorvsConversion::fromArithmetic(value));
        if (fromBits != fromArithmetic)
            QFAIL(qPrintable(
                QStringLiteral("bits give %1, arithmetic %2") .arg(fromBits, fromArithmetic)));
    }
}

// What ShowExtended(long double) shows depends on the host's long double
// only where the format differs.
void LongDoubleTest::longDoubleShown_data()
{
    // Each row carries the text for all three formats, and longDoubleShown picks the one for its
    // host.
    QTest::addColumn<int>("value");   // index into ShownValues
    QTest::addColumn<QString>("x87");
    QTest::addColumn<QString>("binary64");
    QTest::addColumn<QString>("binary128");

    QTest::newRow("12.5") << 0 << "12.5"
                          << "12.5"
                          << "12.5";
    QTest::newRow("-0.1") << 1 << "-0.1"
                          << "-0.1"
                          << "-0.1";
    QTest::newRow("negative zero") << 2 << "0"
                                   << "0"
                                   << "0";
    // The largest quad lies above the 80-bit maximum's tie and so rounds to infinity before it is
    // shown.
    QTest::newRow("largest") << 3 << "1.18973149535723E4932"
                             << "1.79769313486232E308"
                             << "INF";
    QTest::newRow("-largest") << 4 << "-1.18973149535723E4932"
                              << "-1.79769313486232E308"
                              << "-INF";
    // The smallest quad denormal, 2^-16494, is far below half the smallest 80-bit one, 2^-16445,
    // and so becomes zero.
    QTest::newRow("smallest denormal") << 5 << "3.64519953188247E-4951"
                                       << "4.94065645841247E-324"
                                       << "0";
    QTest::newRow("infinity") << 6 << "INF"
                              << "INF"
                              << "INF";
    QTest::newRow("NaN") << 7 << "NAN"
                         << "NAN"
                         << "NAN";
}

void LongDoubleTest::longDoubleShown()
{
    QFETCH(int, value);
    QFETCH(QString, x87);
    QFETCH(QString, binary64);
    QFETCH(QString, binary128);
    if constexpr (!HostIsX87 && !HostIsDouble && !HostIsQuad)
        QSKIP("no expected texts for this long double format");
    const QString expected = HostIsX87 ? x87 : HostIsDouble ? binary64 : binary128;

    // The expected texts are written with a decimal point, so the C locale replaces the machine's
    // before the fixture is made.
    QLocale::setDefault(QLocale::c());
    PanelFixture fixture;
    QString out;
    fixture.indicator->ShowExtended(out, ShownValues[value]);
    QCOMPARE(out, QStringLiteral("dec : ") + expected);
}

// The fixture's indicator is a widget and needs the application object that this main creates.
QTEST_MAIN(LongDoubleTest)
#include "tst_longdouble.moc"
