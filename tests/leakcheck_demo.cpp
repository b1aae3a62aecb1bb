// SPDX-License-Identifier: MIT
// Leak check of the demonstration window, run under valgrind (see README):
// builds the real main window in-process, creates and deletes the indicators
// a few times, runs ticks in every data type and radix, recolours both
// indicators through their menus, minimises the floating window, and ends
// by closing the main window while the indicators still exist.
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <ErrorReportingApplication.h>
#include <Unit1.h>
#include <XaQuorvs03.h>

namespace {

// Chooses a colour through an indicator's menu; a timer answers the dialog
// from inside its modal loop.
void recolour(TXaQuorvs *indicator, const char *item, bool accept)
{
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&answer, accept] {
        if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
            answer.stop();
            dialog->setCurrentColor(QColor(10, 200, 30));
            accept ? dialog->accept() : dialog->reject();
        }
    });
    answer.start();
    indicator->Menu()->findChild<QAction *>(QLatin1String(item))->trigger();
}

bool exercised = false;

void exercise(TForm1 &form)
{
    form.chk1()->setChecked(true);
    for (int round = 0; round < 3; ++round) {
        form.btn5()->click();
        form.btn5()->click();   // does nothing while they exist
        form.chk2()->setChecked(round == 1);
        for (int type = -1; type < 8; ++type) {
            form.cbb3()->setCurrentIndex(type);
            for (int radix = -1; radix < 3; ++radix) {
                form.cbb2()->setCurrentIndex(radix);
                for (int tick = 0; tick < 5; ++tick)
                    form.tmr1Timer();
            }
        }
        recolour(PanelIndicator, "M_TXT", true);
        recolour(WindowIndicator, "M_FON", round != 1);
        WindowIndicator->Window()->close();   // minimises it
        form.tmr1Timer();
        form.btn6Click();
        form.tmr1Timer();   // no indicators: only the count moves
    }
    // Closing the main window ends the program while indicators exist.
    form.btn5()->click();
    form.cbb3()->setCurrentIndex(7);
    form.tmr1Timer();
    exercised = PanelIndicator && WindowIndicator;
    form.close();
}

}   // namespace

int main(int argc, char *argv[])
{
    TErrorReportingApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    QTimer::singleShot(0, &form, [&form] { exercise(form); });
    const int result = application.exec();
    Form1 = nullptr;
    return result != 0 ? result : exercised ? 0 : 2;
}
