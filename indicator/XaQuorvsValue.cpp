#include "XaQuorvsIndicator_p.h"

#include "XaQuorvsExtended_p.h"
#include "XaQuorvsNotation_p.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <cmath>
#include <limits>
#include <utility>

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

// The widget's notations are the text core's, in the same order.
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

// Display modes numbered as the original displays number theirs.
constexpr int TextMode = 1;
constexpr int FloatingMode = 7;
int integerMode(XaQuorvsIndicator::Kind kind)
{
    return int(kind) + 1;   // Byte 2 ... Int64 6
}

} // namespace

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
void XaQuorvsIndicatorPrivate::showDisplay(int displayMode, const QString &displayed,
                                           const QString &text)
{
    if (displayMode != mode)
        clearLine();
    showLine(text);
    mode = displayMode;
    publish(text, displayed);
}

void XaQuorvsIndicatorPrivate::showDisplay(int displayMode, const QString &displayed)
{
    showDisplay(displayMode, displayed, XaQuorvsText::WithUnits(displayed, units));
}

QString XaQuorvsIndicatorPrivate::decimalText(const QString &text) const
{
    return digitGrouping ? XaQuorvsText::GroupFigures(text, QLocale().groupSeparator()) : text;
}

void XaQuorvsIndicatorPrivate::showFloating(const XaQuorvsExtended &value)
{
    XaQuorvsText::NumberFormat format;
    format.notation = XaQuorvsText::Notation(notation);
    format.decimals = decimals;
    format.significantFigures = significantFigures;
    const XaQuorvsText::DisplayLines lines = XaQuorvsText::FloatingDisplay(value, format, units);
    showDisplay(FloatingMode, lines.displayed, lines.line);
}

void XaQuorvsIndicatorPrivate::showInteger(qint64 value)
{
    if (kind == XaQuorvsIndicator::Text) {
        showDisplay(TextMode, decimalText(QString::number(value)));
    } else if (kind == XaQuorvsIndicator::Extended) {
        showFloating(XaQuorvsConversion::fromInteger(value));
    } else {
        QString out;
        XaQuorvsText::IntegerDisplay(*integerKind(kind), quint8(radix), value, out);
        showDisplay(integerMode(kind), radix == XaQuorvsIndicator::Decimal ? decimalText(out) : out);
    }
}

void XaQuorvsIndicatorPrivate::showUnsigned(quint64 value)
{
    if (value <= quint64(std::numeric_limits<qint64>::max()))
        showInteger(qint64(value));
    else if (kind == XaQuorvsIndicator::Text)
        showDisplay(TextMode, decimalText(QString::number(value)));
    else if (kind == XaQuorvsIndicator::Extended)
        showFloating(XaQuorvsConversion::fromUnsigned(value));
    else
        showDisplay(integerMode(kind), QStringLiteral("out range"));   // above every range
}

void XaQuorvsIndicatorPrivate::showHeld()
{
    switch (held.type) {
    case Value::Nothing:
        break;
    case Value::Integer:
        showInteger(held.integer);
        break;
    case Value::Unsigned:
        showUnsigned(held.unsignedInteger);
        break;
    case Value::Floating:
        showFloating(held.floating);
        break;
    case Value::Text:
        showDisplay(TextMode, held.text);
        break;
    }
}

// ---------------------------------------------------------------------------
// Values from any thread

int XaQuorvsIndicatorPrivate::deliveryEventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

bool XaQuorvsIndicatorPrivate::onGuiThread() const
{
    return QThread::currentThread() == q->thread();
}

void XaQuorvsIndicatorPrivate::give(Value value)
{
    if (onGuiThread()) {
        {
            // A value still waiting from another thread is older: drop it.
            const std::lock_guard<std::mutex> lock(inboxMutex);
            inbox.type = Value::Nothing;
        }
        held = std::move(value);
        valueArrived();
        return;
    }
    bool post = false;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex);
        inbox = std::move(value);
        post = !inboxPosted;
        inboxPosted = true;
    }
    // One delivery at a time: until the GUI thread has taken the value,
    // later values only replace it.
    // What this call reads of the widget it reads before the posting, which
    // orders all of it before the GUI thread's handling of the delivery.
    if (post) {
        XaQuorvsIndicator *const receiver = q;
        auto *delivery = new QEvent(QEvent::Type(deliveryEventType()));
        postingEvent(receiver);
        QCoreApplication::postEvent(receiver, delivery);
    }
}

bool XaQuorvsIndicatorPrivate::valueWaiting()
{
    const std::lock_guard<std::mutex> lock(inboxMutex);
    return inboxPosted;
}

// On the GUI thread: the latest value from other threads, if any.
void XaQuorvsIndicatorPrivate::takeInbox()
{
    Value value;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex);
        inboxPosted = false;
        if (inbox.type == Value::Nothing)
            return;
        value = std::move(inbox);
        inbox = Value();
    }
    held = std::move(value);
    valueArrived();
}

// ---------------------------------------------------------------------------
// Stale, disconnected, limits

// Any value ends the stale and the disconnected state and starts the stale
// time again; then the line shows it, with the states it has now.
void XaQuorvsIndicatorPrivate::valueArrived()
{
    sinceValue.start();
    if (staleTimeout > 0 && !staleTimer.isActive())
        staleTimer.start(staleTimeout);
    setStale(false);
    setConnected(true);
    updateLimit();
    showHeld();
}

// The stale timer runs from the first value after it was started, not from
// the last, so that a busy feed never restarts it: on time-out it waits for
// the rest of the period since the last value.
void XaQuorvsIndicatorPrivate::checkStale()
{
    if (staleTimeout <= 0)
        return;
    const qint64 left = staleTimeout - sinceValue.elapsed();
    if (left > 0) {
        staleTimer.start(int(left));
    } else {
        setStale(true);
        requestDraw();
    }
}

void XaQuorvsIndicatorPrivate::setStale(bool isStale)
{
    if (stale == isStale)
        return;
    stale = isStale;
    stateChanged();
    Q_EMIT q->staleChanged(stale);
}

void XaQuorvsIndicatorPrivate::setConnected(bool isConnected)
{
    if (connected == isConnected)
        return;
    connected = isConnected;
    stateChanged();
    Q_EMIT q->connectedChanged(connected);
}

namespace {

// The number a held value stands for; false for a text or nothing.
bool numberOf(const XaQuorvsIndicatorPrivate::Value &value, XaQuorvsExtended &number)
{
    using Value = XaQuorvsIndicatorPrivate::Value;
    switch (value.type) {
    case Value::Integer:
        number = XaQuorvsConversion::fromInteger(value.integer);
        return true;
    case Value::Unsigned:
        number = XaQuorvsConversion::fromUnsigned(value.unsignedInteger);
        return true;
    case Value::Floating:
        number = value.floating;
        return true;
    default:
        return false;
    }
}

// An 80-bit value ordered exactly, as sign, binary exponent and a
// significand with its top bit set; NaNs (and the invalid encodings the
// display shows as NaN) are unordered.
struct Ordered
{
    bool nan = false;
    bool negative = false;
    bool zero = false;
    int exponent = 0;
    quint64 significand = 0;
};

Ordered ordered(const XaQuorvsExtended &v)
{
    Ordered o;
    const int field = v.signExponent & 0x7FFF;
    o.negative = (v.signExponent & 0x8000) != 0;
    if (field == 0x7FFF) {
        // Infinity only with the integer bit alone; everything else is NaN.
        o.nan = v.significand != (quint64(1) << 63);
        o.exponent = 1 << 20;
        o.significand = v.significand;
        return o;
    }
    if (v.significand == 0) {
        o.zero = true;
        return o;
    }
    const int shift = qCountLeadingZeroBits(v.significand);
    o.exponent = qMax(field, 1) - shift;   // exponent field 0 scales as 1
    o.significand = v.significand << shift;
    return o;
}

// -1, 0 or 1 as a is below, equal to or above b; 2 when unordered.
int compare(const XaQuorvsExtended &a, const XaQuorvsExtended &b)
{
    const Ordered x = ordered(a);
    const Ordered y = ordered(b);
    if (x.nan || y.nan)
        return 2;
    if (x.zero && y.zero)
        return 0;
    const int xs = x.zero ? 0 : (x.negative ? -1 : 1);
    const int ys = y.zero ? 0 : (y.negative ? -1 : 1);
    if (xs != ys)
        return xs < ys ? -1 : 1;
    int magnitude = 0;
    if (x.exponent != y.exponent)
        magnitude = x.exponent < y.exponent ? -1 : 1;
    else if (x.significand != y.significand)
        magnitude = x.significand < y.significand ? -1 : 1;
    return xs < 0 ? -magnitude : magnitude;
}

} // namespace

void XaQuorvsIndicatorPrivate::updateLimit()
{
    XaQuorvsExtended number{0, 0};
    Limit now = Limit::Within;
    if (numberOf(held, number)) {
        if (!std::isnan(highLimit) && compare(number, XaQuorvsConversion::fromDouble(highLimit)) == 1)
            now = Limit::AboveHigh;
        else if (!std::isnan(lowLimit) && compare(number, XaQuorvsConversion::fromDouble(lowLimit)) == -1)
            now = Limit::BelowLow;
    }
    if (now == limit)
        return;
    limit = now;
    stateChanged();
}

// A state began or ended: the picture is to be drawn again, and assistive
// technology is told.
void XaQuorvsIndicatorPrivate::stateChanged()
{
    looksChanged = true;
    if (QAccessible::isActive()) {
        QAccessibleEvent event(q, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QString XaQuorvsIndicatorPrivate::stateDescription() const
{
    QStringList parts;
    if (!connected)
        parts << XaQuorvsIndicator::tr("disconnected: the value is not live");
    else if (stale)
        parts << XaQuorvsIndicator::tr("stale: no new value for %n ms", nullptr, staleTimeout);
    if (limit == Limit::AboveHigh)
        parts << XaQuorvsIndicator::tr("above the high limit %1").arg(QLocale().toString(highLimit));
    else if (limit == Limit::BelowLow)
        parts << XaQuorvsIndicator::tr("below the low limit %1").arg(QLocale().toString(lowLimit));
    return parts.join(QStringLiteral("; "));
}
