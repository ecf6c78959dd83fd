#include "textruns.h"
#include "markup.h"
#include <runtime/strings.h>

namespace controls {

namespace {

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// Val: the leading number of a text, blanks allowed in front.
int leadingNumber(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    qsizetype j = i;
    if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
        ++j;
    while (j < s.size() && (s[j].isDigit() || s[j] == u'.'))
        ++j;
    return int(s.mid(i, j - i).toDouble());
}

bool isCommentMode(DisplayMode mode)
{
    return mode == DisplayMode::Plain || mode == DisplayMode::VisualBasic;
}

// Where a Rem statement begins: "REM" in any case, after nothing but blanks
// or after a ":", outside literals, followed by a blank, a Tab or the end;
// -1 when there is none.
qsizetype remarkAt(const QString &txt)
{
    bool statementStart = true;
    bool literal = false;
    for (qsizetype i = 0; i < txt.size(); ++i) {
        const QChar c = txt[i];
        if (c == u'"')
            literal = !literal;
        if (!literal && statementStart && QStringView(txt).mid(i, 3).compare(u"REM", Qt::CaseInsensitive) == 0
            && (i + 3 == txt.size() || txt[i + 3] == u' ' || txt[i + 3] == u'\t'))
            return i;
        if (c == u':' && !literal)
            statementStart = true;
        else if (c != u' ' && c != u'\t')
            statementStart = false;
    }
    return -1;
}

RunKind commentKind(const QString &txt, DisplayMode mode)
{
    if (mode == DisplayMode::Sql) {
        qsizetype q = txt.indexOf(QLatin1String("/*"));
        if (q >= 0)
            return {RunType::Comment, q, true, {}};
        q = txt.indexOf(QChar(markup::CommentContinued));
        if (q >= 0)
            return {RunType::Comment, q, false, {}};
        q = txt.indexOf(QLatin1String("--"));
        if (q >= 0)
            return {RunType::Comment, q, true, {}};
        return {};
    }
    if (!isCommentMode(mode))
        return {};
    qsizetype q = txt.indexOf(u'\'');
    // An apostrophe with a double quote after it, from position 4 on, sits in a literal.
    if (q >= 0 && txt.indexOf(u'"', q + 1) >= 0 && q + 1 >= 4)
        q = -1;
    const qsizetype remark = remarkAt(txt);
    if (remark >= 0 && (q < 0 || remark < q))
        q = remark;
    if (q < 0)
        return {};
    return {RunType::Comment, q, true, {}};
}

RunKind iconKind(const QString &txt)
{
    if (txt.size() < 2 || txt[1] != QChar(markup::IconDelimiter))
        return {};
    const qsizetype q = txt.indexOf(QChar(markup::IconDelimiter), 2);
    if (q < 2 || q == 2)
        return {};
    RunKind kind{RunType::Icon, 0, false, {txt.mid(2, q - 2), q + 1}};
    return kind;
}

} // namespace

LevelRuns splitLevelRuns(const QString &t, int level, int skip)
{
    LevelRuns out;
    qsizetype from = 0;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (t[i] != u'/' || t[i + 2] != u'\\' || (t[i + 1] != u'+' && t[i + 1] != u'-'))
            continue;
        const qsizetype length = i - from;
        if (skip <= length) {
            out.runs.append({t.mid(from + skip - 1, length - skip + 1), level});
            skip = 1;
        } else {
            skip -= int(length);
        }
        level += t[i + 1] == u'+' ? 1 : -1;
        i += 2;
        from = i + 1;
    }
    out.rest = t.mid(from);
    out.restSkip = skip;
    out.finalLevel = level;
    return out;
}

RunKind classifyRun(const QString &txt, DisplayMode mode)
{
    if (txt.startsWith(QLatin1String(" ::")))
        return {RunType::Heading, 0, false, {}};
    if (vb::UCase(txt.mid(1, 6)) == QLatin1String("<HREF=")) {
        const qsizetype close = txt.indexOf(u'>');
        if (close >= 1)
            return {RunType::Link, close + 1, false, {}};
    }
    const qsizetype keyword = txt.indexOf(QChar(markup::KeywordMark));
    if (keyword >= 0)
        return {RunType::Keyword, keyword, false, {}};
    const RunKind comment = commentKind(txt, mode);
    if (comment.type == RunType::Comment)
        return comment;
    return iconKind(txt);
}

QString headingText(const QString &txt)
{
    return QString(40, u' ') + trimBlanks(txt.mid(3)) + QString(125, u' ');
}

QString commentText(const QString &txt, const RunKind &kind)
{
    if (!kind.blankInserted) {
        QString out = txt;
        out.replace(QChar(markup::CommentContinued), u' ');
        return out;
    }
    return txt.left(kind.at) + u' ' + txt.mid(kind.at);
}

TreeItemText treeItemText(const QString &t, const QString &stored, int level)
{
    int indent = std::max((level - OuterLevel) * 12, 0);
    QString text;
    if (t.startsWith(u' ' + QString(QChar(markup::TreePrefix)))) {
        qsizetype k = 2;   // 1-based: the Chr(3)
        bool locator = false;
        if (stored.size() >= 2 && stored[1] == u'(') {
            const qsizetype close = t.indexOf(u')');
            if (close >= 2) {
                k = close + 1;
                locator = t[close - 1] == u'!';
            }
        }
        text = QString(indent + 1, u' ') + t.mid(k);
        if (!locator)
            indent = 0;
    } else {
        text = QString(indent + 1, u' ') + QChar(markup::KeywordMark) + t;
    }
    const qsizetype open = text.indexOf(u'[');
    if (open >= 1 && vb::UCase(text.mid(open, 6)) == QLatin1String("[ICON=")) {
        const qsizetype close = text.indexOf(u']', open);
        if (close > open)
            text.remove(open, close - open + 1);
    }
    return {text, indent};
}

QString treeShownText(const QString &stored)
{
    QString text = plainText(treeItemText(u' ' + stored, stored, OuterLevel).text);
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == u' ')
        ++blanks;
    return text.mid(blanks);
}

QList<GridCell> gridCells(const QString &t, const QString &layout)
{
    QList<GridCell> cells;
    if (layout.isEmpty())
        return {{t, -1}};
    const QChar sep = layout[0];
    qsizetype k = 1;   // index into layout; -1 once the positions are used up
    QString rest = t;
    int column = -1;
    for (;;) {
        QString cell;
        const qsizetype at = rest.indexOf(sep);
        if (at >= 0 && k >= 0) {
            cell = rest.left(at);
            rest = rest.mid(at + 1);
        } else {
            cell = rest;
            rest.clear();
        }
        cells.append({cell, column});
        if (rest.isEmpty())
            break;
        const qsizetype comma = k >= 0 ? layout.indexOf(u',', k) : -1;
        column = leadingNumber(layout.mid(k, comma < 0 ? -1 : comma - k));
        k = comma < 0 ? -1 : comma + 1;
    }
    return cells;
}

} // namespace controls
