// SPDX-License-Identifier: MIT
// The demonstration window driven through its controls: creating and
// deleting the indicators, the counter's tick, the interval list, and the
// error box for a failing event handler.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <limits>
#include <memory>
#include <stdexcept>

#include <Unit1.h>
#include <XaQuorvs03.h>

#include "errorboxes.h"

namespace {

constexpr qint32 Max32 = std::numeric_limits<qint32>::max();
constexpr qint32 Min32 = std::numeric_limits<qint32>::min();

// Picks an item from a list's drop-down as the user does, which raises
// the list's activated signal even for the item already selected.
void chooseItem(QComboBox *combo, int index)
{
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Replaces a list's edit text with typed text.
void typeInto(QComboBox *combo, const QString &text)
{
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), text);
}

int visibleMessageBoxes()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<QMessageBox *>(widget) && widget->isVisible();
    return count;
}

}   // namespace

class TestDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void createAndDelete();
    void timerDrivesBothIndicators();
    void tick_data();
    void tick();
    void clearThenText();
    void focusStaysOnPictureWhileCounting();
    void typedTextMatchingNoItem();
    void counterMovesWithoutIndicators();
    void intervalChoice_data();
    void intervalChoice();
    void failingHandlerIsReported_data();
    void failingHandlerIsReported();

private:
    void createIndicators() { QTest::mouseClick(form->btn5(), Qt::LeftButton); }
    void run(bool countDown)
    {
        QTest::mouseClick(form->chk1(), Qt::LeftButton);
        if (countDown)
            QTest::mouseClick(form->chk2(), Qt::LeftButton);
    }

    std::unique_ptr<TForm1> form;
    ErrorBoxes errorBoxes;
};

void TestDemo::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestDemo::init()
{
    Counter = 0;
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    errorBoxes.start(true);
}

void TestDemo::cleanup()
{
    form.reset();
    errorBoxes.check();
    QVERIFY(!PanelIndicator);
    QVERIFY(!WindowIndicator);
}

void TestDemo::startState()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Цифровой индикатор"));
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(587, 291));
    QVERIFY(!form->windowIcon().pixmap(QSize(32, 32)).isNull());

    QCOMPARE(QFontInfo(form->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(form->lbl1()->font().pixelSize(), 10);
    QCOMPARE(form->cbb2()->font().pixelSize(), 10);
    QCOMPARE(form->chk1()->font().pixelSize(), 11);
    QCOMPARE(form->chk2()->font().pixelSize(), 11);

    // The window and what lies on it is sky blue, the panel button face.
    const QColor skyBlue(166, 202, 240);
    const QImage shot = form->grab().toImage();
    QCOMPARE(shot.pixelColor(4, 4), skyBlue);
    QCOMPARE(shot.pixelColor(form->chk1()->geometry().topRight() + QPoint(-2, 2)), skyBlue);
    const QColor panel = shot.pixelColor(form->pnl1()->geometry().center());
    QCOMPARE(panel, form->palette().color(QPalette::Button));
    QVERIFY(panel != skyBlue);

    // What the interval list shows is what the timer runs.
    QCOMPARE(form->cbb1()->currentText(), QStringLiteral(" 1000   ms"));
    QVERIFY(form->tmr1()->isActive());
    QCOMPARE(form->tmr1()->interval(), 1000);
    QCOMPARE(ItemIndex(*form->cbb2()), 0);
    QCOMPARE(form->cbb3()->currentText(), QStringLiteral(" Word"));
    QVERIFY(!form->chk1()->isChecked());
    QVERIFY(!form->chk2()->isChecked());
    QVERIFY(!PanelIndicator);
    QVERIFY(!WindowIndicator);

    // Ticks do nothing until the run box is ticked.
    form->tmr1Timer();
    QCOMPARE(Counter, 0);
}

void TestDemo::createAndDelete()
{
    QFrame *const pnl1 = form->pnl1();

    QTest::mouseClick(form->btn6(), Qt::LeftButton);   // nothing to delete
    QVERIFY(!PanelIndicator);
    QVERIFY(!WindowIndicator);

    createIndicators();
    QVERIFY(PanelIndicator);
    QVERIFY(WindowIndicator);
    TXaQuorvs *const panelIndicator = PanelIndicator;
    TXaQuorvs *const windowIndicator = WindowIndicator;
    QPointer<QWidget> window = windowIndicator->Window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral(" Индикатор на динамической форме"));
    QCOMPARE(panelIndicator->Panel(), pnl1);
    QCOMPARE(panelIndicator->Text(), QStringLiteral(" "));
    QCOMPARE(windowIndicator->Text(), QStringLiteral(" "));
    QCOMPARE(panelIndicator->FUnits, QStringLiteral("ед."));
    QCOMPARE(windowIndicator->FUnits, QStringLiteral("ед."));

    // Show something wider than the minimum, then create again: nothing is
    // touched, no second window comes up.
    run(false);
    Counter = 1234567;
    form->cbb3()->setCurrentIndex(5);   // " Integer"
    form->tmr1Timer();
    const QString shown = QStringLiteral("dec : 1234568 ед.");
    QCOMPARE(panelIndicator->Text(), shown);
    const QSize grown = pnl1->size();
    QCOMPARE(grown, panelIndicator->Picture().size());
    const int windows = QApplication::topLevelWidgets().size();

    createIndicators();
    QCOMPARE(PanelIndicator, panelIndicator);
    QCOMPARE(WindowIndicator, windowIndicator);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QCOMPARE(panelIndicator->Text(), shown);
    QCOMPARE(windowIndicator->Text(), shown);
    QCOMPARE(pnl1->size(), grown);

    // Delete, also with the floating window minimised: the panel stays,
    // empty, at the last picture's size.
    window->showMinimized();
    QTest::mouseClick(form->btn6(), Qt::LeftButton);
    QVERIFY(!PanelIndicator);
    QVERIFY(!WindowIndicator);
    QVERIFY(window.isNull());
    QVERIFY(pnl1->isVisible());
    QCOMPARE(pnl1->size(), grown);
    QVERIFY(pnl1->findChildren<QWidget *>().isEmpty());

    // Created again at once.
    createIndicators();
    QVERIFY(PanelIndicator);
    QVERIFY(WindowIndicator);
    QVERIFY(WindowIndicator->Window()->isVisible());
    QCOMPARE(PanelIndicator->Panel(), pnl1);
    QCOMPARE(PanelIndicator->Text(), QStringLiteral(" "));
    QCOMPARE(pnl1->size(), PanelIndicator->Picture().size());
}

void TestDemo::timerDrivesBothIndicators()
{
    createIndicators();
    run(false);
    QTRY_COMPARE_WITH_TIMEOUT(Counter, 1, 2000);
    QCOMPARE(PanelIndicator->Text(), QStringLiteral("dec : 1 ед."));
    QCOMPARE(WindowIndicator->Text(), QStringLiteral("dec : 1 ед."));
}

void TestDemo::tick_data()
{
    QTest::addColumn<int>("dataType");   // item of cbb3
    QTest::addColumn<int>("radix");      // item of cbb2
    QTest::addColumn<bool>("countDown");
    QTest::addColumn<qint32>("before");
    QTest::addColumn<qint32>("after");
    QTest::addColumn<QString>("shown");   // in both indicators, less the suffix

    QTest::newRow("word hex down to -1") << 3 << 1 << true << 0 << -1 << "hex : 0001";
    QTest::newRow("word hex down to -2") << 3 << 1 << true << -1 << -2 << "hex : 0002";
    QTest::newRow("word hex down to -65535") << 3 << 1 << true << -65534 << -65535 << "hex : FFFF";
    QTest::newRow("word hex down to -65536") << 3 << 1 << true << -65535 << -65536 << "out range";
    QTest::newRow("word up to 42") << 3 << 0 << false << 41 << 42 << "dec : 42";
    QTest::newRow("longword down to -42") << 4 << 0 << true << -41 << -42 << "dec : 42";
    QTest::newRow("bit down to -1") << 2 << 0 << true << 0 << -1 << "out range";
    QTest::newRow("bit up to 255") << 2 << 0 << false << 254 << 255 << "dec : 255";
    QTest::newRow("bit up to 256") << 2 << 0 << false << 255 << 256 << "out range";
    QTest::newRow("clear resets counter") << 0 << 0 << false << 41 << 0 << " ";
    QTest::newRow("clear counting down") << 0 << 0 << true << 41 << 0 << " ";
    QTest::newRow("text negative") << 1 << 0 << true << -4 << -5 << "-5";
    QTest::newRow("text ignores radix") << 1 << 1 << false << 29 << 30 << "30";
    QTest::newRow("extended 5") << 7 << 1 << false << 4 << 5 << "dec : 5.1";
    QTest::newRow("extended -1") << 7 << 0 << true << 0 << -1 << "dec : -0.9";
    QTest::newRow("word wraps up") << 3 << 0 << false << Max32 << Min32 << "out range";
    QTest::newRow("longword wraps up") << 4 << 0 << false << Max32 << Min32 << "out range";
    QTest::newRow("int64 wraps up") << 6 << 0 << false << Max32 << Min32 << "dec : -2147483648";
    QTest::newRow("integer wraps down") << 5 << 0 << true << Min32 << Max32 << "dec : 2147483647";
}

void TestDemo::tick()
{
    QFETCH(int, dataType);
    QFETCH(int, radix);
    QFETCH(bool, countDown);
    QFETCH(qint32, before);
    QFETCH(qint32, after);
    QFETCH(QString, shown);

    createIndicators();
    run(countDown);
    form->cbb3()->setCurrentIndex(dataType);
    form->cbb2()->setCurrentIndex(radix);
    Counter = before;

    form->tmr1Timer();

    QCOMPARE(Counter, after);
    // Clear shows a bare blank; every other display adds the unit suffix.
    const QString line = dataType == 0 ? shown : shown + QStringLiteral(" ед.");
    QCOMPARE(PanelIndicator->Text(), line);
    QCOMPARE(WindowIndicator->Text(), line);
    QCOMPARE(PanelIndicator->Mode(), quint8(dataType));
    QCOMPARE(WindowIndicator->Mode(), quint8(dataType));
}

void TestDemo::clearThenText()
{
    createIndicators();
    run(true);
    form->cbb3()->setCurrentIndex(0);   // " Clear"
    Counter = 500;
    form->tmr1Timer();
    QCOMPARE(Counter, 0);

    QTest::mouseClick(form->chk2(), Qt::LeftButton);   // count up again
    form->cbb3()->setCurrentIndex(1);                  // " Text"
    form->tmr1Timer();
    QCOMPARE(PanelIndicator->Text(), QStringLiteral("1 ед."));
    QCOMPARE(WindowIndicator->Text(), QStringLiteral("1 ед."));
}

// A keyboard user on the panel indicator's picture keeps the focus while
// the ticks grow the picture (first tick, 9 to 10).
void TestDemo::focusStaysOnPictureWhileCounting()
{
    createIndicators();
    QVERIFY(QTest::qWaitForWindowExposed(WindowIndicator->Window()));
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWidget *picture = PanelIndicator->Image();
    picture->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), picture);
    form->chk1()->setChecked(true);
    Counter = 8;
    for (int tick = 0; tick < 2; ++tick) {
        form->tmr1Timer();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), picture);
    }
    QCOMPARE(PanelIndicator->Text(), QStringLiteral("dec : 10 ед."));
}

void TestDemo::typedTextMatchingNoItem()
{
    createIndicators();
    run(false);
    Counter = 6;

    // An unknown radix is decimal.
    typeInto(form->cbb2(), QStringLiteral("octal"));
    QTest::keyClick(form->cbb2()->lineEdit(), Qt::Key_Return);
    QCOMPARE(form->cbb2()->count(), 3);   // typed texts never become items
    QCOMPARE(ItemIndex(*form->cbb2()), -1);
    form->tmr1Timer();
    QCOMPARE(PanelIndicator->Text(), QStringLiteral("dec : 7 ед."));

    // An unknown data type blanks both indicators while the count goes on.
    typeInto(form->cbb3(), QStringLiteral("Qword"));
    QCOMPARE(ItemIndex(*form->cbb3()), -1);
    form->tmr1Timer();
    form->tmr1Timer();
    QCOMPARE(Counter, 9);
    QCOMPARE(PanelIndicator->Text(), QStringLiteral(" "));
    QCOMPARE(WindowIndicator->Text(), QStringLiteral(" "));

    // Typing an item's text selects that item.
    typeInto(form->cbb3(), QStringLiteral(" Int64"));
    QCOMPARE(ItemIndex(*form->cbb3()), 6);
    form->tmr1Timer();
    QCOMPARE(WindowIndicator->Text(), QStringLiteral("dec : 10 ед."));
}

void TestDemo::counterMovesWithoutIndicators()
{
    // " Clear" would reset the counter if anything were shown.
    form->cbb3()->setCurrentIndex(0);
    Counter = 5;
    form->tmr1Timer();
    QCOMPARE(Counter, 5);   // not running

    run(false);
    form->tmr1Timer();
    form->tmr1Timer();
    QCOMPARE(Counter, 7);

    // After creation the display goes on from the current count.
    form->cbb3()->setCurrentIndex(3);
    createIndicators();
    QCOMPARE(Counter, 7);
    form->tmr1Timer();
    QCOMPARE(PanelIndicator->Text(), QStringLiteral("dec : 8 ед."));

    // Deleting leaves the counter alone.
    QTest::mouseClick(form->btn6(), Qt::LeftButton);
    QCOMPARE(Counter, 8);
}

void TestDemo::intervalChoice_data()
{
    QTest::addColumn<int>("item");   // -1: a typed text matching no item
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("restarted");

    QTest::newRow("1000 ms, the running interval") << 0 << 1000 << false;
    QTest::newRow("5000 ms") << 1 << 5000 << true;
    QTest::newRow("10000 ms") << 2 << 10000 << true;
    QTest::newRow("50000 ms") << 3 << 50000 << true;
    QTest::newRow("no item") << -1 << 1000 << false;
}

void TestDemo::intervalChoice()
{
    QFETCH(int, item);
    QFETCH(int, interval);
    QFETCH(bool, restarted);

    // Part of the running period has gone; checked as soon as it has, so a
    // slow machine cannot let the period end meanwhile.
    QTRY_VERIFY(form->tmr1()->remainingTime() <= 700);

    if (item >= 0) {
        chooseItem(form->cbb1(), item);
    } else {
        // The list raises no click without a selection; the handler still
        // leaves the interval alone when called.
        typeInto(form->cbb1(), QStringLiteral(" 2000   ms"));
        QTest::keyClick(form->cbb1()->lineEdit(), Qt::Key_Return);
        form->cbb1Click();
    }

    QCOMPARE(form->tmr1()->interval(), interval);
    QVERIFY(form->tmr1()->isActive());
    // Coarse timers may fire up to 5 % early.
    if (restarted)
        QVERIFY(form->tmr1()->remainingTime() > interval * 9 / 10);
    else
        QVERIFY(form->tmr1()->remainingTime() <= 700);
}

void TestDemo::failingHandlerIsReported_data()
{
    QTest::addColumn<bool>("fromTick");

    // A tick that fails every time must not stack up boxes.
    QTest::newRow("every tick fails") << true;
    QTest::newRow("button click fails") << false;
}

void TestDemo::failingHandlerIsReported()
{
    QFETCH(bool, fromTick);
    errorBoxes.expect(1);

    createIndicators();
    run(false);
    form->tmr1()->setInterval(50);

    const char *const message = "indicator failed";
    auto fail = [message] { throw std::runtime_error(message); };
    QMetaObject::Connection failing = fromTick ? connect(form->tmr1(), &QTimer::timeout, form.get(),
                                                         fail)
                                               : connect(form->btn5(), &QPushButton::clicked,
                                                         form.get(), fail);

    // While the box is open, wait for ticks to go on, then close it.
    QPointer<QMessageBox> box;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int boxes = 0;
    qint32 countAtOpen = 0;
    bool ticksWentOn = false;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *open = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!open)
            return;
        if (box != open) {
            box = open;
            countAtOpen = Counter;
            title = open->windowTitle();
            text = open->text();
            icon = open->icon();
            return;
        }
        if (Counter - countAtOpen < 3)
            return;
        ticksWentOn = true;
        boxes = visibleMessageBoxes();
        disconnect(failing);
        QCOMPARE(open->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        open->button(QMessageBox::Ok)->click();
    });
    closer.start();

    if (!fromTick)
        createIndicators();   // they exist: the handler does nothing, then fails
    QTRY_VERIFY_WITH_TIMEOUT(ticksWentOn, 5000);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QCOMPARE(title, QCoreApplication::applicationName());
    QCOMPARE(text, QString::fromLatin1(message));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(boxes, 1);

    // The loop and the timer go on after the box.
    const qint32 countAfter = Counter;
    QTRY_VERIFY(Counter > countAfter);
    QCOMPARE(PanelIndicator->Text(), QStringLiteral("dec : %1 ед.").arg(Counter));
}

int main(int argc, char *argv[])
{
    TErrorReportingApplication application(argc, argv);
    TestDemo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_demo.moc"
