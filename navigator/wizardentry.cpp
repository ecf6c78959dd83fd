// Reading wizard entry lines.
#include "wizardentry.h"
#include <runtime/strings.h>

namespace navigator {

namespace {

// The key ends at its first "!"; the parameter text is taken only then.
WizardCall splitKey(const QString &keyText, const QString &source)
{
    const qsizetype bang = keyText.indexOf(u'!');
    if (bang < 0)
        return {keyText, QString()};
    const qsizetype c3 = source.indexOf(QChar(3));
    return {keyText.left(bang), c3 < 0 ? QString() : source.mid(c3)};
}

} // namespace

bool qualifiesForStartMenu(const QString &line)
{
    return line.indexOf(QStringLiteral("}!")) >= 1 && line.indexOf(u'{') >= 1;
}

QString wizardEntryCaption(const QString &line)
{
    QString caption = line.left(line.indexOf(u'{'));
    if (const qsizetype b = caption.indexOf(u'['); b >= 0)
        caption.truncate(b);
    return caption;
}

WizardCall wizardCallFromEntry(const QString &entry)
{
    const qsizetype p = entry.lastIndexOf(u'{');
    if (p < 1)
        return {};
    const QString source = entry.mid(p);
    return splitKey(vb::UCase(source), source);
}

WizardCall wizardCallFromChoice(const QString &choice)
{
    qsizetype start = -1;
    if (const qsizetype blanks = choice.indexOf(QStringLiteral("  {")); blanks >= 0)
        start = blanks >= 1 ? blanks + 2 : -1;
    else if (const qsizetype c1 = choice.indexOf(QChar(1)); c1 > 2)
        start = c1;
    if (start < 0)
        return {};
    return splitKey(choice.mid(start), QString());
}

} // namespace navigator
