// What assistive technology and keyboard users get from an indicator.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QtTest>

#include "indicatorfixture.h"

namespace {

// Accessibility events sent for one object, recorded while active.
QList<QAccessible::Event> recorded;
QObject *recordedFor = nullptr;

void recordUpdate(QAccessibleEvent *event)
{
    if (event->object() == recordedFor)
        recorded.append(event->type());
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordUpdate);
        QAccessible::setActive(true);
    }
    void pictureReadsAsItsTextLine_data();
    void pictureReadsAsItsTextLine();
    void changesAreAnnounced();
    void floatingWindowNamedByTitle();
    void tabReachesPicture();
    void keyboardOpensMenuAtTopLeft_data();
    void keyboardOpensMenuAtTopLeft();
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
    // Events reach assistive technology only through a platform bridge.
    if (!QAccessible::isActive())
        QSKIP("this platform has no accessibility bridge to deliver events");
    PanelFixture f;
    recorded.clear();
    recordedFor = f.indicator->Image();
    QString out;
    f.indicator->ShowInt64(0, out, 1);
    QVERIFY(recorded.contains(QAccessible::NameChanged));
    recorded.clear();
    f.indicator->ShowInt64(0, out, 1);
    QVERIFY(!recorded.contains(QAccessible::NameChanged));
    f.indicator->Redraw();
    QVERIFY(!recorded.contains(QAccessible::NameChanged));
    recordedFor = nullptr;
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

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
