// The Qt Quick item shows the same pixels as the widget for the same values
// and settings (software backend, device pixel ratio 1).
#include <QQuickWindow>
#include <QtTest>

#include <XaQuorvsIndicator.h>
#include <XaQuorvsQuickIndicator.h>

#include <limits>

namespace {

struct Settings
{
    int kind = XaQuorvsIndicator::Int64;
    int radix = XaQuorvsIndicator::Decimal;
    int frame = XaQuorvsIndicator::Sunken;
    QString units;
    double high = std::numeric_limits<double>::quiet_NaN();
    bool connected = true;
};

} // namespace

Q_DECLARE_METATYPE(Settings)

class QuickPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsWidget_data();
    void samePixelsAsWidget();
};

void QuickPictureTest::samePixelsAsWidget_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QVariant>("value");

    Settings plain;
    QTest::newRow("blank") << plain << QVariant();
    QTest::newRow("integer") << plain << QVariant(qint64(-1234567));
    Settings hex;
    hex.kind = XaQuorvsIndicator::Word;
    hex.radix = XaQuorvsIndicator::Hexadecimal;
    hex.units = QStringLiteral("ед.");
    hex.frame = XaQuorvsIndicator::Raised;
    QTest::newRow("hex word, raised, units") << hex << QVariant(qint64(0xBEEF));
    QTest::newRow("out of range") << hex << QVariant(qint64(70000));
    Settings bits;
    bits.kind = XaQuorvsIndicator::Byte;
    bits.radix = XaQuorvsIndicator::Bits;
    bits.frame = XaQuorvsIndicator::NoFrame;
    QTest::newRow("bits, no frame") << bits << QVariant(qint64(0xA5));
    QTest::newRow("floating") << plain << QVariant(3.14159);
    QTest::newRow("text") << hex << QVariant(QStringLiteral("Готово"));
    Settings alarm;
    alarm.high = 10;
    alarm.units = QStringLiteral("V");
    QTest::newRow("above the limit") << alarm << QVariant(12.5);
    Settings off;
    off.connected = false;
    QTest::newRow("disconnected") << off << QVariant(qint64(42));
}

void QuickPictureTest::samePixelsAsWidget()
{
    QFETCH(Settings, settings);
    QFETCH(QVariant, value);

    XaQuorvsIndicator widget;
    widget.setKind(XaQuorvsIndicator::Kind(settings.kind));
    widget.setRadix(XaQuorvsIndicator::Radix(settings.radix));
    widget.setFrameStyle(XaQuorvsIndicator::FrameStyle(settings.frame));
    widget.setUnits(settings.units);
    widget.setHighLimit(settings.high);
    widget.setMaximumRefreshRate(0);

    QQuickWindow window;
    window.setColor(Qt::magenta);   // shows wherever the item leaves a hole
    window.resize(400, 80);
    auto *item = new XaQuorvsQuickIndicator(window.contentItem());
    item->setPosition(QPointF(7, 5));
    item->setKind(XaQuorvsQuickIndicator::Kind(settings.kind));
    item->setRadix(XaQuorvsQuickIndicator::Radix(settings.radix));
    item->setFrameStyle(XaQuorvsQuickIndicator::FrameStyle(settings.frame));
    item->setUnits(settings.units);
    item->setHighLimit(settings.high);
    item->setMaximumRefreshRate(0);

    if (value.metaType().id() == QMetaType::LongLong) {
        widget.setValue(value.toLongLong());
        item->setValue(value.toLongLong());
    } else if (value.metaType().id() == QMetaType::Double) {
        widget.setValue(value.toDouble());
        item->setValue(value.toDouble());
    } else if (value.isValid()) {
        widget.setText(value.toString());
        item->setText(value.toString());
    }
    widget.setConnected(settings.connected);
    item->setConnected(settings.connected);
    QCOMPARE(item->text(), widget.text());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage expected = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QSizeF(item->implicitWidth(), item->implicitHeight()), QSizeF(expected.size()));
    const QImage scene = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(scene.devicePixelRatio(), 1.0);
    const QImage shown = scene.copy(QRect(QPoint(7, 5), expected.size()));
    QCOMPARE(shown, expected);
}

int main(int argc, char *argv[])
{
    // The widget needs QApplication; the window draws with the software
    // backend, whose pixels are the picture's own.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication application(argc, argv);
    QuickPictureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quickpicture.moc"
