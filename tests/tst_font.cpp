// SPDX-License-Identifier: MIT
// The readout's font: the one set on it, on its parents or by a style sheet
// over its own drawing font, and the picture laid out in it.
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <XaQuorvs03.h>
#include <XaQuorvsFont_p.h>
#include <XaQuorvsIndicator.h>
#include <XaQuorvsIndicator_p.h>
#include <XaQuorvsRoutines.h>

#include "indicatorfixture.h"

namespace {

QFont pointFont(qreal points, const QString &family = QString())
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSizeF(points);
    return font;
}

// What the readout's picture must be for `line` in `font`: the drawing
// font's margins, minimum content and text position (10, 4) scaled by the
// font's height over the drawing font's, the 2-pixel frame unscaled; the
// content one "0" wider than the line; the line drawn as QPainter::drawText
// draws it.
struct Layout
{
    QSize size;
    QPoint text;
};

Layout expectedLayout(const QFont &font, const QString &line)
{
    const QFontMetrics m(font);
    const qreal s = qreal(m.height()) / QFontMetrics(XaQuorvsDrawingFont()).height();
    const int spare = m.horizontalAdvance(QLatin1Char('0'));
    const int minimum = qRound(80 * s);
    const int w = m.horizontalAdvance(line);
    const int width = w > minimum + spare ? w + spare : minimum + spare;
    const int height = qMax(m.height(), qRound(26 * s));
    return {QSize(width + 4 + qRound(12 * s), height + 4 + qRound(4 * s)),
            QPoint(2 + qRound(8 * s), 2 + qRound(2 * s))};
}

QImage expectedPicture(const XaQuorvsIndicator &readout, const QFont &font, const Layout &layout)
{
    QImage image(layout.size, QImage::Format_RGB32);
    image.fill(readout.backgroundColor());
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(readout.textColor());
        painter.drawText(layout.text.x(), layout.text.y() + QFontMetrics(font).ascent(),
                         readout.text());
    }
    DrawFrame(image, quint8(readout.frameStyle()), 0);
    return image;
}

QImage picture(XaQuorvsIndicator &readout)
{
    return XaQuorvsIndicatorPrivate::get(&readout)->readout.drawnImage().convertToFormat(
        QImage::Format_RGB32);
}

}   // namespace

class FontTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void pictureScalesWithTheFont_data();
    void pictureScalesWithTheFont();
    void newFontKeepsTheValue();
    void fontFromStyleSheetAndParent();
    void untouchedFontIsTheDrawnFont();
    void originalIndicatorKeepsItsFont();
};

// The font as set on the readout → the font it draws in, and the picture's
// size and text position. A readout whose font nobody set draws exactly as
// in its drawing font.
void FontTest::pictureScalesWithTheFont_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("pixelSize");   // of the font drawn in
    QTest::addColumn<QString>("family");

    const QFont drawing = XaQuorvsDrawingFont();
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    const auto pixels = [dpi](qreal points) { return qRound(points * dpi / 72); };
    QTest::newRow("none set") << false << QFont() << drawing.pixelSize() << drawing.family();
    QTest::newRow("the drawing font") << true << drawing << drawing.pixelSize() << drawing.family();
    QTest::newRow("8 pt") << true << pointFont(8) << pixels(8) << drawing.family();
    QTest::newRow("28 pt") << true << pointFont(28) << pixels(28) << drawing.family();
    QTest::newRow("72 pt") << true << pointFont(72) << pixels(72) << drawing.family();
    QFont bold;
    bold.setPixelSize(40);
    bold.setBold(true);
    QTest::newRow("40 px bold") << true << bold << 40 << drawing.family();
    const QFont family(QStringLiteral("DejaVu Sans"));   // sets the family alone
    QTest::newRow("family only") << true << family << drawing.pixelSize() << "DejaVu Sans";
}

void FontTest::pictureScalesWithTheFont()
{
    QFETCH(bool, set);
    QFETCH(QFont, font);
    QFETCH(int, pixelSize);
    QFETCH(QString, family);

    XaQuorvsIndicator readout;
    if (set)
        readout.setFont(font);
    readout.setUnits(QStringLiteral("V"));
    readout.setValue(-1234567);
    const QFont drawn = XaQuorvsIndicatorPrivate::get(&readout)->readout.font();
    QCOMPARE(drawn.pixelSize(), pixelSize);
    QCOMPARE(drawn.family(), family);
    QCOMPARE(drawn.bold(), font.bold());

    const Layout layout = expectedLayout(drawn, readout.text());
    if (!set || font == XaQuorvsDrawingFont()) {
        // The drawing font's own sizes, as they have always been.
        QCOMPARE(layout.text, QPoint(10, 4));
        const QFontMetrics m(drawn);
        QCOMPARE(layout.size.height(), qMax(m.height(), 26) + 8);
    }
    QCOMPARE(readout.sizeHint(), layout.size);
    QCOMPARE(picture(readout), expectedPicture(readout, drawn, layout));
}

// A new font shows the line again in it, starts the grow-only size afresh
// from it, and is not a reset: the value, its text and the settings stay.
void FontTest::newFontKeepsTheValue()
{
    XaQuorvsIndicator readout;
    readout.setKind(XaQuorvsIndicator::Word);
    readout.setRadix(XaQuorvsIndicator::Hexadecimal);
    readout.setValue(0xFFFF);
    readout.setValue(7);
    const QSize grown = readout.sizeHint();
    QSignalSpy textSpy(&readout, &XaQuorvsIndicator::textChanged);

    readout.setFont(pointFont(28));
    QCOMPARE(readout.text(), QStringLiteral("hex : 0007"));
    QCOMPARE(textSpy.count(), 0);
    const QFont big = XaQuorvsIndicatorPrivate::get(&readout)->readout.font();
    QCOMPARE(readout.sizeHint(), expectedLayout(big, readout.text()).size);
    QVERIFY(readout.sizeHint().height() > grown.height());
    QCOMPARE(picture(readout), expectedPicture(readout, big, expectedLayout(big, readout.text())));

    // Values keep the kind and radix, and the picture grows from the new
    // start only.
    readout.setValue(0x12);
    QCOMPARE(readout.text(), QStringLiteral("hex : 0012"));
    QCOMPARE(readout.sizeHint(), expectedLayout(big, readout.text()).size);

    // Back to the default font: exactly a readout that never changed font
    // showing the same line.
    readout.setFont(QFont());
    XaQuorvsIndicator fresh;
    fresh.setMaximumRefreshRate(0);   // drawn at once, however soon after its first drawing
    fresh.setKind(XaQuorvsIndicator::Word);
    fresh.setRadix(XaQuorvsIndicator::Hexadecimal);
    fresh.setValue(0x12);
    QCOMPARE(readout.sizeHint(), fresh.sizeHint());
    QCOMPARE(picture(readout), picture(fresh));
}

// A style sheet's font and a parent's font apply over the drawing font; the
// application's font does not.
void FontTest::fontFromStyleSheetAndParent()
{
    QWidget parent;
    auto *readout = new XaQuorvsIndicator(&parent);
    readout->setValue(42);
    const QSize normal = readout->sizeHint();
    const QString family = XaQuorvsDrawingFont().family();
    const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());

    readout->setStyleSheet(QStringLiteral("font: 28pt"));
    readout->ensurePolished();
    QFont drawn = XaQuorvsIndicatorPrivate::get(readout)->readout.font();
    QCOMPARE(drawn.pixelSize(), qRound(28.0 * dpi / 72));
    QCOMPARE(drawn.family(), family);
    QCOMPARE(readout->text(), QStringLiteral("dec : 42"));
    QCOMPARE(readout->sizeHint(), expectedLayout(drawn, readout->text()).size);
    readout->setStyleSheet(QString());
    QCOMPARE(readout->sizeHint(), normal);

    QFont parentFont(QStringLiteral("DejaVu Sans"));
    parentFont.setPixelSize(30);
    parent.setFont(parentFont);
    drawn = XaQuorvsIndicatorPrivate::get(readout)->readout.font();
    QCOMPARE(drawn.pixelSize(), 30);
    QCOMPARE(drawn.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(readout->sizeHint(), expectedLayout(drawn, readout->text()).size);
    parent.setFont(QFont());
    QCOMPARE(readout->sizeHint(), normal);

    const QFont application = QApplication::font();
    QApplication::setFont(pointFont(20, QStringLiteral("DejaVu Sans")));
    QCoreApplication::processEvents();
    QCOMPARE(XaQuorvsIndicatorPrivate::get(readout)->readout.font(), XaQuorvsDrawingFont());
    QCOMPARE(readout->sizeHint(), normal);
    QApplication::setFont(application);
}

// An untouched readout's font() is the font it draws: Tahoma, 14 points,
// also inside a parent that sets nothing, and the readout draws exactly the
// drawing font's picture.
void FontTest::untouchedFontIsTheDrawnFont()
{
    QWidget parent;
    XaQuorvsIndicator readout(&parent);
    QCOMPARE(readout.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(readout.font().pointSize(), 14);
    QCOMPARE(XaQuorvsIndicatorPrivate::get(&readout)->readout.font(), XaQuorvsDrawingFont());
    readout.setMaximumRefreshRate(0);
    readout.setValue(1234);
    const QFont drawing = XaQuorvsDrawingFont();
    const Layout layout = expectedLayout(drawing, readout.text());
    QCOMPARE(picture(readout), expectedPicture(readout, drawing, layout));

    // Made inside a parent whose font is set already: it reports and draws
    // that font.
    QFont parentFont(QStringLiteral("DejaVu Sans"));
    parentFont.setPixelSize(30);
    parent.setFont(parentFont);
    XaQuorvsIndicator inside(&parent);
    QCOMPARE(inside.font().pixelSize(), 30);
    QCOMPARE(XaQuorvsIndicatorPrivate::get(&inside)->readout.font().pixelSize(), 30);
    QCOMPARE(XaQuorvsIndicatorPrivate::get(&inside)->readout.font().family(),
             QStringLiteral("DejaVu Sans"));
}

// The original indicator draws in its fixed font whatever the font of the
// windows around its panel: the same pixels in a form with a small font of
// its own as in a plain one.
void FontTest::originalIndicatorKeepsItsFont()
{
    QImage plainPicture;
    QImage formPicture;
    for (const bool ownFont : {false, true}) {
        // As the demonstration's form does: its font set once its panel is
        // there, the indicator made before the form is shown.
        QWidget form;
        auto *panel = new QFrame(&form);
        if (ownFont) {
            QFont small(QStringLiteral("Tahoma"));
            small.setPixelSize(10);
            form.setFont(small);
        }
        IndicatorPtr indicator(TXaQuorvs::CreateInPanel(panel));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QString out;
        indicator->ShowInteger(0, out, 1234);
        (ownFont ? formPicture : plainPicture) = indicator->Picture();
        QCOMPARE(indicator->DrawingFont(), XaQuorvsDrawingFont());
    }
    QVERIFY(!plainPicture.isNull());
    QCOMPARE(formPicture.size(), plainPicture.size());
    QCOMPARE(formPicture, plainPicture);
}

QTEST_MAIN(FontTest)
#include "tst_font.moc"
