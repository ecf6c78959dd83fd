// CodeModule::Find: a forward search over the module's lines that never wraps.
#include "codemodule.h"

#include <QRegularExpression>

namespace vbide {
namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// VB Like wildcards as a regular expression: * ? # [list] [!list].
QString likeToRegex(const QString &pattern)
{
    QString rx;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            rx += QLatin1String(".*");
        } else if (c == u'?') {
            rx += u'.';
        } else if (c == u'#') {
            rx += QLatin1String("[0-9]");
        } else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) {
                rx += QLatin1String("\\[");
                continue;
            }
            QString set = pattern.mid(i + 1, close - i - 1);
            const bool negate = set.startsWith(u'!');
            if (negate)
                set.remove(0, 1);
            set.replace(u'\\', QLatin1String("\\\\")).replace(u'^', QLatin1String("\\^"))
                .replace(u'[', QLatin1String("\\["));
            rx += (negate ? QLatin1String("[^") : QLatin1String("[")) + set + u']';
            i = close;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return rx;
}

class Matcher {
public:
    Matcher(const QString &target, bool wholeWord, bool matchCase, bool pattern)
        : m_target(target), m_wholeWord(wholeWord),
          m_cs(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), m_pattern(pattern)
    {
        if (pattern) {
            m_rx.setPattern(likeToRegex(target));
            if (!matchCase)
                m_rx.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
        }
    }

    // First hit in text[from, to) as (position, length); position -1 when none.
    std::pair<qsizetype, qsizetype> find(const QString &text, qsizetype from, qsizetype to) const
    {
        const QString part = text.left(to);
        while (from <= part.size()) {
            auto [pos, len] = findRaw(part, from);
            if (pos < 0)
                return {-1, 0};
            if (!m_wholeWord || isWhole(part, pos, len))
                return {pos, len};
            from = pos + 1;
        }
        return {-1, 0};
    }

private:
    std::pair<qsizetype, qsizetype> findRaw(const QString &text, qsizetype from) const
    {
        if (!m_pattern) {
            const qsizetype pos = text.indexOf(m_target, from, m_cs);
            return {pos, m_target.size()};
        }
        const QRegularExpressionMatch m = m_rx.match(text, from);
        if (!m.hasMatch())
            return {-1, 0};
        return {m.capturedStart(), m.capturedLength()};
    }

    static bool isWhole(const QString &text, qsizetype pos, qsizetype len)
    {
        const bool before = pos > 0 && isWordChar(text[pos - 1]);
        const bool after = pos + len < text.size() && isWordChar(text[pos + len]);
        return !before && !after;
    }

    QString m_target;
    bool m_wholeWord;
    Qt::CaseSensitivity m_cs;
    bool m_pattern;
    QRegularExpression m_rx;
};

} // namespace

bool CodeModule::Find(const QString &target, int &startLine, int &startCol, int &endLine,
                      int &endCol, bool wholeWord, bool matchCase, bool patternSearch) const
{
    const int count = CountOfLines();
    if (target.isEmpty() || count == 0)
        return false;
    const int first = std::max(1, startLine);
    const int last = (endLine < 0 || endLine > count) ? count : endLine;
    const Matcher matcher(target, wholeWord, matchCase, patternSearch);
    QString text;
    for (int line = first; line <= last; ++line) {
        textInto(size_t(line - 1), text);
        const qsizetype from = line == first ? std::max(0, startCol - 1) : 0;
        const qsizetype to = (line == last && endCol >= 0) ? std::min<qsizetype>(text.size(), std::max(0, endCol - 1))
                                                           : text.size();
        if (from > to)
            continue;
        const auto [pos, len] = matcher.find(text, from, to);
        if (pos >= 0) {
            startLine = line;
            endLine = line;
            startCol = int(pos) + 1;
            endCol = int(pos + len) + 1;
            return true;
        }
    }
    return false;
}

} // namespace vbide
