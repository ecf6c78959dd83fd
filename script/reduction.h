#pragma once
// Private to the evaluator: the text helpers of the reduction and the plan a
// reduction follows once it has been read for an expression text.
//
// A plan is read by reducing the text with a stand-in character in place of
// every value written back. Values that are plain (no operator, bracket, quote,
// blank or ":") reduce the same way whatever they hold, so the plan's flat
// steps stand for the real ones with the values put in. A value that is not
// plain ends the plan: the reduction goes on from the texts the plan keeps.

#include "engine.h"

#include <QList>
#include <QString>

namespace script {

extern const QString kPlaceholder; // "{}"

// The first "{}" outside double quotes and value quotes.
qsizetype findPlaceholder(const QString &s);
bool hasAmpersandOutsideQuotes(const QString &s);
// s with [from, to) replaced by insert.
QString spliced(const QString &s, qsizetype from, qsizetype to, QStringView insert);

struct ReduceStep {
    QList<FlatToken> tokens; // the flat evaluation (values as Slot operands)
    bool writes = false;     // its value is written back, as the next slot
    bool intoPiece = false;  // into the piece (inner loop), else into the text
    QString s, piece;        // the texts after the write, stand-ins in them
    int round = 0;           // the round the reduction goes on with
};

struct ReducePlan {
    bool stringMode = false;
    QList<ReduceStep> steps;
};

// A reduction under way (the state of the step-by-step loop).
struct Engine::Reduction {
    QString s;
    QString piece;
    bool outcome = true;
    bool booleanResult = false;
    bool stringMode = false;
    int round = 0;
    int maxRounds = kMaxReductionRounds; // more would mean a text that grows without end
};

} // namespace script
