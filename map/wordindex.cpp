#include "wordindex.h"

#include <vbide/codemodule.h>

#include <algorithm>
#include <map>
#include <runtime/strings.h>

namespace map {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isWord(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isWordChar);
}

void addLine(std::vector<int> &lines, int line)
{
    if (lines.empty() || lines.back() != line)
        lines.push_back(line);
}

} // namespace

WordIndex::WordIndex(const vbide::CodeModule &module)
{
    std::map<QString, std::vector<int>> afterDot;
    int number = 0;
    for (const vbide::CodeLine &line : module.codeLines()) {
        ++number;
        const QString &text = line.text;
        qsizetype i = 0;
        while (i < text.size()) {
            if (!isWordChar(text[i])) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < text.size() && isWordChar(text[i]))
                ++i;
            const QString word = vb::UCase(text.mid(start, i - start));
            addLine(m_words[word], number);
            if (start > 0 && text[start - 1] == u'.')
                addLine(afterDot[word], number);
        }
    }
    m_afterDot.assign(std::make_move_iterator(afterDot.begin()), std::make_move_iterator(afterDot.end()));
}

const std::vector<int> *WordIndex::linesWithWord(const QString &word) const
{
    if (!isWord(word))
        return nullptr;
    const auto it = m_words.constFind(vb::UCase(word));
    return it == m_words.cend() ? &m_none : &*it;
}

std::optional<std::vector<int>> WordIndex::linesWithMember(const QString &member) const
{
    if (!isWord(member))
        return std::nullopt;
    const QString key = vb::UCase(member);
    auto it = std::lower_bound(m_afterDot.begin(), m_afterDot.end(), key,
                               [](const auto &entry, const QString &k) { return entry.first < k; });
    std::vector<int> lines;
    for (; it != m_afterDot.end() && it->first.startsWith(key); ++it)
        lines.insert(lines.end(), it->second.begin(), it->second.end());
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

} // namespace map
