// Filling the navigator's lists for the whole project (scope "Project") on a
// project of 500 components and 300,000 lines (goal: under 150 ms).
#include "bigproject.h"

#include <navigator/frmaddin.h>


#include <benchmark/benchmark.h>

namespace {

void BM_FillProjectScope(benchmark::State &state)
{
    vbide::VBE vbe;
    benchsupport::addBigProject(vbe);
    navigator::frmAddIn f;
    f.VBInstance = &vbe;
    f.Show();
    f.Form_Activate();
    for (auto _ : state)
        f.FillComponentList();
    state.counters["entries"] = f.lbxProc->ListCount();
    f.Unload();
}
BENCHMARK(BM_FillProjectScope)->Unit(benchmark::kMillisecond);

} // namespace
