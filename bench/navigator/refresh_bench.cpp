// A tool writes 1,000 or 4,000 lines one by one into the procedure the code
// view shows, then the event loop runs: the view is shown again once, so the
// work grows linearly with the lines written (goal: under 100 ms for 4,000).
#include "bigproject.h"

#include <navigator/frmaddin.h>

#include <QApplication>
#include <benchmark/benchmark.h>
#include <goal.h>

namespace {

void BM_ToolWritesIntoShownProcedure(benchmark::State &state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        vbide::VBE vbe;
        vbide::VBProject *project = benchsupport::addBigProject(vbe, 1);
        vbide::CodeModule *module = project->VBComponents().Item(1)->CodeModule();
        navigator::frmAddIn f;
        f.VBInstance = &vbe;
        f.Show();
        f.Form_Activate();
        f.lbxComp->setListIndex(1);
        f.lbxProc->setListIndex(1); // the first procedure
        QApplication::processEvents();
        const int header = int(f.lbxProc->ItemData(1));
        state.ResumeTiming();

        for (int i = 0; i < lines; ++i)
            module->InsertLines(header + 2, QStringLiteral("    m_count = m_count + %1").arg(i));
        QApplication::processEvents();
        benchmark::DoNotOptimize(f.txtCode.ListCount());

        state.PauseTiming();
        state.counters["shown"] = f.txtCode.ListCount();
        f.Unload();
        state.ResumeTiming();
    }
    state.SetComplexityN(lines);
    if (lines == 4000)
        bench::showGoal(state, "under 100 ms");
}
BENCHMARK(BM_ToolWritesIntoShownProcedure)->Arg(1000)->Arg(4000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
