#include "codetext.h"

#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>

#include <exception>
#include <runtime/strings.h>

namespace addin {

namespace {

constexpr int WithWindowLines = 60;
constexpr int ObjectScanLength = 40;
// VB joins at most 25 physical lines into one logical line.
constexpr int MaxContinuedLines = 25;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// "Rem" at i, followed by a blank or the line's end.
bool remAt(QStringView line, qsizetype i)
{
    return line.mid(i, 3).compare(u"rem", Qt::CaseInsensitive) == 0
        && (i + 3 == line.size() || isBlank(line[i + 3]));
}

// The line (its comment included) ends in the continuation " _".
bool endsContinued(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && isBlank(line[end - 1]))
        --end;
    return end >= 2 && line[end - 1] == u'_' && isBlank(line[end - 2]);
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

qsizetype commentStart(QStringView line)
{
    bool quoted = false;
    bool statementStart = true; // only blanks since the line's start or a ":"
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            quoted = !quoted; // a doubled quote toggles twice
            statementStart = false;
        } else if (quoted || isBlank(c)) {
            continue;
        } else if (c == u'\'') {
            return i;
        } else if (c == u':') {
            statementStart = true;
        } else if (statementStart && remAt(line, i)) {
            return i;
        } else {
            statementStart = false;
        }
    }
    return -1;
}

QString withoutComment(const QString &line)
{
    const qsizetype at = commentStart(line);
    return at < 0 ? line : line.left(at);
}

QString codePart(const QString &line)
{
    QString code = withoutComment(line);
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] != u'"') {
            if (quoted)
                code[i] = u' ';
        } else if (quoted && i + 1 < code.size() && code[i + 1] == u'"') {
            code[i] = code[i + 1] = u' '; // a quote inside the literal
            ++i;
        } else {
            quoted = !quoted;
        }
    }
    return code;
}

bool continuesComment(const LineReader &lines, int line)
{
    if (!lines || line < 2)
        return false;
    try {
        // The lines joined to this one by " _", from the first of them down.
        int first = line;
        while (first > 1 && line - first < MaxContinuedLines && endsContinued(lines(first - 1)))
            --first;
        for (int n = first; n < line; ++n) {
            if (commentStart(lines(n)) >= 0)
                return true; // a comment carried on down to this line
        }
    } catch (const std::exception &) {
    }
    return false;
}

QString codeOfLine(const LineReader &lines, int line)
{
    const QString text = lines(line);
    return continuesComment(lines, line) ? QString() : codePart(text);
}

QString codeOfLine(const vbide::CodeModule &module, int line)
{
    return codeOfLine([&module](int n) { return module.Lines(n, 1); }, line);
}

QString GetWithObject(const LineReader &lines, int line)
{
    if (line < 1 || !lines)
        return {};
    try {
        const int last = qMax(1, line - WithWindowLines + 1);
        for (int n = line; n >= last; --n) {
            const QString text = codePart(lines(n));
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
    return vbide::notesFileOf(projectFileName);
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
