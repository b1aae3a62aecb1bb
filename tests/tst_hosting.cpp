// SPDX-License-Identifier: MIT
// Hosting, lifetime and the colour menu.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

#include "indicatorfixture.h"

namespace {

// Looks the action up by object name, not by its visible text. findChild() gives null for an
// unknown name and the callers use the result unchecked, so the names must stay in step with those
// checked in colourMenuItems().
QAction *menuItem(TXaQuorvs &indicator, const char *name)
{
    return indicator.Menu()->findChild<QAction *>(QLatin1String(name));
}

// Samples a point close to the bottom right corner: in a 200 by 40 picture it reads pixel (196,
// 36). In a panel this point must lie inside the frame and clear of the text, or pickColour()
// would not read the background there. The mask drops the alpha byte, so callers mask their
// expected colour the same way.
QRgb centrePixel(const TXaQuorvs &indicator)
{
    const QImage pic = indicator.Picture();
    return pic.pixel(pic.width() - 4, pic.height() - 4) & 0xFFFFFF;
}

}   // namespace

// Qt Test runs the private slots in the order declared and calls a slot named with _data first, to
// supply the rows for the test of that name. Each test makes its own indicators, so none relies on
// state left by another.
class HostingTest : public QObject
{
    Q_OBJECT

private slots:
    void floatingWindowIsShownOnTop();
    void closeRequestMinimises();
    void captionOnlyInFloatingMode();
    void releaseFloatingDestroysEverything();
    void releaseInPanelKeepsCallersPanel();
    void panelModeMakesNoWindow();
    void colourMenuItems();
    void rightClickOpensMenu();
    void pickColour_data();
    void pickColour();
    void unknownMenuTagIsIgnored_data();
    void unknownMenuTagIsIgnored();
    void menusAreIndependent();
};

void HostingTest::floatingWindowIsShownOnTop()
{
    IndicatorPtr ind(TXaQuorvs::CreateFloating());
    QWidget *window = ind->Window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->parent(), nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral(" Индикатор"));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    // With this attribute off, closing the window does not count towards Qt ending the application
    // when its last window closes.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(ind->Text(), QStringLiteral("QUORVs - Панель"));
    QCOMPARE(int(ind->Mode()), 1);
    QVERIFY(ind->FUnits.isEmpty());

    // Client area, panel and image all have the picture's size.
    const QSize picture = ind->Picture().size();
    QCOMPARE(window->size(), picture);
    QCOMPARE(ind->Panel()->geometry(), QRect(QPoint(0, 0), picture));
    QCOMPARE(ind->Image()->geometry(), QRect(QPoint(0, 0), picture));

    // The floating picture has no frame: the corners are background.
    const QImage pic = ind->Picture();
    QCOMPARE(QColor(pic.pixel(0, 0)), ind->BackColor());
    QCOMPARE(QColor(pic.pixel(pic.width() - 1, pic.height() - 1)), ind->BackColor());

    // Activation keeps the window as it is.
    const Qt::WindowFlags flags = window->windowFlags();
    ind->WindowActivate(window);
    QCOMPARE(window->windowFlags(), flags);
    // Changing window flags in Qt hides a visible widget, so this check also catches flags that
    // are set again to the same values.
    QVERIFY(window->isVisible());

    // The panel follows the client area when the user resizes the window;
    // the image keeps its size.
    window->resize(400, 100);
    QCOMPARE(ind->Panel()->size(), QSize(400, 100));
    QCOMPARE(ind->Image()->size(), picture);
}

void HostingTest::closeRequestMinimises()
{
    IndicatorPtr ind(TXaQuorvs::CreateFloating());
    // A QPointer turns null when its widget is destroyed, which lets the test tell a refused close
    // from a deleted window.
    QPointer<QWidget> window = ind->Window();
    QVERIFY(!window->close());
    QVERIFY(window);
    QVERIFY(window->isMinimized());
    QVERIFY(ind->Panel());
    QVERIFY(ind->Image());

    // It goes on drawing while minimised.
    QString out;
    // 255 is FF in hexadecimal, and the text pads it to the four digits of a 16-bit word.
    ind->ShowWord(1, out, 255);
    QCOMPARE(ind->Text(), QStringLiteral("hex : 00FF"));
    QCOMPARE(window->size(), ind->Picture().size());

    // A second request, now to a window that is already minimised. A QCloseEvent starts out
    // accepted, so finding it not accepted shows that the indicator refused it.
    QCloseEvent again;
    QApplication::sendEvent(window, &again);
    QVERIFY(!again.isAccepted());
    window->showNormal();
    QVERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());
}

void HostingTest::captionOnlyInFloatingMode()
{
    IndicatorPtr floating(TXaQuorvs::CreateFloating());
    floating->SetCaption(QStringLiteral("Первый"));
    // The second caption replaces the first, and the leading space is added once per call rather
    // than piling up.
    floating->SetCaption(QStringLiteral("Второй"));
    QCOMPARE(floating->Caption(), QStringLiteral(" Второй"));
    QCOMPARE(floating->Window()->windowTitle(), QStringLiteral(" Второй"));
    // Every drawing writes the caption again.
    floating->Window()->setWindowTitle(QStringLiteral("changed"));
    floating->Clear();
    QCOMPARE(floating->Window()->windowTitle(), QStringLiteral(" Второй"));

    PanelFixture f;
    // Without a window of its own the indicator ignores the new caption and keeps the default one.
    f.indicator->SetCaption(QStringLiteral("Индикатор на панели"));
    QCOMPARE(f.indicator->Caption(), QStringLiteral(" Индикатор"));
}

void HostingTest::releaseFloatingDestroysEverything()
{
    // A plain pointer, because Release() destroys the object and an owning pointer would be left
    // holding a dead one.
    TXaQuorvs *ind = TXaQuorvs::CreateFloating();
    QPointer<QObject> indicator(ind);
    QPointer<QWidget> window = ind->Window();
    QPointer<QFrame> panel = ind->Panel();
    QPointer<QWidget> image = ind->Image();
    QPointer<QMenu> menu = ind->Menu();
    QVERIFY(window && panel && image && menu);
    // Release() has to work from the minimised state too, and it cannot rely on close(), which the
    // window refuses.
    window->showMinimized();
    ind->Release();
    // No event loop runs between Release() and these checks, so the destruction must be finished
    // when the call returns; a deleteLater() would still be pending here.
    QVERIFY(!indicator);
    QVERIFY(!window);
    QVERIFY(!panel);
    QVERIFY(!image);
    QVERIFY(!menu);
}

void HostingTest::releaseInPanelKeepsCallersPanel()
{
    QWidget host;
    auto *panel = new QFrame(&host);
    panel->setGeometry(8, 96, 641, 57);
    host.show();
    TXaQuorvs *ind = TXaQuorvs::CreateInPanel(panel);
    QPointer<QWidget> image = ind->Image();
    QPointer<QMenu> menu = ind->Menu();
    const QSize last = panel->size();
    // The indicator has resized the panel to fit its picture. Without this check, the later
    // comparison with the last size could not tell a panel left alone from one put back to 641 by
    // 57.
    QVERIFY(last != QSize(641, 57));
    ind->Release();
    QVERIFY(!image);
    QVERIFY(!menu);
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->size(), last);
    QVERIFY(panel->findChildren<QWidget *>().isEmpty());
    // A new indicator can use the same panel at once.
    IndicatorPtr again(TXaQuorvs::CreateInPanel(panel));
    QCOMPARE(panel->size(), again->Picture().size());
}

void HostingTest::panelModeMakesNoWindow()
{
    QWidget host;
    auto *panel = new QFrame(&host);
    host.show();
    // topLevelWidgets() lists hidden widgets as well, so the count is taken before the indicator
    // exists and compared as a difference.
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    IndicatorPtr ind(TXaQuorvs::CreateInPanel(panel));
    QCOMPARE(ind->Window(), nullptr);
    // Only the (hidden) popup menu is a top-level widget of its own.
    int visible = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        visible += w->isVisible() ? 1 : 0;
    // The one visible window is the host. A floating window left over from an earlier test would
    // also be counted here.
    QCOMPARE(visible, 1);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore + 1);
    QCOMPARE(ind->Image()->parentWidget(), panel);
    QCOMPARE(ind->Image()->pos(), QPoint(0, 0));
}

void HostingTest::colourMenuItems()
{
    PanelFixture f;
    QMenu *menu = f.indicator->Menu();
    QCOMPARE(menu->objectName(), QStringLiteral("Menu"));
    // As a child of the image, the menu is deleted along with it.
    QCOMPARE(menu->parent(), f.indicator->Image());
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("Цвет текста"));
    QCOMPARE(items[0]->objectName(), QStringLiteral("M_TXT"));
    // The number in data() is the tag that tells the items apart; unknownMenuTagIsIgnored() passes
    // MenuItemClick() tags other than 1 and 2.
    QCOMPARE(items[0]->data().toInt(), 1);
    QCOMPARE(items[1]->text(), QStringLiteral("Цвет фона"));
    QCOMPARE(items[1]->objectName(), QStringLiteral("M_FON"));
    QCOMPARE(items[1]->data().toInt(), 2);
    for (QAction *item : items) {
        QVERIFY(item->isEnabled());
        QVERIFY(!item->isCheckable());
        QVERIFY(item->shortcut().isEmpty());
    }
}

void HostingTest::rightClickOpensMenu()
{
    IndicatorPtr floating(TXaQuorvs::CreateFloating());
    PanelFixture f;
    for (TXaQuorvs *ind : {floating.get(), f.indicator.get()}) {
        QWidget *image = ind->Image();
        const QPoint at(30, 10);
        // The event carries the point both in the image's coordinates and on the screen. The menu
        // is expected at the screen position, whichever window holds the image.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, image->mapToGlobal(at));
        QApplication::sendEvent(image, &event);
        QTRY_VERIFY(ind->Menu()->isVisible());
        QCOMPARE(ind->Menu()->pos(), image->mapToGlobal(at));
        // Closes the popup before the next indicator gets its click.
        ind->Menu()->hide();
    }
}

// Two items with three answers each give six rows; the text column tells the test which of the two
// colours should change.
void HostingTest::pickColour_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("answer");   // 0 confirm as opened, 1 choose red, 2 cancel
    QTest::addColumn<bool>("text");

    QTest::newRow("text colour, confirm without choosing") << "M_TXT" << 0 << true;
    QTest::newRow("text colour, choose") << "M_TXT" << 1 << true;
    QTest::newRow("text colour, cancel") << "M_TXT" << 2 << true;
    QTest::newRow("background, confirm without choosing") << "M_FON" << 0 << false;
    QTest::newRow("background, choose") << "M_FON" << 1 << false;
    QTest::newRow("background, cancel") << "M_FON" << 2 << false;
}

// The dialog opens on the colour in force: confirming keeps it, cancelling
// keeps it, choosing another sets it and redraws at the same size.
void HostingTest::pickColour()
{
    QFETCH(QString, item);
    QFETCH(int, answer);
    QFETCH(bool, text);

    PanelFixture f;
    TXaQuorvs &ind = *f.indicator;
    const QColor before = text ? ind.TextColor() : ind.BackColor();
    const QSize size = ind.Picture().size();
    const QColor red(255, 0, 0);
    // Starts as an invalid colour, so the comparison with the earlier colour fails if no dialog
    // ever opens.
    QColor opened;
    QObject watch;
    // Must be set up before trigger(): the checks follow that call without waiting, so the dialog
    // has to be answered by the time it returns.
    whenColourDialogOpens(&watch, [&](QColorDialog *dialog) {
        opened = dialog->currentColor();
        if (answer == 1)
            dialog->setCurrentColor(red);
        if (answer == 2)
            dialog->reject();
        else
            dialog->accept();
    });
    // The temporary byte array lives until the end of the whole statement, so the pointer stays
    // valid during the lookup.
    menuItem(ind, item.toLatin1().constData())->trigger();

    QCOMPARE(opened, before);
    const QColor expected = answer == 1 ? red : before;
    QCOMPARE(text ? ind.TextColor() : ind.BackColor(), expected);
    // The colour that was not picked must keep its default: the background 90, 120, 150 when the
    // text colour is picked, the text 0, 255, 255 when the background is.
    QCOMPARE(text ? ind.BackColor() : ind.TextColor(),
             text ? QColor(90, 120, 150) : QColor(0, 255, 255));
    QCOMPARE(ind.Picture().size(), size);
    // Only the background can be read at a fixed point, as the text colour shows up just where
    // glyphs fall. For red, rgb() is 0xFFFF0000 and the mask leaves 0xFF0000.
    if (!text)
        QCOMPARE(centrePixel(ind), expected.rgb() & 0xFFFFFF);
    // The frame keeps its colours whatever the background.
    QCOMPARE(QColor(ind.Picture().pixel(0, 0)), QColor(Qt::black));
}

// The rows take the values on either side of the valid tags 1 and 2, and a negative one.
void HostingTest::unknownMenuTagIsIgnored_data()
{
    QTest::addColumn<int>("tag");
    QTest::newRow("0") << 0;
    QTest::newRow("3, the readout's copy item") << 3;
    QTest::newRow("4") << 4;
    QTest::newRow("-1") << -1;
}

// Only the two colour items act: any other tag changes nothing, neither
// the colours nor the user's clipboard.
void HostingTest::unknownMenuTagIsIgnored()
{
    QFETCH(int, tag);
    PanelFixture f;
    QString out;
    // Gives the indicator a line of its own, so that a copy made by mistake would replace the
    // clipboard text set below.
    f.indicator->ShowInt64(0, out, 42);
    const QColor text = f.indicator->TextColor();
    const QColor back = f.indicator->BackColor();
    const QImage picture = f.indicator->Picture();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("the user's own text"));
    // This action belongs to no menu; it goes straight to MenuItemClick(), so the tag is all that
    // marks it out.
    QAction stray;
    stray.setData(tag);
    bool dialogOpened = false;
    QObject watch;
    whenColourDialogOpens(&watch, [&](QColorDialog *dialog) {
        dialogOpened = true;
        // Rejecting a dialog that should not have opened keeps the test from hanging on it; the
        // flag then reports the failure.
        dialog->reject();
    });
    f.indicator->MenuItemClick(&stray);
    // Leaves time for a dialog that opens only once the event loop runs.
    QTest::qWait(30);
    QVERIFY(!dialogOpened);
    QCOMPARE(f.indicator->TextColor(), text);
    QCOMPARE(f.indicator->BackColor(), back);
    QCOMPARE(f.indicator->Picture(), picture);
    QCOMPARE(clipboard->text(), QStringLiteral("the user's own text"));
}

void HostingTest::menusAreIndependent()
{
    // Both indicators are alive at once, so a colour or menu shared between them would show up as
    // a change in the second, which must keep its default background.
    PanelFixture a;
    PanelFixture b;
    QObject watch;
    whenColourDialogOpens(&watch, [](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->accept();
    });
    menuItem(*a.indicator, "M_FON")->trigger();
    QCOMPARE(a.indicator->BackColor(), QColor(1, 2, 3));
    QCOMPARE(b.indicator->BackColor(), QColor(90, 120, 150));
}

// Supplies main(), which creates the application object before any test makes a widget. The moc
// output is included below it because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(HostingTest)
#include "tst_hosting.moc"
