// SPDX-License-Identifier: MIT
// Failures and bad input on the demonstration window: allocation failures
// injected inside the displays during a tick (the error box, what each
// indicator keeps, the timer going on, no stacked boxes), typed texts in the
// editable lists, and closing the main window while a dialog is open.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <new>

#include <Unit1.h>
#include <XaQuorvs03.h>

#include "displayreference.h"
#include "errorboxes.h"

using namespace reference;

// ---------------------------------------------------------------------------
// Allocation failure injection: when armed with n, the (n+1)-th allocation
// of the GUI thread from then on fails: operator new throws std::bad_alloc;
// malloc (only when armed for it) returns null, which Qt's strings turn into
// std::bad_alloc. Much of Qt does not check malloc's result, so failing
// malloc is kept to the one string allocation under test.

namespace {
thread_local long long failAfter = -1;
thread_local long long failures = 0;
thread_local bool mallocArmed = false;

bool failNow(bool fromMalloc = false)
{
    if (failAfter < 0 || (fromMalloc && !mallocArmed))
        return false;
    if (failAfter-- > 0)
        return false;
    ++failures;
    return true;
}

void arm(long long n, bool malloc = false)
{
    mallocArmed = malloc;
    failAfter = n;
}
void disarm()
{
    failAfter = -1;
    mallocArmed = false;
}
}   // namespace

// AddressSanitizer, as GCC and Clang tell it.
#if defined(__SANITIZE_ADDRESS__)
#define ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER
#endif
#endif

#ifdef ADDRESS_SANITIZER
// The sanitizer owns malloc; only operator new fails here.
constexpr bool MallocFails = false;
static void *rawMalloc(std::size_t n)
{
    return std::malloc(n);
}
#else
constexpr bool MallocFails = true;
extern "C" void *__libc_malloc(std::size_t);
extern "C" void *malloc(std::size_t n)
{
    return failNow(true) ? nullptr : __libc_malloc(n);
}
static void *rawMalloc(std::size_t n)
{
    return __libc_malloc(n);
}
#endif

void *operator new(std::size_t n)
{
    if (failNow())
        throw std::bad_alloc();
    if (void *p = rawMalloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

int visibleMessageBoxes()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<QMessageBox *>(widget) && widget->isVisible();
    return count;
}

// Delivers one tick of the form's timer through the application's event
// handling, as the event loop does.
void deliverTick(TForm1 &form)
{
    QTimerEvent event(form.tmr1()->timerId());
    QCoreApplication::sendEvent(form.tmr1(), &event);
}

}   // namespace

class RobustnessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void integerDisplayShowsErrorWhenBuildingFails_data();
    void integerDisplayShowsErrorWhenBuildingFails();
    void failureAnywhereInATick_data();
    void failureAnywhereInATick();
    void secondFailureWhileBoxIsOpen();
    void typedListTexts_data();
    void typedListTexts();
    void manyCreateDeletePresses();
    void closeMainWindowWithDialogOpen_data();
    void closeMainWindowWithDialogOpen();

private:
    void select(int dataType, int radix)
    {
        form->cbb3()->setCurrentIndex(dataType);
        form->cbb2()->setCurrentIndex(radix);
    }

    std::unique_ptr<TForm1> form;
    // Closes every error box from inside its modal loop and counts them.
    QTimer boxCloser;
    int boxesClosed = 0;
    QString lastBoxText;
    int mostBoxesAtOnce = 0;
    ErrorBoxes errorBoxes;
};

void RobustnessTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    boxCloser.setInterval(0);
    connect(&boxCloser, &QTimer::timeout, this, [this] {
        mostBoxesAtOnce = std::max(mostBoxesAtOnce, visibleMessageBoxes());
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            lastBoxText = box->text();
            ++boxesClosed;
            box->button(QMessageBox::Ok)->click();
        }
    });
}

void RobustnessTest::init()
{
    Counter = 0;
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->tmr1()->setInterval(3600 * 1000);
    form->btn5()->click();
    form->chk1()->setChecked(true);
    boxesClosed = 0;
    mostBoxesAtOnce = 0;
    boxCloser.start();
    errorBoxes.start(false);   // boxCloser closes them
}

void RobustnessTest::cleanup()
{
    disarm();
    boxCloser.stop();
    form.reset();
    errorBoxes.check();
}

void RobustnessTest::integerDisplayShowsErrorWhenBuildingFails_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("radix");
    for (int operation : Operations)
        for (int radix = 0; radix < 3; ++radix)
            QTest::addRow("kind %d radix %d", operation, radix) << operation << radix;
}

// The text is built in a fresh string: when that allocation fails, the
// integer displays show "error"; the floating-point one lets it through.
void RobustnessTest::integerDisplayShowsErrorWhenBuildingFails()
{
    if (!MallocFails)
        QSKIP("texts allocate with malloc, which the sanitizer owns");
    QFETCH(int, operation);
    QFETCH(int, radix);
    TXaQuorvs &indicator = *PanelIndicator;
    QString out;
    show(indicator, operation, quint8(radix), out, 1);   // same kind: no clearing next
    out.clear();
    const long long before = failures;
    arm(0, true);
    show(indicator, operation, quint8(radix), out, 100);
    disarm();
    QCOMPARE(failures, before + 1);
    QCOMPARE(out, QStringLiteral("error"));
    QCOMPARE(indicator.Text(), QStringLiteral("error ед."));
    QCOMPARE(int(indicator.Mode()), operation);

    indicator.ShowExtended(out, 2.5L);
    out = QStringLiteral("kept");
    arm(0, true);
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, indicator.ShowExtended(out, 7.25L));
    disarm();
    QCOMPARE(out, QStringLiteral("kept"));
    QCOMPARE(indicator.Text(), QStringLiteral("dec : 2.5 ед."));
}

void RobustnessTest::failureAnywhereInATick_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("radix");
    for (int type = 1; type < 8; ++type)
        QTest::addRow("data type %d", type) << type << (type % 3);
    QTest::addRow("data type 3 bits") << 3 << 2;
}

// Every allocation of a tick fails in turn. Whatever failed: no crash; each
// indicator shows its old text, its new one, or (integer displays) "error";
// when the panel's indicator kept its old text the floating one did too;
// every failure that escaped was reported in one box; and the next tick
// shows the right texts again.
void RobustnessTest::failureAnywhereInATick()
{
    QFETCH(int, dataType);
    QFETCH(int, radix);
    select(dataType, radix);
    // A byte beyond its range shows "out range" at every tick, which changes
    // no pixel and so draws and allocates nothing; within it, every tick
    // draws.
    Counter = dataType == 2 ? 100 : 1000;
    deliverTick(*form);

    int escaped = 0;
    int errorTexts = 0;
    long long n = 0;
    for (;; ++n) {
        const qint32 count = Counter;
        const QString oldPanel = PanelIndicator->Text();
        const QString oldWindow = WindowIndicator->Text();
        const QString newLine = expectedCounterLine(dataType, radix, count + 1);
        const long long before = failures;
        const int boxesBefore = boxesClosed;
        {
            arm(n);
            deliverTick(*form);
            disarm();
        }
        QCoreApplication::processEvents();   // the queued box opens and closes
        QCoreApplication::processEvents();
        if (failures == before)
            break;   // the tick needed fewer allocations: all were tried

        QCOMPARE(Counter, count + 1);
        const QString panel = PanelIndicator->Text();
        const QString window = WindowIndicator->Text();
        const QString error = QStringLiteral("error ед.");
        // A plain text clears first: a failure after that leaves a blank.
        const QString cleared = dataType == 1 ? QStringLiteral(" ") : oldPanel;
        QVERIFY2(panel == oldPanel || panel == newLine || panel == error || panel == cleared,
                 qPrintable(panel));
        QVERIFY2(window == oldWindow || window == newLine || window == error || window == cleared,
                 qPrintable(window));
        if ((panel == oldPanel && oldPanel != newLine) || (panel == cleared && cleared != oldPanel))
            QCOMPARE(window, oldWindow);
        if (panel == error || window == error) {
            QVERIFY(dataType >= 2 && dataType <= 6);
            ++errorTexts;
        }
        if (boxesClosed > boxesBefore) {
            QCOMPARE(boxesClosed, boxesBefore + 1);
            QVERIFY2(lastBoxText.contains(QLatin1String("bad_alloc")), qPrintable(lastBoxText));
            ++escaped;
        } else {
            // Nothing reported: nothing may be lost either.
            QVERIFY(panel == newLine || panel == error);
            QVERIFY(window == newLine || window == error);
        }

        deliverTick(*form);   // recovers at once
        QCOMPARE(PanelIndicator->Text(), expectedCounterLine(dataType, radix, count + 2));
        QCOMPARE(WindowIndicator->Text(), expectedCounterLine(dataType, radix, count + 2));
    }
    qInfo("%lld allocations in a tick failed in turn: %d reported, %d shown as \"error\"", n,
          escaped, errorTexts);
    QVERIFY(n > 0);
    QVERIFY(escaped > 0);
    QCOMPARE(mostBoxesAtOnce, 1);
    QVERIFY(form->tmr1()->isActive());
    errorBoxes.expect(escaped);
}

// While the box for one failed tick is open, more ticks fail: they are not
// shown in further boxes, nothing crashes, and afterwards the timer goes on.
void RobustnessTest::secondFailureWhileBoxIsOpen()
{
    select(7, 0);
    deliverTick(*form);
    // The first allocation of ShowExtended's text fails and escapes. Find how
    // many allocations come before it in a tick.
    long long n = 0;
    for (;; ++n) {
        const int boxesBefore = boxesClosed;
        {
            arm(n);
            deliverTick(*form);
            disarm();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (boxesClosed > boxesBefore)
            break;
        QVERIFY(n < 10000);
    }

    boxCloser.stop();
    int boxesSeen = 0;
    int failedInside = 0;
    QTimer inside;
    inside.setInterval(0);
    connect(&inside, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxesSeen = std::max(boxesSeen, visibleMessageBoxes());
        if (failedInside < 5) {
            const long long before = failures;
            arm(n);
            deliverTick(*form);   // fails again, inside the box's loop
            disarm();
            failedInside += failures > before;
            return;
        }
        inside.stop();
        box->button(QMessageBox::Ok)->click();
    });
    inside.start();
    {
        arm(n);
        deliverTick(*form);
        disarm();
    }
    QTRY_COMPARE(failedInside, 5);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boxesSeen, 1);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activeModalWidget());   // no box queued behind it

    // The timer goes on; texts are right again.
    form->tmr1()->setInterval(10);
    const qint32 count = Counter;
    QTRY_VERIFY(Counter > count + 2);
    QCOMPARE(PanelIndicator->Text(), expectedCounterLine(7, 0, Counter));
    boxCloser.start();
    errorBoxes.expect(boxesClosed + 1);   // and the one closed from inside
}

void RobustnessTest::typedListTexts_data()
{
    QTest::addColumn<int>("list");   // 1 interval, 2 radix, 3 data type
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<int>("index");   // what the tick reads

    const QString longText(5000, QLatin1Char('7'));
    QTest::newRow("interval empty") << 1 << QString() << false << -1;
    QTest::newRow("interval very long") << 1 << longText << false << -1;
    QTest::newRow("interval matching") << 1 << QStringLiteral(" 10000 ms") << false << 2;
    QTest::newRow("interval no item") << 1 << QStringLiteral("20 ms") << false << -1;
    QTest::newRow("interval Russian pasted") << 1 << QStringLiteral("каждую секунду") << true << -1;
    QTest::newRow("radix empty") << 2 << QString() << false << -1;
    QTest::newRow("radix very long") << 2 << longText << false << -1;
    QTest::newRow("radix matching") << 2 << QStringLiteral("  В двоичной системе") << false << 2;
    QTest::newRow("radix matching pasted")
        << 2 << QStringLiteral("  В шеснадцатиричной системк") << true << 1;
    QTest::newRow("radix near miss") << 2 << QStringLiteral("В двоичной системе") << false << -1;
    QTest::newRow("radix Russian pasted") << 2 << QStringLiteral("восьмеричная") << true << -1;
    QTest::newRow("type empty") << 3 << QString() << false << -1;
    QTest::newRow("type very long") << 3 << longText << false << -1;
    QTest::newRow("type matching") << 3 << QStringLiteral(" LongWord") << false << 4;
    // Enter picks the item that matches without regard to case.
    QTest::newRow("type other case") << 3 << QStringLiteral(" longword") << false << 4;
    QTest::newRow("type Russian pasted") << 3 << QStringLiteral(" Целое") << true << -1;
}

// Typed or pasted texts never become items; a text equal to an item selects
// it, any other text is no selection: the interval stays, the radix is
// decimal, the data type clears both indicators while the count goes on.
void RobustnessTest::typedListTexts()
{
    QFETCH(int, list);
    QFETCH(QString, text);
    QFETCH(bool, paste);
    QFETCH(int, index);

    select(6, 1);
    QComboBox *combo = list == 1 ? form->cbb1() : list == 2 ? form->cbb2() : form->cbb3();
    const int items = combo->count();
    const int interval = form->tmr1()->interval();
    combo->lineEdit()->selectAll();
    if (paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    } else if (text.isEmpty()) {
        QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    } else {
        combo->lineEdit()->insert(text);
    }
    QCOMPARE(combo->currentText(), text);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    if (index >= 0)
        QCOMPARE(combo->currentText(), combo->itemText(index));
    QCOMPARE(combo->count(), items);
    QCOMPARE(ItemIndex(*combo), index);

    Counter = 41;
    deliverTick(*form);
    QCOMPARE(Counter, 42);
    const int dataType = list == 3 ? (index & 0xFF) : 6;
    const int radix = list == 2 ? index : 1;
    QCOMPARE(PanelIndicator->Text(), expectedCounterLine(dataType, radix, 42));
    QCOMPARE(WindowIndicator->Text(), expectedCounterLine(dataType, radix, dataType == 0 ? 0 : 42));
    if (list == 1 && index >= 0)
        QCOMPARE(form->tmr1()->interval(), 10000);
    else
        QCOMPARE(form->tmr1()->interval(), interval);
}

// Create and delete pressed many times in every order; closing the floating
// window again and again only minimises it.
void RobustnessTest::manyCreateDeletePresses()
{
    QTest::mouseClick(form->btn6(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 300; ++i) {
        switch (i % 5) {
        case 0:
        case 1:
            QTest::mouseClick(form->btn5(), Qt::LeftButton);
            break;
        case 2:
        case 3:
            QTest::mouseClick(form->btn6(), Qt::LeftButton);
            break;
        default:
            if (WindowIndicator) {
                for (int c = 0; c < 5; ++c)
                    WindowIndicator->Window()->close();
                QVERIFY(WindowIndicator->Window()->isMinimized());
                QVERIFY(WindowIndicator->Window()->isVisible());
            }
            break;
        }
        QCOMPARE(bool(PanelIndicator), bool(WindowIndicator));
        deliverTick(*form);
    }
    QTest::mouseClick(form->btn6(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::allWidgets().size(), widgets);   // no window, image or menu left
}

void RobustnessTest::closeMainWindowWithDialogOpen_data()
{
    QTest::addColumn<bool>("colourDialog");
    QTest::newRow("colour dialog") << true;
    QTest::newRow("error box") << false;
}

// The main window closed while a modal dialog is open (the dialog blocks the
// user's own close, so the close comes from the program here): the window
// goes, nothing crashes, and the event loop ends as soon as the dialog is
// dismissed, the indicators' floating window not keeping it open.
void RobustnessTest::closeMainWindowWithDialogOpen()
{
    QFETCH(bool, colourDialog);
    boxCloser.stop();
    form->tmr1()->setInterval(5);
    bool closed = false;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || closed)
            return;
        QVERIFY(colourDialog ? bool(qobject_cast<QColorDialog *>(modal))
                             : bool(qobject_cast<QMessageBox *>(modal)));
        closed = true;
        form->close();
        QVERIFY(!form->isVisible());
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Ok)->click();
        else
            static_cast<QDialog *>(modal)->reject();
    });
    closer.start();
    QTimer::singleShot(0, this, [&] {
        if (colourDialog) {
            PanelIndicator->Menu()->findChild<QAction *>(QStringLiteral("M_FON"))->trigger();
        } else {
            select(7, 0);
            arm(0);   // the next tick's first allocation fails
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, &QCoreApplication::quit);
    watchdog.start(10000);
    QCoreApplication::exec();
    disarm();
    QVERIFY(watchdog.isActive());                 // ended by the close, not by the watchdog
    QVERIFY(PanelIndicator && WindowIndicator);   // closing releases nothing itself
    QVERIFY(closed);
    QVERIFY(!form->isVisible());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    errorBoxes.expect(colourDialog ? 0 : 1);
}

int main(int argc, char *argv[])
{
    TErrorReportingApplication application(argc, argv);
    RobustnessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_robustness.moc"
