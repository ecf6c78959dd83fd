#pragma once
// The block structure of a run's code, read before any of it runs: a block
// If, While, For or Select Case left open, or a closer without its block.

#include <QString>
#include <QStringList>

#include <optional>

namespace script {

struct BlockProblem {
    QString message; // "Block If without End If: If x=1 Then", "End If operator error."
    QString where;   // records to list: a stray statement and what follows it
};

// Prepares and translates the code pieces in order, as a run does, on
// counters of their own; other translation errors are left to the run.
std::optional<BlockProblem> findBlockProblem(const QStringList &pieces);

} // namespace script
