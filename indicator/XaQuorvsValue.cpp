#include "XaQuorvsIndicator_p.h"

#include "XaQuorvsText_p.h"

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
    switch (held.type) {
    case Value::Nothing:
        break;
    case Value::Integer:
        showInteger(held.integer);
        break;
    case Value::Unsigned:
        if (held.unsignedInteger <= quint64(std::numeric_limits<qint64>::max()))
            showInteger(qint64(held.unsignedInteger));
        else if (kind == XaQuorvsIndicator::Text)
            showDisplay(TextMode, QString::number(held.unsignedInteger));
        else if (kind == XaQuorvsIndicator::Extended)
            showDisplay(FloatingMode, XaQuorvsText::FloatingDisplay(
                                          static_cast<long double>(held.unsignedInteger)));
        else
            showDisplay(integerMode(kind), QStringLiteral("out range"));   // above every range
        break;
    case Value::Floating:
        showDisplay(FloatingMode, XaQuorvsText::FloatingDisplay(held.floating));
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

// The number a held value stands for, NaN for a text.
long double numberOf(const XaQuorvsIndicatorPrivate::Value &value)
{
    using Value = XaQuorvsIndicatorPrivate::Value;
    switch (value.type) {
    case Value::Integer:
        return static_cast<long double>(value.integer);
    case Value::Unsigned:
        return static_cast<long double>(value.unsignedInteger);
    case Value::Floating:
        return value.floating;
    default:
        return std::numeric_limits<long double>::quiet_NaN();
    }
}

} // namespace

void XaQuorvsIndicatorPrivate::updateLimit()
{
    const long double number = numberOf(held);
    Limit now = Limit::Within;
    if (!std::isnan(highLimit) && number > static_cast<long double>(highLimit))
        now = Limit::AboveHigh;
    else if (!std::isnan(lowLimit) && number < static_cast<long double>(lowLimit))
        now = Limit::BelowLow;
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
