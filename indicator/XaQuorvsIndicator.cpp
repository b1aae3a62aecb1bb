#include "XaQuorvsIndicator.h"

#include "XaQuorvsAccessible_p.h"
#include "XaQuorvsIndicator_p.h"
#include "XaQuorvsText_p.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <limits>

namespace {

// The range and width of each integer kind, by XaQuorvsIndicator::Kind.
const XaQuorvsText::IntegerKind *integerKind(XaQuorvsIndicator::Kind kind)
{
    switch (kind) {
    case XaQuorvsIndicator::Byte:
        return &XaQuorvsText::Byte;
    case XaQuorvsIndicator::Word:
        return &XaQuorvsText::Word;
    case XaQuorvsIndicator::LongWord:
        return &XaQuorvsText::LongWord;
    case XaQuorvsIndicator::Integer:
        return &XaQuorvsText::Integer;
    case XaQuorvsIndicator::Int64:
        return &XaQuorvsText::Int64;
    default:
        return nullptr;
    }
}

// Display modes numbered as the original displays number theirs.
constexpr int TextMode = 1;
constexpr int FloatingMode = 7;
int integerMode(XaQuorvsIndicator::Kind kind)
{
    return int(kind) + 1;   // Byte 2 ... Int64 6
}

} // namespace

// ---------------------------------------------------------------------------
// The value model

void XaQuorvsIndicatorPrivate::publish(const QString &text, const QString &displayed)
{
    const bool textChanged = text != shownText;
    const bool valueChanged = displayed != shownValue;
    shownText = text;
    shownValue = displayed;
    if (textChanged)
        Q_EMIT q->textChanged(text);
    if (valueChanged)
        Q_EMIT q->displayedValueChanged(displayed);
}

// A display of another kind starts again from the minimum size, as the
// original displays do; a display of the same kind only ever grows.
void XaQuorvsIndicatorPrivate::showDisplay(int displayMode, const QString &displayed)
{
    if (displayMode != mode)
        clearLine();
    const QString text = XaQuorvsText::WithUnits(displayed, units);
    showLine(text);
    mode = displayMode;
    publish(text, displayed);
}

void XaQuorvsIndicatorPrivate::showInteger(qint64 value)
{
    if (kind == XaQuorvsIndicator::Text) {
        showDisplay(TextMode, QString::number(value));
    } else if (kind == XaQuorvsIndicator::Extended) {
        showDisplay(FloatingMode, XaQuorvsText::FloatingDisplay(static_cast<long double>(value)));
    } else {
        QString out;
        XaQuorvsText::IntegerDisplay(*integerKind(kind), quint8(radix), value, out);
        showDisplay(integerMode(kind), out);
    }
}

void XaQuorvsIndicatorPrivate::showHeld()
{
    switch (held) {
    case Held::Nothing:
        break;
    case Held::Integer:
        showInteger(heldInteger);
        break;
    case Held::Unsigned:
        if (heldUnsigned <= quint64(std::numeric_limits<qint64>::max()))
            showInteger(qint64(heldUnsigned));
        else if (kind == XaQuorvsIndicator::Text)
            showDisplay(TextMode, QString::number(heldUnsigned));
        else if (kind == XaQuorvsIndicator::Extended)
            showDisplay(FloatingMode,
                        XaQuorvsText::FloatingDisplay(static_cast<long double>(heldUnsigned)));
        else
            showDisplay(integerMode(kind), QStringLiteral("out range"));   // above every range
        break;
    case Held::Floating:
        showDisplay(FloatingMode, XaQuorvsText::FloatingDisplay(heldFloating));
        break;
    case Held::Text:
        showDisplay(TextMode, heldText);
        break;
    }
}

// ---------------------------------------------------------------------------
// The widget

XaQuorvsIndicator::XaQuorvsIndicator(QWidget *parent)
    : QWidget(parent), d(std::make_unique<XaQuorvsIndicatorPrivate>(this))
{
    XaQuorvsAccessible::installFactory();
    setFocusPolicy(Qt::TabFocus);
    // The picture is never scaled: no layout squeezes or stretches it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->clearLine();
}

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
QString XaQuorvsIndicator::text() const { return d->shownText; }
QString XaQuorvsIndicator::displayedValue() const { return d->shownValue; }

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
    d->showHeld();
    Q_EMIT unitsChanged(units);
}

void XaQuorvsIndicator::setTextColor(const QColor &color)
{
    if (color == d->textColor)
        return;
    d->textColor = color;
    d->redraw();
    Q_EMIT textColorChanged(color);
}

void XaQuorvsIndicator::setBackgroundColor(const QColor &color)
{
    if (color == d->backColor)
        return;
    d->backColor = color;
    d->redraw();
    Q_EMIT backgroundColorChanged(color);
}

void XaQuorvsIndicator::setFrameStyle(FrameStyle style)
{
    if (style == frameStyle() || style < NoFrame || style > Sunken)
        return;
    d->frameStyle = quint8(style);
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
    d->showHeld();
    Q_EMIT kindChanged(kind);
}

void XaQuorvsIndicator::setValue(qint64 value)
{
    d->held = XaQuorvsIndicatorPrivate::Held::Integer;
    d->heldInteger = value;
    d->showHeld();
}

void XaQuorvsIndicator::setUnsignedValue(quint64 value)
{
    d->held = XaQuorvsIndicatorPrivate::Held::Unsigned;
    d->heldUnsigned = value;
    d->showHeld();
}

void XaQuorvsIndicator::setValue(double value)
{
    setValue(static_cast<long double>(value));
}

void XaQuorvsIndicator::setValue(long double value)
{
    d->held = XaQuorvsIndicatorPrivate::Held::Floating;
    d->heldFloating = value;
    d->showHeld();
}

void XaQuorvsIndicator::setText(const QString &text)
{
    d->held = XaQuorvsIndicatorPrivate::Held::Text;
    d->heldText = text;
    d->showHeld();
}

void XaQuorvsIndicator::reset()
{
    d->held = XaQuorvsIndicatorPrivate::Held::Nothing;
    d->heldText.clear();
    d->clearLine();
    d->mode = 0;
    d->publish(QString(), QString());
}

// ---------------------------------------------------------------------------
// Events

bool XaQuorvsIndicator::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal)
        d->adoptPixelRatio();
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
