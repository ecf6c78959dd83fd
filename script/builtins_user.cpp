// The built-ins and statements that reach the user and the workshop: MSGBOX(,
// INPUTBOX(, SHOW(, GETCLIPBOARD(, GETCODE(, GETSELSTART(, PUTCODE,
// SETSELSTART, SCRIPTFILE and SCRIPTRUN.

#include "engine.h"
#include "library.h"
#include "records.h"
#include "scripteditor.h"

#include <runtime/clipboard.h>
#include <runtime/conversions.h>
#include <runtime/prompts.h>

#include <QRegularExpression>

namespace script {

namespace {

using Result = std::optional<QString>;

// Line ends of any kind as CR LF.
QString withCrLf(QString text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.replace(lineEnd, QStringLiteral("\r\n"));
}

Result msgBox(Engine &, const QStringList &a)
{
    const int answer = vb::MsgBox(a.value(0), vb::vbOKCancel);
    return answer == vb::vbOK ? QStringLiteral("True") : QStringLiteral("False");
}

Result inputBox(Engine &, const QStringList &a)
{
    return vb::InputBox(a.value(0), a.value(1), a.value(2));
}

Result show(Engine &e, const QStringList &a)
{
    return e.hooks().showPage ? e.hooks().showPage(a.value(0)) : QStringLiteral("0");
}

Result clipboard(Engine &, const QStringList &)
{
    try {
        return withCrLf(vb::Clipboard::GetText());
    } catch (const std::exception &) {
        return QString();
    }
}

Result code(Engine &e, const QStringList &)
{
    return e.hooks().editor ? e.hooks().editor->text() : QString();
}

Result selStart(Engine &e, const QStringList &)
{
    return QString::number(e.hooks().editor ? e.hooks().editor->selStart() : 0);
}

// SCRIPTRUN(name[, values...]): the wizard runs with the values as its
// parameters; values it leaves with PUTPARAMS become this run's parameters.
void scriptRun(Engine &e, const QString &value)
{
    QString own;
    QString &shared = e.hooks().wizardParams ? *e.hooks().wizardParams : own;
    const qsizetype sep = value.indexOf(kValueSep);
    shared.clear();
    if (sep >= 0)
        shared = QString(value.mid(sep) + QChar(1)).replace(kValueSep, QChar(1));
    if (e.state().nestDepth >= kMaxNesting) {
        e.endRunOnError(QStringLiteral("Too many nested calls"));
        return;
    }
    if (e.hooks().runWizardFile) {
        try {
            e.hooks().runWizardFile(e, sep < 0 ? value : value.left(sep));
        } catch (const std::exception &) {
        }
    }
    if (!shared.isEmpty()) {
        e.state().sParams = shared;
        shared.clear();
    }
}

} // namespace

void registerUserBuiltins(Engine &e)
{
    e.registerBuiltin(QStringLiteral("MSGBOX("), ArgForm::One, msgBox);
    e.registerBuiltin(QStringLiteral("INPUTBOX("), ArgForm::List, inputBox);
    e.registerBuiltin(QStringLiteral("SHOW("), ArgForm::One, show);
    e.registerBuiltin(QStringLiteral("GETCLIPBOARD("), ArgForm::None, clipboard);
    e.registerBuiltin(QStringLiteral("GETCODE("), ArgForm::None, code);
    e.registerBuiltin(QStringLiteral("GETSELSTART("), ArgForm::None, selStart);
    e.registerStatement(QStringLiteral("PUTCODE"), [](Engine &en, const StatementCall &c) {
        if (ScriptEditor *editor = en.hooks().editor)
            editor->setText(c.value);
    });
    e.registerStatement(QStringLiteral("SETSELSTART"), [](Engine &en, const StatementCall &c) {
        en.state().bStop = true;
        en.state().bFocus = true;
        if (ScriptEditor *editor = en.hooks().editor)
            editor->select(vb::CLng(vb::Variant(c.value)), 1);
    });
    e.registerStatement(QStringLiteral("SCRIPTRUN"), [](Engine &en, const StatementCall &c) { scriptRun(en, c.value); });
    e.registerStatement(QStringLiteral("SCRIPTFILE"), [](Engine &en, const StatementCall &c) {
        if (ScriptEditor *editor = en.hooks().editor)
            editor->setScriptFile(c.value.isEmpty() ? c.value : scriptFilePath(en, c.value));
    });
}

} // namespace script
