// SPDX-License-Identifier: MIT
#include "XaQuorvsTranslations_p.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QTranslator>

#include <mutex>

// Outside any namespace, as Q_INIT_RESOURCE requires. Naming the resource's
// initializer also makes a static library's user link it.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(xaquorvs_translations);
}

namespace {

const char *const Directory = ":/xaquorvs/translations";

// The catalogue for the first of the user's languages that has one, or none
// where an English one comes first: the source texts are English, and a
// catalogue of a later language must not replace them.
bool loadFor(QTranslator &translator, const QStringList &languages)
{
    for (const QString &language : languages) {
        const QLocale locale(language);
        if (locale.language() == QLocale::English || locale.language() == QLocale::C)
            return false;
        QString name = language;
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        // "xaquorvs_de_AT" is looked for, then "xaquorvs_de".
        if (translator.load(QStringLiteral("xaquorvs_") + name, QLatin1String(Directory)))
            return true;
    }
    return false;
}

std::mutex loadMutex;
// The application the catalogue was looked for last; null again once it is
// destroyed, with the translator, its child.
QPointer<QCoreApplication> loadedFor;

}   // namespace

void XaQuorvsLoadTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    const std::lock_guard<std::mutex> lock(loadMutex);
    if (loadedFor == app)
        return;
    loadedFor = app;
    initTranslationResources();
    auto *translator = new QTranslator(app);
    if (loadFor(*translator, QLocale().uiLanguages()))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

Q_COREAPP_STARTUP_FUNCTION(XaQuorvsLoadTranslations)
