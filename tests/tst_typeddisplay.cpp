// Texts of the typed displays and of HexToBits.
#include <QLocale>
#include <QtTest>

#include <cstdlib>

#include "indicatorfixture.h"

namespace {

enum Operation { Byte = 2, Word, LongWord, Integer, Int64 };

void show(TXaQuorvs &indicator, int operation, quint8 radix, QString &out, qint64 value)
{
    switch (operation) {
    case Byte: indicator.ShowByte(radix, out, value); break;
    case Word: indicator.ShowWord(radix, out, value); break;
    case LongWord: indicator.ShowLongWord(radix, out, value); break;
    case Integer: indicator.ShowInteger(radix, out, value); break;
    case Int64: indicator.ShowInt64(radix, out, value); break;
    }
}

QString groups(const char *group, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QLatin1String(group) + QLatin1Char(' ');
    return s;
}

const QString Units = QStringLiteral("ед.");

} // namespace

class TypedDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<PanelFixture>();
        fixture->indicator->FUnits = Units;
    }
    void cleanupTestCase() { fixture.reset(); }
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
    QTest::newRow("byte 0 bit") << int(Byte) << 2 << qint64(0) << "bit : 0000 0000 ";
    QTest::newRow("byte 5 bit") << int(Byte) << 2 << qint64(5) << "bit : 0000 0101 ";
    QTest::newRow("byte 255 dec") << int(Byte) << 0 << qint64(255) << "dec : 255";
    QTest::newRow("byte 255 hex") << int(Byte) << 1 << qint64(255) << "hex : FF";
    QTest::newRow("byte 255 bit") << int(Byte) << 2 << qint64(255) << "bit : 1111 1111 ";
    QTest::newRow("byte 256") << int(Byte) << 0 << qint64(256) << "out range";
    QTest::newRow("byte -1") << int(Byte) << 1 << qint64(-1) << "out range";
    QTest::newRow("byte out range, unknown radix") << int(Byte) << 9 << qint64(300) << "out range";

    QTest::newRow("word 65535 hex") << int(Word) << 1 << qint64(65535) << "hex : FFFF";
    QTest::newRow("word 65535 bit") << int(Word) << 2 << qint64(65535) << "bit : " + groups("1111", 4);
    QTest::newRow("word 10 hex") << int(Word) << 1 << qint64(10) << "hex : 000A";
    QTest::newRow("word 65536") << int(Word) << 1 << qint64(65536) << "out range";
    QTest::newRow("word -1") << int(Word) << 0 << qint64(-1) << "out range";

    QTest::newRow("longword 2^31 dec") << int(LongWord) << 0 << qint64(2147483648LL) << "dec : 2147483648";
    QTest::newRow("longword 2^31 hex") << int(LongWord) << 1 << qint64(2147483648LL) << "hex : 80000000";
    QTest::newRow("longword max hex") << int(LongWord) << 1 << qint64(4294967295LL) << "hex : FFFFFFFF";
    QTest::newRow("longword 2^32") << int(LongWord) << 0 << qint64(4294967296LL) << "out range";
    QTest::newRow("longword -1") << int(LongWord) << 0 << qint64(-1) << "out range";

    QTest::newRow("integer -1 dec") << int(Integer) << 0 << qint64(-1) << "dec : -1";
    QTest::newRow("integer -1 hex") << int(Integer) << 1 << qint64(-1) << "hex : FFFFFFFF";
    QTest::newRow("integer -1 bit") << int(Integer) << 2 << qint64(-1) << "bit : " + groups("1111", 8);
    QTest::newRow("integer -2147483647 hex") << int(Integer) << 1 << qint64(-2147483647) << "hex : 80000001";
    QTest::newRow("integer max hex") << int(Integer) << 1 << qint64(2147483647) << "hex : 7FFFFFFF";
    QTest::newRow("integer -2147483648") << int(Integer) << 1 << qint64(-2147483648LL) << "out range";
    QTest::newRow("integer 2147483648") << int(Integer) << 0 << qint64(2147483648LL) << "out range";

    QTest::newRow("int64 -1 hex") << int(Int64) << 1 << qint64(-1) << "hex : FFFFFFFFFFFFFFFF";
    QTest::newRow("int64 -1 bit") << int(Int64) << 2 << qint64(-1) << "bit : " + groups("1111", 16);
    QTest::newRow("int64 2^32 hex") << int(Int64) << 1 << qint64(4294967296LL) << "hex : 0000000100000000";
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
    QCOMPARE(int(indicator.Mode()), operation);
}

// A radix code other than 0, 1 and 2 shows whatever Out held.
void TypedDisplayTest::unknownRadixKeepsOut()
{
    TXaQuorvs &indicator = *fixture->indicator;
    for (int radix = 3; radix < 256; radix += 63) {
        QString out = QStringLiteral("as given");
        indicator.ShowInt64(quint8(radix), out, 42);
        QCOMPARE(out, QStringLiteral("as given"));
        QCOMPARE(indicator.Text(), QStringLiteral("as given ед."));
    }
    QString empty;
    indicator.ShowWord(255, empty, 1);
    QCOMPARE(empty, QString());
    QCOMPARE(indicator.Text(), QStringLiteral(" ед."));
}

void TypedDisplayTest::extendedTexts_data()
{
    // Values are decimal literals read by strtold, which rounds to the
    // nearest 80-bit value.
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("expected");

    QTest::newRow("3.1") << "3.1" << "3.1";
    QTest::newRow("-0.9") << "-0.9" << "-0.9";
    QTest::newRow("5.1") << "5.1" << "5.1";
    QTest::newRow("100") << "100" << "100";
    QTest::newRow("2147483647.1") << "2147483647.1" << "2147483647.1";
    QTest::newRow("two thirds") << "0.66666666666666666666666667" << "0.666666666666667";
    QTest::newRow("0.0001 fixed") << "0.0001" << "0.0001";
    QTest::newRow("0.00001 scientific") << "0.00001" << "1E-5";
    QTest::newRow("15 figures fixed") << "123456789012345" << "123456789012345";
    QTest::newRow("1e14 fixed") << "1e14" << "100000000000000";
    QTest::newRow("1e15 scientific") << "1e15" << "1E15";
    QTest::newRow("1e20") << "1e20" << "1E20";
    QTest::newRow("-1.5e-20") << "-1.5e-20" << "-1.5E-20";
    QTest::newRow("cut to 15 figures") << "123456789012345678" << "1.23456789012346E17";
    QTest::newRow("carry below one") << "0.9999999999999999" << "1";
    QTest::newRow("carry to new exponent") << "999999999999999.9" << "1E15";
    QTest::newRow("carry at 1e-4") << "0.000099999999999999999" << "0.0001";
    // 18 figures first: ...454996 becomes ...4550, whose 16th figure rounds up.
    QTest::newRow("two roundings") << "1234567890123454996" << "1.23456789012346E18";
    QTest::newRow("largest") << "1.18973149535723176502e+4932" << "1.18973149535723E4932";
    QTest::newRow("smallest subnormal") << "3.64519953188247460253e-4951" << "3.64519953188247E-4951";
    QTest::newRow("tiny") << "1e-4000" << "1E-4000";
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("negative zero") << "-0" << "0";
    QTest::newRow("infinity") << "inf" << "INF";
    QTest::newRow("negative infinity") << "-inf" << "-INF";
    QTest::newRow("not a number") << "nan" << "NAN";
}

void TypedDisplayTest::extendedTexts()
{
    QFETCH(QString, literal);
    QFETCH(QString, expected);

    const long double value = std::strtold(literal.toLatin1().constData(), nullptr);
    TXaQuorvs &indicator = *fixture->indicator;
    QString out;
    indicator.ShowExtended(out, value);
    QCOMPARE(out, QStringLiteral("dec : ") + expected);
    QCOMPARE(indicator.Text(), out + QStringLiteral(" ед."));
    QCOMPARE(int(indicator.Mode()), 7);
}

void TypedDisplayTest::extendedUsesLocaleSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("expected");

    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("comma fixed") << german << "3.1" << "dec : 3,1";
    QTest::newRow("comma scientific") << german << "1.5e20" << "dec : 1,5E20";
    QTest::newRow("comma below one") << german << "0.0001" << "dec : 0,0001";
    QTest::newRow("no group separator") << german << "1234567.5" << "dec : 1234567,5";
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << "1234567.5"
                           << "dec : 1234567.5";
}

void TypedDisplayTest::extendedUsesLocaleSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, literal);
    QFETCH(QString, expected);

    QLocale::setDefault(locale);
    QString out;
    fixture->indicator->ShowExtended(out, std::strtold(literal.toLatin1().constData(), nullptr));
    QCOMPARE(out, expected);
}

void TypedDisplayTest::hexToBits_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("bits");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("three blanks") << "   " << "";
    QTest::newRow("control characters only") << "\t\r\n " << "";
    QTest::newRow("1F") << "1F" << "0001 1111 ";
    QTest::newRow("lower case skipped") << "1f" << "0001 ";
    QTest::newRow("blanks and lower case") << " A b " << "1010 ";
    QTest::newRow("every figure") << "0123456789ABCDEF"
                                  << "0000 0001 0010 0011 0100 0101 0110 0111 "
                                     "1000 1001 1010 1011 1100 1101 1110 1111 ";
    QTest::newRow("no hexadecimal figure") << "xyz G-" << "";
    QTest::newRow("Cyrillic skipped") << "Б7" << "0111 ";
}

void TypedDisplayTest::hexToBits()
{
    QFETCH(QString, hex);
    QFETCH(QString, bits);
    QCOMPARE(HexToBits(hex), bits);
}

QTEST_MAIN(TypedDisplayTest)
#include "tst_typeddisplay.moc"
