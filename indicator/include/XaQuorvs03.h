// SPDX-License-Identifier: MIT
/// \file
/// The original indicator API: the class TXaQuorvs and the enum TCloseAction.
#pragma once

#include "XaQuorvsExtended.h"
#include "XaQuorvsRoutines.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

#include "xaquorvs_export.h"

class QFont;
class QFrame;
class QMenu;
class QWidget;
class XaQuorvsIndicator;

/// What a close request on the floating window turns into
/// (TXaQuorvs::WindowClose).
enum TCloseAction {
    caNone,      ///< The window stays open.
    caHide,      ///< The window is hidden.
    caFree,      ///< Carried out as caHide: only Release destroys the window.
    caMinimize   ///< The window is minimized.
};

/// The indicator: one line of text (a value and a unit suffix) in a fixed font,
/// drawn off-screen and shown in an image control that grows to fit the widest
/// text shown since the last Clear. Hosted in a floating stay-on-top window of
/// its own (CreateFloating) or inside a caller's panel (CreateInPanel).
///
/// Every operation is synchronous and must be called on the GUI thread. The
/// image control is an XaQuorvsIndicator; for a widget that goes into layouts
/// and Qt Designer, and that takes values from any thread, use that class.
///
/// A right click (or the context-menu key, or Shift+F10) on the picture opens
/// the colour menu.
class XAQUORVS_EXPORT TXaQuorvs : public QObject
{
    Q_OBJECT

public:
    /// \name Construction and destruction
    /// Release is the only way to end an indicator; the caller's pointer is
    /// dead afterwards.
    ///@{

    /// A new indicator in a floating stay-on-top window of its own, centred
    /// on the desktop and shown. Closing the window never ends the program.
    static TXaQuorvs *CreateFloating();
    /// A new indicator inside the caller's panel, which it sizes to its
    /// picture and makes visible; the panel stays the caller's.
    static TXaQuorvs *CreateInPanel(QFrame *panel);
    /// Ends the indicator: deletes its image control and its own window and
    /// panel, never the caller's panel, then itself.
    void Release();
    ///@}

    /// \name Text line and title
    ///@{

    /// Shows S with the unit suffix FUnits (one blank between them); Text()
    /// is the line shown.
    void SetText(const QString &S);
    /// Shows S as text: clears the line first unless nothing is shown yet,
    /// gives S back in Out and shows it with the unit suffix.
    void ShowText(const QString &S, QString &Out);
    /// Back to an empty line (one blank) at the minimum size.
    void Clear();
    /// Writes the caption into the floating window's title; in a panel it
    /// does nothing.
    void UpdateCaption();
    /// Sets the floating window's title to Title after one blank; in a
    /// panel it does nothing.
    void SetCaption(const QString &Title);
    ///@}

    /// \name Typed displays
    /// Radix: 0 decimal, 1 hexadecimal, 2 groups of 4 bits; any other code
    /// leaves Out as given and shows it. A display of another type than the
    /// one before clears the line first. Out receives the text shown,
    /// without the unit suffix; a value outside the type's range shows
    /// "out range".
    ///@{

    /// An 8-bit unsigned value, 0 to 255.
    void ShowByte(quint8 Radix, QString &Out, qint64 Value);
    /// A 16-bit unsigned value, 0 to 65535.
    void ShowWord(quint8 Radix, QString &Out, qint64 Value);
    /// A 32-bit unsigned value, 0 to 4294967295.
    void ShowLongWord(quint8 Radix, QString &Out, qint64 Value);
    /// A 32-bit signed value, -2147483647 to 2147483647.
    void ShowInteger(quint8 Radix, QString &Out, qint64 Value);
    /// A 64-bit signed value, the whole range of qint64.
    void ShowInt64(quint8 Radix, QString &Out, qint64 Value);
    /// The floating-point display, "dec : " and the general format; shows
    /// XaQuorvsExtended::fromLongDouble(Value).
    void ShowExtended(QString &Out, long double Value);
    /// The floating-point display of an 80-bit value given as its bits, the
    /// same on every platform.
    void ShowExtended(QString &Out, const XaQuorvsExtended &Value);
    ///@}

    /// \name Sizing and drawing
    ///@{

    /// Sets the size of the picture's content, up or down, to at least the
    /// minimum, unless it is already the size asked for.
    void RequestSize(int Width, int Height);
    /// Draws the whole picture again, now.
    void Redraw();
    ///@}

    /// \name Event handlers of the floating window and of the colour menu
    /// Called by the indicator for the events of its floating window; the
    /// Sender is that window, or the menu item chosen.
    ///@{

    /// A close request: sets Action to caMinimize, so that closing the window
    /// minimizes it. While the application quits, the window is hidden
    /// whatever Action says.
    void WindowClose(QObject *Sender, TCloseAction &Action);
    /// The window was shown; does nothing.
    void WindowShow(QObject *Sender);
    /// The window was hidden; does nothing.
    void WindowHide(QObject *Sender);
    /// The window became active: puts it above other windows again if it no
    /// longer is.
    void WindowActivate(QObject *Sender);
    /// The window became inactive; does nothing.
    void WindowDeactivate(QObject *Sender);
    /// A colour item of the menu (an action whose data is 1, the text colour,
    /// or 2, the background), as if chosen; any other item does nothing.
    void MenuItemClick(QObject *Sender);
    ///@}

    /// \name Read access
    ///@{

    /// The line shown, with the unit suffix.
    const QString &Text() const { return FText; }
    /// The floating window's title.
    const QString &Caption() const { return FCaption; }
    /// The type of the display shown: 0 none, 1 text, 2 byte, 3 word,
    /// 4 long word, 5 integer, 6 64-bit integer, 7 extended.
    quint8 Mode() const { return FMode; }
    /// The frame style of a picture in a panel: 0 none, 1 raised,
    /// 2 sunken (the default; a floating picture has no frame).
    quint8 FrameStyle() const { return FFrameStyle; }
    /// The background colour of the picture.
    QColor BackColor() const;
    /// The text colour of the picture.
    QColor TextColor() const;
    /// The size of the picture's content.
    QSize ContentSize() const;
    /// The width of one character of the drawing font, in pixels.
    int CharWidthPixels() const;
    /// The floating window; nullptr for an indicator in a panel.
    QWidget *Window() const;
    /// The panel that holds the picture: the caller's, or the floating
    /// window's own.
    QFrame *Panel() const;
    /// The image control, an XaQuorvsIndicator.
    QWidget *Image() const;
    /// The colour menu.
    QMenu *Menu() const;
    /// What the image control shows.
    QImage Picture() const;
    /// The font the line is drawn in.
    QFont DrawingFont() const;
    ///@}

private:
    TXaQuorvs();
    ~TXaQuorvs() override;
    Q_DISABLE_COPY_MOVE(TXaQuorvs)

    class Host;

    void Setup();
    void SetShown(bool Shown);
    template <typename Format> void ShowTyped(quint8 Kind, QString &Out, Format format);

    bool eventFilter(QObject *Watched, QEvent *Event) override;

    std::unique_ptr<Host> FHost;   // what the image control reports to
    QPointer<QWidget> FForm;
    QPointer<QFrame> FPanel;
    bool FOwnsPanel = false;
    QPointer<XaQuorvsIndicator> FImage;
    bool FOwnsImage = false;
    bool FShown = false;
    QString FCaption;

public:
    /// Unit suffix; written by the indicator's user, first shown by the next
    /// text that is set.
    QString FUnits;

private:
    QString FText;
    quint8 FFrameStyle = 0;
    quint8 FMode = 0;
};
