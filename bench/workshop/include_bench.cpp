// A wizard file that includes itself (goal: linear in the file's size; a 1 MB
// file under 1 s): each "FILE:" line puts the file's text in front of what
// remains, until the 64-include bound ends the run. The cost of an include
// must be what the included text costs, not the text still to read.
#include <goal.h>

#include <runtime/prompts.h>
#include <script/engine.h>
#include <script/errorbox.h>
#include <workshop/wizardlibrary.h>
#include <workshop/wizardrunner.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class CountingBox : public script::ErrorBox {
public:
    bool confirm(const QString &text) override
    {
        last = text;
        return false;
    }
    QString last;
};

// The run finds no block and says so; the answer does not matter.
class QuietPrompts : public vb::PromptHandler {
public:
    int message(const vb::Prompt &) override { return vb::vbOK; }
    QString input(const vb::Prompt &) override { return {}; }
};

// The include line first, then about `bytes` of text lines outside any block:
// each include lands in front of all the text the earlier ones left unread.
QByteArray selfIncludingFile(qsizetype bytes)
{
    QByteArray text = "FILE:self.txt\r\n";
    text.reserve(bytes + 64);
    const QByteArray line = "free text between blocks, ignored by the runner: 0123456789\r\n";
    while (text.size() + line.size() < bytes)
        text += line;
    return text;
}

void BM_SelfIncludingFile(benchmark::State &state)
{
    bench::showGoal(state, "linear: a 1 MB file under 1 s");
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("WorkShop"));
    QFile file(dir.filePath(QStringLiteral("WorkShop/self.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(selfIncludingFile(state.range(0))) < 0) {
        state.SkipWithError("cannot write the script");
        return;
    }
    file.close();
    if (!QFile(dir.filePath(QStringLiteral("LibCode.txt"))).open(QIODevice::WriteOnly)) { // a run needs its library
        state.SkipWithError("cannot write the library");
        return;
    }
    workshop::WizardLibrary library(dir.path() + QLatin1Char('/'));
    CountingBox box;
    QuietPrompts prompts;
    vb::ScopedPromptHandler promptScope(prompts);
    script::Engine engine(&box);
    workshop::connectEngineToLibrary(engine.hooks(), library);
    workshop::WizardRunner runner(engine, library);
    for (auto _ : state)
        runner.RunScript(QStringLiteral("FILE:self.txt\r\n"));
    if (!box.last.startsWith(QStringLiteral("More than 64 files included")))
        state.SkipWithError("the include bound did not end the run");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelfIncludingFile)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
