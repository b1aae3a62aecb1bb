// SPDX-License-Identifier: MIT
// The references for start-up time and memory, built the same way as the
// demonstration: a Qt Widgets program that shows one empty window, or, with
// the argument "label", one window with a line of text (which adds the font
// system's start-up that any window with text pays).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "label") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.resize(665, 171);   // the size of the demonstration window
    if (withLabel)
        (new QLabel(QStringLiteral("Цифровой индикатор"), &window))->move(8, 8);
    window.show();
    return application.exec();
}
