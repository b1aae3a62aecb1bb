// The inside of the readout widget: the readout it shows, its colour menu,
// and the host that places it, if any. Not installed.
#pragma once

#include "XaQuorvsIndicator.h"
#include "XaQuorvsReadout_p.h"

#include <QPointer>

class QMenu;
class XaQuorvsHost;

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
    void pictureDrawn(const QString &line) override;
    void statesChanged() override;
    bool drawsWhenShown() const override;
    void shownTextChanged(const QString &text) override;
    void shownValueChanged(const QString &value) override;

    // Marks the widget opaque while its picture covers it.
    void updateOpaque();
    // The menu's items in the application's language, unless a host gave
    // them texts of its own.
    void translateMenu();
    // The colour items' texts from now on, whatever the language.
    void keepMenuTexts(const QString &textColour, const QString &background);
    // The line as assistive technology reads it: the last one drawn.
    const QString &spokenLine() const { return spoken; }
    void menuItemClick(QObject *sender);
    // Drops the copy item and its shortcut.
    void removeCopyItem();
    void copyLine() const;

    XaQuorvsIndicator *const q;
    XaQuorvsReadout readout;
    QPointer<QMenu> menu;
    XaQuorvsHost *host = nullptr;

private:
    void createMenu();
    void setAccessibleLine(const QString &text);
    QColor pickColor(const QColor &colour);

    QString spoken;
    bool menuTextsKept = false;
};
