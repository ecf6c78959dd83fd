// The flat evaluation: operands and operators left to right, comparisons
// against the first operand, operations on the running value.

#include "engine.h"

#include "numbers.h"
#include "records.h"
#include "scripttext.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <cmath>
#include <optional>

namespace script {

namespace {



// op is the one-character operator c.
bool isOp(const QString &op, char16_t c)
{
    return op.size() == 1 && op.front() == c;
}

// op is the two-character operator ab.
bool isOp(const QString &op, char16_t a, char16_t b)
{
    return op.size() == 2 && op.front() == a && op.back() == b;
}

// The truth of a text: "True"/"False" or a number; otherwise nothing.
std::optional<bool> truthOf(const QString &text)
{
    // Only a letter that folds to "t" or "f" can start either word.
    const char16_t first = text.isEmpty() ? 0 : text.front().unicode();
    const bool word = first >= 0x80 || first == u't' || first == u'T' || first == u'f' || first == u'F';
    if (word && text.size() == 4 && text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word && text.size() == 5 && text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = scriptNumber(text))
        return *n != 0;
    return std::nullopt;
}

std::optional<double> numberOf(const QString &text)
{
    return scriptNumber(text);
}

QString numberText(double v)
{
    return scriptNumberText(v);
}

// Texts of different length compare as numbers, of equal length as texts.
std::optional<bool> compareTexts(const QString &op, const QString &l, const QString &r)
{
    if (isOp(op, u'='))
        return l == r;
    if (isOp(op, u'<', u'>'))
        return l != r;
    int order = 0;
    if (l.size() != r.size()) {
        const auto a = numberOf(l), b = numberOf(r);
        if (!a || !b)
            return std::nullopt;
        order = *a < *b ? -1 : (*a > *b ? 1 : 0);
    } else {
        order = l.compare(r);
    }
    if (isOp(op, u'<'))
        return order < 0;
    if (isOp(op, u'>'))
        return order > 0;
    if (isOp(op, u'<', u'='))
        return order <= 0;
    if (isOp(op, u'>', u'='))
        return order >= 0;
    return std::nullopt;
}

// Reads the operand text as the evaluator hands it to the operand evaluator.
QString unquoteOperand(const QString &operand)
{
    if (operand.size() >= 2 && operand.startsWith(kValueQuote) && operand.endsWith(kValueQuote))
        return u'"' + operand.mid(1, operand.size() - 2) + u'"';
    if (operand.size() >= 4 && operand.startsWith(u'"') && operand.endsWith(u'"')) {
        QString inner = operand.mid(1, operand.size() - 2);
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return u'"' + inner + u'"';
    }
    return operand;
}

// The operator's text without building a new string each time.
const QString &operatorText(QChar c, QChar next)
{
    static const QString kSingle[] = {"+", "-", "<", ">", "*", "/", "\\", "=", "&", ",", " "};
    static const QString kDouble[] = {"<=", ">=", "<>", "==", "=>", ">>"};
    static const QString kNone;
    if (next == u'=' || next == u'>') {
        for (const QString &d : kDouble) {
            if (d[0] == c && d[1] == next)
                return d;
        }
    }
    for (const QString &o : kSingle) {
        if (o[0] == c)
            return o;
    }
    return kNone;
}

} // namespace

struct Engine::FlatState {
    bool outcome = true;
    QString left;           // the left value
    QString pendingCompare; // the comparison waiting for its right value
    QString pendingOp;      // the operation waiting for its right value
    bool stringMode = false; // a "+" has joined texts in this evaluation
};

namespace {

// How a flat text splits into operands and operators depends on the text
// alone, so the split is kept per text and only the operands are valued anew.
QList<FlatToken> splitFlat(const QString &text)
{
    QList<FlatToken> tokens;
    QString s = text.trimmed();
    if (s.endsWith(u':'))
        s.chop(1);
    s += u' ';
    if (s.size() < 2)
        return tokens;
    qsizetype base = 0; // the operand being read starts here
    bool inQuote = false;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u'"') {
            inQuote = !inQuote;
            ++i;
            continue;
        }
        if (inQuote) {
            ++i;
            continue;
        }
        if (c == kValueQuote) {
            const qsizetype close = s.indexOf(kValueQuote, i + 1);
            i = close < 0 ? s.size() : close + 1;
            continue;
        }
        const bool split = isEvalOperator(c) && i > base && !((c == u'+' || c == u'-') && s[i - 1] == u'(');
        if (!split) {
            ++i;
            continue;
        }
        FlatToken t;
        t.operand = unquoteOperand(s.mid(base, i - base));
        const QChar next = c != u' ' && i + 1 < s.size() ? s[i + 1] : QChar();
        t.op = operatorText(c, next);
        qsizetype rest = i + t.op.size();
        t.andOr = t.operand.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0
            || t.operand.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0;
        if (t.andOr) {
            t.operand = t.operand.toUpper();
        } else {
            // A blank before an operator character is absorbed by it.
            if (t.op == QLatin1String(" ") && i < s.size() - 2 && rest < s.size() && isEvalOperator(s[rest])) {
                t.op = operatorText(s[rest], rest + 1 < s.size() ? s[rest + 1] : QChar());
                rest += t.op.size();
            }
            t.last = true;
            for (qsizetype k = rest; k < s.size() && t.last; ++k)
                t.last = s[k].isSpace();
        }
        t.comparison = t.op.startsWith(u'=') || t.op.startsWith(u'>') || t.op.startsWith(u'<');
        tokens.append(t);
        if (rest < s.size() && s[rest] == u' ')
            ++rest;
        base = i = rest;
    }
    return tokens;
}

} // namespace

QList<FlatToken> Engine::flatTokens(const QString &text)
{
    QList<FlatToken> tokens = splitFlat(text);
    for (FlatToken &t : tokens) {
        t.opWord = t.op;
        if (t.op.contains(u' '))
            t.opWord.remove(u' ');
        if (!t.andOr)
            classifyOperand(t);
    }
    return tokens;
}

bool Engine::evaluateFlat(const QString &text)
{
    m_st.bNot = false;
    auto cached = m_flatCache.constFind(text);
    if (cached == m_flatCache.cend()) {
        if (m_flatCache.size() > 4096)
            m_flatCache.clear();
        cached = m_flatCache.insert(text, flatTokens(text));
    }
    const QList<FlatToken> tokens = *cached; // shared: the cache may change meanwhile
    return evaluateTokens(tokens);
}

bool Engine::evaluateTokens(const QList<FlatToken> &tokens, std::span<const QString> slotValues)
{
    FlatState f;
    for (const FlatToken &t : tokens) {
        if (m_st.bStop)
            break;
        if (t.andOr) {
            f.pendingOp = t.operand;
            continue;
        }
        const QString value = operandValue(t, slotValues);
        if ((t.comparison || t.last) && f.pendingOp.isEmpty())
            comparisonStep(f, value, t.op);
        else
            operationStep(f, value, t.opWord);
    }
    return f.outcome;
}

void Engine::applyNot(FlatState &f)
{
    if (!m_st.bNot)
        return;
    f.outcome = !f.outcome;
    m_st.vResult = vb::Variant(f.outcome);
    m_st.bNot = false;
}

void Engine::comparisonStep(FlatState &f, const QString &value, const QString &op)
{
    if (f.left.isEmpty() && f.pendingCompare.isEmpty()) {
        f.left = value;
        f.pendingCompare = op;
        f.outcome = truthOf(value).value_or(f.outcome);
        m_st.vResult = vb::Variant(value);
    } else if (const auto r = compareTexts(f.pendingCompare, f.left, value)) {
        f.outcome = *r;
        m_st.vResult = vb::Variant(*r);
    }
    applyNot(f);
}

void Engine::operationStep(FlatState &f, const QString &value, const QString &opWord)
{
    if (!f.pendingOp.isEmpty()) {
        applyOperation(f, value);
        applyNot(f);
    } else {
        f.left = value;
        f.outcome = truthOf(value).value_or(f.outcome);
        m_st.vResult = vb::Variant(value);
    }
    f.pendingOp = opWord;
    if (f.pendingOp.startsWith(u'=') || f.pendingOp.startsWith(u'>') || f.pendingOp.startsWith(u'<')) {
        f.pendingCompare = f.pendingOp;
        f.pendingOp.clear();
    }
}

// Applies the pending operation; a step that cannot be computed changes nothing.
void Engine::applyOperation(FlatState &f, const QString &r)
{
    const QString &op = f.pendingOp;
    const QString l = f.left;
    // Text that doubles in a loop would take all memory.
    if (l.size() + r.size() > kMaxTextLength)
        vb::raiseError(14);
    const auto setText = [&](const QString &result, const QString &left) {
        m_st.vResult = vb::Variant(result);
        f.left = left;
    };
    if (isOp(op, u'+')) {
        const auto a = numberOf(l), b = numberOf(r);
        if (a && b && !f.stringMode) {
            const QString sum = numberText(*a + *b);
            setText(sum, sum);
        } else {
            setText(resultText() + r, l + r);
            f.stringMode = true;
        }
    } else if (isOp(op, u'&')) {
        setText(resultText() + r, l + r);
    } else if (isOp(op, u',')) {
        setText(l + kValueSep + r, l + kValueSep + r);
    } else if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        const auto a = truthOf(l), b = truthOf(r);
        if (!a || !b)
            return;
        const bool v = op == QLatin1String("AND") ? (*a && *b) : (*a || *b);
        f.outcome = v;
        const QString t = v ? QStringLiteral("True") : QStringLiteral("False");
        setText(t, t);
    } else {
        arithmetic(f, r);
    }
}

// "-", "*", "/" give Doubles; "\" divides whole numbers (rounded half to even).
void Engine::arithmetic(FlatState &f, const QString &r)
{
    const auto a = numberOf(f.left), b = numberOf(r);
    if (!a || !b)
        return;
    const QString &op = f.pendingOp;
    double v = 0;
    if (isOp(op, u'-')) {
        v = *a - *b;
    } else if (isOp(op, u'*')) {
        v = *a * *b;
    } else if (isOp(op, u'/')) {
        if (*b == 0)
            return; // division by zero: VB raised; the step is left out
        v = *a / *b;
    } else if (isOp(op, u'\\')) {
        const double x = std::nearbyint(*a), y = std::nearbyint(*b);
        if (y == 0)
            return;
        v = std::trunc(x / y);
    } else {
        return;
    }
    if (!std::isfinite(v))
        return;
    m_st.vResult = vb::Variant(v);
    f.left = numberText(v);
}

} // namespace script
