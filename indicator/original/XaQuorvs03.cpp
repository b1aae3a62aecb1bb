// SPDX-License-Identifier: MIT
#include "XaQuorvs03.h"

#include "XaQuorvsDisplayLines_p.h"
#include "XaQuorvsFont_p.h"
#include "XaQuorvsIndicator.h"
#include "XaQuorvsIndicator_p.h"
#include "XaQuorvsPicture_p.h"
#include "XaQuorvsQuitWatcher_p.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int MinContentWidth = XaQuorvsPicture::MinContentWidth;
constexpr int MinContentHeight = XaQuorvsPicture::MinContentHeight;
using XaQuorvsText::DisplayMode;

// The image control is a readout widget: it draws, sizes and recolours the
// picture and shows it. The indicator sets its lines through the widget's
// readout, synchronously.
XaQuorvsIndicatorPrivate *imageControl(const QPointer<XaQuorvsIndicator> &image)
{
    return image ? XaQuorvsIndicatorPrivate::get(image.data()) : nullptr;
}

}   // namespace

// The indicator hosts the image control: it resizes the panel and the
// window with the picture and writes the window's title before each
// drawing.
class TXaQuorvs::Host final : public XaQuorvsIndicatorHost
{
public:
    explicit Host(TXaQuorvs *indicator) : self(indicator) {}

    void pictureResizing() override { self->SetShown(false); }
    void pictureResized(const QSize &size) override
    {
        self->SetShown(true);
        if (self->FPanel)
            self->FPanel->resize(size);
        if (self->FForm)
            self->FForm->resize(size);
    }
    void pictureDrawing() override { self->UpdateCaption(); }

private:
    TXaQuorvs *const self;
};

// ---------------------------------------------------------------------------
// Construction, hosting and lifetime

TXaQuorvs::TXaQuorvs() : FHost(std::make_unique<Host>(this)) {}
TXaQuorvs::~TXaQuorvs() = default;

TXaQuorvs *TXaQuorvs::CreateFloating()
{
    auto *self = new TXaQuorvs;
    try {
        auto *window = new QWidget(nullptr,
                                   Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                       | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                                       | Qt::WindowStaysOnTopHint);
        self->FForm = window;
        // A secondary window: closing it never ends the program.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->installEventFilter(self);
        XaQuorvsWatchApplicationQuit();
        window->setWindowTitle(QStringLiteral(" QUORVs - Панель версии 3.0. "));
        window->resize(MinContentWidth, MinContentHeight);

        auto *panel = new QFrame(window);
        self->FPanel = panel;
        panel->setGeometry(0, 0, window->width(), window->height());
        self->FOwnsPanel = true;

        self->FImage = new XaQuorvsIndicator(panel);
        self->FImage->setGeometry(0, 0, panel->width(), panel->height());
        self->FOwnsImage = true;

        self->Setup();

        // Centred on the desktop when first shown, above other windows.
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect placed = window->geometry();
            placed.moveCenter(screen->virtualGeometry().center());
            window->move(placed.topLeft());
        }
        window->show();
        window->raise();
    } catch (...) {
        self->Release();
        throw;
    }
    return self;
}

TXaQuorvs *TXaQuorvs::CreateInPanel(QFrame *panel)
{
    Q_ASSERT(panel);
    auto *self = new TXaQuorvs;
    try {
        self->FForm = nullptr;
        self->FOwnsPanel = false;
        self->FPanel = panel;
        panel->resize(MinContentWidth, MinContentHeight);

        self->FImage = new XaQuorvsIndicator(panel);
        self->FImage->setGeometry(0, 0, panel->width(), panel->height());
        self->FImage->show();
        self->FOwnsImage = true;

        self->Setup();
    } catch (...) {
        self->Release();
        throw;
    }
    return self;
}

void TXaQuorvs::Setup()
{
    FText = QStringLiteral("QUORVs - Панель");
    FCaption = QStringLiteral(" Индикатор");
    FFrameStyle = 2;
    // A floating picture has no frame.
    FImage->setFrameStyle(FForm ? XaQuorvsIndicator::NoFrame
                                : XaQuorvsIndicator::FrameStyle(FFrameStyle));
    // The fixed drawing font, whatever the font of the windows around the
    // panel; the readout's default colours are the indicator's.
    FImage->setFont(XaQuorvsDrawingFont());
    XaQuorvsIndicatorPrivate *image = imageControl(FImage);
    // Synchronous from here: every text is drawn before the call returns.
    image->setHost(FHost.get());
    // The menu reads as it always has, in every language.
    image->keepMenuTexts(QStringLiteral("Цвет текста"), QStringLiteral("Цвет фона"));
    FMode = quint8(DisplayMode::None);
    QString out;
    ShowText(FText, out);
    SetShown(true);
}

void TXaQuorvs::Release()
{
    if (FOwnsImage && FImage) {
        delete FImage.data();   // with its menu and pictures
        FImage = nullptr;
        FOwnsImage = false;
    }
    if (FOwnsPanel && FPanel) {
        delete FPanel.data();
        FPanel = nullptr;
        FOwnsPanel = false;
    }
    if (FForm) {
        FForm->removeEventFilter(this);
        delete FForm.data();
    }
    delete this;
}

bool TXaQuorvs::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched != FForm)
        return QObject::eventFilter(Watched, Event);

    switch (Event->type()) {
    case QEvent::Close: {
        TCloseAction action = caHide;
        WindowClose(Watched, action);
        if (XaQuorvsApplicationQuitting())
            action = caHide;
        switch (action) {
        case caNone:
            Event->ignore();
            return true;
        case caMinimize:
            Event->ignore();
            FForm->showMinimized();
            return true;
        case caHide:
        case caFree:
            // The window belongs to the indicator and only Release destroys
            // it, so freeing on close is carried out as hiding.
            return false;
        }
        break;
    }
    case QEvent::Show:
        WindowShow(Watched);
        break;
    case QEvent::Hide:
        WindowHide(Watched);
        break;
    case QEvent::WindowActivate:
        WindowActivate(Watched);
        break;
    case QEvent::WindowDeactivate:
        WindowDeactivate(Watched);
        break;
    case QEvent::Resize:
        // The panel fills the window's client area.
        if (FPanel)
            FPanel->setGeometry(FForm->rect());
        break;
    default:
        break;
    }
    return false;
}

void TXaQuorvs::WindowClose(QObject *, TCloseAction &Action)
{
    Action = caMinimize;
}

void TXaQuorvs::WindowShow(QObject *) {}

void TXaQuorvs::WindowHide(QObject *) {}

void TXaQuorvs::WindowActivate(QObject *)
{
    // Setting a window flag hides a visible window, so only act when the
    // style is not already in force.
    if (FForm && !FForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        FForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        FForm->show();
    }
}

void TXaQuorvs::WindowDeactivate(QObject *) {}

// Panel mode: the first resize makes the caller's panel visible. Each later
// resize holds the panel's painting until the picture, the image control and
// the panel have their new size, so no half-drawn frame shows; the panel is
// not hidden, so a focused picture keeps the keyboard focus.
void TXaQuorvs::SetShown(bool Shown)
{
    if (!FPanel || FForm)
        return;
    if (Shown && !FShown) {
        FPanel->setVisible(true);
        FPanel->setUpdatesEnabled(true);
    } else if (!Shown && FShown) {
        FPanel->setUpdatesEnabled(false);
    }
    FShown = Shown;
}

QColor TXaQuorvs::BackColor() const
{
    return FImage ? FImage->backgroundColor() : QColor();
}
QColor TXaQuorvs::TextColor() const
{
    return FImage ? FImage->textColor() : QColor();
}
QSize TXaQuorvs::ContentSize() const
{
    return FImage ? imageControl(FImage)->readout.picture().contentSize() : QSize();
}
int TXaQuorvs::CharWidthPixels() const
{
    return FImage ? imageControl(FImage)->readout.picture().charWidthPixels() : 0;
}
QWidget *TXaQuorvs::Window() const
{
    return FForm.data();
}
QFrame *TXaQuorvs::Panel() const
{
    return FPanel.data();
}
QWidget *TXaQuorvs::Image() const
{
    return FImage.data();
}
QMenu *TXaQuorvs::Menu() const
{
    return FImage ? imageControl(FImage)->menu.data() : nullptr;
}
// The pixels as shown: a drawing that waits for the next paint is done now.
QImage TXaQuorvs::Picture() const
{
    return FImage ? imageControl(FImage)->readout.drawnImage() : QImage();
}
QFont TXaQuorvs::DrawingFont() const
{
    return FImage ? imageControl(FImage)->readout.font() : QFont();
}

// ---------------------------------------------------------------------------
// Text line and title

void TXaQuorvs::SetText(const QString &S)
{
    FText = XaQuorvsText::WithUnits(S, FUnits);
    if (FImage)
        imageControl(FImage)->readout.showLineNow(FText);
}

void TXaQuorvs::ShowText(const QString &S, QString &Out)
{
    const QString text = S;   // S may be FText itself, which Clear changes
    if (FMode != quint8(DisplayMode::None))
        Clear();
    Out = text;
    SetText(Out);
    FMode = quint8(DisplayMode::Text);
}

void TXaQuorvs::Clear()
{
    FText = QStringLiteral(" ");
    if (FImage)
        imageControl(FImage)->readout.clearLineNow();
    FMode = quint8(DisplayMode::None);
}

void TXaQuorvs::UpdateCaption()
{
    if (FForm)
        FForm->setWindowTitle(FCaption);
}

void TXaQuorvs::SetCaption(const QString &Title)
{
    if (!FForm)
        return;
    FCaption = QLatin1Char(' ') + Title;
    UpdateCaption();
}

// ---------------------------------------------------------------------------
// Typed displays

template <typename Format> void TXaQuorvs::ShowTyped(quint8 Kind, QString &Out, Format format)
{
    if (FMode != Kind)
        Clear();
    format(Out);
    SetText(Out);
    FMode = Kind;
}

namespace {

auto integerFormat(DisplayMode mode, quint8 radix, qint64 value)
{
    return [mode, radix, value](QString &out) {
        XaQuorvsText::IntegerDisplay(*XaQuorvsText::IntegerKindOf(mode), radix, value, out);
    };
}

}   // namespace

void TXaQuorvs::ShowByte(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(quint8(DisplayMode::Byte), Out, integerFormat(DisplayMode::Byte, Radix, Value));
}

void TXaQuorvs::ShowWord(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(quint8(DisplayMode::Word), Out, integerFormat(DisplayMode::Word, Radix, Value));
}

void TXaQuorvs::ShowLongWord(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(quint8(DisplayMode::LongWord), Out,
              integerFormat(DisplayMode::LongWord, Radix, Value));
}

void TXaQuorvs::ShowInteger(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(quint8(DisplayMode::Integer), Out, integerFormat(DisplayMode::Integer, Radix, Value));
}

void TXaQuorvs::ShowInt64(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(quint8(DisplayMode::Int64), Out, integerFormat(DisplayMode::Int64, Radix, Value));
}

void TXaQuorvs::ShowExtended(QString &Out, long double Value)
{
    ShowExtended(Out, XaQuorvsExtended::fromLongDouble(Value));
}

void TXaQuorvs::ShowExtended(QString &Out, const XaQuorvsExtended &Value)
{
    ShowTyped(quint8(DisplayMode::Extended), Out,
              [Value](QString &out) { out = XaQuorvsText::FloatingDisplay(Value); });
}

// ---------------------------------------------------------------------------
// Sizing, drawing and the colour menu, carried out by the image control

void TXaQuorvs::RequestSize(int Width, int Height)
{
    if (FImage)
        imageControl(FImage)->readout.requestSize(Width, Height);
}

void TXaQuorvs::Redraw()
{
    if (FImage)
        imageControl(FImage)->readout.redraw();
}

void TXaQuorvs::MenuItemClick(QObject *Sender)
{
    // Only the two colour items of this menu; any other tag, the readout's
    // copy item (3) included, does nothing.
    const auto *item = qobject_cast<const QAction *>(Sender);
    const int tag = item ? item->data().toInt() : 0;
    if (FImage && (tag == 1 || tag == 2))
        imageControl(FImage)->menuItemClick(Sender);
}
