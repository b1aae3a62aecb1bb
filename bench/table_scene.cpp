// SPDX-License-Identifier: MIT
// A table of live channels in a real window: N rows in a QTableView about
// 40 rows high, each row's value written 100 times a second by worker
// threads, with one of two models:
//   model     XaQuorvsChannelTable (XaQuorvsChannelModel, through its sorting
//             proxy, on `local` channels that the workers write, its value
//             column drawn by XaQuorvsReadoutDelegate), as a program gets it;
//   standard  QStandardItemModel, fed by a queued signal per value from the
//             workers to a slot that calls setData (the anchor).
//
// Each value is the moment the worker made it, in microseconds since the
// scene started, plus 200000000, as in live_scene.cpp; a value cell's paint
// turns the value it shows back into that moment and records its age.
//
// After the feed and its drain, the view scrolls through every row a page at
// a time, each page repainted at once, and the time of each frame is kept.
//
// Usage: table_scene model|standard [--seconds S] [--readouts ROWS]
//                    [--threads T] [--rate HZ] [--refresh HZ]
// Prints one line of "name=value" fields, as live_scene does, with the
// median and worst scroll frame.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <XaQuorvsChannel.h>
#include <XaQuorvsChannelModel.h>
#include <XaQuorvsChannelTable.h>
#include <XaQuorvsReadoutDelegate.h>

#include "scene_common.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchscene::AgeLog;
using benchscene::Clock;
using benchscene::cpuSeconds;
using benchscene::parseValue;
using benchscene::StallMeter;
using benchscene::statusKb;
using benchscene::ValueBase;

constexpr int VisibleRows = 40;

struct Options : benchscene::Options
{
    bool channelModel = true;
};

class Scene
{
public:
    explicit Scene(int rows) : lastPainted(std::size_t(rows), -1), lastGiven(std::size_t(rows), -1)
    {}

    qint64 microsecondsSinceStart() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    }

    void painted(int row, qint64 value)
    {
        if (value < ValueBase || !feeding)
            return;
        ages.add(microsecondsSinceStart() - (value - ValueBase));
        lastPainted[std::size_t(row)] = value;
    }

    // The rows in view at the top show the last value given.
    bool visibleShowLastValue(int rows) const
    {
        for (std::size_t i = 0; i < std::size_t(rows) && i < lastGiven.size(); ++i)
            if (lastPainted[i] != lastGiven[i])
                return false;
        return true;
    }

    Clock::time_point start = Clock::now();
    bool feeding = false;
    AgeLog ages;
    std::vector<qint64> lastPainted;
    std::vector<qint64> lastGiven;
};

Scene *scene = nullptr;

class ChannelDelegate : public XaQuorvsReadoutDelegate
{
public:
    using XaQuorvsReadoutDelegate::XaQuorvsReadoutDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        XaQuorvsReadoutDelegate::paint(painter, option, index);
        scene->painted(index.row(), index.data(XaQuorvsChannelModel::ValueRole).toLongLong());
    }
};

class TextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        scene->painted(index.row(), parseValue(index.data().toString()));
    }
};

bool parseOptions(int argc, char *argv[], Options &options)
{
    if (argc < 2)
        return false;
    const std::string mode = argv[1];
    if (mode == "model")
        options.channelModel = true;
    else if (mode == "standard")
        options.channelModel = false;
    else
        return false;
    options.readouts = 2000;
    options.rate = 100;
    return benchscene::parseOptions(argc, argv, options);
}

}   // namespace

// The sender of the values to the standard model's slot.
class Feed : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void value(int row, const QString &text);
};

int main(int argc, char *argv[])
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s model|standard [--seconds S] [--readouts ROWS] [--threads T] "
                     "[--rate HZ] [--refresh HZ]\n",
                     argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    Scene shared(options.readouts);
    scene = &shared;

    // The channel table as a program gets it; the anchor a plain QTableView.
    std::unique_ptr<QTableView> shownView;
    XaQuorvsChannelTable *table = nullptr;
    if (options.channelModel) {
        table = new XaQuorvsChannelTable;
        shownView.reset(table);
    } else {
        shownView = std::make_unique<QTableView>();
        shownView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }
    QTableView &view = *shownView;
    view.setWindowTitle(QStringLiteral("table scene: %1") .arg(
        options.channelModel ? QStringLiteral("model") : QStringLiteral("standard")));
    std::vector<std::shared_ptr<XaQuorvsChannel>> channels;
    XaQuorvsChannelModel unused;
    XaQuorvsChannelModel &channelModel = table ? *table->model() : unused;
    QStandardItemModel standardModel(0, XaQuorvsChannelModel::ColumnCount);
    Feed feed;
    const QString initial = QString::number(ValueBase - 1);
    if (options.channelModel) {
        if (options.refresh >= 0)
            channelModel.setMaximumRefreshRate(options.refresh);
        for (int i = 0; i < options.readouts; ++i) {
            const QString address = QStringLiteral("local://table/%1").arg(i);
            channels.push_back(XaQuorvsChannel::open(address));
            channels.back()->setValue(qint64(ValueBase - 1));
            table->addChannel(address, QStringLiteral("channel %1").arg(i));
        }
        // The table's delegate, which also notes the age of what it paints.
        auto *delegate = new ChannelDelegate(&view);
        view.setItemDelegateForColumn(XaQuorvsChannelModel::ValueColumn, delegate);
        view.verticalHeader()->setDefaultSectionSize(
            delegate->sizeHint(QStyleOptionViewItem(), channelModel.index(0, 1)).height());
    } else {
        for (int i = 0; i < options.readouts; ++i) {
            QList<QStandardItem *> row;
            row << new QStandardItem(QStringLiteral("channel %1").arg(i))
                                     << new QStandardItem(initial) << new QStandardItem()
                                     << new QStandardItem() << new QStandardItem();
            standardModel.appendRow(row);
        }
        view.setItemDelegateForColumn(XaQuorvsChannelModel::ValueColumn, new TextDelegate(&view));
        view.setModel(&standardModel);
        QObject::connect(&feed, &Feed::value, &standardModel, [&](int row, const QString &text) {
            standardModel.setData(standardModel.index(row, 1), text);
        });
    }
    const int rowHeight = view.verticalHeader()->defaultSectionSize();
    view.resize(800, VisibleRows * rowHeight + view.horizontalHeader()->sizeHint().height()
                         + 2 * view.frameWidth());
    view.show();
    view.resizeColumnToContents(XaQuorvsChannelModel::ValueColumn);

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(std::chrono::milliseconds(StallMeter::TickMicroseconds / 1000));
    StallMeter stalls;

    benchscene::Feeders feeders;
    double cpuAtStart = 0;
    double processCpuAtStart = 0;
    long rssAtStart = 0;
    long rssAfterOneSecond = 0;
    Clock::time_point feedEnd;
    double guiCpu = 0;
    double processCpu = 0;
    qint64 drainMicroseconds = -1;
    std::vector<double> frames;

    // Every row a page at a time, each page painted at once.
    auto scrollThrough = [&] {
        QScrollBar *bar = view.verticalScrollBar();
        for (int top = 0; top <= bar->maximum(); top += VisibleRows) {
            const Clock::time_point before = Clock::now();
            bar->setValue(top);
            view.viewport()->repaint();
            frames.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        }
        std::sort(frames.begin(), frames.end());
    };

    auto finish = [&](bool drained) {
        guiCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuAtStart;
        processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtStart;
        drainMicroseconds = drained ? std::chrono::duration_cast<std::chrono::microseconds>(
                                          Clock::now() - feedEnd)
                                          .count()
                                    : -1;
        ticker.stop();
        shared.feeding = false;
        scrollThrough();
        application.quit();
    };

    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        stalls.tick(now, cpuSeconds(CLOCK_THREAD_CPUTIME_ID));
        if (rssAfterOneSecond == 0 && now - shared.start >= std::chrono::seconds(1))
            rssAfterOneSecond = statusKb("VmRSS");
        if (!shared.feeding || feeders.busy())
            return;
        if (feedEnd == Clock::time_point()) {
            feeders.join();
            feedEnd = now;
        }
        if (shared.visibleShowLastValue(VisibleRows))
            finish(true);
        else if (now - feedEnd > std::chrono::seconds(120))
            finish(false);
    });

    const auto feedLength = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.seconds));

    QTimer::singleShot(1000, [&] {
        rssAtStart = statusKb("VmRSS");
        cpuAtStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        processCpuAtStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        shared.start = Clock::now();
        shared.feeding = true;
        stalls.start(Clock::now(), cpuAtStart);
        ticker.start();
        feeders.start(
            options, shared.start, shared.start + feedLength,
            [&] { return ValueBase + shared.microsecondsSinceStart(); },
            [&](int i, qint64 value) {
                if (options.channelModel)
                    channels[std::size_t(i)]->setValue(value);
                else
                    Q_EMIT feed.value(i, QString::number(value));
                shared.lastGiven[std::size_t(i)] = value;
            });
    });

    application.exec();
    const long rssAtEnd = statusKb("VmRSS");
    const long peak = statusKb("VmHWM");
    const double frameMedian = frames.empty() ? 0 : frames[frames.size() / 2];
    const double frameWorst = frames.empty() ? 0 : frames.back();

    std::printf("scene=%s refresh=%d readouts=%d threads=%d rate=%d seconds=%.1f values=%lld "
                "gui_cpu_s=%.3f process_cpu_s=%.3f worst_stall_ms=%.1f stall_cpu_ms=%.1f "
                "age_median_ms=%.1f age_worst_ms=%.1f paints=%llu drain_ms=%.1f "
                "rss_start_mb=%.1f rss_1s_mb=%.1f rss_end_mb=%.1f peak_mb=%.1f "
                "scroll_frames=%zu scroll_median_ms=%.2f scroll_worst_ms=%.2f\n",
                options.channelModel ? "model" : "standard",
                options.channelModel ? channelModel.maximumRefreshRate() : 0, options.readouts,
                options.threads, options.rate, options.seconds, feeders.valuesFed(), guiCpu,
                processCpu, stalls.worstMilliseconds(), stalls.cpuInWorstMilliseconds(),
                shared.ages.medianMilliseconds(), shared.ages.worstMilliseconds(),
                static_cast<unsigned long long>(shared.ages.entries()),
                double(drainMicroseconds) / 1000.0, double(rssAtStart) / 1024.0,
                double(rssAfterOneSecond) / 1024.0, double(rssAtEnd) / 1024.0,
                double(peak) / 1024.0, frames.size(), frameMedian, frameWorst);
    return drainMicroseconds >= 0 ? 0 : 1;
}

#include "table_scene.moc"
