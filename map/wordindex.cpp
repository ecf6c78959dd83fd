#include "wordindex.h"

#include <vbide/codemodule.h>

#include <algorithm>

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

} // namespace

WordIndex::WordIndex(const vbide::CodeModule &module)
{
    QSet<QString> afterDot;
    for (const vbide::CodeLine &line : module.codeLines()) {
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
            const QString word = text.mid(start, i - start).toUpper();
            m_words.insert(word);
            if (start > 0 && text[start - 1] == u'.')
                afterDot.insert(word);
        }
    }
    m_afterDot = QStringList(afterDot.begin(), afterDot.end());
    std::sort(m_afterDot.begin(), m_afterDot.end());
}

bool WordIndex::mayHoldWord(const QString &word) const
{
    return !isWord(word) || m_words.contains(word.toUpper());
}

bool WordIndex::mayHoldMember(const QString &member) const
{
    // Only a member that is one word can be checked: ".Show" also finds ".ShowHelp".
    if (!isWord(member))
        return true;
    const QString key = member.toUpper();
    const auto it = std::lower_bound(m_afterDot.begin(), m_afterDot.end(), key);
    return it != m_afterDot.end() && it->startsWith(key);
}

} // namespace map
