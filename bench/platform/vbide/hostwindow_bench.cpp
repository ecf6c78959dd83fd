// The host window opening what makes its project pane big: a group that names one project
// many times (goal: 1,600 projects within 6 times the time of 400), and a project whose
// name is tens of megabytes long (goal: 30 MB within a second or two).
#include <vbide/addin.h>
#include <vbide/host/idewindow.h>
#include <vbide/vbe.h>

#include <goal.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A one-module project named `name`; the project file's path.
QString writeProject(const QString &folder, const QByteArray &name)
{
    if (!writeFile(folder + QStringLiteral("/modA.bas"), "Attribute VB_Name = \"modA\"\r\nOption Explicit\r\n"))
        return {};
    const QString vbp = folder + QStringLiteral("/P.vbp");
    return writeFile(vbp, "Type=Exe\r\nModule=modA; modA.bas\r\nName=\"" + name + "\"\r\n") ? vbp : QString();
}

// A group that names the project `count` times.
QString writeGroup(const QString &folder, int count)
{
    QByteArray group = "VBGROUP 5.0\r\nStartupProject=P.vbp\r\n";
    for (int i = 1; i < count; ++i)
        group += "Project=P.vbp\r\n";
    const QString vbg = folder + QStringLiteral("/G.vbg");
    return !writeProject(folder, "Proj").isEmpty() && writeFile(vbg, group) ? vbg : QString();
}

// Opens the file in a shown host window, as the application does, and lets it lay out.
void openShown(benchmark::State &state, const QString &path, int wantedProjects)
{
    vbide::VBE vbe;
    vbide::AddInHost addIns(vbe);
    vbide::IdeWindow window(vbe, addIns);
    window.show();
    if (!window.openProject(path)) {
        state.SkipWithError("the project did not open");
        return;
    }
    window.showStartWindows();
    QApplication::processEvents();
    window.projectExplorer()->viewport()->repaint();
    if (vbe.VBProjects().Count() != wantedProjects)
        state.SkipWithError("not every project opened");
}

void BM_OpenGroupOfManyProjects(benchmark::State &state)
{
    QTemporaryDir dir;
    const int count = int(state.range(0));
    const QString vbg = writeGroup(dir.path(), count);
    for (auto _ : state)
        openShown(state, vbg, count);
    state.counters["projects"] = double(count);
    bench::showGoal(state, "1,600 within 6 times the time of 400");
}
BENCHMARK(BM_OpenGroupOfManyProjects)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenProjectWithLongName(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString vbp = writeProject(dir.path(), QByteArray(state.range(0), 'N'));
    for (auto _ : state)
        openShown(state, vbp, 1);
    state.counters["MB"] = double(state.range(0)) / (1 << 20);
    bench::showGoal(state, "a second or two at 30 MB");
}
BENCHMARK(BM_OpenProjectWithLongName)->Arg(30 << 18)->Arg(30 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
