// The indicator: one line of text (a value and a unit suffix) in a fixed font,
// drawn off-screen and shown in an image control that grows to fit the widest
// text shown since the last Clear. Hosted in a floating stay-on-top window of
// its own (CreateFloating) or inside a caller's panel (CreateInPanel).
//
// Every operation is synchronous and must be called on the GUI thread. The
// image control is an XaQuorvsIndicator; for a widget that goes into layouts
// and Qt Designer, and that takes values from any thread, use that class.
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

// What a close request on the floating window turns into.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class XAQUORVS_EXPORT TXaQuorvs : public QObject
{
    Q_OBJECT

public:
    // Construction and destruction. Release is the only way to end an
    // indicator; the caller's pointer is dead afterwards.
    static TXaQuorvs *CreateFloating();
    static TXaQuorvs *CreateInPanel(QFrame *panel);
    void Release();

    // Text line and title.
    void SetText(const QString &S);
    void ShowText(const QString &S, QString &Out);
    void Clear();
    void UpdateCaption();
    void SetCaption(const QString &Title);

    // Typed displays. Radix: 0 decimal, 1 hexadecimal, 2 groups of 4 bits;
    // any other code leaves Out as given and shows it.
    void ShowByte(quint8 Radix, QString &Out, qint64 Value);
    void ShowWord(quint8 Radix, QString &Out, qint64 Value);
    void ShowLongWord(quint8 Radix, QString &Out, qint64 Value);
    void ShowInteger(quint8 Radix, QString &Out, qint64 Value);
    void ShowInt64(quint8 Radix, QString &Out, qint64 Value);
    void ShowExtended(QString &Out, long double Value);   // shows fromLongDouble(Value)
    void ShowExtended(QString &Out, const XaQuorvsExtended &Value);

    // Sizing and drawing.
    void RequestSize(int Width, int Height);
    void Redraw();

    // Event handlers of the floating window and of the colour menu.
    void WindowClose(QObject *Sender, TCloseAction &Action);
    void WindowShow(QObject *Sender);
    void WindowHide(QObject *Sender);
    void WindowActivate(QObject *Sender);
    void WindowDeactivate(QObject *Sender);
    void MenuItemClick(QObject *Sender);

    // Read access.
    const QString &Text() const { return FText; }
    const QString &Caption() const { return FCaption; }
    quint8 Mode() const { return FMode; }
    quint8 FrameStyle() const { return FFrameStyle; }
    QColor BackColor() const;
    QColor TextColor() const;
    QSize ContentSize() const;
    int CharWidthPixels() const;
    QWidget *Window() const;
    QFrame *Panel() const;
    QWidget *Image() const;
    QMenu *Menu() const;
    QImage Picture() const;   // what the image control shows
    QFont DrawingFont() const;

private:
    TXaQuorvs();
    ~TXaQuorvs() override;
    Q_DISABLE_COPY_MOVE(TXaQuorvs)

    class Host;

    void Setup();
    void SetShown(bool Shown);
    template <typename Format>
    void ShowTyped(quint8 Kind, QString &Out, Format format);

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
    // Unit suffix; written by the indicator's user, first shown by the next
    // text that is set.
    QString FUnits;

private:
    QString FText;
    quint8 FFrameStyle = 0;
    quint8 FMode = 0;
};
