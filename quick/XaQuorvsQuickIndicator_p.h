// SPDX-License-Identifier: MIT
// The inside of the readout item: the readout it shows, and what the scene
// graph needs to show its picture. Not installed.
#pragma once

#include "XaQuorvsQuickIndicator.h"
#include "XaQuorvsReadout_p.h"

#include <QFont>
#include <QRect>

#include <memory>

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
    // The pixels are drawn when the scene graph prepares a frame that shows
    // them (updatePolish), never for each value: a hidden item draws none.
    bool drawsWhenPainted() const override { return true; }
    // What a drawing changed is needed only for the frame that shows it.
    bool changesWhenPainted() const override { return true; }

    // Whether any pixel of the picture can be seen in the window: the item
    // and its ancestors are visible and not fully transparent, and the
    // picture's box, mapped to the scene, meets the window's area and the
    // clip of each ancestor that clips (a Flickable's viewport). A bounding
    // box test: an item it calls hidden is hidden; one partly covered by
    // another item counts as shown.
    bool shownInWindow() const;
    // Draws the picture that waits, now, if it is shown; else watches each
    // frame of the window until it is.
    void drawIfShown();
    void watchWindow();
    void stopWatching();
    // Grows area to take in more.
    static void addArea(QRect &area, const QRect &more);

    XaQuorvsQuickIndicator *const q;
    // The font property: what QML set, or the readouts' default.
    QFont font;
    XaQuorvsReadout readout;
    // What the value property was given last.
    QVariant value;
    // A drawing of the picture waits for a frame that shows the item.
    bool drawingWaits = false;
    // The picture was drawn since its pixels were last passed to the scene
    // graph: set on the GUI thread, read and cleared by updatePaintNode
    // while the GUI thread waits.
    bool pictureChanged = true;
    // The part of the picture (logical pixels) that the polish drew since
    // the pixels were last passed to the scene graph: the software backend
    // paints only that part again.
    QRect drawnArea;
    // The readout's image, for a node that paints it on the GUI thread; the
    // node holds it weakly, and it ends with the item.
    const std::shared_ptr<const QImage *> guiThreadPicture = std::make_shared<const QImage *>(
        &readout.picture().image());
    // Textures made from the picture so far.
    int uploads = 0;
    // Pictures drawn so far (on the GUI thread, when shown).
    int drawings = 0;
    // While a drawing waits for a hidden item to be shown: the window's
    // afterAnimating, which comes before each frame's polish.
    QMetaObject::Connection frameWatch;
};
