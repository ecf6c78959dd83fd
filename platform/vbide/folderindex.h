#pragma once
// The files of folders, each folder listed once: a load looks up the companion of every
// form, user control and property page, and hundreds of them may share one folder.
// Names are matched as the single lookup always has: case-blind, the first match in the
// folder's listing (sorted by name, ignoring case) winning. Meant for the span of one
// load; a folder changed meanwhile is not listed again.
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>

namespace vbide {

class FolderIndex {
public:
    // The full path of the file in folder named name in any case; "" when there is none.
    QString find(const QString &folder, const QString &name);

private:
    struct Listing {
        QDir dir;
        QStringList entries;              // as the folder lists them
        QHash<QString, qsizetype> byKey;  // case-folded name: position of its first entry
        bool asciiOnly = true;            // every entry name is plain ASCII
    };
    const Listing &listing(const QString &folder);

    std::map<QString, Listing> m_folders;
};

} // namespace vbide
