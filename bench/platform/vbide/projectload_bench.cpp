// Loading a generated project of 500 components and 300,000 lines and computing every
// procedure boundary (goal: under 1 s in a Release build).
#include <vbide/projectfiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kComponents = 500;
constexpr int kLinesPerComponent = 600;

QByteArray moduleText(int n)
{
    QByteArray text = "Attribute VB_Name = \"Module" + QByteArray::number(n) + "\"\r\nOption Explicit\r\n"
                      "Private m_count As Long\r\n\r\n";
    int lines = 3;
    for (int p = 0; lines + 12 <= kLinesPerComponent; ++p) {
        text += "' Procedure " + QByteArray::number(p) + "\r\n"
                "Public Function Work" + QByteArray::number(p) + "(ByVal a As Long, _\r\n"
                "                      ByVal b As Long) As Long\r\n"
                "    Dim i As Long\r\n"
                "    For i = a To b\r\n"
                "        m_count = m_count + i\r\n"
                "    Next i\r\n"
                "    If m_count > 100 Then Exit Function\r\n"
                "    Work" + QByteArray::number(p) + " = m_count\r\n"
                "End Function\r\n\r\n";
        lines += 11;
    }
    while (lines++ < kLinesPerComponent)
        text += "' tail\r\n";
    return text;
}

QString generateProject(const QTemporaryDir &dir)
{
    QByteArray vbp = "Type=Exe\r\n";
    for (int i = 1; i <= kComponents; ++i) {
        const QString name = QStringLiteral("Module%1.bas").arg(i);
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(moduleText(i));
        vbp += "Module=Module" + QByteArray::number(i) + "; " + name.toLatin1() + "\r\n";
    }
    vbp += "Name=\"Big\"\r\n";
    QFile f(dir.filePath(QStringLiteral("Big.vbp")));
    f.open(QIODevice::WriteOnly);
    f.write(vbp);
    return f.fileName();
}

void BM_LoadProjectAndProcedures(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString vbp = generateProject(dir);
    long lines = 0;
    for (auto _ : state) {
        vbide::VBE vbe;
        vbide::loadProjectOrGroup(vbe, vbp);
        lines = 0;
        vbide::VBComponents &items = vbe.ActiveVBProject()->VBComponents();
        for (int i = 1; i <= items.Count(); ++i) {
            vbide::CodeModule *m = items.Item(i)->CodeModule();
            lines += m->CountOfLines();
            benchmark::DoNotOptimize(m->procedures().procs.size());
        }
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_LoadProjectAndProcedures)->Unit(benchmark::kMillisecond);

} // namespace
