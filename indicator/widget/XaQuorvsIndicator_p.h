// SPDX-License-Identifier: MIT
// The inside of the readout widget: the readout it shows, its colour menu,
// and the host that places it, if any. Not installed.
#pragma once

#include "XaQuorvsIndicator.h"
#include "XaQuorvsReadout_p.h"

#include <QPointer>

class QMenu;

// What a host that places the widget in a panel or a window of its own
// hears of the picture, on the GUI thread, so that it can size its panel
// and window with the picture before anything is painted.
class XaQuorvsIndicatorHost
{
public:
    // Around each change of the picture's size (logical pixels), and before
    // each drawing.
    virtual void pictureResizing() = 0;
    virtual void pictureResized(const QSize &size) = 0;
    virtual void pictureDrawing() = 0;

protected:
    ~XaQuorvsIndicatorHost() = default;
};

class XaQuorvsIndicatorPrivate final : public XaQuorvsReadoutFace
{
public:
    explicit XaQuorvsIndicatorPrivate(XaQuorvsIndicator *owner);

    static XaQuorvsIndicatorPrivate *get(XaQuorvsIndicator *widget) { return widget->d.get(); }
    static const XaQuorvsIndicatorPrivate *get(const XaQuorvsIndicator *widget)
    {
        return widget->d.get();
    }

    // XaQuorvsReadoutFace
    qreal devicePixelRatio() const override;
    void pictureResizing() override;
    void pictureResized(const QSize &size) override;
    void pictureDrawing() override;
    void pictureDrawn(const QRect &changed) override;
    void changed(Change what) override;
    void spokenLineChanged(const QString &before) override;
    bool drawsWhenPainted() const override { return true; }

    // The readouts' own default font as the font of the class
    // XaQuorvsIndicator (QApplication::setFont(font, className)), set once
    // per application object, and taken by this widget.
    void adoptClassFont();
    // The widget as a host's picture: it starts as a readout never sized,
    // reports to host, and its menu has no copy item. The host must outlive
    // the widget or leave it with a null host.
    void setHost(XaQuorvsIndicatorHost *newHost);

    // Marks the widget opaque while its picture covers it.
    void updateOpaque();
    // The menu's items in the application's language, unless a host gave
    // them texts of its own.
    void translateMenu();
    // The colour items' texts from now on, whatever the language.
    void keepMenuTexts(const QString &textColour, const QString &background);
    // A colour item (tag 1 or 2) or the copy item (3), as if chosen.
    void menuItemClick(QObject *sender);
    void copyLine() const;

    XaQuorvsIndicator *const q;
    XaQuorvsReadout readout;
    QPointer<QMenu> menu;

private:
    void createMenu();
    void removeCopyItem();
    QColor pickColor(const QColor &colour);

    XaQuorvsIndicatorHost *host = nullptr;
    bool menuTextsKept = false;
};
