// Code view speed under input, on modules of up to 20,000 lines: a key step
// and a wheel step (each redraws the page), folding and unfolding every
// block, and a quick-search keystroke that finds its line.
#include <controls/codedocument.h>
#include <controls/codesurface.h>
#include <controls/codeview.h>
#include <controls/folding.h>

#include "samplemodule.h"

#include <runtime/prompts.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

namespace {

using benchsupport::moduleLines;

// A shown view of 40 rows holding the module.
struct LoadedView {
    explicit LoadedView(int lines)
    {
        view.resize(700, 40 * view.rowHeight());
        view.bTitle = 2;   // load every procedure
        view.sGrid(QStringLiteral("VB"));
        view.setText(moduleLines(lines).join(QStringLiteral("\r\n")));
        view.show();
        QApplication::processEvents();
    }
    void key(Qt::Key k, const QString &text = {})
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(view.surface(), &press);
    }
    controls::CodeView view;
};

// Every Down past the page's last whole row scrolls and redraws the page.
void BM_KeyStep(benchmark::State &state)
{
    LoadedView f(int(state.range(0)));
    for (auto _ : state) {
        if (f.view.ListIndex() >= f.view.ListCount()) {
            state.PauseTiming();
            f.view.SetStrPos(1);
            state.ResumeTiming();
        }
        f.key(Qt::Key_Down);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeyStep)->RangeMultiplier(4)->Range(1250, 20000)->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

void BM_WheelStep(benchmark::State &state)
{
    LoadedView f(int(state.range(0)));
    const QPointF at(100, 100);
    for (auto _ : state) {
        if (f.view.topLine() + 50 >= f.view.ListCount()) {
            state.PauseTiming();
            f.view.GoHome();
            state.ResumeTiming();
        }
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view.surface(), &wheel);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WheelStep)->RangeMultiplier(4)->Range(1250, 20000)->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

// "Collapse on color level" from the outermost block level, then RESET.
void BM_FoldAndUnfoldEveryBlock(benchmark::State &state)
{
    controls::CodeDocument doc;
    doc.setGrid(QStringLiteral("VB"));
    for (const QString &line : moduleLines(int(state.range(0))))
        doc.addStr(line, {});
    for (auto _ : state) {
        controls::folding::collapseFromLevel(doc.lines(), 34);
        controls::folding::reset(doc.lines());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FoldAndUnfoldEveryBlock)->RangeMultiplier(4)->Range(1250, 20000)
    ->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

class AnswerAtOnce : public vb::PromptHandler {
public:
    int message(const vb::Prompt &) override { return vb::vbOK; }
    QString input(const vb::Prompt &) override { return QStringLiteral("command12_"); }
};

// A typed character: the box answers at once, the list shows the hits.
void BM_QuickSearchKeystroke(benchmark::State &state)
{
    LoadedView f(int(state.range(0)));
    AnswerAtOnce answers;
    vb::ScopedPromptHandler scope(answers);
    for (auto _ : state) {
        f.view.surface()->setFocus();
        f.key(Qt::Key_C, QStringLiteral("c"));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_QuickSearchKeystroke)->RangeMultiplier(4)->Range(1250, 20000)
    ->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace
