// Loading a project of many forms that share one folder, each with its .frx
// (goal: under 60 ms for 512 forms, growing linearly).
#include "realproject.h"

#include <vbide/projectfiles.h>

#include <goal.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadManyForms(benchmark::State &state)
{
    QTemporaryDir dir;
    const benchproject::Written project = benchproject::writeManyForms(dir.path(), int(state.range(0)));
    for (auto _ : state) {
        vbide::VBE vbe;
        if (!vbide::loadProjectOrGroup(vbe, project.projectFile) || !vbe.loadMessages.isEmpty())
            state.SkipWithError("the project did not load cleanly");
        benchmark::DoNotOptimize(vbe.ActiveVBProject()->VBComponents().Count());
    }
    state.counters["forms"] = double(state.range(0));
    bench::showGoal(state, "under 60 ms at 512 forms");
}
BENCHMARK(BM_LoadManyForms)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

} // namespace
