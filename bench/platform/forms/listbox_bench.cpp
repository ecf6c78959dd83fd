// A sorted ListBox taking 2,500 or 10,000 items (goal: under 50 ms for 10,000).

#include <forms/forms.h>

#include <benchmark/benchmark.h>
#include <goal.h>

namespace {

class frmBench : public forms::Form {
public:
    frmBench() : Form(QStringLiteral("frmBench")) {}
    forms::ListBox lstItems{this, QStringLiteral("lstItems")};

protected:
    void build() override
    {
        lstItems.Move(0, 0, 3000, 3000);
        lstItems.setSorted(true);
    }
};

// Procedure-list-like texts in a scrambled order, some with hidden tails.
QStringList itemTexts(int count)
{
    QStringList texts;
    texts.reserve(count);
    quint32 seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        QString text = QStringLiteral("Proc_%1 %2").arg(seed % 100000).arg(i % 7 ? "Sub" : "Function");
        if (i % 3 == 0)
            text += QString(60, QLatin1Char(' ')) + QStringLiteral(" +|%1").arg(i);
        texts << text;
    }
    return texts;
}

void SortedListBoxAddItem(benchmark::State &state)
{
    const QStringList texts = itemTexts(int(state.range(0)));
    frmBench f;
    f.Show();
    for (auto _ : state) {
        f.lstItems.Clear();
        for (const QString &text : texts)
            f.lstItems.AddItem(text);
        benchmark::DoNotOptimize(f.lstItems.ListCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (state.range(0) == 10000)
        bench::showGoal(state, "under 50 ms");
}
BENCHMARK(SortedListBoxAddItem)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
