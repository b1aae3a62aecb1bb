// Start-up: the application object, the main window, the event loop.
#include "ErrorReportingApplication.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    // The program takes no arguments: only the program's own name is passed
    // on, so nothing on the command line changes what it does.
    int nameOnly = argc > 0 ? 1 : 0;
    TErrorReportingApplication application(nameOnly, argv);

    TForm1 form;
    Form1 = &form;
    form.show();
    // Closing the main window ends the loop; the floating indicator window
    // does not keep the program alive.
    const int result = application.exec();
    Form1 = nullptr;
    return result;
}
