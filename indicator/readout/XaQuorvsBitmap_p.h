// SPDX-License-Identifier: MIT
// The off-screen drawing surface of the indicator. Not installed.
#pragma once

#include "XaQuorvsGlyphCache_p.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;

// A 24-bit picture and the font of its canvas. Sizes are logical pixels; on a high-density screen the picture
// holds ratio x ratio device pixels for each of them, so the text stays
// sharp.
class XaQuorvsBitmap
{
public:
    explicit XaQuorvsBitmap(const QFont &drawingFont);

    // True if the image was made anew; its pixels are then undefined.
    bool resize(const QSize &size, qreal ratio);

    // Width of text in pixels, as QFontMetrics::horizontalAdvance gives it.
    int textWidth(const QString &text);

    // Draws text with the top-left corner of its extent at (x, y), glyph for
    // glyph as QPainter::drawText at the baseline y + ascent draws it. A text
    // just measured is not shaped again.
    void drawText(QPainter &painter, int x, int y, const QString &text);

    // The box (pixels, about the top-left corner of the line's extent)
    // outside which text drawn where drawText() drew last shows exactly the
    // pixels that drawText() drew there. False where that cannot be told
    // glyph by glyph (a text laid out by QTextLayout); the box is empty
    // where nothing changes.
    bool changedBox(const QString &text, QRect &box);
    // Draws over `area` of the image (logical pixels, within `inside`) what
    // filling the image with background and drawText(painter, x, y, text)
    // in ink would give there, and touches no pixel outside it; after
    // changedColumns() said true for text. The glyphs reaching into the
    // area are drawn, in the order of the line, on a scratch image the size
    // of this one, and the area is copied from there. False, drawing
    // nothing, where the text is not laid out glyph by glyph.
    bool drawArea(const QRect &area, const QRect &inside, int x, int y, const QString &text,
                  const QColor &background, const QColor &ink);

    // Another font: the next text is measured and drawn in it.
    void setFont(const QFont &drawingFont);
    // Lets the image and the glyphs drawn go; the next drawing is whole,
    // on an image made anew by resize().
    void release();
    // Width of "0" in the font, and the height of a line.
    int zeroWidth() const { return zero; }
    int lineHeight() const { return height; }

    QImage image;
    QFont font;
    QFontMetrics metrics;

private:
    class Scratch;

    bool layOut(const QString &text);
    void drawGlyphs(QPainter &painter, int x, int y, int from, int to);
    bool copyTiles(const QRect &device, int x, int y, QRgb background, QRgb ink);

    int zero = 0;
    int height = 0;
    int ascent = 0;
    std::shared_ptr<XaQuorvsGlyphCache> cache;
    std::shared_ptr<Scratch> scratch;
    QTextLayout layout;
    QTextLine line;
    QString shaped;
    bool shapedValid = false;
    bool shapedUsable = false;   // laid out by QTextLayout in `line`
    bool shapedCached = false;   // laid out by the cache in `glyphs`
    XaQuorvsGlyphLine glyphs;

    // The glyphs drawn last, when the cache laid them out.
    XaQuorvsGlyphLine drawn;
    bool drawnCached = false;

    QGlyphRun run;
    std::vector<QPointF> positions;
    // A tile's part within the area copyTiles() draws: its pixels at
    // (left, top) of the picture, columns [left, right), rows [top, bottom).
    struct Placed
    {
        const uchar *pixels;
        qsizetype stride;
        int left;
        int right;
        int top;
        int bottom;
    };
    std::vector<Placed> placed;
};
