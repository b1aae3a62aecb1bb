// SPDX-License-Identifier: MIT
#include "XaQuorvsQuickIndicator_p.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsQuickAccessible_p.h"

#include <QGuiApplication>
#include <QQuickWindow>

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

// The next frame shows the new picture, uploaded once.
void XaQuorvsQuickIndicatorPrivate::pictureDrawn(const QRect &)
{
    pictureChanged = true;
    q->update();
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
