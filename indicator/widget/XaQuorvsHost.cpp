/*
 * Gives a host static access to the inside of a readout widget: each call goes through the
 * widget's private object to the readout or the menu held there. Attaching a host sets the widget
 * up as the host's picture, and the other calls show a line, size, draw, relabel the menu or read
 * back what is shown. Nothing is stored here, and the widget pointer is followed unchecked, so it
 * must not be null.
 */
#include "XaQuorvsHost_p.h"

#include "XaQuorvsIndicator_p.h"

#include <QMenu>

namespace {

XaQuorvsReadout &readoutOf(XaQuorvsIndicator *widget)
{
    return XaQuorvsIndicatorPrivate::get(widget)->readout;
}

const XaQuorvsReadout &readoutOf(const XaQuorvsIndicator *widget)
{
    return XaQuorvsIndicatorPrivate::get(widget)->readout;
}

} // namespace

void XaQuorvsHost::attach(XaQuorvsIndicator *readout, XaQuorvsHost *host)
{
    XaQuorvsIndicatorPrivate *d = XaQuorvsIndicatorPrivate::get(readout);
    d->host = host;
    // A null host only ends the reports: the refresh rate and the copy item of an earlier attach
    // are not brought back.
    if (!host)
        return;
    readout->setMaximumRefreshRate(0);
    d->readout.forgetSize();
    // The copy shortcut belongs to this action and goes with it. A second attach finds no item and
    // removes nothing.
    d->removeCopyItem();
}

void XaQuorvsHost::showLine(XaQuorvsIndicator *readout, const QString &line)
{
    readoutOf(readout).showLineNow(line);
}

void XaQuorvsHost::clearLine(XaQuorvsIndicator *readout)
{
    readoutOf(readout).clearLineNow();
}

void XaQuorvsHost::requestSize(XaQuorvsIndicator *readout, int width, int height)
{
    readoutOf(readout).requestSize(width, height);
}

void XaQuorvsHost::redraw(XaQuorvsIndicator *readout)
{
    readoutOf(readout).redraw();
}

void XaQuorvsHost::keepMenuTexts(XaQuorvsIndicator *readout, const QString &textColour,
                                 const QString &background)
{
    XaQuorvsIndicatorPrivate::get(readout)->keepMenuTexts(textColour, background);
}

void XaQuorvsHost::menuItemClick(XaQuorvsIndicator *readout, QObject *sender)
{
    XaQuorvsIndicatorPrivate::get(readout)->menuItemClick(sender);
}

QSize XaQuorvsHost::contentSize(const XaQuorvsIndicator *readout)
{
    return readoutOf(readout).picture().contentSize();
}

int XaQuorvsHost::charWidthPixels(const XaQuorvsIndicator *readout)
{
    return readoutOf(readout).picture().charWidthPixels();
}

QImage XaQuorvsHost::picture(const XaQuorvsIndicator *readout)
{
    // The pixels as shown: a drawing that waits for the next paint is done
    // now. That changes no state the widget shows, only when it is drawn.
    return readoutOf(const_cast<XaQuorvsIndicator *>(readout)).drawnImage();
}

QFont XaQuorvsHost::drawingFont(const XaQuorvsIndicator *readout)
{
    return readoutOf(readout).picture().font();
}

QMenu *XaQuorvsHost::menu(const XaQuorvsIndicator *readout)
{
    // Null once the menu has been deleted, as it is held through a QPointer.
    return XaQuorvsIndicatorPrivate::get(readout)->menu.data();
}
