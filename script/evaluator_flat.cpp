// The flat evaluation: operands and operators left to right, comparisons
// against the first operand, operations on the running value.

#include "engine.h"

#include "numbers.h"
#include "records.h"
#include "scripttext.h"
#include "valuequote.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <cmath>
#include <optional>
#include <runtime/strings.h>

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

// Only a letter that folds to "t" or "f" can start either word.
std::optional<bool> truthWord(const QString &text)
{
    const char16_t first = text.isEmpty() ? 0 : text.front().unicode();
    const bool word = first >= 0x80 || first == u't' || first == u'T' || first == u'f' || first == u'F';
    if (word && text.size() == 4 && text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word && text.size() == 5 && text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString numberText(double v)
{
    return scriptNumberText(v);
}

// The order the comparison asks for; nothing for an operator that compares nothing.
enum class Order : unsigned char { None, Less, Greater, LessOrEqual, GreaterOrEqual };

Order orderOf(const QString &op)
{
    if (isOp(op, u'<'))
        return Order::Less;
    if (isOp(op, u'>'))
        return Order::Greater;
    if (isOp(op, u'<', u'='))
        return Order::LessOrEqual;
    if (isOp(op, u'>', u'='))
        return Order::GreaterOrEqual;
    return Order::None;
}

// Reads the operand text as the evaluator hands it to the operand evaluator.
QString unquoteOperand(const QString &operand)
{
    if (operand.size() >= 2 && operand.startsWith(kValueQuote) && operand.endsWith(kValueQuote))
        return u'"' + valueOfQuoted(QStringView(operand).mid(1, operand.size() - 2)) + u'"';
    if (operand.size() >= 4 && operand.startsWith(u'"') && operand.endsWith(u'"'))
        return u'"' + literalText(QStringView(operand).mid(1, operand.size() - 2)) + u'"';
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

// The left value is kept where it lies (FlatOperand) until code may run.
// vResult is written when it may be read: before an operand that runs code,
// when a step reads it, and at the end (also when an error ends the step).
struct Engine::FlatState {
    bool outcome = true;
    FlatOperand left;                 // the left value
    const QString *pendingCompare;    // the comparison waiting for its right value
    const QString *pendingOp;         // the operation waiting for its right value
    bool stringMode = false;          // a "+" has joined texts in this evaluation
    bool resultIsLeft = false;        // vResult is to be the left value's text
    const QString *none;              // an empty operator
    explicit FlatState(const QString &empty) : pendingCompare(&empty), pendingOp(&empty), none(&empty)
    {
        left.text = &empty;
    }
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
        const bool split = isOperatorAt(s, i) && i > base && !((c == u'+' || c == u'-') && s[i - 1] == u'(');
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
            t.operand = vb::UCase(t.operand);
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

// evaluateOperandText(token.operand), with what the operand alone decides read once.
inline void Engine::operandValue(const FlatToken &token, std::span<const QString> slotValues, FlatOperand &out)
{
    out.number = KnownNumber();
    out.slot = 0;
    if (m_st.bStop) {
        out.setOwn({});
        return;
    }
    switch (token.kind) {
    case FlatToken::Kind::Slot:
        if (size_t(token.slot) < slotValues.size())
            out.text = &slotValues[size_t(token.slot)];
        else
            out.setOwn({});
        return;
    case FlatToken::Kind::Constant:
        out.text = &token.known;
        out.number = token.number;
        return;
    case FlatToken::Kind::Call: {
        const Builtin *b = builtinOf(token);
        if (!b) {
            out.setOwn(callOperand(token.known, token.args, false));
            return;
        }
        QString variable; // the inner name's value when it names a variable
        const QString *innerValue = token.innerConstant ? &*token.innerConstant : nullptr;
        if (!innerValue && b->form == ArgForm::One && !token.innerName.isEmpty()) {
            const auto &e = lookUp(token.innerLookup, [&] { return findVariable(token.innerName); });
            if (e) {
                variable = e->declared ? m_st.vars.text(e->slot) : e->inlineValue;
                innerValue = &variable;
            }
        }
        out.setOwn(builtinOperand(*b, token.known, token.args, &token.inner, innerValue));
        return;
    }
    case FlatToken::Kind::Variable:
        try {
            const auto &e = lookUp(token.lookup, [&] { return findVariable(token.known); });
            if (e && e->declared) {
                if (const QString *kept = m_st.vars.keptText(e->slot)) {
                    out.text = kept;
                    out.number = m_st.vars.knownNumber(e->slot);
                    out.slot = e->slot;
                } else {
                    out.setOwn(m_st.vars.text(e->slot));
                }
                return;
            }
            if (e) {
                out.setOwn(e->inlineValue);
                return;
            }
        } catch (const std::exception &) {
            out.setOwn({});
            return;
        }
        break;
    case FlatToken::Kind::Full:
        break;
    }
    out.setOwn(evaluateOperandText(token.operand));
}

// The texts of the operands from `from` on, joined (until a stop).
QString Engine::joinedOperands(const QList<FlatToken> &tokens, qsizetype from)
{
    QString joined;
    FlatOperand value;
    for (qsizetype i = from; i < tokens.size() && !m_st.bStop; ++i) {
        operandValue(tokens[i], {}, value);
        joined += *value.text;
    }
    return joined;
}

// The number a value's text reads as, read once (and kept with its variable).
inline std::optional<double> Engine::numberOf(const QString &text, KnownNumber &number, int slot) const
{
    if (number.isRead())
        return number.get(text);
    const auto n = number.get(text);
    if (slot > 0)
        m_st.vars.rememberNumber(slot, text, number);
    return n;
}

// The truth of a text: "True"/"False" or a number; otherwise nothing.
inline std::optional<bool> Engine::truthOf(const QString &text, KnownNumber &number, int slot) const
{
    if (const auto word = truthWord(text))
        return word;
    if (const auto n = numberOf(text, number, slot))
        return *n != 0;
    return std::nullopt;
}

// What vResult's text reads as, when its value tells without reading it.
KnownNumber Engine::resultNumber() const
{
    return KnownNumber::ofWholeValue(m_st.vResult).value_or(KnownNumber());
}

// Writes vResult when a step left it to be the left value.
inline void Engine::writeResult(FlatState &f)
{
    if (f.resultIsLeft) {
        f.resultIsLeft = false;
        m_st.vResult = vb::Variant(*f.left.text);
    }
}

// Before code may run: the result written, the left value's text its own.
void Engine::settle(FlatState &f)
{
    writeResult(f);
    if (f.left.text != &f.left.own)
        f.left.setOwn(*f.left.text);
}

namespace {

bool runsCode(FlatToken::Kind kind)
{
    return kind == FlatToken::Kind::Call || kind == FlatToken::Kind::Full;
}

} // namespace

bool Engine::evaluateTokens(const QList<FlatToken> &tokens, std::span<const QString> slotValues)
{
    const QString none;
    FlatState f(none);
    FlatOperand value;
    {
        // Writes the result however the evaluation ends.
        struct ResultWriter {
            Engine &engine;
            FlatState &f;
            ~ResultWriter() { engine.writeResult(f); }
        } writer{*this, f};
        for (const FlatToken &t : tokens) {
            if (m_st.bStop)
                break;
            if (t.andOr) {
                f.pendingOp = &t.operand;
                continue;
            }
            if (runsCode(t.kind))
                settle(f);
            operandValue(t, slotValues, value);
            if ((t.comparison || t.last) && f.pendingOp->isEmpty())
                comparisonStep(f, value, t.op);
            else
                operationStep(f, value, t.opWord);
        }
    }
    return f.outcome;
}

void Engine::applyNot(FlatState &f)
{
    if (!m_st.bNot)
        return;
    f.outcome = !f.outcome;
    f.resultIsLeft = false;
    m_st.vResult = vb::Variant(f.outcome);
    m_st.bNot = false;
}

// Texts of different length compare as numbers, of equal length as texts. A
// text that is no number (say "abc" against 10) compares as a text too, so
// that an ordering always gives True or False.
int Engine::orderOfValues(FlatOperand &l, FlatOperand &r) const
{
    if (l.text->size() != r.text->size()) {
        const auto a = numberOf(l), b = numberOf(r);
        if (a && b)
            return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    return l.text->compare(*r.text);
}

void Engine::comparisonStep(FlatState &f, FlatOperand &value, const QString &op)
{
    if (f.left.text->isEmpty() && f.pendingCompare->isEmpty()) {
        takeLeft(f, value);
        f.pendingCompare = &op;
        applyNot(f);
        return;
    }
    const QString &cmp = *f.pendingCompare;
    const QString &l = *f.left.text;
    std::optional<bool> r;
    if (isOp(cmp, u'=')) {
        r = l == *value.text;
    } else if (isOp(cmp, u'<', u'>')) {
        r = l != *value.text;
    } else if (const Order want = orderOf(cmp); want != Order::None) {
        const int order = orderOfValues(f.left, value);
        r = want == Order::Less      ? order < 0
            : want == Order::Greater ? order > 0
            : want == Order::LessOrEqual ? order <= 0
                                         : order >= 0;
    }
    if (r) {
        f.outcome = *r;
        f.resultIsLeft = false;
        m_st.vResult = vb::Variant(*r);
    }
    applyNot(f);
}

// The value becomes the left one, and the result.
inline void Engine::takeLeft(FlatState &f, FlatOperand &value)
{
    if (value.text == &value.own)
        f.left.setOwn(std::move(value.own));
    else
        f.left.text = value.text; // a token's or a variable's text: it stays while no code runs
    f.left.number = value.number;
    f.left.slot = value.slot;
    f.outcome = truthOf(*f.left.text, f.left.number, f.left.slot).value_or(f.outcome);
    f.resultIsLeft = true;
}

void Engine::operationStep(FlatState &f, FlatOperand &value, const QString &opWord)
{
    if (!f.pendingOp->isEmpty()) {
        applyOperation(f, value);
        applyNot(f);
    } else {
        takeLeft(f, value);
    }
    f.pendingOp = &opWord;
    const char16_t first = opWord.isEmpty() ? 0 : opWord.front().unicode();
    if (first == u'=' || first == u'>' || first == u'<') {
        f.pendingCompare = &opWord;
        f.pendingOp = f.none;
    }
}

// The left value becomes `text`, and so does the result.
void Engine::leftAndResult(FlatState &f, QString text, KnownNumber number)
{
    f.left.setOwn(std::move(text));
    f.left.number = number;
    f.left.slot = 0;
    f.resultIsLeft = true;
}

// Applies the pending operation; a step that cannot be computed changes nothing.
void Engine::applyOperation(FlatState &f, FlatOperand &r)
{
    const QString &op = *f.pendingOp;
    const QString &l = *f.left.text;
    // Text that doubles in a loop would take all memory.
    if (l.size() + r.text->size() > kMaxTextLength)
        vb::raiseError(14);
    // The result so far followed by the right value (the left one may differ).
    const auto joinToResult = [&] {
        writeResult(f);
        QString left = l + *r.text;
        m_st.vResult = vb::Variant(resultText() + *r.text);
        f.left.setOwn(std::move(left));
        f.left.number = KnownNumber();
        f.left.slot = 0;
    };
    if (isOp(op, u'+')) {
        const auto a = numberOf(f.left), b = numberOf(r);
        if (a && b && !f.stringMode) {
            const double sum = *a + *b;
            leftAndResult(f, numberText(sum), KnownNumber::ofWritten(sum));
        } else {
            joinToResult();
            f.stringMode = true;
        }
    } else if (isOp(op, u'&')) {
        joinToResult();
    } else if (isOp(op, u',')) {
        leftAndResult(f, l + kValueSep + *r.text);
    } else if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        const auto a = truthOf(l, f.left.number, f.left.slot), b = truthOf(*r.text, r.number, r.slot);
        if (!a || !b)
            return;
        const bool v = op == QLatin1String("AND") ? (*a && *b) : (*a || *b);
        f.outcome = v;
        leftAndResult(f, v ? QStringLiteral("True") : QStringLiteral("False"));
    } else {
        arithmetic(f, r);
    }
}

// "-", "*", "/" give Doubles; "\" divides whole numbers (rounded half to even).
void Engine::arithmetic(FlatState &f, FlatOperand &r)
{
    const auto a = numberOf(f.left), b = numberOf(r);
    if (!a || !b)
        return;
    const QString &op = *f.pendingOp;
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
    f.resultIsLeft = false;
    m_st.vResult = vb::Variant(v);
    f.left.setOwn(numberText(v));
    f.left.number = KnownNumber::ofWritten(v);
    f.left.slot = 0;
}

} // namespace script
