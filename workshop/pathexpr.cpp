#include "pathexpr.h"

#include "blanks.h"
#include "libraryfile.h"

#include <script/scripttext.h>

#include <exception>
#include <runtime/strings.h>

namespace workshop {

namespace {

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
    const QString upper = vb::UCase(variable);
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
    QString code = trimBlanks(text);
    script::normalizeScriptText(code); // leaves the prepared text without ":" in code
    return code;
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
