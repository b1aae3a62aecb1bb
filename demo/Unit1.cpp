// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "ui_Unit1.h"

#include <QWindow>

#include <XaQuorvs03.h>
#include <XaQuorvsFont_p.h>

TForm1 *Form1 = nullptr;
TXaQuorvs *PanelIndicator = nullptr;
TXaQuorvs *WindowIndicator = nullptr;
qint32 Counter = 0;

// The resources live in a static library: register them explicitly, or the
// linker drops them as unreferenced. (Outside any namespace, as the macro
// declares the registration function.)
static void InitResources()
{
    Q_INIT_RESOURCE(XaQuorv);
}

namespace {

// Absolute value in 32-bit two's complement: -2147483648 stays itself.
qint64 Magnitude(qint32 value)
{
    quint32 bits = static_cast<quint32>(value);
    if (value < 0)
        bits = 0u - bits;
    return static_cast<qint32>(bits);
}

// The window's designed place and outer size, frame included, on the screen.
constexpr QRect DesignedOuter(587, 291, 681, 210);

const QString UnitSuffix = QStringLiteral("ед.");

}   // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent), FUi(std::make_unique<Ui::TForm1>())
{
    InitResources();
    XaQuorvsTahomaFamily();   // the form's font
    FUi->setupUi(this);

    // The form stores point sizes only; the window's font is 10 pixels high,
    // the check boxes' own font 11.
    QFont windowFont = font();
    windowFont.setPixelSize(10);
    setFont(windowFont);
    for (QCheckBox *box : {FUi->chk1, FUi->chk2}) {
        QFont boxFont = box->font();
        boxFont.setPixelSize(11);
        box->setFont(boxFont);
    }

    // The panel keeps the button face, not the window's sky blue.
    QPalette panelPalette = FUi->pnl1->palette();
    panelPalette.setBrush(QPalette::Window, panelPalette.button());
    FUi->pnl1->setPalette(panelPalette);

    // Placed where designed; the outer size is fitted once the window system
    // has framed the window (moveEvent).
    move(DesignedOuter.topLeft());

    connect(FUi->btn5, &QPushButton::clicked, this, &TForm1::btn5Click);
    connect(FUi->btn6, &QPushButton::clicked, this, &TForm1::btn6Click);
    connect(&FTmr1, &QTimer::timeout, this, &TForm1::tmr1Timer);
    // activated comes from the user's choice only, never from the program.
    connect(FUi->cbb1, &QComboBox::activated, this, &TForm1::cbb1Click);

    FTmr1.start(1000);
}

TForm1::~TForm1()
{
    // Nothing on the screen outlives the window anyway; releasing keeps the
    // indicators' memory accounted for.
    btn6Click();
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The frame is known only once the window manager has framed the window,
    // which it reports with a move; until then the form's client size holds.
    if (FOuterSizeFitted || !isWindow() || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    FOuterSizeFitted = true;
    resize(DesignedOuter.width() - frame.left() - frame.right(),
           DesignedOuter.height() - frame.top() - frame.bottom());
}

QPushButton *TForm1::btn5() const
{
    return FUi->btn5;
}
QPushButton *TForm1::btn6() const
{
    return FUi->btn6;
}
QFrame *TForm1::pnl1() const
{
    return FUi->pnl1;
}
QComboBox *TForm1::cbb1() const
{
    return FUi->cbb1;
}
QCheckBox *TForm1::chk1() const
{
    return FUi->chk1;
}
QCheckBox *TForm1::chk2() const
{
    return FUi->chk2;
}
QComboBox *TForm1::cbb2() const
{
    return FUi->cbb2;
}
QComboBox *TForm1::cbb3() const
{
    return FUi->cbb3;
}
QLabel *TForm1::lbl1() const
{
    return FUi->lbl1;
}
QLabel *TForm1::lbl2() const
{
    return FUi->lbl2;
}
QLabel *TForm1::lbl3() const
{
    return FUi->lbl3;
}

void TForm1::btn5Click()
{
    if (PanelIndicator || WindowIndicator)
        return;

    // Each reference is set only once its constructor has returned, so a
    // failed construction leaves it null.
    WindowIndicator = TXaQuorvs::CreateFloating();
    WindowIndicator->SetCaption(QStringLiteral("Индикатор на динамической форме"));
    WindowIndicator->FUnits = UnitSuffix;
    WindowIndicator->Clear();

    PanelIndicator = TXaQuorvs::CreateInPanel(FUi->pnl1);
    PanelIndicator->SetCaption(QStringLiteral("Индикатор на панели"));
    PanelIndicator->FUnits = UnitSuffix;
    PanelIndicator->Clear();
}

void TForm1::btn6Click()
{
    if (PanelIndicator) {
        PanelIndicator->Release();
        PanelIndicator = nullptr;
    }
    if (WindowIndicator) {
        WindowIndicator->Release();
        WindowIndicator = nullptr;
    }
}

void TForm1::tmr1Timer()
{
    if (!FUi->chk1->isChecked())
        return;
    const quint32 bits = static_cast<quint32>(Counter);
    Counter = static_cast<qint32>(FUi->chk2->isChecked() ? bits - 1u : bits + 1u);
    if (!PanelIndicator || !WindowIndicator)
        return;

    // Read afresh for each indicator: a " Clear" on the first resets Counter
    // before the second reads it.
    for (TXaQuorvs *indicator : {PanelIndicator, WindowIndicator}) {
        const qint32 value = Counter;
        const int dataType = ItemIndex(*FUi->cbb3);
        const int radixIndex = ItemIndex(*FUi->cbb2);
        ShowValue(indicator, radixIndex, static_cast<quint8>(dataType & 0xFF), value);
    }
}

void TForm1::cbb1Click()
{
    static constexpr int Intervals[] = {1000, 5000, 10000, 50000};
    const int index = ItemIndex(*FUi->cbb1);
    if (index < 0 || index >= int(std::size(Intervals)))
        return;
    // Setting an interval restarts the period; keep the running one when the
    // interval does not change.
    if (FTmr1.interval() != Intervals[index])
        FTmr1.setInterval(Intervals[index]);
}

void ShowValue(TXaQuorvs *indicator, qint32 radixIndex, quint8 dataType, qint32 value)
{
    const quint8 radix = (radixIndex == 1 || radixIndex == 2) ? static_cast<quint8>(radixIndex) : 0;
    QString out;
    switch (dataType) {
    case 0:
        indicator->Clear();
        Counter = 0;
        break;
    case 1:
        indicator->ShowText(QString::number(value), out);
        break;
    case 2:
        indicator->ShowByte(radix, out, value);
        break;
    case 3:
        indicator->ShowWord(radix, out, Magnitude(value));
        break;
    case 4:
        indicator->ShowLongWord(radix, out, Magnitude(value));
        break;
    case 5:
        indicator->ShowInteger(radix, out, value);
        break;
    case 6:
        indicator->ShowInt64(radix, out, value);
        break;
    case 7:
        indicator->ShowExtended(out, static_cast<long double>(value) + 0.1L);
        break;
    default:
        indicator->Clear();
        break;
    }
}

int ItemIndex(const QComboBox &combo)
{
    const int current = combo.currentIndex();
    const QString text = combo.currentText();
    if (!combo.isEditable() || (current >= 0 && combo.itemText(current) == text))
        return current;
    return combo.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
