// The indicator: one line of text (a value and a unit suffix) in a fixed font,
// drawn off-screen and shown in an image control that grows to fit the widest
// text shown since the last Clear. Hosted in a floating stay-on-top window of
// its own (CreateFloating) or inside a caller's panel (CreateInPanel).
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <limits>
#include <memory>

#include "xaquorvs_export.h"

class QFont;
class QFrame;
class QMenu;
class QWidget;

// An 80-bit extended floating-point value as its bits, the value the
// floating-point display shows on every platform: the sign in bit 15 of
// signExponent and the biased exponent (bias 16383) in bits 0-14; the 64-bit
// significand with its explicit integer bit (bit 63).
struct XAQUORVS_EXPORT XaQuorvsExtended
{
    quint16 signExponent;
    quint64 significand;

    // The platform's long double as an 80-bit value: the bits themselves
    // where long double is the 80-bit format, exact where it is double, and
    // rounded to 64 significand bits (to nearest, ties to even) where it is
    // wider: beyond the 80-bit range an infinity, below it a denormal or zero;
    // infinities and zeros keep their sign, a NaN becomes a quiet NaN.
    static XaQuorvsExtended fromLongDouble(long double value);
};

// What a close request on the floating window turns into.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TXaQuorvsBitmap;
class TXaQuorvsImage;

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
    QColor BackColor() const { return FBackColor; }
    QColor TextColor() const { return FTextColor; }
    QSize ContentSize() const { return QSize(FNeedWidth, FNeedHeight); }
    int CharWidthPixels() const { return FCharWidth; }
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

    void Setup();
    void CreateBitmaps();
    int CharWidth(QChar Ch) const;
    void FitText(const QString &Text);
    void ApplySize(int Width, int Height);
    void SetShown(bool Shown);
    void DrawContent();
    void FillBackground(const QColor &Colour);
    void CreateMenu();
    QColor PickColor(const QColor &Colour);
    void AdoptPixelRatio();
    template <typename Format>
    void ShowTyped(quint8 Kind, QString &Out, Format format);

    bool eventFilter(QObject *Watched, QEvent *Event) override;

    QPointer<QWidget> FForm;
    QPointer<QFrame> FPanel;
    bool FOwnsPanel = false;
    QPointer<TXaQuorvsImage> FImage;
    bool FOwnsImage = false;
    std::unique_ptr<TXaQuorvsBitmap> FBitmap;
    QPointer<QMenu> FMenu;
    qint32 FNeedHeight = 0;
    qint32 FNeedWidth = 0;
    qint32 FCharWidth = 0;
    bool FShown = false;
    QString FCaption;

public:
    // Unit suffix; written by the indicator's user, first shown by the next
    // text that is set.
    QString FUnits;

private:
    QString FText;
    quint8 FFrameStyle = 0;
    QColor FBackColor;
    QColor FTextColor;
    quint8 FMode = 0;
};

// "1F" -> "0001 1111 ": each character 0-9 or A-F becomes its four bits and
// a blank; anything else (lower case included) is skipped.
XAQUORVS_EXPORT QString HexToBits(const QString &S);

// Frame around the whole bitmap, less inset on the right and bottom:
// style 0 none, 1 raised (white top-left, black bottom-right), 2 sunken.
XAQUORVS_EXPORT void DrawFrame(QImage &Bitmap, quint8 Style, quint8 Inset);
