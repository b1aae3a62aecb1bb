// SPDX-License-Identifier: MIT
#include "XaQuorvsPicture_p.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsRoutines.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The frame's width on each side, the same in every font.
constexpr int FrameWidth = 2;

int scaled(int length, qreal scale)
{
    return qRound(length * scale);
}

QColor backgroundOf(const XaQuorvsLook &look)
{
    return look.limit != XaQuorvsLook::Limit::Within ? look.alarmBackground : look.background;
}

QColor inkOf(const XaQuorvsLook &look)
{
    const QColor background = backgroundOf(look);
    QColor ink = look.limit != XaQuorvsLook::Limit::Within ? look.alarmText : look.text;
    if (look.stale || !look.connected) {
        // Dimmed halfway to the background: the value is not live.
        ink = QColor((ink.red() + background.red()) / 2, (ink.green() + background.green()) / 2,
                     (ink.blue() + background.blue()) / 2);
    }
    return ink;
}

// The part of the picture that the frame leaves free: the frame covers
// whatever of the line reaches into it.
QRect insideFrame(const QRect &all, const XaQuorvsLook &look)
{
    return look.frame == XaQuorvs::FrameStyle::None
               ? all
               : all.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
}

// A marker is drawn beside the line.
bool hasMarkers(const XaQuorvsLook &look)
{
    return look.limit != XaQuorvsLook::Limit::Within || look.stale || !look.connected;
}

}   // namespace

XaQuorvsPicture::XaQuorvsPicture(const QFont &font) : bitmap(font)
{
    measureCharWidth();
    measureScale();
}

// The spaces between the frame and the text, the minimum content size and
// the markers follow the font's height, measured against the drawing font's,
// so that the drawing font keeps today's sizes exactly.
void XaQuorvsPicture::measureScale()
{
    const int reference = QFontMetrics(XaQuorvsDrawingFont()).height();
    const int height = bitmap.metrics.height();
    fontScale = reference > 0 && height > 0 && height != reference ? qreal(height) / reference : 1;
    minWidth = scaled(MinContentWidth, fontScale);
    minHeight = scaled(MinContentHeight, fontScale);
    marginWidth = 2 * FrameWidth + scaled(MarginX - 2 * FrameWidth, fontScale);
    marginHeight = 2 * FrameWidth + scaled(MarginY - 2 * FrameWidth, fontScale);
    textTopLeft = QPoint(FrameWidth + scaled(textOrigin().x() - FrameWidth, fontScale),
                         FrameWidth + scaled(textOrigin().y() - FrameWidth, fontScale));
}

int XaQuorvsPicture::measureCharWidth()
{
    charWidth = bitmap.zeroWidth();
    return charWidth;
}

QSize XaQuorvsPicture::size() const
{
    return QSize(qMax(needWidth, minWidth) + marginWidth,
                 qMax(needHeight, minHeight) + marginHeight);
}

bool XaQuorvsPicture::fit(const QString &text)
{
    const int spare = measureCharWidth();
    const int h = bitmap.lineHeight();
    const int w = bitmap.textWidth(text);
    if (h <= needHeight && w <= needWidth)
        return false;
    if (h > needHeight)
        needHeight = h;
    if (w > needWidth)
        needWidth = w + spare;   // one spare character on the right
    return true;
}

bool XaQuorvsPicture::request(int width, int height)
{
    const int spare = measureCharWidth();
    // The comparison is with the size as asked for, before the spare
    // character and the minimums: asking twice for the minimum resizes twice.
    if (height == needHeight && width == needWidth)
        return false;
    needHeight = qMax(height, minHeight);
    needWidth = qMax(width + spare, minWidth);
    return true;
}

bool XaQuorvsPicture::restart(const QString &text)
{
    const QSize before = size();
    const int spare = measureCharWidth();
    needHeight = minHeight;
    needWidth = qMax(minWidth + spare, minWidth);
    fit(text);
    return size() != before;
}

void XaQuorvsPicture::setFont(const QFont &font)
{
    bitmap.setFont(font);
    measureCharWidth();
    measureScale();
    // The glyphs shown are of the old font: the next drawing is whole.
    shownValid = false;
}

void XaQuorvsPicture::forget()
{
    needWidth = 0;
    needHeight = 0;
}

bool XaQuorvsPicture::resizeImage(qreal ratio, const QColor &fill)
{
    if (!bitmap.resize(size(), ratio))
        return false;
    bitmap.image.fill(fill.rgb());
    shownValid = false;
    if (pendingDrawing)
        pendingArea = wholeArea();
    return true;
}

void XaQuorvsPicture::releaseImage()
{
    bitmap.release();
    shownValid = false;
    pendingDrawing = false;
}

QRect XaQuorvsPicture::wholeArea() const
{
    return QRect(QPoint(0, 0), bitmap.image.deviceIndependentSize().toSize());
}

void XaQuorvsPicture::draw(const QString &line, const XaQuorvsLook &look)
{
    QImage &image = bitmap.image;
    if (image.isNull())
        return;
    image.fill(backgroundOf(look).rgb());
    {
        QPainter painter(&image);
        painter.setFont(bitmap.font);
        painter.setPen(inkOf(look));
        // textTopLeft is the top-left corner of the text's extent.
        bitmap.drawText(painter, textTopLeft.x(), textTopLeft.y(), line);
        drawMarkers(painter, look);
    }
    DrawFrame(image, quint8(look.frame), 0);
    shownValid = true;
    shownOrigin = textTopLeft;
    pendingDrawing = false;
}

QRect XaQuorvsPicture::change(const QString &line, const XaQuorvsLook &look, bool whole)
{
    if (bitmap.image.isNull())
        return QRect();
    const QRect all = wholeArea();
    const QPoint origin = textTopLeft;
    QRect area = all;
    QRect box;
    // Only the glyphs of the line may differ: the look is the same, no
    // marker shares the picture with them, and the line stands where it
    // stood.
    if (!whole && shownValid && !hasMarkers(look) && origin == shownOrigin
        && !(pendingDrawing && pendingArea == all) && bitmap.changedBox(line, box))
        area = box.translated(origin).intersected(insideFrame(all, look));
    pendingLine = line;
    pendingLook = look;
    if (!area.isEmpty()) {
        pendingArea = pendingDrawing ? pendingArea.united(area) : area;
        pendingDrawing = true;
    }
    return area;
}

QRect XaQuorvsPicture::drawPending()
{
    if (!pendingDrawing)
        return QRect();
    const QRect all = wholeArea();
    if (pendingArea == all
        || !bitmap.drawArea(pendingArea, insideFrame(all, pendingLook), shownOrigin.x(),
                            shownOrigin.y(), pendingLine, backgroundOf(pendingLook),
                            inkOf(pendingLook))) {
        draw(pendingLine, pendingLook);   // the same pixels beyond pendingArea
        return pendingArea;
    }
    pendingDrawing = false;
    return pendingArea;
}

// Shapes that tell the states apart without colour: a triangle in the left
// margin pointing up or down beyond a limit; in the right margin a cross
// while disconnected, else a ring while stale.
void XaQuorvsPicture::drawMarkers(QPainter &painter, const XaQuorvsLook &look) const
{
    const bool beyond = look.limit != XaQuorvsLook::Limit::Within;
    if (!beyond && look.connected && !look.stale)
        return;
    const QSize size = bitmap.image.deviceIndependentSize().toSize();
    const qreal middle = size.height() / 2.0;
    // Drawn inside the frame, at sizes that scale with the font.
    const qreal s = fontScale;
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = beyond ? look.alarmText : look.text;
    if (beyond) {
        const bool above = look.limit == XaQuorvsLook::Limit::AboveHigh;
        const qreal tip = above ? middle - 4 * s : middle + 4 * s;
        const qreal base = above ? middle + 3 * s : middle - 3 * s;
        QPainterPath triangle;
        triangle.moveTo(FrameWidth + 0.5 * s, base);
        triangle.lineTo(FrameWidth + 7.5 * s, base);
        triangle.lineTo(FrameWidth + 4.0 * s, tip);
        triangle.closeSubpath();
        painter.fillPath(triangle, ink);
    }
    if (!look.connected || look.stale) {
        const QRectF box(size.width() - FrameWidth - 11.5 * s, middle - 4.5 * s, 9 * s, 9 * s);
        painter.setPen(QPen(ink, 1.5 * s));
        painter.setBrush(Qt::NoBrush);
        if (!look.connected) {
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
        } else {
            painter.drawEllipse(box);
        }
    }
}
