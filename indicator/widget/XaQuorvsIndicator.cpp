// SPDX-License-Identifier: MIT
#include "XaQuorvsIndicator.h"

#include "XaQuorvsAccessible_p.h"
#include "XaQuorvsFont_p.h"
#include "XaQuorvsIndicator_p.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

// ---------------------------------------------------------------------------
// The widget: the readout's settings and values, forwarded. The readout
// tells of each change (XaQuorvsIndicatorPrivate::changed).

XaQuorvsIndicator::XaQuorvsIndicator(QWidget *parent)
    : QWidget(parent), d(std::make_unique<XaQuorvsIndicatorPrivate>(this))
{
    XaQuorvsAccessible::installFactory();
    // Tab gives the readout focus, a click does not. The copy shortcut and the menu keys work only
    // while it has focus.
    setFocusPolicy(Qt::TabFocus);
    // The picture is never scaled: no layout squeezes or stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Has to come before font() is read below: unless the widget has a font set on it, this
    // resolves the class's font into it.
    d->adoptClassFont();
    // Whatever font the widget has by now (its class's, a parent's), the
    // readout draws in it.
    d->readout.setFont(XaQuorvsReadoutFont(font()));
    // Comes after the font, so that the first blank line is sized and drawn in it. From here on
    // the size hints have a picture to answer from, before any value is given.
    d->readout.clearLineNow();
}

// Defined here, where the private class is complete, as the unique_ptr that deletes it requires.
XaQuorvsIndicator::~XaQuorvsIndicator() = default;

QString XaQuorvsIndicator::units() const
{
    return d->readout.units();
}
QColor XaQuorvsIndicator::textColor() const
{
    return d->readout.look().text;
}
QColor XaQuorvsIndicator::backgroundColor() const
{
    return d->readout.look().background;
}
XaQuorvsIndicator::FrameStyle XaQuorvsIndicator::frameStyle() const
{
    // The public enums and the readout's own are converted by number, here and in the getters and
    // setters below, so the enumerators of each pair must keep equal numbers.
    return FrameStyle(d->readout.look().frame);
}
XaQuorvsIndicator::Radix XaQuorvsIndicator::radix() const
{
    return Radix(d->readout.radix());
}
XaQuorvsIndicator::Kind XaQuorvsIndicator::kind() const
{
    return Kind(d->readout.kind());
}
XaQuorvsIndicator::Notation XaQuorvsIndicator::notation() const
{
    return Notation(d->readout.numberFormat().notation);
}
int XaQuorvsIndicator::decimals() const
{
    return d->readout.numberFormat().decimals;
}
int XaQuorvsIndicator::significantFigures() const
{
    return d->readout.numberFormat().significantFigures;
}
bool XaQuorvsIndicator::digitGrouping() const
{
    return d->readout.digitGrouping();
}
bool XaQuorvsIndicator::isPrefixVisible() const
{
    return d->readout.prefixVisible();
}
QString XaQuorvsIndicator::text() const
{
    return d->readout.text();
}
QString XaQuorvsIndicator::displayedValue() const
{
    return d->readout.displayedValue();
}
QSize XaQuorvsIndicator::sizeHint() const
{
    // The hint follows the picture: when its size changes, pictureResized() calls updateGeometry()
    // and a layout asks again. The minimum is the same size, so the fixed size policy holds the
    // widget to its picture.
    return d->readout.pictureSize();
}
QSize XaQuorvsIndicator::minimumSizeHint() const
{
    return d->readout.pictureSize();
}

void XaQuorvsIndicator::setUnits(const QString &units)
{
    // The setters emit no signal and ask for no repaint themselves. The readout reports back to
    // the private object, whose changed() emits the signal and whose pictureDrawn() schedules the
    // update.
    d->readout.setUnits(units);
}
void XaQuorvsIndicator::setTextColor(const QColor &color)
{
    d->readout.setTextColor(color);
}
void XaQuorvsIndicator::setBackgroundColor(const QColor &color)
{
    d->readout.setBackgroundColor(color);
}
void XaQuorvsIndicator::setFrameStyle(FrameStyle style)
{
    d->readout.setFrameStyle(XaQuorvs::FrameStyle(style));
}
void XaQuorvsIndicator::setRadix(Radix radix)
{
    d->readout.setRadix(XaQuorvs::Radix(radix));
}
void XaQuorvsIndicator::setKind(Kind kind)
{
    d->readout.setKind(XaQuorvs::Kind(kind));
}
void XaQuorvsIndicator::setNotation(Notation notation)
{
    d->readout.setNotation(XaQuorvs::Notation(notation));
}
void XaQuorvsIndicator::setDecimals(int decimals)
{
    d->readout.setDecimals(decimals);
}
void XaQuorvsIndicator::setSignificantFigures(int figures)
{
    d->readout.setSignificantFigures(figures);
}
void XaQuorvsIndicator::setDigitGrouping(bool grouping)
{
    d->readout.setDigitGrouping(grouping);
}
void XaQuorvsIndicator::setPrefixVisible(bool visible)
{
    d->readout.setPrefixVisible(visible);
}

void XaQuorvsIndicator::setValue(qint64 value)
{
    d->readout.give(XaQuorvsReadout::Value::ofInteger(value));
}
void XaQuorvsIndicator::setUnsignedValue(quint64 value)
{
    // Has a path of its own because the upper half of the quint64 range does not fit a qint64:
    // 18446744073709551615 would arrive as -1 through setValue(qint64).
    d->readout.give(XaQuorvsReadout::Value::ofUnsigned(value));
}
void XaQuorvsIndicator::setValue(double value)
{
    d->readout.give(XaQuorvsReadout::Value::ofDouble(value));
}
void XaQuorvsIndicator::setValue(long double value)
{
    // Passed on as an XaQuorvsExtended and not cast to double, which would lose digits where long
    // double is the wider type.
    setValue(XaQuorvsExtended::fromLongDouble(value));
}
void XaQuorvsIndicator::setValue(const XaQuorvsExtended &value)
{
    d->readout.give(XaQuorvsReadout::Value::ofFloating(value));
}
void XaQuorvsIndicator::setText(const QString &text)
{
    d->readout.give(XaQuorvsReadout::Value::ofText(text));
}
void XaQuorvsIndicator::reset()
{
    d->readout.reset();
}

int XaQuorvsIndicator::maximumRefreshRate() const
{
    return d->readout.maximumRefreshRate();
}
void XaQuorvsIndicator::setMaximumRefreshRate(int rate)
{
    d->readout.setMaximumRefreshRate(rate);
}
int XaQuorvsIndicator::staleTimeout() const
{
    return d->readout.staleTimeout();
}
void XaQuorvsIndicator::setStaleTimeout(int milliseconds)
{
    d->readout.setStaleTimeout(milliseconds);
}
bool XaQuorvsIndicator::isStale() const
{
    return d->readout.isStale();
}
bool XaQuorvsIndicator::isConnected() const
{
    return d->readout.isConnected();
}
void XaQuorvsIndicator::setConnected(bool connected)
{
    d->readout.setConnected(connected);
}
double XaQuorvsIndicator::lowLimit() const
{
    return d->readout.lowLimit();
}
double XaQuorvsIndicator::highLimit() const
{
    return d->readout.highLimit();
}
void XaQuorvsIndicator::setLowLimit(double limit)
{
    d->readout.setLowLimit(limit);
}
void XaQuorvsIndicator::setHighLimit(double limit)
{
    d->readout.setHighLimit(limit);
}
void XaQuorvsIndicator::clearLimits()
{
    d->readout.clearLimits();
}
QColor XaQuorvsIndicator::alarmTextColor() const
{
    return d->readout.look().alarmText;
}
QColor XaQuorvsIndicator::alarmBackgroundColor() const
{
    return d->readout.look().alarmBackground;
}
void XaQuorvsIndicator::setAlarmTextColor(const QColor &color)
{
    d->readout.setAlarmTextColor(color);
}
void XaQuorvsIndicator::setAlarmBackgroundColor(const QColor &color)
{
    d->readout.setAlarmBackgroundColor(color);
}
QString XaQuorvsIndicator::channel() const
{
    return d->readout.channelAddress();
}
void XaQuorvsIndicator::setChannel(const QString &address)
{
    d->readout.setChannel(address);
}

// ---------------------------------------------------------------------------
// Events

bool XaQuorvsIndicator::event(QEvent *event)
{
    // Another screen may have another pixel ratio, and a new widget size decides anew whether the
    // picture covers the widget. Both events still go on to QWidget below; only a tool tip shown
    // here ends in this method.
    if (event->type() == QEvent::ScreenChangeInternal)
        d->readout.adoptPixelRatio();
    else if (event->type() == QEvent::Resize)
        d->updateOpaque();
    else if (event->type() == QEvent::ToolTip && toolTip().isEmpty()
             && !d->readout.channelAddress().isEmpty()) {
        // Reached only when the widget has no tool tip of its own and a channel is set, so a text
        // given with setToolTip() takes precedence over the channel's description.
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                           d->readout.channelDescription(), this);
        return true;
    }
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
        // Without effect after keepMenuTexts(), so a host's own texts survive a change of
        // language.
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
    // drawnImage() first does any drawing put off until now, since drawsWhenPainted() tells the
    // readout that this widget draws on paint. The image goes to the top-left corner unscaled; in
    // a widget larger than its picture the rest keeps the parent's background, for which
    // updateOpaque() clears the opaque mark.
    painter.drawImage(0, 0, d->readout.drawnImage());
    if (hasFocus()) {
        // Show the keyboard focus inside the frame without touching the
        // picture itself.
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Three pixels in from each edge: in a widget of 100 by 30 the focus frame starts at (3,
        // 3) and measures 94 by 24.
        option.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void XaQuorvsIndicator::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus frame is painted only while hasFocus() holds, so a change of focus needs a repaint
    // though the picture is the same.
    update();
}

void XaQuorvsIndicator::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Painting the picture again without the frame is what removes it.
    update();
}

// The base handler is not called, as it would ignore the event and so pass it on to the parent.
// popup() returns at once; the item chosen arrives later in menuItemClick().
void XaQuorvsIndicator::contextMenuEvent(QContextMenuEvent *event)
{
    // From the keyboard the menu opens at the picture's top-left corner.
    if (d->menu)
        d->menu->popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : mapToGlobal(QPoint(0, 0)));
}

void XaQuorvsIndicator::keyPressEvent(QKeyEvent *event)
{
    // Shift has to be the only modifier with F10: Ctrl+Shift+F10 goes to the base class, like
    // every other key that is not the menu key.
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10
                             && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Some platforms also send a context-menu event for the menu key; the
    // menu opens once.
    if (d->menu && !d->menu->isVisible())
        d->menu->popup(mapToGlobal(QPoint(0, 0)));
    // Accepted even if the menu was already open or no longer exists, so the key does not travel
    // on to the parent widget.
    event->accept();
}
