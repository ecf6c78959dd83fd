#include "menuword.h"
#include "linestore.h"
#include "markup.h"
#include "viewlayout.h"

#include <runtime/strings.h>

#include <QStringList>

namespace controls::menuword {

namespace {

const QString delimiters = QStringLiteral(" ,:+-=/\\'\"*&!@#()[];<>%^?|.") + QChar(markup::KeywordMark);

bool isDelimiter(QChar c, bool sql)
{
    return delimiters.contains(c) && !(sql && c == u'@');
}

// A line's upper-cased text without markers, cut before its first apostrophe.
QString codePart(const LineStore &lines, int line)
{
    QString t = vb::UCase(lines.plainText(line));
    const qsizetype quote = t.indexOf(u'\'');
    return quote < 0 ? t : t.left(quote);
}

// The text after a hit of Goto Procedure's search, cut and reduced to a class name.
QString objectAfter(const QString &rest)
{
    QString t = vb::Trim(rest);
    for (const QString &stop : {QStringLiteral(","), QStringLiteral("'"), QStringLiteral(":"),
                                QStringLiteral(" _")}) {
        const qsizetype at = t.indexOf(stop);
        if (at >= 0) {
            t = t.left(at);
            break;
        }
    }
    const qsizetype neu = t.indexOf(QLatin1String("NEW "));
    if (neu >= 0)
        t = vb::Trim(t.mid(neu + 4));
    return t;
}

bool startsWithMarker(const QString &s, qsizetype at, QStringView marker)
{
    return s.mid(at, 3) == marker;
}

// Go Up / Go Down: whether line j is a block boundary at level m.
bool isBoundary(const LineStore &lines, int j, int m, bool down)
{
    int run = lines.level(j);
    if (run < m)
        return true;
    const QString s = lines.text(j);
    qsizetype from = 0;   // 0-based scan position
    for (;;) {
        const qsizetype open = s.indexOf(markup::OpenBlock, from);
        const qsizetype close = s.indexOf(markup::CloseBlock, from);
        if (close >= 0 && (open < 0 || open > close)) {
            if (!startsWithMarker(s, close + 3, markup::OpenBlock))
                --run;
            from = close + 3;
            if (run <= m)
                return true;
            continue;
        }
        if (open < 0)
            return false;
        if (!startsWithMarker(s, open + 3, markup::CloseBlock))
            ++run;
        const qsizetype before = from + 1;   // 1-based, as the scan position is counted
        from = open + 3;
        const bool atLevel = run - 1 == m;
        if (atLevel && (down ? before > 4 : from + 1 >= 5))
            return true;
    }
}

bool isStatementKeyword(const QString &upper)
{
    static const QStringList keywords = QStringLiteral(
        "AND AS BYREF BYVAL CALL CASE CONST DECLARE DIM DO EACH ELSE ELSEIF END ENUM ERASE "
        "ERROR EVENT EXIT FOR FRIEND FUNCTION GET GLOBAL GOSUB GOTO IF IMPLEMENTS IN LET "
        "LOOP ME NEW NEXT NOT ON OPTIONAL OR PARAMARRAY PRESERVE PRIVATE PROPERTY PUBLIC "
        "RAISEEVENT REDIM RESUME RETURN SELECT SET STATIC STEP SUB THEN TO TYPE UNTIL WEND "
        "WHILE WITH WITHEVENTS").split(u' ');
    return keywords.contains(upper);
}

} // namespace

qsizetype nameIndex(const QString &stored)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < stored.size();) {
        if (startsWithMarker(stored, i, markup::OpenBlock) || startsWithMarker(stored, i, markup::CloseBlock)) {
            i += 3;
            continue;
        }
        const QChar c = stored[i];
        if (c == u'\'')
            break;
        if (c == u'"') {
            const qsizetype close = stored.indexOf(u'"', i + 1);
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        if (isDelimiter(c, false) || c == QChar(markup::TreePrefix) || c == QChar(markup::CommentContinued)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < stored.size() && !isDelimiter(stored[end], false))
            ++end;
        // The menu takes no word of one character.
        if (end - i >= 2) {
            if (first < 0)
                first = i;
            if (!isStatementKeyword(vb::UCase(stored.mid(i, end - i))))
                return i;
        }
        i = end;
    }
    return first;
}

Word wordAt(const QString &stored, qsizetype at, bool sql)
{
    if (at < 0 || at >= stored.size())
        return {};
    const QString s = stored + u' ';
    qsizetype end = at;
    while (!isDelimiter(s[end], sql))
        ++end;
    qsizetype start = at;
    bool passedStop = false;
    while (start > 0) {
        const QChar c = s[start - 1];
        if (c == u'.' && !passedStop) {
            passedStop = true;
        } else if (isDelimiter(c, sql)) {
            break;
        }
        --start;
    }
    if (start > end)
        start = end;
    return {s.mid(start, end - start), QString(s[end])};
}

QString completed(const QString &word, const LineStore &lines, int current)
{
    QString out = word;
    if (out.startsWith(u'.')) {
        for (int j = std::min(current, lines.count()); j >= 2; --j) {
            QString t = lines.plainText(j);
            const qsizetype quote = t.indexOf(u'\'');
            if (quote >= 0)
                t = t.left(quote);
            const qsizetype with = t.indexOf(QLatin1String("With "));
            if (with < 0)
                continue;
            const QString rest = t.mid(with + 5);
            qsizetype stop = 0;
            while (stop < rest.size() && stop < 40 && rest[stop] != u' ' && rest[stop] != u':')
                ++stop;
            const QString object = stop < rest.size() && stop < 40 ? rest.left(stop) : vb::RTrim(rest);
            out = object + out;
            break;
        }
    }
    if (out.startsWith(QLatin1String("Me."), Qt::CaseInsensitive))
        out = out.mid(3);
    return out;
}

QString memberOf(const QString &word)
{
    const qsizetype stop = word.indexOf(u'.');
    return stop < 0 ? word : word.mid(stop + 1);
}

QString procedureWord(const QString &word, const LineStore &lines, int current)
{
    const qsizetype stop = word.indexOf(u'.');
    if (stop < 0)
        return word;
    const QString object = word.left(stop);
    const QString member = word.mid(stop + 1);
    if (object.compare(QLatin1String("ME"), Qt::CaseInsensitive) == 0)
        return member;
    QString key = u' ' + vb::UCase(object);
    for (int j = 1; j <= std::min(current, lines.count()); ++j) {
        const QString t = codePart(lines, j);
        qsizetype hit = t.indexOf(key + QLatin1String(" AS NEW "));
        qsizetype after = hit + key.size() + 8;
        if (hit < 0) {
            hit = t.indexOf(QLatin1String("SET") + key + QLatin1String(" = "));
            after = hit + 3 + key.size() + 3;
        }
        if (hit >= 0)
            key = u' ' + objectAfter(t.mid(after));
    }
    return vb::Trim(key) + u'.' + member;
}

Declaration findDeclaration(const QString &word, const QString &delimiter,
                            const LineStore &lines, int current)
{
    QString name = word.left(word.indexOf(u'.') < 0 ? word.size() : word.indexOf(u'.'));
    if (name.isEmpty())
        return {};
    if (delimiter == QLatin1String("("))
        name += QLatin1String("()");
    Declaration found;
    const QString upper = vb::UCase(name);
    found.key = u' ' + upper;
    const QString asA = found.key + QLatin1String(" AS ");
    const QString asB = u'(' + upper + QLatin1String(" AS ");
    const QString constant = QLatin1String("CONST") + found.key + QLatin1String(" =");
    for (int j = 1; j < current && j <= lines.count(); ++j) {
        const QString t = codePart(lines, j);
        if (t.contains(asA) || t.contains(asB) || t.contains(constant)) {
            found.line = j;
            break;
        }
    }
    return found;
}

int labelLine(const QString &word, const LineStore &lines)
{
    const QString key = vb::UCase(word) + u':';
    for (int j = layout::nextVisible(lines, 0); j <= lines.count(); j = layout::nextVisible(lines, j)) {
        if (vb::UCase(lines.text(j)).contains(key))
            return j;
    }
    return 0;
}

int blockBoundary(const LineStore &lines, int current, int level, bool down)
{
    const int count = lines.count();
    if (down) {
        for (int j = current + 1; j <= count - 1; ++j) {
            if (isBoundary(lines, j, level, true))
                return j;
        }
        return count;
    }
    for (int j = current - 1; j >= 2; --j) {
        if (isBoundary(lines, j, level, false))
            return j;
    }
    return 1;
}

int indentUnits(const QString &stored, int level)
{
    const QString t = vb::LTrim(stored);
    int n = level % 11;
    if (t.startsWith(markup::CloseBlock))
        --n;
    else if (t.startsWith(markup::OpenBlock))
        ++n;
    return std::max(n, 0);
}

namespace {

qsizetype indentOf(const QString &text, qsizetype from = 0)
{
    while (from < text.size() && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    return from;
}

// "#Const", "#If", "#Else", "#End If": a number sign and a letter.
bool isDirective(const QString &rest, qsizetype first)
{
    return first + 1 < rest.size() && rest[first] == u'#' && rest[first + 1].isLetter();
}

} // namespace

bool uncommented(const QString &plain, QString &out, bool continuation)
{
    const qsizetype apostrophe = indentOf(plain);
    if (apostrophe >= plain.size() || plain[apostrophe] != u'\'')
        return false;
    const QString rest = plain.mid(apostrophe + 1);
    const qsizetype first = indentOf(rest);
    // Code begins with a name, a With member, a comment, a sign, a string
    // (a continued line), a bracket, a number (a line number, a continued
    // expression) or a directive; so does every line that continues a
    // commented line. Other marks ("'---", "'***", "'###") begin notes.
    const QChar c = first < rest.size() ? vb::UCase(rest.mid(first, 1)).front() : QChar();
    const bool code = continuation || first == rest.size() || (c >= u'A' && c <= u'Z')
        || (c >= u'0' && c <= u'9') || QStringLiteral(".'+&\"([").contains(c) || isDirective(rest, first);
    if (code)
        out = rest;
    return code;
}

bool continuesComment(const QString &text)
{
    const qsizetype apostrophe = indentOf(text);
    if (apostrophe >= text.size() || text[apostrophe] != u'\'')
        return false;
    qsizetype end = text.size();
    while (end > apostrophe && text[end - 1] == u' ')
        --end;
    return end - apostrophe >= 3 && text[end - 1] == u'_' && (text[end - 2] == u' ' || text[end - 2] == u'\t');
}

} // namespace controls::menuword
