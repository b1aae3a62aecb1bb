// SPDX-License-Identifier: MIT
// The inside of the readout item: the readout it shows, and what the scene
// graph needs to show its picture. Not installed.
#pragma once

#include "XaQuorvsQuickIndicator.h"
#include "XaQuorvsReadout_p.h"

#include <QFont>

class XaQuorvsQuickIndicatorPrivate final : public XaQuorvsReadoutFace
{
public:
    explicit XaQuorvsQuickIndicatorPrivate(XaQuorvsQuickIndicator *owner);

    static XaQuorvsQuickIndicatorPrivate *get(XaQuorvsQuickIndicator *item)
    {
        return item->d.get();
    }
    static const XaQuorvsQuickIndicatorPrivate *get(const XaQuorvsQuickIndicator *item)
    {
        return item->d.get();
    }

    // XaQuorvsReadoutFace
    qreal devicePixelRatio() const override;
    void pictureResized(const QSize &size) override;
    void pictureDrawn(const QRect &changed) override;
    void changed(Change what) override;
    void spokenLineChanged(const QString &before) override;

    XaQuorvsQuickIndicator *const q;
    // The font property: what QML set, or the readouts' default.
    QFont font;
    XaQuorvsReadout readout;
    // What the value property was given last.
    QVariant value;
    // The picture changed since it was last made a texture: set on the GUI
    // thread, read and cleared by updatePaintNode while the GUI thread waits.
    bool pictureChanged = true;
    // Textures made from the picture so far.
    int uploads = 0;
};
