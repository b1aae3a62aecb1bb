// SPDX-License-Identifier: MIT
// The demonstration window: a create and a delete button for two indicators
// (one floating, one inside the panel pnl1) and a timer-driven counter that
// shows its value in both, in the data type and radix chosen in two lists.
#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TXaQuorvs;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The controls, under their designer names.
    QPushButton *btn5() const;
    QPushButton *btn6() const;
    QFrame *pnl1() const;
    QComboBox *cbb1() const;
    QCheckBox *chk1() const;
    QTimer *tmr1() { return &FTmr1; }
    QCheckBox *chk2() const;
    QComboBox *cbb2() const;
    QComboBox *cbb3() const;
    QLabel *lbl1() const;
    QLabel *lbl2() const;
    QLabel *lbl3() const;

    // Event handlers.
    void btn5Click();   // create both indicators
    void btn6Click();   // release both indicators
    void tmr1Timer();   // move the counter and show it
    void cbb1Click();   // take the tick interval from cbb1

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    std::unique_ptr<Ui::TForm1> FUi;
    QTimer FTmr1;
    bool FOuterSizeFitted = false;
};

// The application's main window, set by the start-up.
extern TForm1 *Form1;
// The two indicators; both null, or both set by btn5Click.
extern TXaQuorvs *PanelIndicator;
extern TXaQuorvs *WindowIndicator;
// The count shown by the tick; wraps around at the 32-bit limits.
extern qint32 Counter;

// Shows value on indicator as one display kind: data type 0 clears and resets
// Counter, 1 text, 2 byte, 3 word, 4 long word (3 and 4 get the magnitude),
// 5 integer, 6 int64, 7 extended (value + 0.1), 8 and above clear only.
// Radix index 1 is hexadecimal, 2 groups of bits, anything else decimal.
void ShowValue(TXaQuorvs *indicator, qint32 radixIndex, quint8 dataType, qint32 value);

// The selected item of an editable list as the tick reads it: the item whose
// text equals the edit text, or -1 when the user has typed a text that
// matches no item.
int ItemIndex(const QComboBox &combo);
