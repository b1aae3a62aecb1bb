// SPDX-License-Identifier: MIT
// Sizing rule and the pixels of the picture.
#include <QPainter>
#include <QtTest>

#include "indicatorfixture.h"

namespace {

QSize pictureFor(int contentWidth, int contentHeight)
{
    return QSize(qMax(contentWidth, 80) + 16, qMax(contentHeight, 26) + 8);
}

QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

bool containsColour(const QImage &image, const QRect &area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pixel(image, x, y) == (colour & 0xFFFFFF))
                return true;
    return false;
}

}   // namespace

class DrawingTest : public QObject
{
    Q_OBJECT

private slots:
    void newIndicatorFitsDefaultText();
    void fitsTextToThePixel();
    void clearShrinksToMinimum();
    void requestSizeEqualDoesNothing();
    void contentHeightSetsPictureHeight();
    void kindChangeClearsRadixChangeDoesNot();
    void showTextStartsFromMinimum();
    void pictureColoursAndSunkenFrame();
    void shorterTextErasesLongerOne();
    void drawFrameStyles_data();
    void drawFrameStyles();
    void drawFrameAnyFormat_data();
    void drawFrameAnyFormat();
    void textPixelsAndWidth_data();
    void textPixelsAndWidth();
};

void DrawingTest::newIndicatorFitsDefaultText()
{
    PanelFixture f;
    const QFontMetrics m = f.metrics();
    const QString text = QStringLiteral("QUORVs - Панель");
    const int cw = m.horizontalAdvance(QLatin1Char('0'));
    QCOMPARE(f.indicator->Text(), text);
    QCOMPARE(int(f.indicator->Mode()), 1);
    QCOMPARE(f.indicator->CharWidthPixels(), cw);
    // Width gets one spare character, height none and no minimum stored.
    QCOMPARE(f.indicator->ContentSize(), QSize(m.horizontalAdvance(text) + cw, m.height()));
    const QSize picture = pictureFor(m.horizontalAdvance(text) + cw, m.height());
    QCOMPARE(f.indicator->Picture().size(), picture);
    QCOMPARE(f.indicator->Image()->geometry(), QRect(QPoint(0, 0), picture));
    QCOMPARE(f.panel->size(), picture);
    QVERIFY(f.panel->isVisible());
    QCOMPARE(f.indicator->Window(), nullptr);
}

// A text as wide as the content width does not grow it; one pixel wider
// grows it to the text's width plus one character.
void DrawingTest::fitsTextToThePixel()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    const QFontMetrics m = f.metrics();
    const int cw = ind.CharWidthPixels();
    const QString text = QStringLiteral("hex : FFFFFFFF and more");
    const int w = m.horizontalAdvance(text);
    const int h = m.height();

    ind.RequestSize(w - cw, h);   // content width becomes exactly w
    QCOMPARE(ind.ContentSize(), QSize(w, qMax(h, 26)));
    EventCounter hides(f.panel, QEvent::Hide);
    ind.SetText(text);
    QCOMPARE(ind.ContentSize(), QSize(w, qMax(h, 26)));
    QCOMPARE(hides.count, 0);

    ind.RequestSize(w - 1 - cw, h);   // one pixel narrower than the text
    QCOMPARE(ind.ContentSize().width(), w - 1);
    ind.SetText(text);
    QCOMPARE(ind.ContentSize().width(), w + cw);
    QCOMPARE(ind.Picture().size(), pictureFor(w + cw, qMax(h, 26)));
    QCOMPARE(f.panel->size(), ind.Picture().size());
}

void DrawingTest::clearShrinksToMinimum()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    ind.SetText(QString(60, QLatin1Char('W')));
    QVERIFY(ind.Picture().width() > 300);

    ind.Clear();
    const int cw = ind.CharWidthPixels();
    QCOMPARE(ind.Text(), QStringLiteral(" "));
    QCOMPARE(int(ind.Mode()), 0);
    QCOMPARE(ind.ContentSize(), QSize(80 + cw, 26));
    QCOMPARE(ind.Picture().size(), QSize(96 + cw, 34));
    QCOMPARE(f.panel->size(), QSize(96 + cw, 34));

    // The stored width differs from the requested 80, so a second Clear
    // resizes again, to the same size; the panel's painting is held meanwhile
    // but the panel is never hidden, so a focused picture keeps its focus.
    EventCounter hides(f.panel, QEvent::Hide);
    ind.Clear();
    QCOMPARE(hides.count, 0);
    QCOMPARE(ind.Picture().size(), QSize(96 + cw, 34));
    QVERIFY(f.panel->isVisible());

    // The suffix alone changes nothing; Clear shows a blank without it.
    ind.FUnits = QStringLiteral("ед.");
    QCOMPARE(ind.Text(), QStringLiteral(" "));
    ind.Clear();
    QCOMPARE(ind.Text(), QStringLiteral(" "));
}

void DrawingTest::requestSizeEqualDoesNothing()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    const QSize content = ind.ContentSize();
    const QSize picture = ind.Picture().size();
    EventCounter hides(f.panel, QEvent::Hide);
    ind.RequestSize(content.width(), content.height());
    QCOMPARE(hides.count, 0);
    QCOMPARE(ind.ContentSize(), content);
    QCOMPARE(ind.Picture().size(), picture);
}

void DrawingTest::contentHeightSetsPictureHeight()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    ind.RequestSize(200, 30);
    QCOMPARE(ind.Picture().height(), 38);
    ind.RequestSize(10, 10);   // below the minimums
    QCOMPARE(ind.ContentSize(), QSize(80, 26));
    QCOMPARE(ind.Picture().size(), QSize(96, 34));
}

void DrawingTest::kindChangeClearsRadixChangeDoesNot()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    const QFontMetrics m = f.metrics();
    QString out;
    ind.ShowByte(2, out, 255);   // the widest byte text
    const QSize wide = ind.Picture().size();
    QCOMPARE(ind.ContentSize().width(), m.horizontalAdvance(out) + ind.CharWidthPixels());

    ind.ShowByte(1, out, 5);   // same kind, narrower: no clearing
    QCOMPARE(ind.Picture().size(), wide);
    ind.ShowByte(0, out, 300);   // out of range: still the same kind
    QCOMPARE(ind.Picture().size(), wide);
    QCOMPARE(int(ind.Mode()), 2);

    ind.ShowWord(1, out, 5);   // another kind: cleared first
    const int cw = ind.CharWidthPixels();
    const int w = m.horizontalAdvance(out);
    QCOMPARE(ind.ContentSize(), QSize(w > 80 + cw ? w + cw : 80 + cw, 26));
    QVERIFY(ind.Picture().width() < wide.width());
}

// Each plain text starts again from the minimum, so a short text after a
// long one shrinks the indicator; Out keeps the text without the suffix.
void DrawingTest::showTextStartsFromMinimum()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    ind.FUnits = QStringLiteral("ед.");
    QString out;
    ind.ShowText(QString(40, QLatin1Char('8')), out);
    const int longWidth = ind.Picture().width();
    ind.ShowText(QStringLiteral("1"), out);
    QCOMPARE(out, QStringLiteral("1"));
    QCOMPARE(ind.Text(), QStringLiteral("1 ед."));
    QCOMPARE(int(ind.Mode()), 1);
    QVERIFY(ind.Picture().width() < longWidth);
    QCOMPARE(ind.Picture().size(), QSize(96 + ind.CharWidthPixels(), 34));

    ind.SetText(QString());
    QCOMPARE(ind.Text(), QStringLiteral(" ед."));
}

void DrawingTest::pictureColoursAndSunkenFrame()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    QCOMPARE(ind.BackColor(), QColor(90, 120, 150));
    QCOMPARE(ind.TextColor(), QColor(0, 255, 255));
    QCOMPARE(int(ind.FrameStyle()), 2);

    const QImage pic = ind.Picture();
    const int w = pic.width();
    const int h = pic.height();
    const QRgb black = qRgb(0, 0, 0) & 0xFFFFFF;
    const QRgb white = 0xFFFFFF;
    const QRgb back = QColor(90, 120, 150).rgb() & 0xFFFFFF;

    // Black left and top edges, two pixels deep.
    for (int y = 0; y < h; ++y)
        QCOMPARE(pixel(pic, 0, y), black);
    for (int x = 0; x < w; ++x)
        QCOMPARE(pixel(pic, x, 0), black);
    for (int y = 1; y <= h - 2; ++y)
        QCOMPARE(pixel(pic, 1, y), black);
    for (int x = 1; x <= w - 2; ++x)
        QCOMPARE(pixel(pic, x, 1), black);
    // White right and bottom edges, two pixels deep.
    for (int y = 2; y < h; ++y) {
        QCOMPARE(pixel(pic, w - 1, y), white);
        QCOMPARE(pixel(pic, w - 2, y), white);
    }
    for (int x = 2; x < w; ++x) {
        QCOMPARE(pixel(pic, x, h - 1), white);
        QCOMPARE(pixel(pic, x, h - 2), white);
    }
    QCOMPARE(pixel(pic, w - 1, 1), white);
    QCOMPARE(pixel(pic, 1, h - 1), white);
    // Background inside the frame, text in the text colour from (10, 4).
    QCOMPARE(pixel(pic, 2, 2), back);
    QCOMPARE(pixel(pic, w - 3, h - 3), back);
    QCOMPARE(pixel(pic, 9, h / 2), back);
    const QFontMetrics m = f.metrics();
    const QRect textArea(10, 4, m.horizontalAdvance(ind.Text()), m.height());
    QVERIFY(containsColour(pic, textArea, qRgb(0, 255, 255)));
    QVERIFY(!containsColour(pic, QRect(2, 2, 8, h - 4), qRgb(0, 255, 255)));
    QVERIFY(!containsColour(pic, QRect(2, 2, w - 4, 2), qRgb(0, 255, 255)));

    // A blank line shows only the background and the frame.
    ind.Clear();
    const QImage blank = ind.Picture();
    for (int y = 2; y < blank.height() - 2; ++y)
        for (int x = 2; x < blank.width() - 2; ++x)
            QCOMPARE(pixel(blank, x, y), back);
}

void DrawingTest::shorterTextErasesLongerOne()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    const QFontMetrics m = f.metrics();
    ind.SetText(QStringLiteral("88888888888888888888"));
    const QSize size = ind.Picture().size();
    ind.SetText(QStringLiteral("1"));
    QCOMPARE(ind.Picture().size(), size);
    const QImage pic = ind.Picture();
    const int right = 10 + m.horizontalAdvance(QStringLiteral("1")) + 2;
    QVERIFY(!containsColour(pic, QRect(right, 2, size.width() - right - 2, size.height() - 4),
                            qRgb(0, 255, 255)));
}

void DrawingTest::drawFrameStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("inset");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    const QColor black(Qt::black), white(Qt::white), grey(Qt::gray);
    // A 10 x 8 grey bitmap.
    QTest::newRow("style 0 draws nothing") << 0 << 0 << QPoint(0, 0) << grey;
    QTest::newRow("style 1 left edge") << 1 << 0 << QPoint(0, 5) << white;
    QTest::newRow("style 1 second column") << 1 << 0 << QPoint(1, 5) << white;
    QTest::newRow("style 1 top edge") << 1 << 0 << QPoint(5, 1) << white;
    QTest::newRow("style 1 right edge") << 1 << 0 << QPoint(9, 5) << black;
    QTest::newRow("style 1 bottom edge") << 1 << 0 << QPoint(5, 6) << black;
    QTest::newRow("style 1 second column, last row") << 1 << 0 << QPoint(1, 7) << black;
    QTest::newRow("style 1 second row, last column") << 1 << 0 << QPoint(9, 1) << black;
    QTest::newRow("style 1 interior") << 1 << 0 << QPoint(4, 4) << grey;
    QTest::newRow("style 2 top-left corner") << 2 << 0 << QPoint(0, 0) << black;
    QTest::newRow("style 2 bottom-right corner") << 2 << 0 << QPoint(9, 7) << white;
    QTest::newRow("inset 2: outline ends early") << 2 << 2 << QPoint(7, 4) << white;
    QTest::newRow("inset 2: outside the outline") << 2 << 2 << QPoint(9, 4) << grey;
    QTest::newRow("inset 2: top line runs to the edge") << 2 << 2 << QPoint(9, 0) << black;
    QTest::newRow("inset 2: left line runs to the edge") << 2 << 2 << QPoint(0, 7) << black;
    QTest::newRow("inset 2: second row stops short") << 2 << 2 << QPoint(7, 1) << white;
}

void DrawingTest::drawFrameStyles()
{
    QFETCH(int, style);
    QFETCH(int, inset);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);

    QImage bitmap(10, 8, QImage::Format_RGB32);
    bitmap.fill(QColor(Qt::gray));
    DrawFrame(bitmap, quint8(style), quint8(inset));
    QCOMPARE(bitmap.pixelColor(at), expected);
}

// DrawFrame takes a caller's bitmap: the same frame in every pixel format,
// also those that store their channels byte by byte or in 10 bits.
void DrawingTest::drawFrameAnyFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGBA8888") << QImage::Format_RGBA8888;
    QTest::newRow("RGBX8888") << QImage::Format_RGBX8888;
    QTest::newRow("RGB30") << QImage::Format_RGB30;
    QTest::newRow("RGB888") << QImage::Format_RGB888;
}

void DrawingTest::drawFrameAnyFormat()
{
    QFETCH(QImage::Format, format);
    QImage bitmap(10, 8, format);
    bitmap.fill(QColor(Qt::gray));
    DrawFrame(bitmap, 2, 0);
    QCOMPARE(QColor::fromRgba(bitmap.pixel(0, 0)), QColor(Qt::black));
    QCOMPARE(QColor::fromRgba(bitmap.pixel(9, 7)), QColor(Qt::white));
    QCOMPARE(QColor::fromRgba(bitmap.pixel(4, 4)), QColor(Qt::gray));
}

// The picture is exactly what filling the background, QPainter::drawText at
// (10, 4) and the frame give, and the width that sizes it is exactly
// QFontMetrics::horizontalAdvance, whatever the text: shaping (kerning,
// ligatures, other scripts), blanks at the end, control characters.
void DrawingTest::textPixelsAndWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("units");

    const QString units = QStringLiteral("ед.");
    QTest::newRow("hex word with suffix") << QStringLiteral("hex : FFFF") << units;
    QTest::newRow("bits, blank at the end") << QStringLiteral("bit : 0000 0101 1111 1010 ")
                                                              << QString();
    QTest::newRow("bits and suffix") << QStringLiteral("bit : 0000 0101 ") << units;
    QTest::newRow("decimal") << QStringLiteral("dec : -9223372036854775808") << units;
    QTest::newRow("default text") << QStringLiteral("QUORVs - Панель") << QString();
    QTest::newRow("kerning and ligatures") << QStringLiteral("AV Wa To fi ffi LT Yo") << QString();
    QTest::newRow("right-to-left inside") << QStringLiteral("value مرحبا 12 units") << QString();
    QTest::newRow("blanks only") << QStringLiteral("      ") << QString();
    QTest::newRow("one blank") << QStringLiteral(" ") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("tab") << QStringLiteral("wide text\tafter a tab") << QString();
    QTest::newRow("line feed") << QStringLiteral("first line\nsecond line") << QString();
    QTest::newRow("string terminator") << QStringLiteral("long variant\x9cshort") << QString();
}

void DrawingTest::textPixelsAndWidth()
{
    QFETCH(QString, text);
    QFETCH(QString, units);

    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    const QFontMetrics m = f.metrics();
    ind.FUnits = units;
    const QString line = units.isEmpty() ? text : text + QLatin1Char(' ') + units;

    // The width: from the minimum, a wider text grows to its width plus one
    // character.
    ind.Clear();
    ind.SetText(text);
    QCOMPARE(ind.Text(), line);
    const int cw = ind.CharWidthPixels();
    const int w = m.horizontalAdvance(line);
    QCOMPARE(ind.ContentSize().width(), w > 80 + cw ? w + cw : 80 + cw);

    // The pixels, at a steady size after a longer text, and again after
    // another text and back (nothing of an earlier text stays).
    ind.SetText(QString(40, QLatin1Char('W')));
    for (int round = 0; round < 2; ++round) {
        ind.SetText(text);
        QImage expected(ind.Picture().size(), QImage::Format_RGB32);
        expected.fill(ind.BackColor());
        {
            QPainter painter(&expected);
            painter.setFont(ind.DrawingFont());
            painter.setPen(ind.TextColor());
            painter.drawText(10, 4 + m.ascent(), line);
        }
        DrawFrame(expected, ind.FrameStyle(), 0);
        QCOMPARE(ind.Picture().convertToFormat(QImage::Format_RGB32), expected);
        ind.SetText(QStringLiteral("hex : 1234"));
    }
}

QTEST_MAIN(DrawingTest)
#include "tst_drawing.moc"
