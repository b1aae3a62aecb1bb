// SPDX-License-Identifier: MIT
// A program that uses the installed indicator package: an indicator of the
// original API in a panel, and the readout widget in a layout and in a form
// compiled by uic, each showing the same value as the panel's indicator and
// drawing the same picture.
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <XaQuorvs03.h>
#include <XaQuorvsIndicator.h>
#include <xaquorvs_version.h>

#include <cstdio>

#include "ui_form.h"

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The layout has given the readout its picture's size, the readout shows the
// line and draws the pixels of the panel's indicator.
void checkReadout(XaQuorvsIndicator *readout, const TXaQuorvs *indicator)
{
    check(readout->text() == QLatin1String("hex : 00FF V"), "readout text");
    check(readout->displayedValue() == QLatin1String("hex : 00FF"), "readout value");
    const QImage picture = indicator->Picture();
    check(readout->sizeHint() == picture.deviceIndependentSize().toSize(), "size hint");
    check(readout->size() == readout->sizeHint(), "size in the layout");
    check(rgb(readout->grab().toImage()) == rgb(picture), "pixels");
}

}   // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    check(QLatin1String(XAQUORVS_VERSION_STR) == QLatin1String(XAQUORVS_PACKAGE_VERSION),
          "version header of the package found");
    QFrame panel;
    TXaQuorvs *indicator = TXaQuorvs::CreateInPanel(&panel);
    indicator->FUnits = QStringLiteral("V");
    QString out;
    indicator->ShowWord(1, out, 255);
    check(out == QLatin1String("hex : 00FF"), "panel display");
    check(indicator->Text() == QLatin1String("hex : 00FF V"), "panel text");

    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    layout->addWidget(new QLabel(QStringLiteral("Supply")));
    auto *readout = new XaQuorvsIndicator;
    layout->addWidget(readout);
    readout->setUnits(QStringLiteral("V"));
    readout->setKind(XaQuorvsIndicator::Word);
    readout->setRadix(XaQuorvsIndicator::Hexadecimal);
    row.show();
    readout->setValue(255);
    layout->activate();
    checkReadout(readout, indicator);

    QWidget window;
    Ui::ClientForm form;
    form.setupUi(&window);
    window.show();
    form.indicator->setValue(255);
    window.layout()->activate();
    checkReadout(form.indicator, indicator);

    indicator->Release();
    return failures == 0 ? 0 : 1;
}
