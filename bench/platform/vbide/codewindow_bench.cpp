// The host's code window over a module with one very long line: opening the project with
// that module's window shown and painted, and typing on another line of it (goal: a 4 MB
// line opens in under a second; a typed character takes a few milliseconds at most); and
// over a module of 50,000 or 200,000 short lines (goal: at most 5 times the time for 4
// times the lines).
#include <vbide/addin.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/host/codeeditor.h>
#include <vbide/host/idewindow.h>
#include <vbide/projectfiles.h>
#include <vbide/vbe.h>

#include <goal.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextBlock>

#include <benchmark/benchmark.h>

namespace {

// A project whose one module holds a constant `bytes` characters long on its third line.
QString writeLongLineProject(const QString &folder, qsizetype bytes)
{
    QFile module(folder + QStringLiteral("/modLong.bas"));
    if (!module.open(QIODevice::WriteOnly))
        return {};
    module.write("Attribute VB_Name = \"modLong\"\r\nOption Explicit\r\n' data\r\nConst BLOB = \"");
    module.write(QByteArray(bytes, 'x'));
    module.write("\"\r\nSub A()\r\n    Dim i As Long\r\nEnd Sub\r\n");
    module.close();
    const QString vbp = folder + QStringLiteral("/Long.vbp");
    QFile project(vbp);
    if (!project.open(QIODevice::WriteOnly))
        return {};
    project.write("Type=Exe\r\nModule=modLong; modLong.bas\r\nName=\"Long\"\r\n");
    return vbp;
}

vbide::CodeEditor *activeEditor(vbide::IdeWindow &window)
{
    QMdiSubWindow *sub = window.workspace()->activeSubWindow();
    return sub ? qobject_cast<vbide::CodeEditor *>(sub->widget()) : nullptr;
}

// Shown, laid out and painted at two sizes.
void showAndPaint(vbide::IdeWindow &window, vbide::CodeEditor *editor)
{
    window.resize(1100, 760);
    window.show();
    QApplication::processEvents();
    editor->viewport()->repaint();
    window.resize(900, 600);
    QApplication::processEvents();
    editor->viewport()->repaint();
}

// Opens the project and shows its start windows, laid out and painted; the code window,
// or null with the reason given to the benchmark.
vbide::CodeEditor *openAndShow(benchmark::State &state, vbide::IdeWindow &window, const QString &vbp)
{
    if (!window.openProject(vbp)) {
        state.SkipWithError("the project did not open");
        return nullptr;
    }
    window.showStartWindows();
    vbide::CodeEditor *editor = activeEditor(window);
    if (!editor) {
        state.SkipWithError("no code window opened");
        return nullptr;
    }
    showAndPaint(window, editor);
    return editor;
}

void BM_OpenLongLineModule(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString vbp = writeLongLineProject(dir.path(), state.range(0));
    for (auto _ : state) {
        vbide::VBE vbe;
        vbide::AddInHost addIns(vbe);
        vbide::IdeWindow window(vbe, addIns);
        vbide::CodeEditor *editor = openAndShow(state, window, vbp);
        if (!editor)
            break;
        benchmark::DoNotOptimize(editor->document()->blockCount());
    }
    state.counters["MB"] = double(state.range(0)) / (1 << 20);
    bench::showGoal(state, "under 1 s at 4 MB");
}
BENCHMARK(BM_OpenLongLineModule)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TypeBesideLongLine(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString vbp = writeLongLineProject(dir.path(), state.range(0));
    vbide::VBE vbe;
    vbide::AddInHost addIns(vbe);
    vbide::IdeWindow window(vbe, addIns);
    vbide::CodeEditor *editor = openAndShow(state, window, vbp);
    if (!editor)
        return;
    // The caret at the end of "    Dim i As Long".
    QTextCursor caret(editor->document()->findBlockByNumber(4));
    caret.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(caret);
    vbide::CodeModule *module = editor->pane()->CodeModule();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(editor, &press);
        editor->viewport()->repaint();
    }
    if (module->Lines(5, 1).size() < 17 + qsizetype(state.iterations()))
        state.SkipWithError("the typing did not reach the module");
    bench::showGoal(state, "a few ms a character at 4 MB");
}
BENCHMARK(BM_TypeBesideLongLine)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

// A project whose one module holds `lines` lines of 12-line procedures, CR LF.
QString writeManyLinesProject(const QString &folder, int lines)
{
    QFile module(folder + QStringLiteral("/modMany.bas"));
    if (!module.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "Attribute VB_Name = \"modMany\"\r\nOption Explicit\r\n";
    for (int p = 0, written = 1; written < lines; ++p) {
        const QByteArray name = "Work" + QByteArray::number(p);
        const QByteArray body[] = {"' Procedure " + QByteArray::number(p),
                                   "Public Function " + name + "(ByVal a As Long) As Long",
                                   "    Dim i As Long, total As Long",
                                   "    For i = 1 To a",
                                   "        total = total + i * 2 ' stra\xDF" "e",
                                   "    Next i",
                                   "    If total > 100 Then Exit Function",
                                   "    Debug.Print \"total: \"; total",
                                   "    " + name + " = total",
                                   "End Function",
                                   "",
                                   ""};
        for (const QByteArray &line : body) {
            if (written++ >= lines)
                break;
            text += line + "\r\n";
        }
    }
    module.write(text);
    module.close();
    const QString vbp = folder + QStringLiteral("/Many.vbp");
    QFile project(vbp);
    if (!project.open(QIODevice::WriteOnly))
        return {};
    project.write("Type=Exe\r\nModule=modMany; modMany.bas\r\nName=\"Many\"\r\n");
    return vbp;
}

void BM_OpenManyLinesModule(benchmark::State &state)
{
    QTemporaryDir dir;
    const int lines = int(state.range(0));
    const QString vbp = writeManyLinesProject(dir.path(), lines);
    for (auto _ : state) {
        vbide::VBE vbe;
        vbide::AddInHost addIns(vbe);
        vbide::IdeWindow window(vbe, addIns);
        vbide::CodeEditor *editor = openAndShow(state, window, vbp);
        if (!editor)
            break;
        if (editor->document()->blockCount() != lines)
            state.SkipWithError("the window does not hold every line");
    }
    if (lines == 200000)
        bench::showGoal(state, "at most 5x the time of 50,000 lines");
}
BENCHMARK(BM_OpenManyLinesModule)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
