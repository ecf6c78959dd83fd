// Preparing and translating script code made of realistic lines: blanks,
// comments, strings with blanks and quotes inside, continuation lines and
// blocks, joined with TAB as the lines of a fragment are.
#include <goal.h>

#include <script/scripttext.h>
#include <script/translator.h>

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// `count` lines (whole units of 20).
QString realisticCode(int count)
{
    const QStringList unit = {
        "' the names of this property",
        "DIM NAME, KIND   ' trailing comment",
        "NAME = \"Field\" & I   ' a comment after code",
        "CAPTION = \"A \"\"quoted\"\" caption, with  blanks\"",
        "If ( I \\ 2 ) * 2 = I Then",
        "    KIND = \"Long\"",
        "Else",
        "    KIND = \"String\"",
        "End If",
        "NOTE = \"first part of \" & _",
        "       \"a continued line \" & I",
        "For K = 1 To 3",
        "    TOTAL = TOTAL + K   ' running total",
        "Next",
        "Select Case KIND",
        "Case \"Long\"",
        "    NOTE = NOTE & \" (number)\"   ' it's a number",
        "Case Else",
        "    NOTE = NOTE & \" (text)\"",
        "End Select",
    };
    QStringList lines;
    while (lines.size() + unit.size() <= count)
        lines << unit;
    return lines.join(u'\t');
}

void BM_PrepareRealisticLines(benchmark::State &state)
{
    bench::showGoal(state, "linear: under 5 ms at 20000");
    const QString code = realisticCode(int(state.range(0)));
    for (auto _ : state) {
        QString text = code;
        benchmark::DoNotOptimize(script::normalizeScriptText(text).text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareRealisticLines)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PrepareAndTranslateRealisticLines(benchmark::State &state)
{
    bench::showGoal(state, "linear: under 30 ms at 20000");
    const QString code = realisticCode(int(state.range(0)));
    for (auto _ : state) {
        QString text = code;
        QString prepared = script::normalizeScriptText(text).text;
        script::TranslatorState counters;
        script::Translator translator(counters, {});
        benchmark::DoNotOptimize(translator.translate(prepared));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrepareAndTranslateRealisticLines)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
