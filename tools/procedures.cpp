#include "procedures.h"

#include <vbide/codemodule.h>

#include <QHash>
#include <QRegularExpression>
#include <runtime/strings.h>

namespace tools {

namespace {

// Position of "SUB " in an upper-cased line, or of the procedure keyword after it.
qsizetype keywordAt(const QString &upper)
{
    for (const char *keyword : {"SUB ", "FUNCTION ", "PROPERTY "}) {
        const qsizetype at = upper.indexOf(QLatin1String(keyword));
        if (at >= 0)
            return at;
    }
    return -1;
}

bool isPlainIdentifier(const QString &text)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    return identifier.match(text).hasMatch();
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The words of a line's code, upper-cased.
QStringList codeWords(const QString &line)
{
    const QString code = codePart(line);
    QStringList words;
    for (qsizetype i = 0; i < code.size();) {
        if (!isWordChar(code[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < code.size() && isWordChar(code[end]))
            ++end;
        words << vb::UCase(code.mid(i, end - i));
        i = end;
    }
    return words;
}

} // namespace

QString codePart(const QString &line)
{
    QString out = line;
    bool quoted = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            out[i] = u' ';
        } else if (out[i] == u'\'') {
            out.truncate(i);
            break;
        }
    }
    return out;
}

bool IsProcedureHeader(const QString &line)
{
    const QString upper = vb::UCase(codePart(line));
    const qsizetype p = keywordAt(upper);
    if (p < 0)
        return false;
    if (p == 0)
        return true;
    return upper[p - 1] == u' ' && upper.indexOf(u'(') > p;
}

bool isProcedureEnd(const QString &line)
{
    const QStringList statements = vb::UCase(codePart(line)).split(u':');
    for (const QString &statement : statements) {
        const QString s = statement.simplified();
        if (s == QLatin1String("END SUB") || s == QLatin1String("END FUNCTION")
            || s == QLatin1String("END PROPERTY"))
            return true;
    }
    return false;
}

int procedureLastLine(const vbide::CodeModule &module, int startLine)
{
    const int count = module.CountOfLines();
    if (isProcedureEnd(module.Lines(startLine, 1)))
        return startLine; // a one-line procedure
    for (int line = startLine + 1; line <= count; ++line) {
        const QString text = module.Lines(line, 1);
        if (IsProcedureHeader(text))
            return line - 1;
        if (isProcedureEnd(text))
            return line;
    }
    return count;
}

QString procedureText(const vbide::CodeModule &module, int startLine)
{
    QString text;
    const int last = procedureLastLine(module, startLine);
    for (int line = startLine; line <= last; ++line)
        text += module.Lines(line, 1) + QLatin1String("\r\n");
    return text;
}

void deleteProcedure(vbide::CodeModule &module, int startLine)
{
    module.DeleteLines(startLine, procedureLastLine(module, startLine) - startLine + 1);
}

std::optional<QString> designerKeyword(vbide::ComponentType type)
{
    using T = vbide::ComponentType;
    switch (type) {
    case T::MSForm: return QStringLiteral(" USERFORM");
    case T::VBMDIForm: return QStringLiteral(" MDIFORM");
    case T::PropPage: return QStringLiteral(" PROPERTYPAGE");
    case T::UserControl: return QStringLiteral(" USERCONTROL");
    case T::DocObject: return QStringLiteral(" USERDOCUMENT");
    case T::ActiveXDesigner: return std::nullopt;
    default: return QStringLiteral(" FORM");
    }
}

std::optional<QString> handlerObjectName(const QString &line)
{
    const QString trimmed = line.trimmed();
    const QString upper = vb::UCase(trimmed);
    if (upper.contains(QLatin1String(" DECLARE ")) || trimmed.endsWith(QLatin1String(" _")))
        return std::nullopt;
    if (line.indexOf(u'_') < 2)
        return std::nullopt;
    const qsizetype sub = upper.indexOf(QLatin1String("SUB "));
    if (sub < 0)
        return std::nullopt;
    const QString rest = trimmed.mid(sub + 4).trimmed();
    const qsizetype underscore = rest.indexOf(u'_');
    if (underscore < 1 || !isPlainIdentifier(rest.left(underscore)))
        return std::nullopt;
    return rest.left(underscore);
}

QString procedureName(const QString &line)
{
    const QString code = codePart(line);
    const QString upper = vb::UCase(code);
    const qsizetype p = keywordAt(upper);
    if (p < 0 || !IsProcedureHeader(line))
        return {};
    static const QRegularExpression name(QStringLiteral("^\\s*(?:(?:GET|LET|SET)\\s+)?([A-Za-z][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const qsizetype after = upper.indexOf(u' ', p) + 1;
    const QRegularExpressionMatch m = name.match(code.mid(after));
    return m.hasMatch() ? m.captured(1) : QString();
}

QSet<QString> calledProcedures(const vbide::CodeModule &module, const std::vector<int> &headerLines)
{
    QHash<QString, std::pair<int, int>> extents; // name -> its own first and last line
    for (int start : headerLines) {
        const QString name = vb::UCase(procedureName(module.Lines(start, 1)));
        if (!name.isEmpty())
            extents.insert(name, {start, procedureLastLine(module, start)});
    }
    QSet<QString> called;
    const int count = module.CountOfLines();
    for (int line = 1; line <= count && called.size() < extents.size(); ++line) {
        for (const QString &word : codeWords(module.Lines(line, 1))) {
            const auto it = extents.constFind(word);
            if (it != extents.cend() && (line < it->first || line > it->second))
                called.insert(word);
        }
    }
    return called;
}

std::optional<QString> renamedHandlerHeader(const QString &line, const QString &sourceControl,
                                            const QString &targetControl)
{
    const QString trimmed = line.trimmed();
    const qsizetype sub = vb::UCase(trimmed).indexOf(QLatin1String("SUB "));
    if (sub < 0)
        return std::nullopt;
    const QString name = trimmed.mid(sub + 4).trimmed();
    const QString prefix = sourceControl + u'_';
    if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() == prefix.size())
        return std::nullopt;
    return QLatin1String("Private Sub ") + targetControl + u'_' + name.mid(prefix.size());
}

bool bodyUsesIndex(const QStringList &body)
{
    constexpr auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression declared(QStringLiteral("(?:^|:)\\s*(?:Dim|Static|Const|ReDim)\\s[^:]*(?<![.\\w])Index\\b"),
                                             options);
    static const QRegularExpression used(QStringLiteral("(?<![.\\w])Index\\b(?!\\s*:=)"), options);
    bool uses = false;
    for (const QString &line : body) {
        const QString code = codePart(line);
        if (declared.match(code).hasMatch())
            return false;
        uses = uses || used.match(code).hasMatch();
    }
    return uses;
}

QString withIndexParameter(const QString &header, bool arrayElement)
{
    static const QRegularExpression index(QStringLiteral("^\\s*(?:ByVal\\s+)?Index\\s+As\\s+Integer\\s*(,\\s*|(?=\\)))"),
                                          QRegularExpression::CaseInsensitiveOption);
    const qsizetype open = codePart(header).indexOf(u'(');
    if (open < 0)
        return header;
    const QRegularExpressionMatch m = index.match(header.mid(open + 1));
    if (m.hasMatch() == arrayElement)
        return header;
    QString fitted = header;
    if (!arrayElement)
        return fitted.remove(open + 1, m.capturedLength());
    const bool noParameters = header.mid(open + 1).trimmed().startsWith(u')');
    return fitted.insert(open + 1, noParameters ? QStringLiteral("Index As Integer") : QStringLiteral("Index As Integer, "));
}

} // namespace tools
