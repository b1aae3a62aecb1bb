// The inside of the readout widget: its picture, sizing rule, drawing, colour
// menu and the value it shows. The original indicator API hosts a readout and
// drives it through this class. Not installed.
#pragma once

#include "XaQuorvsBitmap_p.h"
#include "XaQuorvsIndicator.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMenu;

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

    explicit XaQuorvsIndicatorPrivate(XaQuorvsIndicator *owner);

    static XaQuorvsIndicatorPrivate *get(XaQuorvsIndicator *readout) { return readout->d.get(); }
    static const XaQuorvsIndicatorPrivate *get(const XaQuorvsIndicator *readout)
    {
        return readout->d.get();
    }

    // The line and its picture; all on the GUI thread.
    // Sets the line, grows the picture if the line does not fit, redraws.
    void showLine(const QString &text);
    // One blank at the minimum size.
    void clearLine();
    // Grows the content size to fit text; never shrinks.
    void fitText(const QString &text);
    // Sets the content size, up or down, to at least the minimum.
    void requestSize(int width, int height);
    // Draws the whole picture again and shows it.
    void redraw();
    int charWidth(QChar ch) const;
    // Forgets the content size, as a readout that has never been sized.
    void forgetSize();
    QSize pictureSize() const;
    const QFontMetrics &metrics() const { return bitmap->metrics; }
    // Moved to a screen of another pixel density: the same picture, drawn
    // again at the new number of device pixels.
    void adoptPixelRatio();
    void menuItemClick(QObject *sender);

    // The widget's own value model: shows the value it holds in the display
    // that kind and radix give.
    void showHeld();
    void showInteger(qint64 value);
    void showDisplay(int displayMode, const QString &displayed);
    void publish(const QString &text, const QString &displayed);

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

    enum class Held { Nothing, Integer, Unsigned, Floating, Text };
    Held held = Held::Nothing;
    qint64 heldInteger = 0;
    quint64 heldUnsigned = 0;
    long double heldFloating = 0;
    QString heldText;
    // Kind of the line shown, numbered as the original displays number theirs:
    // 0 none, 1 text, 2 to 6 the integer types, 7 floating point.
    int mode = 0;
    QString units;
    XaQuorvsIndicator::Kind kind = XaQuorvsIndicator::Int64;
    XaQuorvsIndicator::Radix radix = XaQuorvsIndicator::Decimal;
    QString shownText;
    QString shownValue;

private:
    void createMenu();
    void applySize(int width, int height);
    void drawContent();
    void copyToPicture();
    void setAccessibleLine(const QString &text);
    QColor pickColor(const QColor &colour);
};
