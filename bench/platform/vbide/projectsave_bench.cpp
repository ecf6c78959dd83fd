// Saving a real-shaped project of 205 files and 140,000 lines with every file rewritten,
// in place in its own folder (goal: at most 1.5 times a save that kept no record of its
// steps). On a disk the flushes decide the time and vary with the machine's load; with
// TMPDIR on a tmpfs the figure is the save's own work.
#include "realproject.h"

#include <vbide/projectfiles.h>

#include <goal.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_SaveRealProjectRewritingEveryFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const benchproject::Written project = benchproject::writeRealProject(dir.path(), {});
    vbide::VBE vbe;
    if (!vbide::loadProjectOrGroup(vbe, project.projectFile) || !vbe.loadMessages.isEmpty()) {
        state.SkipWithError("the project did not load cleanly");
        return;
    }
    vbide::VBProject &loaded = *vbe.ActiveVBProject();
    int files = 0;
    for (auto _ : state) {
        files = 0;
        vbide::SaveOptions options;
        options.rewriteAll = true;
        files = int(vbide::saveProjects({&loaded}, options).written.size());
    }
    state.counters["files"] = files;
    bench::showGoal(state, "at most 1.5 times a save without a record of its steps");
}
BENCHMARK(BM_SaveRealProjectRewritingEveryFile)->Unit(benchmark::kMillisecond);

} // namespace
