// tolvan-script running a wizard that changes every component of an 800-component project
// (about 727,000 lines) in a child process, without --save and with it: the saved run's
// time, and its ratio to the unsaved one (goal: at most 2). The files are on the disk
// TMPDIR names; each flush there is a real one.
#include "../platform/vbide/childrun.h"
#include "../platform/vbide/realproject.h"

#include <goal.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A wizard that inserts a comment line into each component the project's files hold.
QByteArray wizardChangingEvery(const QStringList &files)
{
    QByteArray wizard = "CODE{\r\n";
    for (const QString &file : files) {
        const QString suffix = QFileInfo(file).suffix();
        if (suffix == QLatin1String("bas") || suffix == QLatin1String("cls") || suffix == QLatin1String("frm")
            || suffix == QLatin1String("ctl"))
            wizard += "<% INSERTCODE(\"" + QFileInfo(file).completeBaseName().toLatin1()
                      + "\", \"' changed by a wizard\", 2) %>";
    }
    return wizard + "done\r\n}\r\n";
}

void BM_ScriptSaveOfEveryComponent(benchmark::State &state)
{
    QTemporaryDir dir;
    const benchproject::Written project =
        benchproject::writeRealProject(dir.path(), benchproject::largeProjectShape(int(state.range(0))));
    const QString wizard = dir.filePath(QStringLiteral("every.txt"));
    {
        QFile f(wizard);
        if (!f.open(QIODevice::WriteOnly) || f.write(wizardChangingEvery(project.files)) < 0) {
            state.SkipWithError("the wizard could not be written");
            return;
        }
    }
    const std::vector<std::string> run{TOLVAN_SCRIPT_EXE, "--project", project.projectFile.toStdString(),
                                       "--home", TOLVAN_EXAMPLE_ADDIN, "--log", "/dev/null",
                                       wizard.toStdString()};
    std::vector<std::string> saving = run;
    saving.insert(saving.end() - 1, "--save");
    double unsaved = 0;
    double saved = 0;
    for (auto _ : state) {
        const benchproject::ChildRun without = benchproject::runChild(run);
        const benchproject::ChildRun with = benchproject::runChild(saving);
        if (without.exitCode != 0 || with.exitCode != 0) {
            state.SkipWithError("tolvan-script did not run through");
            return;
        }
        unsaved += without.seconds;
        saved += with.seconds;
        state.SetIterationTime(with.seconds);
    }
    state.counters["unsaved_ms"] = benchmark::Counter(unsaved * 1000, benchmark::Counter::kAvgIterations);
    state.counters["saved_ms"] = benchmark::Counter(saved * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = unsaved > 0 ? saved / unsaved : 0;
    state.counters["MB"] = double(project.bytes) / (1 << 20);
    bench::showGoal(state, "the saved run at most 2 times the unsaved one");
}
BENCHMARK(BM_ScriptSaveOfEveryComponent)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
