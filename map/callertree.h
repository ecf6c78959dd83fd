#pragma once
// The caller tree of one procedure: the procedures of the same code module
// that call it, their callers below them, and so on.
//
// Entries are kept as the map window's sorted working list holds them:
// prefix & counter & two blanks & caller, with the line of the call as item
// data. The counter has three digits ("000".."999"), so an entry of level L
// has its first blank at position 3L + 1 and sorts directly after its callee.
#include "treeline.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace map {

class WordIndex;

// Width of the caller counter of one level.
constexpr int CounterDigits = 3;
// The tree stops growing at this many entries and says so in a closing line.
constexpr int MaxCallerEntries = 10000;

// Procedure name of a declaration line ("Sub " or "Function " then a name
// before "("); "" for Property lines, lines without "(" and short lines.
QString ExtractProcName(const QString &line);

class CallerTree {
public:
    // Finds the callers of `proc` in `module`, `depth` levels deep. An empty
    // proc or a null module leaves the tree empty.
    void build(const vbide::CodeModule *module, const QString &proc, int depth);
    void clear();

    // The sorted entries (the working list `lbxUses`).
    const WorkList &entries() const { return m_entries; }
    bool truncated() const { return m_truncated; }

    // The tree view's lines: the root, then every entry at its level; level 1
    // is visible, deeper levels start collapsed.
    TreeLines lines(const QString &root) const;

    // Item data of the first entry shown as `shownText`; 0 when none is.
    int lineOf(const QString &shownText) const;

private:
    void findCallers(const QString &name, const QString &prefix);
    std::vector<int> linesHolding(const QString &target) const;
    bool onOwnPath(const QString &name, const QString &prefix) const;

    const vbide::CodeModule *m_module = nullptr;
    std::shared_ptr<const WordIndex> m_index; // the module's words, read once per build
    QString m_root;
    WorkList m_entries;
    WorkList m_found; // callers of the level being searched (`lbxSubs`)
    QHash<QString, QString> m_nameOfCode; // prefix & counter -> upper-case name
    bool m_truncated = false;
};

} // namespace map
