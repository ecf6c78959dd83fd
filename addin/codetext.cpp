#include "codetext.h"

#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>

#include <exception>

namespace addin {

namespace {

constexpr int WithWindowLines = 60;
constexpr int ObjectScanLength = 40;

// The line before its first "'" (a "'" inside a string literal cuts too).
QString cutComment(const QString &line)
{
    const qsizetype quote = line.indexOf(QLatin1Char('\''));
    return quote < 0 ? line : line.left(quote);
}

QString objectAfterWith(const QString &text, qsizetype withPos)
{
    const QString rest = text.mid(withPos + 5) + QLatin1Char(' ');
    const QString scanned = rest.left(ObjectScanLength);
    qsizetype end = -1;
    for (qsizetype i = 0; i < scanned.size(); ++i) {
        if (scanned[i] == QLatin1Char(' ') || scanned[i] == QLatin1Char(':')) {
            end = i;
            break;
        }
    }
    return end < 0 ? rest : rest.left(end);
}

} // namespace

QString GetWithObject(const LineReader &lines, int line)
{
    if (line < 1 || !lines)
        return {};
    try {
        const int last = qMax(1, line - WithWindowLines + 1);
        for (int n = line; n >= last; --n) {
            const QString text = cutComment(lines(n));
            const qsizetype withPos = text.indexOf(QLatin1String("With "));
            if (withPos >= 0)
                return objectAfterWith(text, withPos);
        }
    } catch (const std::exception &) {
        return {};
    }
    return {};
}

QString GetWithObject(vbide::VBComponent *component, int line)
{
    vbide::CodeModule *module = component ? component->CodeModule() : nullptr;
    if (!module)
        return {};
    return GetWithObject([module](int n) { return module->Lines(n, 1); }, line);
}

QString CollapseSpaces(QString &s)
{
    while (s.contains(QLatin1String("  "))) {
        s.replace(QLatin1String("   "), QLatin1String(" "));
        s.replace(QLatin1String("  "), QLatin1String(" "));
    }
    return s;
}

QString ProjectDataFileName(const QString &projectFileName)
{
    if (projectFileName.size() > 4
        && projectFileName.right(4).toUpper() == QLatin1String(".VBP"))
        return projectFileName.chopped(4) + QLatin1String(".tvd");
    return {};
}

QString GetProjectDataFileName(const std::function<QString()> &activeProjectFileName)
{
    if (!activeProjectFileName)
        return {};
    try {
        return ProjectDataFileName(activeProjectFileName());
    } catch (const std::exception &) {
        return {};
    }
}

QString activeProjectFileName(const vbide::VBE *vbe)
{
    const vbide::VBProject *project = vbe ? vbe->ActiveVBProject() : nullptr;
    if (!project)
        vb::raiseError(91);
    return project->FileName();
}

QString GetProjectDataFileName(const vbide::VBE *vbe)
{
    return GetProjectDataFileName([vbe] { return activeProjectFileName(vbe); });
}

} // namespace addin
