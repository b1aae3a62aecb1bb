// SPDX-License-Identifier: MIT
#include "XaQuorvsQuitWatcher_p.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Raised by an event filter when the application object receives a Quit event, lowered again by a
// zero timer, and read while a window decides how to close.
bool applicationQuitting = false;

class QuitWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            applicationQuitting = true;
            // Reached only when the quit was refused and the loop goes on.
            QTimer::singleShot(0, this, [] { applicationQuitting = false; });
        }
        // The event is only observed: returning false lets the application handle it.
        return false;
    }
};

}   // namespace

void XaQuorvsWatchApplicationQuit()
{
    // Turns null when the application destroys the watcher, so a later application gets its own;
    // until then, repeated calls install nothing.
    static QPointer<QuitWatcher> watcher;
    QCoreApplication *application = QCoreApplication::instance();
    if (!watcher && application) {
        watcher = new QuitWatcher(application);   // owned by the application
        application->installEventFilter(watcher);
    }
}

bool XaQuorvsApplicationQuitting()
{
    return applicationQuitting;
}
