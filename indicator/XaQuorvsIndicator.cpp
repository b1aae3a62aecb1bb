/*
 * The public side of the readout: setters store a value, a format or a look in the private object
 * d, which turns it into a line and draws that into a picture, and paintEvent() only puts the
 * picture on screen. New values go through give(), new formats through showHeld(), and new looks
 * through redraw(), which draws at once, or requestDraw(), which may wait for the maximum refresh
 * rate. Setters with a change signal return early when nothing changes and emit last, so a slot
 * reads the new state.
 */
#include "XaQuorvsIndicator.h"

#include "XaQuorvsAccessible_p.h"
#include "XaQuorvsExtended_p.h"
#include "XaQuorvsIndicator_p.h"
#include "XaQuorvsNotation_p.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <cmath>
#include <limits>
#include <utility>

// ---------------------------------------------------------------------------
// The widget

XaQuorvsIndicator::XaQuorvsIndicator(QWidget *parent)
    : QWidget(parent), d(std::make_unique<XaQuorvsIndicatorPrivate>(this))
{
    XaQuorvsAccessible::installFactory();
    // Focus comes by the Tab key, not by a click; without it the menu key and the copy shortcut,
    // which is bound to this widget, would not work.
    setFocusPolicy(Qt::TabFocus);
    // The picture is never scaled: no layout squeezes or stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The private object's constructor neither sizes nor draws, so the first line, a single blank,
    // is set up here.
    d->clearLine();
}

// Defined here because the header only declares the private class, and unique_ptr needs the
// complete type to delete it.
XaQuorvsIndicator::~XaQuorvsIndicator() = default;

QString XaQuorvsIndicator::units() const { return d->units; }
QColor XaQuorvsIndicator::textColor() const { return d->textColor; }
QColor XaQuorvsIndicator::backgroundColor() const { return d->backColor; }
XaQuorvsIndicator::FrameStyle XaQuorvsIndicator::frameStyle() const
{
    return FrameStyle(d->frameStyle);
}
XaQuorvsIndicator::Radix XaQuorvsIndicator::radix() const { return d->radix; }
XaQuorvsIndicator::Kind XaQuorvsIndicator::kind() const { return d->kind; }
XaQuorvsIndicator::Notation XaQuorvsIndicator::notation() const { return d->notation; }
int XaQuorvsIndicator::decimals() const { return d->decimals; }
int XaQuorvsIndicator::significantFigures() const { return d->significantFigures; }
bool XaQuorvsIndicator::digitGrouping() const { return d->digitGrouping; }
QString XaQuorvsIndicator::text() const { return d->shownText; }
QString XaQuorvsIndicator::displayedValue() const { return d->shownValue; }

// Both hints are the picture size, margins included. applySize() calls updateGeometry() after a
// change, so that a layout asks for them again.
QSize XaQuorvsIndicator::sizeHint() const
{
    return d->pictureSize();
}

QSize XaQuorvsIndicator::minimumSizeHint() const
{
    return d->pictureSize();
}

void XaQuorvsIndicator::setUnits(const QString &units)
{
    if (units == d->units)
        return;
    d->units = units;
    // Shows the last value again with the new suffix; the caller need not set it a second time.
    d->showHeld();
    Q_EMIT unitsChanged(units);
}

void XaQuorvsIndicator::setTextColor(const QColor &color)
{
    if (color == d->textColor)
        return;
    d->textColor = color;
    // redraw() clears this flag after drawing. If it finds no bitmap to draw on, the flag stays
    // set and the next refresh draws.
    d->looksChanged = true;
    d->redraw();
    Q_EMIT textColorChanged(color);
}

void XaQuorvsIndicator::setBackgroundColor(const QColor &color)
{
    if (color == d->backColor)
        return;
    d->backColor = color;
    d->looksChanged = true;
    d->redraw();
    Q_EMIT backgroundColorChanged(color);
}

void XaQuorvsIndicator::setFrameStyle(FrameStyle style)
{
    // A number outside the enumeration is ignored, not clamped to the nearest style.
    if (style == frameStyle() || style < NoFrame || style > Sunken)
        return;
    d->frameStyle = quint8(style);
    d->looksChanged = true;
    d->redraw();
    Q_EMIT frameStyleChanged(style);
}

void XaQuorvsIndicator::setRadix(Radix radix)
{
    if (radix == d->radix || radix < Decimal || radix > Bits)
        return;
    d->radix = radix;
    d->showHeld();
    Q_EMIT radixChanged(radix);
}

void XaQuorvsIndicator::setKind(Kind kind)
{
    if (kind == d->kind || kind < Text || kind > Extended)
        return;
    d->kind = kind;
    // A new kind starts afresh from the minimum size.
    if (d->mode != 0) {
        d->clearLine();
        d->mode = 0;
    }
    // Must follow clearLine(): the picture then grows from the minimum to fit the value. The other
    // way round, the blank line would replace the value just shown.
    d->showHeld();
    Q_EMIT kindChanged(kind);
}

namespace {

// Sets one of the number formats; the last value is shown again in it, as a
// new radix shows it. False when nothing changed.
template <typename T>
bool changeFormat(XaQuorvsIndicatorPrivate &d, T &format, T value)
{
    if (value == format)
        return false;
    // format refers to a field of d, so it has to be assigned before showHeld() uses it.
    format = value;
    d.showHeld();
    return true;
}

} // namespace

void XaQuorvsIndicator::setNotation(Notation notation)
{
    // The range is tested first, so a notation outside it neither changes the field nor emits the
    // signal.
    if (notation >= General && notation <= SiPrefix && changeFormat(*d, d->notation, notation))
        Q_EMIT notationChanged(notation);
}

void XaQuorvsIndicator::setDecimals(int decimals)
{
    // Clamped before the comparison, so the signal carries the value in force: -3 becomes 0, and
    // if 0 is already set nothing happens.
    decimals = qBound(0, decimals, XaQuorvsText::MaxDecimals);
    if (changeFormat(*d, d->decimals, decimals))
        Q_EMIT decimalsChanged(decimals);
}

void XaQuorvsIndicator::setSignificantFigures(int figures)
{
    figures = qBound(XaQuorvsText::MinSignificantFigures, figures,
                     XaQuorvsText::MaxSignificantFigures);
    if (changeFormat(*d, d->significantFigures, figures))
        Q_EMIT significantFiguresChanged(figures);
}

void XaQuorvsIndicator::setDigitGrouping(bool grouping)
{
    if (changeFormat(*d, d->digitGrouping, grouping))
        Q_EMIT digitGroupingChanged(grouping);
}

void XaQuorvsIndicator::setValue(qint64 value)
{
    XaQuorvsIndicatorPrivate::Value v;
    v.type = XaQuorvsIndicatorPrivate::Value::Integer;
    v.integer = value;
    d->give(std::move(v));
}

// The header's template sends 64-bit unsigned types here. Kept unsigned, 18446744073709551615
// stays out of the signed range instead of turning into -1.
void XaQuorvsIndicator::setUnsignedValue(quint64 value)
{
    XaQuorvsIndicatorPrivate::Value v;
    v.type = XaQuorvsIndicatorPrivate::Value::Unsigned;
    v.unsignedInteger = value;
    d->give(std::move(v));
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

// The double and long double overloads end here, so the held value has the same 80-bit form on
// every platform.
void XaQuorvsIndicator::setValue(const XaQuorvsExtended &value)
{
    XaQuorvsIndicatorPrivate::Value v;
    v.type = XaQuorvsIndicatorPrivate::Value::Floating;
    v.floating = value;
    d->give(std::move(v));
}

void XaQuorvsIndicator::setText(const QString &text)
{
    XaQuorvsIndicatorPrivate::Value v;
    v.type = XaQuorvsIndicatorPrivate::Value::Text;
    v.text = text;
    d->give(std::move(v));
}

void XaQuorvsIndicator::reset()
{
    // The order matters: the held value goes first, the limit state is then worked out without it,
    // and only then is the blank line drawn, since drawing picks alarm or normal colours from that
    // state.
    d->held = XaQuorvsIndicatorPrivate::Value();
    d->updateLimit();
    d->clearLine();
    d->mode = 0;
    d->publish(QString(), QString());
}

// ---------------------------------------------------------------------------
// Refresh rate, states and limits

int XaQuorvsIndicator::maximumRefreshRate() const { return d->maximumRefreshRate; }

void XaQuorvsIndicator::setMaximumRefreshRate(int rate)
{
    // Zero, and so any negative rate, means no limit: requestDraw() then draws at once.
    rate = qMax(rate, 0);
    if (rate == d->maximumRefreshRate)
        return;
    d->maximumRefreshRate = rate;
    // Handles what was waiting under the old rate. At rate 10 the period is 100 ms; at 0 it is 0,
    // so the refresh runs now. Rates above 1000 also give 0, because 1000 / rate is an integer
    // division.
    d->scheduleRefresh();
    Q_EMIT maximumRefreshRateChanged(rate);
}

int XaQuorvsIndicator::staleTimeout() const { return d->staleTimeout; }

void XaQuorvsIndicator::setStaleTimeout(int milliseconds)
{
    milliseconds = qMax(milliseconds, 0);
    if (milliseconds == d->staleTimeout)
        return;
    d->staleTimeout = milliseconds;
    // A new timeout starts the count afresh: the value on show counts as just received.
    d->sinceValue.start();
    // Zero leaves the timer stopped and so turns the stale state off; a QTimer started with 0
    // would instead time out at once.
    d->staleTimer.stop();
    if (milliseconds > 0)
        d->staleTimer.start(milliseconds);
    d->setStale(false);
    d->requestDraw();
    Q_EMIT staleTimeoutChanged(milliseconds);
}

bool XaQuorvsIndicator::isStale() const { return d->stale; }
bool XaQuorvsIndicator::isConnected() const { return d->connected; }

void XaQuorvsIndicator::setConnected(bool connected)
{
    d->setConnected(connected);
    d->requestDraw();
}

double XaQuorvsIndicator::lowLimit() const { return d->lowLimit; }
double XaQuorvsIndicator::highLimit() const { return d->highLimit; }

namespace {

// NaN stands for no limit and never equals itself, so it needs its own test; without it, clearing
// a limit that is not set would emit a change signal each time.
bool sameLimit(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

void XaQuorvsIndicator::setLowLimit(double limit)
{
    if (sameLimit(limit, d->lowLimit))
        return;
    d->lowLimit = limit;
    // Before the drawing, which takes its colours and the triangle marker from the result.
    d->updateLimit();
    d->requestDraw();
    Q_EMIT lowLimitChanged(limit);
}

void XaQuorvsIndicator::setHighLimit(double limit)
{
    if (sameLimit(limit, d->highLimit))
        return;
    d->highLimit = limit;
    d->updateLimit();
    d->requestDraw();
    Q_EMIT highLimitChanged(limit);
}

void XaQuorvsIndicator::clearLimits()
{
    // The limits are cleared one after the other, so a slot on the first signal still sees the old
    // high limit.
    setLowLimit(std::numeric_limits<double>::quiet_NaN());
    setHighLimit(std::numeric_limits<double>::quiet_NaN());
}

QColor XaQuorvsIndicator::alarmTextColor() const { return d->alarmTextColor; }
QColor XaQuorvsIndicator::alarmBackgroundColor() const { return d->alarmBackgroundColor; }

void XaQuorvsIndicator::setAlarmTextColor(const QColor &color)
{
    if (color == d->alarmTextColor)
        return;
    d->alarmTextColor = color;
    // Under a refresh rate, requestDraw() does nothing unless the line or the looks changed. The
    // line is the same here, so without the flag the new colour would not appear until something
    // else changed.
    d->looksChanged = true;
    d->requestDraw();
    Q_EMIT alarmTextColorChanged(color);
}

void XaQuorvsIndicator::setAlarmBackgroundColor(const QColor &color)
{
    if (color == d->alarmBackgroundColor)
        return;
    d->alarmBackgroundColor = color;
    d->looksChanged = true;
    d->requestDraw();
    Q_EMIT alarmBackgroundColorChanged(color);
}

// ---------------------------------------------------------------------------
// Events

bool XaQuorvsIndicator::event(QEvent *event)
{
    XaQuorvsIndicatorPrivate::receivedEvent(this);
    // A screen with another pixel ratio needs pictures of another device size. A resize can leave
    // the widget larger than its picture, and Qt must then paint the parent's background around
    // it.
    if (event->type() == QEvent::ScreenChangeInternal)
        d->adoptPixelRatio();
    else if (event->type() == QEvent::Resize)
        d->updateOpaque();
    else if (event->type() == XaQuorvsIndicatorPrivate::deliveryEventType())
        d->scheduleRefresh();   // a value from another thread waits
    return QWidget::event(event);
}

void XaQuorvsIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, d->picture);
    if (hasFocus()) {
        // Show the keyboard focus inside the frame without touching the
        // picture itself.
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Three pixels in on each side: a widget of 100 by 20 gets a focus mark of 94 by 14.
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void XaQuorvsIndicator::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus mark is not part of the picture, so a repaint is enough and the line is not drawn
    // again.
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
    // F10 counts only with Shift alone; with Ctrl held as well it is passed on like other keys.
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
    // Accepted even if the menu is already open or gone, so that the key does not go on to the
    // parent widget.
    event->accept();
}
