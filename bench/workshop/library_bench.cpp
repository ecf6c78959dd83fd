// Finding the last item of a 1,000-item library (target: under 20 ms),
// running a 2,000-line template with a fragment on every line (under 100 ms)
// and the damage report of a library opened in the workshop (1,000 or 4,000
// items: at most 5 times the time for 4 times the items).
#include <script/engine.h>
#include <workshop/librarydamage.h>
#include <workshop/libraryfile.h>
#include <workshop/wizardlibrary.h>
#include <workshop/wizardrunner.h>

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ItemCount = 1000;

QByteArray libraryText(int items = ItemCount)
{
    QByteArray index, code;
    for (int i = 1; i <= items; ++i) {
        index += "++Item number " + QByteArray::number(i) + "{ITEM" + QByteArray::number(i) + "}!\r\n";
        code += "{ITEM" + QByteArray::number(i) + "}\r\nEXEC{\r\nCODE{\r\n";
        for (int line = 0; line < 8; ++line)
            code += "Private Sub Work" + QByteArray::number(line) + "()<% x = 1 %>\r\n";
        code += "}\r\n}\r\n";
    }
    return "+Items\r\n" + index + "\r\n" + code;
}

class NullRunner : public workshop::ScriptRunner {
public:
    void prepareExecute() override {}
    void setExitFlag(bool) override {}
    void setParams(const QString &) override {}
    void clearMenuText() override {}
    void runScript(const QString &script) override { m_length += script.size(); }
    QString output() const override { return {}; }
    QString menuText() const override { return {}; }
    qsizetype m_length = 0;
};

void BM_ExecuteLastItem(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("LibCode.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(libraryText()) < 0) {
        state.SkipWithError("cannot write the library");
        return;
    }
    file.close();
    workshop::WizardLibrary library(dir.path());
    NullRunner runner;
    const QString key = QStringLiteral("{ITEM%1}").arg(ItemCount);
    for (auto _ : state)
        benchmark::DoNotOptimize(library.Execute(key, runner));
    if (runner.m_length == 0)
        state.SkipWithError("the last item was not found");
}
BENCHMARK(BM_ExecuteLastItem)->Unit(benchmark::kMillisecond);

void BM_FindLastItemInLines(benchmark::State &state)
{
    const QStringList lines = QString::fromLatin1(libraryText()).split(QStringLiteral("\r\n"));
    const QString key = QStringLiteral("{ITEM%1}").arg(ItemCount);
    for (auto _ : state)
        benchmark::DoNotOptimize(workshop::findItem(lines, key));
}
BENCHMARK(BM_FindLastItemInLines)->Unit(benchmark::kMillisecond);

void BM_TemplateWithFragmentOnEveryLine(benchmark::State &state)
{
    QTemporaryDir dir; // an add-in folder without a library
    QString script = QStringLiteral("CODE{\r\n<% Dim n %>\r\n");
    for (int line = 0; line < 2000; ++line)
        script += QStringLiteral("Private Sub Work%1()<% n = n + 1 %> ' <%=n%>\r\n").arg(line);
    script += QStringLiteral("}\r\n");
    workshop::WizardLibrary library(dir.path());
    script::Engine engine;
    workshop::WizardRunner runner(engine, library);
    for (auto _ : state)
        runner.RunScript(script);
    if (!engine.state().sOutput.contains(QStringLiteral("Work1999() ' 2000")))
        state.SkipWithError("the template did not run through");
}
BENCHMARK(BM_TemplateWithFragmentOnEveryLine)->Unit(benchmark::kMillisecond);

void BM_DamageReport(benchmark::State &state)
{
    const workshop::LibraryLoad load = workshop::parseLibrary(QString::fromLatin1(libraryText(int(state.range(0)))));
    for (auto _ : state)
        benchmark::DoNotOptimize(workshop::damageOf(load.indexText, load.codeText));
    if (!workshop::damageOf(load.indexText, load.codeText).isEmpty())
        state.SkipWithError("an intact library reported as damaged");
}
BENCHMARK(BM_DamageReport)->Arg(ItemCount)->Arg(4 * ItemCount)->Unit(benchmark::kMillisecond);

} // namespace
