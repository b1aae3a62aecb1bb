// The off-screen drawing surface of the indicator. Not installed.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTextLayout>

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

    // Another font: the next text is measured and drawn in it.
    void setFont(const QFont &drawingFont);

    QImage image;
    QFont font;
    QFontMetrics metrics;

private:
    bool layOut(const QString &text);

    QTextLayout layout;
    QTextLine line;
    QString shaped;
    bool shapedValid = false;
    bool shapedUsable = false;
};
