// The built-in functions and statements that belong to the engine itself.
// Others (text, files, project, dialogs) register through the same tables.

#include "engine.h"

#include "numbers.h"
#include "records.h"

#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/conversions.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>

namespace script {

namespace {

std::optional<QString> same(Engine &, const QStringList &args)
{
    return args.value(0);
}

// FOR(counter, end, step), written by the translator at the head of a For
// loop: a start, end or step that is no number ends the code piece with an
// error, as the counter would otherwise grow as a text and never end.
void checkForLoop(Engine &, const StatementCall &c)
{
    const QString counter = c.arguments.section(u',', 0, 0);
    const QStringList values = c.value.split(kValueSep);
    if (values.size() != 3)
        vb::raiseError(13, QStringLiteral("For %1: the start, end and step must be numbers.").arg(counter));
    static const char *const kParts[] = {"start", "end", "step"};
    for (int i = 0; i < 3; ++i) {
        if (!isScriptNumber(values[i]))
            vb::raiseError(13, QStringLiteral("For %1: the %2 \"%3\" is not a number.")
                                   .arg(counter, QLatin1String(kParts[i]), values[i]));
    }
}

} // namespace

void Engine::registerCoreBuiltins()
{
    registerBuiltin(QStringLiteral("STEP("), ArgForm::One, same);
    registerBuiltin(QStringLiteral("CSTR("), ArgForm::One, same);
    registerBuiltin(QStringLiteral("NOT("), ArgForm::One, [](Engine &e, const QStringList &args) {
        e.state().bNot = !e.state().bNot;
        return std::optional<QString>(args.value(0));
    });
    // VAR(x): the value of the variable named by x's value.
    registerBuiltin(QStringLiteral("VAR("), ArgForm::One, [](Engine &e, const QStringList &args) {
        if (!e.enterNesting())
            return std::optional<QString>(QString());
        NestingGuard nesting(e.m_st.nestDepth);
        QString name = args.value(0);
        return std::optional<QString>(e.EvaluateOperand(name));
    });
    registerBuiltin(QStringLiteral("ERASE("), ArgForm::ArrayName, same);
    registerBuiltin(QStringLiteral("UBOUND("), ArgForm::ArrayName, same);
    registerBuiltin(QStringLiteral("GETPARAMS("), ArgForm::None, [](Engine &e, const QStringList &) {
        return std::optional<QString>(e.state().sParams);
    });
}

void Engine::registerCoreStatements()
{
    registerStatement(QStringLiteral("PUSH"), [](Engine &e, const StatementCall &c) {
        const qsizetype sep = c.value.indexOf(kValueSep);
        if (sep < 0)
            return;
        bool ok = false;
        const int depth = c.value.left(sep).toInt(&ok);
        if (!ok || depth < 0 || depth > kMaxSelectors) {
            e.ShowScriptError(QStringLiteral("Select Case: error"));
            return;
        }
        e.state().sSelectors[depth] = c.value.mid(sep + 1);
    });
    registerStatement(QStringLiteral("FOR"), checkForLoop);
    registerStatement(QStringLiteral("CSTR"), [](Engine &e, const StatementCall &c) {
        e.result() = vb::Variant(c.value);
    });
    registerStatement(QStringLiteral("PRINT"), [](Engine &e, const StatementCall &c) {
        appendText(e.state().sPrint, QString(c.value + QStringLiteral("\r\n")));
    });
    registerStatement(QStringLiteral("PUTPARAMS"), [](Engine &e, const StatementCall &c) {
        e.state().sParams = c.value;
        QString shared = c.value;
        shared.replace(kValueSep, QChar(1));
        QString &target = e.hooks().wizardParams ? *e.hooks().wizardParams : e.m_ownWizardParams;
        target = QChar(1) + shared + QChar(1);
    });
    registerStatement(QStringLiteral("RUN"), [](Engine &e, const StatementCall &) {
        e.state().bRun = true;
        e.state().bStop = true;
    });
    registerStatement(QStringLiteral("MSGBOX"), [](Engine &, const StatementCall &c) {
        vb::MsgBox(c.value, vb::vbExclamation);
    });
    registerStatement(QStringLiteral("SETCLIPBOARD"), [](Engine &, const StatementCall &c) {
        try {
            vb::Clipboard::Clear();
            vb::Clipboard::SetText(c.value);
        } catch (const std::exception &) {
        }
    });
    registerStatement(QStringLiteral("MOUSEPOINTER"), [](Engine &, const StatementCall &c) {
        bool hourglass = false;
        try {
            hourglass = vb::CBool(vb::Variant(c.value));
        } catch (const std::exception &) {
        }
        vb::Screen::setMousePointer(hourglass ? vb::vbHourglass : vb::vbDefault);
    });
}

} // namespace script
