#include "XaQuorvs03.h"

#include "XaQuorvsFont_p.h"
#include "XaQuorvsText_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <functional>

QString XaQuorvsTahomaFamily()
{
    const QString family = QStringLiteral("Tahoma");
    if (!QFontDatabase::hasFamily(family)) {
        const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    QStringLiteral("wine/fonts/tahoma.ttf"));
        if (!file.isEmpty())
            QFontDatabase::addApplicationFont(file);
    }
    return family;
}

namespace {

// Content sizes are at least this large; the picture adds the margins.
constexpr int MinContentWidth = 80;
constexpr int MinContentHeight = 26;
constexpr int MarginX = 16;
constexpr int MarginY = 8;
// Top-left corner of the text line in the picture.
constexpr int TextX = 10;
constexpr int TextY = 4;

constexpr int FontPoints = 14;

// 14 points at the screen's resolution, rounded to whole pixels.
QFont drawingFont()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont font(XaQuorvsTahomaFamily());
    font.setPixelSize(qMax(1, qRound(FontPoints * dpi / 72.0)));
    return font;
}

// A picture of `size` logical pixels, each `ratio` x `ratio` device pixels.
QImage newPicture(const QSize &size, qreal ratio)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

bool hasSize(const QImage &image, const QSize &size, qreal ratio)
{
    return image.devicePixelRatio() == ratio && image.size() == size * ratio;
}

// Set while the application handles a request to quit (the last main
// window closed, or quit() called). A close request on a floating window
// then closes it instead of minimising it, so that the window never holds
// the program open.
bool applicationQuitting = false;

class QuitWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            applicationQuitting = true;
            // Reached only when the quit was refused and the loop goes on.
            QTimer::singleShot(0, this, [] { applicationQuitting = false; });
        }
        return false;
    }
};

void watchApplicationQuit()
{
    static QPointer<QuitWatcher> watcher;
    QCoreApplication *application = QCoreApplication::instance();
    if (!watcher && application) {
        watcher = new QuitWatcher(application);
        application->installEventFilter(watcher);
    }
}

QRgb rgbOf(const QColor &colour)
{
    return colour.rgb();   // 0xFF in the alpha byte, as RGB32 stores it
}

// Reports the image control to assistive technology as static text whose
// name is the text line.
class TXaQuorvsImageAccessible : public QAccessibleWidget
{
public:
    explicit TXaQuorvsImageAccessible(QWidget *image)
        : QAccessibleWidget(image, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *imageAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TXaQuorvsImage") && object && object->isWidgetType())
        return new TXaQuorvsImageAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(imageAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

// The off-screen drawing surface: a 24-bit picture and the font of its
// canvas, which is set once and never changes. Sizes are logical pixels; on
// a high-density screen the picture holds ratio x ratio device pixels for
// each of them, so the text stays sharp.
class TXaQuorvsBitmap
{
public:
    explicit TXaQuorvsBitmap(const QFont &drawingFont)
        : font(drawingFont), metrics(drawingFont)
    {
        layout.setFont(font);
        layout.setCacheEnabled(true);   // keep the glyphs from layout to drawing
    }

    void resize(const QSize &size, qreal ratio)
    {
        if (!hasSize(image, size, ratio))
            image = newPicture(size, ratio);
    }

    // Width of text in pixels, as QFontMetrics::horizontalAdvance gives it.
    int textWidth(const QString &text)
    {
        return layOut(text) ? qRound(line.horizontalAdvance()) : metrics.horizontalAdvance(text);
    }

    // Draws text with the top-left corner of its extent at (x, y), glyph for
    // glyph as QPainter::drawText at the baseline y + ascent draws it. A text
    // just measured is not shaped again.
    void drawText(QPainter &painter, int x, int y, const QString &text)
    {
        const int baseline = y + metrics.ascent();
        if (layOut(text))
            line.draw(&painter, QPointF(x, baseline - line.ascent()));
        else
            painter.drawText(x, baseline, text);
    }

    QImage image;
    const QFont font;
    const QFontMetrics metrics;

private:
    // Shapes text into one unbroken line, unless it is the text shaped last.
    // False for texts that the line would lay out differently from
    // QPainter::drawText (control characters, line breaks); those go the
    // painter's own way.
    bool layOut(const QString &text)
    {
        if (shapedValid && text == shaped)
            return shapedUsable;
        shaped = text;
        shapedValid = true;
        shapedUsable = false;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == QChar::LineSeparator
                || u == QChar::ParagraphSeparator)
                return false;
        }
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setTextDirection(QGuiApplication::layoutDirection());
        layout.setTextOption(option);
        layout.setText(text);
        layout.beginLayout();
        line = layout.createLine();
        layout.endLayout();
        shapedUsable = line.isValid() && line.textLength() == text.size();
        return shapedUsable;
    }

    QTextLayout layout;
    QTextLine line;
    QString shaped;
    bool shapedValid = false;
    bool shapedUsable = false;
};

// The image control: shows its picture unscaled at its top-left corner,
// opens its popup menu on a right click or from the keyboard, and tells
// assistive technology the text line it shows.
class TXaQuorvsImage : public QWidget
{
    Q_OBJECT

public:
    explicit TXaQuorvsImage(QWidget *parent) : QWidget(parent)
    {
        installAccessibleFactory();
        setFocusPolicy(Qt::TabFocus);
    }

    void setPictureSize(const QSize &size, const QColor &fill)
    {
        const qreal ratio = devicePixelRatioF();
        if (!hasSize(picture, size, ratio)) {
            picture = newPicture(size, ratio);
            picture.fill(fill);
        }
    }

    // Block copy of the whole picture from source, which has its size.
    void copyFrom(const QImage &source)
    {
        if (source.size() == picture.size() && source.format() == picture.format()) {
            std::memcpy(picture.bits(), source.constBits(), std::size_t(source.sizeInBytes()));
        } else {
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, source);
        }
        update();
    }

    // The text line, as a screen reader reads it; setting a new one
    // announces the change.
    void setTextLine(const QString &text)
    {
        if (accessibleName() != text)
            setAccessibleName(text);
    }

    QImage picture;
    QPointer<QMenu> popupMenu;
    // Called when the control moves to another screen, whose pixel density
    // may differ.
    std::function<void()> pixelRatioMayChange;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ScreenChangeInternal && pixelRatioMayChange)
            pixelRatioMayChange();
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
        if (hasFocus()) {
            // Show the keyboard focus inside the frame without touching
            // the picture itself.
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rect().adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // From the keyboard the menu opens at the picture's top-left corner.
        openMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                             : mapToGlobal(QPoint(0, 0)));
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const bool menuKey = event->key() == Qt::Key_Menu
            || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        if (!menuKey) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Some platforms also send a context-menu event for the menu key;
        // the menu opens once.
        if (popupMenu && !popupMenu->isVisible())
            openMenu(mapToGlobal(QPoint(0, 0)));
        event->accept();
    }

private:
    void openMenu(const QPoint &at)
    {
        if (popupMenu)
            popupMenu->popup(at);
    }
};

// ---------------------------------------------------------------------------
// Construction, hosting and lifetime

TXaQuorvs::TXaQuorvs() = default;
TXaQuorvs::~TXaQuorvs() = default;

TXaQuorvs *TXaQuorvs::CreateFloating()
{
    auto *self = new TXaQuorvs;
    try {
        auto *window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint
                                                | Qt::WindowSystemMenuHint
                                                | Qt::WindowMinMaxButtonsHint
                                                | Qt::WindowCloseButtonHint
                                                | Qt::WindowStaysOnTopHint);
        self->FForm = window;
        // A secondary window: closing it never ends the program.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->installEventFilter(self);
        watchApplicationQuit();
        window->setWindowTitle(QStringLiteral(" QUORVs - Панель версии 3.0. "));
        window->resize(MinContentWidth, MinContentHeight);

        auto *panel = new QFrame(window);
        self->FPanel = panel;
        panel->setGeometry(0, 0, window->width(), window->height());
        self->FOwnsPanel = true;

        auto *image = new TXaQuorvsImage(panel);
        self->FImage = image;
        image->pixelRatioMayChange = [self] { self->AdoptPixelRatio(); };
        image->setGeometry(0, 0, panel->width(), panel->height());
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

        auto *image = new TXaQuorvsImage(panel);
        self->FImage = image;
        image->pixelRatioMayChange = [self] { self->AdoptPixelRatio(); };
        image->setGeometry(0, 0, panel->width(), panel->height());
        image->show();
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
    CreateBitmaps();
    if (FOwnsImage)
        CreateMenu();
    FText = QStringLiteral("QUORVs - Панель");
    FCaption = QStringLiteral(" Индикатор");
    FFrameStyle = 2;
    FBackColor = QColor(90, 120, 150);
    FTextColor = QColor(0, 255, 255);
    FMode = 0;
    QString out;
    ShowText(FText, out);
    SetShown(true);
}

void TXaQuorvs::Release()
{
    if (FMenu)
        delete FMenu.data();
    FBitmap.reset();
    if (FOwnsImage && FImage) {
        delete FImage.data();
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
        if (applicationQuitting)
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

QWidget *TXaQuorvs::Window() const { return FForm.data(); }
QFrame *TXaQuorvs::Panel() const { return FPanel.data(); }
QWidget *TXaQuorvs::Image() const { return FImage.data(); }
QMenu *TXaQuorvs::Menu() const { return FMenu.data(); }
QImage TXaQuorvs::Picture() const { return FImage ? FImage->picture : QImage(); }
QFont TXaQuorvs::DrawingFont() const { return FBitmap ? FBitmap->font : QFont(); }

// ---------------------------------------------------------------------------
// Text line and title

void TXaQuorvs::SetText(const QString &S)
{
    FText = S;
    if (!FUnits.isEmpty()) {
        FText += QLatin1Char(' ');
        FText += FUnits;
    }
    FitText(FText);
    Redraw();
}

void TXaQuorvs::ShowText(const QString &S, QString &Out)
{
    const QString text = S;   // S may be FText itself, which Clear changes
    if (FMode != 0)
        Clear();
    Out = text;
    SetText(Out);
    FMode = 1;
}

void TXaQuorvs::Clear()
{
    FText = QStringLiteral(" ");
    RequestSize(MinContentWidth, MinContentHeight);
    Redraw();
    FMode = 0;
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

template <typename Format>
void TXaQuorvs::ShowTyped(quint8 Kind, QString &Out, Format format)
{
    if (FMode != Kind)
        Clear();
    format(Out);
    SetText(Out);
    FMode = Kind;
}

namespace {

// The integer displays show "error" when building the text fails.
auto integerFormat(const XaQuorvsText::IntegerKind &kind, quint8 radix, qint64 value)
{
    return [&kind, radix, value](QString &out) {
        try {
            XaQuorvsText::FormatInteger(kind, radix, value, out);
        } catch (...) {
            out = QStringLiteral("error");
        }
    };
}

} // namespace

void TXaQuorvs::ShowByte(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(2, Out, integerFormat(XaQuorvsText::Byte, Radix, Value));
}

void TXaQuorvs::ShowWord(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(3, Out, integerFormat(XaQuorvsText::Word, Radix, Value));
}

void TXaQuorvs::ShowLongWord(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(4, Out, integerFormat(XaQuorvsText::LongWord, Radix, Value));
}

void TXaQuorvs::ShowInteger(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(5, Out, integerFormat(XaQuorvsText::Integer, Radix, Value));
}

void TXaQuorvs::ShowInt64(quint8 Radix, QString &Out, qint64 Value)
{
    ShowTyped(6, Out, integerFormat(XaQuorvsText::Int64, Radix, Value));
}

void TXaQuorvs::ShowExtended(QString &Out, long double Value)
{
    ShowExtended(Out, XaQuorvsExtended::fromLongDouble(Value));
}

void TXaQuorvs::ShowExtended(QString &Out, const XaQuorvsExtended &Value)
{
    ShowTyped(7, Out, [Value](QString &out) {
        out = QStringLiteral("dec : ")
            + XaQuorvsText::FormatExtended(Value, QLocale().decimalPoint());
    });
}

// ---------------------------------------------------------------------------
// Drawing and sizing

void TXaQuorvs::CreateBitmaps()
{
    FBitmap = std::make_unique<TXaQuorvsBitmap>(drawingFont());
    FCharWidth = CharWidth(QLatin1Char('0'));
}

int TXaQuorvs::CharWidth(QChar Ch) const
{
    return FBitmap ? FBitmap->metrics.horizontalAdvance(Ch) : 0;
}

void TXaQuorvs::FitText(const QString &Text)
{
    if (!FBitmap || !FImage)
        return;
    FCharWidth = CharWidth(QLatin1Char('0'));
    const int h = FBitmap->metrics.height();
    const int w = FBitmap->textWidth(Text);
    if (h <= FNeedHeight && w <= FNeedWidth)
        return;
    if (h > FNeedHeight)
        FNeedHeight = h;
    if (w > FNeedWidth)
        FNeedWidth = w + FCharWidth;
    ApplySize(FNeedWidth, FNeedHeight);
}

void TXaQuorvs::RequestSize(int Width, int Height)
{
    if (!FBitmap || !FImage)
        return;
    FCharWidth = CharWidth(QLatin1Char('0'));
    if (Height == FNeedHeight && Width == FNeedWidth)
        return;
    FNeedHeight = qMax(Height, MinContentHeight);
    FNeedWidth = qMax(Width + FCharWidth, MinContentWidth);
    ApplySize(FNeedWidth, FNeedHeight);
}

void TXaQuorvs::ApplySize(int Width, int Height)
{
    if (!FBitmap || !FImage)
        return;
    const QSize size(qMax(Width, MinContentWidth) + MarginX,
                     qMax(Height, MinContentHeight) + MarginY);
    SetShown(false);
    FBitmap->resize(size, FImage->devicePixelRatioF());
    FImage->setPictureSize(size, FBackColor);
    FImage->resize(size);
    SetShown(true);
    if (FPanel)
        FPanel->resize(size);
    if (FForm)
        FForm->resize(size);
}

// Moved to a screen of another pixel density: the same picture, drawn
// again at the new number of device pixels. No size changes.
void TXaQuorvs::AdoptPixelRatio()
{
    if (!FBitmap || !FImage)
        return;
    const qreal ratio = FImage->devicePixelRatioF();
    if (FBitmap->image.isNull() || FBitmap->image.devicePixelRatio() == ratio)
        return;
    const QSize size = FBitmap->image.deviceIndependentSize().toSize();
    FBitmap->resize(size, ratio);
    FImage->setPictureSize(size, FBackColor);
    Redraw();
}

void TXaQuorvs::SetShown(bool Shown)
{
    if (!FPanel || FForm)
        return;
    if (Shown && !FShown)
        FPanel->setVisible(true);
    else if (!Shown && FShown)
        FPanel->setVisible(false);
    FShown = Shown;
}

void TXaQuorvs::Redraw()
{
    if (!FImage || !FBitmap)
        return;
    DrawContent();
    FImage->copyFrom(FBitmap->image);
    FImage->setTextLine(FText);
}

void TXaQuorvs::DrawContent()
{
    UpdateCaption();
    FillBackground(FBackColor);
    {
        QPainter painter(&FBitmap->image);
        painter.setFont(FBitmap->font);
        painter.setPen(FTextColor);
        // (TextX, TextY) is the top-left corner of the text's extent.
        FBitmap->drawText(painter, TextX, TextY, FText);
    }
    if (FForm)
        return;   // the floating window's picture has no frame
    DrawFrame(FBitmap->image, FFrameStyle, 0);
}

void TXaQuorvs::FillBackground(const QColor &Colour)
{
    FBitmap->image.fill(rgbOf(Colour));
}

namespace {

// Solid rectangle [x0, x1) x [y0, y1) in logical pixels, clipped to the
// image.
void fillClipped(QImage &image, int x0, int y0, int x1, int y1, QRgb colour)
{
    const qreal ratio = image.devicePixelRatio();
    x0 = qMax(qRound(x0 * ratio), 0);
    y0 = qMax(qRound(y0 * ratio), 0);
    x1 = qMin(qRound(x1 * ratio), image.width());
    y1 = qMin(qRound(y1 * ratio), image.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    if (image.depth() == 32) {
        // One detach check for the whole rectangle, not one per row.
        uchar *const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int y = y0; y < y1; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
            std::fill(line + x0, line + x1, colour);
        }
    } else {
        const QColor c = QColor::fromRgb(colour);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                image.setPixelColor(x, y, c);
    }
}

// One-pixel line along a row or a column: includes its start point and
// excludes its end point.
void lineClipped(QImage &image, QPoint from, QPoint to, QRgb colour)
{
    if (from.y() == to.y()) {
        const int x0 = from.x() < to.x() ? from.x() : to.x() + 1;
        const int x1 = from.x() < to.x() ? to.x() : from.x() + 1;
        fillClipped(image, x0, from.y(), x1, from.y() + 1, colour);
    } else {
        const int y0 = from.y() < to.y() ? from.y() : to.y() + 1;
        const int y1 = from.y() < to.y() ? to.y() : from.y() + 1;
        fillClipped(image, from.x(), y0, from.x() + 1, y1, colour);
    }
}

} // namespace

void DrawFrame(QImage &Bitmap, quint8 Style, quint8 Inset)
{
    if (Style == 0 || Bitmap.isNull())
        return;
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb outline = Style == 1 ? black : white;
    const QRgb edge = Style == 1 ? white : black;
    const QSize size = Bitmap.deviceIndependentSize().toSize();
    const int w = size.width();
    const int h = size.height();
    const int right = w - Inset;
    const int bottom = h - Inset;

    // Two-pixel outline of (0, 0) - (right, bottom) in the first colour.
    fillClipped(Bitmap, 0, 0, right, qMin(2, bottom), outline);
    fillClipped(Bitmap, 0, bottom - 2, right, bottom, outline);
    fillClipped(Bitmap, 0, 0, qMin(2, right), bottom, outline);
    fillClipped(Bitmap, right - 2, 0, right, bottom, outline);

    // Left and top edges drawn over in the second colour, two lines each.
    lineClipped(Bitmap, QPoint(0, h), QPoint(0, 0), edge);
    lineClipped(Bitmap, QPoint(0, 0), QPoint(w, 0), edge);
    lineClipped(Bitmap, QPoint(1, h - 2 - Inset), QPoint(1, 1), edge);
    lineClipped(Bitmap, QPoint(1, 1), QPoint(w - 1 - Inset, 1), edge);
}

// ---------------------------------------------------------------------------
// Colour menu

void TXaQuorvs::CreateMenu()
{
    auto *menu = new QMenu(FImage);
    menu->setObjectName(QStringLiteral("Menu"));
    const struct
    {
        const char *caption;
        const char *name;
        int tag;
    } items[] = {{"Цвет текста", "M_TXT", 1}, {"Цвет фона", "M_FON", 2}};
    for (const auto &item : items) {
        auto *action = new QAction(QString::fromUtf8(item.caption), menu);
        action->setObjectName(QLatin1String(item.name));
        action->setData(item.tag);
        connect(action, &QAction::triggered, this, [this, action] { MenuItemClick(action); });
        menu->addAction(action);
    }
    FMenu = menu;
    FImage->popupMenu = menu;
}

QColor TXaQuorvs::PickColor(const QColor &Colour)
{
    // The dialog opens on the colour in force, so confirming without a
    // choice keeps it.
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(Colour);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.selectedColor();
    return Colour;
}

void TXaQuorvs::MenuItemClick(QObject *Sender)
{
    const auto *item = qobject_cast<const QAction *>(Sender);
    if (!item)
        return;
    const int tag = item->data().toInt();
    if (tag != 1 && tag != 2)
        return;
    // The dialog runs a modal loop; stop if the indicator is released meanwhile.
    const QPointer<TXaQuorvs> alive(this);
    const QColor chosen = PickColor(tag == 1 ? FTextColor : FBackColor);
    if (!alive)
        return;
    (tag == 1 ? FTextColor : FBackColor) = chosen;
    Redraw();
}

#include "XaQuorvs03.moc"
