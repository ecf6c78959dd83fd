#include "engine.h"

#include "blockcheck.h"
#include "codecursor.h"
#include "library.h"
#include "recordcache.h"
#include "records.h"
#include "scripttext.h"

#include <runtime/app.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>
#include <runtime/strings.h>

namespace script {

namespace {

// A piece whose lines define Subs: a restart must not read it again.
bool definesSubs(const QString &piece)
{
    for (const QString &line : piece.split(u'\t')) {
        const QString u = vb::UCase(line.trimmed());
        if (u.contains(QLatin1String("END SUB")) && !u.contains(u'"'))
            return true;
    }
    return false;
}

} // namespace

void appendText(QString &to, QStringView text)
{
    if (to.size() + text.size() > kMaxTextLength)
        vb::raiseError(14);
    to += text;
}

Engine::Engine(ErrorBox *errorBox, EngineHooks hooks)
    : m_errorBox(errorBox), m_hooks(std::move(hooks)), m_records(std::make_unique<RecordCache>())
{
    registerCoreBuiltins();
    registerCoreStatements();
    registerLibrary(*this);
}

Engine::~Engine() = default;

void Engine::resetRun()
{
    EngineState fresh;
    fresh.bExit = m_st.bExit;
    fresh.sParams = m_st.sParams;
    fresh.running = m_st.running;
    fresh.nestDepth = m_st.nestDepth; // a nested engine (SCRIPTRUN) starts from its caller's depth
    fresh.scriptName = m_st.scriptName;
    fresh.sObjIndex = m_st.sObjIndex;
    fresh.objects = std::move(m_st.objects);
    fresh.oMarlet = std::move(m_st.oMarlet);
    m_st = std::move(fresh);
    m_subPositions.clear();
    m_bodies.clear();
    for (const auto &[name, value] : m_common)
        m_st.vars.addConstant(u'$' + name, value);
}

void Engine::addCommonConstant(const QString &name, const QString &value)
{
    m_common.append({vb::UCase(name), value});
    m_st.vars.addConstant(u'$' + vb::UCase(name), value);
}

bool Engine::runPieces(const QStringList &given)
{
    if (m_st.running)
        return false;
    RunningGuard running(m_st.running);
    resetRun();
    QStringList pieces = given;
    for (QString &piece : pieces)
        piece.replace(QStringLiteral("\r\n"), QStringLiteral("\t")).replace(u'\n', u'\t');
    if (!checkBlocks(pieces))
        return true;
    qsizetype restartAt = 0;
    for (qsizetype i = 0; i < pieces.size();) {
        const QString &piece = pieces[i];
        RunCode(piece);
        if (m_st.bStop)
            return true;
        if (m_st.iJumpState == 0 && definesSubs(piece))
            restartAt = i + 1;
        const bool last = i + 1 == pieces.size();
        if (m_st.iJumpState == 2 || (last && m_st.iJumpState == 3)) {
            m_st.translator.reset();
            m_st.iDepth = 0;
            m_st.iJumpState = 1;
            i = restartAt;
            continue;
        }
        ++i;
    }
    reportUnfinishedBlocks();
    return true;
}

void Engine::reportUnfinishedBlocks()
{
    const QList<TranslatorState::OpenBlock> &open = m_st.translator.openBlocks;
    if (m_st.iJumpState > 0) {
        QString label = m_st.sJumpLabel;
        label.remove(kLabelMark);
        // "_I" & d: the End If (or loop end) of the block at depth d.
        QString digits = label.startsWith(QLatin1String("_I")) ? label.mid(2) : QString();
        if (digits.endsWith(u':'))
            digits.chop(1);
        bool isDepth = false;
        const int depth = digits.toInt(&isDepth);
        if (isDepth && depth >= 1 && depth <= open.size())
            ShowScriptError(openBlockMessage(open[depth - 1]));
        else
            ShowScriptError(QStringLiteral("Label ") + label + QStringLiteral(" not found"));
        return;
    }
    if (!open.isEmpty() && m_st.iDepth == 0)
        ShowScriptError(openBlockMessage(open.last()));
}

bool Engine::checkBlocks(const QStringList &pieces)
{
    const std::optional<BlockProblem> problem = findBlockProblem(pieces);
    if (!problem)
        return true;
    m_st.sWhere = problem->where;
    endRunOnError(problem->message);
    m_st.sWhere.clear();
    return false;
}

void Engine::ShowScriptError(const QString &message)
{
    vb::Screen::setMousePointer(vb::vbDefault);
    const QString listing = formatStatements(m_st.sWhere);
    const QString text = message + QStringLiteral("\r\n") + listing;
    PromptErrorBox promptBox;
    ErrorBox &box = m_errorBox ? *m_errorBox : promptBox;
    const bool ok = box.confirm(text);
    if (!ok)
        m_st.bStop = true;
    else if (!m_st.bExit)
        m_st.bStepMode = true;
}

void Engine::endRunOnError(const QString &message)
{
    vb::Screen::setMousePointer(vb::vbDefault);
    m_st.bStop = true;
    const QString text = message + QStringLiteral("\r\nThe run ends.\r\n") + formatStatements(m_st.sWhere);
    if (m_st.sErrorEnd.isEmpty())
        m_st.sErrorEnd = text;
    PromptErrorBox promptBox;
    ErrorBox &box = m_errorBox ? *m_errorBox : promptBox;
    box.tell(text);
    m_st.bStop = true; // whatever the box did meanwhile
}

QString Engine::resultText() const
{
    try {
        return vb::CStr(m_st.vResult);
    } catch (const std::exception &) {
        return {};
    }
}

QString Engine::TranslateScript(QString &code)
{
    TranslatorHooks hooks{
        [this](const QString &message, const std::optional<QString> &where) {
            if (where)
                m_st.sWhere = *where;
            ShowScriptError(message);
            if (where)
                m_st.sWhere.clear();
        },
        [this] { return m_st.bStop; },
        {}}; // a stray closer goes to the error box as any other error
    Translator translator(m_st.translator, std::move(hooks));
    return translator.translate(code);
}

bool Engine::enterNesting()
{
    if (m_st.nestDepth < kMaxNesting)
        return true;
    endRunOnError(QStringLiteral("Too many nested calls"));
    return false;
}

void Engine::registerStatement(const QString &name, StatementHandler handler, StatementArgs args)
{
    m_statements.insert(vb::UCase(name), {std::move(handler), args});
}

void Engine::registerBuiltin(const QString &name, ArgForm form, BuiltinFunction function)
{
    QString key = vb::UCase(name);
    if (!key.endsWith(u'('))
        key += u'(';
    m_builtins.insert(key, {form, std::move(function)});
    ++m_builtinsVersion;
}

bool Engine::hasBuiltin(const QString &name) const
{
    QString key = vb::UCase(name);
    if (!key.endsWith(u'('))
        key += u'(';
    return m_builtins.contains(key);
}

// --- Variable store services -------------------------------------------------

std::optional<VarEntry> Engine::findVariable(const QString &name, QString *key) const
{
    if (m_st.iDepth > 0) {
        const QString local = name + QStringLiteral("__") + QString::number(m_st.iDepth);
        if (auto e = m_st.vars.find(local)) {
            if (key)
                *key = local;
            return e;
        }
    }
    if (key)
        *key = name;
    return m_st.vars.find(name);
}

// An assignment's target: a declared local before a declared global.
std::optional<VarEntry> Engine::findTarget(const QString &name) const
{
    std::optional<VarEntry> entry;
    if (m_st.iDepth >= 1)
        entry = m_st.vars.findDeclared(name + QStringLiteral("__") + QString::number(m_st.iDepth));
    if (!entry)
        entry = m_st.vars.findDeclared(name);
    return entry;
}

std::optional<vb::Variant> Engine::variable(const QString &name) const
{
    const auto e = findVariable(vb::UCase(name));
    if (!e)
        return std::nullopt;
    return e->declared ? m_st.vars.value(e->slot) : vb::Variant(e->inlineValue);
}

void Engine::ExecuteDim(const QString &text)
{
    if (text.size() < 5) {
        ShowScriptError(text + QStringLiteral(" Operator DIM Error"));
        return;
    }
    QString t = text;
    if (t.endsWith(u':'))
        t.chop(1);
    const QStringList names = vb::UCase(trimBlanks(QStringView(t).mid(4))).split(u',');
    for (const QString &raw : names) {
        QString name = trimBlanks(raw);
        if (name.isEmpty())
            break;
        if (m_st.iDepth >= 1)
            name += QStringLiteral("__") + QString::number(m_st.iDepth);
        const auto existing = m_st.vars.find(name);
        if (!existing) {
            if (name.contains(QStringLiteral("()"))) {
                const int arrayNo = m_st.arrays.handOut();
                m_st.vars.declare(name.replace(QStringLiteral("()"), QStringLiteral("(")), vb::Variant(arrayNo));
            } else {
                m_st.vars.declare(name, vb::Variant::integer(0));
            }
        } else if (existing->declared) {
            m_st.vars.setValue(existing->slot, vb::Variant::integer(0));
        }
    }
}

void Engine::StoreIntoScriptArray(long arrayNo, long index)
{
    switch (m_st.arrays.store(arrayNo, index, m_st.vResult)) {
    case ScriptArrays::Store::Ok:
        break;
    case ScriptArrays::Store::BadArray:
        ShowScriptError(QStringLiteral("You can use only 20 arrays."));
        break;
    case ScriptArrays::Store::IndexTooLarge:
        ShowScriptError(QStringLiteral("Array index is too large (above 1000000)."));
        break;
    }
}

QString Engine::AccessScriptArray(long arrayNo, const QString &request)
{
    if (!ScriptArrays::validNumber(arrayNo)) {
        ShowScriptError(QStringLiteral("Index is out of bounds."));
        return {};
    }
    if (request == QLatin1String("UBOUND"))
        return QString::number(m_st.arrays.upperBound(arrayNo));
    if (request == QLatin1String("ERASE")) {
        m_st.arrays.erase(arrayNo);
        return {};
    }
    long index = 0;
    try {
        if (vb::IsNumeric(vb::Variant(request)))
            index = vb::CLng(vb::Variant(request));
    } catch (const std::exception &) {
        index = 0;
    }
    if (index < 1) {
        ShowScriptError(QStringLiteral("Array's Index Error."));
        return {};
    }
    try {
        return vb::CStr(m_st.arrays.element(arrayNo, index));
    } catch (const std::exception &) {
        return {};
    }
}

void Engine::ExecuteGetParams(const QString &names)
{
    if (names.isEmpty() || m_st.sParams.isEmpty())
        return;
    QString values = m_st.sParams;
    values.replace(kValueSep, QChar(1));
    values += QChar(1);
    if (values.startsWith(QChar(1)))
        values.remove(0, 1);
    for (const QString &raw : names.split(u',')) {
        const QString name = vb::UCase(trimBlanks(raw));
        if (name.isEmpty())
            continue;
        const qsizetype end = values.indexOf(QChar(1));
        if (end < 0)
            continue; // no value left: the variable keeps its own
        const QString value = values.left(end);
        values.remove(0, end + 1);
        std::optional<VarEntry> e;
        if (m_st.iDepth >= 1)
            e = m_st.vars.findDeclared(name + QStringLiteral("__") + QString::number(m_st.iDepth));
        if (!e)
            e = m_st.vars.findDeclared(name);
        if (e && e->slot > 0)
            m_st.vars.setValue(e->slot, vb::Variant(value));
    }
}

QString Engine::ExtractQuotedArgument(QString &list)
{
    if (list.isEmpty())
        return {};
    const qsizetype p = list.indexOf(kValueSep);
    if (p >= 0) {
        const QString result = list.left(p);
        const QString rest = list.mid(p);
        if (rest.size() == 1) {
            list = result;
            return {};
        }
        list = rest;
        return result;
    }
    bool inQuote = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'"')
            inQuote = !inQuote;
        else if (!inQuote && QStringView(u":,) \r\n").contains(c)) {
            const QString result = list.left(i);
            list = list.mid(i);
            return result;
        }
    }
    return {};
}

} // namespace script
