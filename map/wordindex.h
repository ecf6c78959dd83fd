#pragma once
// The words of one code module, read once: for every word the lines it stands
// on, so that the searches of the dependency analysis read only those lines.
// Words are runs of letters, digits and "_", kept in upper case, as the IDE's
// whole-word, case-insensitive search sees them.
#include <QHash>
#include <QString>

#include <vector>

namespace vbide {
class CodeModule;
}

namespace map {

class WordIndex {
public:
    explicit WordIndex(const vbide::CodeModule &module);

    // The lines a whole-word, case-insensitive search for `word` finds, in
    // order; null when `word` is not one word (search the module instead).
    const std::vector<int> *linesWithWord(const QString &word) const;
    // The lines holding "." & member as a whole word, in any case (".Show",
    // not ".ShowHelp"); null when `member` is not one word.
    const std::vector<int> *linesWithMember(const QString &member) const;

private:
    QHash<QString, std::vector<int>> m_words;
    QHash<QString, std::vector<int>> m_afterDot; // words that follow a "."
    std::vector<int> m_none;
};

} // namespace map
