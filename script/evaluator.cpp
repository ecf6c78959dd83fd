// The expression evaluator: reduces the innermost bracket group or the
// operation of highest priority, evaluates it flat, writes the value back in
// the place of "{}" and goes on until nothing is left.

#include "engine.h"
#include "reduction.h"

#include "numbers.h"
#include "records.h"
#include "scripttext.h"
#include "valuequote.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <cmath>
#include <runtime/strings.h>

namespace script {

const QString kPlaceholder = QStringLiteral("{}");

// Built in one allocation.
QString spliced(const QString &s, qsizetype from, qsizetype to, QStringView insert)
{
    to = qBound<qsizetype>(from, to, s.size());
    QString out;
    out.reserve(s.size() - (to - from) + insert.size());
    out.append(QStringView(s).left(from));
    out.append(insert);
    out.append(QStringView(s).mid(to));
    return out;
}

namespace {

// Skips a value quoted with Chr(4) starting at i; an unmatched quote runs to the end.
qsizetype skipValueQuote(const QString &s, qsizetype i)
{
    const qsizetype close = s.indexOf(kValueQuote, i + 1);
    return close < 0 ? s.size() : close;
}

// Priority of the operator at i ("<*>9</>9<\>9<+>8<&>8<->8<<>7<>>7<=>7< AND >6< OR >5<,>1").
int priorityAt(const QString &s, qsizetype i)
{
    switch (s[i].unicode()) {
    case '*': case '/': case '\\': return 9;
    case '+': case '&': case '-': return 8;
    case '<': case '>': case '=': return 7;
    case ',': return 1;
    case ' ':
        if (vb::UCase(s.mid(i, 4)) == QLatin1String(" OR "))
            return 5;
        if (vb::UCase(s.mid(i, 5)) == QLatin1String(" AND "))
            return 6;
        return -1;
    default: return -1;
    }
}

// Walks left from i over quoted text to the previous operator character.
qsizetype walkLeft(const QString &s, qsizetype i)
{
    while (i >= 0) {
        const QChar c = s[i];
        if (c == u'"' || c == kValueQuote) {
            const qsizetype open = s.lastIndexOf(c, i - 1);
            i = open < 0 ? -1 : open - 1;
            continue;
        }
        if (isOperatorAt(s, i))
            return i;
        --i;
    }
    return -1;
}

qsizetype walkRight(const QString &s, qsizetype i)
{
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            i = close < 0 ? s.size() : close + 1;
            continue;
        }
        if (c == kValueQuote) {
            i = skipValueQuote(s, i) + 1;
            continue;
        }
        if (isOperatorAt(s, i))
            return i;
        ++i;
    }
    return s.size();
}

struct BracketScan {
    bool seen = false;
    int depth = 0, maxDepth = 0;
    qsizetype open = -1, close = -1;
    bool opFlag = false;
    int high = -1, low = 100;
    qsizetype highPos = -1;
};

BracketScan scanExpression(const QString &s)
{
    BracketScan b;
    bool inQuote = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            inQuote = !inQuote;
        } else if (inQuote) {
            continue;
        } else if (c == kValueQuote) {
            i = skipValueQuote(s, i);
        } else if (c == u'(') {
            b.seen = true;
            if (++b.depth > b.maxDepth) {
                b.maxDepth = b.depth;
                b.open = i;
                b.close = -1;
                b.opFlag = false;
            }
        } else if (c == u')') {
            if (b.depth == b.maxDepth && b.close < 0)
                b.close = i;
            if (--b.depth < 0)
                break;
        } else if (b.seen) {
            // Only the group chosen, up to its ")": a later group of the same
            // depth says nothing about it.
            if (b.depth == b.maxDepth && b.close < 0 && !b.opFlag && i >= b.open + 2 && isOperatorAt(s, i))
                b.opFlag = true;
        } else if (i >= 1 && isOperatorAt(s, i)) {
            const int p = priorityAt(s, i);
            if (p >= 0) {
                b.low = qMin(b.low, p);
                if (p > b.high) {
                    b.high = p;
                    b.highPos = i;
                }
            }
        }
    }
    return b;
}

} // namespace

qsizetype findPlaceholder(const QString &s)
{
    bool inQuote = false;
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"')
            inQuote = !inQuote;
        else if (inQuote)
            continue;
        else if (c == kValueQuote)
            i = skipValueQuote(s, i);
        else if (c == u'{' && s[i + 1] == u'}')
            return i;
    }
    return -1;
}

bool hasAmpersandOutsideQuotes(const QString &s)
{
    bool inQuote = false;
    for (QChar c : s) {
        if (c == u'"')
            inQuote = !inQuote;
        else if (!inQuote && c == u'&')
            return true;
    }
    return false;
}

// The reduction step depends on the text alone: it is kept per text (a text
// with unbalanced brackets shows its error every time).
QString Engine::extractSubExpression(QString &s)
{
    if (s.isEmpty())
        return {};
    auto it = m_extractCache.constFind(s);
    if (it == m_extractCache.cend()) {
        auto step = extractOnce(s);
        if (!step) {
            ShowScriptError(QStringLiteral("Bad expression"));
            s.clear();
            return {};
        }
        if (m_extractCache.size() > 4096)
            m_extractCache.clear();
        it = m_extractCache.insert(s, {std::move(step->first), std::move(step->second)});
    }
    s = it->rest;
    return it->piece;
}

// One reduction step of s: the part taken out and the text left; nothing for
// unbalanced brackets.
std::optional<std::pair<QString, QString>> Engine::extractOnce(const QString &text, bool *shortPiece)
{
    QString s = text;
    const auto done = [&s](QString piece) { return std::make_pair(std::move(piece), s); };
    const BracketScan b = scanExpression(s);
    if (b.seen) {
        if (b.close <= b.open)
            return std::nullopt;
        const QString piece = trimBlanks(QStringView(s).mid(b.open + 1, b.close - b.open - 1));
        // A "(" opening the text, or after an operator or another "(", is a
        // plain bracket; after a name it opens a call.
        if (b.open == 0 || isEvalOperator(s[b.open - 1]) || s[b.open - 1] == u'(') {
            s = spliced(s, b.open, b.close + 1, kPlaceholder);
            return done(piece);
        }
        if (b.opFlag) {
            s = spliced(s, b.open + 1, b.close, kPlaceholder);
            return done(piece);
        }
        qsizetype start = b.open - 1;
        while (start >= 0 && s[start] != u')' && s[start] != u'(' && !isEvalOperator(s[start]))
            --start;
        ++start;
        const QString call = s.mid(start, b.close - start + 1);
        s = spliced(s, start, b.close + 1, kPlaceholder);
        return done(call);
    }
    if (b.highPos < 0 || b.high == b.low) {
        const QString whole = s;
        s.clear();
        return done(whole);
    }
    const qsizetype start = walkLeft(s, b.highPos - 1) + 1;
    qsizetype opEnd = b.highPos;
    if (s[b.highPos] == u' ')
        opEnd = b.highPos + (b.high == 5 ? 3 : 4);
    else if ((s[b.highPos] == u'<' || s[b.highPos] == u'>') && b.highPos + 1 < s.size() && s[b.highPos + 1] == u'=')
        opEnd = b.highPos + 1;
    const qsizetype end = walkRight(s, opEnd + 1);
    if (end - start < 3) {
        if (shortPiece)
            *shortPiece = true;
        return done({});
    }
    const QString piece = s.mid(start, end - start);
    s = spliced(s, start, end, kPlaceholder);
    return done(piece);
}

// A value as it is written back: Boolean and number texts as they are, other
// texts between value quotes.
QString Engine::writtenValue(const QString &value, bool stringMode, bool &booleanResult)
{
    if ((value.size() == 4 && value == QLatin1String("True")) || (value.size() == 5 && value == QLatin1String("False"))) {
        if (!stringMode)
            booleanResult = true;
        return value;
    }
    if (!isNumberText(value))
        return valueQuoted(value);
    return value;
}

void Engine::writeBack(QString &text, bool stringMode, bool &booleanResult)
{
    const QString value = writtenValue(resultText(), stringMode, booleanResult);
    const qsizetype at = findPlaceholder(text);
    if (at >= 0)
        text = spliced(text, at, at + 2, value);
}

bool Engine::isNumberText(const QString &text)
{
    // A comma would later be split as an operator: such text stays quoted.
    if (text.isEmpty() || text.contains(u','))
        return false;
    if (!isScriptNumber(text))
        return false;
    return text.size() == 1 || text.back().isDigit();
}

std::shared_ptr<const ExprPlan> Engine::planFor(const QString &text)
{
    auto it = m_plans.constFind(text);
    if (it == m_plans.cend()) {
        auto plan = std::make_shared<ExprPlan>();
        const BracketScan b = scanExpression(text);
        plan->flat = !b.seen && (b.highPos < 0 || b.high == b.low);
        // Each reduction step copies the text: deep nesting would cost the
        // square of its depth.
        plan->tooDeep = b.maxDepth > kMaxBracketDepth;
        if (plan->flat)
            plan->tokens = flatTokens(text);
        else if (!plan->tooDeep)
            plan->reduction = readReducePlan(text);
        if (m_plans.size() > 4096)
            m_plans.clear();
        it = m_plans.insert(text, std::move(plan));
    }
    return *it;
}

// A text without brackets whose operators share one priority is evaluated
// flat at once: the same as reducing it, without scanning it twice.
bool Engine::evaluatePlanned(const ExprPlan &plan, const QString &text)
{
    if (plan.tooDeep) {
        ShowScriptError(QStringLiteral("Too many nested brackets in an expression"));
        return true;
    }
    if (!plan.flat) {
        if (plan.reduction && m_plansOn)
            return followReducePlan(*plan.reduction);
        return reduceExpression(text);
    }
    m_st.bNot = false;
    return evaluateTokens(plan.tokens);
}

bool Engine::EvaluateExpression(const QString &text)
{
    if (text.isEmpty() || m_st.bStop)
        return reduceExpression(text);
    const auto plan = planFor(text);
    return evaluatePlanned(*plan, text);
}

bool Engine::evaluateWithPlan(std::shared_ptr<const ExprPlan> &plan, const QString &text)
{
    if (text.isEmpty() || m_st.bStop)
        return reduceExpression(text);
    if (!plan)
        plan = planFor(text);
    // The record holding the plan stays alive while it runs, and its plan once set stays.
    return evaluatePlanned(*plan, text);
}

bool Engine::reduceExpression(const QString &text)
{
    Reduction r;
    r.s = text;
    r.stringMode = hasAmpersandOutsideQuotes(text);
    // As for the steps of a piece: a round takes an operator or a bracket pair.
    r.maxRounds = int(std::min<qsizetype>(text.size() + 1, kMaxReductionRounds));
    return continueReduction(r, false);
}

// The step-by-step reduction, from the top of a round or (inInner) from the
// inner loop of the current round. A round that gives back the text it started
// from leaves that text to the flat evaluation; a text seen again at a later
// round would never end: the expression is bad.
bool Engine::continueReduction(Reduction &r, bool inInner)
{
    QString checkpoint;
    int nextCheckpoint = r.round + 1;
    for (; inInner || (!r.s.isEmpty() && !m_st.bStop); ++r.round) {
        const QString before = inInner ? QString() : r.s;
        if (!inInner) {
            if (r.round >= r.maxRounds || r.s == checkpoint)
                return badExpression(r);
            if (r.round == nextCheckpoint) {
                checkpoint = r.s;
                nextCheckpoint *= 2;
            }
            r.piece = extractSubExpression(r.s);
        }
        inInner = false;
        QString sub;
        if (!reducePiece(r, sub))
            return badExpression(r);
        r.outcome = evaluateFlat(sub);
        if (findPlaceholder(r.s) < 0)
            break;
        if (r.s.size() < 3) {
            r.s.clear();
            break;
        }
        writeBack(r.s, r.stringMode, r.booleanResult);
        if (r.s == before)
            break; // the piece was one operand (a signed number): the text is flat
    }
    if (!r.s.isEmpty())
        r.outcome = evaluateFlat(r.s);
    if (r.booleanResult)
        m_st.vResult = vb::Variant(r.outcome);
    return r.outcome;
}

// The inner loop of a round: reduces the piece until one flat text (sub) is
// left. A step that gives the piece back unchanged leaves it flat; false when
// the steps would not end.
bool Engine::reducePiece(Reduction &r, QString &sub)
{
    // Each step takes at least one operator or bracket pair out of the piece:
    // more steps than it has characters means the piece grows without end.
    const qsizetype maxSteps = std::min<qsizetype>(r.piece.size() + 1, kMaxReductionRounds);
    for (int steps = 0; !r.piece.isEmpty(); ++steps) {
        const QString before = r.piece;
        sub = extractSubExpression(r.piece);
        if (sub.isEmpty()) { // too short to take apart: the piece is evaluated whole
            sub = r.piece;
            break;
        }
        if (r.piece == kPlaceholder || findPlaceholder(r.piece) < 0)
            break;
        r.outcome = evaluateFlat(sub);
        writeBack(r.piece, r.stringMode, r.booleanResult);
        if (r.piece == before) { // as in the text: evaluated flat
            sub = r.piece;
            break;
        }
        if (steps >= maxSteps)
            return false;
    }
    return true;
}

// Ends a reduction that makes no progress as unbalanced brackets do.
bool Engine::badExpression(Reduction &r)
{
    if (!m_st.bStop)
        ShowScriptError(QStringLiteral("Bad expression"));
    r.s.clear();
    r.piece.clear();
    r.outcome = true;
    return true;
}

} // namespace script
