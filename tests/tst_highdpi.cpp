// The picture at device resolution: run once at ratio 1 and once with
// QT_SCALE_FACTOR=2. Every size stays the same in logical pixels.
#include <QtTest>

#include "indicatorfixture.h"

class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void logicalSizesKeptDevicePixelsScaled();
    void frameCoversDevicePixels();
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

QTEST_MAIN(HighDpiTest)
#include "tst_highdpi.moc"
