// SPDX-License-Identifier: MIT
// The readout core's drawing of its line, glyph for glyph the pixels of a
// plain QPainter::drawText, for every character the displays write: in the
// drawing font and in two others, at device pixel ratios 1 and 2, drawn
// afresh and drawn over the line before (where only what changed is drawn).
#include <QFontMetrics>
#include <QPainter>
#include <QSet>
#include <QtTest>

#include <functional>
#include <vector>

#include "XaQuorvsBitmap_p.h"
#include "XaQuorvsFont_p.h"
#include "XaQuorvsReadout_p.h"
#include "XaQuorvsRoutines.h"

namespace {

struct Face final : XaQuorvsReadoutFace
{
    qreal devicePixelRatio() const override { return ratio; }
    void pictureResized(const QSize &) override {}
    void pictureDrawn(const QRect &) override {}
    void changed(Change) override {}

    qreal ratio = 1;
};

// Every character of the texts the displays write: their words, figures,
// signs, exponents, SI prefixes, the decimal points and digit group
// separators of every locale, and the unit suffixes of the examples.
QString displayAlphabet()
{
    QString text = QStringLiteral("dec : hex : bit : out range error INF -INF NAN 0123456789ABCDEF "
                                  "1.5E-6 p n \u00B5 m k M G T ед. V mV QUORVs - Панель");
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        text += locale.decimalPoint();
        text += locale.groupSeparator();
    }
    QString alphabet;
    QSet<QChar> seen;
    for (const QChar c : text) {
        if (!seen.contains(c)) {
            seen.insert(c);
            alphabet += c;
        }
    }
    return alphabet;
}

// A sequence in which every character of the alphabet follows every one
// (a de Bruijn sequence of order 2), cut into lines that overlap by one
// character, so that every pair of neighbours stands in some line.
QStringList everyPair(const QString &alphabet, int length)
{
    const int k = int(alphabet.size());
    std::vector<int> a(3, 0);
    std::vector<int> sequence;
    std::function<void(int, int)> build = [&](int t, int p) {
        if (t > 2) {
            if (2 % p == 0)
                sequence.insert(sequence.end(), a.begin() + 1, a.begin() + p + 1);
            return;
        }
        a[std::size_t(t)] = a[std::size_t(t - p)];
        build(t + 1, p);
        for (int j = a[std::size_t(t - p)] + 1; j < k; ++j) {
            a[std::size_t(t)] = j;
            build(t + 1, t);
        }
    };
    build(1, 1);
    sequence.push_back(sequence.front());
    QStringList lines;
    for (std::size_t start = 0; start + 1 < sequence.size(); start += std::size_t(length - 1)) {
        QString line;
        for (std::size_t i = start; i < sequence.size() && i < start + std::size_t(length); ++i)
            line += alphabet[sequence[i]];
        lines << line;
    }
    return lines;
}

// Lines as a live readout shows them one after the other: most of each
// stays, some figures change, the suffix moves with the width.
QStringList liveLines()
{
    QStringList lines;
    for (qint64 v = 199999990; v <= 200000012; ++v)
        lines << QStringLiteral("dec : %1 ед.").arg(v);
    for (int v = 0xFFF0; v <= 0x10010; v += 3)
        lines << QStringLiteral("hex : %1 V").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    for (quint32 v : {0x0u, 0x1u, 0x80000000u, 0x7FFFFFFFu, 0xA5A5A5A5u, 0x5A5A5A5Au}) {
        QString bits = QStringLiteral("bit : ");
        for (int nibble = 7; nibble >= 0; --nibble)
            bits += QStringLiteral("%1 ").arg((v >> (4 * nibble)) & 0xF, 4, 2, QLatin1Char('0'));
        lines << bits;
    }
    for (const char *v : {"9.99", "10.01", "-10.01", "1.00E3", "150E-6", "INF", "-INF", "NAN",
                          "999.5", "1,234,567", "1\u00A0234\u00A0567", "12.5 m", "125 \u00B5"})
        lines << QStringLiteral("dec : ") + QString::fromUtf8(v) + QStringLiteral("V");
    lines << QStringLiteral("out range ед.") << QStringLiteral(" ") << QStringLiteral("error");
    return lines;
}

// The picture as plain QPainter calls draw it: background, the line with
// drawText at the baseline, the frame.
QImage drawnByQPainter(const XaQuorvsReadout &readout, const QString &line, const QColor &ink)
{
    const QImage &picture = readout.picture().image();
    QImage expected(picture.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(picture.devicePixelRatio());
    expected.fill(readout.look().background);
    {
        QPainter painter(&expected);
        painter.setFont(readout.font());
        painter.setPen(ink);
        // Where the picture puts the text's top-left corner in this font.
        const QPoint origin = readout.picture().textPosition();
        painter.drawText(origin.x(), origin.y() + QFontMetrics(readout.font()).ascent(), line);
    }
    DrawFrame(expected, quint8(readout.look().frame), 0);
    return expected;
}

}   // namespace

class PixelsTest : public QObject
{
    Q_OBJECT

private slots:
    void glyphsAsDrawText_data();
    void glyphsAsDrawText();
};

void PixelsTest::glyphsAsDrawText_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("frame");

    QFont sans(QStringLiteral("DejaVu Sans"));   // kerns: "e" then "x" closer than advances
    sans.setPixelSize(19);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPixelSize(13);
    serif.setBold(true);
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray at = ", ratio " + QByteArray::number(ratio);
        QTest::newRow("drawing font" + at) << XaQuorvsDrawingFont() << ratio << 2;
        QTest::newRow("sans 19 px" + at) << sans << ratio << 2;
        QTest::newRow("bold serif 13 px" + at) << serif << ratio << 2;
    }
    QTest::newRow("sans 19 px, no frame") << sans << 1.0 << 0;
}

void PixelsTest::glyphsAsDrawText()
{
    QFETCH(QFont, font);
    QFETCH(qreal, ratio);
    QFETCH(int, frame);

    Face face;
    face.ratio = ratio;
    XaQuorvsReadout readout(&face, XaQuorvsDrawingFont());
    readout.setMaximumRefreshRate(0);
    readout.setFont(font);
    readout.setFrameStyle(XaQuorvs::FrameStyle(frame));
    const QFontMetrics metrics(font);
    XaQuorvsBitmap bitmap(font);

    const QStringList pairs = everyPair(displayAlphabet(), 40);
    const QStringList live = liveLines();
    // Sized once for the widest line, so that the lines after it are drawn
    // over one another.
    QString widest;
    for (const QString &line : pairs + live)
        widest = metrics.horizontalAdvance(line) > metrics.horizontalAdvance(widest) ? line
                                                                                     : widest;
    readout.showLineNow(widest);
    const QSize size = readout.pictureSize();

    int partial = 0;
    int index = 0;
    for (const QString &line : pairs + live) {
        if (++index % 25 == 0)   // another look: drawn whole, then over again
            readout.setTextColor(index % 50 ? Qt::yellow : QColor(0, 255, 255));
        QCOMPARE(bitmap.textWidth(line), metrics.horizontalAdvance(line));
        readout.showLineNow(line);
        QCOMPARE(readout.pictureSize(), size);
        const QRect changed = readout.changedArea();
        if (!changed.isEmpty() && changed.width() < size.width() / 2)
            ++partial;
        const QImage expected = drawnByQPainter(readout, line, readout.look().text);
        if (readout.picture().image() != expected)
            QFAIL(qPrintable(QStringLiteral("line %1 \"%2\" differs").arg(index).arg(line)));
    }
    // Most live lines change a few figures: only those were drawn.
    QVERIFY2(partial > int(live.size()) / 2, qPrintable(QString::number(partial)));
}

QTEST_MAIN(PixelsTest)
#include "tst_pixels.moc"
