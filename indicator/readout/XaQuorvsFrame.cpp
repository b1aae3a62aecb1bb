// SPDX-License-Identifier: MIT
#include "XaQuorvsRoutines.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <algorithm>

namespace {

// Solid rectangle [x0, x1) x [y0, y1) in logical pixels, clipped to the
// image.
void fillClipped(QImage &image, int x0, int y0, int x1, int y1, QRgb colour)
{
    const qreal ratio = image.devicePixelRatio();
    x0 = qMax(qRound(x0 * ratio), 0);
    y0 = qMax(qRound(y0 * ratio), 0);
    x1 = qMin(qRound(x1 * ratio), image.width());
    y1 = qMin(qRound(y1 * ratio), image.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied) {
        // Pixels that are a QRgb each (other 32-bit formats order their bytes
        // or bits otherwise). One detach check for the whole rectangle, not
        // one per row.
        uchar *const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = y0; y < y1; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
            std::fill(line + x0, line + x1, colour);
        }
    } else {
        const QColor c = QColor::fromRgb(colour);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                image.setPixelColor(x, y, c);
    }
}

// One-pixel line along a row or a column: includes its start point and
// excludes its end point.
void lineClipped(QImage &image, QPoint from, QPoint to, QRgb colour)
{
    if (from.y() == to.y()) {
        const int x0 = from.x() < to.x() ? from.x() : to.x() + 1;
        const int x1 = from.x() < to.x() ? to.x() : from.x() + 1;
        fillClipped(image, x0, from.y(), x1, from.y() + 1, colour);
    } else {
        const int y0 = from.y() < to.y() ? from.y() : to.y() + 1;
        const int y1 = from.y() < to.y() ? to.y() : from.y() + 1;
        fillClipped(image, from.x(), y0, from.x() + 1, y1, colour);
    }
}

}   // namespace

void DrawFrame(QImage &Bitmap, quint8 Style, quint8 Inset)
{
    if (Style == 0 || Bitmap.isNull())
        return;
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb outline = Style == 1 ? black : white;
    const QRgb edge = Style == 1 ? white : black;
    const QSize size = Bitmap.deviceIndependentSize().toSize();
    const int w = size.width();
    const int h = size.height();
    const int right = w - Inset;
    const int bottom = h - Inset;

    // Two-pixel outline of (0, 0) - (right, bottom) in the first colour.
    fillClipped(Bitmap, 0, 0, right, qMin(2, bottom), outline);
    fillClipped(Bitmap, 0, bottom - 2, right, bottom, outline);
    fillClipped(Bitmap, 0, 0, qMin(2, right), bottom, outline);
    fillClipped(Bitmap, right - 2, 0, right, bottom, outline);

    // Left and top edges drawn over in the second colour, two lines each.
    lineClipped(Bitmap, QPoint(0, h), QPoint(0, 0), edge);
    lineClipped(Bitmap, QPoint(0, 0), QPoint(w, 0), edge);
    lineClipped(Bitmap, QPoint(1, h - 2 - Inset), QPoint(1, 1), edge);
    lineClipped(Bitmap, QPoint(1, 1), QPoint(w - 1 - Inset, 1), edge);
}
