// The command-line inspector on a real-shaped project against cat of the same files:
// both as child processes, output to /dev/null (goal: within 1.5 times cat).
#include "childrun.h"
#include "realproject.h"

#include <goal.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 205 files of 140,000 lines in all, or a quarter of it.
benchproject::Shape shapeOf(int files)
{
    benchproject::Shape shape;
    shape.files = files;
    shape.lines = int(140000LL * files / 205);
    return shape;
}

void BM_InspectAgainstCat(benchmark::State &state)
{
    QTemporaryDir dir;
    const benchproject::Written project = benchproject::writeRealProject(dir.path(), shapeOf(int(state.range(0))));
    std::vector<std::string> cat{"cat"};
    for (const QString &file : project.files)
        cat.push_back(file.toStdString());
    const std::vector<std::string> inspect{TOLVAN_INSPECT, project.projectFile.toStdString()};
    double catSeconds = 0;
    double inspectSeconds = 0;
    for (auto _ : state) {
        const benchproject::ChildRun c = benchproject::runChild(cat);
        const benchproject::ChildRun i = benchproject::runChild(inspect);
        if (c.exitCode != 0 || i.exitCode != 0)
            state.SkipWithError("a child process failed");
        catSeconds += c.seconds;
        inspectSeconds += i.seconds;
        state.SetIterationTime(i.seconds);
    }
    const double runs = double(state.iterations());
    state.counters["cat_ms"] = catSeconds / runs * 1000;
    state.counters["inspect_ms"] = inspectSeconds / runs * 1000;
    state.counters["ratio"] = inspectSeconds / catSeconds;
    state.counters["lines"] = project.lines;
    bench::showGoal(state, "ratio within 1.5 (inspect time / cat time)");
}
BENCHMARK(BM_InspectAgainstCat)->Arg(51)->Arg(205)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
