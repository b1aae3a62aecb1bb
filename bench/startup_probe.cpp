// SPDX-License-Identifier: MIT
// Preloaded into a Qt program (LD_PRELOAD) by startup.sh: once the first
// top-level window has been exposed and the events queued by that have run,
// writes "first-window <wall clock, ns> <peak resident memory, kB>" to stderr
// and ends the process at once.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

namespace {

long peakResidentKb()
{
    long kb = -1;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) {
                kb = std::strtol(line + 6, nullptr, 10);
                break;
            }
        }
        std::fclose(status);
    }
    return kb;
}

void report()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first-window %lld %ld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, peakResidentKb());
    std::fflush(stderr);
    _exit(0);
}

class FirstExpose : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!fired && event->type() == QEvent::Expose && watched->isWindowType()) {
            fired = true;
            QTimer::singleShot(0, report);
        }
        return false;
    }

private:
    bool fired = false;
};

void installProbe()
{
    // Lives until the process ends.
    static FirstExpose probe;
    QCoreApplication::instance()->installEventFilter(&probe);
}

}   // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
