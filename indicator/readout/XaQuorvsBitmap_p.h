// The off-screen drawing surface of the indicator. Not installed.
#pragma once

#include "XaQuorvsGlyphCache_p.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPointF>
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

    // The columns [left, right), in pixels from the start of the line,
    // outside which text drawn where drawText() drew last shows exactly the
    // pixels that drawText() drew there. False where that cannot be told
    // glyph by glyph (a text laid out by QTextLayout); left >= right where
    // nothing changes.
    bool changedColumns(const QString &text, int &left, int &right);
    // Draws text as drawText() does, but only the glyphs whose ink reaches
    // into the columns [left, right) from the start of the line: for a
    // painter clipped to those columns, after changedColumns() said true.
    void drawColumns(QPainter &painter, int x, int y, const QString &text, int left, int right);

    // Another font: the next text is measured and drawn in it.
    void setFont(const QFont &drawingFont);

    QImage image;
    QFont font;
    QFontMetrics metrics;

private:
    bool layOut(const QString &text);
    void drawGlyphs(QPainter &painter, int x, int y, int from, int to);

    std::shared_ptr<XaQuorvsGlyphCache> cache;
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
};
