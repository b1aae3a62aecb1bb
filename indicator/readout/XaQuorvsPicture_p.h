// SPDX-License-Identifier: MIT
// The picture of a readout: one line of text on a coloured background, with
// an optional 3D frame and markers for the states of the value, at a size
// that grows to fit the widest and tallest line since the last restart.
// Not installed.
#pragma once

#include "xaquorvs_export.h"

#include "XaQuorvsBitmap_p.h"
#include "XaQuorvsReadoutTypes.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// How the picture looks apart from its line.
struct XaQuorvsLook
{
    enum class Limit : quint8 { Within, AboveHigh, BelowLow };

    QColor background;
    QColor text;
    QColor alarmBackground;
    QColor alarmText;
    XaQuorvs::FrameStyle frame = XaQuorvs::FrameStyle::Sunken;
    Limit limit = Limit::Within;
    bool stale = false;
    bool connected = true;
};

class XAQUORVS_EXPORT XaQuorvsPicture
{
public:
    // In the drawing font (XaQuorvsDrawingFont): content sizes are at least
    // this large, the picture adds the margins, and the text line's top-left
    // corner is at textOrigin(). In another font they scale with its height
    // (scale()); the 2-pixel frame does not.
    static constexpr int MinContentWidth = 80;
    static constexpr int MinContentHeight = 26;
    static constexpr int MarginX = 16;
    static constexpr int MarginY = 8;
    static QPoint textOrigin() { return QPoint(10, 4); }

    explicit XaQuorvsPicture(const QFont &font);

    // The font's height over the drawing font's: 1 in the drawing font.
    qreal scale() const { return fontScale; }
    // The sizes above in the font in force.
    int minContentWidth() const { return minWidth; }
    int minContentHeight() const { return minHeight; }
    QPoint textPosition() const { return textTopLeft; }

    // The content size in force, as the sizing rule keeps it; both 0 for a
    // picture never sized.
    QSize contentSize() const { return QSize(needWidth, needHeight); }
    // The picture's size in logical pixels: the content size, at least the
    // minimum, and the margins.
    QSize size() const;
    // Width of "0" in the drawing font, measured again by every sizing.
    int charWidthPixels() const { return charWidth; }

    // The sizing rule. Each returns true where it changed the content size;
    // the caller then resizes the image.
    // Grows the content size to fit text; never shrinks.
    bool fit(const QString &text);
    // Sets the content size, up or down, to at least the minimum, unless
    // width and height equal the content size as it stands.
    bool request(int width, int height);
    // The content size of a clear line (a request of the minimum) grown to
    // fit text, in one step; true only where the picture's size changes.
    bool restart(const QString &text);
    // Forgets the content size, as a picture never sized.
    void forget();
    // Measures and draws in font from now on; the content size stays until
    // the next sizing.
    void setFont(const QFont &font);

    // The image at size() and `ratio` device pixels per logical pixel; a new
    // image starts as `fill`. True if it was made anew.
    bool resizeImage(qreal ratio, const QColor &fill);
    // Lets the image go (its content size stays): nothing is shown until
    // resizeImage() makes it anew.
    void releaseImage();
    // Draws the whole picture: background, line, markers and frame.
    void draw(const QString &line, const XaQuorvsLook &look);
    // Notes that the picture is to show line in look, and returns the part
    // of it (logical pixels) whose pixels change: the box of the glyphs
    // that differ from those drawn, or the whole picture where `whole` (the
    // look changed) or where more than glyphs of the line change. Nothing
    // is drawn until drawPending(), which draws every change noted since it
    // drew last and returns the part whose pixels it changed (empty where
    // nothing waited).
    QRect change(const QString &line, const XaQuorvsLook &look, bool whole);
    QRect drawPending();

    const QImage &image() const { return bitmap.image; }
    const QFont &font() const { return bitmap.font; }
    const QFontMetrics &metrics() const { return bitmap.metrics; }

private:
    int measureCharWidth();
    void measureScale();
    void drawMarkers(QPainter &painter, const XaQuorvsLook &look) const;

    QRect wholeArea() const;

    XaQuorvsBitmap bitmap;
    // What the pixels show, and what they are to show once drawPending()
    // has drawn pendingArea.
    bool shownValid = false;
    QPoint shownOrigin;
    bool pendingDrawing = false;
    QRect pendingArea;
    QString pendingLine;
    XaQuorvsLook pendingLook;
    int needWidth = 0;
    int needHeight = 0;
    int charWidth = 0;
    qreal fontScale = 1;
    int minWidth = MinContentWidth;
    int minHeight = MinContentHeight;
    int marginWidth = MarginX;
    int marginHeight = MarginY;
    QPoint textTopLeft = textOrigin();
};
