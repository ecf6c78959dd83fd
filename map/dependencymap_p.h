#pragma once
// The dependency analysis's working state, shared by its two source files.
#include "dependencymap.h"
#include "wordindex.h"

#include <QStringList>

#include <map>
#include <memory>

namespace vbide {
class CodeModule;
class VBComponent;
}

namespace map {

// Thrown when the user stops the build.
struct BuildStopped {};

class DependencyBuilder {
public:
    DependencyBuilder(vbide::VBComponents &vcs, const QString &single, const DependencyHooks &hooks);
    DependencyMap run();

private:
    // One reference search of pass 2: component A and what it is checked for.
    struct Scan {
        vbide::VBComponent *component;
        const vbide::CodeModule *module;
        QString name;
        const WordIndex *index;
    };

    // Pass 1.
    void collectMembers(vbide::VBComponent *c);
    void addPublicLine(const QString &name, bool stdModule, int line, const QString &text);
    void collectPlacements(vbide::VBComponent *uc);
    // Pass 2.
    // What pass 2 needs of an entry of m_uses, worked out once per pass.
    struct EntryInfo {
        bool searched = false; // not a repeat, not a module variable, passes the mode's filter
        QString owner;         // B: the component the entry belongs to
        bool member = false;   // a member entry (Uses) rather than a header (Refers)
        bool namesSingle = false; // holds the name of the one component mapped
    };
    std::vector<EntryInfo> entryInfo(bool secondPass, const QStringList &cmpNames) const;
    void scanUses(bool secondPass);
    void scanComponent(const Scan &a, const std::vector<EntryInfo> &entries);
    void refersSearch(const Scan &a, const QString &b);
    void globalRefers(const Scan &a, const QString &b);
    void addRefers(const Scan &a, const QString &b, const QString &word);
    std::vector<int> linesOf(const Scan &a, const QString &text, bool member) const;
    void usesSearch(const Scan &a, const QString &entry, const QString &b);
    bool countsAsUse(const Scan &a, const QString &q, const QString &b, int line) const;
    void addReference(const Scan &a, const QString &what, int line);
    // Merge and output.
    void addMissingHeaders(WorkList &all) const;
    TreeLines output(WorkList all) const;

    void checkBusy() const;
    const WordIndex &indexOf(const vbide::CodeModule *module);

    vbide::VBComponents &m_vcs;
    QString m_single;
    DependencyHooks m_hooks;
    WorkList m_uses;   // headers and members, sorted before pass 2 (`lbxUses`)
    WorkList m_subs;   // user controls, placements and references (`lbxSubs`)
    QString m_sCmp;
    bool m_firstSinglePass = false;
    bool m_globalUse = false;
    std::map<const vbide::CodeModule *, std::unique_ptr<WordIndex>> m_indexes;
};

// Marks a placement entry: it follows its user control's name so that it
// sorts right after that control's header ("UC1" < "UC1\1Used in" < "UC1.x").
inline const QChar PlacementMark = QChar(1);

// Entry texts: text before a pattern found with InStr, and the like.
QString procedurePart(const vbide::CodeModule &module, int line);

} // namespace map
