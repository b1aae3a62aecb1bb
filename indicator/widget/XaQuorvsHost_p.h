// What a host that places a readout widget in a panel or a window of its
// own needs beyond the widget's public API: to hear of each resize and
// drawing of the picture, to show lines of its own synchronously, and to
// read the picture and its sizing. Not installed.
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

class QMenu;
class QObject;
class XaQuorvsIndicator;

class XaQuorvsHost
{
public:
    // Around each change of the picture's size (logical pixels), and before
    // each drawing.
    virtual void pictureResizing() = 0;
    virtual void pictureResized(const QSize &size) = 0;
    virtual void pictureDrawing() = 0;

    // Hosts readout: it draws every line before the call that set it
    // returns, starts as a readout never sized, reports to host, and its
    // menu has no copy item. The host must outlive the readout or detach it
    // with a null host.
    static void attach(XaQuorvsIndicator *readout, XaQuorvsHost *host);

    // The line as given: fitted (grow only) and drawn at once.
    static void showLine(XaQuorvsIndicator *readout, const QString &line);
    // One blank at the content size of a request of the minimum, drawn.
    static void clearLine(XaQuorvsIndicator *readout);
    // Sets the content size, up or down, to at least the minimum, unless it
    // is already the size asked for.
    static void requestSize(XaQuorvsIndicator *readout, int width, int height);
    // Draws the whole picture again, now.
    static void redraw(XaQuorvsIndicator *readout);
    // The texts of the menu's colour items, kept whatever the language.
    static void keepMenuTexts(XaQuorvsIndicator *readout, const QString &textColour,
                              const QString &background);
    // A colour item of the readout's menu, as if chosen.
    static void menuItemClick(XaQuorvsIndicator *readout, QObject *sender);

    static QSize contentSize(const XaQuorvsIndicator *readout);
    static int charWidthPixels(const XaQuorvsIndicator *readout);
    static QImage picture(const XaQuorvsIndicator *readout);
    static QFont drawingFont(const XaQuorvsIndicator *readout);
    static QMenu *menu(const XaQuorvsIndicator *readout);

protected:
    ~XaQuorvsHost() = default;
};
