#include "folderindex.h"

namespace vbide {
namespace {

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

const FolderIndex::Listing &FolderIndex::listing(const QString &folder)
{
    const auto known = m_folders.find(folder);
    if (known != m_folders.end())
        return known->second;
    Listing &l = m_folders[folder];
    l.dir = QDir(folder);
    l.entries = l.dir.entryList(QDir::Files);
    l.byKey.reserve(l.entries.size());
    // Backwards, so that of names equal but for case the first listed stays.
    for (qsizetype i = l.entries.size() - 1; i >= 0; --i) {
        l.asciiOnly = l.asciiOnly && isAscii(l.entries[i]);
        l.byKey.insert(l.entries[i].toCaseFolded(), i);
    }
    return l;
}

QString FolderIndex::find(const QString &folder, const QString &name)
{
    const Listing &l = listing(folder);
    if (l.asciiOnly && isAscii(name)) {
        // Plain ASCII names fold the same way in the key and in the comparison.
        const auto it = l.byKey.constFind(name.toCaseFolded());
        return it == l.byKey.cend() ? QString() : l.dir.filePath(l.entries[*it]);
    }
    for (const QString &entry : l.entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return l.dir.filePath(entry);
    }
    return {};
}

} // namespace vbide
