// SPDX-License-Identifier: MIT
#include "XaQuorvsSourcePlugins_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

#include <map>
#include <mutex>

namespace {

// Finds source plugins on disk and hands each address to one that declares its scheme. Listing the
// schemes and opening an address both start with a fresh scan under one mutex, which adds new
// files to a shared table and leaves known entries alone. Opening then walks that table, loads a
// matching plugin on first need and keeps its interface pointer for later calls.
struct Plugin
{
    QStringList schemes;
    // Made when the plugin is first used, and never unloaded: its
    // subscriptions run its code.
    std::unique_ptr<QPluginLoader> loader;
    // Null until a load succeeds; the object belongs to the loader, so nothing here deletes it.
    XaQuorvsChannelSourcePlugin *source = nullptr;
};

// The plugin files seen so far, by path. Made on first use and never
// deleted, like the plugins themselves.
struct Plugins
{
    std::mutex mutex;
    std::map<QString, Plugin> files;
};

Plugins &plugins()
{
    static Plugins *const instance = new Plugins;
    return *instance;
}

// Reads the metadata of the plugin files not seen yet in the folders
// `xaquorvs-sources` under the library paths, which the program may have
// changed since. The caller holds the mutex.
void scan(Plugins &found)
{
    for (const QString &path : QCoreApplication::libraryPaths()) {
        const QDir folder(path + QLatin1String("/xaquorvs-sources"));
        const QStringList names = folder.entryList(QDir::Files);
        for (const QString &name : names) {
            if (!QLibrary::isLibrary(name))
                continue;
            const QString file = folder.absoluteFilePath(name);
            if (found.files.count(file) != 0)
                continue;
            // The entry is made before the metadata is checked, so a library of another kind stays
            // in the table without schemes and is not read again.
            Plugin &plugin = found.files[file];
            const QJsonObject metaData = QPluginLoader(file).metaData();
            if (metaData.value(QLatin1String("IID")).toString()
                != QLatin1String(XaQuorvsChannelSourcePlugin_iid))
                continue;
            const QJsonArray schemes = metaData.value(QLatin1String("MetaData"))
                                           .toObject()
                                           .value(QLatin1String("schemes"))
                                           .toArray();
            for (const QJsonValue &scheme : schemes) {
                // Lower case to match the lookup in open(); an entry that is not a string becomes
                // empty and is skipped.
                const QString text = scheme.toString().toLower();
                if (!text.isEmpty())
                    plugin.schemes.append(text);
            }
        }
    }
}

}   // namespace

QStringList XaQuorvsSourcePlugins::schemes()
{
    Plugins &found = plugins();
    const std::lock_guard<std::mutex> lock(found.mutex);
    scan(found);
    QStringList list;
    for (const auto &[file, plugin] : found.files) {
        for (const QString &scheme : plugin.schemes) {
            if (!list.contains(scheme))
                list.append(scheme);
        }
    }
    return list;
}

std::unique_ptr<XaQuorvsChannelSubscription>
XaQuorvsSourcePlugins::open(const QUrl &url, XaQuorvsChannelSink *sink, QString *error, bool *known)
{
    Plugins &found = plugins();
    // Held through the plugin's own open() too, so that call must not come back into these
    // functions: the mutex is not recursive.
    const std::lock_guard<std::mutex> lock(found.mutex);
    scan(found);
    *known = false;
    // Goes in path order: if two files declare a scheme and the first cannot be loaded, the second
    // is tried. Once one is loaded, its answer is final, even a failure.
    for (auto &[file, plugin] : found.files) {
        if (!plugin.schemes.contains(url.scheme().toLower()))
            continue;
        *known = true;
        if (!plugin.source) {
            if (!plugin.loader)
                plugin.loader = std::make_unique<QPluginLoader>(file);
            // Also null when the library loads but its object does not implement the interface.
            plugin.source = qobject_cast<XaQuorvsChannelSourcePlugin *>(plugin.loader->instance());
            if (!plugin.source) {
                *error = QStringLiteral("cannot load the source plugin %1: %2") .arg(
                    file, plugin.loader->errorString());
                continue;
            }
        }
        QString reason;
        std::unique_ptr<XaQuorvsChannelSubscription> subscription = plugin.source->open(url, sink,
                                                                                        &reason);
        if (subscription)
            return subscription;
        *error = reason;
        return nullptr;
    }
    // Reached with *known false and *error untouched when no plugin has the scheme, or with *known
    // true and the last load error when none could be loaded.
    return nullptr;
}
