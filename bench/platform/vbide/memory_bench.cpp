// Memory of a loaded real-shaped project: the inspector's peak resident set on the project
// less its peak when it loads nothing (goal: at most 3 times the project's size on disk).
#include "childrun.h"
#include "realproject.h"

#include <goal.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_LoadedProjectMemory(benchmark::State &state)
{
    QTemporaryDir dir;
    benchproject::Shape shape;
    shape.files = int(state.range(0));
    shape.lines = int(140000LL * shape.files / 205);
    const benchproject::Written project = benchproject::writeRealProject(dir.path(), shape);
    long loadedKb = 0;
    long emptyKb = 0;
    for (auto _ : state) {
        loadedKb = benchproject::childPeakRssKb({TOLVAN_INSPECT, project.projectFile.toStdString()});
        emptyKb = benchproject::childPeakRssKb({TOLVAN_INSPECT, "--help"});
        if (loadedKb < 0 || emptyKb < 0)
            state.SkipWithError("a child process failed (is GNU time at /usr/bin/time?)");
    }
    const double bytes = double(loadedKb - emptyKb) * 1024;
    state.counters["MB"] = bytes / (1024 * 1024);
    state.counters["bytes_per_line"] = bytes / project.lines;
    state.counters["x_disk"] = bytes / double(project.bytes);
    state.counters["x_source"] = bytes / double(project.textBytes);
    bench::showGoal(state, "x_disk at most 3");
}
BENCHMARK(BM_LoadedProjectMemory)->Arg(51)->Arg(205)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
