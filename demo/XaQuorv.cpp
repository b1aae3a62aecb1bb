// SPDX-License-Identifier: MIT
// Start-up: the application object, the main window, the event loop.
#include "ErrorReportingApplication.h"
#include "Unit1.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    // The program takes no arguments: only the program's own name is passed
    // on, so nothing on the command line changes what it does.
    int nameOnly = argc > 0 ? 1 : 0;
    TErrorReportingApplication application(nameOnly, argv);

    // Qt's own dialogs (the colour dialog, the error box's button) in the
    // language of the user's regional settings, where Qt has a translation.
    QTranslator qtTranslator;
    if (qtTranslator.load(
            QLocale(),
            QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTranslator);

    TForm1 form;
    Form1 = &form;
    form.show();
    // Closing the main window ends the loop; the floating indicator window
    // does not keep the program alive.
    const int result = application.exec();
    Form1 = nullptr;
    return result;
}
