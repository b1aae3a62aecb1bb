// SPDX-License-Identifier: MIT
// The readout as a Qt widget: properties, values, sizing in layouts, and the
// same picture as an indicator hosted in a panel.
#include <QAccessible>
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMetaProperty>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <limits>

#include <XaQuorvsFont_p.h>
#include <XaQuorvsIndicator.h>
#include <XaQuorvsIndicator_p.h>

#include "indicatorfixture.h"

namespace {

// grab() paints a widget that is not on screen too, so tests need no window for it. The common
// format lets the image be compared with a panel indicator's picture whatever format the grab came
// in.
QImage rendered(XaQuorvsIndicator &readout)
{
    return readout.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest picture: the minimum content and one spare "0".
QSize minimumPicture()
{
    // The width depends on the drawing font of the machine, so it is measured here and not written
    // as a number; the height of 34 is fixed.
    return QSize(96 + QFontMetrics(XaQuorvsDrawingFont()).horizontalAdvance(QLatin1Char('0')), 34);
}

// How a value reaches the widget, one per setValue overload.
enum class Call { Int, Unsigned, Int64, UInt64, Double, Float, LongDouble, Text };

// The value travels as a QVariant so that one data column serves all calls; the conversion in each
// case fixes the static type and with it the setValue overload under test.
void apply(XaQuorvsIndicator &readout, Call call, const QVariant &value)
{
    switch (call) {
    case Call::Int:
        readout.setValue(value.toInt());
        break;
    case Call::Unsigned:
        readout.setValue(value.toUInt());
        break;
    case Call::Int64:
        readout.setValue(value.toLongLong());
        break;
    case Call::UInt64:
        readout.setValue(value.toULongLong());
        break;
    case Call::Double:
        readout.setValue(value.toDouble());
        break;
    case Call::Float:
        readout.setValue(value.toFloat());
        break;
    case Call::LongDouble:
        // Divided by ten in long double, so that 1.0 in a row arrives as 0.1 computed in that
        // type. Where long double is wider than double, this is a value that no double holds.
        readout.setValue(static_cast<long double>(value.toDouble()) / 10);
        break;
    case Call::Text:
        readout.setText(value.toString());
        break;
    }
}

// Counts the drawings and resizes of a readout's picture.
struct CountingHost final : XaQuorvsIndicatorHost
{
    void pictureResizing() override {}
    // Only the finished resize is counted, so one change of size adds one here although the host
    // is called before it as well.
    void pictureResized(const QSize &) override { ++resizes; }
    void pictureDrawing() override { ++drawings; }

    int resizes = 0;
    int drawings = 0;
};

using Change = std::function<void(XaQuorvsIndicator &)>;

}   // namespace

// QFETCH and addColumn need these types known to the meta-type system. The macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Change)

class WidgetTest : public QObject
{
    Q_OBJECT

private slots:
    // Decimal points and group separators in the expected texts are those of the C locale;
    // digitGrouping() changes it for a moment and puts it back.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void propertyRoundTrip_data();
    void propertyRoundTrip();
    void values_data();
    void values();
    void notations_data();
    void notations();
    void digitGrouping_data();
    void digitGrouping();
    void newWidgetIsEmptyAtMinimum();
    void settingsShowTheLastValueAgain();
    void numberFormatsShowTheLastValueAgain();
    void layoutMakesRoom();
    void samePixelsAsPanelIndicator_data();
    void samePixelsAsPanelIndicator();
    void menuRecolourSignalsOnce_data();
    void menuRecolourSignalsOnce();
    void drawsOnlyWhatChanged_data();
    void drawsOnlyWhatChanged();
    void notDrawnUntilShown_data();
    void notDrawnUntilShown();
    void ownedByItsParent();
    void largerThanItsPictureShowsTheParent();
    void withoutPrefix_data();
    void withoutPrefix();
};

void WidgetTest::propertyRoundTrip_data()
{
    QTest::addColumn<QByteArray>("name");
    // Each value here must differ from the property's default, since propertyRoundTrip() counts
    // one notification for the first write. That is why prefixVisible is tested with false and
    // digitGrouping with true.
    QTest::addColumn<QVariant>("value");

    QTest::newRow("units") << QByteArray("units") << QVariant(QStringLiteral("mV"));
    QTest::newRow("textColor") << QByteArray("textColor") << QVariant(QColor(Qt::yellow));
    QTest::newRow("backgroundColor")
        << QByteArray("backgroundColor") << QVariant(QColor(Qt::darkGreen));
    QTest::newRow("frameStyle") << QByteArray("frameStyle")
                                << QVariant::fromValue(XaQuorvsIndicator::Raised);
    QTest::newRow("radix") << QByteArray("radix")
                           << QVariant::fromValue(XaQuorvsIndicator::Hexadecimal);
    QTest::newRow("kind") << QByteArray("kind") << QVariant::fromValue(XaQuorvsIndicator::Word);
    QTest::newRow("notation") << QByteArray("notation")
                              << QVariant::fromValue(XaQuorvsIndicator::SiPrefix);
    QTest::newRow("decimals") << QByteArray("decimals") << QVariant(5);
    QTest::newRow("significantFigures") << QByteArray("significantFigures") << QVariant(6);
    QTest::newRow("digitGrouping") << QByteArray("digitGrouping") << QVariant(true);
    QTest::newRow("prefixVisible") << QByteArray("prefixVisible") << QVariant(false);
}

// Each property is designable, written through its setter, read back, and
// announced once; writing the same value again announces nothing.
void WidgetTest::propertyRoundTrip()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);

    XaQuorvsIndicator readout;
    const QMetaObject *meta = readout.metaObject();
    // An unknown name gives the index -1 and an invalid property, which the next check reports, so
    // a misspelt row cannot pass.
    const QMetaProperty property = meta->property(meta->indexOfProperty(name));
    QVERIFY(property.isValid());
    QVERIFY(property.isDesignable());
    QVERIFY(property.hasNotifySignal());
    // A value equal to the default would make the write below a change of nothing, and the count
    // of one signal would fail for the wrong reason.
    QVERIFY(property.read(&readout) != value);

    QSignalSpy spy(&readout, property.notifySignal());
    QVERIFY(property.write(&readout, value));
    QCOMPARE(property.read(&readout), value);
    QCOMPARE(spy.count(), 1);
    // A write of the same value still succeeds, but the count stays at one: the setter has to
    // compare before it announces.
    QVERIFY(property.write(&readout, value));
    QCOMPARE(spy.count(), 1);
}

void WidgetTest::values_data()
{
    QTest::addColumn<XaQuorvsIndicator::Kind>("kind");
    QTest::addColumn<XaQuorvsIndicator::Radix>("radix");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    using W = XaQuorvsIndicator;
    QTest::newRow("int in the default kind")
        << W::Int64 << W::Decimal << Call::Int << QVariant(5) << "dec : 5";
    QTest::newRow("word, hex") << W::Word << W::Hexadecimal << Call::Int64 << QVariant(qint64(0x1F))
                               << "hex : 001F";
    QTest::newRow("byte out of range")
        << W::Byte << W::Decimal << Call::Int << QVariant(256) << "out range";
    QTest::newRow("unsigned, bits")
        << W::Byte << W::Bits << Call::Unsigned << QVariant(5u) << "bit : 0000 0101 ";
    QTest::newRow("negative integer")
        << W::Integer << W::Hexadecimal << Call::Int << QVariant(-1) << "hex : FFFFFFFF";
    // Kind Text shows the bare number and takes no notice of the radix: 5 in hexadecimal is still
    // "5" with no prefix.
    QTest::newRow("int as text") << W::Text << W::Hexadecimal << Call::Int << QVariant(5) << "5";
    // Kind Extended sends integers through the floating-point display, which is how notations()
    // reaches it with integer calls.
    QTest::newRow("int as floating point")
        << W::Extended << W::Decimal << Call::Int << QVariant(-7) << "dec : -7";
    // The largest quint64 does not fit the signed 64 bits of Int64. A plain cast would turn it
    // into -1, so "out range" shows that the value is checked first; kind Text has no such limit.
    QTest::newRow("uint64 above int64")
        << W::Int64 << W::Decimal << Call::UInt64 << QVariant(std::numeric_limits<quint64>::max())
        << "out range";
    QTest::newRow("uint64 above int64 as text")
        << W::Text << W::Decimal << Call::UInt64 << QVariant(std::numeric_limits<quint64>::max())
        << "18446744073709551615";
    // Kind and radix apply to integer calls only; a double takes the floating-point display even
    // with Word and Hexadecimal set.
    QTest::newRow("double whatever the kind")
        << W::Word << W::Hexadecimal << Call::Double << QVariant(2.5) << "dec : 2.5";
    QTest::newRow("float") << W::Int64 << W::Decimal << Call::Float << QVariant(2.5f)
                           << "dec : 2.5";
    // Starts from 1.0, which apply() divides by ten.
    QTest::newRow("long double") << W::Int64 << W::Decimal << Call::LongDouble << QVariant(1.0)
                                 << "dec : 0.1";
    QTest::newRow("text as it is")
        << W::Word << W::Bits << Call::Text << QVariant("ready") << "ready";
}

void WidgetTest::values()
{
    QFETCH(XaQuorvsIndicator::Kind, kind);
    QFETCH(XaQuorvsIndicator::Radix, radix);
    QFETCH(Call, call);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);

    XaQuorvsIndicator readout;
    readout.setKind(kind);
    readout.setRadix(radix);
    // The spy starts after kind and radix are set, so the count of one belongs to the value alone.
    QSignalSpy textSpy(&readout, &XaQuorvsIndicator::textChanged);
    apply(readout, call, value);
    QCOMPARE(readout.displayedValue(), shown);
    QCOMPARE(readout.text(), shown);
    QCOMPARE(textSpy.count(), 1);

    // Units belong to text() but not to displayedValue(): the first gains " V" and signals again,
    // the second stays as it was.
    readout.setUnits(QStringLiteral("V"));
    QCOMPARE(readout.displayedValue(), shown);
    QCOMPARE(readout.text(), shown + QStringLiteral(" V"));
    QCOMPARE(textSpy.count(), 2);
}

void WidgetTest::notations_data()
{
    QTest::addColumn<XaQuorvsIndicator::Notation>("notation");
    QTest::addColumn<int>("amount");   // decimals of Fixed, figures of the others
    QTest::addColumn<Call>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("displayed");
    QTest::addColumn<QString>("text");

    using W = XaQuorvsIndicator;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // 0.0125 is 12.5 thousandths. The prefix m is part of the displayed value, set off by a blank,
    // and the unit follows it directly: "12.5 m" and "V" make "12.5 mV".
    QTest::newRow("SI prefix joins the unit")
        << W::SiPrefix << 3 << Call::Double << QVariant(0.0125) << "V"
        << "dec : 12.5 m"
        << "dec : 12.5 mV";
    QTest::newRow("SI prefix without units")
        << W::SiPrefix << 3 << Call::Double << QVariant(0.0125) << ""
        << "dec : 12.5 m"
        << "dec : 12.5 m";
    // Without a prefix the unit is set off by a blank as usual, so the line depends on whether the
    // number ended in a prefix.
    QTest::newRow("no SI prefix: a blank")
        << W::SiPrefix << 3 << Call::Double << QVariant(12.5) << "V"
        << "dec : 12.5"
        << "dec : 12.5 V";
    // 999999.5 is 999.9995 k, which rounds to 1000 k at four figures. The prefix must then move up
    // one step, giving 1.000 M.
    QTest::newRow("999999.5 carries to mega")
        << W::SiPrefix << 4 << Call::Double << QVariant(999999.5) << "Hz"
        << "dec : 1.000 M"
        << "dec : 1.000 MHz";
    // Not a number and infinity have no figures to scale or pad; they keep their text, take no
    // prefix, and the unit follows after a blank.
    QTest::newRow("NaN keeps its text") << W::SiPrefix << 3 << Call::Double << QVariant(nan) << "V"
                                        << "dec : NAN"
                                        << "dec : NAN V";
    QTest::newRow("fixed -INF") << W::Fixed << 2 << Call::Double << QVariant(-infinity) << "V"
                                << "dec : -INF"
                                << "dec : -INF V";
    QTest::newRow("fixed, int64 of kind Extended")
        << W::Fixed << 2 << Call::Int64 << QVariant(qint64(42)) << "V"
        << "dec : 42.00"
        << "dec : 42.00 V";
    // 2^64 - 1 needs all 64 bits. Sent through a double it would become 18446744073709551616, so
    // the last figure shows that the integer arrives exactly.
    QTest::newRow("fixed, uint64 above int64")
        << W::Fixed << 0 << Call::UInt64 << QVariant(std::numeric_limits<quint64>::max()) << ""
        << "dec : 18446744073709551615"
        << "dec : 18446744073709551615";
    QTest::newRow("scientific long double")
        << W::Scientific << 3 << Call::LongDouble << QVariant(1.0) << ""
        << "dec : 1.00E-1"
        << "dec : 1.00E-1";
    // The float nearest 2.5e-5 lies slightly under it, yet three figures round to 25.0. The
    // exponent is kept a multiple of three, hence E-6 and not E-5.
    QTest::newRow("engineering float 2.5e-5 (binary below)")
        << W::Engineering << 3 << Call::Float << QVariant(2.5e-5f) << ""
        << "dec : 25.0E-6"
        << "dec : 25.0E-6";
    QTest::newRow("general as before") << W::General << 3 << Call::Double << QVariant(0.0125) << "V"
                                       << "dec : 0.0125"
                                       << "dec : 0.0125 V";
}

// The floating-point display in each notation, from each way a number
// reaches it; the integer overloads go through kind Extended.
void WidgetTest::notations()
{
    QFETCH(XaQuorvsIndicator::Notation, notation);
    QFETCH(int, amount);
    QFETCH(Call, call);
    QFETCH(QVariant, value);
    QFETCH(QString, units);
    QFETCH(QString, displayed);
    QFETCH(QString, text);

    XaQuorvsIndicator readout;
    readout.setKind(XaQuorvsIndicator::Extended);
    readout.setNotation(notation);
    // One number goes to both settings, because Fixed reads the decimals and the others the
    // significant figures. The 0 of a Fixed row is raised to 1 for the figures, which Fixed does
    // not use.
    readout.setDecimals(amount);
    readout.setSignificantFigures(amount);
    readout.setUnits(units);
    apply(readout, call, value);
    QCOMPARE(readout.displayedValue(), displayed);
    QCOMPARE(readout.text(), text);
}

void WidgetTest::digitGrouping_data()
{
    QTest::addColumn<XaQuorvsIndicator::Kind>("kind");
    QTest::addColumn<XaQuorvsIndicator::Radix>("radix");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");

    using W = XaQuorvsIndicator;
    const QLocale c = QLocale::c();
    // The minus sign does not count as a figure: seven figures are split 1, 3 and 3 after it.
    QTest::newRow("int64 decimal") << W::Int64 << W::Decimal << Call::Int64
                                   << QVariant(qint64(-1234567)) << c << "dec : -1,234,567";
    QTest::newRow("integer max") << W::Integer << W::Decimal << Call::Int << QVariant(2147483647)
                                 << c << "dec : 2,147,483,647";
    QTest::newRow("three figures")
        << W::Word << W::Decimal << Call::Int << QVariant(999) << c << "dec : 999";
    // Only decimal integers are grouped; hexadecimal keeps its eight figures unbroken.
    QTest::newRow("hexadecimal stays") << W::LongWord << W::Hexadecimal << Call::Int64
                                       << QVariant(qint64(0x12345678)) << c << "hex : 12345678";
    QTest::newRow("out of range") << W::Byte << W::Decimal << Call::Int << QVariant(3000) << c
                                  << "out range";
    QTest::newRow("text kind") << W::Text << W::Decimal << Call::Int << QVariant(1234567) << c
                               << "1,234,567";
    QTest::newRow("text kind, uint64 above int64")
        << W::Text << W::Decimal << Call::UInt64 << QVariant(std::numeric_limits<quint64>::max())
        << c << "18,446,744,073,709,551,615";
    // The separator is that of the default locale, a point in German, where it must not be taken
    // for a decimal point.
    QTest::newRow("German point") << W::Int64 << W::Decimal << Call::Int << QVariant(1234567)
                                  << QLocale(QLocale::German, QLocale::Germany)
                                  << "dec : 1.234.567";
    // The same number is left ungrouped once kind Extended sends it through the floating-point
    // display.
    QTest::newRow("floating point not grouped")
        << W::Extended << W::Decimal << Call::Int << QVariant(1234567) << c << "dec : 1234567";
    // Grouping applies to numbers given as numbers; a text made of figures is shown untouched.
    QTest::newRow("a text as it is")
        << W::Text << W::Decimal << Call::Text << QVariant("1234567") << c << "1234567";
}

void WidgetTest::digitGrouping()
{
    QFETCH(XaQuorvsIndicator::Kind, kind);
    QFETCH(XaQuorvsIndicator::Radix, radix);
    QFETCH(Call, call);
    QFETCH(QVariant, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);

    QLocale::setDefault(locale);
    XaQuorvsIndicator readout;
    readout.setKind(kind);
    readout.setRadix(radix);
    readout.setDigitGrouping(true);
    apply(readout, call, value);
    // Put back before the comparison: a failing QCOMPARE leaves the function at once, and the
    // locale would stay changed for the rows after it.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(readout.displayedValue(), shown);
}

// A change of the line resizes at most once and draws once; what changes
// nothing is neither drawn nor painted, whatever the refresh rate.
void WidgetTest::drawsOnlyWhatChanged_data()
{
    QTest::addColumn<int>("rate");
    // "before" brings the readout to its starting state and is not counted; "change" is the step
    // whose drawings and resizes are.
    QTest::addColumn<Change>("before");
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("drawings");
    QTest::addColumn<int>("resizes");

    const Change nothing = [](XaQuorvsIndicator &) {};
    const Change integer = [](XaQuorvsIndicator &r) { r.setValue(1); };
    // The sixteen hexadecimal figures widen the picture beyond the minimum, which gives the switch
    // to Word something to shrink.
    const Change hexadecimal = [](XaQuorvsIndicator &r) {
        r.setRadix(XaQuorvsIndicator::Hexadecimal);
        r.setValue(1);   // "hex : 0000000000000001"
    };
    // Rate 30 draws on a timer's beat and rate 0 does without that limit; the expected counts are
    // the same for both.
    for (const int rate : {30, 0}) {
        const QByteArray at = " at rate " + QByteArray::number(rate);
        QTest::newRow("one value" + at) << rate << nothing << integer << 1 << 0;
        QTest::newRow("floating after integer" + at)
            << rate << integer << Change([](XaQuorvsIndicator &r) { r.setValue(1.5); }) << 1 << 0;
        // A new kind starts again from the minimum size, yet the host must see one resize straight
        // to the final size, not one down and one up.
        QTest::newRow("kind that shrinks" + at)
            << rate << hexadecimal
            << Change([](XaQuorvsIndicator &r) { r.setKind(XaQuorvsIndicator::Word); }) << 1 << 1;
        QTest::newRow("radix that grows" + at)
            << rate << integer
            << Change([](XaQuorvsIndicator &r) { r.setRadix(XaQuorvsIndicator::Hexadecimal); }) << 1
            << 1;
        // The picture is already at its minimum and empty, so there is nothing to draw or resize.
        QTest::newRow("reset at the minimum" + at)
            << rate << nothing << Change([](XaQuorvsIndicator &r) { r.reset(); }) << 0 << 0;
        QTest::newRow("the value shown" + at)
            << rate << integer << Change([](XaQuorvsIndicator &r) {
                   for (int i = 0; i < 20; ++i)
                       r.setValue(1);
               })
            << 0 << 0;
    }
}

void WidgetTest::drawsOnlyWhatChanged()
{
    QFETCH(int, rate);
    QFETCH(Change, before);
    QFETCH(Change, change);
    QFETCH(int, drawings);
    QFETCH(int, resizes);

    XaQuorvsIndicator readout;
    CountingHost host;
    // The host stands in for the widget's own, so drawings are counted at the picture itself and
    // not guessed from paint events. It lives on the stack and is taken out again at the end.
    XaQuorvsIndicatorPrivate::get(&readout)->setHost(&host);
    readout.reset();
    readout.setMaximumRefreshRate(rate);
    readout.show();
    // A readout that is not visible does not draw, so without this wait the counts would be zero
    // for the wrong reason.
    QVERIFY(QTest::qWaitForWindowExposed(&readout));
    before(readout);
    // Lets the drawing caused by "before" finish, so that it is not counted with the change.
    QTest::qWait(100);
    // Assigning a new object zeroes both counters while the address stays, so the pointer given to
    // setHost() remains valid.
    host = CountingHost();
    EventCounter paints(&readout, QEvent::Paint);
    change(readout);
    QTest::qWait(100);   // three refresh periods
    QCOMPARE(host.drawings, drawings);
    QCOMPARE(host.resizes, resizes);
    // Paint events are checked only where nothing may happen; in the other rows their number is
    // left open and only the drawings count.
    if (drawings == 0)
        QCOMPARE(paints.count, 0);
    // The host is declared after the readout and so is destroyed first; the readout must not keep
    // a pointer to it.
    XaQuorvsIndicatorPrivate::get(&readout)->setHost(nullptr);
}

void WidgetTest::notDrawnUntilShown_data()
{
    QTest::addColumn<bool>("inTab");
    // Two ways of not being seen: on the hidden tab page the widget itself is not visible, while
    // in the scroll area it is visible to Qt but lies wholly outside the viewport.
    QTest::newRow("in a tab not shown") << true;
    QTest::newRow("scrolled out of view") << false;
}

// A readout that is not seen keeps its text current but draws nothing; once
// shown it shows the last value.
void WidgetTest::notDrawnUntilShown()
{
    QFETCH(bool, inTab);

    QWidget window;
    auto *readout = new XaQuorvsIndicator;
    // No limit on the refresh rate, so a drawing that is held back is held back because the
    // readout is not seen, not because a timer has yet to fire.
    readout->setMaximumRefreshRate(0);
    auto *tabs = new QTabWidget;
    auto *scroll = new QScrollArea;
    if (inTab) {
        auto *page = new QWidget;
        (new QHBoxLayout(page))->addWidget(readout);
        tabs->addTab(new QWidget, QStringLiteral("front"));
        tabs->addTab(page, QStringLiteral("back"));
        (new QHBoxLayout(&window))->addWidget(tabs);
    } else {
        auto *content = new QWidget;
        content->resize(400, 2000);
        readout->setParent(content);
        // The readout sits at 1500 in a window 200 high, far below the part that shows at first.
        readout->move(10, 1500);
        scroll->setWidget(content);
        (new QHBoxLayout(&window))->addWidget(scroll);
    }
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // One value and a pause first, so that whatever drawing follows the start is over before the
    // key is noted.
    readout->setValue(1);
    QTest::qWait(50);

    // Held by reference, because the checks below must see the picture as it is at that moment; a
    // copy would keep its old key and pixels.
    const QImage &picture = XaQuorvsIndicatorPrivate::get(readout)->readout.picture().image();
    const qint64 drawn = picture.cacheKey();   // changes with every drawing
    // 76 changes of the line, none of which may reach the picture.
    for (int i = 2; i <= 77; ++i)
        readout->setValue(i);
    QTest::qWait(100);
    QCOMPARE(readout->text(), QStringLiteral("dec : 77"));
    QCOMPARE(picture.cacheKey(), drawn);

    if (inTab)
        tabs->setCurrentIndex(1);
    else
        scroll->ensureWidgetVisible(readout);
    // The reference is never shown either; drawnImage() is asked for its picture directly. It
    // holds 77 as its only value, so the comparison also shows that no trace of earlier values is
    // left.
    XaQuorvsIndicator reference;
    reference.setMaximumRefreshRate(0);
    reference.setValue(77);
    const QImage expected = XaQuorvsIndicatorPrivate::get(&reference)->readout.drawnImage();
    // Tried repeatedly, since the drawing follows from the events of becoming visible and not from
    // the call above.
    QTRY_COMPARE(picture, expected);
}

void WidgetTest::newWidgetIsEmptyAtMinimum()
{
    XaQuorvsIndicator readout;
    QCOMPARE(readout.text(), QString());
    QCOMPARE(readout.displayedValue(), QString());
    QCOMPARE(readout.sizeHint(), minimumPicture());
    // Hint and minimum agree and both policies are Fixed, so a layout neither stretches nor
    // squeezes the widget and its size follows the picture.
    QCOMPARE(readout.minimumSizeHint(), readout.sizeHint());
    QCOMPARE(readout.frameStyle(), XaQuorvsIndicator::Sunken);
    QCOMPARE(readout.kind(), XaQuorvsIndicator::Int64);
    QCOMPARE(readout.radix(), XaQuorvsIndicator::Decimal);
    QCOMPARE(readout.notation(), XaQuorvsIndicator::General);
    QCOMPARE(readout.decimals(), 2);
    QCOMPARE(readout.significantFigures(), 3);
    QCOMPARE(readout.digitGrouping(), false);
    QCOMPARE(readout.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(readout.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

// Radix and units show the last value again and may grow the picture; a
// new kind starts again from the minimum size.
void WidgetTest::settingsShowTheLastValueAgain()
{
    XaQuorvsIndicator readout;
    readout.setKind(XaQuorvsIndicator::LongWord);
    readout.setValue(0x1F);
    const QSize decimal = readout.sizeHint();

    // The value 0x1F was given once; the widget keeps the number, not its text, and so can write
    // it again in another radix.
    readout.setRadix(XaQuorvsIndicator::Bits);
    QCOMPARE(readout.text(), QStringLiteral("bit : 0000 0000 0000 0000 0000 0000 0001 1111 "));
    const QSize bits = readout.sizeHint();
    QVERIFY(bits.width() > decimal.width());

    readout.setUnits(QStringLiteral("ед."));
    // Two blanks stand before the unit: one closes the last group of bits, the other sets off the
    // suffix.
    QCOMPARE(readout.text(), QStringLiteral("bit : 0000 0000 0000 0000 0000 0000 0001 1111  ед."));
    QVERIFY(readout.sizeHint().width() > bits.width());

    readout.setRadix(XaQuorvsIndicator::Hexadecimal);   // narrower: no shrinking
    QCOMPARE(readout.text(), QStringLiteral("hex : 0000001F ед."));
    // The size reached with bits and unit is kept although the line is now much shorter.
    QVERIFY(readout.sizeHint().width() > bits.width());

    readout.setKind(XaQuorvsIndicator::Byte);
    QCOMPARE(readout.text(), QStringLiteral("hex : 1F ед."));
    // The fresh readout gets its settings before its value and so has never shown a longer line.
    // Equal hints prove that the change of kind forgot the width grown for the bits.
    XaQuorvsIndicator fresh;
    fresh.setUnits(QStringLiteral("ед."));
    fresh.setKind(XaQuorvsIndicator::Byte);
    fresh.setRadix(XaQuorvsIndicator::Hexadecimal);
    fresh.setValue(0x1F);
    QCOMPARE(readout.sizeHint(), fresh.sizeHint());

    // Clears the held value as well as the text, so the change of radix below has nothing to
    // write; the size is back at the minimum at once.
    readout.reset();
    QCOMPARE(readout.text(), QString());
    QCOMPARE(readout.sizeHint(), minimumPicture());
    readout.setRadix(XaQuorvsIndicator::Decimal);   // nothing held to show again
    QCOMPARE(readout.text(), QString());
}

// A layout makes room when the line grows, keeps the size for a narrower
// line and gives the space back after reset().
// The number formats show the last value again, like the radix: the same
// display, so the picture only grows. Out-of-range counts are clamped.
void WidgetTest::numberFormatsShowTheLastValueAgain()
{
    XaQuorvsIndicator readout;
    readout.setUnits(QStringLiteral("V"));
    readout.setValue(0.0125);
    QCOMPARE(readout.text(), QStringLiteral("dec : 0.0125 V"));

    // Follows the displayed value only; its argument ends in the prefix m, without the V that
    // text() adds.
    QSignalSpy displayed(&readout, &XaQuorvsIndicator::displayedValueChanged);
    readout.setNotation(XaQuorvsIndicator::SiPrefix);
    QCOMPARE(readout.text(), QStringLiteral("dec : 12.5 mV"));
    QCOMPARE(displayed.count(), 1);
    QCOMPARE(displayed.last().first().toString(), QStringLiteral("dec : 12.5 m"));

    const QSize before = readout.sizeHint();
    // Six figures pad 12.5 to 12.5000, a longer line, so the picture has to grow.
    readout.setSignificantFigures(6);
    QCOMPARE(readout.text(), QStringLiteral("dec : 12.5000 mV"));
    QVERIFY(readout.sizeHint().width() > before.width());
    const QSize wide = readout.sizeHint();

    readout.setNotation(XaQuorvsIndicator::Fixed);
    // Fixed uses the default of two decimals, so 0.0125 becomes 0.01; the six figures set above
    // play no part.
    QCOMPARE(readout.text(), QStringLiteral("dec : 0.01 V"));
    // The limit is 18 decimals: 40 is cut to it without an error, and the getter reports the
    // number in use.
    readout.setDecimals(40);
    QCOMPARE(readout.decimals(), 18);
    // The double nearest 0.0125 lies above it.
    QCOMPARE(readout.text(), QStringLiteral("dec : 0.012500000000000001 V"));
    readout.setNotation(XaQuorvsIndicator::General);
    QCOMPARE(readout.text(), QStringLiteral("dec : 0.0125 V"));
    // The line with 18 decimals widened the picture further, and the short one after it leaves
    // that width alone.
    QVERIFY(readout.sizeHint().width() > wide.width());   // never shrinks

    readout.setSignificantFigures(0);
    QCOMPARE(readout.significantFigures(), 1);

    // An integer now, shown in the default kind Int64, since grouping has no effect on
    // floating-point values. Switching it on and off rewrites the same value both times.
    readout.setValue(1234567);
    readout.setDigitGrouping(true);
    QCOMPARE(readout.text(), QStringLiteral("dec : 1,234,567 V"));
    readout.setDigitGrouping(false);
    QCOMPARE(readout.text(), QStringLiteral("dec : 1234567 V"));
}

void WidgetTest::layoutMakesRoom()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *readout = new XaQuorvsIndicator;
    layout->addWidget(readout);
    // The stretch takes the rest of the 900 pixels, so the readout gets just its hint and has room
    // to grow.
    layout->addStretch();
    window.resize(900, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int small = readout->width();
    QCOMPARE(readout->size(), readout->sizeHint());

    readout->setText(QStringLiteral("a much longer line than before"));
    // The hint changes at once, but the layout acts on it only when its posted event is handled,
    // so the comparison is tried until it holds.
    QTRY_COMPARE(readout->size(), readout->sizeHint());
    const int wide = readout->width();
    QVERIFY(wide > small);

    readout->setText(QStringLiteral("short"));
    // Gives the layout time to react, so that an unwanted shrinking would show before the width is
    // compared.
    QTest::qWait(20);
    QCOMPARE(readout->width(), wide);

    readout->reset();
    // reset() is the way to get the space back without changing the kind.
    QTRY_COMPARE(readout->width(), small);
}

void WidgetTest::samePixelsAsPanelIndicator_data()
{
    // The numbers are the codes that the panel indicator's Mode() reports: 2 byte, 3 word, 6
    // Int64, 7 floating point.
    QTest::addColumn<int>("display");
    QTest::addColumn<qint64>("value");

    QTest::newRow("word hex") << 3 << qint64(0x1F);
    QTest::newRow("int64 decimal") << 6 << qint64(-1234567);
    QTest::newRow("byte bits") << 2 << qint64(0xA5);
    QTest::newRow("out of range") << 2 << qint64(300);
    // Stands for 2.5, since the floating-point case divides by ten.
    QTest::newRow("floating point") << 7 << qint64(25);
}

// The widget draws exactly the picture of an indicator in panel mode.
void WidgetTest::samePixelsAsPanelIndicator()
{
    QFETCH(int, display);
    QFETCH(qint64, value);

    PanelFixture f;
    f.indicator->FUnits = QStringLiteral("ед.");
    XaQuorvsIndicator readout;
    readout.setUnits(QStringLiteral("ед."));
    QString out;
    switch (display) {
    case 2:
        // The radix codes 0, 1 and 2 of the panel indicator match Decimal, Hexadecimal and Bits of
        // the widget; each case has to pair them correctly or the texts differ.
        f.indicator->ShowByte(2, out, value);
        readout.setKind(XaQuorvsIndicator::Byte);
        readout.setRadix(XaQuorvsIndicator::Bits);
        readout.setValue(value);
        break;
    case 3:
        f.indicator->ShowWord(1, out, value);
        readout.setKind(XaQuorvsIndicator::Word);
        readout.setRadix(XaQuorvsIndicator::Hexadecimal);
        readout.setValue(value);
        break;
    case 6:
        f.indicator->ShowInt64(0, out, value);
        // Kind and radix are left alone because Int64 and Decimal are the defaults.
        readout.setValue(value);
        break;
    default:
        // 2.5 is exact in binary, so long double here and double in the widget give the same
        // figures.
        f.indicator->ShowExtended(out, value / 10.0L);
        readout.setValue(value / 10.0);
        break;
    }
    QCOMPARE(readout.text(), f.indicator->Text());
    QCOMPARE(readout.sizeHint(), f.indicator->Picture().size());
    // The widget is in no layout, so it has to be brought to the size of its picture by hand
    // before the pixels can match.
    readout.resize(readout.sizeHint());
    QTRY_COMPARE(rendered(readout), f.indicator->Picture());
}

void WidgetTest::menuRecolourSignalsOnce_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("text");

    QTest::newRow("text colour") << "M_TXT" << true;
    QTest::newRow("background colour") << "M_FON" << false;
}

void WidgetTest::menuRecolourSignalsOnce()
{
    QFETCH(QString, item);
    QFETCH(bool, text);

    XaQuorvsIndicator readout;
    QSignalSpy textSpy(&readout, &XaQuorvsIndicator::textColorChanged);
    QSignalSpy backSpy(&readout, &XaQuorvsIndicator::backgroundColorChanged);
    QSignalSpy colours(&readout, &XaQuorvsIndicator::colorsChanged);
    // Taken before the dialog, which must open on the colour in use.
    const QColor before = text ? readout.textColor() : readout.backgroundColor();
    QColor opened;
    // Arranged before the action is triggered, because the handler has to act on the dialog that
    // trigger() opens. It notes the colour the dialog starts with, then chooses another and
    // accepts.
    whenColourDialogOpens(this, [&opened](QColorDialog *dialog) {
        opened = dialog->currentColor();
        dialog->setCurrentColor(QColor(200, 10, 10));
        dialog->accept();
    });
    // Menu and items are found by their object names, so renaming one in the widget breaks this
    // test.
    QMenu *menu = readout.findChild<QMenu *>(QStringLiteral("Menu"));
    QVERIFY(menu);
    menu->findChild<QAction *>(item)->trigger();

    QCOMPARE(opened, before);
    QCOMPARE((text ? readout.textColor() : readout.backgroundColor()), QColor(200, 10, 10));
    // Only the colour that was changed sends its own signal, while colorsChanged comes once in
    // either row.
    QCOMPARE(textSpy.count(), text ? 1 : 0);
    QCOMPARE(backSpy.count(), text ? 0 : 1);
    QCOMPARE(colours.count(), 1);
}

void WidgetTest::ownedByItsParent()
{
    auto *parent = new QWidget;
    // QPointer turns null when the object is destroyed, so the check after the delete shows that
    // the parent owned the readout without touching freed memory.
    QPointer<XaQuorvsIndicator> readout = new XaQuorvsIndicator(parent);
    QCOMPARE(readout->parentWidget(), parent);
    delete parent;
    QVERIFY(readout.isNull());
}

// Around a picture smaller than the widget the parent's background shows;
// once the picture covers the widget again, only the picture does.
void WidgetTest::largerThanItsPictureShowsTheParent()
{
    QWidget window;
    QPalette palette = window.palette();
    // A colour that the readout itself does not use by default, so a pixel of it can only come
    // from the window behind.
    palette.setColor(QPalette::Window, Qt::magenta);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto *readout = new XaQuorvsIndicator(&window);
    readout->setValue(5);
    readout->move(10, 10);
    // 20 pixels wider and 10 higher than the picture, which leaves a strip that the picture does
    // not cover.
    readout->setFixedSize(readout->sizeHint() + QSize(20, 10));
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Two pixels in from the far corner, well inside that strip.
    const QPoint corner = readout->geometry().bottomRight() - QPoint(2, 2);
    QCOMPARE(window.grab().toImage().pixelColor(corner), QColor(Qt::magenta));

    readout->setFixedSize(readout->sizeHint());
    const QImage picture = rendered(*readout);
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cut out of the window's grab, the area of the readout must equal the readout grabbed alone;
    // any magenta left in it would show here.
    QCOMPARE(shown.copy(readout->geometry()), picture);
}

void WidgetTest::withoutPrefix_data()
{
    QTest::addColumn<XaQuorvsIndicator::Kind>("kind");
    QTest::addColumn<XaQuorvsIndicator::Radix>("radix");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    using W = XaQuorvsIndicator;
    // 165 = 0xA5 in every kind and radix: without the prefix, the number.
    const char *const bits8 = "1010 0101 ";
    // Groups of zeros before the two groups of 0xA5: a word has 4 groups, so 2 of zeros, 32 bits
    // have 8, so 6, and 64 bits have 16, so 14.
    const QString zeros = QStringLiteral("0000 ");
    const struct
    {
        W::Kind kind;
        const char *name;
        QString decimal;
        QString hex;
        QString bits;
    } kinds[] = {
        {W::Text, "text", "165", "165", "165"},
        {W::Byte, "byte", "165", "A5", bits8},
        {W::Word, "word", "165", "00A5", zeros.repeated(2) + bits8},
        {W::LongWord, "long word", "165", "000000A5", zeros.repeated(6) + bits8},
        {W::Integer, "integer", "165", "000000A5", zeros.repeated(6) + bits8},
        {W::Int64, "int64", "165", "00000000000000A5", zeros.repeated(14) + bits8},
        {W::Extended, "floating point", "165", "165", "165"},
    };
    for (const auto &k : kinds) {
        const QString radixTexts[] = {k.decimal, k.hex, k.bits};
        const char *const radixNames[] = {"decimal", "hex", "bits"};
        // The loop number is turned straight into a Radix, so the columns must keep the order of
        // its enumerators: decimal, hexadecimal, bits.
        for (int radix = 0; radix < 3; ++radix)
            QTest::addRow("%s, %s", k.name, radixNames[radix])
                << k.kind << W::Radix(radix) << Call::Int << QVariant(165) << radixTexts[radix];
    }
    // "out range" carries no prefix in the first place and so stays the same when prefixes are
    // hidden.
    QTest::newRow("out of range") << W::Byte << W::Hexadecimal << Call::Int << QVariant(256)
                                  << "out range";
    QTest::newRow("negative") << W::Int64 << W::Decimal << Call::Int << QVariant(-7) << "-7";
    QTest::newRow("double") << W::Word << W::Bits << Call::Double << QVariant(2.5) << "2.5";
    QTest::newRow("not a number") << W::Int64 << W::Decimal << Call::Double
                                  << QVariant(std::numeric_limits<double>::quiet_NaN()) << "NAN";
    // The prefix has to be left out when a number is written, not cut from the finished text: a
    // text that happens to begin with "dec : " is kept whole.
    QTest::newRow("text keeps what looks like a prefix")
        << W::Int64 << W::Decimal << Call::Text << QVariant("dec : 5") << "dec : 5";
}

// Without the prefix the numbers show alone, in text(), displayedValue()
// and so in the copy and the accessible value; switched back, the prefix
// returns. Both show the last value again at once.
void WidgetTest::withoutPrefix()
{
    QFETCH(XaQuorvsIndicator::Kind, kind);
    QFETCH(XaQuorvsIndicator::Radix, radix);
    QFETCH(Call, call);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);

    XaQuorvsIndicator readout;
    readout.setKind(kind);
    readout.setRadix(radix);
    readout.setUnits(QStringLiteral("V"));
    apply(readout, call, value);
    // Kept for two uses: to tell whether hiding the prefix changes the line at all, and to check
    // that switching it on restores the same text.
    const QString withPrefix = readout.displayedValue();

    QSignalSpy textSpy(&readout, &XaQuorvsIndicator::textChanged);
    readout.setPrefixVisible(false);
    QCOMPARE(readout.displayedValue(), shown);
    QCOMPARE(readout.text(), shown + QStringLiteral(" V"));
    // Where the line had no prefix, as with kind Text or "out range", nothing changes and no
    // signal may be sent.
    QCOMPARE(textSpy.count(), shown == withPrefix ? 0 : 1);
    // The accessible value is the whole line with its unit; it is allowed to follow a little later
    // than text().
    QTRY_COMPARE(QAccessible::queryAccessibleInterface(&readout)->text(QAccessible::Value),
                 readout.text());

    // Given again while the prefix is hidden, so the setting is shown to hold for new calls and
    // not just for the line rewritten by setPrefixVisible().
    apply(readout, call, value);
    QCOMPARE(readout.text(), shown + QStringLiteral(" V"));
    readout.setPrefixVisible(true);
    QCOMPARE(readout.displayedValue(), withPrefix);
}

QTEST_MAIN(WidgetTest)
#include "tst_widget.moc"
