// Saving a real-shaped project of 205 files and 140,000 lines with every file rewritten,
// in place in its own folder (goal: at most 1.5 times a save that kept no record of its
// steps). On a disk the flushes decide the time and vary with the machine's load; with
// TMPDIR on a tmpfs the figure is the save's own work. A project of 800 files saved
// whole, with its files flushed and without (goal: at most 2 times the unflushed save).
// The files a record may name, read from a project of many forms.
#include "realproject.h"

#include <vbide/projectfiles.h>

#include <goal.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>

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

int noFlush(int) { return 0; }

double secondsToSave(vbide::VBProject &project, const vb::FileWriteCalls &calls)
{
    vbide::SaveOptions options;
    options.rewriteAll = true;
    options.writeCalls = calls;
    const auto start = std::chrono::steady_clock::now();
    vbide::saveProjects({&project}, options);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveManyFilesFlushed(benchmark::State &state)
{
    QTemporaryDir dir;
    const benchproject::Written project =
        benchproject::writeRealProject(dir.path(), benchproject::largeProjectShape(int(state.range(0))));
    vbide::VBE vbe;
    if (!vbide::loadProjectOrGroup(vbe, project.projectFile) || !vbe.loadMessages.isEmpty()) {
        state.SkipWithError("the project did not load cleanly");
        return;
    }
    vbide::VBProject &loaded = *vbe.ActiveVBProject();
    vb::FileWriteCalls unflushed = vb::systemWriteCalls();
    unflushed.fsync = noFlush;
    double flushedSeconds = 0;
    double unflushedSeconds = 0;
    for (auto _ : state) {
        unflushedSeconds += secondsToSave(loaded, unflushed);
        ::sync(); // the unflushed save's bytes are not left for the flushed one's flushes
        const double seconds = secondsToSave(loaded, vb::systemWriteCalls());
        flushedSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["unflushed_ms"] = benchmark::Counter(unflushedSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = unflushedSeconds > 0 ? flushedSeconds / unflushedSeconds : 0;
    bench::showGoal(state, "at most 2 times the save without flushes");
}
BENCHMARK(BM_SaveManyFilesFlushed)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The files a save's record may name, as each program's start reads them from the project
// file for every record it finds: a form's companion is looked up in a folder of hundreds
// of forms (goal: linear in the forms).
void BM_FilesARecordMayName(benchmark::State &state)
{
    QTemporaryDir dir;
    const benchproject::Written project = benchproject::writeManyForms(dir.path(), int(state.range(0)));
    qsizetype named = 0;
    for (auto _ : state)
        named = vbide::filesNamedBy(project.projectFile, project.projectFile).size();
    state.counters["files"] = double(named);
    state.SetComplexityN(state.range(0));
    bench::showGoal(state, "linear in the forms");
}
BENCHMARK(BM_FilesARecordMayName)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
