// Speed of the script engine: a long loop, many variables, translating a big script.

#include <script/engine.h>
#include <script/scripttext.h>
#include <script/translator.h>

#include "scriptrun.h"

#include <goal.h>

#include <benchmark/benchmark.h>

#include <QStringList>

#include <string>

namespace {

class SilentBox : public script::ErrorBox {
public:
    bool confirm(const QString &) override { return false; }
};

void runLoop(benchmark::State &state, const QString &script)
{
    for (auto _ : state)
        benchscript::runScriptOnce(script);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The goal of a loop of state.range(0) iterations at `nanoseconds` each.
void showLoopGoal(benchmark::State &state, double nanoseconds)
{
    const double ms = double(state.range(0)) * nanoseconds / 1e6;
    bench::showGoal(state, ms >= 100 ? "under " + std::to_string(int(ms / 100) / 10.0).substr(0, 3) + " s"
                                     : "under " + std::to_string(int(ms)) + " ms");
}

void loopOfIterations(benchmark::State &state)
{
    runLoop(state, QStringLiteral("Dim i, x\nFor i=1 To %1\nx=i\nNext").arg(state.range(0)));
    showLoopGoal(state, 400);
}
BENCHMARK(loopOfIterations)->Arg(2500)->Arg(10000)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A body doing real work: arithmetic, a comparison in an If, joining texts
// and a built-in.
void loopOfWork(benchmark::State &state)
{
    runLoop(state, QStringLiteral("Dim i, x, n, s\nFor i=1 To %1\nx=i*3+1\nIf x>50 Then n=n+1\n"
                                  "s=\"item \" & i\nn=n+LEN(s)\nNext").arg(state.range(0)));
    showLoopGoal(state, 2000);
}
BENCHMARK(loopOfWork)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A text built line by line (T = T & line & vbCrLf): each line costs what
// the line costs, not what the text built so far costs.
void buildTextByLines(benchmark::State &state)
{
    runLoop(state, QStringLiteral("Dim i, t, line\nt = \"\"\nline = \"Private m_Field As String\"\n"
                                  "For i=1 To %1\nt = t & line & i & vbCrLf\nNext").arg(state.range(0)));
    showLoopGoal(state, 1000);
}
BENCHMARK(buildTextByLines)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same loop followed by a long stretch of code it never runs: the cost
// per iteration must not grow with the code's length.
void loopBeforeLongCode(benchmark::State &state)
{
    QStringList tail;
    for (int i = 0; i < state.range(0); ++i)
        tail << QStringLiteral("x=x+%1").arg(i);
    const QString script = "Dim i, x\nFor i=1 To 10000\nx=i\nNext\nGoTo done\n" + tail.join('\n') + "\ndone:";
    for (auto _ : state) {
        SilentBox box;
        script::Engine engine(&box);
        engine.runPieces({script});
        benchmark::DoNotOptimize(engine.state().vars.slotCount());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(loopBeforeLongCode)->Arg(10)->Arg(5000)->Unit(benchmark::kMillisecond);

void manyVariables(benchmark::State &state)
{
    QStringList names, sets;
    for (int i = 0; i < 2000; ++i) {
        names << QStringLiteral("v%1").arg(i);
        sets << QStringLiteral("v%1=i").arg(i);
    }
    const QString script = "Dim i, " + names.join(", ") + "\nFor i=1 To 10\n" + sets.join('\n') + "\nNext";
    for (auto _ : state) {
        SilentBox box;
        script::Engine engine(&box);
        engine.runPieces({script});
        benchmark::DoNotOptimize(engine.state().vars.slotCount());
    }
}
BENCHMARK(manyVariables)->Unit(benchmark::kMillisecond);

void translateBigScript(benchmark::State &state)
{
    QStringList lines;
    for (int i = 0; i < 5000 / 10; ++i) {
        lines << "Dim a" << "For i=1 To 10" << "If a>1 Then" << "a=a+1" << "Else"
              << "a=\"text, with = signs\" & a" << "End If" << "Next" << "=a & b" << "' a comment";
    }
    const QString code = lines.join('\t');
    for (auto _ : state) {
        QString text = code;
        QString prepared = script::normalizeScriptText(text).text;
        script::TranslatorState counters;
        script::Translator translator(counters, {});
        benchmark::DoNotOptimize(translator.translate(prepared));
    }
}
BENCHMARK(translateBigScript)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
