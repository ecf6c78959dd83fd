#pragma once
// The words of one code module, read once: for every word the lines it stands
// on, so that the searches of the dependency analysis read only those lines.
// Words are runs of letters, digits and "_", kept in upper case, as the IDE's
// whole-word, case-insensitive search sees them.
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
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
    // The lines a plain search for "." & member finds (".Show" also finds
    // ".ShowHelp"); nothing when `member` is not one word.
    std::optional<std::vector<int>> linesWithMember(const QString &member) const;

private:
    QHash<QString, std::vector<int>> m_words;
    std::vector<int> m_none;
    std::vector<std::pair<QString, std::vector<int>>> m_afterDot; // sorted by word
};

} // namespace map
