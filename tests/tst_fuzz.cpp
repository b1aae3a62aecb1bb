// Differential fuzzing of the typed displays: random and boundary values go
// through the indicator, and each text is compared with one built here in a
// different way. The floating-point reference expands the 80-bit value into
// its exact decimal digits with big-integer arithmetic of its own (no printf,
// no strtold on the way out) and then applies the display's rounding rules.
//
// The seed is fixed; XAQUORVS_FUZZ_CASES scales the number of random cases
// (default 20000) and XAQUORVS_FUZZ_SEED picks another seed, for long local
// runs:  XAQUORVS_FUZZ_CASES=2000000 XAQUORVS_FUZZ_SEED=7 tests/tst_fuzz
#include <QElapsedTimer>
#include <QLocale>
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "indicatorfixture.h"

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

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

Limits limitsOf(int operation)
{
    switch (operation) {
    case Byte: return {0, 0xFF, 8};
    case Word: return {0, 0xFFFF, 16};
    case LongWord: return {0, 0xFFFFFFFFLL, 32};
    case Integer: return {-0x7FFFFFFFLL, 0x7FFFFFFFLL, 32};
    default: return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 64};
    }
}

void show(TXaQuorvs &indicator, int operation, quint8 radix, QString &out, qint64 value)
{
    switch (operation) {
    case Byte: indicator.ShowByte(radix, out, value); break;
    case Word: indicator.ShowWord(radix, out, value); break;
    case LongWord: indicator.ShowLongWord(radix, out, value); break;
    case Integer: indicator.ShowInteger(radix, out, value); break;
    default: indicator.ShowInt64(radix, out, value); break;
    }
}

// What an integer display leaves in Out, given what Out held before.
QString expectedInteger(int operation, int radix, qint64 value, const QString &given)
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
const std::size_t FirstPowerOfTwo = 15 + 5 * 2 * 3 - 2;
std::vector<qint64> boundaryValues()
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
    Q_ASSERT(values.size() == FirstPowerOfTwo);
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

// Unsigned big integer in base 10^18, least significant limb first.
class Decimal
{
public:
    explicit Decimal(u64 value)
    {
        limbs.push_back(value % Base);
        if (value >= Base)
            limbs.push_back(value / Base);
    }

    void multiply(u64 factor)   // factor * Base must fit in 128 bits
    {
        u128 carry = 0;
        for (u64 &limb : limbs) {
            const u128 product = u128(limb) * factor + carry;
            limb = u64(product % Base);
            carry = product / Base;
        }
        while (carry != 0) {
            limbs.push_back(u64(carry % Base));
            carry /= Base;
        }
    }

    std::string digits() const
    {
        std::string text = std::to_string(limbs.back());
        for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text += std::string(18 - part.size(), '0') + part;
        }
        return text;
    }

private:
    static constexpr u64 Base = 1000000000000000000ULL;
    std::vector<u64> limbs;
};

// significand * 2^power written out exactly: all its decimal figures and the
// number of places before the decimal point (value = 0.figures * 10^places).
struct Expansion
{
    std::string figures;
    int places = 0;
};

Expansion expand(u64 significand, int power)
{
    Decimal number(significand);
    int fractionPlaces = 0;
    if (power >= 0) {
        for (; power >= 60; power -= 60)
            number.multiply(u64(1) << 60);
        number.multiply(u64(1) << power);
    } else {
        // s / 2^n = s * 5^n / 10^n
        const int n = -power;
        u64 power5_27 = 1;
        for (int i = 0; i < 27; ++i)
            power5_27 *= 5;
        int left = n;
        for (; left >= 27; left -= 27)
            number.multiply(power5_27);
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
bool increment(std::string &figures)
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
void roundTo(Expansion &e, std::size_t count)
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

long double toLongDouble(const Float80 &bits)
{
    long double value = 0;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.significand, 8);
    std::memcpy(bytes + 8, &bits.signExponent, 2);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

Float80 fromLongDouble(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    Float80 bits;
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&bits.signExponent, bytes + 8, 2);
    return bits;
}

// The display text of an 80-bit pattern, with a point as the separator.
std::string expectedExtended(const Float80 &bits)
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

QString hexOf(const Float80 &bits)
{
    return QStringLiteral("%1:%2")
        .arg(bits.signExponent, 4, 16, QLatin1Char('0'))
        .arg(bits.significand, 16, 16, QLatin1Char('0'));
}

// --------------------------------------------------------------------------
// Settings

qint64 envNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

const QString Units = QStringLiteral("ед.");
const int MaxReported = 10;

} // namespace

class FuzzTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { fixture.reset(); }
    void referenceKnowsTheDocumentedTexts_data();
    void referenceKnowsTheDocumentedTexts();
    void integersAtBoundariesEveryRadix();
    void integersRandom();
    void extendedRandom();
    void extendedUsesLocaleSeparator();

private:
    void checkInteger(int operation, quint8 radix, qint64 value);
    void checkExtended(const Float80 &bits);
    void report(const QString &what, qint64 cases, const QElapsedTimer &timer);

    std::unique_ptr<PanelFixture> fixture;
    std::mt19937_64 random;
    qint64 cases = 0;
    qint64 seed = 0;
    QStringList mismatches;
};

void FuzzTest::initTestCase()
{
    seed = envNumber("XAQUORVS_FUZZ_SEED", 20240611);
    cases = envNumber("XAQUORVS_FUZZ_CASES", 20000);
    random.seed(u64(seed));
    qInfo("seed %lld, %lld random cases per kind", seed, cases);
    QLocale::setDefault(QLocale::c());
    fixture = std::make_unique<PanelFixture>();
    fixture->indicator->FUnits = Units;
}

// The reference itself against texts worked out by hand, so that the fuzzing
// does not merely compare two copies of one mistake.
void FuzzTest::referenceKnowsTheDocumentedTexts_data()
{
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<QString>("expected");

    const quint64 one = quint64(1) << 63;
    QTest::newRow("1") << quint16(16383) << one << "1";
    QTest::newRow("-1") << quint16(0x8000 | 16383) << one << "-1";
    QTest::newRow("100") << quint16(16383 + 6) << (quint64(100) << 57) << "100";
    QTest::newRow("2^-1") << quint16(16382) << one << "0.5";
    QTest::newRow("2^-14") << quint16(16383 - 14) << one << "6.103515625E-5";
    QTest::newRow("2^-13") << quint16(16383 - 13) << one << "0.0001220703125";
    QTest::newRow("2^49") << quint16(16383 + 49) << one << "562949953421312";
    QTest::newRow("2^50") << quint16(16383 + 50) << one << "1.12589990684262E15";
    QTest::newRow("2^64 - 1") << quint16(16383 + 63) << ~quint64(0) << "1.84467440737096E19";
    // 2/3 rounded to 64 bits: 0xAAAA...AAAB * 2^-64.
    QTest::newRow("two thirds") << quint16(16382) << quint64(0xAAAAAAAAAAAAAAABULL)
                                << "0.666666666666667";
    QTest::newRow("smallest subnormal") << quint16(0) << quint64(1) << "3.64519953188247E-4951";
    QTest::newRow("largest") << quint16(0x7FFE) << ~quint64(0) << "1.18973149535723E4932";
    QTest::newRow("smallest normal") << quint16(1) << one << "3.36210314311209E-4932";
    QTest::newRow("pseudo-denormal = smallest normal") << quint16(0) << one
                                                       << "3.36210314311209E-4932";
    // Compares equal to the same significand with exponent field 1.
    QTest::newRow("pseudo-denormal keeps its integer bit")
        << quint16(0) << quint64(0xDCD8F57D5689D386ULL) << "5.80087546895764E-4932";
    QTest::newRow("zero") << quint16(0) << quint64(0) << "0";
    QTest::newRow("negative zero") << quint16(0x8000) << quint64(0) << "0";
    QTest::newRow("infinity") << quint16(0x7FFF) << one << "INF";
    QTest::newRow("-infinity") << quint16(0xFFFF) << one << "-INF";
    QTest::newRow("quiet NaN") << quint16(0x7FFF) << (one | (one >> 1)) << "NAN";
    QTest::newRow("signalling NaN") << quint16(0xFFFF) << (one | 1) << "NAN";
    QTest::newRow("pseudo-infinity") << quint16(0x7FFF) << quint64(0) << "NAN";
    QTest::newRow("unnormal") << quint16(16383) << (one >> 1) << "NAN";
}

void FuzzTest::referenceKnowsTheDocumentedTexts()
{
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    QFETCH(QString, expected);
    const Float80 bits{significand, signExponent};
    QCOMPARE(QString::fromStdString(expectedExtended(bits)), expected);
    checkExtended(bits);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
}

void FuzzTest::checkInteger(int operation, quint8 radix, qint64 value)
{
    TXaQuorvs &indicator = *fixture->indicator;
    const QString given = QStringLiteral("given %1").arg(random() % 1000);
    QString out = given;
    show(indicator, operation, radix, out, value);
    const QString expected = expectedInteger(operation, radix, value, given);
    if (out != expected || indicator.Text() != expected + QLatin1Char(' ') + Units
        || indicator.Mode() != operation) {
        if (mismatches.size() < MaxReported)
            mismatches << QStringLiteral("kind %1 radix %2 value %3: got \"%4\" / \"%5\" / mode %6, "
                                         "expected \"%7\"")
                              .arg(operation).arg(radix).arg(value)
                              .arg(out, indicator.Text()).arg(indicator.Mode()).arg(expected);
        else
            mismatches.last() = QStringLiteral("... and more");
    }
}

void FuzzTest::checkExtended(const Float80 &bits)
{
    TXaQuorvs &indicator = *fixture->indicator;
    QString out = QStringLiteral("previous");
    indicator.ShowExtended(out, toLongDouble(bits));
    const QString expected = QStringLiteral("dec : ") + QString::fromStdString(expectedExtended(bits));
    if (out != expected || indicator.Text() != expected + QLatin1Char(' ') + Units
        || indicator.Mode() != 7) {
        if (mismatches.size() < MaxReported)
            mismatches << QStringLiteral("bits %1: got \"%2\", expected \"%3\"")
                              .arg(hexOf(bits), out, expected);
        else
            mismatches.last() = QStringLiteral("... and more");
    }
}

void FuzzTest::report(const QString &what, qint64 count, const QElapsedTimer &timer)
{
    qInfo("%s: %lld cases in %lld ms", qPrintable(what), count, timer.elapsed());
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
}

// Every limit and power of two, through all five operations with every radix
// code 0 to 255.
void FuzzTest::integersAtBoundariesEveryRadix()
{
    QElapsedTimer timer;
    timer.start();
    qint64 count = 0;
    const std::vector<qint64> values = boundaryValues();
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (int operation : Operations) {
            for (int radix = 0; radix < 256; ++radix) {
                // Codes above 2 all behave alike: sweep them all for the type
                // limits (the first values), sample them for the rest.
                if (i >= FirstPowerOfTwo && radix > 3 && (random() & 31) != 0)
                    continue;
                checkInteger(operation, quint8(radix), values[i]);
                ++count;
            }
        }
    }
    report(QStringLiteral("integer boundaries"), count, timer);
}

// Random values: uniform bits, random magnitudes, and values near the 32-bit
// limits; random operation order, so that kind changes clear in between.
void FuzzTest::integersRandom()
{
    QElapsedTimer timer;
    timer.start();
    for (qint64 i = 0; i < cases; ++i) {
        const u64 r = random();
        qint64 value;
        switch (r % 4) {
        case 0: value = qint64(random()); break;
        case 1: value = qint64(random() >> (random() % 64)) * ((random() & 1) ? -1 : 1); break;
        case 2: value = qint64(random() % 0x400000000ULL) - 0x200000000LL; break;
        default: value = qint64(random() % 600) - 300; break;
        }
        const int operation = Operations[(r >> 8) % 5];
        const quint8 radix = ((r >> 16) & 3) == 3 ? quint8(r >> 24) : quint8((r >> 16) % 3);
        checkInteger(operation, radix, value);
    }
    report(QStringLiteral("integer random"), cases, timer);
}

// 80-bit values: whole random bit patterns (every class: subnormals,
// pseudo-denormals, unnormals, NaNs, infinities), normal values of random
// exponent, values of everyday size, the counter's value + 0.1, and values at
// the places where the rounding and the notation change.
void FuzzTest::extendedRandom()
{
    QElapsedTimer timer;
    timer.start();
    const u64 one = u64(1) << 63;
    for (qint64 i = 0; i < cases; ++i) {
        const u64 r = random();
        const std::uint16_t sign = (r & 1) ? 0x8000 : 0;
        Float80 bits{random(), 0};
        switch ((r >> 1) % 8) {
        case 0:   // any pattern
            bits.signExponent = std::uint16_t(random());
            break;
        case 1:   // normal, any exponent
            bits.significand |= one;
            bits.signExponent = sign | std::uint16_t(1 + random() % 0x7FFE);
            break;
        case 2:   // exponent field 0 or all ones
            if (random() & 1)
                bits.significand >>= random() % 64;
            bits.signExponent = sign | ((random() & 1) ? 0 : 0x7FFF);
            break;
        case 3:   // everyday sizes: 2^-130 to 2^130
            bits.significand |= one;
            bits.signExponent = sign | std::uint16_t(16383 - 130 + random() % 261);
            break;
        case 4: { // the counter's value plus 0.1
            const qint32 counter = qint32(random());
            bits = fromLongDouble(static_cast<long double>(counter) + 0.1L);
            break;
        }
        case 5: { // short decimal fractions, exact integers
            const qint64 mantissa = qint64(random() % 2000000) - 1000000;
            long double value = mantissa;
            for (int k = int(random() % 25); k > 0; --k)
                value = (r & 2) ? value / 10 : value * 10;
            bits = fromLongDouble(value);
            break;
        }
        default: { // near a power of ten, or near a half in the 16th figure
            const int decade = int(random() % 60) - 30;
            long double value = std::pow(10.0L, decade);
            if (r & 2)
                value *= 1 + (long double)(random() % 1000000000000000ULL) * 1e-15L + 5e-16L;
            const u64 step = random() % 4;
            Float80 near = fromLongDouble(value);
            near.significand += (r & 4) ? step : -step;
            if (!(near.significand & one))
                near = fromLongDouble(value);
            near.signExponent |= sign;
            bits = near;
            break;
        }
        }
        checkExtended(bits);
    }
    report(QStringLiteral("extended random"), cases, timer);
}

// The separator comes from the locale; nothing else changes.
void FuzzTest::extendedUsesLocaleSeparator()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TXaQuorvs &indicator = *fixture->indicator;
    for (int i = 0; i < 2000; ++i) {
        const Float80 bits{random() | (u64(1) << 63), std::uint16_t(16383 - 70 + random() % 140)};
        QString out;
        indicator.ShowExtended(out, toLongDouble(bits));
        const QString expected = QStringLiteral("dec : ")
            + QString::fromStdString(expectedExtended(bits)).replace(QLatin1Char('.'), QLatin1Char(','));
        if (out != expected) {
            QLocale::setDefault(QLocale::c());
            QFAIL(qPrintable(QStringLiteral("bits %1: got \"%2\", expected \"%3\"")
                                 .arg(hexOf(bits), out, expected)));
        }
    }
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(FuzzTest)
#include "tst_fuzz.moc"
