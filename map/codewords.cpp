#include "codewords.h"

namespace map {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

int wordPosition(const QString &text, const QString &word, int from, Qt::CaseSensitivity cs)
{
    if (word.isEmpty())
        return 0;
    const bool checkBefore = isNameChar(word.front());
    const bool checkAfter = isNameChar(word.back());
    for (qsizetype at = text.indexOf(word, std::max(from, 1) - 1, cs); at >= 0;
         at = text.indexOf(word, at + 1, cs)) {
        const qsizetype end = at + word.size();
        if ((checkBefore && at > 0 && isNameChar(text[at - 1]))
            || (checkAfter && end < text.size() && isNameChar(text[end])))
            continue;
        return int(at) + 1;
    }
    return 0;
}

int ownWordPosition(const QString &text, const QString &word, int from, Qt::CaseSensitivity cs)
{
    for (int p = wordPosition(text, word, from, cs); p > 0; p = wordPosition(text, word, p + 1, cs)) {
        if (p == 1 || (text[p - 2] != u'.' && text[p - 2] != u'!'))
            return p;
    }
    return 0;
}

int publicWordEnd(const QString &code, bool stdModule)
{
    if (const qsizetype at = code.indexOf(QStringLiteral("Public ")); at >= 0)
        return int(at) + 8;
    if (!stdModule)
        return 0;
    qsizetype first = 0;
    while (first < code.size() && (code[first] == u' ' || code[first] == u'\t'))
        ++first;
    return code.mid(first, 7) == QStringLiteral("Global ") ? int(first) + 8 : 0;
}

} // namespace map
