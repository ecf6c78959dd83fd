// Code view speed: analysing and loading a module through Text, and painting
// a page after scrolling. Sizes run up to 20,000 lines to show linear growth.
#include <controls/analyser.h>
#include <controls/codeview.h>

#include "samplemodule.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

using benchsupport::moduleLines;

void BM_AnalyseLines(benchmark::State &state)
{
    // The module is built once outside the timed loop, so only the per-line analysis is measured.
    const QStringList lines = moduleLines(int(state.range(0)));
    for (auto _ : state) {
        for (const QString &line : lines)
            benchmark::DoNotOptimize(controls::analyseVisualBasic(line));
    }
    // Items are lines analysed: with 1250 lines and 10 iterations this reports 12,500.
    state.SetItemsProcessed(state.iterations() * lines.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AnalyseLines)->RangeMultiplier(4)->Range(1250, 20000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_LoadText(benchmark::State &state)
{
    const QString text = moduleLines(int(state.range(0))).join(QStringLiteral("\r\n"));
    controls::CodeView box;
    // The view is 40 rows high at every module size, so only the text length varies between runs.
    box.resize(600, 40 * box.rowHeight());
    box.bTitle = 2;   // load every procedure
    box.sGrid(QStringLiteral("VB"));
    for (auto _ : state) {
        // Each iteration replaces the whole text, so every pass loads the full module again rather
        // than nothing.
        box.setText(text);
        benchmark::DoNotOptimize(box.ListCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadText)->RangeMultiplier(4)->Range(1250, 20000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The map fills a tree item by item.
void BM_AddTreeItems(benchmark::State &state)
{
    const int count = int(state.range(0));
    controls::CodeView box;
    box.resize(600, 40 * box.rowHeight());
    for (auto _ : state) {
        // Clearing first keeps the list at count items per pass instead of growing across
        // iterations.
        box.Clear();
        for (int i = 0; i < count; ++i)
            box.AddTreeItem(QStringLiteral("Procedure ") + QString::number(i), 33 + i % 4, i % 4 > 1);
        benchmark::DoNotOptimize(box.ListCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}
BENCHMARK(BM_AddTreeItems)->RangeMultiplier(4)->Range(1250, 20000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_PaintPageAfterScroll(benchmark::State &state)
{
    const int lines = int(state.range(0));
    controls::CodeView box;
    box.resize(600, 40 * box.rowHeight());
    box.bTitle = 2;
    box.sGrid(QStringLiteral("VB"));
    box.setText(moduleLines(lines).join(QStringLiteral("\r\n")));
    int value = 0;
    for (auto _ : state) {
        // The top advances seven pages per step and wraps modulo lines − pageRows, so a full page
        // always fits below it; with 40 page rows and 1250 lines it goes 280, 560, 840, 1120, then
        // wraps to 190. This needs lines greater than pageRows.
        value = (value + box.pageRows() * 7) % (lines - box.pageRows());
        box.verticalBar()->setValue(value);   // repaints the page
    }
    state.SetComplexityN(state.range(0));
}
// Fitted as constant, since each step paints one page whatever the module size.
BENCHMARK(BM_PaintPageAfterScroll)->RangeMultiplier(4)->Range(1250, 20000)
    ->Complexity(benchmark::o1)->Unit(benchmark::kMicrosecond);

} // namespace
