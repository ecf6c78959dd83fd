// What RunCode does with a record after the control dispatch: output records,
// array element assignments, statements with arguments, keyword records,
// assignments and the records left over.

#include "engine.h"

#include "library.h"

#include "numbers.h"
#include "recordcache.h"
#include "records.h"
#include "run.h"
#include "scripttext.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <algorithm>
#include <utility>
#include <runtime/strings.h>

namespace script {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isNumericText(const QString &text)
{
    return isScriptNumber(text);
}

} // namespace

void Engine::outputRecord(const QString &statement)
{
    QString rest = statement.mid(1);
    while (!rest.isEmpty()) {
        const qsizetype before = rest.size();
        const QString piece = splitStatementArgs(rest, true);
        if (piece.isEmpty())
            break;
        EvaluateExpression(piece);
        if (m_st.bStop)
            return;
        appendText(m_st.sOutput, resultText());
        if (rest.size() >= before)
            break;
    }
}

// NAME(index)=value for a declared script array; false when it is none.
bool Engine::arrayAssignment(const Record &r)
{
    const QString &s = r.statement;
    const qsizetype close = s.indexOf(QStringLiteral(")="), r.pp - 1);
    if (close < 0)
        return false;
    const qsizetype quote = s.indexOf(u'"');
    if (quote >= 0 && quote <= close)
        return false;
    const qsizetype open = s.indexOf(u'(');
    const QString name = vb::UCase(s.left(open));
    const auto slot = arraySlot(name + u'(');
    if (!slot)
        return false;
    const long arrayNo = vb::CLng(m_st.vars.value(*slot));
    const QString valueText = trimBlanks(QStringView(s).mid(close + 2));
    EvaluateExpression(s.mid(open + 1, close - open - 1));
    const QString index = resultText();
    if (!isNumericText(index)) {
        ShowScriptError(name + QStringLiteral(" Array index is not numeric."));
        return true;
    }
    if (vb::CDbl(vb::Variant(index)) > double(ScriptArrays::kMaxIndex)) {
        ShowScriptError(name + QStringLiteral(" Array index is too large (above 1000000)."));
        return true;
    }
    const long number = vb::CLng(vb::Variant(index));
    if (number < 1 || valueText.size() < 2) {
        ShowScriptError(name + QStringLiteral(" Bad expression."));
        return true;
    }
    EvaluateExpression(valueText);
    StoreIntoScriptArray(arrayNo, number);
    return true;
}

void Engine::statementWithArgs(Run &run, const Record &r)
{
    if (arrayAssignment(r))
        return;
    const QString &s = r.statement;
    const qsizetype open = s.indexOf(u'(');
    const QString name = vb::UCase(trimBlanks(QStringView(s).left(open)));
    if (name == QLatin1String("IF"))
        return ifRecord(run, r);
    if (name == QLatin1String("ERASE")) {
        EvaluateExpression(s);
        return;
    }
    if (name == QLatin1String("REPLACE") || name == QLatin1String("CREATE"))
        return twoPartStatement(name, s);
    if (name == QLatin1String("SHOWPLAN")) {
        m_st.bShowPlan = true;
        return;
    }
    if (name == QLatin1String("DEBUG")) {
        if (!m_st.bExit) {
            m_st.sWatch = s.mid(6);
            m_st.bStepMode = true;
        }
        return;
    }
    if (name == QLatin1String("WRITE") && s.mid(open + 1, 1) == QLatin1String(")")) {
        if (const auto it = m_statements.constFind(name); it != m_statements.cend())
            it->handler(*this, {name, s, {}, {}});
        return;
    }
    namedStatement(name, s);
}

void Engine::namedStatement(const QString &name, const QString &statement)
{
    QString args = statement.mid(statement.indexOf(u'(') + 1);
    if (args.size() < 2)
        return;
    m_st.vResult = vb::Variant(0);
    if (args[args.size() - 2] == u')')
        args.chop(2);
    if (args.isEmpty())
        ShowScriptError(QStringLiteral("Must be parameter"));
    if (name == QLatin1String("GETPARAMS")) {
        ExecuteGetParams(args);
        return;
    }
    const auto it = m_statements.constFind(name);
    if (it != m_statements.cend() && it->args == StatementArgs::Raw) {
        it->handler(*this, {name, statement, args, {}});
        return;
    }
    EvaluateExpression(args);
    if (m_st.bStop)
        return;
    if (it == m_statements.cend()) {
        ShowScriptError(statement + QStringLiteral(" Unknown Function"));
        return;
    }
    it->handler(*this, {name, statement, args, resultText()});
}

// REPLACE and CREATE: two arguments, each evaluated on its own; the handler
// gets both values joined by Chr(2).
void Engine::twoPartStatement(const QString &name, const QString &statement)
{
    QString rest = statement.mid(statement.indexOf(u'(') + 1);
    if (rest.isEmpty())
        return;
    if (rest.size() >= 2 && rest[rest.size() - 2] == u')')
        rest.chop(2);
    const QString first = splitStatementArgs(rest, false);
    if (first.isEmpty() || trimBlanks(rest).isEmpty()) {
        ShowScriptError(statement + QStringLiteral(" Function parameters error"));
        return;
    }
    EvaluateExpression(first);
    const QString v1 = resultText();
    EvaluateExpression(rest);
    const QString v2 = resultText();
    if (m_st.bStop)
        return;
    const auto it = m_statements.constFind(name);
    if (it == m_statements.cend()) {
        ShowScriptError(statement + QStringLiteral(" Unknown Function"));
        return;
    }
    it->handler(*this, {name, statement, rest, v1 + kValueSep + v2});
}

bool isKeywordRecord(const QString &upper)
{
    static const QLatin1String kKeywords[] = {
        QLatin1String("END CODE:"), QLatin1String("EXIT:"),   QLatin1String("EXIT FOR:"),
        QLatin1String("EXIT WHILE:"), QLatin1String("DEBUG:"), QLatin1String("STOPEX:"),
        QLatin1String("STOP:"),
    };
    return std::any_of(std::begin(kKeywords), std::end(kKeywords), [&upper](QLatin1String k) { return upper == k; });
}

bool Engine::keywordRecord(const QString &upper)
{
    if (upper == QLatin1String("END CODE:")) {
        m_st.bStop = true;
    } else if (upper == QLatin1String("EXIT:")) {
        m_st.bStop = true;
        m_st.bExit = true;
        m_st.sOutput.clear();
    } else if (upper == QLatin1String("EXIT FOR:") || upper == QLatin1String("EXIT WHILE:")) {
        // the translator has written the jump
    } else if (upper == QLatin1String("DEBUG:")) {
        if (!m_st.bExit) {
            m_st.sWatch.clear();
            m_st.bStepMode = true;
        }
    } else if (upper == QLatin1String("STOPEX:") || upper == QLatin1String("STOP:")) {
        try {
            if (m_hooks.showResult)
                m_hooks.showResult(m_st.sOutput, upper == QLatin1String("STOPEX:"));
        } catch (const std::exception &) {
        }
        m_st.bStop = true;
    } else {
        return false;
    }
    return true;
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// n of "NAME=NAME+STEP(n):", n one to nine digits without a leading zero.
std::optional<double> stepOf(const AssignParts &a)
{
    const QString &name = a.name;
    if (!a.plainName || name.isEmpty() || !std::all_of(name.cbegin(), name.cend(), isNameChar))
        return std::nullopt;
    const QString head = name + QStringLiteral("+STEP(");
    const QStringView value(a.valueText);
    if (!value.startsWith(head, Qt::CaseInsensitive) || !value.endsWith(u"):"))
        return std::nullopt;
    const QStringView digits = value.mid(head.size()).chopped(2);
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == u'0'
        || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return double(digits.toInt());
}

// Operands joined by "&" alone (outside quotes): a&b&"c". NAME&(a&b) and
// NAME&a&b give the same text.
bool isAmpersandChain(QStringView value)
{
    bool inQuote = false;
    for (QChar c : value) {
        if (c == u'"')
            inQuote = !inQuote;
        else if (!inQuote && (c == u'(' || c == u')' || (isEvalOperator(c) && c != u'&')))
            return false;
    }
    return !inQuote && !value.isEmpty();
}

AssignParts readAssignment(const QString &statement, int ee)
{
    AssignParts a;
    QString s = statement;
    // A header written after a scan error may point past its statement.
    qsizetype eq = std::min<qsizetype>(ee - 1, s.size());
    if (eq >= 1 && QStringView(u"+-*/&").contains(std::as_const(s)[eq - 1])) { // const: no copy
        // name OP= value: name = name OP (value)
        const QString target = s.left(eq - 1);
        QString value = s.mid(eq + 1);
        if (value.endsWith(u':'))
            value.chop(1);
        if (s[eq - 1] == u'&' && isAmpersandChain(value))
            s = target + QStringLiteral("=") + target + u'&' + value + u':'; // the same without brackets
        else
            s = target + u'=' + target + s[eq - 1] + u'(' + value + QStringLiteral("):");
        eq -= 1;
    }
    // The target's name, upper-cased, without the "=".
    a.name = upperCased(QStringView(s).left(eq));
    a.plainName = !a.name.startsWith(QLatin1String("VAR(")) && !a.name.contains(u'.')
        && a.name != QLatin1String("RESULT");
    a.valueText = s.mid(eq + 1);
    a.statement = s;
    a.eq = eq;
    a.stepBy = stepOf(a);
    return a;
}

} // namespace

void Engine::assignment(const Record &r)
{
    if (!r.info->assign)
        r.info->assign = readAssignment(r.statement, r.ee);
    const AssignParts &parts = *r.info->assign; // set once: a nested run leaves it as it is
    if (parts.plainName)
        return assignVariable(r, parts);
    const QString &s = parts.statement;
    const qsizetype eq = parts.eq;
    QString name = parts.name;
    if (name.startsWith(QLatin1String("VAR("))) {
        const QString target = u'_' + name + u'=';
        QString inner = target.mid(5, target.indexOf(u')') - 5);
        name = vb::UCase(EvaluateOperand(inner));
    }
    const QString &valueText = parts.valueText;
    QString property;
    std::optional<VarEntry> entry;
    if (name.contains(u'.')) {
        const qsizetype dot = s.indexOf(u'.');
        QString part = s.left(dot);
        m_st.bQuietLookup = true;
        QString component = EvaluateOperand(part);
        m_st.bQuietLookup = false;
        if (component.isEmpty())
            component = s.left(dot);
        property = component + s.mid(dot, eq - dot);
    } else if (name != QLatin1String("RESULT")) {
        if (name.constData() == parts.name.constData()) // the name as written (no VAR indirection)
            entry = lookUp(r.info->assign->target, [&] { return findTarget(name); });
        else
            entry = findTarget(name);
        if (!entry) {
            ShowScriptError(r.statement + QStringLiteral(" Unknown Variable"));
            return;
        }
    }
    if (!assignedValue(r.statement, valueText, &r.info->assign->plan))
        return;
    if (!property.isEmpty()) {
        if (m_hooks.setDesignerProperty)
            m_hooks.setDesignerProperty(property);
        else
            SetDesignerProperty(*this, property);
    } else if (!entry) {
        m_st.sOutput = resultText();
    } else if (entry->slot > 0) {
        m_st.vars.setValue(entry->slot, m_st.vResult, resultNumber());
    }
}

// NAME=value for a name that is a variable's as it stands.
void Engine::assignVariable(const Record &r, const AssignParts &parts)
{
    const auto &entry = lookUp(r.info->assign->target, [&] { return findTarget(parts.name); });
    if (!entry) {
        ShowScriptError(r.statement + QStringLiteral(" Unknown Variable"));
        return;
    }
    const int slot = entry->slot; // the look-up may be made anew while the value is evaluated
    if (parts.stepBy && addStep(*r.info->assign, slot))
        return;
    if (parts.valueText.size() >= 2 && parts.valueText[0] != u'[' && copyVariable(*r.info->assign, slot))
        return;
    if (parts.valueText.size() >= 2 && parts.valueText[0] != u'[' && appendInPlace(*r.info->assign, slot))
        return;
    if (!assignedValue(r.statement, parts.valueText, &r.info->assign->plan))
        return;
    if (slot > 0)
        m_st.vars.setValue(slot, m_st.vResult, resultNumber());
}

// A For loop's step: the evaluation of NAME+STEP(n) adds n to the number
// NAME's text reads as, giving the sum's text; done here without evaluating.
// False (nothing done) when the evaluation could go otherwise.
bool Engine::addStep(AssignParts &parts, int slot)
{
    if (m_st.bStop || !m_plansOn || slot <= 0)
        return false;
    const auto &source = lookUp(parts.source, [&] { return findVariable(parts.name); });
    if (!source || !source->declared || source->slot != slot)
        return false;
    const QString *text = m_st.vars.keptText(slot);
    if (!text)
        return false;
    KnownNumber number = m_st.vars.knownNumber(slot);
    const bool wasRead = number.isRead();
    const auto value = number.get(*text);
    if (!wasRead)
        m_st.vars.rememberNumber(slot, *text, number);
    if (!value)
        return false;
    const double sum = *value + *parts.stepBy;
    m_st.bNot = false;
    m_st.vResult = vb::Variant(scriptNumberText(sum));
    m_st.vars.setValue(slot, m_st.vResult, KnownNumber::ofWritten(sum));
    return true;
}

// NAME=OTHER for a declared variable OTHER whose text is kept: that text, as
// the evaluation of the one operand gives it. False (nothing done) otherwise.
bool Engine::copyVariable(AssignParts &parts, int slot)
{
    if (m_st.bStop || slot <= 0)
        return false;
    if (!parts.plan)
        parts.plan = planFor(parts.valueText);
    const ExprPlan &plan = *parts.plan; // the record holding it stays alive meanwhile
    if (!plan.flat || plan.tooDeep || plan.tokens.size() != 1)
        return false;
    const FlatToken &t = plan.tokens.front();
    if (t.kind != FlatToken::Kind::Variable || t.andOr || !t.last)
        return false;
    try {
        const auto &e = lookUp(t.lookup, [&] { return findVariable(t.known); });
        const QString *text = e && e->declared ? m_st.vars.keptText(e->slot) : nullptr;
        if (!text)
            return false;
        const KnownNumber number = m_st.vars.knownNumber(e->slot);
        m_st.bNot = false;
        m_st.vResult = vb::Variant(*text);
        m_st.vars.setValue(slot, m_st.vResult, number);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

namespace {

// NAME&a&b...: a variable followed by operands joined by "&" alone, none of
// which runs script code or toggles the NOT flag.
bool isAppendChain(const QList<FlatToken> &tokens)
{
    if (tokens.size() < 2 || tokens.front().kind != FlatToken::Kind::Variable)
        return false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const FlatToken &t = tokens[i];
        const bool last = i == tokens.size() - 1;
        if (t.andOr || (last ? !t.last || !t.opWord.isEmpty() : t.opWord != QLatin1String("&")))
            return false;
        if (i > 0 && t.kind != FlatToken::Kind::Constant && t.kind != FlatToken::Kind::Variable)
            return false;
    }
    return true;
}

} // namespace

// NAME=NAME&a&b...: the pieces appended to NAME's text where it lies, so that
// a text built line by line costs what its lines cost (the evaluation would
// copy the whole text each time). False (nothing done) when the evaluation
// could go otherwise.
bool Engine::appendInPlace(AssignParts &parts, int slot)
{
    if (m_st.bStop || !m_plansOn || slot <= 0)
        return false;
    if (!parts.plan)
        parts.plan = planFor(parts.valueText);
    const ExprPlan &plan = *parts.plan; // the record holding it stays alive meanwhile
    if (!plan.flat || plan.tooDeep || !isAppendChain(plan.tokens))
        return false;
    const FlatToken &head = plan.tokens.front();
    const auto &e = lookUp(head.lookup, [&] { return findVariable(head.known); });
    if (!e || !e->declared || e->slot != slot || !m_st.vars.keptText(slot))
        return false;
    const QString tail = joinedOperands(plan.tokens, 1); // constants and variables: no code runs
    const QString *text = m_st.vars.keptText(slot);
    if (text && text->size() + tail.size() > kMaxTextLength)
        vb::raiseError(14);
    m_st.bNot = false;
    m_st.vResult = vb::Variant(); // its share of the text goes before the append
    m_st.vResult = vb::Variant(m_st.vars.appendText(slot, tail));
    return true;
}

// The value of an assignment into vResult: a text block or an expression.
bool Engine::assignedValue(const QString &statement, const QString &valueText,
                           std::shared_ptr<const ExprPlan> *plan)
{
    if (valueText.size() < 2) {
        ShowScriptError(statement + QStringLiteral(" Error operation"));
        return false;
    }
    if (valueText[0] == u'[' && valueText[1] == u'[') {
        const qsizetype end = valueText.indexOf(QStringLiteral("]]"));
        if (end < 0) {
            ShowScriptError(QStringLiteral("There are not ]] brackets"));
            return false;
        }
        m_st.vResult = vb::Variant(valueText.mid(2, end - 2).replace(u'\t', kCrLf));
        return true;
    }
    m_st.vResult = vb::Variant(0);
    if (plan)
        evaluateWithPlan(*plan, valueText);
    else
        EvaluateExpression(valueText);
    return true;
}

void Engine::otherRecord(Run &run, const QString &statement)
{
    static constexpr QStringView kActive = u"\x02+-=()*/ ";
    const bool active = std::any_of(statement.cbegin(), statement.cend(),
                                    [](QChar c) { return kActive.contains(c); });
    if (!active)
        return;
    if (statement.size() > 3 && (statement.endsWith(QLatin1String("++:")) || statement.endsWith(QLatin1String("--:")))) {
        const QString name = statement.left(statement.size() - 3);
        QString text = name + u'=' + name + statement[statement.size() - 3] + QStringLiteral("1:");
        run.code.prepend(TranslateScript(text));
        return;
    }
    ShowScriptError(statement + QStringLiteral(" *** Unknown function ***"));
}

} // namespace script
