#include "XaQuorvsBitmap_p.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextOption>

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
    : font(drawingFont), metrics(drawingFont)
{
    layout.setFont(font);
    layout.setCacheEnabled(true);   // keep the glyphs from layout to drawing
}

void XaQuorvsBitmap::setFont(const QFont &drawingFont)
{
    font = drawingFont;
    metrics = QFontMetrics(drawingFont);
    layout.setFont(drawingFont);
    shapedValid = false;
}

bool XaQuorvsBitmap::resize(const QSize &size, qreal ratio)
{
    if (hasSize(image, size, ratio))
        return false;
    image = newPicture(size, ratio);
    return true;
}

int XaQuorvsBitmap::textWidth(const QString &text)
{
    return layOut(text) ? qRound(line.horizontalAdvance()) : metrics.horizontalAdvance(text);
}

void XaQuorvsBitmap::drawText(QPainter &painter, int x, int y, const QString &text)
{
    const int baseline = y + metrics.ascent();
    if (layOut(text))
        line.draw(&painter, QPointF(x, baseline - line.ascent()));
    else
        painter.drawText(x, baseline, text);
}

// Shapes text into one unbroken line, unless it is the text shaped last.
// False for texts that the line would lay out differently from
// QPainter::drawText (control characters, line breaks); those go the
// painter's own way.
bool XaQuorvsBitmap::layOut(const QString &text)
{
    if (shapedValid && text == shaped)
        return shapedUsable;
    shaped = text;
    shapedValid = true;
    shapedUsable = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == QChar::LineSeparator
            || u == QChar::ParagraphSeparator)
            return false;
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
    return shapedUsable;
}
