#include "wordindex.h"
#include "codewords.h"

#include <vbide/codemodule.h>

#include <algorithm>
#include <runtime/strings.h>

namespace map {

namespace {

bool isWord(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isNameChar);
}

void addLine(std::vector<int> &lines, int line)
{
    if (lines.empty() || lines.back() != line)
        lines.push_back(line);
}

const std::vector<int> *linesIn(const QHash<QString, std::vector<int>> &words, const QString &word,
                                const std::vector<int> &none)
{
    if (!isWord(word))
        return nullptr;
    const auto it = words.constFind(vb::UCase(word));
    return it == words.cend() ? &none : &*it;
}

} // namespace

WordIndex::WordIndex(const vbide::CodeModule &module)
{
    int number = 0;
    for (const vbide::CodeLine &line : module.codeLines()) {
        ++number;
        const QString &text = line.text;
        qsizetype i = 0;
        while (i < text.size()) {
            if (!isNameChar(text[i])) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < text.size() && isNameChar(text[i]))
                ++i;
            const QString word = vb::UCase(text.mid(start, i - start));
            addLine(m_words[word], number);
            if (start > 0 && text[start - 1] == u'.')
                addLine(m_afterDot[word], number);
        }
    }
}

const std::vector<int> *WordIndex::linesWithWord(const QString &word) const
{
    return linesIn(m_words, word, m_none);
}

const std::vector<int> *WordIndex::linesWithMember(const QString &member) const
{
    return linesIn(m_afterDot, member, m_none);
}

} // namespace map
