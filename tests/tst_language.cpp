// SPDX-License-Identifier: MIT
// The readout in the language of the user interface, with no code in the
// program for it: CTest runs this test with the environment of an English, a
// Russian and a German user (XAQUORVS_TEST_LANGUAGE names the language).
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QTranslator>
#include <QtTest>

#include <XaQuorvsChannelModel.h>
#include <XaQuorvsIndicator.h>
#include <XaQuorvsIndicator_p.h>

#include "indicatorfixture.h"

namespace {

struct Texts
{
    QString textColour;
    QString background;
    QString copy;
    QString disconnected;
    QString stale;
    QString above;
    QStringList headers;
};

Texts expectedTexts(const QString &language)
{
    if (language == QLatin1String("ru"))
        return {QStringLiteral("Цвет текста…"),
            QStringLiteral("Цвет фона…"),
                QStringLiteral("Копировать"),
                    QStringLiteral("нет связи: значение не обновляется"),
                        QStringLiteral("устарело: нет нового значения 5 мс"),
                            QStringLiteral("выше верхнего предела 1"),
                                {QStringLiteral("Имя"),
                                    QStringLiteral("Значение"),
                                        QStringLiteral("Единицы"),
                                                       QStringLiteral("Состояние"),
                                                                      QStringLiteral("Изменено")}};
    if (language == QLatin1String("de"))
        return {QStringLiteral("Textfarbe…"),
            QStringLiteral("Hintergrundfarbe…"),
                QStringLiteral("Kopieren"),
                    QStringLiteral("getrennt: der Wert ist nicht aktuell"),
                        QStringLiteral("veraltet: seit 5 ms kein neuer Wert"),
                            QStringLiteral("über der oberen Grenze 1"),
                                {QStringLiteral("Name"),
                                    QStringLiteral("Wert"),
                                        QStringLiteral("Einheit"),
                                                       QStringLiteral("Zustand"),
                                                                      QStringLiteral("Geändert")}};
    return {QStringLiteral("Text Colour…"),
        QStringLiteral("Background Colour…"),
            QStringLiteral("Copy"),
                QStringLiteral("disconnected: the value is not live"),
                    QStringLiteral("stale: no new value for 5 ms"),
                        QStringLiteral("above the high limit 1"),
                            {QStringLiteral("Name"),
                                QStringLiteral("Value"),
                                    QStringLiteral("Units"),
                                                   QStringLiteral("State"),
                                                                  QStringLiteral("Updated")}};
}

QString itemText(QMenu *menu, const char *name)
{
    const QAction *action = menu->findChild<QAction *>(QLatin1String(name));
    return action ? action->text() : QStringLiteral("(no item)");
}

QString description(QWidget *readout)
{
    return QAccessible::queryAccessibleInterface(readout)->text(QAccessible::Description);
}

// A program's own translation of one of the readout's texts.
class ProgramTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "XaQuorvsIndicator") == 0 && qstrcmp(sourceText, "Copy") == 0)
            return QStringLiteral("Copy the line");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

}   // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: no readout exists yet when the program installs its translator.
    void programTranslatorWins();
    void menuAndSpokenStates();
    void originalMenuUnchanged();
    void channelModelHeaders();

private:
    QString language;
    Texts expected;
};

void LanguageTest::initTestCase()
{
    language = qEnvironmentVariable("XAQUORVS_TEST_LANGUAGE", QStringLiteral("en"));
    expected = expectedTexts(language);
    // The environment reached Qt: the user's first language is the one named.
    QVERIFY2(QLocale().uiLanguages().value(0).startsWith(language),
             qPrintable(QLocale().uiLanguages().join(QLatin1Char(' '))));
}

// The widget's menu and its spoken states are translated; the texts of the
// numbers are not.
void LanguageTest::menuAndSpokenStates()
{
    XaQuorvsIndicator readout;
    QMenu *menu = XaQuorvsIndicatorPrivate::get(&readout)->menu.data();
    QCOMPARE(itemText(menu, "M_TXT"), expected.textColour);
    QCOMPARE(itemText(menu, "M_FON"), expected.background);
    QCOMPARE(itemText(menu, "M_COPY"), expected.copy);

    readout.setHighLimit(1);
    readout.setValue(5);
    QCOMPARE(readout.text(), QStringLiteral("dec : 5"));
    QCOMPARE(description(&readout), expected.above);
    readout.setConnected(false);
    QCOMPARE(description(&readout), expected.disconnected + QStringLiteral("; ") + expected.above);
    readout.setValue(std::numeric_limits<quint64>::max());
    QCOMPARE(readout.text(), QStringLiteral("out range"));

    readout.clearLimits();
    readout.setStaleTimeout(5);
    readout.setValue(2);
    QTRY_VERIFY(readout.isStale());
    QCOMPARE(description(&readout), expected.stale);
}

// The channel model's column headers.
void LanguageTest::channelModelHeaders()
{
    XaQuorvsChannelModel model;
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column)
        headers << model.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, expected.headers);
}

void LanguageTest::originalMenuUnchanged()
{
    PanelFixture f;
    QMenu *menu = f.indicator->Menu();
    const QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Цвет текста"));
    QCOMPARE(items.at(1)->text(), QStringLiteral("Цвет фона"));
    QCOMPARE(f.indicator->Text(), QStringLiteral("QUORVs - Панель"));

    // A change of language leaves it as it is.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(f.indicator->Image(), &change);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Цвет текста"));
}

// A translator the program installs comes before the library's catalogue,
// which the application loaded as it started: also when the program installs
// it before it makes its first readout, and when the readout already shows
// its menu (which follows at once). Removed, the catalogue is back.
void LanguageTest::programTranslatorWins()
{
    ProgramTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    {
        XaQuorvsIndicator first;
        QMenu *menu = XaQuorvsIndicatorPrivate::get(&first)->menu.data();
        QCOMPARE(itemText(menu, "M_COPY"), QStringLiteral("Copy the line"));
        QCOMPARE(itemText(menu, "M_TXT"), expected.textColour);
    }
    QCoreApplication::removeTranslator(&translator);

    XaQuorvsIndicator readout;
    QMenu *menu = XaQuorvsIndicatorPrivate::get(&readout)->menu.data();
    QCOMPARE(itemText(menu, "M_COPY"), expected.copy);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QTRY_COMPARE(itemText(menu, "M_COPY"), QStringLiteral("Copy the line"));
    QCoreApplication::removeTranslator(&translator);
    QTRY_COMPARE(itemText(menu, "M_COPY"), expected.copy);
}

QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
