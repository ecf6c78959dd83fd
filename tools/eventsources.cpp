#include "eventsources.h"

#include "procedures.h"

#include <vbide/codemodule.h>

#include <QRegularExpression>

namespace tools {

namespace {

// The declaration statements: continued lines joined, string literals and comments left
// out, one entry per statement of a line.
QStringList declarationStatements(const vbide::CodeModule &module)
{
    QStringList statements;
    QString pending;
    const int count = module.CountOfDeclarationLines();
    for (int line = 1; line <= count; ++line) {
        const QString code = codePart(module.Lines(line, 1));
        if (code.trimmed().endsWith(QLatin1String(" _"))) {
            pending += code.trimmed().chopped(1);
            continue;
        }
        statements << QString(pending + code).split(u':');
        pending.clear();
    }
    if (!pending.isEmpty())
        statements << pending.split(u':');
    return statements;
}

} // namespace

QStringList eventSources(const vbide::CodeModule &module)
{
    static const QRegularExpression withEvents(QStringLiteral("\\bWithEvents\\s+([A-Za-z][A-Za-z0-9_]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression implements(QStringLiteral("^\\s*Implements\\s+([A-Za-z][A-Za-z0-9_.]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList sources;
    for (const QString &statement : declarationStatements(module)) {
        for (const QRegularExpressionMatch &m : withEvents.globalMatch(statement))
            sources << m.captured(1);
        const QRegularExpressionMatch m = implements.match(statement);
        if (m.hasMatch())
            sources << m.captured(1).section(u'.', -1); // the interface without its library
    }
    return sources;
}

bool handlesEventSource(const QString &procedureName, const QStringList &sources)
{
    for (const QString &source : sources) {
        if (procedureName.size() > source.size() + 1 && procedureName[source.size()] == u'_'
            && procedureName.startsWith(source, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace tools
