// The procedure list's entry format and header tests.
#include "plbentry.h"

#include <runtime/strings.h>

#include <QVarLengthArray>

#include <string_view>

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

// Where needle first occurs in text from `from` on, -1 for nowhere: a plain
// search, quick on the short upper-cased lines tested here.
qsizetype find(QStringView text, QStringView needle, qsizetype from = 0)
{
    const std::u16string_view haystack(text.utf16(), size_t(text.size()));
    const size_t at = haystack.find(std::u16string_view(needle.utf16(), size_t(needle.size())), size_t(from));
    return at == std::u16string_view::npos ? -1 : qsizetype(at);
}

// Position of "SUB " and of the "(" and "_" after it; false without both.
bool subPositions(QStringView s, qsizetype &open, qsizetype &underscore)
{
    const qsizetype p = find(s, u"SUB ");
    if (p < 0)
        return false;
    open = find(s, u"(", p + 4);
    if (open < 0)
        return false;
    underscore = find(s, u"_", p + 4);
    return true;
}

bool isPlainSub(QStringView s)
{
    qsizetype open = 0, underscore = 0;
    if (!subPositions(s, open, underscore))
        return false;
    return !(underscore >= 0 && underscore < open);
}

bool isEventSub(QStringView s)
{
    qsizetype open = 0, underscore = 0;
    if (!subPositions(s, open, underscore))
        return false;
    return underscore >= 0 && underscore < open;
}

// The first of the header keywords found at all, at the start or after a blank.
bool hasHeaderKeyword(QStringView s)
{
    for (QStringView k : {u"SUB ", u"FUNCTION ", u"PROPERTY ", u"EVENT "}) {
        const qsizetype p = find(s, k);
        if (p >= 0)
            return p == 0 || s.at(p - 1) == u' ';
    }
    return false;
}

bool passesKind(QStringView s, ProcKindOption kind)
{
    switch (kind) {
    case ProcKindOption::All:
        return true;
    case ProcKindOption::Properties:
        return find(s, u"PROPERTY ") >= 0;
    case ProcKindOption::Functions:
        return find(s, u"FUNCTION ") >= 0;
    case ProcKindOption::Events:
        return isEventSub(s);
    case ProcKindOption::Subs:
        return isPlainSub(s);
    }
    return false;
}

// The filter must lie before the parameter list.
bool passesName(QStringView s, QStringView filter)
{
    if (filter.isEmpty())
        return true;
    const qsizetype at = find(s, filter);
    if (at < 0)
        return false;
    const qsizetype open = find(s, u"(");
    return open < 0 || open > at;
}

// The tests of isListedLine on the upper-cased code of a line.
bool isListedCode(QStringView s, const ProcFilter &filter)
{
    if (filter.visibilityKeyword.isEmpty()) {
        if (find(s, u"END ") >= 0 || !hasHeaderKeyword(s))
            return false;
    }
    if (find(s, filter.visibilityKeyword) < 0 && filter.kind != ProcKindOption::Events)
        return false;
    return passesKind(s, filter.kind) && passesName(s, filter.nameFilter);
}

constexpr QChar ProjectMark = u'\t';

// The text after the last of at most two " +|" markers: the position and the
// project part; -1 when there is no marker.
qsizetype tailStart(const QString &entry)
{
    qsizetype p = entry.indexOf(PlbTailMarker);
    if (p < 0)
        return -1;
    const qsizetype second = entry.indexOf(PlbTailMarker, p + 1);
    if (second >= 0)
        p = second;
    return p + PlbTailMarker.size();
}

} // namespace

QString makePlbEntry(const QString &line, const QString &title, long counter, long entryComponent)
{
    static const QString tailBlanks(PlbTailBlanks, u' ');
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
    const qsizetype start = tailStart(entry);
    if (start < 0)
        return 0;
    bool ok = false;
    const long n = vb::Trim(entry.mid(start).section(ProjectMark, 0, 0)).toLong(&ok);
    return ok ? n : 0;
}

QString plbProjectTail(const QString &project)
{
    return project.isEmpty() ? QString() : ProjectMark + project;
}

QString plbEntryProject(const QString &entry)
{
    const qsizetype start = tailStart(entry);
    const qsizetype mark = start < 0 ? -1 : entry.indexOf(ProjectMark, start);
    return mark < 0 ? QString() : entry.mid(mark + 1);
}

bool IsPlainSubLine(const QString &s)
{
    return isPlainSub(s);
}

bool IsEventSubLine(const QString &s)
{
    return isEventSub(s);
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
    // The code up to and with the first "'", upper-cased; ASCII in a buffer of its own.
    const qsizetype quote = rawLine.indexOf(u'\'');
    const QStringView code = QStringView(rawLine).left(quote >= 0 ? quote + 1 : rawLine.size());
    if (code.size() <= 4)
        return false;
    QVarLengthArray<char16_t, 256> upper(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t u = code[i].unicode();
        if (u >= 0x80)
            return isListedCode(vb::UCase(code.toString()), filter);
        upper[i] = u >= 'a' && u <= 'z' ? char16_t(u - 32) : u;
    }
    return isListedCode(QStringView(upper.data(), upper.size()), filter);
}

QString procedureKey(const QString &name, int kind)
{
    return QString::number(kind) + vb::UCase(name);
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
