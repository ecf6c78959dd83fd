#pragma once
// The words of one code module, read once, so that a search for a name can be
// skipped in modules where the name never stands. Words are runs of letters,
// digits and "_" in upper case, as the IDE's whole-word search sees them.
#include <QSet>
#include <QString>
#include <QStringList>

namespace vbide {
class CodeModule;
}

namespace map {

class WordIndex {
public:
    explicit WordIndex(const vbide::CodeModule &module);

    // Whether a whole-word search for `word` can find anything.
    bool mayHoldWord(const QString &word) const;
    // Whether a plain search for "." & member can find anything.
    bool mayHoldMember(const QString &member) const;

private:
    QSet<QString> m_words;
    QStringList m_afterDot; // sorted: words standing right after a "."
};

} // namespace map
