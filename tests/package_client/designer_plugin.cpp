// SPDX-License-Identifier: MIT
// The installed Qt Designer plugin as Designer finds it: by its name in the
// designer folder of Qt's own plugin folder, with no QT_PLUGIN_PATH. It
// describes the readout and creates one.
#include <QApplication>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("QT_PLUGIN_PATH")) {
        std::fprintf(stderr, "QT_PLUGIN_PATH is set; the check is of Qt's own plugin folder\n");
        return 1;
    }
    QPluginLoader loader(QStringLiteral("designer/xaquorvsindicatorplugin"));
    if (!loader.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return 1;
    }
    const QString folder = QLibraryInfo::path(QLibraryInfo::PluginsPath)
                           + QLatin1String("/designer/");
    if (!loader.fileName().startsWith(folder)) {
        std::fprintf(stderr, "loaded %s, not from %s\n", qPrintable(loader.fileName()),
                     qPrintable(folder));
        return 1;
    }
    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    if (!plugin || plugin->name() != QLatin1String("XaQuorvsIndicator")) {
        std::fprintf(stderr, "%s offers no XaQuorvsIndicator\n", qPrintable(loader.fileName()));
        return 1;
    }
    QWidget form;
    const QWidget *widget = plugin->createWidget(&form);
    if (!widget || qstrcmp(widget->metaObject()->className(), "XaQuorvsIndicator") != 0) {
        std::fprintf(stderr, "the plugin created no readout\n");
        return 1;
    }
    std::printf("Designer plugin %s loaded\n", qPrintable(loader.fileName()));
    return 0;
}
