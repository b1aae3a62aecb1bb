// SPDX-License-Identifier: MIT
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

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "XaQuorvsText_p.h"
#include "displayreference.h"
#include "indicatorfixture.h"

using namespace reference;

namespace {

const int MaxReported = 10;

}   // namespace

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
    QTest::newRow("pseudo-denormal = smallest normal")
        << quint16(0) << one << "3.36210314311209E-4932";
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
                    .arg(operation)
                    .arg(radix)
                    .arg(value)
                    .arg(out, indicator.Text())
                    .arg(indicator.Mode())
                    .arg(expected);
        else
            mismatches.last() = QStringLiteral("... and more");
    }
}

void FuzzTest::checkExtended(const Float80 &bits)
{
    TXaQuorvs &indicator = *fixture->indicator;
    QString out = QStringLiteral("previous");
    indicator.ShowExtended(out, toExtended(bits));
    const QString expected = QStringLiteral("dec : ")
                                            + QString::fromStdString(expectedExtended(bits));
    // The big-integer arithmetic alone, which compilers without 128-bit
    // integers use for every value, gives the same text.
    const QString portable = QStringLiteral("dec : ")
        + XaQuorvsText::FormatExtended(toExtended(bits),
                                       QStringLiteral("."), XaQuorvsText::Arithmetic::Portable);
    if (out != expected || portable != expected
        || indicator.Text() != expected + QLatin1Char(' ') + Units || indicator.Mode() != 7) {
        if (mismatches.size() < MaxReported)
            mismatches << QStringLiteral("bits %1: got \"%2\" (portable \"%3\"), expected \"%4\"") .arg(hexOf(bits), out,
                                                                               portable, expected);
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
        case 0:
            value = qint64(random());
            break;
        case 1:
            value = qint64(random() >> (random() % 64)) * ((random() & 1) ? -1 : 1);
            break;
        case 2:
            value = qint64(random() % 0x400000000ULL) - 0x200000000LL;
            break;
        default:
            value = qint64(random() % 600) - 300;
            break;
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
        case 4: {   // the counter's value plus 0.1
            const qint32 counter = qint32(random());
            bits = fromLongDouble(static_cast<long double>(counter) + 0.1L);
            break;
        }
        case 5: {   // short decimal fractions, exact integers
            const qint64 mantissa = qint64(random() % 2000000) - 1000000;
            long double value = mantissa;
            for (int k = int(random() % 25); k > 0; --k)
                value = (r & 2) ? value / 10 : value * 10;
            bits = fromLongDouble(value);
            break;
        }
        default: {   // near a power of ten, or near a half in the 16th figure
            const int decade = int(random() % 60) - 30;
            long double value = 1;
            for (int k = 0; k < decade; ++k)
                value *= 10;
            for (int k = 0; k > decade; --k)
                value /= 10;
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
        indicator.ShowExtended(out, toExtended(bits));
        const QString expected = QStringLiteral("dec : ")
                                                + QString::fromStdString(expectedExtended(bits))
                                                      .replace(QLatin1Char('.'), QLatin1Char(','));
        if (out != expected) {
            QLocale::setDefault(QLocale::c());
            QFAIL(qPrintable(QStringLiteral("bits %1: got \"%2\", expected \"%3\"") .arg(
                hexOf(bits), out, expected)));
        }
    }
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(FuzzTest)
#include "tst_fuzz.moc"
