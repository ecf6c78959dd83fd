// A copy of a project of many forms, each with its .frx, into an empty folder
// (goal: 2,000 forms within 4 times the cost of 500, the cost growing with the files).
#include "realproject.h"

#include <vbide/projectfiles.h>

#include <goal.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

void BM_SaveCopyManyForms(benchmark::State &state)
{
    QTemporaryDir dir;
    const int forms = int(state.range(0));
    const benchproject::Written project = benchproject::writeManyForms(dir.path(), forms);
    vbide::VBE vbe;
    if (!vbide::loadProjectOrGroup(vbe, project.projectFile) || !vbe.loadMessages.isEmpty()) {
        state.SkipWithError("the project did not load cleanly");
        return;
    }
    std::optional<QTemporaryDir> out;
    for (auto _ : state) {
        // Every copy goes into a new, empty folder; making and removing it is not counted.
        state.PauseTiming();
        out.reset();
        out.emplace();
        state.ResumeTiming();
        vbide::saveCopy(vbe, out->path(), false);
    }
    out.reset();
    state.counters["forms"] = forms;
    bench::showGoal(state, "2,000 forms within 4 times the time of 500");
}
BENCHMARK(BM_SaveCopyManyForms)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
