// Filling the navigator's lists for the whole project (scope "Project") on a
// project of 125 or 500 components of 600 lines (goal: under 50 ms for 500).
#include "bigproject.h"

#include <navigator/frmaddin.h>

#include <benchmark/benchmark.h>
#include <goal.h>

namespace {

void BM_FillProjectScope(benchmark::State &state)
{
    vbide::VBE vbe;
    benchsupport::addBigProject(vbe, int(state.range(0)));
    navigator::frmAddIn f;
    f.VBInstance = &vbe;
    f.Show();
    f.Form_Activate();
    for (auto _ : state)
        f.FillComponentList();
    state.counters["entries"] = f.lbxProc->ListCount();
    if (state.range(0) == benchsupport::kComponents)
        bench::showGoal(state, "under 50 ms");
    f.Unload();
}
BENCHMARK(BM_FillProjectScope)->Arg(benchsupport::kComponents / 4)->Arg(benchsupport::kComponents)->Unit(benchmark::kMillisecond);

} // namespace
