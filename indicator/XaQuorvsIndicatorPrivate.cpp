#include "XaQuorvsIndicator_p.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsRoutines.h"

#include <QAction>
#include <QAccessible>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>

#include <cstring>

XaQuorvsIndicatorPrivate::XaQuorvsIndicatorPrivate(XaQuorvsIndicator *owner)
    : q(owner), bitmap(std::make_unique<XaQuorvsBitmap>(XaQuorvsDrawingFont()))
{
    charWidthPixels = charWidth(QLatin1Char('0'));
    createMenu();
}

// ---------------------------------------------------------------------------
// Sizing

int XaQuorvsIndicatorPrivate::charWidth(QChar ch) const
{
    return bitmap ? bitmap->metrics.horizontalAdvance(ch) : 0;
}

void XaQuorvsIndicatorPrivate::showLine(const QString &text)
{
    line = text;
    fitText(line);
    redraw();
}

void XaQuorvsIndicatorPrivate::clearLine()
{
    line = QStringLiteral(" ");
    requestSize(MinContentWidth, MinContentHeight);
    redraw();
}

void XaQuorvsIndicatorPrivate::fitText(const QString &text)
{
    if (!bitmap)
        return;
    charWidthPixels = charWidth(QLatin1Char('0'));
    const int h = bitmap->metrics.height();
    const int w = bitmap->textWidth(text);
    if (h <= needHeight && w <= needWidth)
        return;
    if (h > needHeight)
        needHeight = h;
    if (w > needWidth)
        needWidth = w + charWidthPixels;   // one spare character on the right
    applySize(needWidth, needHeight);
}

void XaQuorvsIndicatorPrivate::requestSize(int width, int height)
{
    if (!bitmap)
        return;
    charWidthPixels = charWidth(QLatin1Char('0'));
    if (height == needHeight && width == needWidth)
        return;
    needHeight = qMax(height, MinContentHeight);
    needWidth = qMax(width + charWidthPixels, MinContentWidth);
    applySize(needWidth, needHeight);
}

void XaQuorvsIndicatorPrivate::forgetSize()
{
    needWidth = 0;
    needHeight = 0;
}

QSize XaQuorvsIndicatorPrivate::pictureSize() const
{
    return QSize(qMax(needWidth, MinContentWidth) + MarginX,
                 qMax(needHeight, MinContentHeight) + MarginY);
}

void XaQuorvsIndicatorPrivate::applySize(int width, int height)
{
    if (!bitmap)
        return;
    const QSize size(qMax(width, MinContentWidth) + MarginX,
                     qMax(height, MinContentHeight) + MarginY);
    if (beforeResize)
        beforeResize();
    const qreal ratio = q->devicePixelRatioF();
    bitmap->resize(size, ratio);
    if (!XaQuorvsHasSize(picture, size, ratio)) {
        picture = XaQuorvsNewPicture(size, ratio);
        picture.fill(backColor);
    }
    // A layout gives the widget its new size hint; a widget that no layout
    // manages (a host's panel, a window of its own) sizes itself.
    q->updateGeometry();
    const QWidget *parent = q->parentWidget();
    if (!parent || !parent->layout())
        q->resize(size);
    if (afterResize)
        afterResize(size);
}

void XaQuorvsIndicatorPrivate::adoptPixelRatio()
{
    if (!bitmap)
        return;
    const qreal ratio = q->devicePixelRatioF();
    if (bitmap->image.isNull() || bitmap->image.devicePixelRatio() == ratio)
        return;
    const QSize size = bitmap->image.deviceIndependentSize().toSize();
    bitmap->resize(size, ratio);
    if (!XaQuorvsHasSize(picture, size, ratio)) {
        picture = XaQuorvsNewPicture(size, ratio);
        picture.fill(backColor);
    }
    redraw();
}

// ---------------------------------------------------------------------------
// Drawing

void XaQuorvsIndicatorPrivate::redraw()
{
    if (!bitmap || bitmap->image.isNull())
        return;
    drawContent();
    copyToPicture();
    setAccessibleLine(line);
}

void XaQuorvsIndicatorPrivate::drawContent()
{
    if (beforeDraw)
        beforeDraw();
    bitmap->image.fill(backColor.rgb());
    {
        QPainter painter(&bitmap->image);
        painter.setFont(bitmap->font);
        painter.setPen(textColor);
        // textOrigin() is the top-left corner of the text's extent.
        bitmap->drawText(painter, textOrigin().x(), textOrigin().y(), line);
    }
    DrawFrame(bitmap->image, frameStyle, 0);
}

// Block copy of the whole drawing into the picture the widget paints.
void XaQuorvsIndicatorPrivate::copyToPicture()
{
    const QImage &source = bitmap->image;
    if (source.size() == picture.size() && source.format() == picture.format()) {
        std::memcpy(picture.bits(), source.constBits(), std::size_t(source.sizeInBytes()));
    } else {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, source);
    }
    q->update();
}

// The line, as a screen reader reads it; a new one is announced, as a new
// name and as a change of the text.
void XaQuorvsIndicatorPrivate::setAccessibleLine(const QString &text)
{
    const QString before = q->accessibleName();
    if (before == text)
        return;
    q->setAccessibleName(text);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(q, 0, before, text);
        QAccessible::updateAccessibility(&event);
    }
}

// ---------------------------------------------------------------------------
// Colour menu

void XaQuorvsIndicatorPrivate::createMenu()
{
    auto *popup = new QMenu(q);
    popup->setObjectName(QStringLiteral("Menu"));
    const struct
    {
        const char *caption;
        const char *name;
        int tag;
    } items[] = {{"Цвет текста", "M_TXT", 1}, {"Цвет фона", "M_FON", 2}};
    for (const auto &item : items) {
        auto *action = new QAction(QString::fromUtf8(item.caption), popup);
        action->setObjectName(QLatin1String(item.name));
        action->setData(item.tag);
        QObject::connect(action, &QAction::triggered, q, [this, action] { menuItemClick(action); });
        popup->addAction(action);
    }
    menu = popup;
}

QColor XaQuorvsIndicatorPrivate::pickColor(const QColor &colour)
{
    // The dialog opens on the colour in force, so confirming without a
    // choice keeps it.
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(colour);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.selectedColor();
    return colour;
}

void XaQuorvsIndicatorPrivate::menuItemClick(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    if (!item)
        return;
    const int tag = item->data().toInt();
    if (tag != 1 && tag != 2)
        return;
    // The dialog runs a modal loop; stop if the readout is deleted meanwhile.
    const QPointer<XaQuorvsIndicator> alive(q);
    QColor &colour = tag == 1 ? textColor : backColor;
    const QColor chosen = pickColor(colour);
    if (!alive)
        return;
    const bool changed = chosen != colour;
    colour = chosen;
    redraw();
    if (!changed)
        return;
    if (tag == 1)
        Q_EMIT q->textColorChanged(chosen);
    else
        Q_EMIT q->backgroundColorChanged(chosen);
    Q_EMIT q->colorsChanged();
}
