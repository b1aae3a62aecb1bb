// SPDX-License-Identifier: MIT
#include "XaQuorvsReadout_p.h"

#include "XaQuorvsConversion_p.h"
#include "XaQuorvsTranslations_p.h"

#include <QLocale>
#include <QThread>
#include <QUrl>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using XaQuorvsText::DisplayMode;
using XaQuorvsText::Reading;

Reading readingOf(double value)
{
    return XaQuorvsText::Read(XaQuorvsConversion::fromDouble(value));
}

// "dec : ", "hex : " or "bit : ", as the number displays start.
constexpr qsizetype RadixPrefixLength = 6;

bool hasRadixPrefix(const QString &displayed)
{
    const QStringView view(displayed);
    if (view.size() < RadixPrefixLength || view.mid(3, 3) != QLatin1String(" : "))
        return false;
    const QStringView radix = view.left(3);
    return radix == QLatin1String("dec") || radix == QLatin1String("hex")
           || radix == QLatin1String("bit");
}

bool sameLimit(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// A whole number within the 64-bit range, as the QVariant rule reads one.
bool wholeNumber(double number, qint64 *whole)
{
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (!(number >= -limit && number < limit) || std::trunc(number) != number)
        return false;
    *whole = qint64(number);
    return true;
}

// Sets one setting; false when nothing changed.
template <typename T> bool change(T &setting, const T &value)
{
    if (setting == value)
        return false;
    setting = value;
    return true;
}

}   // namespace

XaQuorvsReadout::XaQuorvsReadout(XaQuorvsReadoutFace *readoutFace, const QFont &font,
                                 QObject *parent)
    : QObject(parent),
      face(readoutFace),
      clock(XaQuorvsRefreshClock::ofThisThread()),
      lazyPictures(readoutFace->picturesWhenPainted()),
      lateChanges(readoutFace->changesWhenPainted()),
      low(std::numeric_limits<double>::quiet_NaN()),
      high(std::numeric_limits<double>::quiet_NaN()),
      lowReading(readingOf(low)),
      highReading(readingOf(high)),
      pic(font)
{
    currentLook = defaultLook();
    staleTimer.setSingleShot(true);
    connect(&staleTimer, &QTimer::timeout, this, &XaQuorvsReadout::checkStale);
    sinceValue.start();
    XaQuorvsLoadTranslations();   // for stateDescription() and the faces' texts
}

XaQuorvsReadout::~XaQuorvsReadout()
{
    unbind();
    clock->forget(this);
}

const XaQuorvsLook &XaQuorvsReadout::defaultLook()
{
    static const XaQuorvsLook look = [] {
        XaQuorvsLook l;
        l.background = QColor(90, 120, 150);
        l.text = QColor(0, 255, 255);
        l.alarmBackground = QColor(160, 0, 0);
        l.alarmText = QColor(255, 255, 0);
        return l;
    }();
    return look;
}

// ---------------------------------------------------------------------------
// Values as the faces give them

XaQuorvsReadout::Value XaQuorvsReadout::Value::ofInteger(qint64 value)
{
    Value v;
    v.type = Integer;
    v.integer = value;
    return v;
}

XaQuorvsReadout::Value XaQuorvsReadout::Value::ofUnsigned(quint64 value)
{
    Value v;
    v.type = Unsigned;
    v.unsignedInteger = value;
    return v;
}

XaQuorvsReadout::Value XaQuorvsReadout::Value::ofFloating(const XaQuorvsExtended &value)
{
    Value v;
    v.type = Floating;
    v.floating = value;
    return v;
}

XaQuorvsReadout::Value XaQuorvsReadout::Value::ofDouble(double value)
{
    return ofFloating(XaQuorvsConversion::fromDouble(value));
}

XaQuorvsReadout::Value XaQuorvsReadout::Value::ofText(const QString &text)
{
    Value v;
    v.type = Text;
    v.text = text;
    return v;
}

void XaQuorvsReadout::giveVariant(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (!value.isValid() || type.id() == QMetaType::Nullptr) {
        reset();
        return;
    }
    qint64 whole = 0;
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        give(Value::ofInteger(value.toLongLong()));
        break;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        give(Value::ofUnsigned(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        if (wholeNumber(value.toDouble(), &whole))
            give(Value::ofInteger(whole));
        else
            give(Value::ofDouble(value.toDouble()));
        break;
    default:
        give(Value::ofText(value.toString()));
        break;
    }
}

// ---------------------------------------------------------------------------
// Values from any thread

void XaQuorvsReadout::give(Value value)
{
    if (QThread::currentThread() == thread()) {
        {
            // A value still waiting from another thread is older: drop it.
            const std::lock_guard<std::mutex> lock(inboxMutex);
            inbox.type = Value::Nothing;
        }
        held = std::move(value);
        valueArrived();
        return;
    }
    bool tell = false;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex);
        inbox = std::move(value);
        inboxFromChannel = false;
        tell = !inboxWatched;
        inboxWatched = true;
    }
    // Until the readout's thread has taken the value, later values only
    // replace it: one delivery at a time, and none while the readout takes
    // a value at each refresh. The clock wakes the readout's thread once
    // for the values of every readout that got one meanwhile.
    if (tell)
        clock->deliver(this);
}

void XaQuorvsReadout::scheduleRefresh()
{
    const qint64 period = refreshPeriod();
    if (period <= 0) {
        refresh();
        return;
    }
    const qint64 now = clock->now();
    if (drawnAt >= 0 && now - drawnAt < period) {
        clock->wait(this, drawnAt + period, period);
        return;
    }
    // Due now; where other readouts wait for a tick within half the period,
    // this one joins them, so that they are drawn and painted in one pass. A
    // later tick is most often one that readouts of the same burst of values
    // set up as they were drawn a moment ago: waiting for it would hold the
    // rest of the burst back a whole period.
    const qint64 tick = clock->nextTick();
    if (tick > now && tick - now <= period / 2)
        clock->wait(this, tick, period);
    else
        refresh();
}

// ---------------------------------------------------------------------------
// Channels

// What a channel's writers call: it hands values and states to the readout's
// inbox, never to the readout itself, and stops reaching the readout once
// detached. A writer that took the channel's observers before the readout
// left it may still call; it then finds no readout.
class XaQuorvsReadout::ChannelTap final : public XaQuorvsChannelObserver
{
public:
    ChannelTap(XaQuorvsReadout *owner, const XaQuorvsChannel *channel)
        : readout(owner), channel(channel)
    {}

    void channelValueChanged(const XaQuorvsChannelValue &value) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (readout)
            readout->postChannelValue(value);
    }
    // The state is read again from the channel as it reaches the inbox:
    // the calls of two writers, or a call and the readout's own first read,
    // may come in either order, and the last must carry the newest state.
    void channelStateChanged(bool, const QString &) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (readout)
            readout->postChannelState(*channel);
    }
    void detach()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        readout = nullptr;
    }

private:
    std::mutex mutex;
    XaQuorvsReadout *readout;   // guarded by mutex
    // Alive while it calls its observers.
    const XaQuorvsChannel *const channel;
};

namespace {

XaQuorvsReadout::Value readoutValueOf(const XaQuorvsChannelValue &value)
{
    XaQuorvsReadout::Value v;
    v.type = XaQuorvsReadout::Value::Type(value.type);
    v.integer = value.integer;
    v.unsignedInteger = value.unsignedInteger;
    v.floating = value.floating;
    v.text = value.text;
    return v;
}

static_assert(int(XaQuorvsReadout::Value::Text) == int(XaQuorvsChannelValue::Text)
                  && int(XaQuorvsReadout::Value::Floating) == int(XaQuorvsChannelValue::Floating)
                  && int(XaQuorvsReadout::Value::Unsigned) == int(XaQuorvsChannelValue::Unsigned)
                  && int(XaQuorvsReadout::Value::Integer) == int(XaQuorvsChannelValue::Integer),
              "one numbering of the kinds of value");

}   // namespace

void XaQuorvsReadout::postChannelValue(const XaQuorvsChannelValue &value)
{
    if (value.type == XaQuorvsChannelValue::Nothing)
        return;
    bool tell = false;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex);
        if (value.arrived < newestArrival)
            return;
        newestArrival = value.arrived;
        inbox = readoutValueOf(value);
        inboxFromChannel = true;
        tell = !inboxWatched;
        inboxWatched = true;
    }
    postTell(tell);
}

void XaQuorvsReadout::postChannelState(const XaQuorvsChannel &channel)
{
    bool tell = false;
    {
        // Read under the inbox's lock: a change made after the read is
        // handed over after this one, so the newer state is the one kept.
        const std::lock_guard<std::mutex> lock(inboxMutex);
        stateWaiting = true;
        waitingConnected = channel.isConnected();
        waitingError = channel.errorString();
        tell = !inboxWatched;
        inboxWatched = true;
    }
    postTell(tell);
}

// Even on the readout's own thread a channel's value waits for the clock's
// delivery: the writer may be inside a call that the readout's signals
// would reenter.
void XaQuorvsReadout::postTell(bool tell)
{
    if (tell)
        clock->deliver(this);
}

bool XaQuorvsReadout::setChannel(const QString &address)
{
    if (address == boundAddress)
        return false;
    unbind();
    boundAddress = address;
    if (!address.isEmpty()) {
        boundChannel = XaQuorvsChannel::open(address);
        tap = std::make_shared<ChannelTap>(this, boundChannel.get());
        {
            const std::lock_guard<std::mutex> lock(inboxMutex);
            newestArrival = {};
        }
        boundChannel->addObserver(tap);
        // What the channel holds now shows at once; what its writers hand
        // over from here on comes through the inbox.
        const XaQuorvsChannelValue latest = boundChannel->value();
        postChannelState(*boundChannel);
        postChannelValue(latest);
        tell(XaQuorvsReadoutFace::Change::Channel);
        refresh();
    } else {
        applyChannelState(true, QString());
        tell(XaQuorvsReadoutFace::Change::Channel);
        requestDraw();
    }
    return true;
}

void XaQuorvsReadout::unbind()
{
    if (!tap)
        return;
    tap->detach();
    boundChannel->removeObserver(tap.get());
    tap.reset();
    boundChannel.reset();
    // Nothing of the channel shows once unbound.
    const std::lock_guard<std::mutex> lock(inboxMutex);
    stateWaiting = false;
    if (inboxFromChannel)
        inbox = Value();
}

void XaQuorvsReadout::applyChannelState(bool connected, const QString &error)
{
    const bool errorChanged = change(channelErrorText, error);
    channelConnected = connected && error.isEmpty();
    updateConnected(channelConnected);
    if (errorChanged)
        stateChanged();
}

QString XaQuorvsReadout::channelDescription() const
{
    if (boundAddress.isEmpty())
        return QString();
    const QUrl url(boundAddress);
    const QString shown = url.isValid() ? url.toDisplayString(QUrl::RemovePassword) : boundAddress;
    QString state = !channelErrorText.isEmpty() ? tr("error: %1").arg(channelErrorText)
                    : channelConnected          ? tr("connected")
                                                : tr("disconnected");
    if (channelConnected && currentLook.stale)
        state = tr("stale");
    return tr("%1 (%2)").arg(shown, state);
}

bool XaQuorvsReadout::valueWaiting()
{
    const std::lock_guard<std::mutex> lock(inboxMutex);
    return inboxWatched;
}

// True if a value or a channel's state was waiting; it is shown.
bool XaQuorvsReadout::takeInbox()
{
    Value value;
    bool state = false;
    bool connected = true;
    QString error;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex);
        if (stateWaiting) {
            state = true;
            stateWaiting = false;
            connected = waitingConnected;
            error = std::move(waitingError);
            waitingError.clear();
        }
        if (inbox.type == Value::Nothing) {
            inboxWatched = false;
            if (!state)
                return false;
        } else {
            value = std::move(inbox);
            inbox = Value();
            // With a refresh rate, the next value is taken at the next
            // refresh: the threads that give values need not wake this one.
            inboxWatched = refreshRate > 0;
        }
    }
    if (state)
        applyChannelState(connected, error);
    if (value.type != Value::Nothing) {
        held = std::move(value);
        valueArrived();
    }
    return true;
}

void XaQuorvsReadout::refresh()
{
    refreshing = true;
    takeInbox();   // shows the value; its drawing is due now
    refreshing = false;
    const qint64 drawnBefore = drawnAt;
    if (drawingDue())
        drawNow(false);
    if (drawnAt != drawnBefore)
        return;   // the drawing waits for the next value itself
    // Watched for the next value: back at the next refresh.
    const qint64 period = refreshPeriod();
    if (period > 0 && valueWaiting()) {
        const qint64 now = clock->now();
        const qint64 next = (drawnAt >= 0 ? drawnAt : now) + period;
        clock->wait(this, next > now ? next : now + period, period);
    }
}

void XaQuorvsReadout::reset()
{
    held = Value();
    heldIsNumber = false;
    readingDue = false;
    readingOfHeld = Reading();
    updateLimit();
    mode = DisplayMode::None;
    line = QStringLiteral(" ");
    if (lazyPictures) {
        restartPending = true;
        pictureLined = true;
        requestDraw();
    } else {
        drawLine(pic.restart(line));
    }
    publish(QString(), QString());
}

// ---------------------------------------------------------------------------
// The line for a value

// Any value ends the stale and the disconnected state and starts the stale
// time again; then the line shows it, with the states it has now.
void XaQuorvsReadout::valueArrived()
{
    // The stale time counts only while there is one (setStaleTimeout()
    // starts it afresh).
    if (staleMilliseconds > 0) {
        sinceValue.start();
        if (!staleTimer.isActive())
            staleTimer.start(staleMilliseconds);
    }
    // The number is read once, for the limits and for the text, and only
    // where one of them needs it (heldReading()).
    heldIsNumber = held.type == Value::Integer || held.type == Value::Unsigned
                   || held.type == Value::Floating;
    readingDue = heldIsNumber;
    setStale(false);
    // A value connects the readout again, unless its channel says it is
    // not live.
    updateConnected(boundAddress.isEmpty() || channelConnected);
    updateLimit();
    showHeld();
}

void XaQuorvsReadout::showHeld()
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
        showFloating(heldReading());
        break;
    case Value::Text:
        showDisplay(DisplayMode::Text, held.text);
        break;
    }
}

QString XaQuorvsReadout::decimalText(const QString &text) const
{
    return grouping ? XaQuorvsText::GroupFigures(text, QLocale().groupSeparator()) : text;
}

void XaQuorvsReadout::showFloating(const Reading &reading)
{
    const XaQuorvsText::DisplayLines lines = XaQuorvsText::FloatingDisplay(reading, format,
                                                                           unitsText);
    showDisplay(DisplayMode::Extended, lines.displayed, lines.line);
}

void XaQuorvsReadout::showInteger(qint64 value)
{
    if (integerMode == DisplayMode::Text) {
        showDisplay(DisplayMode::Text, decimalText(QString::number(value)));
    } else if (integerMode == DisplayMode::Extended) {
        showFloating(heldReading());   // the integer's own reading
    } else {
        QString out;
        XaQuorvsText::IntegerDisplay(*XaQuorvsText::IntegerKindOf(integerMode), quint8(radixCode),
                                     value, out);
        showDisplay(integerMode, radixCode == XaQuorvs::Radix::Decimal ? decimalText(out) : out);
    }
}

void XaQuorvsReadout::showUnsigned(quint64 value)
{
    if (value <= quint64(std::numeric_limits<qint64>::max()))
        showInteger(qint64(value));
    else if (integerMode == DisplayMode::Text)
        showDisplay(DisplayMode::Text, decimalText(QString::number(value)));
    else if (integerMode == DisplayMode::Extended)
        showFloating(heldReading());
    else
        showDisplay(integerMode, QStringLiteral("out range"));   // above every range
}

void XaQuorvsReadout::showDisplay(DisplayMode displayMode, const QString &displayed)
{
    showDisplay(displayMode, displayed, XaQuorvsText::WithUnits(displayed, unitsText));
}

void XaQuorvsReadout::showDisplay(DisplayMode displayMode, const QString &displayed,
                                  const QString &text)
{
    if (!prefixShown && displayMode != DisplayMode::Text && hasRadixPrefix(displayed)) {
        showLine(displayMode, displayed.mid(RadixPrefixLength), text.mid(RadixPrefixLength));
        return;
    }
    showLine(displayMode, displayed, text);
}

void XaQuorvsReadout::showLine(DisplayMode displayMode, const QString &displayed,
                               const QString &text)
{
    line = text;
    if (lazyPictures) {
        restartPending = restartPending || displayMode != mode;
        pictureLined = true;
        requestDraw();
    } else {
        drawLine(displayMode != mode ? pic.restart(line) : pic.fit(line));
    }
    mode = displayMode;
    publish(text, displayed);
}

void XaQuorvsReadout::publish(const QString &text, const QString &displayed)
{
    const bool textChange = text != shownText;
    const bool valueChange = displayed != shownValue;
    shownText = text;
    shownValue = displayed;
    if (textChange)
        tell(XaQuorvsReadoutFace::Change::Text);
    if (valueChange)
        tell(XaQuorvsReadoutFace::Change::DisplayedValue);
}

// ---------------------------------------------------------------------------
// Settings of the line

bool XaQuorvsReadout::setUnits(const QString &units)
{
    if (!change(unitsText, units))
        return false;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::Units);
    return true;
}

bool XaQuorvsReadout::setKind(XaQuorvs::Kind kind)
{
    if (!XaQuorvs::isValid(kind) || !change(integerMode, XaQuorvsText::DisplayModeOf(kind)))
        return false;
    // A new kind starts afresh from the minimum size.
    mode = DisplayMode::None;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::Kind);
    return true;
}

bool XaQuorvsReadout::setRadix(XaQuorvs::Radix radix)
{
    if (!XaQuorvs::isValid(radix) || !change(radixCode, radix))
        return false;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::Radix);
    return true;
}

bool XaQuorvsReadout::setNotation(XaQuorvs::Notation notation)
{
    if (!XaQuorvs::isValid(notation) || !change(format.notation, notation))
        return false;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::Notation);
    return true;
}

bool XaQuorvsReadout::setDecimals(int decimals)
{
    if (!change(format.decimals, qBound(0, decimals, XaQuorvsText::MaxDecimals)))
        return false;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::Decimals);
    return true;
}

bool XaQuorvsReadout::setSignificantFigures(int figures)
{
    if (!change(format.significantFigures, qBound(XaQuorvsText::MinSignificantFigures, figures,
                                                  XaQuorvsText::MaxSignificantFigures)))
        return false;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::SignificantFigures);
    return true;
}

bool XaQuorvsReadout::setDigitGrouping(bool on)
{
    if (!change(grouping, on))
        return false;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::DigitGrouping);
    return true;
}

bool XaQuorvsReadout::setPrefixVisible(bool visible)
{
    if (!change(prefixShown, visible))
        return false;
    showHeld();
    tell(XaQuorvsReadoutFace::Change::PrefixVisible);
    return true;
}

// ---------------------------------------------------------------------------
// Settings of the look

// The colours and the frame a person chooses show at once; the alarm
// colours with the next drawing the rate allows.
bool XaQuorvsReadout::setTextColor(const QColor &color)
{
    if (!change(currentLook.text, color))
        return false;
    looksChanged = true;
    redraw();
    tell(XaQuorvsReadoutFace::Change::TextColor);
    return true;
}

bool XaQuorvsReadout::setBackgroundColor(const QColor &color)
{
    if (!change(currentLook.background, color))
        return false;
    looksChanged = true;
    redraw();
    tell(XaQuorvsReadoutFace::Change::BackgroundColor);
    return true;
}

bool XaQuorvsReadout::setAlarmTextColor(const QColor &color)
{
    if (!change(currentLook.alarmText, color))
        return false;
    looksChanged = true;
    requestDraw();
    tell(XaQuorvsReadoutFace::Change::AlarmTextColor);
    return true;
}

bool XaQuorvsReadout::setAlarmBackgroundColor(const QColor &color)
{
    if (!change(currentLook.alarmBackground, color))
        return false;
    looksChanged = true;
    requestDraw();
    tell(XaQuorvsReadoutFace::Change::AlarmBackgroundColor);
    return true;
}

bool XaQuorvsReadout::setFrameStyle(XaQuorvs::FrameStyle style)
{
    if (!XaQuorvs::isValid(style) || !change(currentLook.frame, style))
        return false;
    looksChanged = true;
    redraw();
    tell(XaQuorvsReadoutFace::Change::FrameStyle);
    return true;
}

// ---------------------------------------------------------------------------
// Sizing and drawing

void XaQuorvsReadout::applySize()
{
    face->pictureResizing();
    pic.resizeImage(face->devicePixelRatio(), currentLook.background);
    face->pictureResized(pic.size());
}

bool XaQuorvsReadout::setFont(const QFont &font)
{
    if (font == pic.font())
        return false;
    pic.setFont(font);
    if (pic.restart(line))
        applySize();
    looksChanged = true;
    redraw();
    return true;
}

void XaQuorvsReadout::adoptPixelRatio()
{
    const qreal ratio = face->devicePixelRatio();
    if (pic.image().isNull() || pic.image().devicePixelRatio() == ratio)
        return;
    pic.resizeImage(ratio, currentLook.background);
    redraw();
}

void XaQuorvsReadout::drawLine(bool resized)
{
    if (resized) {
        applySize();
        redraw();   // a picture of a new size is drawn at once, never empty
    } else {
        requestDraw();
    }
}

void XaQuorvsReadout::showLineNow(const QString &text)
{
    line = text;
    if (pic.fit(line))
        applySize();
    drawNow(false);
}

void XaQuorvsReadout::clearLineNow()
{
    line = QStringLiteral(" ");
    requestSize(pic.minContentWidth(), pic.minContentHeight());
    drawNow(false);
}

void XaQuorvsReadout::requestSize(int width, int height)
{
    if (pic.request(width, height))
        applySize();
}

void XaQuorvsReadout::redraw()
{
    drawNow(true);
}

void XaQuorvsReadout::drawNow(bool whole)
{
    if (lazyPictures) {
        // Only noted: fitted, compared and drawn when the face paints. A
        // picture never sized (no line yet) stays without pixels.
        if (!pictureLined)
            return;
        face->pictureDrawing();
        restartDrawn = restartDrawn || restartPending;
        restartPending = false;
        pictureDue = true;
        wholePending = wholePending || whole || looksChanged;
        // The picture as last fitted (its fields are not touched here: a
        // row out of view keeps them out of the processor's cache).
        lastChange = QRect(QPoint(0, 0), fittedSize);
    } else {
        if (pic.image().isNull())
            return;
        face->pictureDrawing();
        if (lateChanges) {
            // Compared with the pixels and drawn in drawnImage().
            pictureDue = true;
            wholePending = wholePending || whole || looksChanged;
            dueLook = currentLook;
            lastChange = QRect(QPoint(0, 0), pic.size());
        } else {
            lastChange = pic.change(line, currentLook, whole || looksChanged);
            if (!face->drawsWhenPainted())
                pic.drawPending();
        }
    }
    drawnLine = line;
    looksChanged = false;
    drawnAt = clock->now();
    // The drawing that waited for the rate happens now. A value from
    // another thread that waits keeps its turn, one period from this
    // drawing: no later delivery would take it.
    const qint64 period = refreshPeriod();
    if (period > 0 && valueWaiting())
        clock->wait(this, drawnAt + period, period);
    else
        clock->stopWaiting(this);
    face->pictureDrawn(lastChange);
    // A screen reader reads what the picture shows, so it hears at most one
    // change a refresh period; the blank of an empty readout is no line.
    const QString &read = line == QLatin1String(" ") ? QString() : line;
    if (read != spoken) {
        const QString before = std::exchange(spoken, read);
        face->spokenLineChanged(before);
    }
}

const QImage &XaQuorvsReadout::drawnImage(QRect *drawn)
{
    if (lazyPictures && pictureLined) {
        fitPicture();
        if (pic.resizeImage(face->devicePixelRatio(), currentLook.background)) {
            face->pictureResized(pic.size());
            pictureDue = true;
            wholePending = true;
        }
    }
    if (pictureDue && (lateChanges || (lazyPictures && pictureLined))) {
        // A change that waited for the painting is compared in the look
        // drawNow() noted it in; a picture that waited is drawn in the look
        // of now.
        pic.change(drawnLine, lateChanges ? dueLook : currentLook, wholePending);
        pictureDue = false;
        wholePending = false;
    }
    const QRect area = pic.drawPending();
    if (drawn)
        *drawn = area;
    return pic.image();
}

void XaQuorvsReadout::fitPicture()
{
    if (!lazyPictures || (!restartDrawn && drawnLine == fittedLine))
        return;
    if (restartDrawn ? pic.restart(drawnLine) : pic.fit(drawnLine))
        wholePending = true;
    restartDrawn = false;
    fittedLine = drawnLine;
    fittedSize = pic.size();
}

void XaQuorvsReadout::releasePicture()
{
    pic.releaseImage();
    pictureDue = true;
    wholePending = true;
}

void XaQuorvsReadout::requestDraw()
{
    if (!drawingDue() || refreshing)
        return;
    const qint64 period = refreshPeriod();
    if (period <= 0 || drawnAt < 0 || clock->now() - drawnAt >= period)
        drawNow(false);
    else
        clock->wait(this, drawnAt + period, period);
}

qint64 XaQuorvsReadout::refreshPeriod() const
{
    return refreshRate > 0 ? 1000 / refreshRate : 0;
}

bool XaQuorvsReadout::setMaximumRefreshRate(int rate)
{
    if (!change(refreshRate, qMax(rate, 0)))
        return false;
    scheduleRefresh();
    tell(XaQuorvsReadoutFace::Change::MaximumRefreshRate);
    return true;
}

// ---------------------------------------------------------------------------
// Stale, disconnected, limits

bool XaQuorvsReadout::setStaleTimeout(int milliseconds)
{
    if (!change(staleMilliseconds, qMax(milliseconds, 0)))
        return false;
    sinceValue.start();
    staleTimer.stop();
    if (staleMilliseconds > 0)
        staleTimer.start(staleMilliseconds);
    setStale(false);
    requestDraw();
    tell(XaQuorvsReadoutFace::Change::StaleTimeout);
    return true;
}

// The stale timer runs from the first value after it was started, not from
// the last, so that a busy feed never restarts it: on time-out it waits for
// the rest of the period since the last value.
void XaQuorvsReadout::checkStale()
{
    if (staleMilliseconds <= 0)
        return;
    const qint64 left = staleMilliseconds - sinceValue.elapsed();
    if (left > 0) {
        staleTimer.start(int(left));
    } else {
        setStale(true);
        requestDraw();
    }
}

void XaQuorvsReadout::setStale(bool isStale)
{
    if (!change(currentLook.stale, isStale))
        return;
    stateChanged();
    tell(XaQuorvsReadoutFace::Change::Stale);
}

void XaQuorvsReadout::setConnected(bool isConnected)
{
    updateConnected(isConnected);
    requestDraw();
}

void XaQuorvsReadout::updateConnected(bool isConnected)
{
    if (!change(currentLook.connected, isConnected))
        return;
    stateChanged();
    tell(XaQuorvsReadoutFace::Change::Connected);
}

bool XaQuorvsReadout::setLowLimit(double limit)
{
    if (sameLimit(limit, low))
        return false;
    low = limit;
    lowReading = readingOf(limit);
    updateLimit();
    requestDraw();
    tell(XaQuorvsReadoutFace::Change::LowLimit);
    return true;
}

bool XaQuorvsReadout::setHighLimit(double limit)
{
    if (sameLimit(limit, high))
        return false;
    high = limit;
    highReading = readingOf(limit);
    updateLimit();
    requestDraw();
    tell(XaQuorvsReadoutFace::Change::HighLimit);
    return true;
}

void XaQuorvsReadout::clearLimits()
{
    setLowLimit(std::numeric_limits<double>::quiet_NaN());
    setHighLimit(std::numeric_limits<double>::quiet_NaN());
}

const XaQuorvsText::Reading &XaQuorvsReadout::heldReading()
{
    if (readingDue) {
        XaQuorvsExtended number{0, 0};
        if (held.type == Value::Integer)
            number = XaQuorvsConversion::fromInteger(held.integer);
        else if (held.type == Value::Unsigned)
            number = XaQuorvsConversion::fromUnsigned(held.unsignedInteger);
        else
            number = held.floating;
        readingOfHeld = XaQuorvsText::Read(number);
        readingDue = false;
    }
    return readingOfHeld;
}

// Compares the number as the text reads it: a value that reads "NAN" is
// beyond no limit, and a NaN limit is no limit.
void XaQuorvsReadout::updateLimit()
{
    Limit now = Limit::Within;
    if (heldIsNumber && !(std::isnan(low) && std::isnan(high))) {
        if (XaQuorvsText::Compare(heldReading(), highReading) == 1)
            now = Limit::AboveHigh;
        else if (XaQuorvsText::Compare(heldReading(), lowReading) == -1)
            now = Limit::BelowLow;
    }
    if (change(currentLook.limit, now))
        stateChanged();
}

// A state began or ended: the picture is to be drawn again, and the face
// tells assistive technology.
void XaQuorvsReadout::stateChanged()
{
    looksChanged = true;
    tell(XaQuorvsReadoutFace::Change::States);
}

QString XaQuorvsReadout::stateDescription() const
{
    QStringList parts;
    if (!channelErrorText.isEmpty())
        parts << tr("disconnected: %1").arg(channelErrorText);
    else if (!currentLook.connected)
        parts << tr("disconnected: the value is not live");
    else if (currentLook.stale)
        parts << tr("stale: no new value for %n ms", nullptr, staleMilliseconds);
    if (currentLook.limit == Limit::AboveHigh)
        parts << tr("above the high limit %1").arg(QLocale().toString(high));
    else if (currentLook.limit == Limit::BelowLow)
        parts << tr("below the low limit %1").arg(QLocale().toString(low));
    return parts.join(QStringLiteral("; "));
}

QString XaQuorvsReadout::accessibleDescription(const QString &own) const
{
    const QString states = stateDescription();
    if (states.isEmpty() || own.isEmpty())
        return own + states;
    return own + QStringLiteral("; ") + states;
}
