#include "formatindent.h"

#include "codedocument.h"
#include "menuword.h"
#include "textruns.h"

#include <QRegularExpression>
#include <runtime/strings.h>

namespace controls {

namespace {

// The line's code, upper-cased and trimmed, without a trailing comment.
QString codeOf(const QString &plain)
{
    QString up = vb::UCase(plain.trimmed());
    bool inString = false;
    for (qsizetype i = 0; i < up.size(); ++i) {
        if (up[i] == u'"')
            inString = !inString;
        else if (up[i] == u'\'' && !inString)
            return up.left(i).trimmed();
    }
    return up;
}

bool opensMemberList(const QString &code)
{
    static const QRegularExpression header(QStringLiteral("^((PUBLIC|PRIVATE|FRIEND)\\s+)?(ENUM|TYPE)\\s+[A-Z_\\[]"));
    return header.match(code).hasMatch();
}

bool closesMemberList(const QString &code)
{
    static const QRegularExpression end(QStringLiteral("^END\\s+(ENUM|TYPE)\\b"));
    return end.match(code).hasMatch();
}

} // namespace

QList<int> formatIndents(const LineStore &lines, DisplayMode mode)
{
    QList<int> units(lines.count() + 1, 0);
    if (mode == DisplayMode::Grid || mode == DisplayMode::Text) {
        for (int j = 1; j <= lines.count(); ++j)
            units[j] = menuword::indentUnits(lines.text(j), lines.level(j));
        return units;
    }
    CodeDocument fresh;
    fresh.setGrid(mode == DisplayMode::Sql ? QStringLiteral("SQL") : QStringLiteral("VB"));
    bool members = false;
    for (int j = 1; j <= lines.count(); ++j) {
        const QString plain = lines.plainText(j);
        fresh.addStr(plain, {});
        units[j] = menuword::indentUnits(fresh.lines().text(j), fresh.lines().level(j));
        if (mode == DisplayMode::Sql)
            continue;
        const QString code = codeOf(plain);
        if (members && closesMemberList(code))
            members = false;
        else if (members)
            ++units[j];
        else
            members = opensMemberList(code);
    }
    return units;
}

QStringList printedLines(const CodeDocument &doc)
{
    const LineStore &lines = doc.lines();
    bool anyMarked = false;
    for (int j = 1; j <= lines.count() && !anyMarked; ++j)
        anyMarked = lines.isMarked(j);
    const QList<int> indents = formatIndents(lines, doc.mode());
    QStringList out;
    for (int j = 1; j <= lines.count(); ++j) {
        if (lines.isHidden(j) || (anyMarked && !lines.isMarked(j)))
            continue;
        const QString stored = vb::LTrim(lines.text(j));
        if (doc.isTree())
            out << QString(4 * (lines.level(j) % 11), u' ') + treeShownText(lines.text(j));
        else if (stored.startsWith(u'\''))
            out << stored;
        else
            out << QString(4 * indents.value(j), u' ') + vb::LTrim(lines.shownText(j));
    }
    return out;
}

} // namespace controls
