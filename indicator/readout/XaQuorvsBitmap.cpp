#include "XaQuorvsBitmap_p.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>

#include <cmath>
#include <limits>

namespace {

// A picture of `size` logical pixels, each `ratio` x `ratio` device pixels.
QImage newPicture(const QSize &size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

bool hasSize(const QImage &image, const QSize &size, qreal ratio)
{
    return image.devicePixelRatio() == ratio && image.size() == size * ratio;
}

} // namespace

XaQuorvsBitmap::XaQuorvsBitmap(const QFont &drawingFont)
    : font(drawingFont), metrics(drawingFont), cache(XaQuorvsGlyphCache::of(drawingFont))
{
    layout.setFont(font);
    layout.setCacheEnabled(true);   // keep the glyphs from layout to drawing
    run.setRawFont(cache->rawFont());
}

void XaQuorvsBitmap::setFont(const QFont &drawingFont)
{
    font = drawingFont;
    metrics = QFontMetrics(drawingFont);
    layout.setFont(drawingFont);
    cache = XaQuorvsGlyphCache::of(drawingFont);
    run.setRawFont(cache->rawFont());
    shapedValid = false;
    drawnCached = false;
}

bool XaQuorvsBitmap::resize(const QSize &size, qreal ratio)
{
    if (hasSize(image, size, ratio))
        return false;
    image = newPicture(size, ratio);
    drawnCached = false;
    return true;
}

int XaQuorvsBitmap::textWidth(const QString &text)
{
    if (!layOut(text))
        return metrics.horizontalAdvance(text);
    // Rounded as QFontMetrics rounds its sum of the same advances.
    return shapedCached ? qRound(glyphs.width / 64.0) : qRound(line.horizontalAdvance());
}

void XaQuorvsBitmap::drawText(QPainter &painter, int x, int y, const QString &text)
{
    const int baseline = y + metrics.ascent();
    drawnCached = false;
    if (!layOut(text)) {
        painter.drawText(x, baseline, text);
    } else if (shapedCached) {
        drawGlyphs(painter, x, baseline, 0, glyphs.size());
        drawn = glyphs;
        drawnCached = true;   // after the copy, which may throw
    } else {
        line.draw(&painter, QPointF(x, baseline - line.ascent()));
    }
}

bool XaQuorvsBitmap::changedColumns(const QString &text, int &left, int &right)
{
    if (!drawnCached || !layOut(text) || !shapedCached)
        return false;
    // The glyphs that stand where they stood, from the start and from the
    // end; the ink of the others is what changes.
    const int before = drawn.size();
    const int after = glyphs.size();
    int head = 0;
    while (head < before && head < after && drawn.glyphs[head] == glyphs.glyphs[head]
           && drawn.x[head] == glyphs.x[head])
        ++head;
    int tail = 0;
    while (tail < before - head && tail < after - head
           && drawn.glyphs[before - 1 - tail] == glyphs.glyphs[after - 1 - tail]
           && drawn.x[before - 1 - tail] == glyphs.x[after - 1 - tail])
        ++tail;
    qint32 from = std::numeric_limits<qint32>::max();
    qint32 to = std::numeric_limits<qint32>::min();
    for (const XaQuorvsGlyphLine *l : {&drawn, &glyphs}) {
        for (int i = head; i < l->size() - tail; ++i) {
            from = qMin(from, l->x[i] + l->inkLeft[i]);
            to = qMax(to, l->x[i] + l->inkRight[i]);
        }
    }
    if (from >= to) {
        left = right = 0;
    } else {
        left = int(std::floor(from / 64.0));
        right = int(std::ceil(to / 64.0));
    }
    return true;
}

void XaQuorvsBitmap::drawColumns(QPainter &painter, int x, int y, const QString &text, int left,
                                 int right)
{
    if (!layOut(text) || !shapedCached) {
        drawText(painter, x, y, text);
        return;
    }
    // In the order of the line, so that overlapping glyphs blend as they do
    // when the whole line is drawn.
    const qint32 from = left * 64;
    const qint32 to = right * 64;
    int first = glyphs.size();
    int last = -1;
    for (int i = 0; i < glyphs.size(); ++i) {
        if (glyphs.x[i] + glyphs.inkRight[i] > from && glyphs.x[i] + glyphs.inkLeft[i] < to) {
            first = qMin(first, i);
            last = i;
        }
    }
    drawnCached = false;
    if (first <= last)
        drawGlyphs(painter, x, y + metrics.ascent(), first, last + 1);
    drawn = glyphs;
    drawnCached = true;
}

// Glyphs [from, to) of the line laid out last, the line starting at x on
// the baseline y.
void XaQuorvsBitmap::drawGlyphs(QPainter &painter, int x, int y, int from, int to)
{
    const std::size_t count = std::size_t(to - from);
    positions.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        positions[i] = QPointF(glyphs.x[std::size_t(from) + i] / 64.0, 0);
    run.setRawData(glyphs.glyphs.data() + from, positions.data(), int(count));
    painter.drawGlyphRun(QPointF(x, y), run);
}

// Lays text out into one unbroken line, unless it is the text laid out
// last: from the glyph cache where it can, else shaped by QTextLayout.
// False for texts that the line would lay out differently from
// QPainter::drawText (control characters, line breaks); those go the
// painter's own way.
bool XaQuorvsBitmap::layOut(const QString &text)
{
    if (shapedValid && text == shaped)
        return shapedUsable || shapedCached;
    // Valid only once all of it is done: what throws leaves nothing half
    // laid out behind.
    shapedValid = false;
    shapedUsable = false;
    shapedCached = cache->layOut(text, glyphs);
    shaped = text;
    if (shapedCached) {
        shapedValid = true;
        return true;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == QChar::LineSeparator
            || u == QChar::ParagraphSeparator) {
            shapedValid = true;
            return false;
        }
    }
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout.setTextOption(option);
    layout.setText(text);
    layout.beginLayout();
    line = layout.createLine();
    layout.endLayout();
    shapedUsable = line.isValid() && line.textLength() == text.size();
    shapedValid = true;
    return shapedUsable;
}
