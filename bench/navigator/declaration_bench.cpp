// Going to the declaration of a name declared in another module, on a project
// of 500 components and 300,000 lines (goal: under 50 ms). The modules'
// declarations are read by the first lookup and kept until a module changes;
// "first_ms" counts that first lookup.
#include "bigproject.h"

#include <navigator/frmaddin.h>

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

// Module1 and its first procedure shown, as before each lookup.
void showFirstModule(navigator::frmAddIn &f)
{
    for (int i = 0; i < f.lbxComp->ListCount(); ++i)
        if (f.lbxComp->List(i) == QStringLiteral("Module1"))
            f.lbxComp->setListIndex(i);
    f.lbxProc->setListIndex(1);
}

void BM_GoToDeclarationInAnotherModule(benchmark::State &state)
{
    vbide::VBE vbe;
    vbide::VBProject *project = benchsupport::addBigProject(vbe);
    vbide::VBComponent *target = project->VBComponents().Add(vbide::ComponentType::StdModule);
    target->setName(QStringLiteral("modTarget"));
    target->CodeModule()->InsertLines(1, QStringLiteral("Option Explicit\r\nPublic gTarget As Long\r\n"));
    navigator::frmAddIn f;
    f.VBInstance = &vbe;
    f.Show();
    f.Form_Activate();
    showFirstModule(f);
    QElapsedTimer first;
    first.start();
    f.txtCode_GoProc(QStringLiteral(" GTARGET"));
    state.counters["first_ms"] = double(first.nsecsElapsed()) / 1e6;
    for (auto _ : state) {
        state.PauseTiming();
        showFirstModule(f);
        state.ResumeTiming();
        f.txtCode_GoProc(QStringLiteral(" GTARGET"));
    }
    state.counters["found"] = f.lbxProc->List(f.lbxProc->ListIndex()).startsWith(QStringLiteral("modTarget:"));
    f.Unload();
}
BENCHMARK(BM_GoToDeclarationInAnotherModule)->Unit(benchmark::kMillisecond);

} // namespace
