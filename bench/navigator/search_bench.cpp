// Search speed on a large generated project: a whole-project code search for
// a word with 1,000 hits in 500 modules of 600 lines, a common word with 316
// hits in each of 200 or 800 modules (goal: 250,000 hits under 0.3 s, at most
// 5 times the time for 4 times the hits, at most 100 bytes held a hit in each
// view with the result stack full), the same word with 3,160 hits in each of
// 50 or 200 modules (counters past 999; goal: at most 5 times the time for 4
// times the hits), and a designer-property search over 50 or 200 forms of 30
// controls (goal: under 150 ms for 200).
#include <navigator/frmaddin.h>

#include <runtime/prompts.h>
#include <vbide/codemodule.h>
#include <vbide/designer.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <benchmark/benchmark.h>
#include <goal.h>

#include <malloc.h>

#include <memory>

namespace {

constexpr int Modules = 500;
constexpr int LinesPerModule = 600;
constexpr int HitsPerModule = 2;
constexpr int Forms = 200;

// A module of procedures; the word "Needle" stands on two of its lines.
QString moduleText(int number)
{
    static const char *const body[] = {
        "Public Sub Work%1_%2(ByVal n As Long)",
        "    Dim i As Long, s As String ' counters",
        "    For i = 1 To n",
        "        s = s & CStr(i) & \", \"",
        "        If Len(s) > 200 Then s = Mid$(s, 2)",
        "    Next i",
        "    Debug.Print s",
        "End Sub",
        "",
    };
    constexpr int n = int(std::size(body));
    QStringList lines{QStringLiteral("Option Explicit")};
    for (int i = 1; i < LinesPerModule; ++i) {
        if (i == 100 || i == 400)
            lines << QStringLiteral("    Call Needle(%1)").arg(i);
        else
            lines << (i % n == 0 ? QString::fromLatin1(body[0]).arg(number).arg(i) : QString::fromLatin1(body[i % n]));
    }
    return lines.join(QStringLiteral("\r\n"));
}

struct AnswerInput : vb::PromptHandler {
    QString text;
    int message(const vb::Prompt &) override { return vb::vbOK; }
    QString input(const vb::Prompt &) override { return text; }
};

class Navigator {
public:
    vbide::VBE vbe;
    vbide::VBProject *project = nullptr;
    navigator::frmAddIn f;

    Navigator()
    {
        auto p = std::make_unique<vbide::VBProject>(&vbe);
        project = p.get();
        project->setName(QStringLiteral("Big"));
        vbe.VBProjects().append(std::move(p));
        vbe.setActiveVBProject(project);
        f.VBInstance = &vbe;
    }
    ~Navigator() { f.Unload(); }
    void show()
    {
        f.Show();
        f.Form_Activate();
    }
};

void BM_WholeProjectSearch(benchmark::State &state)
{
    Navigator nav;
    for (int m = 1; m <= Modules; ++m) {
        vbide::VBComponent *c = nav.project->VBComponents().Add(vbide::ComponentType::StdModule);
        c->CodeModule()->InsertLines(1, moduleText(m));
    }
    nav.show();
    nav.f.optFndAll.setValue(true);
    nav.f.chkWhole.setValue(state.range(0) ? forms::vbChecked : forms::vbUnchecked);
    for (auto _ : state) {
        nav.f.cmbSearch.setText(QStringLiteral("Needle"));
        nav.f.cbSearch_Click();
    }
    if (nav.f.lbxProc->ListCount() != Modules * HitsPerModule)
        state.SkipWithError("wrong number of hits");
    state.SetLabel(state.range(0) ? "whole word" : "plain");
}
BENCHMARK(BM_WholeProjectSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

constexpr int CommonLines = 752;
constexpr int CommonHitsPerModule = 316;

// Lines of 12-line procedures (752 by default): the declaration, five lines of
// each procedure and the five comment lines at the end name "customer".
QString commonWordModule(int number, int lineCount = CommonLines)
{
    QStringList lines{QStringLiteral("Option Explicit"), QStringLiteral("Private customer As clsCustomer"), {}};
    for (int p = 0; lines.size() + 12 <= lineCount - 5; ++p) {
        const QString name = QStringLiteral("Bill%1_%2").arg(number).arg(p);
        lines << QStringLiteral("' Procedure %1").arg(p)
              << QStringLiteral("Public Function %1(ByVal amount As Currency) As Currency").arg(name)
              << QStringLiteral("    Dim total As Currency")
              << QStringLiteral("    Set customer = Customers.Item(%1)").arg(p)
              << QStringLiteral("    total = customer.Balance + amount")
              << QStringLiteral("    If total > customer.Limit Then Exit Function")
              << QStringLiteral("    customer.Balance = total")
              << QStringLiteral("    Debug.Print customer.Name; total")
              << QStringLiteral("    %1 = total").arg(name) << QStringLiteral("End Function") << QString()
              << QString();
    }
    while (lines.size() < lineCount)
        lines << QStringLiteral("' customer notes");
    return lines.join(QStringLiteral("\r\n"));
}

// Bytes the program holds from malloc, large blocks (mapped of their own) included.
double heldBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// "Whole Word", "With comments", "Whole Project"; six searches fill the result
// stack before the timed ones, and the bytes they hold are counted.
void BM_CommonWordSearch(benchmark::State &state)
{
    Navigator nav;
    const int modules = int(state.range(0));
    for (int m = 1; m <= modules; ++m) {
        vbide::VBComponent *c = nav.project->VBComponents().Add(vbide::ComponentType::StdModule);
        c->setName(QStringLiteral("Module%1").arg(m));
        c->CodeModule()->InsertLines(1, commonWordModule(m));
    }
    nav.show();
    nav.f.optFndAll.setValue(true);
    nav.f.chkWhole.setValue(forms::vbChecked);
    nav.f.chkComnt.setValue(forms::vbChecked);
    // A search without hits leaves the lists empty: what is held from here on is the hits'.
    nav.f.cmbSearch.setText(QStringLiteral("NoSuchWord"));
    nav.f.cbSearch_Click();
    const double before = heldBytes();
    for (int i = 0; i < 6; ++i) {
        nav.f.cmbSearch.setText(QStringLiteral("customer"));
        nav.f.cbSearch_Click();
    }
    const double held = heldBytes() - before;
    const int views = nav.f.stack.iStackDepth + 1;
    for (auto _ : state) {
        nav.f.cmbSearch.setText(QStringLiteral("customer"));
        nav.f.cbSearch_Click();
    }
    const int hits = nav.f.lbxProc->ListCount();
    if (hits != modules * CommonHitsPerModule)
        state.SkipWithError("wrong number of hits");
    state.counters["hits"] = hits;
    state.counters["views"] = views;
    state.counters["MB_held"] = held / (1024 * 1024);
    state.counters["bytes_per_hit"] = held / (double(hits) * views);
    if (modules == 800)
        bench::showGoal(state, "under 300 ms, at most 5x the time of 200; bytes_per_hit at most 100");
}
BENCHMARK(BM_CommonWordSearch)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

constexpr int LongModuleLines = 7520;
constexpr int LongModuleHits = 3136;

// As BM_CommonWordSearch, with modules ten times as long: each module's hits
// number past 999, where an entry's counter grows a fourth digit.
void BM_CommonWordSearchLongModules(benchmark::State &state)
{
    Navigator nav;
    const int modules = int(state.range(0));
    for (int m = 1; m <= modules; ++m) {
        vbide::VBComponent *c = nav.project->VBComponents().Add(vbide::ComponentType::StdModule);
        c->setName(QStringLiteral("Module%1").arg(m));
        c->CodeModule()->InsertLines(1, commonWordModule(m, LongModuleLines));
    }
    nav.show();
    nav.f.optFndAll.setValue(true);
    nav.f.chkWhole.setValue(forms::vbChecked);
    nav.f.chkComnt.setValue(forms::vbChecked);
    for (auto _ : state) {
        nav.f.cmbSearch.setText(QStringLiteral("customer"));
        nav.f.cbSearch_Click();
    }
    const int hits = nav.f.lbxProc->ListCount();
    if (hits != modules * LongModuleHits)
        state.SkipWithError("wrong number of hits");
    state.counters["hits"] = hits;
    if (modules == 200)
        bench::showGoal(state, "at most 5x the time of 50");
}
BENCHMARK(BM_CommonWordSearchLongModules)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void addForms(Navigator &nav, int forms)
{
    for (int form = 1; form <= forms; ++form) {
        vbide::VBComponent *c = nav.project->VBComponents().Add(vbide::ComponentType::VBForm);
        c->CodeModule()->InsertLines(1, QStringLiteral("Option Explicit\r\n' form"));
        vbide::VBControls &controls = c->Designer()->VBControls();
        for (int i = 0; i < 30; ++i) {
            vbide::VBControl *control = controls.Add(i % 2 ? QStringLiteral("TextBox") : QStringLiteral("Label"));
            control->setPropertyValue(QStringLiteral("Tag"), QStringLiteral("item %1").arg(i));
            if (i == 17)
                control->setPropertyValue(QStringLiteral("Tag"), QStringLiteral("the needle"));
        }
    }
}

// Searches after the first: the IDE's property lists are built.
void BM_DesignerSearch(benchmark::State &state)
{
    Navigator nav;
    addForms(nav, int(state.range(0)));
    nav.show();
    AnswerInput answer;
    answer.text = QStringLiteral("needle");
    vb::ScopedPromptHandler scope(answer);
    nav.f.SearchInDesigners();
    for (auto _ : state)
        nav.f.SearchInDesigners();
    if (nav.f.txtCode.ListCount() != state.range(0) * 3 - 1)
        state.SkipWithError("wrong number of result lines");
    if (state.range(0) == Forms)
        bench::showGoal(state, "under 150 ms");
}
BENCHMARK(BM_DesignerSearch)->Arg(Forms / 4)->Arg(Forms)->Unit(benchmark::kMillisecond);

// The first search on a freshly loaded project.
void BM_DesignerSearchFirst(benchmark::State &state)
{
    AnswerInput answer;
    answer.text = QStringLiteral("needle");
    vb::ScopedPromptHandler scope(answer);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Navigator nav;
            addForms(nav, int(state.range(0)));
            nav.show();
            state.ResumeTiming();
            nav.f.SearchInDesigners();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    if (state.range(0) == Forms)
        bench::showGoal(state, "under 150 ms");
}
BENCHMARK(BM_DesignerSearchFirst)->Arg(Forms / 4)->Arg(Forms)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
