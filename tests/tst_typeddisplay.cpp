// SPDX-License-Identifier: MIT
// Texts of the typed displays and of HexToBits.
#include <QLocale>
#include <QtTest>

#include "indicatorfixture.h"

namespace {

// The numbers are the codes that Mode() reports, from Byte = 2 to Int64 = 6; integerTexts()
// compares them directly, so the order and the start at 2 must stay.
enum Operation { Byte = 2, Word, LongWord, Integer, Int64 };

// Picks the display method for a row. The value stays qint64 for each of them, so that the range
// check of the narrower displays is what gets tested.
void show(TXaQuorvs &indicator, int operation, quint8 radix, QString &out, qint64 value)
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
    case Int64:
        indicator.ShowInt64(radix, out, value);
        break;
    }
}

// The blank follows each group, the last one too, as in the bit texts: groups("1111", 2) gives
// "1111 1111 " with a blank at its end.
QString groups(const char *group, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QLatin1String(group) + QLatin1Char(' ');
    return s;
}

const QString Units = QStringLiteral("ед.");

}   // namespace

class TypedDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<PanelFixture>();
        // The suffix is set once for the shared indicator, and the tests below count on it in
        // Text().
        fixture->indicator->FUnits = Units;
    }
    void cleanupTestCase() { fixture.reset(); }
    // Runs after each data row, also a failed one, so a locale set by
    // extendedUsesLocaleSeparator() cannot reach the next row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void integerTexts_data();
    void integerTexts();
    void unknownRadixKeepsOut();
    void extendedTexts_data();
    void extendedTexts();
    void extendedUsesLocaleSeparator_data();
    void extendedUsesLocaleSeparator();
    void hexToBits_data();
    void hexToBits();

private:
    std::unique_ptr<PanelFixture> fixture;
};

void TypedDisplayTest::integerTexts_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("radix");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");

    const qint64 min64 = std::numeric_limits<qint64>::min();
    const qint64 max64 = std::numeric_limits<qint64>::max();

    QTest::newRow("byte 0 dec") << int(Byte) << 0 << qint64(0) << "dec : 0";
    QTest::newRow("byte 0 hex") << int(Byte) << 1 << qint64(0) << "hex : 00";
    // Bits come in groups of four with a blank after each, so the expected text ends in a blank.
    QTest::newRow("byte 0 bit") << int(Byte) << 2 << qint64(0) << "bit : 0000 0000 ";
    QTest::newRow("byte 5 bit") << int(Byte) << 2 << qint64(5) << "bit : 0000 0101 ";
    QTest::newRow("byte 255 dec") << int(Byte) << 0 << qint64(255) << "dec : 255";
    QTest::newRow("byte 255 hex") << int(Byte) << 1 << qint64(255) << "hex : FF";
    QTest::newRow("byte 255 bit") << int(Byte) << 2 << qint64(255) << "bit : 1111 1111 ";
    // 256 and -1 lie just outside a byte at either end; the text then has no radix prefix.
    QTest::newRow("byte 256") << int(Byte) << 0 << qint64(256) << "out range";
    QTest::newRow("byte -1") << int(Byte) << 1 << qint64(-1) << "out range";
    // The range is judged before the radix: 300 with the unknown radix 9 gives "out range", where
    // a value in range would leave Out as it was.
    QTest::newRow("byte out range, unknown radix") << int(Byte) << 9 << qint64(300) << "out range";

    QTest::newRow("word 65535 hex") << int(Word) << 1 << qint64(65535) << "hex : FFFF";
    QTest::newRow("word 65535 bit")
        << int(Word) << 2 << qint64(65535) << "bit : " + groups("1111", 4);
    // Hexadecimal is padded to the full width of the type, four figures for a word, so 10 shows as
    // 000A.
    QTest::newRow("word 10 hex") << int(Word) << 1 << qint64(10) << "hex : 000A";
    QTest::newRow("word 65536") << int(Word) << 1 << qint64(65536) << "out range";
    QTest::newRow("word -1") << int(Word) << 0 << qint64(-1) << "out range";

    // 2^31 fits an unsigned 32-bit number but not a signed one, so these rows would fail if the
    // value passed through a signed int.
    QTest::newRow("longword 2^31 dec")
        << int(LongWord) << 0 << qint64(2147483648LL) << "dec : 2147483648";
    QTest::newRow("longword 2^31 hex")
        << int(LongWord) << 1 << qint64(2147483648LL) << "hex : 80000000";
    QTest::newRow("longword max hex")
        << int(LongWord) << 1 << qint64(4294967295LL) << "hex : FFFFFFFF";
    QTest::newRow("longword 2^32") << int(LongWord) << 0 << qint64(4294967296LL) << "out range";
    QTest::newRow("longword -1") << int(LongWord) << 0 << qint64(-1) << "out range";

    QTest::newRow("integer -1 dec") << int(Integer) << 0 << qint64(-1) << "dec : -1";
    // Negative numbers show their two's complement in the width of the type: -1 is eight F here
    // and sixteen for Int64 below.
    QTest::newRow("integer -1 hex") << int(Integer) << 1 << qint64(-1) << "hex : FFFFFFFF";
    QTest::newRow("integer -1 bit")
        << int(Integer) << 2 << qint64(-1) << "bit : " + groups("1111", 8);
    // The lowest value that Integer shows is -2147483647, which is 80000001; -2147483648 fits 32
    // bits but is expected as "out range" in the next row but one.
    QTest::newRow("integer -2147483647 hex")
        << int(Integer) << 1 << qint64(-2147483647) << "hex : 80000001";
    QTest::newRow("integer max hex") << int(Integer) << 1 << qint64(2147483647) << "hex : 7FFFFFFF";
    QTest::newRow("integer -2147483648")
        << int(Integer) << 1 << qint64(-2147483648LL) << "out range";
    QTest::newRow("integer 2147483648") << int(Integer) << 0 << qint64(2147483648LL) << "out range";

    QTest::newRow("int64 -1 hex") << int(Int64) << 1 << qint64(-1) << "hex : FFFFFFFFFFFFFFFF";
    QTest::newRow("int64 -1 bit") << int(Int64) << 2 << qint64(-1) << "bit : " + groups("1111", 16);
    // 2^32 has its only set bit in the upper half, so the row fails if the value is cut to 32 bits
    // or the leading zeros are dropped.
    QTest::newRow("int64 2^32 hex")
        << int(Int64) << 1 << qint64(4294967296LL) << "hex : 0000000100000000";
    // The lowest qint64 has no positive counterpart, so a conversion that negates the number
    // before writing its figures would overflow here.
    QTest::newRow("int64 min dec") << int(Int64) << 0 << min64 << "dec : -9223372036854775808";
    QTest::newRow("int64 min hex") << int(Int64) << 1 << min64 << "hex : 8000000000000000";
    QTest::newRow("int64 max dec") << int(Int64) << 0 << max64 << "dec : 9223372036854775807";
    QTest::newRow("int64 0 bit") << int(Int64) << 2 << qint64(0) << "bit : " + groups("0000", 16);
}

// Out holds the built text; the text line adds one blank and the suffix;
// the display kind is recorded whatever was shown.
void TypedDisplayTest::integerTexts()
{
    QFETCH(int, operation);
    QFETCH(int, radix);
    QFETCH(qint64, value);
    QFETCH(QString, expected);

    TXaQuorvs &indicator = *fixture->indicator;
    QString out;
    show(indicator, operation, quint8(radix), out, value);
    QCOMPARE(out, expected);
    QCOMPARE(indicator.Text(), expected + QLatin1Char(' ') + Units);
    // Checked for the "out range" rows as well, so the kind has to be recorded even when the value
    // is refused.
    QCOMPARE(int(indicator.Mode()), operation);
}

// A radix code other than 0, 1 and 2 shows whatever Out held.
void TypedDisplayTest::unknownRadixKeepsOut()
{
    TXaQuorvs &indicator = *fixture->indicator;
    // The steps give 3, 66, 129, 192 and 255, which takes in both ends of the unknown codes.
    for (int radix = 3; radix < 256; radix += 63) {
        QString out = QStringLiteral("as given");
        indicator.ShowInt64(quint8(radix), out, 42);
        QCOMPARE(out, QStringLiteral("as given"));
        QCOMPARE(indicator.Text(), QStringLiteral("as given ед."));
    }
    // An empty Out stays empty, and the line is then only the blank and the suffix.
    QString empty;
    indicator.ShowWord(255, empty, 1);
    QCOMPARE(empty, QString());
    QCOMPARE(indicator.Text(), QStringLiteral(" ед."));
}

void TypedDisplayTest::extendedTexts_data()
{
    // Each value is an 80-bit bit pattern, so that every build shows the
    // same values whatever its long double; the row names give the decimal
    // literals whose nearest 80-bit values these are.
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<QString>("expected");

    // The two numbers are the parts of an 80-bit value: the top bit of signExponent is the sign,
    // the other 15 bits the exponent biased by 16383, and the significand has its leading 1
    // written out in bit 63.
    const auto row = [](const char *name, quint16 signExponent, quint64 significand,
                        const char *expected) {
        QTest::newRow(name) << signExponent << significand << QString::fromLatin1(expected);
    };
    // 0x4000 is 16384, so the factor is 2^1; the significand over 2^63 is 1.55, and 1.55 * 2 gives
    // 3.1.
    row("3.1", 0x4000, 0xC666666666666666, "3.1");
    row("-0.9", 0xBFFE, 0xE666666666666666, "-0.9");
    row("5.1", 0x4001, 0xA333333333333333, "5.1");
    row("100", 0x4005, 0xC800000000000000, "100");
    row("2147483647.1", 0x401D, 0xFFFFFFFE33333333, "2147483647.1");
    row("two thirds", 0x3FFE, 0xAAAAAAAAAAAAAAAB, "0.666666666666667");
    // The switch at the small end: 0.0001 is still written out, while 0.00001 in the next row goes
    // to scientific form.
    row("0.0001 fixed", 0x3FF1, 0xD1B71758E219652C, "0.0001");
    row("0.00001 scientific", 0x3FEE, 0xA7C5AC471B478423, "1E-5");
    row("15 figures fixed", 0x402D, 0xE0910C1BBEF20000, "123456789012345");
    // The switch at the large end: 1e14 has 15 figures before the point and is written out, 1e15
    // would need 16 and goes to scientific form.
    row("1e14 fixed", 0x402D, 0xB5E620F480000000, "100000000000000");
    row("1e15 scientific", 0x4030, 0xE35FA931A0000000, "1E15");
    row("1e20", 0x4041, 0xAD78EBC5AC620000, "1E20");
    row("-1.5e-20", 0xBFBD, 0x8DABC64B6D8CD430, "-1.5E-20");
    row("cut to 15 figures", 0x4037, 0xDB4DA5D31879A700, "1.23456789012346E17");
    // About 1e-16 below one. Rounding to 15 figures carries through all the nines, and the result
    // must be "1", not a row of zeros after a point.
    row("carry below one", 0x3FFE, 0xFFFFFFFFFFFFF8CB, "1");
    // This is about 999999999999999.9, still under 1e15. The carry adds a sixteenth figure, so the
    // form has to be chosen after rounding, not before.
    row("carry to new exponent", 0x4030, 0xE35FA9319FFFF99A, "1E15");
    // A value just under 0.0001 rounds up to it and is then written out; judged by its exponent
    // before rounding it would be scientific.
    row("carry at 1e-4", 0x3FF1, 0xD1B71758E2196495, "0.0001");
    // 18 figures first: ...454996 becomes ...4550, whose 16th figure rounds up.
    row("two roundings", 0x403B, 0x891087A3EF4BD0A0, "1.23456789012346E18");
    // From here to "tiny" the values lie far outside the range of a double, so the figures have to
    // come from the 80-bit pattern itself.
    row("largest", 0x7FFE, 0xFFFFFFFFFFFFFFFF, "1.18973149535723E4932");
    row("smallest subnormal", 0x0000, 0x0000000000000001, "3.64519953188247E-4951");
    row("tiny", 0x0C17, 0x9C3D73864F3805C0, "1E-4000");
    row("zero", 0x0000, 0x0000000000000000, "0");
    // The sign of a negative zero is dropped, unlike that of negative infinity below.
    row("negative zero", 0x8000, 0x0000000000000000, "0");
    // An exponent of all ones marks the special values: with only bit 63 set in the significand it
    // is infinity, with further bits set not a number.
    row("infinity", 0x7FFF, 0x8000000000000000, "INF");
    row("negative infinity", 0xFFFF, 0x8000000000000000, "-INF");
    row("not a number", 0x7FFF, 0xC000000000000000, "NAN");
}

void TypedDisplayTest::extendedTexts()
{
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    QFETCH(QString, expected);

    TXaQuorvs &indicator = *fixture->indicator;
    QString out;
    indicator.ShowExtended(out, XaQuorvsExtended{signExponent, significand});
    QCOMPARE(out, QStringLiteral("dec : ") + expected);
    QCOMPARE(indicator.Text(), out + QStringLiteral(" ед."));
    // ShowExtended() records 7, the code after Int64; it has no enumerator because show() does not
    // call it.
    QCOMPARE(int(indicator.Mode()), 7);
}

void TypedDisplayTest::extendedUsesLocaleSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<quint16>("signExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<QString>("expected");

    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("comma fixed") << german << quint16(0x4000) << quint64(0xC666666666666666)
                                 << "dec : 3,1";
    QTest::newRow("comma scientific")
        << german << quint16(0x4042) << quint64(0x821AB0D441498000) << "dec : 1,5E20";
    QTest::newRow("comma below one")
        << german << quint16(0x3FF1) << quint64(0xD1B71758E219652C) << "dec : 0,0001";
    // German writes a point between thousands, but the expected text has only the decimal comma:
    // 1234567,5 and not 1.234.567,5.
    QTest::newRow("no group separator")
        << german << quint16(0x4013) << quint64(0x96B43C0000000000) << "dec : 1234567,5";
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << quint16(0x4013)
                           << quint64(0x96B43C0000000000) << "dec : 1234567.5";
}

void TypedDisplayTest::extendedUsesLocaleSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(quint16, signExponent);
    QFETCH(quint64, significand);
    QFETCH(QString, expected);

    // The fixture was built before this, so the separator must be looked up at each display and
    // not kept from construction.
    QLocale::setDefault(locale);
    QString out;
    fixture->indicator->ShowExtended(out, XaQuorvsExtended{signExponent, significand});
    QCOMPARE(out, expected);
}

void TypedDisplayTest::hexToBits_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("bits");

    QTest::newRow("empty") << ""
                           << "";
    // Blanks yield nothing at all, not zero groups.
    QTest::newRow("three blanks") << "   "
                                  << "";
    QTest::newRow("control characters only") << "\t\r\n "
                                             << "";
    QTest::newRow("1F") << "1F"
                        << "0001 1111 ";
    // Only capital A to F count as figures: of "1f" the 1 gives 0001 and the f is passed over
    // without an error.
    QTest::newRow("lower case skipped") << "1f"
                                        << "0001 ";
    QTest::newRow("blanks and lower case") << " A b "
                                           << "1010 ";
    QTest::newRow("every figure") << "0123456789ABCDEF"
                                  << "0000 0001 0010 0011 0100 0101 0110 0111 "
                                     "1000 1001 1010 1011 1100 1101 1110 1111 ";
    QTest::newRow("no hexadecimal figure") << "xyz G-"
                                           << "";
    // A letter outside ASCII is passed over like any other, and the figure after it is still
    // converted.
    QTest::newRow("Cyrillic skipped") << "Б7"
                                      << "0111 ";
}

void TypedDisplayTest::hexToBits()
{
    QFETCH(QString, hex);
    QFETCH(QString, bits);
    QCOMPARE(HexToBits(hex), bits);
}

QTEST_MAIN(TypedDisplayTest)
#include "tst_typeddisplay.moc"
