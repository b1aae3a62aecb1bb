// SPDX-License-Identifier: MIT
// The typed displays against the shared table of texts in data/, the same
// rows that the Python module's tests check.
#include <QFile>
#include <QLocale>
#include <QtTest>

#include <cstdlib>
#include <utility>

#include "indicatorfixture.h"

namespace {

struct Row
{
    // The fields stay text as read; show() parses radix and value by what display calls for, so
    // one table can hold integers, decimal numbers and 80-bit patterns.
    QString display;
    QString radix;
    QString value;
    QString expected;
};

// Rows of the tab-separated table: comment lines (#) and the header skipped,
// the expected text stripped of its double quotes.
QList<Row> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    QList<Row> rows;
    bool header = true;
    while (!file.atEnd()) {
        // readLine() keeps the line end and chopped(1) drops it, so the last row needs its newline
        // too: otherwise its closing quote is cut off and the row is rejected below.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // std::exchange() hands back the old flag and clears it, so the first line that is neither
        // empty nor a comment is skipped as the header.
        if (std::exchange(header, false))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // value(3) gives an empty string for a short row where fields[3] would assert, so the
        // check of the field count can follow it.
        const QString quoted = fields.value(3);
        // The length is tested because a lone double quote would satisfy both startsWith() and
        // endsWith(). The quotes let an expected text end in a blank, as the bit texts do.
        if (fields.size() != 4 || quoted.size() < 2 || !quoted.startsWith(QLatin1Char('"'))
            || !quoted.endsWith(QLatin1Char('"')))
            qFatal("bad row in %s: %s", qPrintable(path), qPrintable(line));
        rows.append({fields[0], fields[1], fields[2], quoted.mid(1, quoted.size() - 2)});
    }
    return rows;
}

// The text a display hands back for the row's value.
QString show(TXaQuorvs &indicator, const Row &row)
{
    QString out;
    if (row.display == QLatin1String("Extended")) {
        // A floating-point value is either a decimal number or sign-exponent and significand in
        // hexadecimal, joined by a colon: 4000:C666666666666666 is 3.1. The radix field is not
        // read for these rows.
        const QStringList bits = row.value.split(QLatin1Char(':'));
        if (bits.size() == 2) {
            bool signOk = false;
            bool significandOk = false;
            const XaQuorvsExtended value{quint16(bits[0].toUInt(&signOk, 16)),
                                         bits[1].toULongLong(&significandOk, 16)};
            if (!signOk || !significandOk)
                qFatal("bad 80-bit value %s", qPrintable(row.value));
            indicator.ShowExtended(out, value);
        } else {
            indicator.ShowExtended(out, std::strtod(row.value.toLatin1().constData(), nullptr));
        }
        return out;
    }
    bool radixOk = false;
    bool valueOk = false;
    const uint radix = row.radix.toUInt(&radixOk);
    const qint64 value = row.value.toLongLong(&valueOk);
    // The radix is checked before it is narrowed to quint8: 256 would otherwise wrap to 0 and
    // quietly test the decimal display.
    if (!radixOk || radix > 255 || !valueOk)
        qFatal("bad radix or value: %s %s", qPrintable(row.radix), qPrintable(row.value));
    // The value is passed as a full qint64, so a row can hand Byte 256 and check what the display
    // makes of a number outside its range.
    if (row.display == QLatin1String("Byte"))
        indicator.ShowByte(quint8(radix), out, value);
    else if (row.display == QLatin1String("Word"))
        indicator.ShowWord(quint8(radix), out, value);
    else if (row.display == QLatin1String("LongWord"))
        indicator.ShowLongWord(quint8(radix), out, value);
    else if (row.display == QLatin1String("Integer"))
        indicator.ShowInteger(quint8(radix), out, value);
    else if (row.display == QLatin1String("Int64"))
        indicator.ShowInt64(quint8(radix), out, value);
    else
        qFatal("unknown display %s", qPrintable(row.display));
    return out;
}

}   // namespace

class TextTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The floating-point display takes its decimal separator from the default locale; the C
        // locale keeps the table's points valid on every machine.
        QLocale::setDefault(QLocale::c());
        fixture = std::make_unique<PanelFixture>();
    }
    void cleanupTestCase() { fixture.reset(); }

    void texts_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("radix");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        for (const Row &row : readTable(QStringLiteral(XAQUORVS_TEXT_TABLE))) {
            // Display, radix and value name the row, so a failure points straight back to its line
            // in the table.
            const QString name = row.display + QLatin1Char(' ') + row.radix + QLatin1Char(' ')
                                 + row.value;
            QTest::newRow(qPrintable(name))
                << row.display << row.radix << row.value << row.expected;
        }
    }

    // The text handed back, and the line shown, which adds the suffix.
    void texts()
    {
        QFETCH(QString, display);
        QFETCH(QString, radix);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const Row row{display, radix, value, expected};
        TXaQuorvs &indicator = *fixture->indicator;
        indicator.FUnits = QStringLiteral("ед.");
        QCOMPARE(show(indicator, row), row.expected);
        // The blank before the suffix comes on top of one that ends the text: a bit text shows two
        // blanks before the unit.
        QCOMPARE(indicator.Text(), row.expected + QStringLiteral(" ед."));
    }

private:
    // One indicator serves all rows, so each row also checks that nothing of the row before it is
    // left in the text.
    std::unique_ptr<PanelFixture> fixture;
};

QTEST_MAIN(TextTableTest)
#include "tst_texttable.moc"
