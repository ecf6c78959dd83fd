// The procedure list's entry format and header tests.
#include "plbentry.h"

#include <runtime/strings.h>

namespace navigator {

namespace {

// The text after its leading blanks, as vb::LTrim leaves it.
QStringView leftTrimmed(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return QStringView(text).mid(i);
}

QString counterText(long counter)
{
    return QStringLiteral("%1   ").arg(counter, 3, 10, QChar(u'0'));
}

// Position of "SUB " and of the "(" and "_" after it; false without both.
bool subPositions(const QString &s, qsizetype &open, qsizetype &underscore)
{
    const qsizetype p = s.indexOf(QStringLiteral("SUB "));
    if (p < 0)
        return false;
    open = s.indexOf(u'(', p + 4);
    if (open < 0)
        return false;
    underscore = s.indexOf(u'_', p + 4);
    return true;
}

// The first of the header keywords found at all, at the start or after a blank.
bool hasHeaderKeyword(const QString &s)
{
    static const QString keywords[] = {QStringLiteral("SUB "), QStringLiteral("FUNCTION "),
                                       QStringLiteral("PROPERTY "), QStringLiteral("EVENT ")};
    for (const QString &k : keywords) {
        const qsizetype p = s.indexOf(k);
        if (p >= 0)
            return p == 0 || s.at(p - 1) == u' ';
    }
    return false;
}

bool passesKind(const QString &s, ProcKindOption kind)
{
    switch (kind) {
    case ProcKindOption::All:
        return true;
    case ProcKindOption::Properties:
        return s.contains(QStringLiteral("PROPERTY "));
    case ProcKindOption::Functions:
        return s.contains(QStringLiteral("FUNCTION "));
    case ProcKindOption::Events:
        return IsEventSubLine(s);
    case ProcKindOption::Subs:
        return IsPlainSubLine(s);
    }
    return false;
}

// The filter must lie before the parameter list.
bool passesName(const QString &s, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    const qsizetype at = s.indexOf(filter);
    if (at < 0)
        return false;
    const qsizetype open = s.indexOf(u'(');
    return open < 0 || open > at;
}

} // namespace

QString makePlbEntry(const QString &line, const QString &title, long counter, long entryComponent)
{
    static const QString tailBlanks(160, u' ');
    const QStringView trimmed = leftTrimmed(line);
    const QString head = title.size() > 1 ? title + QStringLiteral(":    ") + counterText(counter) : QString();
    const QString number = entryComponent > 0 ? QString::number(entryComponent) : QString();
    // Appended part by part into one buffer: adding a concatenation to a string
    // that is not empty reallocates it.
    QString entry;
    entry.reserve(head.size() + trimmed.size() + (number.isEmpty() ? 0 : tailBlanks.size() + 3 + number.size()));
    entry.append(head);
    entry.append(trimmed);
    if (!number.isEmpty()) {
        entry.append(tailBlanks);
        entry.append(PlbTailMarker);
        entry.append(number);
    }
    if (entry.startsWith(u' '))
        return vb::LTrim(entry);
    return entry;
}

long plbEntryNumber(const QString &entry)
{
    qsizetype p = entry.indexOf(PlbTailMarker);
    if (p < 0)
        return 0;
    const qsizetype second = entry.indexOf(PlbTailMarker, p + 1);
    if (second >= 0)
        p = second;
    bool ok = false;
    const long n = vb::Trim(entry.mid(p + PlbTailMarker.size())).toLong(&ok);
    return ok ? n : 0;
}

bool IsPlainSubLine(const QString &s)
{
    qsizetype open = 0, underscore = 0;
    if (!subPositions(s, open, underscore))
        return false;
    return !(underscore >= 0 && underscore < open);
}

bool IsEventSubLine(const QString &s)
{
    qsizetype open = 0, underscore = 0;
    if (!subPositions(s, open, underscore))
        return false;
    return underscore >= 0 && underscore < open;
}

QString visibilityKeyword(VisibilityOption visibility, const QString &nameFilter)
{
    if (visibility == VisibilityOption::Private)
        return QStringLiteral("PRIVATE ");
    if (visibility == VisibilityOption::All || !nameFilter.isEmpty())
        return {};
    if (visibility == VisibilityOption::Static)
        return QStringLiteral("STATIC ");
    return QStringLiteral("PUBLIC ");
}

bool isListedLine(const QString &rawLine, const ProcFilter &filter)
{
    QString s = rawLine;
    if (const qsizetype quote = s.indexOf(u'\''); quote >= 0)
        s.truncate(quote + 1);
    if (s.size() <= 4)
        return false;
    s = vb::UCase(s);
    if (filter.visibilityKeyword.isEmpty()) {
        if (s.contains(QStringLiteral("END ")) || !hasHeaderKeyword(s))
            return false;
    }
    if (!s.contains(filter.visibilityKeyword) && filter.kind != ProcKindOption::Events)
        return false;
    return passesKind(s, filter.kind) && passesName(s, filter.nameFilter);
}

bool IsCommentLine(const QString &line)
{
    const qsizetype quote = line.indexOf(u'\'');
    if (quote < 0)
        return false;
    for (qsizetype i = 0; i < quote; ++i)
        if (line.at(i) != u' ')
            return false;
    return true;
}

bool IsWordInLine(QString &line, const QString &word)
{
    if (const qsizetype quote = line.indexOf(u'\''); quote >= 0)
        line.truncate(quote);
    return line.contains(word);
}

} // namespace navigator
