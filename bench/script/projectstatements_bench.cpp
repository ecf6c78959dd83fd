// Speed of the statements that change the project: a wizard inserting 1,000
// lines into a 10,000-line module one INSERTCODE at a time (goal < 200 ms),
// and REPLACE searching a 300,000-line module (goal < 1 s).

#include <script/engine.h>
#include <script/errorbox.h>

#include <vbide/vbe.h>

#include <benchmark/benchmark.h>

#include <QStringList>

#include <memory>

namespace {

class SilentBox : public script::ErrorBox {
public:
    bool confirm(const QString &) override { return false; }
};

// A project whose one module, selected, holds `lines` lines of code.
struct BigProject {
    vbide::VBE vbe;
    vbide::VBComponent *module = nullptr;

    explicit BigProject(int lines)
    {
        vbe.VBProjects().append(std::make_unique<vbide::VBProject>(&vbe));
        module = vbe.VBProjects().Item(1)->VBComponents().Add(vbide::ComponentType::StdModule);
        QStringList text;
        for (int i = 1; i <= lines; ++i)
            text << (i % 20 == 1 ? QStringLiteral("Public Sub Proc%1()").arg(i)
                     : i % 20 == 0 ? QStringLiteral("End Sub")
                                   : QStringLiteral("    total = total + %1 ' step %1").arg(i));
        module->CodeModule()->InsertLines(1, text.join(QStringLiteral("\r\n")));
        vbe.setSelectedVBComponent(module);
    }
};

void insertCodeIntoBigModule(benchmark::State &state)
{
    const QString script = QStringLiteral(
        "Dim i\nFor i=1 To 1000\nINSERTCODE(Me, \"    ' inserted \" & i, 5000 + i)\nNext");
    for (auto _ : state) {
        state.PauseTiming();
        BigProject project(10000);
        SilentBox box;
        script::Engine engine(&box);
        engine.hooks().ide = [&project] { return &project.vbe; };
        state.ResumeTiming();
        engine.runPieces({script});
        benchmark::DoNotOptimize(project.module->CodeModule()->CountOfLines());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(insertCodeIntoBigModule)->Unit(benchmark::kMillisecond);

// The line sought is the last one (or none), so every line is searched.
void replaceInBigProject(benchmark::State &state)
{
    BigProject project(300000);
    SilentBox box;
    script::Engine engine(&box);
    engine.hooks().ide = [&project] { return &project.vbe; };
    const QString script = state.range(0) ? QStringLiteral("REPLACE(\"STEP 299999\", \"    ' replaced\")")
                                          : QStringLiteral("REPLACE(\"no such text\", \"    ' replaced\")");
    for (auto _ : state)
        engine.runPieces({script});
}
BENCHMARK(replaceInBigProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
