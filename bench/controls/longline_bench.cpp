// Showing a module whose one line is millions of characters long: loading it
// into the code view and painting the page (goal: 20 million characters
// under 1 s, growing linearly).
#include <controls/codeview.h>

#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <goal.h>

namespace {

// A procedure whose middle line is a string constant of `length` characters.
QString moduleWithLongLine(int length)
{
    QString literal(length, u'x');
    for (int i = 0; i < length; i += 97)
        literal[i] = u' ';
    return QStringLiteral("Private Sub Big()\r\n    s = \"") + literal + QStringLiteral("\"\r\n    If s = \"\" Then Exit Sub\r\nEnd Sub");
}

void BM_ShowLongLine(benchmark::State &state)
{
    const QString text = moduleWithLongLine(int(state.range(0)));
    controls::CodeView box;
    box.resize(600, 40 * box.rowHeight());
    box.sGrid(QStringLiteral("VB"));
    for (auto _ : state) {
        box.setText(text);
        box.SetStrPos(2);
        benchmark::DoNotOptimize(box.List(2).size());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
    state.SetComplexityN(state.range(0));
    if (state.range(0) == 20'000'000)
        bench::showGoal(state, "under 1 s");
}
BENCHMARK(BM_ShowLongLine)->Arg(5'000'000)->Arg(20'000'000)->Complexity(benchmark::oN)->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
