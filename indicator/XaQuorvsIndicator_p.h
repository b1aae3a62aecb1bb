// The inside of the readout widget: its picture, sizing rule, drawing, colour
// menu, the value it shows and the states of that value. The original
// indicator API hosts a readout and drives it through this class. Not
// installed.
#pragma once

#include "XaQuorvs03.h"
#include "XaQuorvsBitmap_p.h"
#include "XaQuorvsIndicator.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#define XAQUORVS_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define XAQUORVS_THREAD_SANITIZER
#endif
#endif
#ifdef XAQUORVS_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

class QMenu;
class QPainter;

class XaQuorvsIndicatorPrivate
{
public:
    // Content sizes are at least this large; the picture adds the margins.
    static constexpr int MinContentWidth = 80;
    static constexpr int MinContentHeight = 26;
    static constexpr int MarginX = 16;
    static constexpr int MarginY = 8;
    // Top-left corner of the text line in the picture.
    static QPoint textOrigin() { return QPoint(10, 4); }

    // A value as given to one of the setValue overloads or setText.
    struct Value
    {
        enum Type { Nothing, Integer, Unsigned, Floating, Text };
        Type type = Nothing;
        qint64 integer = 0;
        quint64 unsignedInteger = 0;
        XaQuorvsExtended floating{0, 0};
        QString text;
    };

    explicit XaQuorvsIndicatorPrivate(XaQuorvsIndicator *owner);

    static XaQuorvsIndicatorPrivate *get(XaQuorvsIndicator *readout) { return readout->d.get(); }
    static const XaQuorvsIndicatorPrivate *get(const XaQuorvsIndicator *readout)
    {
        return readout->d.get();
    }

    // The line and its picture; all on the GUI thread.
    // Sets the line, grows the picture if the line does not fit, draws.
    void showLine(const QString &text);
    // One blank at the minimum size.
    void clearLine();
    // Grows the content size to fit text; never shrinks. True if it grew.
    bool fitText(const QString &text);
    // Sets the content size, up or down, to at least the minimum. True if
    // the picture was resized.
    bool requestSize(int width, int height);
    // Draws the whole picture again and shows it, now.
    void redraw();
    // Draws the picture again when the refresh rate allows, and only if the
    // line or the look changed since the last drawing (every time at rate 0).
    void requestDraw();
    int charWidth(QChar ch) const;
    // Forgets the content size, as a readout that has never been sized.
    void forgetSize();
    QSize pictureSize() const;
    const QFontMetrics &metrics() const { return bitmap->metrics; }
    // Moved to a screen of another pixel density: the same picture, drawn
    // again at the new number of device pixels.
    void adoptPixelRatio();
    // Marks the widget opaque while its picture covers it.
    void updateOpaque();
    void menuItemClick(QObject *sender);
    // Drops the copy item and its shortcut.
    void removeCopyItem();
    void copyLine() const;

    // The widget's own value model.
    // Takes a value from any thread: on the GUI thread it is shown at once;
    // from another thread it waits, latest only, for the GUI thread.
    void give(Value value);
    void showHeld();
    void showInteger(qint64 value);
    void showUnsigned(quint64 value);
    void showFloating(const XaQuorvsExtended &value);
    // The decimal text of an integer, grouped when digitGrouping is on.
    QString decimalText(const QString &text) const;
    void showDisplay(int displayMode, const QString &displayed);
    void showDisplay(int displayMode, const QString &displayed, const QString &text);
    void publish(const QString &text, const QString &displayed);

    // The states of the value. Each change marks the picture for drawing;
    // the caller asks for the drawing.
    QString stateDescription() const;
    void setStale(bool isStale);
    void setConnected(bool isConnected);
    void updateLimit();
    // Takes the latest value from other threads and draws what changed, now
    // or when the refresh rate allows.
    void scheduleRefresh();

    XaQuorvsIndicator *const q;
    std::unique_ptr<XaQuorvsBitmap> bitmap;
    QImage picture;   // what the widget paints
    QPointer<QMenu> menu;
    QString line = QStringLiteral(" ");
    int needWidth = 0;
    int needHeight = 0;
    int charWidthPixels = 0;
    quint8 frameStyle = 2;   // 0 none, 1 raised, 2 sunken
    QColor backColor = QColor(90, 120, 150);
    QColor textColor = QColor(0, 255, 255);

    // Set by a host that places the picture in a panel or window of its own:
    // called before and after each resize of the picture, and before each
    // drawing.
    std::function<void()> beforeResize;
    std::function<void(const QSize &)> afterResize;
    std::function<void()> beforeDraw;

    Value held;
    // Kind of the line shown, numbered as the original displays number theirs:
    // 0 none, 1 text, 2 to 6 the integer types, 7 floating point.
    int mode = 0;
    QString units;
    XaQuorvsIndicator::Kind kind = XaQuorvsIndicator::Int64;
    XaQuorvsIndicator::Radix radix = XaQuorvsIndicator::Decimal;
    XaQuorvsIndicator::Notation notation = XaQuorvsIndicator::General;
    int decimals = 2;
    int significantFigures = 3;
    bool digitGrouping = false;
    QString shownText;
    QString shownValue;

    // Refreshing: the line drawn last, and when.
    int maximumRefreshRate = 30;
    QString drawnLine;
    bool looksChanged = true;   // colours, frame or state changed since
    QElapsedTimer sinceDrawing;
    QTimer refreshTimer;

    // Values from other threads, the latest only. A standard mutex, so that
    // ThreadSanitizer sees the locking.
    std::mutex inboxMutex;
    Value inbox;               // guarded by inboxMutex
    bool inboxPosted = false;  // guarded by inboxMutex
    // Posted to the widget when a value from another thread waits.
    static int deliveryEventType();
    // Qt's event queue hands an event to the receiver after it was posted,
    // but Qt is not built with ThreadSanitizer, which therefore cannot see
    // that order; in a build with it these tell it. Nothing otherwise.
    static void postingEvent(XaQuorvsIndicator *receiver)
    {
#ifdef XAQUORVS_THREAD_SANITIZER
        __tsan_release(receiver);
#else
        Q_UNUSED(receiver);
#endif
    }
    static void receivedEvent(XaQuorvsIndicator *receiver)
    {
#ifdef XAQUORVS_THREAD_SANITIZER
        __tsan_acquire(receiver);
#else
        Q_UNUSED(receiver);
#endif
    }

    // The states that say the value is not live, and the limits.
    int staleTimeout = 0;
    bool stale = false;
    bool connected = true;
    QElapsedTimer sinceValue;
    QTimer staleTimer;
    double lowLimit;
    double highLimit;
    QColor alarmTextColor = QColor(255, 255, 0);
    QColor alarmBackgroundColor = QColor(160, 0, 0);
    enum class Limit { Within, AboveHigh, BelowLow };
    Limit limit = Limit::Within;

private:
    void createMenu();
    void applySize(int width, int height);
    void resizePictures(const QSize &size, qreal ratio);
    bool drawingDue() const;
    void drawContent();
    void drawMarkers(QPainter &painter);
    void copyToPicture();
    void setAccessibleLine(const QString &text);
    QColor pickColor(const QColor &colour);
    bool onGuiThread() const;
    // A value from another thread was announced and not taken yet.
    bool valueWaiting();
    void takeInbox();
    qint64 refreshPeriod() const;
    void refresh();
    void checkStale();
    void valueArrived();
    void stateChanged();
};
