#include "XaQuorvsIndicator_p.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsRoutines.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QColorDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <cmath>
#include <cstring>
#include <limits>

XaQuorvsIndicatorPrivate::XaQuorvsIndicatorPrivate(XaQuorvsIndicator *owner)
    : q(owner),
      bitmap(std::make_unique<XaQuorvsBitmap>(XaQuorvsDrawingFont())),
      lowLimit(std::numeric_limits<double>::quiet_NaN()),
      highLimit(std::numeric_limits<double>::quiet_NaN())
{
    charWidthPixels = charWidth(QLatin1Char('0'));
    createMenu();
    refreshTimer.setSingleShot(true);
    QObject::connect(&refreshTimer, &QTimer::timeout, q, [this] { refresh(); });
    staleTimer.setSingleShot(true);
    QObject::connect(&staleTimer, &QTimer::timeout, q, [this] { checkStale(); });
    sinceValue.start();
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
    // A picture that grew is drawn at once, so that it never shows empty.
    if (fitText(line))
        redraw();
    else
        requestDraw();
}

void XaQuorvsIndicatorPrivate::clearLine()
{
    line = QStringLiteral(" ");
    // A picture of a new size is drawn at once, so that it never shows empty.
    if (requestSize(MinContentWidth, MinContentHeight))
        redraw();
    else
        requestDraw();
}

bool XaQuorvsIndicatorPrivate::fitText(const QString &text)
{
    if (!bitmap)
        return false;
    charWidthPixels = charWidth(QLatin1Char('0'));
    const int h = bitmap->metrics.height();
    const int w = bitmap->textWidth(text);
    if (h <= needHeight && w <= needWidth)
        return false;
    if (h > needHeight)
        needHeight = h;
    if (w > needWidth)
        needWidth = w + charWidthPixels;   // one spare character on the right
    applySize(needWidth, needHeight);
    return true;
}

bool XaQuorvsIndicatorPrivate::requestSize(int width, int height)
{
    if (!bitmap)
        return false;
    charWidthPixels = charWidth(QLatin1Char('0'));
    if (height == needHeight && width == needWidth)
        return false;
    needHeight = qMax(height, MinContentHeight);
    needWidth = qMax(width + charWidthPixels, MinContentWidth);
    applySize(needWidth, needHeight);
    return true;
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
    resizePictures(size, q->devicePixelRatioF());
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
    resizePictures(bitmap->image.deviceIndependentSize().toSize(), ratio);
    redraw();
}

// The drawing surface and the picture the widget paints, at `size` logical
// pixels of `ratio` device pixels each; a new picture starts as background.
void XaQuorvsIndicatorPrivate::resizePictures(const QSize &size, qreal ratio)
{
    bitmap->resize(size, ratio);
    if (!XaQuorvsHasSize(picture, size, ratio)) {
        picture = XaQuorvsNewPicture(size, ratio);
        picture.fill(backColor);
    }
    updateOpaque();
}

// While the picture covers the whole widget, Qt need not paint the parent
// beneath it first; a widget larger than its picture shows the parent's
// background around it.
void XaQuorvsIndicatorPrivate::updateOpaque()
{
    const QSizeF covered = picture.deviceIndependentSize();
    q->setAttribute(Qt::WA_OpaquePaintEvent,
                    covered.width() >= q->width() && covered.height() >= q->height());
}

// ---------------------------------------------------------------------------
// Drawing

void XaQuorvsIndicatorPrivate::redraw()
{
    // The drawing that waited for the rate happens now. A value from another
    // thread that waits for the refresh timer keeps its turn, one period
    // from this drawing: no later delivery would take it.
    refreshTimer.stop();
    if (valueWaiting())
        refreshTimer.start(int(refreshPeriod()));
    if (!bitmap || bitmap->image.isNull())
        return;
    drawContent();
    copyToPicture();
    drawnLine = line;
    looksChanged = false;
    sinceDrawing.start();
    setAccessibleLine(line);
}

void XaQuorvsIndicatorPrivate::requestDraw()
{
    if (maximumRefreshRate <= 0) {
        redraw();
        return;
    }
    if (drawingDue())
        scheduleRefresh();
}

bool XaQuorvsIndicatorPrivate::drawingDue() const
{
    return line != drawnLine || looksChanged;
}

qint64 XaQuorvsIndicatorPrivate::refreshPeriod() const
{
    return maximumRefreshRate > 0 ? 1000 / maximumRefreshRate : 0;
}

void XaQuorvsIndicatorPrivate::scheduleRefresh()
{
    const qint64 period = refreshPeriod();
    const qint64 waited = sinceDrawing.isValid() ? sinceDrawing.elapsed() : period;
    if (waited >= period)
        refresh();
    else if (!refreshTimer.isActive())
        refreshTimer.start(int(period - waited));
}

// The refresh timer: the latest value from other threads, then the drawing
// that waited for the rate.
void XaQuorvsIndicatorPrivate::refresh()
{
    takeInbox();
    if (drawingDue())
        redraw();
}

void XaQuorvsIndicatorPrivate::drawContent()
{
    if (beforeDraw)
        beforeDraw();
    const bool alarm = limit != Limit::Within;
    const QColor background = alarm ? alarmBackgroundColor : backColor;
    QColor ink = alarm ? alarmTextColor : textColor;
    if (stale || !connected) {
        // Dimmed halfway to the background: the value is not live.
        ink = QColor((ink.red() + background.red()) / 2, (ink.green() + background.green()) / 2,
                     (ink.blue() + background.blue()) / 2);
    }
    bitmap->image.fill(background.rgb());
    {
        QPainter painter(&bitmap->image);
        painter.setFont(bitmap->font);
        painter.setPen(ink);
        // textOrigin() is the top-left corner of the text's extent.
        bitmap->drawText(painter, textOrigin().x(), textOrigin().y(), line);
        drawMarkers(painter);
    }
    DrawFrame(bitmap->image, frameStyle, 0);
}

// Shapes that tell the states apart without colour: a triangle in the left
// margin pointing up or down beyond a limit; in the right margin a cross
// while disconnected, else a ring while stale.
void XaQuorvsIndicatorPrivate::drawMarkers(QPainter &painter)
{
    if (limit == Limit::Within && connected && !stale)
        return;
    const QSize size = bitmap->image.deviceIndependentSize().toSize();
    const qreal middle = size.height() / 2.0;
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = limit != Limit::Within ? alarmTextColor : textColor;
    if (limit != Limit::Within) {
        const qreal tip = limit == Limit::AboveHigh ? middle - 4 : middle + 4;
        const qreal base = limit == Limit::AboveHigh ? middle + 3 : middle - 3;
        QPainterPath triangle;
        triangle.moveTo(2.5, base);
        triangle.lineTo(9.5, base);
        triangle.lineTo(6.0, tip);
        triangle.closeSubpath();
        painter.fillPath(triangle, ink);
    }
    if (!connected || stale) {
        const QRectF box(size.width() - 13.5, middle - 4.5, 9, 9);
        painter.setPen(QPen(ink, 1.5));
        painter.setBrush(Qt::NoBrush);
        if (!connected) {
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
        } else {
            painter.drawEllipse(box);
        }
    }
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
    } items[] = {{"Цвет текста", "M_TXT", 1}, {"Цвет фона", "M_FON", 2}, {"Копировать", "M_COPY", 3}};
    for (const auto &item : items) {
        auto *action = new QAction(QString::fromUtf8(item.caption), popup);
        action->setObjectName(QLatin1String(item.name));
        action->setData(item.tag);
        QObject::connect(action, &QAction::triggered, q, [this, action] { menuItemClick(action); });
        popup->addAction(action);
    }
    // Ctrl+C (or the platform's copy key) while the readout has focus.
    QAction *copy = popup->actions().constLast();
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    q->addAction(copy);
    menu = popup;
}

void XaQuorvsIndicatorPrivate::removeCopyItem()
{
    if (!menu)
        return;
    if (QAction *copy = menu->findChild<QAction *>(QStringLiteral("M_COPY"))) {
        q->removeAction(copy);
        delete copy;
    }
}

void XaQuorvsIndicatorPrivate::copyLine() const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(shownText);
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
    if (tag == 3) {
        copyLine();
        return;
    }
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
    looksChanged = true;
    redraw();
    if (!changed)
        return;
    if (tag == 1)
        Q_EMIT q->textColorChanged(chosen);
    else
        Q_EMIT q->backgroundColorChanged(chosen);
    Q_EMIT q->colorsChanged();
}
