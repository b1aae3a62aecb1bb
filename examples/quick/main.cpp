// SPDX-License-Identifier: MIT
// Main.qml's readouts fed by a worker thread: setValue straight from the
// worker, 200 times a second; each readout draws at most 30 times a second.
// Usage: readouts [SECONDS] (runs until the window is closed without).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>

#include <XaQuorvsQuickIndicator.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/readouts/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    QObject *window = engine.rootObjects().constFirst();
    auto *supply = window->findChild<XaQuorvsQuickIndicator *>(QStringLiteral("supply"));
    auto *status = window->findChild<XaQuorvsQuickIndicator *>(QStringLiteral("status"));
    auto *samples = window->findChild<XaQuorvsQuickIndicator *>(QStringLiteral("samples"));
    auto *frequency = window->findChild<XaQuorvsQuickIndicator *>(QStringLiteral("frequency"));
    if (!supply || !status || !samples || !frequency)
        return 1;

    std::atomic<bool> running{true};
    std::thread worker([&] {
        qint64 count = 0;
        while (running) {
            const double t = double(count) / 200.0;
            supply->setValue(12.0 + 0.8 * std::sin(t));   // beyond the limits at the peaks
            status->setValue(count & 0xFFFF);             // "hex : 00C8"
            samples->setValue(count * 1000);              // "dec : 1,000,000"
            frequency->setValue(50e3 * (1.0 + 0.01 * std::cos(t)));   // "dec : 50.39 kHz"
            ++count;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    if (argc > 1)
        QTimer::singleShot(int(std::atof(argv[1]) * 1000), &app, &QGuiApplication::quit);
    const int status_ = app.exec();
    running = false;
    worker.join();   // before the engine deletes the readouts
    return supply->text().isEmpty() ? 1 : status_;
}
