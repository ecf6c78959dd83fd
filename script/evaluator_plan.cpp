// Reduction plans: an expression's reduction read once with stand-ins for
// the values it writes back, then followed with the real values.

#include "reduction.h"

#include "records.h"
#include "scripttext.h"

#include <QVarLengthArray>

#include <algorithm>

namespace script {

namespace {

constexpr char16_t kFirstStandIn = 0xE000; // private use characters
constexpr char16_t kLastStandIn = 0xF8FF;
constexpr int kMaxPlanRounds = 1000;

bool isStandIn(QChar c)
{
    return c.unicode() >= kFirstStandIn && c.unicode() <= kLastStandIn;
}

// A written value that reduces as any other would: no character that the
// reduction or the flat split looks at.
bool isPlainValue(const QString &written)
{
    QStringView inner(written);
    if (inner.size() >= 2 && inner.front() == kValueQuote && inner.back() == kValueQuote)
        inner = inner.mid(1, inner.size() - 2);
    if (inner.isEmpty())
        return written.size() == 2; // an empty text between value quotes
    return std::none_of(inner.begin(), inner.end(), [](QChar c) {
        return c.isSpace() || isEvalOperator(c) || c == u'(' || c == u')' || c == u'{' || c == u'}'
            || c == u'"' || c == u':' || c == kValueQuote || isStandIn(c);
    });
}

QString withValues(const QString &text, const QVarLengthArray<QString, 8> &written)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (isStandIn(c))
            out += written.value(c.unicode() - kFirstStandIn);
        else
            out += c;
    }
    return out;
}

} // namespace

// Reads the plan by reducing with stand-ins, as continueReduction does.
class Engine::PlanReader {
public:
    explicit PlanReader(ReducePlan &plan) : m_plan(plan) {}

    bool extract(QString &text, QString &piece) const
    {
        piece.clear();
        if (text.isEmpty())
            return true;
        bool shortPiece = false;
        auto step = Engine::extractOnce(text, &shortPiece);
        if (!step || shortPiece) // an error shown, or a step that depends on the values' length
            return false;
        piece = std::move(step->first);
        text = std::move(step->second);
        return true;
    }

    bool flat(const QString &sub)
    {
        ReduceStep step;
        step.tokens = Engine::flatTokens(sub);
        for (FlatToken &t : step.tokens) {
            if (std::none_of(t.operand.begin(), t.operand.end(), isStandIn))
                continue;
            if (t.andOr || t.operand.size() != 1)
                return false; // a value glued to other text
            t.kind = FlatToken::Kind::Slot;
            t.slot = t.operand[0].unicode() - kFirstStandIn;
            t.known.clear();
        }
        m_plan.steps.append(std::move(step));
        return true;
    }

    bool write(QString &target)
    {
        if (m_values > kLastStandIn - kFirstStandIn)
            return false;
        const qsizetype at = findPlaceholder(target);
        if (at < 0)
            return false;
        target = spliced(target, at, at + 2, QString(QChar(char16_t(kFirstStandIn + m_values++))));
        m_plan.steps.last().writes = true;
        return true;
    }

private:
    ReducePlan &m_plan;
    int m_values = 0;
};

std::shared_ptr<const ReducePlan> Engine::readReducePlan(const QString &text)
{
    // Value quotes of the text's own would pair with those of written values.
    if (text.contains(kValueQuote) || std::any_of(text.begin(), text.end(), isStandIn))
        return nullptr;
    auto plan = std::make_shared<ReducePlan>();
    plan->stringMode = hasAmpersandOutsideQuotes(text);
    PlanReader reader(*plan);
    QString s = text, piece, sub;
    int round = 0;
    for (; !s.isEmpty(); ++round) {
        if (round >= kMaxPlanRounds || !reader.extract(s, piece))
            return nullptr;
        sub.clear();
        while (!piece.isEmpty()) {
            if (!reader.extract(piece, sub))
                return nullptr;
            if (piece == kPlaceholder || findPlaceholder(piece) < 0)
                break;
            if (!reader.flat(sub) || !reader.write(piece))
                return nullptr;
            ReduceStep &step = plan->steps.last();
            step.intoPiece = true;
            step.s = s;
            step.piece = piece;
            step.round = round;
        }
        if (!reader.flat(sub))
            return nullptr;
        if (findPlaceholder(s) < 0)
            break;
        if (s.size() < 3) {
            s.clear();
            break;
        }
        if (!reader.write(s))
            return nullptr;
        plan->steps.last().s = s;
        plan->steps.last().round = round + 1;
    }
    if (!s.isEmpty() && !reader.flat(s))
        return nullptr;
    return plan;
}

bool Engine::followReducePlan(const ReducePlan &plan)
{
    QVarLengthArray<QString, 8> values; // each written value's text, by slot
    bool outcome = true;
    bool booleanResult = false;
    for (const ReduceStep &step : plan.steps) {
        m_st.bNot = false;
        outcome = evaluateTokens(step.tokens, std::span<const QString>(values.data(), size_t(values.size())));
        if (!step.writes)
            continue;
        values.append(resultText());
        // A value that would not reduce as planned, or a stop before the next
        // round: the reduction goes on step by step from here.
        if (!isPlainValue(writtenValue(values.last(), plan.stringMode, booleanResult))
            || (!step.intoPiece && m_st.bStop)) {
            QVarLengthArray<QString, 8> written; // as written into the text
            for (const QString &value : values) {
                bool seen = false; // booleanResult has taken each value already
                written.append(writtenValue(value, plan.stringMode, seen));
            }
            Reduction r;
            r.s = withValues(step.s, written);
            r.piece = withValues(step.piece, written);
            r.outcome = outcome;
            r.booleanResult = booleanResult;
            r.stringMode = plan.stringMode;
            r.round = step.round;
            return continueReduction(r, step.intoPiece);
        }
    }
    if (booleanResult)
        m_st.vResult = vb::Variant(outcome);
    return outcome;
}

} // namespace script
