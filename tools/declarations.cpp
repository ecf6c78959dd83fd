#include <tools/declarations.h>

#include <QStringList>
#include <runtime/strings.h>

namespace tools {

namespace {

// The type word after " as ": three-letter abbreviations, longer words as
// typed, and the one-letter shorthands.
QString typeWord(const QString &typed)
{
    const QString t = vb::UCase(typed);
    if (t.size() == 3) {
        static const struct { const char *abbr; const char *type; } abbreviations[] = {
            {"BOO", "Boolean"}, {"BLN", "Boolean"}, {"STR", "String"}, {"DOU", "Double"},
            {"INT", "Integer"}, {"SIN", "Single"},  {"VAR", "Variant"},
        };
        for (const auto &a : abbreviations)
            if (t == QLatin1String(a.abbr))
                return QString::fromLatin1(a.type);
    }
    if (t.size() >= 2)
        return typed;
    static const struct { char letter; const char *type; } letters[] = {
        {'S', "String"}, {'V', "Variant"}, {'D', "Date"}, {'B', "Boolean"}, {'L', "Long"}, {'I', "Integer"},
    };
    for (const auto &l : letters)
        if (t == QChar(l.letter))
            return QString::fromLatin1(l.type);
    return {};
}

// The type clause a bare name gets from its beginning.
QString typeByName(const QString &item)
{
    const QString u = vb::UCase(item);
    if (u.size() >= 2) {
        if (u.startsWith(QLatin1String("STR")) || u.startsWith(QLatin1String("TXT")))
            return QStringLiteral(" As String");
        if (u.startsWith(QLatin1String("INT")))
            return QStringLiteral(" As Integer");
        if (u.startsWith(QLatin1String("DBL")))
            return QStringLiteral(" As Double");
        if (u.startsWith(QLatin1String("BLN")))
            return QStringLiteral(" As Boolean");
        return {};
    }
    if (u.size() == 1 && u[0] >= u'I' && u[0] <= u'N')
        return QStringLiteral(" As Long");
    return {};
}

// Position of the comment's apostrophe outside string quotes, or -1.
qsizetype commentStart(const QString &line)
{
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            inString = !inString;
        else if (line[i] == u'\'' && !inString)
            return i;
    }
    return -1;
}

// Replaces every `from` (any case) by the text's own first word plus `kind`.
QString replaceKind(QString text, const QString &from, const QString &kind)
{
    const qsizetype keywordLength = from.indexOf(u' ');
    for (;;) {
        const qsizetype p = text.indexOf(from, 0, Qt::CaseInsensitive);
        if (p < 0)
            return text;
        text = text.left(p + keywordLength) + u' ' + kind + text.mid(p + from.size());
    }
}

} // namespace

QString BuildDeclarationList(const QString &typed)
{
    QString w = typed.trimmed() + QStringLiteral(", ");
    QString r;
    for (;;) {
        const qsizetype p = w.indexOf(u',');
        if (p <= 0)
            break;
        const QString item = w.left(p);
        w = w.mid(p + 1);
        const qsizetype a = item.indexOf(QLatin1String(" AS "), 0, Qt::CaseInsensitive);
        if (a >= 0)
            r += item.left(a + 4) + typeWord(item.mid(a + 4));
        else
            r += item + typeByName(item);
        r += u',';
    }
    if (r.size() > 1)
        r.chop(1);
    return r;
}

QString withKeywordCase(const QString &list)
{
    static const char *const builtInTypes[] = {"Boolean", "Byte", "Currency", "Date", "Decimal", "Double",
                                               "Integer", "Long", "Object", "Single", "String", "Variant"};
    QStringList items = list.split(u',');
    for (QString &item : items) {
        const qsizetype a = item.indexOf(QLatin1String(" AS "), 0, Qt::CaseInsensitive);
        if (a < 0)
            continue;
        item.replace(a + 1, 2, QStringLiteral("As"));
        const QString type = item.mid(a + 4);
        for (const char *builtIn : builtInTypes) {
            if (type.compare(QLatin1String(builtIn), Qt::CaseInsensitive) == 0)
                item = item.left(a + 4) + QLatin1String(builtIn);
        }
    }
    return items.join(u',');
}

QString MatchExitEndKeywords(const QString &text)
{
    const qsizetype ps = text.indexOf(QLatin1String("SUB "), 0, Qt::CaseInsensitive);
    const qsizetype pf = text.indexOf(QLatin1String("FUNCTION "), 0, Qt::CaseInsensitive);
    if (ps < 0 && pf < 0)
        return text;
    const bool isFunction = pf >= 0 && (ps < 0 || pf < ps);
    if (isFunction) {
        const QString t = replaceKind(text, QStringLiteral("EXIT SUB"), QStringLiteral("Function"));
        return replaceKind(t, QStringLiteral("END SUB"), QStringLiteral("Function"));
    }
    const QString t = replaceKind(text, QStringLiteral("EXIT FUNCTION"), QStringLiteral("Sub"));
    return replaceKind(t, QStringLiteral("END FUNCTION"), QStringLiteral("Sub"));
}

int findProcedureHeader(const ModuleLineReader &lines, int caret, int declarationLines)
{
    if (caret <= declarationLines)
        return 0;
    static const struct { const char *word; int length; } words[] = {
        {"Sub", 3}, {"Function", 8}, {"Property", 8}};
    for (int line = caret; line >= declarationLines && line >= 1; --line) {
        const QString t = lines(line);
        qsizetype p = -1;
        int k = 0;
        for (const auto &w : words) {
            p = t.indexOf(QLatin1String(w.word));
            k = w.length;
            if (p >= 0)
                break;
        }
        if (p < 0)
            continue;
        if (p == 0)
            return line;
        if (t[p - 1] != u' ')
            continue;
        const QString before = t.left(p);
        if (before.contains(QLatin1String("End ")))
            return 0;
        // A Declare names an external procedure: it opens no body to declare in.
        if (before.contains(u'\'') || before.contains(QLatin1String("Declare ")))
            continue;
        if (t.indexOf(u' ', p) == p + k)
            return line;
    }
    return 0;
}

int lineAfterHeader(const ModuleLineReader &lines, int header)
{
    int line = header;
    QString text;
    do {
        text = lines(line);
        ++line;
    } while (text.contains(QLatin1String(" _")));
    return line;
}

QString appendToDeclaration(const QString &line, const QString &list)
{
    const qsizetype comment = commentStart(line);
    if (comment < 0)
        return line + QStringLiteral(", ") + list;
    QString code = line.left(comment);
    const qsizetype end = code.size();
    while (code.endsWith(u' '))
        code.chop(1);
    return code + QStringLiteral(", ") + list + line.mid(code.size(), end - code.size()) + line.mid(comment);
}

} // namespace tools
