#include "XaQuorvsQuickIndicator.h"

#include "XaQuorvsConversion_p.h"
#include "XaQuorvsQuickAccessible_p.h"
#include "XaQuorvsQuickIndicator_p.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

// The registration of the module's types, made by qt_add_qml_module. A
// program that links the library registers the module by linking it; this
// reference keeps a static library's registration in such a program.
void qml_register_types_XaQuorvs();

namespace {

using XaQuorvsText::DisplayMode;
using Value = XaQuorvsReadout::Value;

[[maybe_unused]] const volatile auto keepRegistration = &qml_register_types_XaQuorvs;

// The kinds are the display modes of the integer values, one lower.
DisplayMode modeOf(XaQuorvsQuickIndicator::Kind kind)
{
    return DisplayMode(int(kind) + 1);
}

static_assert(int(XaQuorvsQuickIndicator::General) == int(XaQuorvsText::Notation::General)
                  && int(XaQuorvsQuickIndicator::SiPrefix)
                      == int(XaQuorvsText::Notation::SiPrefix),
              "one numbering of the notations");
static_assert(int(XaQuorvsQuickIndicator::NoFrame) == int(XaQuorvsFrameStyle::None)
                  && int(XaQuorvsQuickIndicator::Sunken) == int(XaQuorvsFrameStyle::Sunken),
              "one numbering of the frame styles");
static_assert(int(XaQuorvsQuickIndicator::Extended) + 1 == int(DisplayMode::Extended)
                  && int(XaQuorvsQuickIndicator::Text) + 1 == int(DisplayMode::Text),
              "kinds are display modes, one lower");

// The picture in the scene graph: an image node and the texture it shows,
// which this node owns and replaces when the picture changed.
class PictureNode : public QSGNode
{
public:
    explicit PictureNode(QQuickWindow *window) : image(window->createImageNode())
    {
        image->setFiltering(QSGTexture::Nearest);
        appendChildNode(image);
    }
    ~PictureNode() override
    {
        // The image node goes before its texture.
        removeChildNode(image);
        delete image;
    }

    void show(QQuickWindow *window, const QImage &picture)
    {
        std::unique_ptr<QSGTexture> fresh(window->createTextureFromImage(picture));
        image->setTexture(fresh.get());
        texture = std::move(fresh);
        // In logical pixels: the picture at its own size, never scaled.
        image->setRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()));
    }

private:
    QSGImageNode *image;
    std::unique_ptr<QSGTexture> texture;
};

// A whole number within the 64-bit range, as the value property reads one.
bool wholeNumber(double number, qint64 *whole)
{
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (!(number >= -limit && number < limit) || std::trunc(number) != number)
        return false;
    *whole = qint64(number);
    return true;
}

} // namespace

XaQuorvsQuickIndicator::XaQuorvsQuickIndicator(QQuickItem *parent)
    : QQuickItem(parent), d(std::make_unique<XaQuorvsQuickIndicatorPrivate>(this))
{
    XaQuorvsQuickAccessible::installFactory();
    setFlag(ItemHasContents);
    setActiveFocusOnTab(true);
    XaQuorvsReadout *readout = &d->readout;
    connect(readout, &XaQuorvsReadout::textChanged, this, &XaQuorvsQuickIndicator::textChanged);
    connect(readout, &XaQuorvsReadout::displayedValueChanged, this,
            &XaQuorvsQuickIndicator::displayedValueChanged);
    connect(readout, &XaQuorvsReadout::staleChanged, this, &XaQuorvsQuickIndicator::staleChanged);
    connect(readout, &XaQuorvsReadout::connectedChanged, this,
            &XaQuorvsQuickIndicator::connectedChanged);
    readout->clearLineNow();
}

XaQuorvsQuickIndicator::~XaQuorvsQuickIndicator() = default;

// ---------------------------------------------------------------------------
// Settings

QString XaQuorvsQuickIndicator::units() const { return d->readout.units(); }
QColor XaQuorvsQuickIndicator::textColor() const { return d->readout.look().text; }
QColor XaQuorvsQuickIndicator::backgroundColor() const { return d->readout.look().background; }
XaQuorvsQuickIndicator::FrameStyle XaQuorvsQuickIndicator::frameStyle() const
{
    return FrameStyle(d->readout.look().frame);
}
XaQuorvsQuickIndicator::Radix XaQuorvsQuickIndicator::radix() const
{
    return Radix(d->readout.radix());
}
XaQuorvsQuickIndicator::Kind XaQuorvsQuickIndicator::kind() const
{
    return Kind(int(d->readout.kind()) - 1);
}
XaQuorvsQuickIndicator::Notation XaQuorvsQuickIndicator::notation() const
{
    return Notation(d->readout.numberFormat().notation);
}
int XaQuorvsQuickIndicator::decimals() const { return d->readout.numberFormat().decimals; }
int XaQuorvsQuickIndicator::significantFigures() const
{
    return d->readout.numberFormat().significantFigures;
}
bool XaQuorvsQuickIndicator::digitGrouping() const { return d->readout.digitGrouping(); }
bool XaQuorvsQuickIndicator::isPrefixVisible() const { return d->readout.prefixVisible(); }
QString XaQuorvsQuickIndicator::text() const { return d->readout.text(); }
QString XaQuorvsQuickIndicator::displayedValue() const { return d->readout.displayedValue(); }
int XaQuorvsQuickIndicator::maximumRefreshRate() const { return d->readout.maximumRefreshRate(); }
int XaQuorvsQuickIndicator::staleTimeout() const { return d->readout.staleTimeout(); }
bool XaQuorvsQuickIndicator::isStale() const { return d->readout.isStale(); }
bool XaQuorvsQuickIndicator::isConnected() const { return d->readout.isConnected(); }
double XaQuorvsQuickIndicator::lowLimit() const { return d->readout.lowLimit(); }
double XaQuorvsQuickIndicator::highLimit() const { return d->readout.highLimit(); }
QColor XaQuorvsQuickIndicator::alarmTextColor() const { return d->readout.look().alarmText; }
QColor XaQuorvsQuickIndicator::alarmBackgroundColor() const
{
    return d->readout.look().alarmBackground;
}
QFont XaQuorvsQuickIndicator::font() const { return d->readout.font(); }

void XaQuorvsQuickIndicator::setUnits(const QString &units)
{
    if (d->readout.setUnits(units))
        Q_EMIT unitsChanged(units);
}

void XaQuorvsQuickIndicator::setTextColor(const QColor &color)
{
    if (d->readout.setTextColor(color))
        Q_EMIT textColorChanged(color);
}

void XaQuorvsQuickIndicator::setBackgroundColor(const QColor &color)
{
    if (d->readout.setBackgroundColor(color))
        Q_EMIT backgroundColorChanged(color);
}

void XaQuorvsQuickIndicator::setFrameStyle(FrameStyle style)
{
    if (style >= NoFrame && d->readout.setFrameStyle(XaQuorvsFrameStyle(style)))
        Q_EMIT frameStyleChanged(style);
}

void XaQuorvsQuickIndicator::setRadix(Radix radix)
{
    if (radix >= Decimal && d->readout.setRadix(quint8(radix)))
        Q_EMIT radixChanged(radix);
}

void XaQuorvsQuickIndicator::setKind(Kind kind)
{
    if (kind >= Text && kind <= Extended && d->readout.setKind(modeOf(kind)))
        Q_EMIT kindChanged(kind);
}

void XaQuorvsQuickIndicator::setNotation(Notation notation)
{
    if (notation >= General && notation <= SiPrefix
        && d->readout.setNotation(XaQuorvsText::Notation(notation)))
        Q_EMIT notationChanged(notation);
}

void XaQuorvsQuickIndicator::setDecimals(int decimals)
{
    if (d->readout.setDecimals(decimals))
        Q_EMIT decimalsChanged(this->decimals());
}

void XaQuorvsQuickIndicator::setSignificantFigures(int figures)
{
    if (d->readout.setSignificantFigures(figures))
        Q_EMIT significantFiguresChanged(significantFigures());
}

void XaQuorvsQuickIndicator::setDigitGrouping(bool grouping)
{
    if (d->readout.setDigitGrouping(grouping))
        Q_EMIT digitGroupingChanged(grouping);
}

void XaQuorvsQuickIndicator::setPrefixVisible(bool visible)
{
    if (d->readout.setPrefixVisible(visible))
        Q_EMIT prefixVisibleChanged(visible);
}

void XaQuorvsQuickIndicator::setMaximumRefreshRate(int rate)
{
    if (d->readout.setMaximumRefreshRate(rate))
        Q_EMIT maximumRefreshRateChanged(maximumRefreshRate());
}

void XaQuorvsQuickIndicator::setStaleTimeout(int milliseconds)
{
    if (d->readout.setStaleTimeout(milliseconds))
        Q_EMIT staleTimeoutChanged(staleTimeout());
}

void XaQuorvsQuickIndicator::setConnected(bool connected)
{
    d->readout.setConnected(connected);
}

void XaQuorvsQuickIndicator::setLowLimit(double limit)
{
    if (d->readout.setLowLimit(limit))
        Q_EMIT lowLimitChanged(limit);
}

void XaQuorvsQuickIndicator::setHighLimit(double limit)
{
    if (d->readout.setHighLimit(limit))
        Q_EMIT highLimitChanged(limit);
}

void XaQuorvsQuickIndicator::clearLimits()
{
    setLowLimit(std::numeric_limits<double>::quiet_NaN());
    setHighLimit(std::numeric_limits<double>::quiet_NaN());
}

void XaQuorvsQuickIndicator::setAlarmTextColor(const QColor &color)
{
    if (d->readout.setAlarmTextColor(color))
        Q_EMIT alarmTextColorChanged(color);
}

void XaQuorvsQuickIndicator::setAlarmBackgroundColor(const QColor &color)
{
    if (d->readout.setAlarmBackgroundColor(color))
        Q_EMIT alarmBackgroundColorChanged(color);
}

void XaQuorvsQuickIndicator::setFont(const QFont &font)
{
    if (d->readout.setFont(font))
        Q_EMIT fontChanged(font);
}

// ---------------------------------------------------------------------------
// Values

void XaQuorvsQuickIndicator::setValue(qint64 value)
{
    Value v;
    v.integer = value;
    d->give(Value::Integer, std::move(v));
}

void XaQuorvsQuickIndicator::setUnsignedValue(quint64 value)
{
    Value v;
    v.unsignedInteger = value;
    d->give(Value::Unsigned, std::move(v));
}

void XaQuorvsQuickIndicator::setValue(double value)
{
    setValue(XaQuorvsConversion::fromDouble(value));
}

void XaQuorvsQuickIndicator::setValue(long double value)
{
    setValue(XaQuorvsExtended::fromLongDouble(value));
}

void XaQuorvsQuickIndicator::setValue(const XaQuorvsExtended &value)
{
    Value v;
    v.floating = value;
    d->give(Value::Floating, std::move(v));
}

void XaQuorvsQuickIndicator::setText(const QString &text)
{
    Value v;
    v.text = text;
    d->give(Value::Text, std::move(v));
}

QVariant XaQuorvsQuickIndicator::value() const { return d->value; }

void XaQuorvsQuickIndicator::setValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (!value.isValid() || type.id() == QMetaType::Nullptr) {
        reset();
        return;
    }
    const bool changed = type != d->value.metaType() || value != d->value;
    d->value = value;
    qint64 whole = 0;
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        setValue(value.toLongLong());
        break;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        setUnsignedValue(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        if (wholeNumber(value.toDouble(), &whole))
            setValue(whole);
        else
            setValue(value.toDouble());
        break;
    default:
        setText(value.toString());
        break;
    }
    if (changed)
        Q_EMIT valueChanged();
}

void XaQuorvsQuickIndicator::reset()
{
    d->readout.reset();
    if (d->value.isValid()) {
        d->value = QVariant();
        Q_EMIT valueChanged();
    }
}

void XaQuorvsQuickIndicator::copy() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text());
}

// ---------------------------------------------------------------------------
// The item

// Runs on the render thread while the GUI thread waits: the picture is read,
// never drawn, here. A texture is made only when the picture changed.
QSGNode *XaQuorvsQuickIndicator::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QImage &picture = d->readout.picture().image();
    auto *node = static_cast<PictureNode *>(old);
    if (picture.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new PictureNode(window());
        d->pictureChanged = true;
    }
    if (d->pictureChanged) {
        node->show(window(), picture);
        d->pictureChanged = false;
        ++d->uploads;
    }
    return node;
}

void XaQuorvsQuickIndicator::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        // Another window, or a screen of another density: the same picture
        // at the new number of device pixels.
        d->readout.adoptPixelRatio();
        if (change == ItemSceneChange && data.window && isComponentComplete())
            XaQuorvsQuickAccessible::attach(this);
    }
}

void XaQuorvsQuickIndicator::componentComplete()
{
    QQuickItem::componentComplete();
    XaQuorvsQuickAccessible::attach(this);
}

void XaQuorvsQuickIndicator::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QQuickItem::keyPressEvent(event);
}
