// A program that uses the installed indicator package: one indicator in a
// panel, one typed display, then release.
#include <QApplication>
#include <QFrame>
#include <XaQuorvs03.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFrame panel;
    TXaQuorvs *indicator = TXaQuorvs::CreateInPanel(&panel);
    indicator->FUnits = QStringLiteral("V");
    QString out;
    indicator->ShowWord(1, out, 255);
    const bool ok = out == QLatin1String("hex : 00FF") && indicator->Text() == QLatin1String("hex : 00FF V");
    indicator->Release();
    return ok ? 0 : 1;
}
