// Choosing a procedure whose one line is 5 or 20 million characters long:
// the navigator reads the module's lines and the code view shows them, the
// long line cut for display (goal: 20 million under 1 s, growing linearly).
#include "bigproject.h"

#include <navigator/frmaddin.h>

#include <benchmark/benchmark.h>
#include <goal.h>

namespace {

void BM_ShowProcedureWithLongLine(benchmark::State &state)
{
    const int length = int(state.range(0));
    vbide::VBE vbe;
    vbide::VBProject *project = benchsupport::addBigProject(vbe, 1);
    vbide::VBComponent *c = project->VBComponents().Add(vbide::ComponentType::StdModule);
    c->setName(QStringLiteral("modBig"));
    c->CodeModule()->InsertLines(1, QStringLiteral("Option Explicit\r\n\r\nPublic Sub Fill()\r\n    Dim s As String\r\n"
                                                   "    s = \"%1\"\r\n    Debug.Print Len(s)\r\nEnd Sub")
                                        .arg(QString(length, u'x')));
    navigator::frmAddIn f;
    f.VBInstance = &vbe;
    f.Show();
    f.Form_Activate();
    for (int i = 0; i < f.lbxComp->ListCount(); ++i)
        if (f.lbxComp->List(i) == QLatin1String("modBig"))
            f.lbxComp->setListIndex(i);
    for (auto _ : state) {
        f.lbxProc->setListIndex(0);
        f.lbxProc->setListIndex(1); // Fill: the procedure with its long line
        benchmark::DoNotOptimize(f.txtCode.ListCount());
    }
    int longest = 0;
    for (int i = 1; i <= f.txtCode.ListCount(); ++i)
        longest = std::max(longest, int(f.txtCode.List(i).size()));
    state.counters["longest line"] = longest;
    state.SetComplexityN(length);
    if (length == 20'000'000)
        bench::showGoal(state, "under 1 s");
    f.Unload();
}
BENCHMARK(BM_ShowProcedureWithLongLine)->Arg(5'000'000)->Arg(20'000'000)->Complexity(benchmark::oN)
    ->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
