// A batch that replaces every module of a project of 200 or 800 modules of about 30 KB
// (24 MB at 800), as a save of a wizard that changed them all does: with each file flushed
// and without flushes (goal: at most 2 times the save without). The files are on the disk
// TMPDIR names.
#include <save/atomicwrite.h>

#include <goal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>

namespace {

constexpr int kModuleBytes = 30000;

QByteArray moduleText(int n, int round)
{
    QByteArray text = "Attribute VB_Name = \"Module" + QByteArray::number(n) + "\"\r\nOption Explicit\r\n' round "
                      + QByteArray::number(round) + "\r\n";
    while (text.size() < kModuleBytes)
        text += "    If Mid$(sLine, i, 1) = Chr$(34) Then bInString = Not bInString ' caf\xE9\r\n";
    return text;
}

int noFlush(int) { return 0; }

double secondsToReplace(const QDir &folder, int modules, int round, const vb::FileWriteCalls &calls)
{
    const auto start = std::chrono::steady_clock::now();
    vb::FileBatch batch(calls);
    batch.recordBeside(folder.filePath(QStringLiteral("Big.vbp")));
    for (int n = 1; n <= modules; ++n)
        batch.stage(folder.filePath(QStringLiteral("Module%1.bas").arg(n)), moduleText(n, round));
    batch.commit();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BatchReplacingEveryModule(benchmark::State &state)
{
    const int modules = int(state.range(0));
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QFile vbp(folder.filePath(QStringLiteral("Big.vbp")));
    vbp.open(QIODevice::WriteOnly);
    vbp.write("Type=Exe\r\n");
    vbp.close();
    for (int n = 1; n <= modules; ++n) {
        QFile f(folder.filePath(QStringLiteral("Module%1.bas").arg(n)));
        f.open(QIODevice::WriteOnly);
        f.write(moduleText(n, 0));
    }
    ::sync();
    vb::FileWriteCalls unflushed = vb::systemWriteCalls();
    unflushed.fsync = noFlush;
    double flushedSeconds = 0;
    double unflushedSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        unflushedSeconds += secondsToReplace(folder, modules, ++round, unflushed);
        ::sync(); // what the unflushed save wrote is not left to the flushed one's flushes
        const double seconds = secondsToReplace(folder, modules, ++round, vb::systemWriteCalls());
        flushedSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["unflushed_ms"] = benchmark::Counter(unflushedSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = unflushedSeconds > 0 ? flushedSeconds / unflushedSeconds : 0;
    bench::showGoal(state, "at most 2 times the save without flushes");
}
BENCHMARK(BM_BatchReplacingEveryModule)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
