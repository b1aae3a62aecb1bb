// SPDX-License-Identifier: MIT
#include "XaQuorvsQuickIndicator_p.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsQuickAccessible_p.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <utility>

XaQuorvsQuickIndicatorPrivate::XaQuorvsQuickIndicatorPrivate(XaQuorvsQuickIndicator *owner)
    : q(owner), font(XaQuorvsDefaultFont()), readout(this, XaQuorvsReadoutFont(font))
{}

// ---------------------------------------------------------------------------
// The face of the readout

qreal XaQuorvsQuickIndicatorPrivate::devicePixelRatio() const
{
    if (const QQuickWindow *window = q->window())
        return window->effectiveDevicePixelRatio();
    return qGuiApp->devicePixelRatio();
}

// The picture's size is the item's implicit size: a layout or a binding to
// it makes room, and an item given no size of its own takes it.
void XaQuorvsQuickIndicatorPrivate::pictureResized(const QSize &size)
{
    q->setImplicitSize(size.width(), size.height());
}

// A drawing was noted (at most once a refresh period): the next frame's
// polish draws it, if the item is shown then, and its synchronization
// passes the pixels on. Both are asked for here, before the frame: an
// update() asked for during the polish would start another frame. What
// changed is known once the polish draws.
void XaQuorvsQuickIndicatorPrivate::pictureDrawn(const QRect &)
{
    drawingWaits = true;
    if (!frameWatch) {
        q->polish();
        q->update();
    }
}

void XaQuorvsQuickIndicatorPrivate::addArea(QRect &area, const QRect &more)
{
    if (!more.isEmpty())
        area = area.isEmpty() ? more : area.united(more);
}

bool XaQuorvsQuickIndicatorPrivate::shownInWindow() const
{
    const QQuickWindow *window = q->window();
    const QImage &image = readout.picture().image();
    if (!window || !q->isVisible() || image.isNull())
        return false;
    QRectF area = q->mapRectToScene(QRectF(QPointF(0, 0), image.deviceIndependentSize()))
                  & QRectF(0, 0, window->width(), window->height());
    for (const QQuickItem *item = q; item && area.isValid(); item = item->parentItem()) {
        if (item->opacity() <= 0)
            return false;
        if (item != q && item->clip())
            area &= item->mapRectToScene(item->clipRect());
    }
    return area.isValid();
}

void XaQuorvsQuickIndicatorPrivate::drawIfShown()
{
    if (!drawingWaits)
        return;
    if (!shownInWindow()) {
        watchWindow();
        return;
    }
    // Come into view as the window's frames were watched: the polish that
    // draws may come in a frame whose synchronization the watch missed.
    const bool watched = bool(frameWatch);
    stopWatching();
    QRect drawn;
    readout.drawnImage(&drawn);
    addArea(drawnArea, drawn);
    drawingWaits = false;
    pictureChanged = true;
    ++drawings;
    if (watched)
        q->update();
}

// Scrolling, a window made larger, an ancestor shown again: each is a frame,
// and the frame after the item came into view draws it.
void XaQuorvsQuickIndicatorPrivate::watchWindow()
{
    if (frameWatch || !q->window())
        return;
    frameWatch = QObject::connect(q->window(), &QQuickWindow::afterAnimating, q, [this] {
        if (!drawingWaits) {
            stopWatching();
        } else if (shownInWindow()) {
            q->polish();
        }
    });
}

void XaQuorvsQuickIndicatorPrivate::stopWatching()
{
    if (frameWatch)
        QObject::disconnect(std::exchange(frameWatch, {}));
}

void XaQuorvsQuickIndicatorPrivate::spokenLineChanged(const QString &)
{
    XaQuorvsQuickAccessible::lineChanged(q);
}

void XaQuorvsQuickIndicatorPrivate::changed(Change what)
{
    using C = Change;
    const XaQuorvsLook &look = readout.look();
    switch (what) {
    case C::Units:
        Q_EMIT q->unitsChanged(readout.units());
        break;
    case C::TextColor:
        Q_EMIT q->textColorChanged(look.text);
        break;
    case C::BackgroundColor:
        Q_EMIT q->backgroundColorChanged(look.background);
        break;
    case C::FrameStyle:
        Q_EMIT q->frameStyleChanged(q->frameStyle());
        break;
    case C::Radix:
        Q_EMIT q->radixChanged(q->radix());
        break;
    case C::Kind:
        Q_EMIT q->kindChanged(q->kind());
        break;
    case C::Notation:
        Q_EMIT q->notationChanged(q->notation());
        break;
    case C::Decimals:
        Q_EMIT q->decimalsChanged(q->decimals());
        break;
    case C::SignificantFigures:
        Q_EMIT q->significantFiguresChanged(q->significantFigures());
        break;
    case C::DigitGrouping:
        Q_EMIT q->digitGroupingChanged(readout.digitGrouping());
        break;
    case C::PrefixVisible:
        Q_EMIT q->prefixVisibleChanged(readout.prefixVisible());
        break;
    case C::MaximumRefreshRate:
        Q_EMIT q->maximumRefreshRateChanged(readout.maximumRefreshRate());
        break;
    case C::StaleTimeout:
        Q_EMIT q->staleTimeoutChanged(readout.staleTimeout());
        break;
    case C::LowLimit:
        Q_EMIT q->lowLimitChanged(readout.lowLimit());
        break;
    case C::HighLimit:
        Q_EMIT q->highLimitChanged(readout.highLimit());
        break;
    case C::AlarmTextColor:
        Q_EMIT q->alarmTextColorChanged(look.alarmText);
        break;
    case C::AlarmBackgroundColor:
        Q_EMIT q->alarmBackgroundColorChanged(look.alarmBackground);
        break;
    case C::Text:
        Q_EMIT q->textChanged(readout.text());
        break;
    case C::DisplayedValue:
        Q_EMIT q->displayedValueChanged(readout.displayedValue());
        break;
    case C::Stale:
        Q_EMIT q->staleChanged(readout.isStale());
        break;
    case C::Connected:
        Q_EMIT q->connectedChanged(readout.isConnected());
        break;
    case C::Channel:
        Q_EMIT q->channelChanged(readout.channelAddress());
        break;
    case C::States:
        XaQuorvsQuickAccessible::statesChanged(q);
        break;
    }
}
