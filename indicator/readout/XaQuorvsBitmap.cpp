// SPDX-License-Identifier: MIT
#include "XaQuorvsBitmap_p.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// The device pixels that a painter on an image of that ratio touches for a
// rectangle of logical pixels, at least.
QRect devicePixelsOf(const QRect &area, qreal ratio)
{
    return QRect(QPoint(int(std::floor(area.left() * ratio)), int(std::floor(area.top() * ratio))),
                 QPoint(int(std::ceil((area.right() + 1) * ratio)) - 1,
                        int(std::ceil((area.bottom() + 1) * ratio)) - 1));
}

// The device pixels within a rectangle of logical pixels, as DrawFrame
// rounds its edges.
QRect devicePixelsWithin(const QRect &area, qreal ratio)
{
    return QRect(
        QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)),
        QPoint(qRound((area.right() + 1) * ratio) - 1, qRound((area.bottom() + 1) * ratio) - 1));
}

void fillRows(QImage &image, const QRect &rect, QRgb colour)
{
    uchar *const bits = image.bits();   // one detach check for all rows
    const qsizetype stride = image.bytesPerLine();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(row + rect.left(), row + rect.right() + 1, colour);
    }
}

void copyRows(QImage &to, const QImage &from, const QRect &rect)
{
    uchar *const target = to.bits();
    const uchar *const source = from.constBits();
    const qsizetype targetStride = to.bytesPerLine();
    const qsizetype sourceStride = from.bytesPerLine();
    const std::size_t left = std::size_t(rect.left()) * sizeof(QRgb);
    const std::size_t bytes = std::size_t(rect.width()) * sizeof(QRgb);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memcpy(target + y * targetStride + left, source + y * sourceStride + left, bytes);
}

}   // namespace

// The image that drawArea() draws on before it copies: one for the bitmaps
// of a thread, as large as the largest of them, with its painter kept open.
// Nobody else sees it, so nothing copies it while it is painted on.
class XaQuorvsBitmap::Scratch
{
public:
    static std::shared_ptr<Scratch> ofThisThread()
    {
        thread_local std::weak_ptr<Scratch> current;
        std::shared_ptr<Scratch> scratch = current.lock();
        if (!scratch) {
            scratch = std::make_shared<Scratch>();
            current = scratch;
        }
        return scratch;
    }

    // The painter on an image of at least `size` device pixels at `ratio`.
    QPainter &painterFor(const QSize &size, qreal ratio)
    {
        if (image.devicePixelRatio() != ratio || image.width() < size.width()
            || image.height() < size.height()) {
            if (painter.isActive())
                painter.end();
            image = QImage(size.expandedTo(image.size()), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            painter.begin(&image);
            pen = QColor();
        }
        return painter;
    }

    void setPen(const QColor &ink)
    {
        if (ink != pen) {
            painter.setPen(ink);
            pen = ink;
        }
    }

    QImage image;
    QPainter painter;
    QColor pen;
};

XaQuorvsBitmap::XaQuorvsBitmap(const QFont &drawingFont)
    : font(drawingFont),
      metrics(drawingFont),
      zero(metrics.horizontalAdvance(QLatin1Char('0'))),
      height(metrics.height()),
      ascent(metrics.ascent()),
      cache(XaQuorvsGlyphCache::of(drawingFont)),
      scratch(Scratch::ofThisThread())
{
    layout.setFont(font);
    layout.setCacheEnabled(true);   // keep the glyphs from layout to drawing
    run.setRawFont(cache->rawFont());
}

void XaQuorvsBitmap::setFont(const QFont &drawingFont)
{
    font = drawingFont;
    metrics = QFontMetrics(drawingFont);
    zero = metrics.horizontalAdvance(QLatin1Char('0'));
    height = metrics.height();
    ascent = metrics.ascent();
    layout.setFont(drawingFont);
    cache = XaQuorvsGlyphCache::of(drawingFont);
    run.setRawFont(cache->rawFont());
    shapedValid = false;
    drawnCached = false;
    glyphs.valid = false;   // its steps are the old font's: none is kept
}

void XaQuorvsBitmap::release()
{
    image = QImage();
    drawnCached = false;
    drawn = XaQuorvsGlyphLine();
    glyphs = XaQuorvsGlyphLine();
    shapedValid = false;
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
    const int baseline = y + ascent;
    drawnCached = false;
    if (!layOut(text)) {
        painter.drawText(x, baseline, text);
    } else if (shapedCached) {
        drawGlyphs(painter, x, baseline, 0, glyphs.size());
        drawn.copyPlaces(glyphs);
        drawnCached = true;   // after the copy, which may throw
    } else {
        line.draw(&painter, QPointF(x, baseline - line.ascent()));
    }
}

bool XaQuorvsBitmap::changedBox(const QString &text, QRect &box)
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
    qint32 left = std::numeric_limits<qint32>::max();
    qint32 right = std::numeric_limits<qint32>::min();
    qint32 top = std::numeric_limits<qint32>::max();
    qint32 bottom = std::numeric_limits<qint32>::min();
    for (const XaQuorvsGlyphLine *l : {&drawn, &glyphs}) {
        for (int i = head; i < l->size() - tail; ++i) {
            left = qMin(left, l->x[i] + l->inkLeft[i]);
            right = qMax(right, l->x[i] + l->inkRight[i]);
            top = qMin(top, l->inkTop[i]);
            bottom = qMax(bottom, l->inkBottom[i]);
        }
    }
    if (left >= right || top >= bottom) {
        box = QRect();
        return true;
    }
    box = QRect(
        QPoint(int(std::floor(left / 64.0)), ascent + int(std::floor(top / 64.0))),
        QPoint(int(std::ceil(right / 64.0)) - 1, ascent + int(std::ceil(bottom / 64.0)) - 1));
    return true;
}

bool XaQuorvsBitmap::drawArea(const QRect &area, const QRect &inside, int x, int y,
                              const QString &text, const QColor &background, const QColor &ink)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect device = devicePixelsOf(area, ratio) & devicePixelsWithin(inside, ratio)
                         & image.rect();
    if (!layOut(text) || !shapedCached)
        return false;
    drawnCached = false;
    if (!device.isEmpty() && !copyTiles(device, x, y, background.rgb(), ink.rgb())) {
        QPainter &painter = scratch->painterFor(image.size(), ratio);
        fillRows(scratch->image, device, background.rgb());
        // The glyphs whose ink reaches into the area, and a pixel beyond it
        // for a ratio that maps its edges into the middle of device pixels;
        // in the order of the line, so that overlapping glyphs blend as they
        // do when the whole line is drawn.
        const qint32 from = (area.left() - x - 1) * 64;
        const qint32 to = (area.left() + area.width() - x + 1) * 64;
        int first = glyphs.size();
        int last = -1;
        for (int i = 0; i < glyphs.size(); ++i) {
            if (glyphs.x[i] + glyphs.inkRight[i] > from && glyphs.x[i] + glyphs.inkLeft[i] < to) {
                first = qMin(first, i);
                last = i;
            }
        }
        if (first <= last) {
            scratch->setPen(ink);
            drawGlyphs(painter, x, y + ascent, first, last + 1);
        }
        copyRows(image, scratch->image, device);
    }
    drawn.copyPlaces(glyphs);
    drawnCached = true;
    return true;
}

// The glyphs of the line laid out last, at (x, y), over the device pixels
// `device` of the image: the background, then the cached picture of each
// glyph whose ink reaches into them, where no two glyphs cover the same
// column there. False, touching nothing, where they do, or where the ratio
// puts glyphs between the 64ths of a pixel that tiles are made for.
bool XaQuorvsBitmap::copyTiles(const QRect &device, int x, int y, QRgb background, QRgb ink)
{
    const qreal ratio = image.devicePixelRatio();
    const int r = qRound(ratio);
    if (r != ratio || r < 1 || 64 % r != 0)
        return false;
    cache->trimTiles();
    const qint64 start = qint64(x) * r * 64;   // in 64ths of a device pixel
    const int baseline = (y + ascent) * r;
    const auto column = [](qint64 sixtyFourths) { return int(std::floor(sixtyFourths / 64.0)); };
    placed.clear();
    int covered = std::numeric_limits<int>::min();
    for (int i = 0; i < glyphs.size(); ++i) {
        const qint64 pen = start + qint64(glyphs.x[i]) * r;
        // Far from the area by the font's metrics: no need to look closer.
        if (column(pen + qint64(glyphs.inkRight[i]) * r) + 4 < device.left()
            || column(pen + qint64(glyphs.inkLeft[i]) * r) - 4 > device.right())
            continue;
        const int whole = column(pen);
        const XaQuorvsGlyphCache::Tile &tile = cache->tile(
            glyphs.glyphs[i], int(pen - qint64(whole) * 64), r, background, ink);
        if (!tile.usable)
            return false;
        const QPoint at(whole + tile.offset.x(), baseline + tile.offset.y());
        const int left = at.x() + tile.inkLeft;
        const int right = at.x() + tile.inkRight;
        if (left >= right || right <= device.left() || left > device.right())
            continue;
        if (left < covered)
            return false;   // blended over one another: QPainter's to draw
        covered = right;
        const int top = qMax(at.y() + tile.inkTop, device.top());
        const int bottom = qMin(at.y() + tile.inkBottom, device.bottom() + 1);
        if (top >= bottom)
            continue;   // ink in other rows: the background here
        const int from = qMax(left, device.left());
        const qsizetype stride = tile.image.bytesPerLine();
        placed.push_back(Placed{tile.image.constBits() + (top - at.y()) * stride
                                    + (from - at.x()) * qsizetype(sizeof(QRgb)),
                                stride, from, qMin(right, device.right() + 1), top, bottom});
    }
    // Row by row, each pixel written once: the background up to a tile,
    // the tile's row where it reaches this row (the tiles stand left to
    // right, none over another), and the background after the last.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int row = device.top(); row <= device.bottom(); ++row) {
        QRgb *const target = reinterpret_cast<QRgb *>(bits + row * stride);
        int filled = device.left();
        for (const Placed &tile : placed) {
            if (row < tile.top || row >= tile.bottom)
                continue;
            std::fill(target + filled, target + tile.left, background);
            const auto *source = reinterpret_cast<const QRgb *>(tile.pixels
                                                                + (row - tile.top) * tile.stride);
            std::copy(source, source + (tile.right - tile.left), target + tile.left);
            filled = tile.right;
        }
        std::fill(target + filled, target + device.right() + 1, background);
    }
    return true;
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
