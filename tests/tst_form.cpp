// SPDX-License-Identifier: MIT
// A form drawn in Qt Designer and compiled by uic: the properties set in the
// form reach the readout, its layout makes room as the line grows, and the
// form's signal-slot connection reaches the readout's slots.
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <XaQuorvsIndicator.h>

#include "ui_indicatorform.h"

namespace {

struct Form
{
    Form()
    {
        ui.setupUi(&window);
        window.show();
    }
    // Lays the form out as the event loop would before the next paint.
    void settle() { window.layout()->activate(); }

    QWidget window;
    Ui::IndicatorForm ui;
};

}   // namespace

class FormTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void propertiesFromTheForm_data();
    void propertiesFromTheForm();
    void layoutMakesRoom_data();
    void layoutMakesRoom();
    void buttonResets();
};

void FormTest::propertiesFromTheForm_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("units") << QByteArray("units") << QVariant(QStringLiteral("V"));
    QTest::newRow("textColor") << QByteArray("textColor") << QVariant(QColor(255, 255, 0));
    QTest::newRow("backgroundColor")
        << QByteArray("backgroundColor") << QVariant(QColor(0, 0, 128));
    QTest::newRow("frameStyle") << QByteArray("frameStyle")
                                << QVariant::fromValue(XaQuorvsIndicator::Raised);
    QTest::newRow("radix") << QByteArray("radix")
                           << QVariant::fromValue(XaQuorvsIndicator::Hexadecimal);
    QTest::newRow("kind") << QByteArray("kind") << QVariant::fromValue(XaQuorvsIndicator::Word);
}

void FormTest::propertiesFromTheForm()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);

    Form form;
    QCOMPARE(form.ui.indicator->property(name.constData()), value);
}

void FormTest::layoutMakesRoom_data()
{
    QTest::addColumn<XaQuorvsIndicator::Radix>("radix");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("hexadecimal") << XaQuorvsIndicator::Hexadecimal << qint64(0x1F)
                                 << "hex : 001F V";
    QTest::newRow("bits") << XaQuorvsIndicator::Bits << qint64(0x1F)
                          << "bit : 0000 0000 0001 1111  V";
    QTest::newRow("out of range") << XaQuorvsIndicator::Decimal << qint64(65536) << "out range V";
}

// The form's layout gives the readout its size hint as the line grows, and
// keeps the button beside it.
void FormTest::layoutMakesRoom()
{
    QFETCH(XaQuorvsIndicator::Radix, radix);
    QFETCH(qint64, value);
    QFETCH(QString, text);

    Form form;
    XaQuorvsIndicator *readout = form.ui.indicator;
    form.settle();
    const QSize empty = readout->size();
    QCOMPARE(empty, readout->sizeHint());

    readout->setRadix(radix);
    readout->setValue(value);
    form.settle();
    QCOMPARE(readout->text(), text);
    QVERIFY(readout->sizeHint().width() > empty.width());
    QCOMPARE(readout->size(), readout->sizeHint());
    QVERIFY(form.ui.resetButton->geometry().left() > readout->geometry().right());
    QVERIFY(form.window.width() > form.ui.resetButton->geometry().right());
}

void FormTest::buttonResets()
{
    Form form;
    XaQuorvsIndicator *readout = form.ui.indicator;
    form.settle();
    const QSize empty = readout->size();
    readout->setValue(0x1F);
    form.settle();
    QVERIFY(readout->width() > empty.width());

    QTest::mouseClick(form.ui.resetButton, Qt::LeftButton);
    form.settle();
    QCOMPARE(readout->text(), QString());
    QCOMPARE(readout->size(), empty);
}

QTEST_MAIN(FormTest)
#include "tst_form.moc"
