// Loading a generated project of 500 components and 300,000 lines and computing every
// procedure boundary: warm, in this process (goal: under 1 s in a Release build), and cold,
// in a fresh child process per load (goal: under 400 ms).
#include <vbide/projectfiles.h>

#include <goal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kComponents = 500;
constexpr int kLinesPerComponent = 600;

QByteArray moduleText(int n)
{
    QByteArray text = "Attribute VB_Name = \"Module" + QByteArray::number(n) + "\"\r\nOption Explicit\r\n"
                      "Private m_count As Long\r\n\r\n";
    int lines = 3;
    for (int p = 0; lines + 12 <= kLinesPerComponent; ++p) {
        text += "' Procedure " + QByteArray::number(p) + "\r\n"
                "Public Function Work" + QByteArray::number(p) + "(ByVal a As Long, _\r\n"
                "                      ByVal b As Long) As Long\r\n"
                "    Dim i As Long\r\n"
                "    For i = a To b\r\n"
                "        m_count = m_count + i\r\n"
                "    Next i\r\n"
                "    If m_count > 100 Then Exit Function\r\n"
                "    Work" + QByteArray::number(p) + " = m_count\r\n"
                "End Function\r\n\r\n";
        lines += 11;
    }
    while (lines++ < kLinesPerComponent)
        text += "' tail\r\n";
    return text;
}

QString generateProject(const QTemporaryDir &dir, int components = kComponents)
{
    QByteArray vbp = "Type=Exe\r\n";
    for (int i = 1; i <= components; ++i) {
        const QString name = QStringLiteral("Module%1.bas").arg(i);
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(moduleText(i));
        vbp += "Module=Module" + QByteArray::number(i) + "; " + name.toLatin1() + "\r\n";
    }
    vbp += "Name=\"Big\"\r\n";
    QFile f(dir.filePath(QStringLiteral("Big.vbp")));
    f.open(QIODevice::WriteOnly);
    f.write(vbp);
    return f.fileName();
}

// Loads the project and every procedure table; the number of code lines.
long loadWithProcedures(vbide::VBE &vbe, const QString &vbp)
{
    vbide::loadProjectOrGroup(vbe, vbp);
    long lines = 0;
    vbide::VBComponents &items = vbe.ActiveVBProject()->VBComponents();
    for (int i = 1; i <= items.Count(); ++i) {
        vbide::CodeModule *m = items.Item(i)->CodeModule();
        lines += m->CountOfLines();
        benchmark::DoNotOptimize(m->procedures().procs.size());
    }
    return lines;
}

void BM_LoadProjectAndProcedures(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString vbp = generateProject(dir);
    long lines = 0;
    for (auto _ : state) {
        vbide::VBE vbe;
        lines = loadWithProcedures(vbe, vbp);
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_LoadProjectAndProcedures)->Unit(benchmark::kMillisecond);

// The first load in a process: a forked child loads and sends its time back through
// a pipe, then exits without tearing the model down.
struct ChildLoad {
    double seconds = -1;
    long lines = 0;
};

ChildLoad coldLoad(const QString &vbp)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const auto start = std::chrono::steady_clock::now();
        ChildLoad load;
        auto *vbe = new vbide::VBE;
        load.lines = loadWithProcedures(*vbe, vbp);
        load.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool sent = write(pipeEnds[1], &load, sizeof load) == sizeof load;
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    ChildLoad load;
    if (pid < 0 || read(pipeEnds[0], &load, sizeof load) != sizeof load)
        load = {};
    close(pipeEnds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return load;
}

void BM_ColdLoadProject(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString vbp = generateProject(dir, int(state.range(0)));
    long lines = 0;
    for (auto _ : state) {
        const ChildLoad load = coldLoad(vbp);
        if (load.seconds < 0)
            state.SkipWithError("the child process failed");
        state.SetIterationTime(load.seconds);
        lines = load.lines;
    }
    state.counters["lines"] = double(lines);
    bench::showGoal(state, "under 400 ms at 500 components");
}
BENCHMARK(BM_ColdLoadProject)->Arg(125)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
