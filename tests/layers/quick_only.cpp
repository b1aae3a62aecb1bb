// SPDX-License-Identifier: MIT
// A QML-only program with the module XaQuorvs: it links the Qt Quick library
// with Qt Quick alone, shows a readout, and has loaded no Qt Widgets.
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport XaQuorvs\n"
                    "Window { Indicator { objectName: \"readout\"; value: 5 } }");
    if (engine.rootObjects().isEmpty())
        return 1;
    const QObject *readout = engine.rootObjects().constFirst()->findChild<QObject *>(
        QStringLiteral("readout"));
    if (!readout || readout->property("text").toString() != QLatin1String("dec : 5"))
        return 1;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Widgets")) {
        std::printf("Qt Widgets loaded\n");
        return 1;
    }
    return 0;
}
