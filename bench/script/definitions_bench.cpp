// Speed of one script fragment that defines many Subs: each End Sub keeps a
// restart point for jumps back, which must not copy the rest of the fragment.

#include "scriptrun.h"

#include <goal.h>

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

// `count` Subs of a few lines each, then a short loop that calls some.
QString manySubs(int count)
{
    QStringList lines{QStringLiteral("Dim total, i")};
    for (int n = 0; n < count; ++n) {
        lines << QStringLiteral("Sub Helper%1(a)").arg(n) << QStringLiteral("    ' adds its number to the total")
              << QStringLiteral("    If a > %1 Then").arg(n) << QStringLiteral("        total = total + a + %1").arg(n)
              << QStringLiteral("    Else") << QStringLiteral("        total = total & \"-\" & a ' as text")
              << QStringLiteral("    End If") << QStringLiteral("End Sub");
    }
    lines << QStringLiteral("For i = 1 To 10") << QStringLiteral("Call Helper0(i)")
          << QStringLiteral("Call Helper%1(i)").arg(count - 1) << QStringLiteral("Next");
    return lines.join(u'\n');
}

void manySubsInOneFragment(benchmark::State &state)
{
    const QString script = manySubs(int(state.range(0)));
    for (auto _ : state)
        benchscript::runScriptOnce(script);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    bench::showGoal(state, state.range(0) <= 600 ? "under 15 ms, linear" : "under 60 ms, linear");
}
BENCHMARK(manySubsInOneFragment)->Arg(600)->Arg(2400)->Unit(benchmark::kMillisecond);

} // namespace
