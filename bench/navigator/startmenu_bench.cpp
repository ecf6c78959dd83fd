// Opening the Start button's drop-down with a favourite-template list of
// 10,000 or 40,000 entries in the project's folder: the list is read and the
// menu built with its first page laid out (goal: under 1.5 s for 40,000, growing linearly).
#include "bigproject.h"

#include <navigator/frmaddin.h>
#include <navigator/toolbarbuttons.h>

#include <runtime/app.h>

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <goal.h>

namespace {

void writeFavourites(const QString &path, int entries)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray text;
    for (int i = 1; i <= entries; ++i)
        text += "Template " + QByteArray::number(i) + " [ICON=t.bmp] {TPL" + QByteArray::number(i)
                + "}!makes item " + QByteArray::number(i) + "\r\n";
    file.write(text);
}

void BM_StartMenuDropDown(benchmark::State &state)
{
    const int entries = int(state.range(0));
    QTemporaryDir folder;
    writeFavourites(folder.filePath(QStringLiteral("FavrList.txt")), entries);
    const QString oldPath = vb::App::Path();
    vb::App::setPath(folder.path() + QStringLiteral("/addin")); // no list of the add-in's own

    vbide::VBE vbe;
    benchsupport::addBigProject(vbe, 1)->setFileName(folder.filePath(QStringLiteral("Big.vbp")));
    navigator::frmAddIn f;
    f.VBInstance = &vbe;
    f.Show();
    f.Form_Activate();
    QMenu *menu = f.tlbr.Buttons()(navigator::StartButton).button()->menu();
    for (auto _ : state) {
        Q_EMIT menu->aboutToShow();   // the drop-down reads the list and fills the menu
        benchmark::DoNotOptimize(menu->sizeHint());
    }
    state.counters["entries"] = f.tlbr.Buttons()(navigator::StartButton).ButtonMenus().Count();
    state.counters["first page"] = double(menu->actions().size());
    state.SetComplexityN(entries);
    if (entries == 40000)
        bench::showGoal(state, "under 1.5 s");
    f.Unload();
    vb::App::setPath(oldPath);
}
BENCHMARK(BM_StartMenuDropDown)->Arg(10000)->Arg(40000)->Complexity(benchmark::oN)->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
