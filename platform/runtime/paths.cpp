#include "paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vb {

namespace {

bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i)))
            return i;
    }
    return -1;
}

// The entry of folder whose name matches name case-insensitively, or "".
QString findEntry(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

bool hasDriveLetter(const QString &path)
{
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter()
        && path.at(0).unicode() < 128;
}

QString nativeSeparators(QString path)
{
    path.replace(u'\\', u'/');
    return path;
}

QString fileNamePart(const QString &path) { return path.mid(lastSeparator(path) + 1); }

QString folderPart(const QString &path)
{
    const qsizetype sep = lastSeparator(path);
    if (sep < 0)
        return {};
    return nativeSeparators(path.left(sep)) + u'/';
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return nativeSeparators(name);
    QString base = nativeSeparators(folder);
    if (!base.endsWith(u'/'))
        base += u'/';
    QString rest = nativeSeparators(name);
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    return base + rest;
}

bool isFullPath(const QString &path)
{
    return (!path.isEmpty() && isSeparator(path.at(0))) || hasDriveLetter(path);
}

QString resolvePath(const QString &path)
{
    const QString native = nativeSeparators(path);
    // Chr(0) ends a name for the system: such a path names no file, and is not looked up.
    if (native.isEmpty() || hasDriveLetter(path) || native.contains(QChar(0)) || QFileInfo::exists(native))
        return native;
    const QStringList parts = native.split(u'/');
    QString resolved = native.startsWith(u'/') ? QStringLiteral("/") : QString();
    qsizetype i = 0;
    for (; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty())
            continue;
        QString next = resolved + part;
        if (part != u"." && part != u".." && !QFileInfo::exists(next)) {
            const QString found = findEntry(resolved, part);
            if (found.isEmpty())
                break;
            next = resolved + found;
        }
        resolved = next + u'/';
    }
    for (; i < parts.size(); ++i) {
        if (!parts.at(i).isEmpty())
            resolved += parts.at(i) + u'/';
    }
    if (!native.endsWith(u'/') && resolved.endsWith(u'/') && resolved.size() > 1)
        resolved.chop(1);
    return resolved;
}

} // namespace vb
