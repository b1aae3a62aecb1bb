// SPDX-License-Identifier: MIT
// Number formats of the floating-point display beyond the general format,
// and grouping of decimal integers. Each value is an 80-bit bit pattern, so
// that every build shows the same values whatever its long double; the row
// names give the decimal literal whose nearest 80-bit value it is, and on
// which side of the literal that value lies where the rounding depends on it.
#include <QLocale>
#include <QtTest>

#include <random>

#include "XaQuorvsDisplayLines_p.h"
#include "displayreference.h"

using XaQuorvsText::Arithmetic;
using XaQuorvsText::Notation;

// Lets QTest keep a Notation in a data table: addColumn and QFETCH carry each cell as a QVariant,
// which takes an enumeration of the program's own only once it is registered as a metatype.
Q_DECLARE_METATYPE(XaQuorvsText::Notation)

namespace {

// The integer bit of an 80-bit significand, which this format stores explicitly. With signExponent
// 0x3FFF it makes 1.0; with 0x3FFC, three less, it makes 2^-3 = 0.125.
constexpr quint64 One = quint64(1) << 63;

struct Result
{
    QString number;
    QString prefix;
};

// Formats one value through FormatNumber. The same amount goes into both decimals and
// significantFigures, so a row needs a single column whichever of the two its notation reads. It
// is passed on unclamped, which leaves out-of-range amounts to FormatNumber itself.
Result format(const XaQuorvsExtended &value, Notation notation, int amount, Arithmetic arithmetic,
              const QString &separator = QStringLiteral("."))
{
    XaQuorvsText::NumberFormat f;
    f.notation = notation;
    f.decimals = amount;
    f.significantFigures = amount;
    const XaQuorvsText::FormattedNumber n = XaQuorvsText::FormatNumber(value, f, separator,
                                                                       arithmetic);
    return {n.number, n.prefix};
}

// Text for the mismatch report: "12.5 m" with a prefix, "12.5" without one, so that an absent
// prefix leaves no trailing blank.
QString describe(const Result &r)
{
    return r.prefix.isEmpty() ? r.number : r.number + QLatin1Char(' ') + r.prefix;
}

}   // namespace

// QTest calls each _data slot first and then runs the slot of the same name once per row. The
// tables hold expected text worked out by hand; numbers() checks it against both arithmetics of
// FormatNumber and against the reference, and zeroAndSpecials() reuses it for zeros, infinities
// and NaNs. The last slot has no table and compares random values with the reference alone.
class NotationTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after every row, also after a failed comparison has left the test early, so
    // the locale set by displayLines() cannot leak into the next row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void numbers_data();
    void numbers();
    void zeroAndSpecials_data();
    void zeroAndSpecials();
    void displayLines_data();
    void displayLines();
    void groupFigures_data();
    void groupFigures();
    void agreesWithExactReference();

private:
    void addColumns();
};

// Columns shared by the two tables that numbers() reads. The order here must match the order of
// the << operators in the rows, and the names and types must match the QFETCH lines.
void NotationTest::addColumns()
{
    QTest::addColumn<Notation>("notation");
    QTest::addColumn<int>("amount");   // decimals of Fixed, figures of the others
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("prefix");
}

void NotationTest::numbers_data()
{
    addColumns();
    // The number is plain Latin-1 text, but the prefix is read as UTF-8 because the micro sign
    // lies outside ASCII.
    const auto row = [](const char *name, Notation notation, int amount, quint16 signExponent,
                        quint64 significand, const char *number, const char *prefix = "") {
        QTest::newRow(name) << notation << amount << signExponent << significand
                            << QString::fromLatin1(number) << QString::fromUtf8(prefix);
    };
    const Notation F = Notation::Fixed, S = Notation::Scientific, E = Notation::Engineering,
                   SI = Notation::SiPrefix;

    row("3.1 F2", F, 2, 0x4000, 0xC666666666666666, "3.10");
    row("9.9999 F2 carries", F, 2, 0x4002, 0x9FFF972474538EF3, "10.00");
    // The stored value lies just above 999.95, so this is no tie and it rounds up. The carry runs
    // through all the nines and adds an integer figure.
    row("999.95 (binary above) F1 carries", F, 1, 0x4008, 0xF9FCCCCCCCCCCCCD, "1000.0");
    row("999.85 (binary below) F1", F, 1, 0x4008, 0xF9F6666666666666, "999.8");
    // 0.125 is exact in binary and lies halfway between 0.12 and 0.13, so the even last figure
    // wins. The next row goes up for the same reason, from 0.375 to 0.38.
    row("0.125 exact tie F2 to even", F, 2, 0x3FFC, One, "0.12");
    row("0.375 exact tie F2 to even", F, 2, 0x3FFD, 0xC000000000000000, "0.38");
    row("2.5 exact tie F0 to even", F, 0, 0x4000, 0xA000000000000000, "2");
    row("3.5 exact tie F0 to even", F, 0, 0x4000, 0xE000000000000000, "4");
    row("-2.5 exact tie F0 to even", F, 0, 0xC000, 0xA000000000000000, "-2");
    row("0.015 (binary below) F2", F, 2, 0x3FF8, 0xF5C28F5C28F5C28F, "0.01");
    row("0.005 (binary below) F2 rounds to zero", F, 2, 0x3FF7, 0xA3D70A3D70A3D70A, "0.00");
    // The minus sign is dropped once every figure shown is zero; -4.7e-5 with six decimals keeps
    // it, because figures other than zero remain.
    row("-0.001 F2 rounds to zero, no sign", F, 2, 0xBFF5, 0x83126E978D4FDF3B, "0.00");
    row("-4.7e-5 F6", F, 6, 0xBFF0, 0xC521DDA059A73B43, "-0.000047");
    row("2/3 F18", F, 18, 0x3FFE, 0xAAAAAAAAAAAAAAAB, "0.666666666666666667");
    row("2/3 decimals clamped to 18", F, 40, 0x3FFE, 0xAAAAAAAAAAAAAAAB, "0.666666666666666667");
    row("2/3 decimals clamped to 0", F, -3, 0x3FFE, 0xAAAAAAAAAAAAAAAB, "1");
    // Exponent 0x403E puts the lowest significand bit at 2^0, so the value is the integer 2^64-1.
    // Its 20 figures are the most that Fixed writes out here.
    row("2^64-1 F0 every figure", F, 0, 0x403E, ~quint64(0), "18446744073709551615");
    row("2^64-1 F2", F, 2, 0x403E, ~quint64(0), "18446744073709551615.00");
    // With 21 integer figures the value falls back to scientific form, where the amount still
    // counts decimals: two of them give 1.00E20, which is three significant figures. Very small
    // values get no such fallback and show as 0.00.
    row("1e20 F2 past 20 integer figures", F, 2, 0x4041, 0xAD78EBC5AC620000, "1.00E20");
    row("largest F3", F, 3, 0x7FFE, ~quint64(0), "1.190E4932");
    row("1e-4000 F2", F, 2, 0x0C17, 0x9C3D73864F3805C0, "0.00");

    row("1000 S3", S, 3, 0x4008, 0xFA00000000000000, "1.00E3");
    row("1.5e-7 (binary below) S2", S, 2, 0x3FE8, 0xA10FAFA06C1BB20D, "1.5E-7");
    row("2.25e12 S3", S, 3, 0x4028, 0x82F79CD900000000, "2.25E12");
    row("9.995 (binary below) S3", S, 3, 0x4002, 0x9FEB851EB851EB85, "9.99E0");
    row("9.9999 S3 carries to the next exponent", S, 3, 0x4002, 0x9FFF972474538EF3, "1.00E1");
    // The tie lies between 9 and 10 units. Ten is the even one, so the result carries into the
    // next exponent, while 8.5 in the next row goes down to 8.
    row("9.5 exact tie S1 to even, up", S, 1, 0x4002, 0x9800000000000000, "1E1");
    row("8.5 exact tie S1 to even, down", S, 1, 0x4002, 0x8800000000000000, "8E0");
    row("2^64-1 S18", S, 18, 0x403E, ~quint64(0), "1.84467440737095516E19");
    row("3.1 figures clamped to 1", S, 0, 0x4000, 0xC666666666666666, "3E0");
    row("-4.7e-5 S3", S, 3, 0xBFF0, 0xC521DDA059A73B43, "-4.70E-5");
    // A zero exponent field has the scale of field 1, so a significand of 1 stands for 2^-16445,
    // about 3.6452E-4951.
    row("smallest subnormal S5", S, 5, 0x0000, 1, "3.6452E-4951");

    row("12.5 E3", E, 3, 0x4002, 0xC800000000000000, "12.5E0");
    row("1234 E3", E, 3, 0x4009, 0x9A40000000000000, "1.23E3");
    // Engineering exponents are multiples of three, so up to three figures stand before the point.
    // Two significant figures of 123456 are 12, and a zero fills the third place: 120E3.
    row("123456 E2 zeros fill the integer figures", E, 2, 0x400F, 0xF120000000000000, "120E3");
    row("0.00015 E3", E, 3, 0x3FF2, 0x9D495182A9930BE1, "150E-6");
    row("999.9 E3 carries to the next exponent", E, 3, 0x4008, 0xF9F999999999999A, "1.00E3");
    row("-4.7e-5 E3", E, 3, 0xBFF0, 0xC521DDA059A73B43, "-47.0E-6");
    row("smallest subnormal E3", E, 3, 0x0000, 1, "365E-4953");
    row("largest E3", E, 3, 0x7FFE, ~quint64(0), "1.19E4932");

    row("0.0125 SI3 milli", SI, 3, 0x3FF8, 0xCCCCCCCCCCCCCCCD, "12.5", "m");
    row("12.5 SI3 no prefix", SI, 3, 0x4002, 0xC800000000000000, "12.5");
    row("999.4 SI3 below kilo", SI, 3, 0x4008, 0xF9D999999999999A, "999");
    // The prefix has to be chosen after rounding. 999.5 is a tie between 999 and 1000, goes to the
    // even 1000, and only then reaches kilo; choosing first would give 1000 without a prefix.
    row("999.5 exact tie SI3 carries to kilo", SI, 3, 0x4008, 0xF9E0000000000000, "1.00", "k");
    row("999999.5 SI4 carries to mega", SI, 4, 0x4012, 0xF423F80000000000, "1.000", "M");
    row("123456 SI1", SI, 1, 0x400F, 0xF120000000000000, "100", "k");
    row("1e12 SI3 tera", SI, 3, 0x4026, 0xE8D4A51000000000, "1.00", "T");
    row("999e12 SI3 last tera", SI, 3, 0x4030, 0xE32574085C000000, "999", "T");
    // Beyond tera there is no prefix to use, so the text takes the engineering form with an empty
    // prefix. The same happens below pico, where 1e-13 becomes 100E-15.
    row("1e15 SI3 past tera", SI, 3, 0x4030, 0xE35FA931A0000000, "1.00E15");
    row("1.5e-6 (binary below) SI3 micro", SI, 3, 0x3FEB, 0xC9539B8887229E90, "1.50", "\u00B5");
    row("-4.7e-5 SI3", SI, 3, 0xBFF0, 0xC521DDA059A73B43, "-47.0", "\u00B5");
    row("1e-12 SI3 pico", SI, 3, 0x3FD7, 0x8CBCCC096F5088CC, "1.00", "p");
    // Before rounding this is 999.99E-15, below the range of the prefixes. Three figures carry it
    // to 1000E-15, which is 1.00 p, so the limit too is tested on the rounded value.
    row("0.99999e-12 SI3 carries up to pico", SI, 3, 0x3FD7, 0x8CBC6FCD9A376D7A, "1.00", "p");
    row("1e-13 (binary below) SI3 past pico", SI, 3, 0x3FD3, 0xE12E13424BB40E13, "100E-15");
}

// The hand-worked text, from the 128-bit and the big-integer arithmetic
// alike, and from the test's own reference, so that the comparison with the
// reference below does not merely compare two copies of one mistake.
void NotationTest::numbers()
{
    QFETCH(Notation, notation);
    QFETCH(int, amount);
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    QFETCH(QString, number);
    QFETCH(QString, prefix);

    const XaQuorvsExtended value{signExponent, significand};
    for (const Arithmetic arithmetic : {Arithmetic::Fastest, Arithmetic::Portable}) {
        const Result r = format(value, notation, amount, arithmetic);
        QCOMPARE(r.number, number);
        QCOMPARE(r.prefix, prefix);
    }
    // Float80 takes the significand first, whereas XaQuorvsExtended above takes the sign and
    // exponent first.
    const reference::Float80 bits{significand, signExponent};
    // General rows come from zeroAndSpecials_data(). The reference has a separate function for
    // them, which takes no amount and returns no prefix.
    if (notation == Notation::General) {
        QCOMPARE(QString::fromStdString(reference::expectedExtended(bits)), number);
        return;
    }
    // The reference is given an amount already in range, while format() above received the raw
    // one. Scientific with amount 0 is thus compared with one figure, 3E0, and Fixed with 40 is
    // compared with 18 decimals.
    const int clamped = notation == Notation::Fixed ? qBound(0, amount, 18) : qBound(1, amount, 18);
    // The cast goes by numeric value, so the two Notation enumerations must number their members
    // alike.
    const reference::Notated expected = reference::expectedNotation(
        bits, reference::Notation(notation), clamped);
    QCOMPARE(QString::fromStdString(expected.number), number);
    QCOMPARE(QString::fromStdString(expected.prefix), prefix);
}

void NotationTest::zeroAndSpecials_data()
{
    addColumns();
    struct Case
    {
        const char *name;
        Notation notation;
        int amount;
        const char *zero;
    };
    // Zero keeps the decimals or figures its notation asks for: three figures give 0.00E0 and one
    // gives 0E0. General alone shows a bare 0 despite its amount of 3.
    const Case cases[] = {
        {"F2", Notation::Fixed, 2, "0.00"},         {"F0", Notation::Fixed, 0, "0"},
        {"S3", Notation::Scientific, 3, "0.00E0"},  {"S1", Notation::Scientific, 1, "0E0"},
        {"E3", Notation::Engineering, 3, "0.00E0"}, {"SI3", Notation::SiPrefix, 3, "0.00"},
        {"General", Notation::General, 3, "0"}};
    for (const Case &c : cases) {
        // Crosses every special value with every notation. The prefix column stays empty
        // throughout, since none of these values takes an SI prefix.
        const auto row = [&c](const char *what, quint16 signExponent, quint64 significand,
                              const char *text) {
            QTest::addRow("%s %s", what, c.name)
                << c.notation << c.amount << signExponent << significand
                << QString::fromLatin1(text) << QString();
        };
        row("zero", 0x0000, 0, c.zero);
        // Negative zero shows no sign, unlike negative infinity below.
        row("negative zero", 0x8000, 0, c.zero);
        row("infinity", 0x7FFF, One, "INF");
        row("negative infinity", 0xFFFF, One, "-INF");
        row("quiet NaN", 0x7FFF, One | (One >> 1), "NAN");
        // The exponent field is not zero but the integer bit is clear. Read as plain arithmetic
        // the pattern would be 0.5, yet it is no valid 80-bit number and must show as NAN.
        row("unnormal", 0x3FFF, One >> 1, "NAN");
    }
}

void NotationTest::zeroAndSpecials()
{
    // QFETCH looks up columns of the row now running, so numbers() works unchanged on this table.
    numbers();
}

// The displayed column is the text without units, the line column the same text with them. A
// prefix joins the unit directly, as in 12.5 mV; without a prefix a blank separates number and
// unit.
void NotationTest::displayLines_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Notation>("notation");
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("displayed");
    QTest::addColumn<QString>("line");

    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const quint16 e125 = 0x3FF8;   // 0.0125
    const quint64 s125 = 0xCCCCCCCCCCCCCCCD;
    QTest::newRow("prefix joins the unit") << c << Notation::SiPrefix << e125 << s125 << "V"
                                           << "dec : 12.5 m"
                                           << "dec : 12.5 mV";
    QTest::newRow("prefix without units") << c << Notation::SiPrefix << e125 << s125 << ""
                                          << "dec : 12.5 m"
                                          << "dec : 12.5 m";
    QTest::newRow("no prefix: a blank before the unit")
        << c << Notation::SiPrefix << quint16(0x4002) << quint64(0xC800000000000000) << "V"
        << "dec : 12.5"
        << "dec : 12.5 V";
    QTest::newRow("past the prefixes")
        << c << Notation::SiPrefix << quint16(0x4030) << quint64(0xE35FA931A0000000) << "V"
        << "dec : 1.00E15"
        << "dec : 1.00E15 V";
    QTest::newRow("NaN with SI prefixes")
        << c << Notation::SiPrefix << quint16(0x7FFF) << (One | (One >> 1)) << "V"
        << "dec : NAN"
        << "dec : NAN V";
    QTest::newRow("general as before") << c << Notation::General << e125 << s125 << "V"
                                       << "dec : 0.0125"
                                       << "dec : 0.0125 V";
    QTest::newRow("comma, prefix") << german << Notation::SiPrefix << e125 << s125 << "V"
                                   << "dec : 12,5 m"
                                   << "dec : 12,5 mV";
    QTest::newRow("comma, fixed") << german << Notation::Fixed << quint16(0x4000)
                                  << quint64(0xC666666666666666) << ""
                                  << "dec : 3,10"
                                  << "dec : 3,10";
    QTest::newRow("comma, scientific")
        << german << Notation::Scientific << quint16(0x4008) << quint64(0xFA00000000000000) << ""
        << "dec : 1,00E3"
        << "dec : 1,00E3";
    QTest::newRow("comma, engineering below one")
        << german << Notation::Engineering << quint16(0x3FF2) << quint64(0x9D495182A9930BE1) << ""
        << "dec : 150E-6"
        << "dec : 150E-6";
}

void NotationTest::displayLines()
{
    QFETCH(QLocale, locale);
    QFETCH(Notation, notation);
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    QFETCH(QString, units);
    QFETCH(QString, displayed);
    QFETCH(QString, line);

    // FloatingDisplay is given no locale, so the decimal comma has to come from the default one,
    // which must be set before the call.
    QLocale::setDefault(locale);
    // Only the notation is set, so the expected texts also pin the defaults of NumberFormat: two
    // decimals, as in 3,10, and three significant figures, as in 1,00E3.
    XaQuorvsText::NumberFormat f;
    f.notation = notation;
    const XaQuorvsText::DisplayLines lines = XaQuorvsText::FloatingDisplay(
        XaQuorvsExtended{signExponent, significand}, f, units);
    QCOMPARE(lines.displayed, displayed);
    QCOMPARE(lines.line, line);
}

// Figures are grouped in threes from the right. A leading label or minus sign stays as it is and
// gets no separator after it, and text without figures comes back unchanged.
void NotationTest::groupFigures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("grouped");

    QTest::newRow("three figures") << "dec : 999"
                                   << ","
                                   << "dec : 999";
    QTest::newRow("four figures") << "dec : 1000"
                                  << ","
                                  << "dec : 1,000";
    QTest::newRow("negative") << "dec : -1234567"
                              << ","
                              << "dec : -1,234,567";
    QTest::newRow("int64 min") << "dec : -9223372036854775808"
                               << ","
                               << "dec : -9,223,372,036,854,775,808";
    QTest::newRow("plain") << "18446744073709551615"
                           << ","
                           << "18,446,744,073,709,551,615";
    QTest::newRow("German point") << "1234567"
                                  << "."
                                  << "1.234.567";
    QTest::newRow("narrow no-break space")
        << "-12345" << QString(QChar(0x202F)) << QStringLiteral("-12\u202F345");
    QTest::newRow("no figures") << "out range"
                                << ","
                                << "out range";
    QTest::newRow("empty") << ""
                           << ","
                           << "";
}

void NotationTest::groupFigures()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, grouped);
    QCOMPARE(XaQuorvsText::GroupFigures(text, separator), grouped);
}

// Random 80-bit patterns in random notations against the reference built
// from the exact expansion in big-integer arithmetic of its own. The seed is
// fixed; XAQUORVS_FUZZ_CASES scales the number of cases for long local runs.
void NotationTest::agreesWithExactReference()
{
    using namespace reference;
    std::mt19937_64 random(u64(envNumber("XAQUORVS_FUZZ_SEED", 20240611)));
    // A fifth of the number given: the default of 20000 runs 4000 cases.
    const qint64 cases = envNumber("XAQUORVS_FUZZ_CASES", 20000) / 5;
    QStringList mismatches;
    // Stops early once ten mismatches are listed. A case can add two, one per arithmetic, so the
    // list may end with eleven.
    for (qint64 i = 0; i < cases && mismatches.size() < 10; ++i) {
        // One draw supplies the sign, the kind of value, the notation and the amount. The sequence
        // of draws fixes the cases for a seed, so an added or removed call to random() changes all
        // the later ones.
        const u64 r = random();
        const std::uint16_t sign = (r & 1) ? 0x8000 : 0;
        Float80 bits{random() | One, 0};
        // The remainder runs from 0 to 5, and default takes both 4 and 5, so short decimal
        // fractions come up twice as often as any other kind.
        switch ((r >> 1) % 6) {
        case 0:   // any exponent, any class
            bits.signExponent = std::uint16_t(random());
            // About half the time the significand is shifted right by 0 to 63 places, which
            // usually clears the integer bit and so reaches subnormals and invalid patterns.
            bits.significand >>= (random() & 1) ? random() % 64 : 0;
            break;
        case 1:   // everyday sizes, 2^-70 to 2^70
            bits.signExponent = sign | std::uint16_t(16383 - 70 + random() % 141);
            break;
        case 2: {   // exact halves, quarters and eighths: ties
            // Multiples of 0.125 from -12500 to 12500, all exact in binary. A draw giving 20/8 =
            // 2.5 is a tie with no decimals, and 1/8 = 0.125 is one with two.
            const long double v = static_cast<long double>(qint64(random() % 200001) - 100000) / 8;
            bits = fromLongDouble(v);
            break;
        }
        case 3: {   // a row of nines, just below a power of ten
            long double v = 1;
            for (int k = int(random() % 30); k > 0; --k)
                v *= 10;
            for (int k = int(random() % 30); k > 0; --k)
                v /= 10;
            // The power of ten lies between 1e-29 and 1e29 and is lowered by 0 to 999 parts in
            // 1e12. One part turns 1 into 0.999999999999, which carries at any shorter length;
            // zero parts leave the power itself.
            bits = fromLongDouble(v * (1 - static_cast<long double>(random() % 1000) * 1e-12L));
            // v is positive here, so the sign bit is still clear and can simply be set.
            bits.signExponent |= sign;
            break;
        }
        default: {   // short decimal fractions
            long double v = static_cast<long double>(qint64(random() % 2000000) - 1000000);
            // Shifts the point of an integer by up to 19 places, with bit 6 of r choosing the
            // direction: 12345 divided three times by ten gives about 12.345.
            for (int k = int(random() % 20); k > 0; --k)
                v = (r & 64) ? v / 10 : v * 10;
            bits = fromLongDouble(v);
            break;
        }
        }
        // Yields the values 1 to 4, so the notations covered depend on how the enumeration is
        // numbered.
        const auto notation = XaQuorvsText::Notation(1 + (r >> 8) % 4);
        // Amounts stay within 0 to 18 for Fixed and 1 to 18 for the others, so the reference needs
        // no clamping as it does in numbers().
        const int amount = notation == XaQuorvsText::Notation::Fixed ? int((r >> 16) % 19)
                                                                     : int(1 + (r >> 16) % 18);
        const Notated expected = expectedNotation(bits, reference::Notation(notation), amount);
        const Result want{QString::fromStdString(expected.number),
                          QString::fromStdString(expected.prefix)};
        for (const Arithmetic arithmetic : {Arithmetic::Fastest, Arithmetic::Portable}) {
            const Result got = format(toExtended(bits), notation, amount, arithmetic);
            // Mismatches are collected instead of ending the test at the first, so one run shows
            // several failing bit patterns, and whether one arithmetic or both went wrong.
            if (got.number != want.number || got.prefix != want.prefix)
                mismatches << QStringLiteral("bits %1 notation %2 amount %3 %4: got \"%5\", "
                                             "expected \"%6\"")
                        .arg(hexOf(bits))
                        .arg(int(notation))
                        .arg(amount)
                        .arg(arithmetic == Arithmetic::Fastest ? "fastest" : "portable",
                             describe(got), describe(want));
        }
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
}

QTEST_MAIN(NotationTest)
#include "tst_notation.moc"
