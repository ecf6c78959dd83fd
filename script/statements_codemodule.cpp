// The statements and built-ins that read and change code through the IDE:
// REPLACELINE, FINDLINE(, DECLARATION(, PROCLINES(, CODELINES(, READCODE(,
// DELETECODE, GOCODELINE, INSERTCODE, WRITE, OPEN and REPLACE.

#include "engine.h"
#include "ide.h"
#include "library.h"
#include "numbers.h"
#include "records.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>
#include <vbide/vbe.h>

namespace script {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

enum class Query { ReplaceLine = 0, Find = 1, Declaration = 2, ProcLines = 3, CountLines = 4 };

// A line number of the arguments: 0 when not given; raises for a text that is no number.
int lineNumber(const QString &piece)
{
    return piece.isEmpty() ? 0 : vb::CLng(vb::Variant(piece));
}

vbide::CodeModule &requireModule(vbide::VBComponent *component)
{
    vbide::CodeModule *module = codeModuleOf(component);
    if (!module)
        vb::raiseError(91);
    return *module;
}

// What a statement says of a component that the active project does not
// hold (for Me: of no component selected).
QString noComponent(const QString &name)
{
    if (isMe(name))
        return QStringLiteral("No component is selected.");
    return QStringLiteral("The active project has no component named %1.").arg(name);
}

// READCODE, DELETECODE, INSERTCODE and WRITE on a component the project does
// not hold do nothing: `nothingDone` says so ("Nothing was deleted.").
[[noreturn]] void missingComponent(const QString &name, const QString &nothingDone)
{
    vb::raiseError(9, noComponent(name) + u' ' + nothingDone);
}

// The component a changing statement names: empty and Me the selected one;
// raises when there is none.
vbide::VBComponent &changedComponent(Engine &e, const QString &name, const QString &nothingDone)
{
    const bool me = name.isEmpty() || isMe(name);
    vbide::VBComponent *component = me ? selectedComponent(e) : namedComponent(e, name);
    if (!component)
        missingComponent(me ? QStringLiteral("ME") : name, nothingDone);
    return *component;
}

// What a query on a component without a code module says: which component
// is missing, or the reason for one that holds no code.
QString withoutCode(const vbide::VBComponent *component, const QString &name, Query mode)
{
    if (!component)
        return noComponent(name) + (mode == Query::ReplaceLine ? QStringLiteral(" No line was replaced.") : QString());
    return name + kCrLf + QStringLiteral("The component has no code (a resource file or a related document).");
}

QString procedureLines(const vbide::CodeModule &module, const QString &procedure)
{
    vbide::ProcKind kind = vbide::ProcKind::Proc;
    if (isScriptNumber(procedure)) {
        try {
            return module.ProcOfLine(lineNumber(procedure), kind);
        } catch (const std::exception &) {
            return QStringLiteral("0");
        }
    }
    int body = 0;
    try {
        body = module.ProcBodyLine(procedure, kind);
    } catch (const std::exception &) {
    }
    if (body == 0)
        return QStringLiteral("0");
    const int count = module.ProcCountLines(procedure, kind);
    const int start = module.ProcStartLine(procedure, kind);
    return QString::number(body) + u'|' + QString::number(start + count - body);
}

void answerQuery(Engine &e, vbide::CodeModule &module, Query mode, int line, const QString &text)
{
    switch (mode) {
    case Query::CountLines:
        e.result() = vb::Variant(module.CountOfLines());
        break;
    case Query::Declaration:
        e.result() = vb::Variant(QString::number(module.CountOfDeclarationLines()));
        break;
    case Query::ReplaceLine:
        module.ReplaceLine(line, text);
        break;
    case Query::Find: {
        const int start = line;
        int column = 1, endLine = -1, endColumn = -1;
        if (module.Find(text, line, column, endLine, endColumn, false, false, true))
            e.result() = vb::Variant(line < start ? 0 : line);
        break;
    }
    case Query::ProcLines:
        if (text.isEmpty())
            vb::raiseError(5, QStringLiteral("There is not the name of procedure."));
        e.result() = vb::Variant(procedureLines(module, text));
        break;
    }
}

// The answer goes to the result register (from 0 in every mode but REPLACELINE).
void QueryCodeModule(Engine &e, const QString &args, Query mode)
{
    if (mode != Query::ReplaceLine)
        e.result() = vb::Variant(0);
    try {
        ArgPieces p = splitPieces(args);
        if (p.first.isEmpty())
            p.first = QStringLiteral("ME");
        int line = 0;
        QString text;
        if (p.count == 3) {
            line = lineNumber(p.second);
            text = p.third;
        } else if (p.count == 2 && mode == Query::ProcLines) {
            text = p.second;
        } else if (p.count == 2) {
            line = lineNumber(p.second);
        }
        line = std::max(line, 1);
        vbide::VBComponent *component = componentOrMe(e, p.first);
        vbide::CodeModule *module = codeModuleOf(component);
        if (!module) {
            if (mode != Query::CountLines)
                e.ShowScriptError(withoutCode(component, p.first, mode));
            return;
        }
        answerQuery(e, *module, mode, line, text);
    } catch (const std::exception &error) {
        if (mode != Query::CountLines)
            e.ShowScriptError(vb::errorDescription(error));
    }
}

// READCODE( and DELETECODE: from the first line to the last, both included.
QString ReadOrDeleteCode(Engine &e, const QString &args, bool bDelete)
{
    try {
        ArgPieces p = splitPieces(args);
        if (p.first.isEmpty())
            p.first = QStringLiteral("ME");
        const int firstLine = std::max(lineNumber(p.second), 1);
        int lastLine = lineNumber(p.third);
        // A name no component has reads nothing: another module's lines would pass for its.
        vbide::CodeModule &module = requireModule(&changedComponent(
            e, p.first, bDelete ? QStringLiteral("Nothing was deleted.") : QStringLiteral("Nothing was read.")));
        if (bDelete && p.count == 3 && lastLine < firstLine)
            vb::raiseError(5, QStringLiteral("DeleteCode: the last line (%1) is before the first line (%2).")
                                  .arg(p.third, QString::number(firstLine)));
        if (lastLine < 1)
            lastLine = module.CountOfLines();
        const int count = std::max(lastLine - firstLine + 1, 0);
        if (bDelete) {
            module.DeleteLines(firstLine, count);
            return {};
        }
        return module.Lines(firstLine, count);
    } catch (const std::exception &error) {
        e.ShowScriptError(vb::errorDescription(error));
        return {};
    }
}

// GOCODELINE: true when the code window went to the line.
bool GoToCodeLine(Engine &e, const QString &args)
{
    try {
        const qsizetype sep = args.indexOf(kValueSep);
        const QString name = sep < 0 ? QStringLiteral("ME") : args.left(sep);
        const int line = std::max(lineNumber(sep < 0 ? args : args.mid(sep + 1)), 1);
        vbide::CodeModule *module = codeModuleOf(componentOrMe(e, name));
        if (!module)
            return false;
        vbide::CodePane *pane = module->CodePane();
        pane->SetSelection(line, 1, line, 1);
        pane->Show();
        return true;
    } catch (const std::exception &error) {
        e.ShowScriptError(vb::errorDescription(error));
        return false;
    }
}

// INSERTCODE(component, text, line) and WRITE(component[, line]) of the output.
void InsertCode(Engine &e, const QString &args, bool bInsert)
{
    try {
        QString name;
        QString text;
        int line = 0;
        if (bInsert) {
            const ArgPieces p = splitPieces(args);
            if (p.count < 3) {
                e.ShowScriptError(QStringLiteral("Syntax error. Use InsertCode(Me,Str,nLin) syntax"));
                return;
            }
            name = p.first;
            text = p.second;
            line = lineNumber(p.third);
        } else {
            const qsizetype sep = args.indexOf(kValueSep);
            name = sep < 0 ? args : args.left(sep);
            line = sep < 0 ? 0 : lineNumber(args.mid(sep + 1));
            text = kCrLf + e.state().sOutput;
        }
        // Empty and Me: the selected component. A name that no component has
        // is refused: the text must not land in another module.
        vbide::CodeModule &module = requireModule(&changedComponent(
            e, name, bInsert ? QStringLiteral("Nothing was inserted.") : QStringLiteral("Nothing was written.")));
        if (line < 1)
            line = module.CountOfLines() + 1;
        module.InsertLines(line, text);
    } catch (const std::exception &error) {
        e.ShowScriptError(vb::errorDescription(error));
    }
}

void OpenComponent(Engine &e, const QString &name)
{
    try {
        vbide::VBProject *project = activeProject(e);
        if (!project)
            vb::raiseError(91);
        vbide::VBComponent *component = namedComponent(e, name);
        if (!component)
            vb::raiseError(9, noComponent(name));
        component->DesignerWindow()->SetFocus();
    } catch (const std::exception &error) {
        e.ShowScriptError(vb::errorDescription(error));
    }
}

// REPLACE(find, new line): the first line of the selected module holding find.
void ReplaceCodeLine(Engine &e, const QString &find, const QString &newLine)
{
    try {
        vbide::CodeModule &module = requireModule(selectedComponent(e));
        int line = 0, column = 1, endLine = -1, endColumn = -1;
        if (module.Find(find, line, column, endLine, endColumn, false, false, false))
            module.ReplaceLine(line, newLine);
    } catch (const std::exception &error) {
        e.ShowScriptError(find + kCrLf + vb::errorDescription(error));
    }
}

void registerQuery(Engine &e, const char *name, Query mode)
{
    e.registerBuiltin(QLatin1String(name), ArgForm::One, [mode](Engine &en, const QStringList &a) {
        QueryCodeModule(en, a.value(0), mode);
        return std::optional<QString>(en.resultText());
    });
}

} // namespace

void registerCodeModuleStatements(Engine &e)
{
    registerQuery(e, "FINDLINE(", Query::Find);
    registerQuery(e, "DECLARATION(", Query::Declaration);
    registerQuery(e, "PROCLINES(", Query::ProcLines);
    registerQuery(e, "CODELINES(", Query::CountLines);
    e.registerBuiltin(QStringLiteral("READCODE("), ArgForm::One, [](Engine &en, const QStringList &a) {
        return std::optional<QString>(ReadOrDeleteCode(en, a.value(0), false));
    });
    e.registerStatement(QStringLiteral("REPLACELINE"), [](Engine &en, const StatementCall &c) {
        QueryCodeModule(en, c.value, Query::ReplaceLine);
    });
    e.registerStatement(QStringLiteral("DELETECODE"), [](Engine &en, const StatementCall &c) {
        ReadOrDeleteCode(en, c.value, true);
    });
    e.registerStatement(QStringLiteral("GOCODELINE"), [](Engine &en, const StatementCall &c) {
        if (GoToCodeLine(en, c.value))
            en.state().bStop = true;
    });
    e.registerStatement(QStringLiteral("INSERTCODE"), [](Engine &en, const StatementCall &c) {
        InsertCode(en, c.value, true);
    });
    e.registerStatement(QStringLiteral("WRITE"), [](Engine &en, const StatementCall &c) {
        InsertCode(en, c.value, false);
    });
    e.registerStatement(QStringLiteral("OPEN"), [](Engine &en, const StatementCall &c) {
        OpenComponent(en, c.value);
    });
    e.registerStatement(QStringLiteral("REPLACE"), [](Engine &en, const StatementCall &c) {
        const qsizetype sep = c.value.indexOf(kValueSep);
        ReplaceCodeLine(en, c.value.left(sep), c.value.mid(sep + 1));
    });
}

} // namespace script
