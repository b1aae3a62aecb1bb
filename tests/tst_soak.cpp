// SPDX-License-Identifier: MIT
// Soak: the demonstration window run in-process for a long stretch of ticks
// (XAQUORVS_SOAK_TICKS, default 500000) over every data type, radix index and
// direction, with the indicators created and deleted every few hundred ticks,
// recoloured through their menus while ticks go on, and the floating window
// minimised by a close request and restored. After every tick both text lines
// must equal the text worked out independently here; at the end nothing that
// an indicator made may be left, and the heap may not have grown.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <malloc.h>

#include <memory>
#include <random>
#include <set>

#include <Unit1.h>
#include <XaQuorvs03.h>

#include "displayreference.h"
#include "errorboxes.h"

using namespace reference;

namespace {

// List indexes the soak selects. The lists get extra items so that indexes
// outside the designed ones exist: radix 3 and 7 (decimal), data types 8 to
// 263 (8..255 clear; 256 is 0 in its low 8 bits and clears and resets the
// count; 263 is 7). -1 is no selection.
const int DataTypes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 8, 100, 255, 256, 263};
const int Radixes[] = {-1, 0, 1, 2, 0, 1, 2, 3, 7};
// Counts to jump to now and then, so that the type limits and the 32-bit
// wrap-around are crossed in both directions.
const qint32 Jumps[] = {0,
                        250,
                        -5,
                        65530,
                        -65530,
                        2147483600,
                        -2147483600,
                        4000,
                        -300,
                        2147483647 - 3,
                        -2147483647 - 1 + 3};

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

std::set<QWidget *> allWidgets()
{
    const QWidgetList list = QApplication::allWidgets();
    return std::set<QWidget *>(list.begin(), list.end());
}

void flushDeletes()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

}   // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { errorBoxes.start(true); }
    void cleanup() { errorBoxes.check(); }
    void soak();

private:
    void afterTick();
    void tickDirectly(int count);
    void select(int dataType, int radix);
    void create();
    void remove();
    void recolour(bool panel, bool text, bool accept);
    void minimiseAndRestore();
    void fail(const QString &message)
    {
        if (failure.isEmpty())
            failure = message;
    }

    std::unique_ptr<TForm1> form;
    std::mt19937_64 random{4242};
    // The model: the count and the selections as the soak set them.
    qint32 count = 0;
    int dataType = 3;
    int radix = 0;
    qint64 ticks = 0;
    qint64 shownTicks = 0;
    qint64 ticksInDialog = 0;
    QString failure;
    ErrorBoxes errorBoxes;
};

void SoakTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

// Runs after the form's own tick handler for every tick, real or direct.
void SoakTest::afterTick()
{
    ++ticks;
    if (!form->chk1()->isChecked()) {
        if (Counter != count)
            fail(QStringLiteral("tick %1: count moved while not running").arg(ticks));
        return;
    }
    count = qint32(form->chk2()->isChecked() ? quint32(count) - 1u : quint32(count) + 1u);
    if (!PanelIndicator || !WindowIndicator) {
        if (Counter != count)
            fail(QStringLiteral("tick %1: count %2, expected %3").arg(ticks).arg(Counter).arg(
                count));
        return;
    }
    ++shownTicks;
    const int type = dataType & 0xFF;
    const QString panel = expectedCounterLine(type, radix, count);
    if (type == 0)
        count = 0;
    const QString window = expectedCounterLine(type, radix, count);
    const int mode = type <= 7 && type != 0 ? type : 0;
    if (PanelIndicator->Text() != panel || WindowIndicator->Text() != window || Counter != count
        || PanelIndicator->Mode() != mode || WindowIndicator->Mode() != mode) {
        fail(QStringLiteral("tick %1, data type %2, radix %3, count %4: panel \"%5\" (expected \"%6\"), "
                            "window \"%7\" (expected \"%8\"), Counter %9")
                .arg(ticks)
                .arg(dataType)
                .arg(radix)
                .arg(count)
                .arg(PanelIndicator->Text(), panel, WindowIndicator->Text(), window)
                .arg(Counter));
    }
}

void SoakTest::tickDirectly(int n)
{
    for (int i = 0; i < n && failure.isEmpty(); ++i) {
        form->tmr1Timer();
        afterTick();
    }
}

void SoakTest::select(int newDataType, int newRadix)
{
    form->cbb3()->setCurrentIndex(newDataType);
    form->cbb2()->setCurrentIndex(newRadix);
    dataType = newDataType;
    radix = newRadix;
}

void SoakTest::create()
{
    const bool existed = PanelIndicator;
    form->btn5()->click();
    if (!existed
        && (PanelIndicator->Text() != QLatin1String(" ")
            || WindowIndicator->Text() != QLatin1String(" ")))
        fail(QStringLiteral("new indicators are not blank"));
}

void SoakTest::remove()
{
    form->btn6()->click();
    if (PanelIndicator || WindowIndicator)
        fail(QStringLiteral("indicators left after delete"));
}

// Picks a colour through an indicator's menu; the timer ticks as fast as it
// can while the dialog is open, and every one of those ticks is checked too.
void SoakTest::recolour(bool panel, bool text, bool accept)
{
    TXaQuorvs *indicator = panel ? PanelIndicator : WindowIndicator;
    if (!indicator)
        return;
    const QColor before = text ? indicator->TextColor() : indicator->BackColor();
    const QColor chosen = QColor::fromRgb(quint32(random()) & 0xFFFFFF);
    QAction *item = indicator->Menu()->findChild<QAction *>(text ? "M_TXT" : "M_FON");

    const qint64 ticksBefore = ticks;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog || ticks - ticksBefore < 20)
            return;
        answer.stop();
        dialog->setCurrentColor(chosen);
        accept ? dialog->accept() : dialog->reject();
    });
    answer.start();
    form->tmr1()->setInterval(0);
    item->trigger();
    form->tmr1()->setInterval(3600 * 1000);
    ticksInDialog += ticks - ticksBefore;

    indicator = panel ? PanelIndicator : WindowIndicator;
    const QColor after = text ? indicator->TextColor() : indicator->BackColor();
    if (after != (accept ? chosen : before))
        fail(QStringLiteral("colour %1 after the dialog, expected %2") .arg(
            after.name(), (accept ? chosen : before).name()));
}

// A close request minimises the floating window; ticks go on; it is restored.
void SoakTest::minimiseAndRestore()
{
    if (!WindowIndicator)
        return;
    QWidget *window = WindowIndicator->Window();
    window->close();
    QCoreApplication::processEvents();
    if (!window->isMinimized() || !window->isVisible())
        fail(QStringLiteral("close request did not minimise the floating window"));
    tickDirectly(150);
    window->showNormal();
    QCoreApplication::processEvents();
    if (window->isMinimized())
        fail(QStringLiteral("floating window not restored"));
}

void SoakTest::soak()
{
    const qint64 total = envNumber("XAQUORVS_SOAK_TICKS", 500000);
    QElapsedTimer timer;
    timer.start();

    Counter = 0;
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    for (int i = 3; i < 8; ++i)
        form->cbb2()->addItem(QStringLiteral("  radix %1").arg(i));
    for (int i = 8; i < 264; ++i)
        form->cbb3()->addItem(QStringLiteral(" type %1").arg(i));
    // Real ticks only where the soak asks for them (colour dialog); every
    // other tick is a direct call of the handler.
    form->tmr1()->setInterval(3600 * 1000);
    connect(form->tmr1(), &QTimer::timeout, this, &SoakTest::afterTick);
    flushDeletes();
    const std::set<QWidget *> widgetsAtStart = allWidgets();

    form->chk1()->setChecked(true);
    bool warmedUp = false;
    size_t heapAfterWarmUp = 0;
    qint64 creations = 0;
    qint64 recolourings = 0;
    qint64 minimisings = 0;
    create();
    ++creations;
    for (qint64 segment = 0; ticks < total && failure.isEmpty(); ++segment) {
        select(DataTypes[random() % std::size(DataTypes)], Radixes[random() % std::size(Radixes)]);
        if (random() % 3 == 0)
            form->chk2()->setChecked(!form->chk2()->isChecked());
        form->chk1()->setChecked(random() % 10 != 0);
        if (random() % 6 == 0) {
            count = Jumps[random() % std::size(Jumps)];
            Counter = count;
        }
        if (segment % 3 == 2) {
            remove();
            if (segment % 9 == 8)
                tickDirectly(100);   // without indicators the count still moves
            create();
            ++creations;
            if (random() % 4 == 0)
                create();   // a second press while they exist does nothing
        }
        if (segment % 10 == 5) {
            recolour(random() & 1, random() & 1, random() % 4 != 0);
            ++recolourings;
        }
        if (segment % 7 == 3) {
            minimiseAndRestore();
            ++minimisings;
        }
        tickDirectly(50 + int(random() % 350));
        QCoreApplication::processEvents();

        // The baseline: after the first quarter, once every kind of action has
        // run at least once, with the indicators deleted.
        if (!warmedUp && ticks >= total / 4 && recolourings > 0 && minimisings > 0) {
            remove();
            flushDeletes();
            heapAfterWarmUp = heapInUse();
            warmedUp = true;
            create();
            ++creations;
        }
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    remove();
    flushDeletes();
    const size_t heapAtEnd = heapInUse();

    // Nothing that the indicators made is left: no window, image or menu.
    QVERIFY(form->pnl1()->findChildren<QWidget *>().isEmpty());
    const std::set<QWidget *> widgetsAtEnd = allWidgets();
    for (QWidget *widget : widgetsAtEnd)
        QVERIFY2(widgetsAtStart.count(widget), widget->metaObject()->className());
    QCOMPARE(widgetsAtEnd.size(), widgetsAtStart.size());

    qInfo("%lld ticks (%lld shown in both indicators, %lld during colour dialogs), %lld creations, "
          "%lld recolourings, %lld minimisings, %lld ms",
          ticks, shownTicks, ticksInDialog, creations, recolourings, minimisings, timer.elapsed());
#if defined(__SANITIZE_ADDRESS__)
    Q_UNUSED(heapAtEnd);
    Q_UNUSED(heapAfterWarmUp);
    qInfo("heap comparison skipped under AddressSanitizer (LeakSanitizer checks at exit)");
#else
    if (!warmedUp)
        QSKIP("too few ticks for a warm-up; no heap comparison");
    qInfo("heap in use after warm-up %zu bytes, at the end %zu bytes", heapAfterWarmUp, heapAtEnd);
    // Caches (glyphs, shaped texts, the colour dialog) still settle after
    // the warm-up, by up to about 150 KB; a leak of one text per tick, or of
    // a few kilobytes per creation, would be megabytes.
    QVERIFY2(heapAtEnd <= heapAfterWarmUp + 256 * 1024,
             qPrintable(
                 QStringLiteral("heap grew by %1 bytes").arg(qint64(heapAtEnd - heapAfterWarmUp))));
#endif
    form.reset();
}

int main(int argc, char *argv[])
{
    TErrorReportingApplication application(argc, argv);
    SoakTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
