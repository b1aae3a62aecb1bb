// SPDX-License-Identifier: MIT
// What assistive technology and keyboard users get from an indicator.
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <XaQuorvsIndicator.h>

#include "indicatorfixture.h"

namespace {

// Accessibility events sent for one object, recorded while active: their
// types, and the old and new line of each text change.
QList<QAccessible::Event> recorded;
QList<QPair<QString, QString>> textChanges;
QObject *recordedFor = nullptr;

void recordUpdate(QAccessibleEvent *event)
{
    if (event->object() != recordedFor)
        return;
    recorded.append(event->type());
    if (event->type() == QAccessible::TextUpdated) {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        textChanges.append({update->textRemoved(), update->textInserted()});
    }
}

void record(QObject *object)
{
    recorded.clear();
    textChanges.clear();
    recordedFor = object;
}

// The run under a real bridge sets this: there a missing bridge fails.
bool bridgeRequired()
{
    return qEnvironmentVariableIsSet("XAQUORVS_ACCESSIBILITY_BRIDGE");
}

}   // namespace

// Events reach assistive technology only through a platform bridge.
#define NEED_BRIDGE() \
    do { \
        if (!QAccessible::isActive()) { \
            if (bridgeRequired()) \
                QFAIL("no accessibility bridge, though XAQUORVS_ACCESSIBILITY_BRIDGE is set"); \
            QSKIP("this platform has no accessibility bridge to deliver events"); \
        } \
    } while (false)

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordUpdate);
        QAccessible::setActive(true);
        // The bridge comes up once it has reached the accessibility bus.
        if (bridgeRequired())
            QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }
    void cleanup() { recordedFor = nullptr; }
    void pictureReadsAsItsTextLine_data();
    void pictureReadsAsItsTextLine();
    void changesAreAnnounced();
    void floatingWindowNamedByTitle();
    void tabReachesPicture();
    void keyboardOpensMenuAtTopLeft_data();
    void keyboardOpensMenuAtTopLeft();
    void focusSurvivesGrowth_data();
    void focusSurvivesGrowth();
    void lineReadPieceByPiece_data();
    void lineReadPieceByPiece();
    void textChangesAreSent();
    void stateChangesAreSent_data();
    void stateChangesAreSent();
    void nameGivenByTheProgram_data();
    void nameGivenByTheProgram();
};

void AccessibilityTest::pictureReadsAsItsTextLine_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("value") << qint64(255) << "hex : FF ед.";
    QTest::newRow("out of range") << qint64(256) << "out range ед.";
}

void AccessibilityTest::pictureReadsAsItsTextLine()
{
    QFETCH(qint64, value);
    QFETCH(QString, spoken);

    PanelFixture f;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(f.indicator->Image());
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::StaticText);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("QUORVs - Панель"));

    f.indicator->FUnits = QStringLiteral("ед.");
    QString out;
    f.indicator->ShowByte(1, out, value);
    QCOMPARE(face->text(QAccessible::Name), spoken);
    QCOMPARE(face->text(QAccessible::Value), spoken);
    QCOMPARE(f.indicator->Text(), spoken);
}

// A new text line is announced; redrawing the same line is not.
void AccessibilityTest::changesAreAnnounced()
{
    NEED_BRIDGE();
    PanelFixture f;
    record(f.indicator->Image());
    QString out;
    f.indicator->ShowInt64(0, out, 1);
    QVERIFY(recorded.contains(QAccessible::NameChanged));
    recorded.clear();
    f.indicator->ShowInt64(0, out, 1);
    QVERIFY(!recorded.contains(QAccessible::NameChanged));
    f.indicator->Redraw();
    QVERIFY(!recorded.contains(QAccessible::NameChanged));
}

void AccessibilityTest::floatingWindowNamedByTitle()
{
    IndicatorPtr ind(TXaQuorvs::CreateFloating());
    ind->SetCaption(QStringLiteral("Индикатор на динамической форме"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(ind->Window());
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral(" Индикатор на динамической форме"));
}

void AccessibilityTest::tabReachesPicture()
{
    PanelFixture f;
    auto *before = new QWidget(&f.host);
    before->setFocusPolicy(Qt::StrongFocus);
    before->show();
    QApplication::setActiveWindow(&f.host);
    before->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f.host));
    QTRY_VERIFY(before->hasFocus());
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(f.indicator->Image()->hasFocus());
    // Focus shows on screen, never in the picture itself.
    const QImage picture = f.indicator->Picture();
    f.indicator->Redraw();
    QCOMPARE(f.indicator->Picture(), picture);
}

void AccessibilityTest::keyboardOpensMenuAtTopLeft_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void AccessibilityTest::keyboardOpensMenuAtTopLeft()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    PanelFixture f;
    QWidget *image = f.indicator->Image();
    QTest::keyClick(image, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu *menu = f.indicator->Menu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), image->mapToGlobal(QPoint(0, 0)));
    menu->hide();

    // F10 alone is not a menu key.
    QTest::keyClick(image, Qt::Key_F10);
    QVERIFY(!menu->isVisible());
}

void AccessibilityTest::focusSurvivesGrowth_data()
{
    QTest::addColumn<bool>("inPanel");

    QTest::newRow("indicator in a panel") << true;
    QTest::newRow("widget in a layout") << false;
}

// A keyboard user on the picture stays there while the picture grows.
void AccessibilityTest::focusSurvivesGrowth()
{
    QFETCH(bool, inPanel);

    PanelFixture f;
    auto *layout = new QHBoxLayout;
    f.host.setLayout(layout);
    auto *before = new QWidget;
    before->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(before);
    auto *readout = new XaQuorvsIndicator;
    layout->addWidget(readout);
    QWidget *picture = inPanel ? f.indicator->Image() : readout;
    QApplication::setActiveWindow(&f.host);
    QVERIFY(QTest::qWaitForWindowActive(&f.host));
    picture->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), picture);

    f.indicator->Clear();
    QString out;
    for (qint64 value : {1000000LL, 1000000000LL, 1000000000000LL, 1000000000000000LL}) {
        const int width = picture->width();
        if (inPanel)
            f.indicator->ShowInt64(0, out, value);
        else
            readout->setValue(value);
        QTRY_VERIFY(picture->width() > width);
        QCOMPARE(QApplication::focusWidget(), picture);
    }
    QVERIFY(f.panel->isVisible());
}

void AccessibilityTest::lineReadPieceByPiece_data()
{
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The line is "hex : 001F V".
    QTest::newRow("character") << int(QAccessible::CharBoundary) << 6 << "0"
                               << " "
                               << "0";
    QTest::newRow("first character") << int(QAccessible::CharBoundary) << 0 << "h"
                                     << ""
                                     << "e";
    QTest::newRow("word") << int(QAccessible::WordBoundary) << 7 << "001F"
                          << " "
                          << " ";
    QTest::newRow("first word") << int(QAccessible::WordBoundary) << 1 << "hex"
                                << ""
                                << " ";
    QTest::newRow("end of line") << int(QAccessible::WordBoundary) << 12 << "V"
                                 << " "
                                 << "";
    QTest::newRow("whole line") << int(QAccessible::LineBoundary) << 3 << "hex : 001F V"
                                << ""
                                << "";
}

void AccessibilityTest::lineReadPieceByPiece()
{
    QFETCH(int, boundary);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(QString, before);
    QFETCH(QString, after);

    XaQuorvsIndicator readout;
    readout.setKind(XaQuorvsIndicator::Word);
    readout.setRadix(XaQuorvsIndicator::Hexadecimal);
    readout.setUnits(QStringLiteral("V"));
    readout.setValue(0x1F);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&readout);
    QVERIFY(face);
    QAccessibleTextInterface *text = face->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 12);
    QCOMPARE(text->text(0, 12), QStringLiteral("hex : 001F V"));

    const auto type = QAccessible::TextBoundaryType(boundary);
    int start = -2;
    int end = -2;
    QCOMPARE(text->textAtOffset(offset, type, &start, &end), at);
    QCOMPARE(text->text(start, end), at);
    QCOMPARE(text->textBeforeOffset(offset, type, &start, &end), before);
    QCOMPARE(text->textAfterOffset(offset, type, &start, &end), after);
    QCOMPARE(text->textAtOffset(13, type, &start, &end), QString());
}

// A new line reaches assistive technology as a text change with the old
// and the new line once the readout draws it, at most 30 times a second;
// the same line again sends nothing.
void AccessibilityTest::textChangesAreSent()
{
    NEED_BRIDGE();
    XaQuorvsIndicator readout;   // draws its blank line, which reads as empty
    record(&readout);
    readout.setValue(1);
    QTRY_COMPARE(textChanges.size(), 1);   // "dec : 1" drawn
    readout.setValue(1);
    readout.setValue(22);
    const QList<QPair<QString, QString>> expected = {
        {QString(), QStringLiteral("dec : 1")},
         {QStringLiteral("dec : 1"), QStringLiteral("dec : 22")},
        };
    QTRY_COMPARE(textChanges, expected);
    QTest::qWait(100);   // and nothing after
    QCOMPARE(textChanges, expected);
}

void AccessibilityTest::stateChangesAreSent_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("description");

    QTest::newRow("stale") << 0 << "stale: no new value for 50 ms";
    QTest::newRow("disconnected") << 1 << "disconnected: the value is not live";
    QTest::newRow("above the high limit") << 2 << "above the high limit 10";
}

// A state of the value beginning or ending changes the description that a
// screen reader reads, and tells it so.
void AccessibilityTest::stateChangesAreSent()
{
    QFETCH(int, state);
    QFETCH(QString, description);
    NEED_BRIDGE();

    XaQuorvsIndicator readout;
    readout.setHighLimit(10);
    readout.setValue(5);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&readout);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Description), QString());
    record(&readout);
    switch (state) {
    case 0:
        readout.setStaleTimeout(50);
        break;   // and no value comes
    case 1:
        readout.setConnected(false);
        break;
    default:
        readout.setValue(11);
        break;
    }
    QTRY_COMPARE(recorded.count(QAccessible::DescriptionChanged), 1);
    QCOMPARE(face->text(QAccessible::Description), description);

    readout.setValue(6);   // ends each of them
    QCOMPARE(recorded.count(QAccessible::DescriptionChanged), 2);
    QCOMPARE(face->text(QAccessible::Description), QString());
}

void AccessibilityTest::nameGivenByTheProgram_data()
{
    QTest::addColumn<QString>("name");     // given with setAccessibleName
    QTest::addColumn<QString>("label");    // of a buddy label
    QTest::addColumn<QString>("spoken");   // the accessible name; empty: the line

    QTest::newRow("neither") << QString() << QString() << QString();
    QTest::newRow("name") << "Supply voltage" << QString() << "Supply voltage";
    QTest::newRow("buddy label") << QString() << "Supply &current:"
                                 << "Supply current:";
    QTest::newRow("name and buddy label") << "Supply voltage"
                                          << "Supply &current:"
                                          << "Supply voltage";
}

// The name the program gives, or a buddy label's, is the readout's name,
// and the line its value and text; only without either is the line its name
// too. Only where the line is the name does a new line change the name.
void AccessibilityTest::nameGivenByTheProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, spoken);

    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *readout = new XaQuorvsIndicator;
    readout->setMaximumRefreshRate(0);
    if (!label.isEmpty()) {
        auto *buddy = new QLabel(label);
        buddy->setBuddy(readout);
        layout->addWidget(buddy);
    }
    layout->addWidget(readout);
    if (!name.isEmpty())
        readout->setAccessibleName(name);
    readout->setUnits(QStringLiteral("V"));
    readout->setValue(3);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(readout);
    QVERIFY(face);
    const QString line = QStringLiteral("dec : 3 V");
    QCOMPARE(face->text(QAccessible::Name), spoken.isEmpty() ? line : spoken);
    QCOMPARE(face->text(QAccessible::Value), line);
    QCOMPARE(face->textInterface()->text(0, -1), line);
    QCOMPARE(readout->accessibleName(), name);

    recorded.clear();
    recordedFor = readout;
    readout->setValue(12);
    recordedFor = nullptr;
    const QString next = QStringLiteral("dec : 12 V");
    QCOMPARE(face->text(QAccessible::Name), spoken.isEmpty() ? next : spoken);
    QCOMPARE(face->text(QAccessible::Value), next);
    // Events reach assistive technology only through a platform bridge.
    if (QAccessible::isActive()) {
        QVERIFY(recorded.contains(QAccessible::TextUpdated));
        QCOMPARE(recorded.contains(QAccessible::NameChanged), spoken.isEmpty());
    }
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
