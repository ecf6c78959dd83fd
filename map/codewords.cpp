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

QString withoutArguments(const QString &qualifier)
{
    QString q = qualifier;
    while (q.endsWith(u')')) {
        int depth = 0;
        qsizetype at = q.size() - 1;
        for (; at >= 0; --at) {
            if (q[at] == u')')
                ++depth;
            else if (q[at] == u'(' && --depth == 0)
                break;
        }
        if (at <= 0)
            break;
        q.truncate(at);
    }
    return q;
}

namespace {

// Position after a bounds list "( ... )" that starts at `at`; `at` when none.
qsizetype afterBounds(const QString &code, qsizetype at)
{
    if (at >= code.size() || code[at] != u'(')
        return at;
    const qsizetype close = code.indexOf(u')', at);
    return close < 0 ? at : close + 1;
}

bool typeFollows(const QString &code, qsizetype at, const QString &type)
{
    for (const QLatin1String as : {QLatin1String(" As New "), QLatin1String(" As ")}) {
        if (QStringView(code).mid(at).startsWith(as, Qt::CaseInsensitive)
            && wordPosition(code, type, int(at + as.size()) + 1, Qt::CaseInsensitive) == int(at + as.size()) + 1)
            return true;
    }
    return false;
}

} // namespace

bool declaresAs(const QString &code, const QString &name, const QString &type)
{
    for (int p = wordPosition(code, name, 1, Qt::CaseInsensitive); p > 0;
         p = wordPosition(code, name, p + 1, Qt::CaseInsensitive)) {
        if (typeFollows(code, afterBounds(code, p - 1 + name.size()), type))
            return true;
    }
    return false;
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
