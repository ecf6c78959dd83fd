#include <workshop/wizardchooser.h>
#include <runtime/strings.h>

namespace workshop {

namespace {

const QString Gap180(180, u' ');

QString picture(int number)
{
    return number > 0 ? QChar(4) + QString::number(number) + QChar(4) : QString();
}

const QString BuiltInPicture = QString(QChar(4)) + u'*' + QChar(4);

QString withoutPlusRun(const QString &line)
{
    qsizetype n = 0;
    while (n < line.size() && line[n] == u'+')
        ++n;
    return line.mid(n);
}

// The picture named by "[ICON=file]" at position 2 or later; the text keeps
// the part before "[" (categories) or loses the "[ICON=...]" part (items).
struct IconPart {
    QString file;
    QString text;
};

IconPart cutIcon(const QString &text, bool keepBefore)
{
    const qsizetype open = text.left(100).indexOf(QLatin1String("[ICON="), 1, Qt::CaseInsensitive);
    if (open < 1)
        return {{}, text};
    const qsizetype close = text.indexOf(u']', open);
    if (close < 0)
        return {{}, keepBefore ? text.left(open) : text};
    const QString file = text.mid(open + 6, close - open - 6).trimmed();
    return {file, keepBefore ? text.left(open) : text.left(open) + text.mid(close + 1)};
}

} // namespace

ChooserLists buildChooserLists(const QStringList &libraryLines, const QList<WizardFile> &files,
                               const QString &iconFolder, const IconAdder &categoryIcon,
                               const IconAdder &itemIcon)
{
    ChooserLists out;
    QString pending;
    int category = 0;
    int categoryPicture = 0;
    int itemPicture = 0;
    for (const QString &line : libraryLines) {
        if (!line.startsWith(u'+'))
            break;
        const bool keyed = line.indexOf(u'{') >= 1 && line.indexOf(u'}') >= 1;
        if (!keyed) {
            pending = line;
            itemPicture = 0;
            continue;
        }
        if (line.indexOf(u'!') < 1)
            continue;
        QString item = withoutPlusRun(line);
        const qsizetype open = item.indexOf(u'{');
        if (open >= 1 && !item.startsWith(u' '))
            item = item.left(open) + Gap180 + vb::UCase(item.mid(open));
        categoryPicture = 0;
        if (pending.size() > 1) {
            ++category;
            const IconPart icon = cutIcon(withoutPlusRun(pending), true);
            if (!icon.file.isEmpty()) {
                categoryPicture = categoryIcon(iconFolder + icon.file);
                itemPicture = itemIcon(iconFolder + icon.file);
            }
            out.categories << picture(categoryPicture) + QStringLiteral("  ") + icon.text + Gap180 + u'!'
                                  + QString::number(category);
            pending.clear();
        }
        item += QString::number(category);
        const IconPart own = cutIcon(item, false);
        if (!own.file.isEmpty())
            item = picture(itemIcon(iconFolder + own.file)) + own.text;
        else
            item = picture(itemPicture) + item;
        out.items << item;
    }
    bool otherListed = false;
    for (const WizardFile &file : files) {
        const QString title = wizardFileTitle(file.firstLine);
        if (title.isEmpty())
            continue;
        if (!otherListed) {
            ++category;
            out.categories << BuiltInPicture + QStringLiteral("Other Wizards") + Gap180 + u'!' + QString::number(category);
            otherListed = true;
        }
        out.items << BuiltInPicture + title + Gap180 + QChar(1) + file.path + u'!' + QString::number(category);
    }
    return out;
}

QStringList itemsOfCategory(const QStringList &items, const QString &categoryLine)
{
    const qsizetype bang = categoryLine.indexOf(u'!');
    if (bang < 0)
        return {};
    const QString tag = categoryLine.mid(bang);
    QStringList out;
    for (const QString &item : items) {
        const qsizetype at = item.indexOf(tag, 1);
        if (at >= 1 && item.mid(at) == tag)
            out << item;
    }
    return out;
}

QString wizardFileTitle(const QString &firstLine)
{
    if (firstLine.size() < 7 || !vb::UCase(firstLine).startsWith(QLatin1String("ITEM:")))
        return {};
    return firstLine.mid(5).trimmed();
}

QString popUpEntry(const QString &line)
{
    const qsizetype open = line.indexOf(u'{');
    if (line.indexOf(QLatin1String("}!")) < 1 || open < 1)
        return {};
    QString caption = line.left(open);
    const qsizetype bracket = caption.indexOf(u'[');
    if (bracket >= 0)
        caption = caption.left(bracket);
    return caption + QString(100, u' ') + line.mid(open);
}

} // namespace workshop
