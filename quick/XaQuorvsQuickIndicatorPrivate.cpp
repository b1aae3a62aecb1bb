#include "XaQuorvsQuickIndicator_p.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsQuickAccessible_p.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <utility>

XaQuorvsQuickIndicatorPrivate::XaQuorvsQuickIndicatorPrivate(XaQuorvsQuickIndicator *owner)
    : q(owner), readout(this, XaQuorvsDrawingFont())
{
}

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

// The next frame shows the new picture, uploaded once.
void XaQuorvsQuickIndicatorPrivate::pictureDrawn(const QString &line)
{
    pictureChanged = true;
    q->update();
    if (line != announcedLine) {
        announcedLine = line;
        XaQuorvsQuickAccessible::lineChanged(q);
    }
}

void XaQuorvsQuickIndicatorPrivate::statesChanged()
{
    XaQuorvsQuickAccessible::statesChanged(q);
}

void XaQuorvsQuickIndicatorPrivate::give(XaQuorvsReadout::Value::Type type,
                                         XaQuorvsReadout::Value value)
{
    value.type = type;
    readout.give(std::move(value));
}
