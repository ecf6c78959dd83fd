// Saving a real-shaped project of 205 files and 140,000 lines with every file rewritten,
// in place in its own folder.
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
    bench::showGoal(state, "each file flushed once, about as long as a copy of the same files");
}
BENCHMARK(BM_SaveRealProjectRewritingEveryFile)->Unit(benchmark::kMillisecond);

} // namespace
