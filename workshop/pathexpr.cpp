#include "pathexpr.h"

#include "blanks.h"
#include "libraryfile.h"

#include <exception>

namespace workshop {

namespace {

const QString OperatorChars = QStringLiteral("+-<>*/\\()|:& =");

bool isOperator(QChar c) { return OperatorChars.contains(c); }

// Whether the blank at i goes: after an operator other than ")", or before
// one, except " OR (" / " AND (" which keep their blank.
bool blankGoes(const QString &s, qsizetype i)
{
    const QChar before = s[i - 1];
    if (isOperator(before) && before != QLatin1Char(')'))
        return true;
    const QChar after = s[i + 1];
    if (!isOperator(after))
        return false;
    if (after == QLatin1Char('(') && i >= 4
        && QStringLiteral(" OR AND").contains(s.mid(i - 3, 3).toUpper()))
        return false;
    return true;
}

QString withTrailingSlash(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString nativeName(QString name) { return name.replace(QLatin1Char('\\'), QLatin1Char('/')); }

bool isFullPath(const QString &name)
{
    return name.contains(QLatin1String(":\\")) || name.contains(QLatin1String("\\\\"))
        || name.startsWith(QLatin1Char('/'));
}

QString projectFolder(const PathContext &context)
{
    const QString file = context.projectFileName ? context.projectFileName() : QString();
    const qsizetype slash = qMax(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : nativeName(file.left(slash + 1));
}

QString resolveVariable(const QString &variable, const QString &file, const PathContext &context)
{
    if (variable.isEmpty())
        return {};
    const QString upper = variable.toUpper();
    if (upper == QLatin1String("$APPPATH")) {
        QString folder;
        try {
            folder = projectFolder(context);
        } catch (const std::exception &) {
            return {}; // no active project: as unsaved
        }
        return folder.isEmpty() ? QString() : folder + nativeName(file);
    }
    const std::optional<QString> value = commonDefinition(context.codeText, variable);
    if (value && !value->isEmpty())
        return nativeName(*value + file);
    if (upper == QLatin1String("$PATH"))
        return workShopFolder(context.appPath) + nativeName(file);
    return {};
}

} // namespace

QString workShopFolder(const QString &appPath)
{
    return withTrailingSlash(appPath) + QStringLiteral("WorkShop/");
}

QString preparePathText(const QString &text)
{
    QString s = trimBlanks(text);
    bool inQuote = false;
    bool inBlock = false;
    for (qsizetype i = 1; i + 1 < s.size();) {
        const QChar c = s[i];
        if (inBlock) {
            if (c == QLatin1Char(']') && s[i + 1] == QLatin1Char(']'))
                inBlock = false;
        } else if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (c == QLatin1Char('=') && s.mid(i + 1, 2) == QLatin1String("[["))
                inBlock = true;
            else if (c == QLatin1Char(' ') && blankGoes(s, i)) {
                s.remove(i, 1);
                continue;
            }
        }
        ++i;
    }
    return s;
}

QString ResolvePath(const QString &name, const PathContext &context)
{
    QString text = name;
    if (name.indexOf(QLatin1Char('+'), 1) >= 1) {
        text = preparePathText(name);
        const qsizetype plus = text.indexOf(QLatin1Char('+'));
        if (plus >= 0)
            return resolveVariable(trimBlanks(text.left(plus)), trimBlanks(text.mid(plus + 1)), context);
    }
    if (isFullPath(text))
        return text;
    return workShopFolder(context.appPath) + nativeName(text);
}

} // namespace workshop
