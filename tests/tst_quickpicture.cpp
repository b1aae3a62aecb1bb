// SPDX-License-Identifier: MIT
// The Qt Quick item shows the same pixels as the widget for the same values
// and settings (software backend, device pixel ratio 1), and tells a screen
// reader the same, and reports the same font, settings out of range
// ignored alike.
#include <QAccessible>
#include <QQuickWindow>
#include <QtTest>

#include <XaQuorvsIndicator.h>
#include <XaQuorvsIndicator_p.h>
#include <XaQuorvsQuickIndicator.h>
#include <XaQuorvsQuickIndicator_p.h>

#include <functional>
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

}   // namespace

Q_DECLARE_METATYPE(Settings)

class QuickPictureTest : public QObject
{
    Q_OBJECT

private slots:
    void samePixelsAsWidget_data();
    void samePixelsAsWidget();
    void hiddenDrawsWhenShown_data();
    void hiddenDrawsWhenShown();
    void framesAfterFramesAsAFreshWindow_data();
    void framesAfterFramesAsAFreshWindow();
    void lookChangedBeforeTheFrame();
    void sameForScreenReaders_data();
    void sameForScreenReaders();
    void sameFont();
    void outOfRangeIgnored_data();
    void outOfRangeIgnored();
};

namespace {

QString accessibleText(QObject *object, QAccessible::Text text)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(text) : QStringLiteral("<none>");
}

}   // namespace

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

// An item that cannot be seen (not visible, scrolled out of its clipping
// viewport as in a Flickable, outside the window) keeps its text current but
// draws no picture, however many frames pass; shown again, it draws once,
// the picture of the last value.
void QuickPictureTest::hiddenDrawsWhenShown_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("visible: false") << 0;
    QTest::newRow("out of the viewport") << 1;
    QTest::newRow("outside the window") << 2;
}

void QuickPictureTest::hiddenDrawsWhenShown()
{
    QFETCH(int, how);

    XaQuorvsIndicator widget;
    widget.setMaximumRefreshRate(0);
    widget.setValue(qint64(-1234567));

    QQuickWindow window;
    window.setColor(Qt::magenta);
    window.resize(400, 80);
    auto *viewport = new QQuickItem(window.contentItem());
    viewport->setSize(QSizeF(400, 60));
    viewport->setClip(true);
    auto *content = new QQuickItem(viewport);
    auto *item = new XaQuorvsQuickIndicator(content);
    item->setPosition(QPointF(7, 5));
    item->setMaximumRefreshRate(0);
    item->setValue(qint64(-7654321));   // as wide as the values below
    const auto *d = XaQuorvsQuickIndicatorPrivate::get(item);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(d->drawings, 1);
    const QImage drawn = d->readout.picture().image().copy();

    const auto hide = [&](bool hidden) {
        switch (how) {
        case 0:
            item->setVisible(!hidden);
            break;
        case 1:
            content->setY(hidden ? 70 : 0);   // in the window, below the viewport
            break;
        default:
            item->setX(hidden ? 500 : 7);
            break;
        }
    };
    hide(true);
    for (qint64 value = -1111111; value >= -5555555; value -= 1111111) {
        item->setValue(value);
        QCOMPARE(item->text(), QStringLiteral("dec : %1").arg(value));
        window.grabWindow();   // a frame
    }
    item->setValue(qint64(-1234567));
    QCOMPARE(item->text(), widget.text());
    window.grabWindow();
    QCOMPARE(d->drawings, 1);
    QCOMPARE(d->readout.picture().image(), drawn);   // no pixel drawn

    hide(false);
    QTRY_COMPARE(d->drawings, 2);
    const QImage expected = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage scene = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(scene.copy(QRect(QPoint(7, 5), expected.size())), expected);
    QCOMPARE(d->drawings, 2);
}

// The software renderer paints again only what each frame changed: of a
// readout, the part of its picture that the drawings since the last frame
// changed. After a run of frames the window shows what a window that paints
// the same values all at once shows: with glyphs changed in part of the line
// (more than one drawing a frame among them), a change of many glyphs and
// then of few for many frames, a wider line, the look of an alarm and back,
// and an item that blends (not fully opaque), whose picture may not be
// painted twice over itself.
void QuickPictureTest::framesAfterFramesAsAFreshWindow_data()
{
    QTest::addColumn<QList<QList<qint64>>>("frames");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<double>("high");   // the limit beyond which is an alarm
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<qreal>("scale");

    const QList<QList<qint64>> digits = {
        {200012345}, {200012399}, {200013399, 200013400}, {200113400}, {200113401}};
    const double none = std::numeric_limits<double>::quiet_NaN();
    const QPointF at(7, 5);
    QTest::newRow("last digits") << digits << 1.0 << none << at << 1.0;
    QTest::newRow("last digits, blending") << digits << 0.5 << none << at << 1.0;
    const QPointF between(7.5, 5.25);
    QTest::newRow("last digits, between pixels") << digits << 1.0 << none << between << 1.0;
    QTest::newRow("last digits, blending, between pixels")
        << digits << 0.5 << none << between << 1.0;
    QTest::newRow("wider, then narrower digits")
        << QList<QList<qint64>>{{7}, {8}, {123456789}, {123456780, 1}, {2}} << 1.0 << none << at
        << 1.0;
    // Past the drawings after which the patch shrinks to what they changed.
    QList<QList<qint64>> narrowing = {{100000000}, {200000000}};
    for (qint64 value = 200000001; value <= 200000040; ++value)
        narrowing.append(QList<qint64>{value});
    QTest::newRow("a wide change, then narrow ones") << narrowing << 1.0 << none << at << 1.0;
    QTest::newRow("a wide change, then narrow ones, blending")
        << narrowing << 0.5 << none << at << 1.0;
    const QList<QList<qint64>> alarm = {{5}, {15}, {16}, {6}, {7}, {17, 8}, {9}};
    QTest::newRow("alarm and back") << alarm << 1.0 << 10.0 << at << 1.0;
    QTest::newRow("alarm and back, blending") << alarm << 0.5 << 10.0 << at << 1.0;
    QTest::newRow("last digits, scaled") << digits << 1.0 << none << at << 1.5;
    QTest::newRow("a wide change, then narrow ones, scaled")
        << narrowing << 1.0 << none << at << 0.75;
}

void QuickPictureTest::framesAfterFramesAsAFreshWindow()
{
    QFETCH(QList<QList<qint64>>, frames);
    QFETCH(qreal, opacity);
    QFETCH(double, high);
    QFETCH(QPointF, position);
    QFETCH(qreal, scale);

    const auto makeScene = [opacity, high, position, scale](QQuickWindow &window) {
        window.setColor(Qt::magenta);
        window.resize(400, 80);
        auto *item = new XaQuorvsQuickIndicator(window.contentItem());
        item->setPosition(position);
        item->setOpacity(opacity);
        item->setScale(scale);
        item->setHighLimit(high);
        item->setMaximumRefreshRate(0);
        return item;
    };
    QQuickWindow window;
    XaQuorvsQuickIndicator *item = makeScene(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QList<qint64> &values : frames) {
        for (qint64 value : values)
            item->setValue(value);
        window.grabWindow();   // a frame, painted where it changed
    }
    const QImage shown = window.grabWindow();

    // The same values, all before the window's first frame: the line grows
    // as wide and shows the last value.
    QQuickWindow fresh;
    XaQuorvsQuickIndicator *same = makeScene(fresh);
    for (const QList<qint64> &values : frames) {
        for (qint64 value : values)
            same->setValue(value);
    }
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCOMPARE(shown, fresh.grabWindow());
}

// A state that changes the look (an alarm) after a drawing and before the
// frame that shows it waits, as a drawing, for the next refresh period: that
// frame shows the value in the look it was drawn in.
void QuickPictureTest::lookChangedBeforeTheFrame()
{
    const auto makeScene = [](QQuickWindow &window) {
        window.setColor(Qt::magenta);
        window.resize(400, 80);
        auto *item = new XaQuorvsQuickIndicator(window.contentItem());
        item->setPosition(QPointF(7, 5));
        return item;
    };
    QQuickWindow window;
    XaQuorvsQuickIndicator *item = makeScene(window);
    item->setMaximumRefreshRate(5);
    item->setValue(qint64(200012345));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto *d = XaQuorvsQuickIndicatorPrivate::get(item);
    QTRY_COMPARE(d->drawings, 1);
    QTest::qWait(250);   // a refresh period since: the next value is drawn at once
    item->setValue(qint64(200012399));
    item->setHighLimit(100);   // an alarm within the period: drawn at the next one
    const QImage shown = window.grabWindow();
    QCOMPARE(d->drawings, 2);

    QQuickWindow fresh;
    makeScene(fresh)->setValue(qint64(200012399));
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCOMPARE(shown, fresh.grabWindow());
}

// Both faces read the same line and description for the same state: after
// a reset, and with a value whose drawing waits for the next refresh period
// (the line read is the line drawn).
void QuickPictureTest::sameForScreenReaders_data()
{
    using Step = std::function<void(XaQuorvsIndicator &, XaQuorvsQuickIndicator &)>;
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("value");
    QTest::newRow("reset") << Step([](XaQuorvsIndicator &w, XaQuorvsQuickIndicator &i) {
        w.setValue(qint64(7));
        i.setValue(qint64(7));
        w.reset();
        i.reset();
    }) << QString();
    QTest::newRow("within the refresh period")
        << Step([](XaQuorvsIndicator &w, XaQuorvsQuickIndicator &i) {
               // Both drawn, then idle for longer than a period: the next
               // value is drawn at once, the one after it waits.
               w.setValue(qint64(1));
               i.setValue(qint64(1));
               QTest::qWait(250);
               w.setValue(qint64(7));
               i.setValue(qint64(7));
               w.setValue(qint64(8));
               i.setValue(qint64(8));
           })
        << QStringLiteral("dec : 7 V");
    QTest::newRow("above the limit, disconnected")
        << Step([](XaQuorvsIndicator &w, XaQuorvsQuickIndicator &i) {
               w.setHighLimit(5);
               i.setHighLimit(5);
               w.setValue(qint64(7));
               i.setValue(qint64(7));
               w.setConnected(false);
               i.setConnected(false);
           })
        << QStringLiteral("dec : 7 V");
}

void QuickPictureTest::sameForScreenReaders()
{
    using Step = std::function<void(XaQuorvsIndicator &, XaQuorvsQuickIndicator &)>;
    QFETCH(Step, step);
    QFETCH(QString, value);

    XaQuorvsIndicator widget;
    widget.setUnits(QStringLiteral("V"));
    QQuickWindow window;
    auto *item = new XaQuorvsQuickIndicator(window.contentItem());
    item->setUnits(QStringLiteral("V"));
    step(widget, *item);

    // The line read right away (within the period of the last drawing), or
    // once drawn.
    QTRY_COMPARE(accessibleText(&widget, QAccessible::Value), value);
    QTRY_COMPARE(accessibleText(item, QAccessible::Value), value);
    QCOMPARE(accessibleText(item, QAccessible::Description),
             accessibleText(&widget, QAccessible::Description));
}

// An untouched readout reports the font it draws, Tahoma 14 points, in both
// faces; doubling its point size doubles the text's height.
void QuickPictureTest::sameFont()
{
    XaQuorvsIndicator widget;
    XaQuorvsQuickIndicator item;
    QCOMPARE(widget.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(widget.font().pointSize(), 14);
    QCOMPARE(item.font().family(), widget.font().family());
    QCOMPARE(item.font().pointSize(), widget.font().pointSize());

    const auto textHeight = [&widget] {
        return QFontMetrics(XaQuorvsIndicatorPrivate::get(&widget)->readout.font()).height();
    };
    const int height = textHeight();
    QFont doubled = widget.font();
    doubled.setPointSize(2 * doubled.pointSize());
    widget.setFont(doubled);
    QVERIFY2(qAbs(textHeight() - 2 * height) <= 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(height).arg(textHeight())));
    widget.setText(QStringLiteral("H"));
    item.setFont(doubled);
    item.setText(QStringLiteral("H"));
    QCOMPARE(item.implicitHeight(), qreal(widget.sizeHint().height()));
}

// A value out of an enum's range, set through either face, is ignored: the
// property keeps its value and nothing is announced.
void QuickPictureTest::outOfRangeIgnored_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("value");
    QTest::newRow("radix 256") << QByteArray("radix") << 256;
    QTest::newRow("radix -1") << QByteArray("radix") << -1;
    QTest::newRow("frame style 256") << QByteArray("frameStyle") << 256;
    QTest::newRow("frame style 3") << QByteArray("frameStyle") << 3;
    QTest::newRow("kind 7") << QByteArray("kind") << 7;
    QTest::newRow("kind -1") << QByteArray("kind") << -1;
    QTest::newRow("notation 5") << QByteArray("notation") << 5;
}

void QuickPictureTest::outOfRangeIgnored()
{
    QFETCH(QByteArray, name);
    QFETCH(int, value);

    XaQuorvsIndicator widget;
    XaQuorvsQuickIndicator item;
    for (QObject *face : {static_cast<QObject *>(&widget), static_cast<QObject *>(&item)}) {
        const QMetaProperty property = face->metaObject()->property(
            face->metaObject()->indexOfProperty(name));
        QVERIFY(property.isValid());
        const int before = property.read(face).toInt();
        QSignalSpy spy(face, property.notifySignal());
        property.write(face, value);
        QCOMPARE(property.read(face).toInt(), before);
        QCOMPARE(spy.count(), 0);
    }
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
