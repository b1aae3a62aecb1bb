// SPDX-License-Identifier: MIT
// A one-file program built with nothing but the flags that pkg-config gives
// for the installed package: an indicator of the original API in a panel and
// a readout widget, each showing one value.
#include <QApplication>
#include <QFrame>
#include <XaQuorvs03.h>
#include <XaQuorvsIndicator.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFrame panel;
    TXaQuorvs *indicator = TXaQuorvs::CreateInPanel(&panel);
    indicator->FUnits = QStringLiteral("V");
    QString out;
    indicator->ShowWord(1, out, 255);
    bool ok = out == QLatin1String("hex : 00FF")
              && indicator->Text() == QLatin1String("hex : 00FF V");
    indicator->Release();

    XaQuorvsIndicator readout;
    readout.setUnits(QStringLiteral("V"));
    readout.setValue(2.5);
    ok = ok && readout.text() == QLatin1String("dec : 2.5 V");
    return ok ? 0 : 1;
}
