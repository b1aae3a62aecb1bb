#include "XaQuorvsIndicator.h"

#include "XaQuorvsAccessible_p.h"
#include "XaQuorvsConversion_p.h"
#include "XaQuorvsFont_p.h"
#include "XaQuorvsIndicator_p.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <limits>
#include <utility>

// ---------------------------------------------------------------------------
// The widget

namespace {

using XaQuorvsText::DisplayMode;

// The widget's kinds are the display modes of the integer values, one lower.
DisplayMode modeOf(XaQuorvsIndicator::Kind kind)
{
    return DisplayMode(int(kind) + 1);
}

constexpr bool sameNotation(XaQuorvsIndicator::Notation widget, XaQuorvsText::Notation core)
{
    return int(widget) == int(core);
}
static_assert(sameNotation(XaQuorvsIndicator::General, XaQuorvsText::Notation::General)
                  && sameNotation(XaQuorvsIndicator::Fixed, XaQuorvsText::Notation::Fixed)
                  && sameNotation(XaQuorvsIndicator::Scientific, XaQuorvsText::Notation::Scientific)
                  && sameNotation(XaQuorvsIndicator::Engineering,
                                  XaQuorvsText::Notation::Engineering)
                  && sameNotation(XaQuorvsIndicator::SiPrefix, XaQuorvsText::Notation::SiPrefix),
              "one numbering of the notations");
static_assert(int(XaQuorvsIndicator::Sunken) == int(XaQuorvsFrameStyle::Sunken)
                  && int(XaQuorvsIndicator::Raised) == int(XaQuorvsFrameStyle::Raised)
                  && int(XaQuorvsIndicator::NoFrame) == int(XaQuorvsFrameStyle::None),
              "one numbering of the frame styles");
static_assert(int(XaQuorvsIndicator::Extended) + 1 == int(DisplayMode::Extended)
                  && int(XaQuorvsIndicator::Text) + 1 == int(DisplayMode::Text),
              "kinds are display modes, one lower");

XaQuorvsReadout::Value valueOf(XaQuorvsReadout::Value::Type type)
{
    XaQuorvsReadout::Value v;
    v.type = type;
    return v;
}

} // namespace

XaQuorvsIndicator::XaQuorvsIndicator(QWidget *parent)
    : QWidget(parent), d(std::make_unique<XaQuorvsIndicatorPrivate>(this))
{
    XaQuorvsAccessible::installFactory();
    setFocusPolicy(Qt::TabFocus);
    // The picture is never scaled: no layout squeezes or stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    XaQuorvsReadout *readout = &d->readout;
    connect(readout, &XaQuorvsReadout::staleChanged, this, &XaQuorvsIndicator::staleChanged);
    connect(readout, &XaQuorvsReadout::connectedChanged, this,
            &XaQuorvsIndicator::connectedChanged);
    readout->clearLineNow();
}

XaQuorvsIndicator::~XaQuorvsIndicator() = default;

QString XaQuorvsIndicator::units() const { return d->readout.units(); }
QColor XaQuorvsIndicator::textColor() const { return d->readout.look().text; }
QColor XaQuorvsIndicator::backgroundColor() const { return d->readout.look().background; }
XaQuorvsIndicator::FrameStyle XaQuorvsIndicator::frameStyle() const
{
    return FrameStyle(d->readout.look().frame);
}
XaQuorvsIndicator::Radix XaQuorvsIndicator::radix() const { return Radix(d->readout.radix()); }
XaQuorvsIndicator::Kind XaQuorvsIndicator::kind() const
{
    return Kind(int(d->readout.kind()) - 1);
}
XaQuorvsIndicator::Notation XaQuorvsIndicator::notation() const
{
    return Notation(d->readout.numberFormat().notation);
}
int XaQuorvsIndicator::decimals() const { return d->readout.numberFormat().decimals; }
int XaQuorvsIndicator::significantFigures() const
{
    return d->readout.numberFormat().significantFigures;
}
bool XaQuorvsIndicator::digitGrouping() const { return d->readout.digitGrouping(); }
bool XaQuorvsIndicator::isPrefixVisible() const { return d->readout.prefixVisible(); }
QString XaQuorvsIndicator::text() const { return d->readout.text(); }
QString XaQuorvsIndicator::displayedValue() const { return d->readout.displayedValue(); }

QSize XaQuorvsIndicator::sizeHint() const
{
    return d->readout.pictureSize();
}

QSize XaQuorvsIndicator::minimumSizeHint() const
{
    return d->readout.pictureSize();
}

void XaQuorvsIndicator::setUnits(const QString &units)
{
    if (d->readout.setUnits(units))
        Q_EMIT unitsChanged(units);
}

void XaQuorvsIndicator::setTextColor(const QColor &color)
{
    if (d->readout.setTextColor(color))
        Q_EMIT textColorChanged(color);
}

void XaQuorvsIndicator::setBackgroundColor(const QColor &color)
{
    if (d->readout.setBackgroundColor(color))
        Q_EMIT backgroundColorChanged(color);
}

void XaQuorvsIndicator::setFrameStyle(FrameStyle style)
{
    if (style >= NoFrame && d->readout.setFrameStyle(XaQuorvsFrameStyle(style)))
        Q_EMIT frameStyleChanged(style);
}

void XaQuorvsIndicator::setRadix(Radix radix)
{
    if (radix >= Decimal && d->readout.setRadix(quint8(radix)))
        Q_EMIT radixChanged(radix);
}

void XaQuorvsIndicator::setKind(Kind kind)
{
    if (kind >= Text && kind <= Extended && d->readout.setKind(modeOf(kind)))
        Q_EMIT kindChanged(kind);
}

void XaQuorvsIndicator::setNotation(Notation notation)
{
    if (notation >= General && notation <= SiPrefix
        && d->readout.setNotation(XaQuorvsText::Notation(notation)))
        Q_EMIT notationChanged(notation);
}

void XaQuorvsIndicator::setDecimals(int decimals)
{
    if (d->readout.setDecimals(decimals))
        Q_EMIT decimalsChanged(this->decimals());
}

void XaQuorvsIndicator::setSignificantFigures(int figures)
{
    if (d->readout.setSignificantFigures(figures))
        Q_EMIT significantFiguresChanged(significantFigures());
}

void XaQuorvsIndicator::setDigitGrouping(bool grouping)
{
    if (d->readout.setDigitGrouping(grouping))
        Q_EMIT digitGroupingChanged(grouping);
}

void XaQuorvsIndicator::setPrefixVisible(bool visible)
{
    if (d->readout.setPrefixVisible(visible))
        Q_EMIT prefixVisibleChanged(visible);
}

void XaQuorvsIndicator::setValue(qint64 value)
{
    XaQuorvsReadout::Value v = valueOf(XaQuorvsReadout::Value::Integer);
    v.integer = value;
    d->readout.give(std::move(v));
}

void XaQuorvsIndicator::setUnsignedValue(quint64 value)
{
    XaQuorvsReadout::Value v = valueOf(XaQuorvsReadout::Value::Unsigned);
    v.unsignedInteger = value;
    d->readout.give(std::move(v));
}

void XaQuorvsIndicator::setValue(double value)
{
    // Every double is an 80-bit value; no long double on the way, whose
    // format differs between platforms.
    setValue(XaQuorvsConversion::fromDouble(value));
}

void XaQuorvsIndicator::setValue(long double value)
{
    setValue(XaQuorvsExtended::fromLongDouble(value));
}

void XaQuorvsIndicator::setValue(const XaQuorvsExtended &value)
{
    XaQuorvsReadout::Value v = valueOf(XaQuorvsReadout::Value::Floating);
    v.floating = value;
    d->readout.give(std::move(v));
}

void XaQuorvsIndicator::setText(const QString &text)
{
    XaQuorvsReadout::Value v = valueOf(XaQuorvsReadout::Value::Text);
    v.text = text;
    d->readout.give(std::move(v));
}

void XaQuorvsIndicator::reset()
{
    d->readout.reset();
}

// ---------------------------------------------------------------------------
// Refresh rate, states and limits

int XaQuorvsIndicator::maximumRefreshRate() const { return d->readout.maximumRefreshRate(); }

void XaQuorvsIndicator::setMaximumRefreshRate(int rate)
{
    if (d->readout.setMaximumRefreshRate(rate))
        Q_EMIT maximumRefreshRateChanged(maximumRefreshRate());
}

int XaQuorvsIndicator::staleTimeout() const { return d->readout.staleTimeout(); }

void XaQuorvsIndicator::setStaleTimeout(int milliseconds)
{
    if (d->readout.setStaleTimeout(milliseconds))
        Q_EMIT staleTimeoutChanged(staleTimeout());
}

bool XaQuorvsIndicator::isStale() const { return d->readout.isStale(); }
bool XaQuorvsIndicator::isConnected() const { return d->readout.isConnected(); }

void XaQuorvsIndicator::setConnected(bool connected)
{
    d->readout.setConnected(connected);
}

double XaQuorvsIndicator::lowLimit() const { return d->readout.lowLimit(); }
double XaQuorvsIndicator::highLimit() const { return d->readout.highLimit(); }

void XaQuorvsIndicator::setLowLimit(double limit)
{
    if (d->readout.setLowLimit(limit))
        Q_EMIT lowLimitChanged(limit);
}

void XaQuorvsIndicator::setHighLimit(double limit)
{
    if (d->readout.setHighLimit(limit))
        Q_EMIT highLimitChanged(limit);
}

void XaQuorvsIndicator::clearLimits()
{
    setLowLimit(std::numeric_limits<double>::quiet_NaN());
    setHighLimit(std::numeric_limits<double>::quiet_NaN());
}

QColor XaQuorvsIndicator::alarmTextColor() const { return d->readout.look().alarmText; }
QColor XaQuorvsIndicator::alarmBackgroundColor() const
{
    return d->readout.look().alarmBackground;
}

void XaQuorvsIndicator::setAlarmTextColor(const QColor &color)
{
    if (d->readout.setAlarmTextColor(color))
        Q_EMIT alarmTextColorChanged(color);
}

void XaQuorvsIndicator::setAlarmBackgroundColor(const QColor &color)
{
    if (d->readout.setAlarmBackgroundColor(color))
        Q_EMIT alarmBackgroundColorChanged(color);
}

// ---------------------------------------------------------------------------
// Events

bool XaQuorvsIndicator::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal)
        d->readout.adoptPixelRatio();
    else if (event->type() == QEvent::Resize)
        d->updateOpaque();
    return QWidget::event(event);
}

void XaQuorvsIndicator::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        // Set on the readout or a parent, or by a style sheet.
        d->readout.setFont(XaQuorvsReadoutFont(font()));
        break;
    case QEvent::LanguageChange:
        d->translateMenu();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void XaQuorvsIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, d->readout.drawnImage());
    if (hasFocus()) {
        // Show the keyboard focus inside the frame without touching the
        // picture itself.
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void XaQuorvsIndicator::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void XaQuorvsIndicator::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void XaQuorvsIndicator::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard the menu opens at the picture's top-left corner.
    if (d->menu)
        d->menu->popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : mapToGlobal(QPoint(0, 0)));
}

void XaQuorvsIndicator::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Some platforms also send a context-menu event for the menu key; the
    // menu opens once.
    if (d->menu && !d->menu->isVisible())
        d->menu->popup(mapToGlobal(QPoint(0, 0)));
    event->accept();
}
