// SPDX-License-Identifier: MIT
// What one display update costs, side by side with the least that drawing
// such a picture with QPainter can cost (the floor) and with QLCDNumber.
// Prints Google Benchmark's table, then a summary of times, ratios and heap
// allocations per update.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLCDNumber>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <XaQuorvs03.h>

#include "XaQuorvsText_p.h"
#include "alloc_count.h"

#ifdef XAQUORVS_BENCH_DEMO
#include <QCheckBox>
#include <QComboBox>

#include "Unit1.h"
#endif

#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString Units = QStringLiteral("ед.");

// Updates cycle through this many values; each is shown once before timing
// starts, so that the indicator is at its steady size.
constexpr int ValueCount = 64;

enum Kind { WordHex, LongWordBits, Int64Dec, Extended, PlainText, KindCount };
const char *const KindNames[KindCount] = {"WordHex", "LongWordBits", "Int64Dec", "Extended",
                                          "PlainText"};

quint32 scrambled(int i)
{
    return quint32(i + 1) * 2654435761u;
}

qint64 valueOf(Kind kind, int i)
{
    switch (kind) {
    case WordHex:
        return scrambled(i) & 0xFFFF;
    case LongWordBits:
        return scrambled(i);
    case Int64Dec:
        return std::numeric_limits<qint64>::min() + qint64(scrambled(i)) * 1234567891LL;
    case Extended:
    case PlainText:
    case KindCount:
        break;
    }
    return 100000 + i;
}

// One update as the indicator's user makes it. A plain text goes through
// SetText: ShowText clears first by design, so it never runs at a steady size.
void show(TXaQuorvs &indicator, Kind kind, int i, QString &out)
{
    const qint64 value = valueOf(kind, i);
    switch (kind) {
    case WordHex:
        indicator.ShowWord(1, out, value);
        break;
    case LongWordBits:
        indicator.ShowLongWord(2, out, value);
        break;
    case Int64Dec:
        indicator.ShowInt64(0, out, value);
        break;
    case Extended:
        indicator.ShowExtended(out, static_cast<long double>(value) + 0.1L);
        break;
    case PlainText:
    case KindCount:
        indicator.SetText(QString::number(value));
        break;
    }
}

// The text building alone, as the displays do it.
void buildText(Kind kind, int i, QString &out)
{
    const qint64 value = valueOf(kind, i);
    switch (kind) {
    case WordHex:
        XaQuorvsText::FormatInteger(XaQuorvsText::Word, 1, value, out);
        break;
    case LongWordBits:
        XaQuorvsText::FormatInteger(XaQuorvsText::LongWord, 2, value, out);
        break;
    case Int64Dec:
        XaQuorvsText::FormatInteger(XaQuorvsText::Int64, 0, value, out);
        break;
    case Extended:
        out = QStringLiteral("dec : ")
            + XaQuorvsText::FormatExtended(
                XaQuorvsExtended::fromLongDouble(static_cast<long double>(value) + 0.1L),
                QLocale().decimalPoint());
        break;
    case PlainText:
    case KindCount:
        out = QString::number(value);
        break;
    }
}

struct ReleaseIndicator
{
    void operator()(TXaQuorvs *indicator) const { indicator->Release(); }
};
using IndicatorPtr = std::unique_ptr<TXaQuorvs, ReleaseIndicator>;

// A shown window with a panel and a panel-mode indicator in it, with the
// demonstration's unit suffix, warmed up to its steady size for one kind.
struct PanelHost
{
    explicit PanelHost(Kind kind)
    {
        window.resize(700, 200);
        panel = new QFrame(&window);
        panel->setGeometry(8, 96, 641, 57);
        window.show();
        indicator.reset(TXaQuorvs::CreateInPanel(panel));
        indicator->FUnits = Units;
        QString out;
        for (int i = 0; i < ValueCount; ++i)
            show(*indicator, kind, i, out);
        QCoreApplication::processEvents();
    }

    QWidget window;
    QFrame *panel = nullptr;
    IndicatorPtr indicator;
};

// The text lines and picture size of a kind at its steady size.
struct Lines
{
    std::vector<QString> text;
    QSize size;
    QFont font;
    QColor back;
    QColor fore;
};

Lines linesOf(Kind kind)
{
    PanelHost host(kind);
    Lines lines;
    QString out;
    for (int i = 0; i < ValueCount; ++i) {
        show(*host.indicator, kind, i, out);
        lines.text.push_back(host.indicator->Text());
    }
    lines.size = host.indicator->Picture().size();
    lines.font = host.indicator->DrawingFont();
    lines.back = host.indicator->BackColor();
    lines.fore = host.indicator->TextColor();
    return lines;
}

// Times `once(i)` for the values in turn, then counts the heap allocations
// of one round through all of them, per call.
template <typename Once> void runOverValues(benchmark::State &state, Once once)
{
    int i = 0;
    for (auto _ : state) {
        once(i);
        i = (i + 1) % ValueCount;
    }
    const auto counts = AllocCount::during([&] {
        for (int j = 0; j < ValueCount; ++j)
            once(j);
    });
    state.counters["allocs"] = double(counts.blocks) / ValueCount;
    state.counters["news"] = double(counts.news) / ValueCount;
}

// Case 1 and 7: one update at steady size, and its heap allocations.
void updateAtSteadySize(benchmark::State &state, Kind kind)
{
    PanelHost host(kind);
    QString out;
    const QSize before = host.indicator->Picture().size();
    runOverValues(state, [&](int i) { show(*host.indicator, kind, i, out); });
    if (host.indicator->Picture().size() != before)
        state.SkipWithError("the size changed: not a steady-size update");
    QCoreApplication::processEvents();
}

// Case 2: fill the picture, draw the text line with a prepared font, copy
// the picture into a second one.
void floorOf(benchmark::State &state, Kind kind, QImage::Format format)
{
    const Lines lines = linesOf(kind);
    QImage picture(lines.size, format);
    QImage copy(lines.size, format);
    const int ascent = QFontMetrics(lines.font).ascent();
    const auto once = [&](int i) {
        picture.fill(lines.back);
        {
            QPainter painter(&picture);
            painter.setFont(lines.font);
            painter.setPen(lines.fore);
            painter.drawText(10, 4 + ascent, lines.text[std::size_t(i)]);
        }
        std::memcpy(copy.bits(), picture.constBits(), std::size_t(picture.sizeInBytes()));
        benchmark::DoNotOptimize(copy.constBits());
    };
    runOverValues(state, once);
}

// Case 3: QLCDNumber of the picture's size, display plus render.
void lcdNumber(benchmark::State &state, QLCDNumber::Mode mode)
{
    const Lines lines = linesOf(WordHex);
    QLCDNumber lcd;
    lcd.setMode(mode);
    lcd.resize(lines.size);
    QImage image(lines.size, QImage::Format_RGB32);
    int i = 0;
    for (auto _ : state) {
        lcd.display(int(valueOf(WordHex, i)));
        lcd.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        i = (i + 1) % ValueCount;
    }
}

// Case 4: the text building alone.
void textBuilding(benchmark::State &state, Kind kind)
{
    QString out;
    runOverValues(state, [&](int i) {
        buildText(kind, i, out);
        benchmark::DoNotOptimize(out.constData());
    });
}

void hexToBits(benchmark::State &state)
{
    const QString hex = QStringLiteral("89ABCDEF");
    for (auto _ : state) {
        QString bits = HexToBits(hex);
        benchmark::DoNotOptimize(bits.constData());
    }
}

// Case 6: Clear, then a wider text: the resize path twice.
void clearThenWider(benchmark::State &state)
{
    PanelHost host(WordHex);
    const QString wide = QStringLiteral("hex : FFFF");
    for (auto _ : state) {
        host.indicator->Clear();
        host.indicator->SetText(wide);
    }
    QCoreApplication::processEvents();
}

#ifdef XAQUORVS_BENCH_DEMO
// Case 5: one tick of the demonstration, both indicators showing words in
// hexadecimal at their steady sizes.
void demoTick(benchmark::State &state)
{
    TForm1 form;
    Form1 = &form;
    form.tmr1()->stop();
    form.show();
    form.btn5Click();
    form.cbb3()->setCurrentIndex(3);   // Word
    form.cbb2()->setCurrentIndex(1);   // hexadecimal
    form.chk1()->setChecked(true);
    form.chk2()->setChecked(false);
    const auto tick = [&form](int i) {
        Counter = qint32(valueOf(WordHex, i)) - 1;
        form.tmr1Timer();
    };
    for (int i = 0; i < ValueCount; ++i)
        tick(i);
    QCoreApplication::processEvents();
    runOverValues(state, tick);
    form.btn6Click();
    Form1 = nullptr;
    QCoreApplication::processEvents();
}
#endif

// Keeps the per-iteration time (microseconds) and the counters of each run
// while the console reporter prints its usual table.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    struct Result
    {
        double micros = 0;
        double allocs = -1;
        double news = -1;
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            Result result;
            // CPU time: the machine may be busy with other work.
            result.micros = run.GetAdjustedCPUTime()
                            * (1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit));
            if (const auto it = run.counters.find("allocs"); it != run.counters.end())
                result.allocs = it->second.value;
            if (const auto it = run.counters.find("news"); it != run.counters.end())
                result.news = it->second.value;
            // A median, when repetitions are asked for, wins over single runs.
            const std::string name = run.run_name.function_name;
            if (median || !results.count(name))
                results[name] = result;
        }
    }

    std::map<std::string, Result> results;
};

double timeOf(const CollectingReporter &reporter, const std::string &name)
{
    const auto it = reporter.results.find(name);
    return it == reporter.results.end() ? 0 : it->second.micros;
}

void printSummary(const CollectingReporter &reporter)
{
    const double lcdHex = timeOf(reporter, "lcd/Hex");
    const double lcdDec = timeOf(reporter, "lcd/Dec");
    std::printf("\nSummary: CPU microseconds per operation, ratios of this run; lcd is\n"
                "QLCDNumber (hex for hex and bits, dec otherwise); allocations per operation\n");
    std::printf("%-13s %8s %8s %7s %8s %8s %8s | %s\n", "display", "update", "floor", "/floor",
                "lcd/upd", "text", "text/upd", "allocations: update floor text");
    const auto allocsOf = [&reporter](const std::string &name) {
        const auto it = reporter.results.find(name);
        return it == reporter.results.end() ? -1.0 : it->second.allocs;
    };
    for (int k = 0; k < KindCount; ++k) {
        const std::string kind = KindNames[k];
        const double update = timeOf(reporter, "update/" + kind);
        const double floor = timeOf(reporter, "floor_rgb32/" + kind);
        const double text = timeOf(reporter, "text/" + kind);
        const double lcd = k == Int64Dec || k == Extended || k == PlainText ? lcdDec : lcdHex;
        if (update <= 0 || floor <= 0)
            continue;
        std::printf("%-13s %8.2f %8.2f %7.2f %8.1f %8.3f %8.3f | %6.1f %5.1f %4.1f\n", kind.c_str(),
                    update, floor, update / floor, lcd / update, text, text / update,
                    allocsOf("update/" + kind), allocsOf("floor_rgb32/" + kind),
                    allocsOf("text/" + kind));
    }
    const double floor888 = timeOf(reporter, "floor_rgb888/WordHex");
    const double floor32 = timeOf(reporter, "floor_rgb32/WordHex");
    std::printf("floor RGB888 / RGB32 (WordHex): %.2f\n", floor32 > 0 ? floor888 / floor32 : 0);
    std::printf("QLCDNumber: hex %.1f, dec %.1f\n", lcdHex, lcdDec);
    std::printf("HexToBits (8 places): %.3f\n", timeOf(reporter, "HexToBits"));
    std::printf("Clear + wider text: %.2f\n", timeOf(reporter, "clear_then_wider"));
    if (const auto it = reporter.results.find("demo_tick"); it != reporter.results.end()) {
        const double wordUpdate = timeOf(reporter, "update/WordHex");
        std::printf("demo tick (two indicators, Word hex): %.2f = %.2f x one update, "
                    "%.1f allocations\n",
                    it->second.micros, wordUpdate > 0 ? it->second.micros / wordUpdate : 0,
                    it->second.allocs);
    }
}

// The offscreen platform warns on every raise() of a floating window.
QtMessageHandler standardMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("does not support raise()")) && standardMessages)
        standardMessages(type, context, message);
}

template <typename... Args> void reg(const std::string &name, Args &&...args)
{
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->Unit(benchmark::kMicrosecond);
}

}   // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    standardMessages = qInstallMessageHandler(quietMessages);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    for (int k = 0; k < KindCount; ++k) {
        const Kind kind = Kind(k);
        const std::string name = KindNames[k];
        reg("update/" + name, updateAtSteadySize, kind);
        reg("floor_rgb32/" + name, floorOf, kind, QImage::Format_RGB32);
        reg("text/" + name, textBuilding, kind);
    }
    reg("floor_rgb888/WordHex", floorOf, WordHex, QImage::Format_RGB888);
    reg("lcd/Hex", lcdNumber, QLCDNumber::Hex);
    reg("lcd/Dec", lcdNumber, QLCDNumber::Dec);
    reg("HexToBits", hexToBits);
    reg("clear_then_wider", clearThenWider);
#ifdef XAQUORVS_BENCH_DEMO
    reg("demo_tick", demoTick);
#endif

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
