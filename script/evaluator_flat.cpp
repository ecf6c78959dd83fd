// The flat evaluation: operands and operators left to right, comparisons
// against the first operand, operations on the running value.

#include "engine.h"

#include "records.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <cmath>
#include <optional>

namespace script {

namespace {

constexpr QStringView kEvalOperators = u"+-<>*/\\=&, ";

bool isEvalOperator(QChar c)
{
    return kEvalOperators.contains(c);
}

// The truth of a text: "True"/"False" or a number; otherwise nothing.
std::optional<bool> truthOf(const QString &text)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    try {
        if (vb::IsNumeric(vb::Variant(text)))
            return vb::CDbl(vb::Variant(text)) != 0;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

std::optional<double> numberOf(const QString &text)
{
    try {
        if (vb::IsNumeric(vb::Variant(text)))
            return vb::CDbl(vb::Variant(text));
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

QString numberText(double v)
{
    return vb::CStr(vb::Variant(v));
}

// Texts of different length compare as numbers, of equal length as texts.
std::optional<bool> compareTexts(const QString &op, const QString &l, const QString &r)
{
    if (op == QLatin1String("="))
        return l == r;
    if (op == QLatin1String("<>"))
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
    if (op == QLatin1String("<"))
        return order < 0;
    if (op == QLatin1String(">"))
        return order > 0;
    if (op == QLatin1String("<="))
        return order <= 0;
    if (op == QLatin1String(">="))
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

} // namespace

struct Engine::FlatState {
    bool outcome = true;
    QString left;           // the left value
    QString pendingCompare; // the comparison waiting for its right value
    QString pendingOp;      // the operation waiting for its right value
    bool stringMode = false; // a "+" has joined texts in this evaluation
};

bool Engine::evaluateFlat(const QString &text)
{
    m_st.bNot = false;
    QString s = text.trimmed();
    if (s.endsWith(u':'))
        s.chop(1);
    s += u' ';
    FlatState f;
    if (s.size() < 2)
        return f.outcome;
    bool inQuote = false;
    for (qsizetype i = 0; i < s.size() && !m_st.bStop;) {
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
        const bool split = isEvalOperator(c) && i > 0 && !((c == u'+' || c == u'-') && s[i - 1] == u'(');
        if (!split) {
            ++i;
            continue;
        }
        const QString operand = unquoteOperand(s.left(i));
        QString op = c;
        if (c != u' ' && i + 1 < s.size() && (s[i + 1] == u'=' || s[i + 1] == u'>'))
            op += s[i + 1];
        QString rest = s.mid(i + op.size());
        const QString upper = operand.toUpper();
        if (upper == QLatin1String("AND") || upper == QLatin1String("OR")) {
            f.pendingOp = upper;
        } else {
            flatStep(f, operand, op, rest, i >= s.size() - 2);
        }
        if (rest.startsWith(u' '))
            rest.remove(0, 1);
        s = rest;
        i = 0;
    }
    return f.outcome;
}

void Engine::flatStep(FlatState &f, const QString &operand, QString &op, QString &rest, bool nearEnd)
{
    QString text = operand;
    const QString value = EvaluateOperand(text);
    // A blank before an operator character is absorbed by it.
    if (op == QLatin1String(" ") && !nearEnd && !rest.isEmpty() && isEvalOperator(rest[0])) {
        op = rest[0];
        if (rest.size() > 1 && (rest[1] == u'=' || rest[1] == u'>'))
            op += rest[1];
        rest.remove(0, op.size());
    }
    const bool last = rest.trimmed().isEmpty();
    const bool comparison = op.startsWith(u'=') || op.startsWith(u'>') || op.startsWith(u'<');
    if ((comparison || last) && f.pendingOp.isEmpty())
        comparisonStep(f, value, op);
    else
        operationStep(f, value, op);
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

void Engine::operationStep(FlatState &f, const QString &value, const QString &op)
{
    if (!f.pendingOp.isEmpty()) {
        applyOperation(f, value);
        applyNot(f);
    } else {
        f.left = value;
        f.outcome = truthOf(value).value_or(f.outcome);
        m_st.vResult = vb::Variant(value);
    }
    f.pendingOp = op;
    f.pendingOp.remove(u' ');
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
    const auto setText = [&](const QString &result, const QString &left) {
        m_st.vResult = vb::Variant(result);
        f.left = left;
    };
    if (op == QLatin1String("+")) {
        const auto a = numberOf(l), b = numberOf(r);
        if (a && b && !f.stringMode) {
            const QString sum = numberText(*a + *b);
            setText(sum, sum);
        } else {
            setText(resultText() + r, l + r);
            f.stringMode = true;
        }
    } else if (op == QLatin1String("&")) {
        setText(resultText() + r, l + r);
    } else if (op == QLatin1String(",")) {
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
    if (op == QLatin1String("-")) {
        v = *a - *b;
    } else if (op == QLatin1String("*")) {
        v = *a * *b;
    } else if (op == QLatin1String("/")) {
        if (*b == 0)
            return; // division by zero: VB raised; the step is left out
        v = *a / *b;
    } else if (op == QLatin1String("\\")) {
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
