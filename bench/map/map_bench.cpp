// Project map speed on a generated project of 500 components and 300,000
// lines: the dependency analysis of one component's neighbourhood, the
// caller tree of a procedure called from 1,000 places, the members and uses
// report, and drawing one screen of the graphical map.
#include <map/callertree.h>
#include <map/dependencymap.h>
#include <map/frmdraw.h>
#include <map/maplayout.h>
#include <map/membersreport.h>

#include <controls/uclistbox.h>
#include <forms/form.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QFontMetricsF>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int Components = 500;
// With 500 components of 600 lines each, the project holds 300,000 lines.
constexpr int LinesPerComponent = 600;

QString componentName(int n)
{
    // Multiples of 5 become forms and the rest classes: 250 gives Form250 and 251 gives Class251.
    // BigProject picks the component type by the same rule.
    return n % 5 == 0 ? QStringLiteral("Form%1").arg(n) : QStringLiteral("Class%1").arg(n);
}

// Procedures of 12 lines; every fourth line uses a member of another component.
QString componentText(int n)
{
    QStringList lines{QStringLiteral("Option Explicit"), QStringLiteral("Public Count As Long"), {}};
    // A procedure takes 15 lines (header, 12 body lines, End Sub, blank), and the text starts with
    // 3 lines. The loop therefore adds 39 procedures and stops at 588 lines, because 588 + 14
    // exceeds 600.
    for (int p = 0; int(lines.size()) + 14 <= LinesPerComponent; ++p) {
        lines << QStringLiteral("Public Sub Proc%1(ByVal x As Long)").arg(p);
        for (int k = 0; k < 12; ++k) {
            // The result always lies in 1 to 500. For example, n = 250, p = 0 and k = 0 gives 1750
            // % 500 + 1 = 251, which is Class251.
            const int other = (n * 7 + p * 13 + k * 31) % Components + 1;
            if (k % 4 == 0)
                lines << QStringLiteral("    %1.Proc%2 x ' call").arg(componentName(other)).arg((p + k) % 40);
            else
                lines << QStringLiteral("    x = x + %1").arg(k);
        }
        lines << QStringLiteral("End Sub") << QString();
    }
    // The 12 remaining lines are padded so that every component has exactly 600 lines.
    while (lines.size() < LinesPerComponent)
        lines << QStringLiteral("' tail");
    return lines.join(QStringLiteral("\r\n"));
}

struct BigProject {
    vbide::VBE vbe;
    vbide::VBProject *project = nullptr;

    BigProject()
    {
        // The VBE's project list takes ownership of the project, and the raw pointer stays valid
        // for as long as vbe lives.
        auto owned = std::make_unique<vbide::VBProject>(&vbe);
        project = owned.get();
        project->setName(QStringLiteral("Big"));
        vbe.VBProjects().append(std::move(owned));
        vbe.setActiveVBProject(project);
        for (int n = 1; n <= Components; ++n) {
            vbide::VBComponent *c = project->VBComponents().Add(
                n % 5 == 0 ? vbide::ComponentType::VBForm : vbide::ComponentType::ClassModule);
            c->setName(componentName(n));
            c->CodeModule()->InsertLines(1, componentText(n));
        }
    }
};

BigProject &bigProject()
{
    // The project is built on first use and shared by every benchmark that calls this, so its
    // build time stays out of their timings.
    static BigProject project; // built once for all benchmarks
    return project;
}

void BM_DependencyMapOfOneComponent(benchmark::State &state)
{
    vbide::VBComponents &vcs = bigProject().project->VBComponents();
    for (auto _ : state) {
        const map::DependencyMap m = map::buildDependencyMap(vcs, QStringLiteral("Form250"));
        benchmark::DoNotOptimize(m.lines.size());
    }
}
BENCHMARK(BM_DependencyMapOfOneComponent)->Unit(benchmark::kMillisecond);

void BM_CallerTreeOfAThousandCallers(benchmark::State &state)
{
    // This benchmark uses its own small project, so the shared big project is neither needed nor
    // changed.
    vbide::VBE vbe;
    vbide::VBProject project(&vbe);
    vbide::VBComponent *c = project.VBComponents().Add(vbide::ComponentType::StdModule);
    QStringList lines{QStringLiteral("Sub Root()"), QStringLiteral("End Sub")};
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("Sub Caller%1()").arg(i) << QStringLiteral("    Root")
              << QStringLiteral("    x = 1") << QStringLiteral("End Sub");
    // The module has 2 + 4 × 1000 = 4002 lines. Each Caller procedure calls Root exactly once.
    c->CodeModule()->InsertLines(1, lines.join(QStringLiteral("\r\n")));
    for (auto _ : state) {
        // The tree is created anew each pass, so no entries carry over from the previous build.
        map::CallerTree tree;
        tree.build(c->CodeModule(), QStringLiteral("Root"), 2);
        benchmark::DoNotOptimize(tree.entries().size());
    }
}
BENCHMARK(BM_CallerTreeOfAThousandCallers)->Unit(benchmark::kMillisecond);

void BM_MembersReport(benchmark::State &state)
{
    vbide::VBComponents &vcs = bigProject().project->VBComponents();
    const map::ReportRequest request{QStringLiteral("Form250"), 250, QStringLiteral("Proc3"), true, true};
    for (auto _ : state) {
        const map::TreeLines lines = map::membersReport(vcs, request);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_MembersReport)->Unit(benchmark::kMillisecond);

// Laying out the graphical map of the whole project's tree (500 boxes).
void BM_LayoutMap(benchmark::State &state)
{
    const map::DependencyMap m = map::buildDependencyMap(bigProject().project->VBComponents(),
                                                         QStringLiteral("Form250"));
    QStringList lines;
    for (const map::TreeLine &line : m.lines)
        lines << QString(line.text).remove(QChar(2)).remove(QChar(3));
    const QFontMetricsF metrics(QFont(QStringLiteral("Liberation Sans"), 8));
    // Widths are the font's horizontal advance multiplied by 15.
    const map::TextWidthFn width = [&](const QString &text) { return metrics.horizontalAdvance(text) * 15; };
    for (auto _ : state) {
        // The colour counter is reset on each pass, so every layout starts from the same value.
        int iColor = 1;
        const map::MapDrawing d = map::LayoutMap(lines, QString(), QStringLiteral("Big"), width, 6345, iColor);
        benchmark::DoNotOptimize(d.DrawList.size());
    }
}
BENCHMARK(BM_LayoutMap)->Unit(benchmark::kMillisecond);

class frmHost : public forms::Form {
public:
    frmHost() : Form(QStringLiteral("frmHost")) {}
    // The list box is created with the host form as its owner.
    controls::ucListBox tree{this, QStringLiteral("tree")};
};

// One scroll step of the graphical map of the whole project: a screen drawn
// from the display list of 500 boxes.
void BM_DrawOneScreen(benchmark::State &state)
{
    const map::DependencyMap m = map::buildDependencyMap(bigProject().project->VBComponents(),
                                                         QStringLiteral("Form250"));
    frmHost host;
    for (const map::TreeLine &line : m.lines)
        host.tree.AddTreeItem(line.text, line.level, line.hidden);
    map::frmDraw draw;
    draw.ucTree = &host.tree;
    draw.pName = QStringLiteral("Big");
    QString filter; // every box
    // The timed loop is queued as a zero-delay timer before Display is called, so it runs from the
    // event loop once the drawing is being displayed. It hides the form when it finishes.
    QTimer::singleShot(0, [&] {
        int value = 0;
        for (auto _ : state) {
            // Each step scrolls 37 further and wraps at the bar's maximum: 0, 37, 74 and so on.
            // The maximum must be above zero.
            value = (value + 37) % draw.vs.Max();
            draw.vs.setValue(value);
        }
        // The count of boxes in the final drawing is recorded next to the timing.
        state.counters["boxes"] = draw.drawing().nBox;
        draw.Hide();
    });
    draw.Display(filter);
}
BENCHMARK(BM_DrawOneScreen)->Unit(benchmark::kMillisecond);

} // namespace
