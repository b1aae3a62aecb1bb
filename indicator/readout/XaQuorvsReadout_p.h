// SPDX-License-Identifier: MIT
// The readout without a face: the value it shows and the states of that
// value, the line for it, and the picture of that line. A face (the widget,
// the Qt Quick item) shows the picture and forwards what a person does.
// Not installed.
//
// Threads: give() may be called from any thread, at any rate; everything else
// belongs to the thread the readout lives in (the GUI thread).
#pragma once

#include "XaQuorvsChannel.h"
#include "XaQuorvsDisplayLines_p.h"
#include "XaQuorvsExtended.h"
#include "XaQuorvsPicture_p.h"
#include "XaQuorvsReading_p.h"
#include "XaQuorvsRefreshClock_p.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <mutex>

// What the readout needs of the face that shows it, and the one way it
// tells the face what changed. Every call comes on the readout's thread.
class XaQuorvsReadoutFace
{
public:
    // What changed: a setting (after its setter changed it), the line
    // shown, or a state of the value. The face tells its users, in its
    // own way (a signal, an accessibility event).
    enum class Change {
        Units,
        TextColor,
        BackgroundColor,
        FrameStyle,
        Radix,
        Kind,
        Notation,
        Decimals,
        SignificantFigures,
        DigitGrouping,
        PrefixVisible,
        MaximumRefreshRate,
        StaleTimeout,
        LowLimit,
        HighLimit,
        AlarmTextColor,
        AlarmBackgroundColor,
        // The line shown, with its suffix and without.
        Text,
        DisplayedValue,
        // Each state, and then the description of the states as a whole
        // (stale, connected, a limit).
        Stale,
        Connected,
        States,
        // The address of the channel the readout shows.
        Channel,
    };

    // Device pixels per logical pixel where the face shows the picture.
    virtual qreal devicePixelRatio() const = 0;
    // Around each change of the picture's size (logical pixels).
    virtual void pictureResizing() {}
    virtual void pictureResized(const QSize &size) = 0;
    // Before each drawing, and after it with the area it changed (logical
    // pixels; empty where no pixel changed).
    virtual void pictureDrawing() {}
    virtual void pictureDrawn(const QRect &changed) = 0;
    virtual void changed(Change what) = 0;
    // The line a screen reader reads changed; before is the line it read.
    virtual void spokenLineChanged(const QString &before) { Q_UNUSED(before); }
    // True where the face takes the pixels with XaQuorvsReadout::drawnImage()
    // whenever it paints them: a drawing then only notes what changes, and
    // the pixels are drawn when the face asks for them, so that a picture
    // not painted (a hidden window or tab, a readout scrolled out of view)
    // costs no drawing. False: every drawing is done at once.
    virtual bool drawsWhenPainted() const { return false; }
    // True where the face leaves the picture's size to its painting too
    // (and draws when painted): a new line only notes that the picture is
    // due, the line drawn is fitted and its changes noted when the face
    // asks for the pixels (drawnImage(), or fitPicture() for the size), and
    // the face may let the pixels go while it does not show them
    // (releasePicture()). So a line never painted costs no layout of its
    // glyphs, and the grow-only size follows the lines painted.
    virtual bool picturesWhenPainted() const { return false; }
    // True where the face (drawing when painted) needs what a drawing
    // changed only with the pixels, from drawnImage(): what changed is then
    // worked out once, as the pixels are drawn, against the line drawn last,
    // and not at each drawing noted (pictureDrawn() is told the whole
    // picture). So the glyphs are compared right before they are drawn, and
    // a picture not painted costs no comparison.
    virtual bool changesWhenPainted() const { return false; }

protected:
    ~XaQuorvsReadoutFace() = default;
};

class XAQUORVS_EXPORT XaQuorvsReadout : public QObject
{
    Q_OBJECT

public:
    using DisplayMode = XaQuorvsText::DisplayMode;
    using Limit = XaQuorvsLook::Limit;

    // A value as given to one of the faces' setValue overloads or setText.
    struct Value
    {
        enum Type { Nothing, Integer, Unsigned, Floating, Text };
        Type type = Nothing;
        qint64 integer = 0;
        quint64 unsignedInteger = 0;
        XaQuorvsExtended floating{0, 0};
        QString text;

        static Value ofInteger(qint64 value);
        static Value ofUnsigned(quint64 value);
        static Value ofFloating(const XaQuorvsExtended &value);
        // Every double is an 80-bit value; no long double on the way, whose
        // format differs between platforms.
        static Value ofDouble(double value);
        static Value ofText(const QString &text);
    };

    XaQuorvsReadout(XaQuorvsReadoutFace *face, const QFont &font, QObject *parent = nullptr);
    ~XaQuorvsReadout() override;

    // Takes a value from any thread: on the readout's thread it is shown at
    // once; from another thread it waits, latest only, and one delivery is
    // posted for it.
    void give(Value value);
    // A value as a property of type QVariant takes it: a whole number (of
    // an integer type, or a floating-point one without a fraction within
    // the 64-bit range) as an integer, another number as a floating-point
    // value, anything else as its text; an invalid or null QVariant
    // resets. Any thread but for the reset, which belongs to the
    // readout's thread.
    void giveVariant(const QVariant &value);
    // Back to no value and an empty line at the minimum size.
    void reset();

    // The channel the readout shows: its values come through the inbox and
    // the pacing as values from another thread do, its connection and
    // error set connected (an error shows as disconnected). Another address
    // binds to that channel; an empty one unbinds and keeps the last value
    // shown. The readout's thread only. Deleting the readout, or binding it
    // elsewhere, never waits for a writer of the channel: at most for a
    // hand-over to the inbox in progress.
    const QString &channelAddress() const { return boundAddress; }
    bool setChannel(const QString &address);
    // The channel's error; empty while it has none or no channel is set.
    const QString &channelError() const { return channelErrorText; }
    // The channel's address as it may be shown (without a password), and
    // its state, for a tooltip; empty without a channel.
    QString channelDescription() const;

    // The settings. Each setter tells the face of a change and returns
    // true where the setting changed; a value out of its range is ignored.
    // A setting of the line shows the last value again; a setting of the
    // look draws again.
    const QString &units() const { return unitsText; }
    bool setUnits(const QString &units);
    XaQuorvs::Kind kind() const { return XaQuorvsText::KindOf(integerMode); }
    bool setKind(XaQuorvs::Kind kind);
    XaQuorvs::Radix radix() const { return radixCode; }
    bool setRadix(XaQuorvs::Radix radix);
    const XaQuorvsText::NumberFormat &numberFormat() const { return format; }
    bool setNotation(XaQuorvs::Notation notation);
    bool setDecimals(int decimals);            // clamped to 0..MaxDecimals
    bool setSignificantFigures(int figures);   // clamped to the figures allowed
    bool digitGrouping() const { return grouping; }
    bool setDigitGrouping(bool grouping);
    // Whether the integer and floating-point displays start with their
    // radix ("dec : ", "hex : ", "bit : "); plain text never has one.
    bool prefixVisible() const { return prefixShown; }
    bool setPrefixVisible(bool visible);

    const XaQuorvsLook &look() const { return currentLook; }
    bool setTextColor(const QColor &color);
    bool setBackgroundColor(const QColor &color);
    bool setAlarmTextColor(const QColor &color);
    bool setAlarmBackgroundColor(const QColor &color);
    bool setFrameStyle(XaQuorvs::FrameStyle style);
    // The colours a readout starts with.
    static const XaQuorvsLook &defaultLook();

    int maximumRefreshRate() const { return refreshRate; }
    bool setMaximumRefreshRate(int rate);   // at least 0
    int staleTimeout() const { return staleMilliseconds; }
    bool setStaleTimeout(int milliseconds);   // at least 0
    bool isStale() const { return currentLook.stale; }
    bool isConnected() const { return currentLook.connected; }
    void setConnected(bool connected);
    double lowLimit() const { return low; }
    bool setLowLimit(double limit);
    double highLimit() const { return high; }
    bool setHighLimit(double limit);
    // Both limits back to NaN, no limit.
    void clearLimits();
    Limit limit() const { return currentLook.limit; }
    // Stale, disconnected (with the channel's error) and beyond a limit, in
    // words; empty while none.
    QString stateDescription() const;
    // What a screen reader says of the readout beyond its line: the
    // description the application gave (own), and the states.
    QString accessibleDescription(const QString &own) const;
    // The line a screen reader reads: the line drawn last (at most one
    // refresh period behind text()), and empty for the blank of an empty
    // readout.
    const QString &spokenLine() const { return spoken; }

    // The value shown last (type Nothing before the first and after
    // reset()).
    const Value &value() const { return held; }

    // The line shown, with and without the unit suffix; empty after reset().
    const QString &text() const { return shownText; }
    const QString &displayedValue() const { return shownValue; }

    // The picture and its sizing. Its pixels may lag behind for a face that
    // draws when shown; drawnImage() draws what waits and gives them.
    const XaQuorvsPicture &picture() const { return pic; }
    // drawn: the part of the picture (logical pixels) whose pixels this call
    // changed.
    const QImage &drawnImage(QRect *drawn = nullptr);
    // For a face whose pictures wait for its painting: the picture's size
    // fitted to the line drawn, without drawing; and the pixels let go until
    // the next drawnImage(), which draws the whole picture again.
    void fitPicture();
    void releasePicture();
    // The part of the picture (logical pixels) that the drawing being
    // reported to the face changed; empty where no pixel changed.
    QRect changedArea() const { return lastChange; }
    QSize pictureSize() const { return pic.size(); }
    // The drawing font. A new one lays the line out afresh: it is shown
    // again in that font, and the grow-only size starts from it.
    const QFont &font() const { return pic.font(); }
    bool setFont(const QFont &font);
    // Moved to a screen of another pixel density: the same picture, drawn
    // again at the new number of device pixels.
    void adoptPixelRatio();

    // A host that shows lines of its own, synchronously, as the original
    // indicator does: the line is set as given, fitted and drawn at once.
    void showLineNow(const QString &line);
    // One blank at the content size of a request of the minimum, drawn.
    void clearLineNow();
    // Sets the content size, up or down, to at least the minimum.
    void requestSize(int width, int height);
    // Draws the whole picture again, now.
    void redraw();
    // Forgets the content size, as a readout that has never been sized.
    void forgetSize() { pic.forget(); }

private:
    friend class XaQuorvsRefreshClock;

    // The line for the held value and its display mode: a display of
    // another mode starts again from the minimum size, one of the same mode
    // only ever grows. Resizes at most once and draws once.
    void showHeld();
    void showInteger(qint64 value);
    void showUnsigned(quint64 value);
    void showFloating(const XaQuorvsText::Reading &reading);
    QString decimalText(const QString &text) const;
    void showDisplay(DisplayMode mode, const QString &displayed);
    void showDisplay(DisplayMode mode, const QString &displayed, const QString &line);
    // The line as it is shown: the radix prefix already left out or kept.
    void showLine(DisplayMode mode, const QString &displayed, const QString &line);
    void publish(const QString &text, const QString &displayed);

    void applySize();
    // After a new line: drawn at once where the picture was resized, else
    // as requestDraw() allows.
    void drawLine(bool resized);
    // Draws when the refresh rate allows, and only if the line or the look
    // changed since the last drawing.
    void requestDraw();
    // The drawing: the whole picture, or what changed of it.
    void drawNow(bool whole);
    bool drawingDue() const { return line != drawnLine || looksChanged; }
    qint64 refreshPeriod() const;
    // The latest value from other threads and the drawing now, or when the
    // rate allows.
    void scheduleRefresh();
    // From the clock: a delivery of values from other threads, and the tick
    // the readout waited for.
    void delivered() { scheduleRefresh(); }
    // From the channel's writers, any thread: the latest value and state.
    class ChannelTap;
    void postChannelValue(const XaQuorvsChannelValue &value);
    void postChannelState(const XaQuorvsChannel &channel);
    void postTell(bool tell);
    void applyChannelState(bool connected, const QString &error);
    void unbind();
    void clockTick() { refresh(); }
    // The latest value, then the drawing that waited for the rate.
    void refresh();
    bool valueWaiting();
    bool takeInbox();

    // The states of the value.
    void valueArrived();
    void checkStale();
    void setStale(bool stale);
    void updateConnected(bool connected);
    void updateLimit();
    void stateChanged();
    void tell(XaQuorvsReadoutFace::Change what) { face->changed(what); }

    XaQuorvsReadoutFace *const face;
    const std::shared_ptr<XaQuorvsRefreshClock> clock;
    // The face's picturesWhenPainted(), asked once: the face is not touched
    // at every refresh.
    const bool lazyPictures;
    // The face's changesWhenPainted(), likewise.
    const bool lateChanges;
    XaQuorvsLook currentLook;

    // The line.
    QString line = QStringLiteral(" ");
    DisplayMode mode = DisplayMode::None;
    QString unitsText;
    DisplayMode integerMode = DisplayMode::Int64;
    XaQuorvs::Radix radixCode = XaQuorvs::Radix::Decimal;
    XaQuorvsText::NumberFormat format;
    bool grouping = false;
    bool prefixShown = true;
    QString shownText;
    QString shownValue;
    QString spoken;

    // The value, and its number as the displays read it.
    Value held;
    bool heldIsNumber = false;
    bool readingDue = false;   // readingOfHeld is of an earlier value
    XaQuorvsText::Reading readingOfHeld;
    const XaQuorvsText::Reading &heldReading();

    // Refreshing: the line drawn last, when (on the clock), and what of the
    // picture that drawing changed.
    int refreshRate = 30;
    QString drawnLine;
    bool looksChanged = true;   // colours, frame or state changed since
    qint64 drawnAt = -1;
    QRect lastChange;
    bool refreshing = false;   // the end of refresh() draws
    // For a face whose pictures wait for its painting: the picture is to
    // start afresh from the minimum size (a new display mode) with the next
    // line drawn, or with the line drawn; and the line it was fitted to.
    // For it and for a face whose changes wait: a drawing noted but not yet
    // made (whole or not), and, where the changes wait, the look it was
    // noted in. Next to the other fields a refresh touches.
    bool restartPending = false;
    bool restartDrawn = false;
    bool pictureLined = false;   // a line was shown: the picture has a size
    QString fittedLine;
    QSize fittedSize;
    bool pictureDue = false;
    bool wholePending = false;
    XaQuorvsLook dueLook;
    // Where the readout waits in its clock's list; -1 while it does not
    // wait. Kept by the clock.
    int clockSlot = -1;

    // Values from other threads, the latest only. A standard mutex, so that
    // ThreadSanitizer sees the locking. While the inbox is watched, the
    // readout's thread will take what is in it: a delivery is on its way,
    // or the readout looks at every refresh.
    std::mutex inboxMutex;
    Value inbox;                 // guarded by inboxMutex
    bool inboxWatched = false;   // guarded by inboxMutex
    // The channel's state waiting, and the arrival of the newest channel
    // value taken into the inbox: an older one that a slower writer hands
    // over later is dropped. Guarded by inboxMutex.
    bool stateWaiting = false;
    bool inboxFromChannel = false;   // the value waiting is the channel's
    bool waitingConnected = true;
    QString waitingError;
    std::chrono::steady_clock::time_point newestArrival{};

    // The channel shown, and what its writers call.
    QString boundAddress;
    std::shared_ptr<XaQuorvsChannel> boundChannel;
    std::shared_ptr<ChannelTap> tap;
    bool channelConnected = true;
    QString channelErrorText;

    // The states that say the value is not live, and the limits.
    int staleMilliseconds = 0;
    QElapsedTimer sinceValue;
    QTimer staleTimer;
    double low;
    double high;
    XaQuorvsText::Reading lowReading;
    XaQuorvsText::Reading highReading;

    // Last: the fields above are those a refresh touches, kept together.
    XaQuorvsPicture pic;
};
