// SPDX-License-Identifier: MIT
// The picture at device resolution: run at ratio 1, with QT_SCALE_FACTOR=2,
// and on two screens of different density. Every size stays the same in
// logical pixels.
#include <QScreen>
#include <QWindow>

#include <QtTest>
#include <algorithm>

#include "indicatorfixture.h"

class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void logicalSizesKeptDevicePixelsScaled();
    void frameCoversDevicePixels();
    void followsWindowToDenserScreen();
};

void HighDpiTest::logicalSizesKeptDevicePixelsScaled()
{
    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    const qreal ratio = f.panel->devicePixelRatioF();
    QCOMPARE(ratio, qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                        : 1.0);

    const QFontMetrics m = f.metrics();
    const int cw = m.horizontalAdvance(QLatin1Char('0'));
    const QSize logical(qMax(m.horizontalAdvance(ind.Text()) + cw, 80) + 16,
                        qMax(m.height(), 26) + 8);
    QImage picture = ind.Picture();
    QCOMPARE(picture.deviceIndependentSize().toSize(), logical);
    QCOMPARE(picture.size(), logical * ratio);
    QCOMPARE(ind.Image()->size(), logical);
    QCOMPARE(f.panel->size(), logical);

    ind.Clear();
    picture = ind.Picture();
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(96 + cw, 34));
    QCOMPARE(picture.size(), QSize(96 + cw, 34) * ratio);

    IndicatorPtr floating(TXaQuorvs::CreateFloating());
    QCOMPARE(floating->Window()->size(), floating->Picture().deviceIndependentSize().toSize());
    QCOMPARE(floating->Picture().size(), floating->Window()->size() * ratio);
}

void HighDpiTest::frameCoversDevicePixels()
{
    PanelFixture f;
    const QImage picture = f.indicator->Picture();
    const int ratio = qRound(picture.devicePixelRatio());
    const int w = picture.width();
    const int h = picture.height();
    // Two logical pixels of black on the left and top, of white on the
    // right and bottom, whatever the ratio; then background.
    for (int d = 0; d < 2 * ratio; ++d) {
        QCOMPARE(QColor(picture.pixel(d, h / 2)), QColor(Qt::black));
        QCOMPARE(QColor(picture.pixel(w / 2, d)), QColor(Qt::black));
        QCOMPARE(QColor(picture.pixel(w - 1 - d, h / 2)), QColor(Qt::white));
        QCOMPARE(QColor(picture.pixel(w / 2, h - 1 - d)), QColor(Qt::white));
    }
    QCOMPARE(QColor(picture.pixel(2 * ratio, h - 3 * ratio)), f.indicator->BackColor());
}

// A floating indicator moved to a screen of ratio 2 draws its picture again
// at twice the device pixels, at the same logical size and content.
void HighDpiTest::followsWindowToDenserScreen()
{
    QList<QScreen *> screens = QGuiApplication::screens();
    std::sort(screens.begin(), screens.end(), [](const QScreen *a, const QScreen *b) {
        return a->devicePixelRatio() < b->devicePixelRatio();
    });
    if (screens.size() < 2
        || screens.front()->devicePixelRatio() == screens.back()->devicePixelRatio())
        QSKIP("needs two screens of different density");
    screens = {screens.front(), screens.back()};

    IndicatorPtr ind(TXaQuorvs::CreateFloating());
    QString out;
    ind->ShowWord(1, out, 0xBEEF);
    QWidget *window = ind->Window();
    window->windowHandle()->setScreen(screens[0]);
    window->move(screens[0]->geometry().topLeft() + QPoint(10, 10));
    QTRY_COMPARE(ind->Picture().devicePixelRatio(), screens[0]->devicePixelRatio());
    const QSize logical = ind->Picture().deviceIndependentSize().toSize();
    const QSize content = ind->ContentSize();

    window->windowHandle()->setScreen(screens[1]);
    window->move(screens[1]->geometry().topLeft() + QPoint(10, 10));
    const qreal dense = screens[1]->devicePixelRatio();
    QTRY_COMPARE(ind->Picture().devicePixelRatio(), dense);
    QCOMPARE(ind->Picture().deviceIndependentSize().toSize(), logical);
    QCOMPARE(ind->Picture().size(), logical * dense);
    QCOMPARE(ind->ContentSize(), content);
    QCOMPARE(window->size(), logical);
    QCOMPARE(ind->Text(), QStringLiteral("hex : BEEF"));
    // Background everywhere at the picture's far corner: no frame, fully drawn.
    const QImage pic = ind->Picture();
    QCOMPARE(QColor(pic.pixel(pic.width() - 1, pic.height() - 1)), ind->BackColor());
}

QTEST_MAIN(HighDpiTest)
#include "tst_highdpi.moc"
