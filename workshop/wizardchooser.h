#pragma once
// The wizard chooser's lists: categories from the library index's group
// lines, wizards from its executable entries and from the wizard files of
// WorkShop/Wizards (first line "ITEM:" and a title). Lines carry picture
// references Chr(4) & N & Chr(4) ("*" for the code view's own picture).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace workshop {

struct WizardFile {
    QString path;
    QString firstLine;
};

// Adds a picture file to a list; its number, 0 when it cannot be loaded.
using IconAdder = std::function<int(const QString &path)>;

struct ChooserLists {
    QStringList categories; // without the "< All Items >" line
    QStringList items;      // every item line, in the order added (sItems)
};

// `iconFolder` ends in "/".
ChooserLists buildChooserLists(const QStringList &libraryLines, const QList<WizardFile> &files,
                               const QString &iconFolder, const IconAdder &categoryIcon,
                               const IconAdder &itemIcon);

// The items of a chosen category line: those whose text ends with the
// category line's "!" & number.
QStringList itemsOfCategory(const QStringList &items, const QString &categoryLine);

// A title of a wizard file's first line, or "" when the file is no wizard.
QString wizardFileTitle(const QString &firstLine);

// The pop-up list entry of a "PopUpLst.txt" line: caption (cut before "["),
// 100 blanks and the text from "{" on; "" for a line that holds no entry.
QString popUpEntry(const QString &line);

} // namespace workshop
