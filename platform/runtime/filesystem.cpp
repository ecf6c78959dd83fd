#include "filesystem.h"

#include <save/fileattributes.h>

#include "paths.h"
#include "sandbox.h"
#include "strings.h"
#include "textfile.h"
#include "vberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vb {

namespace {

// Windows wildcards as a Like pattern: "*" and "?" keep their sense.
QString likePattern(const QString &pattern)
{
    if (pattern == u"*.*")
        return QStringLiteral("*");
    QString like;
    for (QChar c : pattern) {
        if (c == u'[' || c == u'#')
            like += u'[' + QString(c) + u']';
        else
            like += c;
    }
    return like;
}

bool isHiddenName(const QString &name)
{
    return name.startsWith(u'.') && name != u"." && name != u"..";
}

bool wanted(const QFileInfo &info, int attributes)
{
    if (info.isDir() && !(attributes & vbDirectory))
        return false;
    if (isHiddenName(info.fileName()) && !(attributes & vbHidden))
        return false;
    return true;
}

[[noreturn]] void badFileName(const QString &why)
{
    raiseError(52, errorText(52) + QStringLiteral(": ") + why);
}

QString resolvedExisting(const QString &path)
{
    checkFileName(path);
    const QString resolved = resolvePath(path);
    if (!QFileInfo::exists(resolved))
        raiseError(53);
    return resolved;
}

} // namespace

bool matchesWildcard(const QString &name, const QString &pattern)
{
    return LikeText(name, likePattern(pattern));
}

void checkFileName(const QString &path)
{
    if (path.contains(QChar(0)))
        badFileName(QStringLiteral("the name holds Chr(0)"));
    if (path.contains(u'*') || path.contains(u'?'))
        badFileName(u'"' + path + QStringLiteral("\" holds a wildcard where one file is meant"));
}

void checkFilePattern(const QString &pattern)
{
    if (pattern.contains(QChar(0)))
        badFileName(QStringLiteral("the name holds Chr(0)"));
    checkFileName(folderPart(pattern));
}

DirWalker::DirWalker(const QString &pattern, int attributes)
{
    checkFilePattern(pattern);
    const QString native = nativeSeparators(pattern);
    QString folder = folderPart(native);
    QString namePattern = fileNamePart(native);
    if (namePattern.isEmpty())
        namePattern = QStringLiteral("*");
    folder = folder.isEmpty() ? QStringLiteral(".") : resolvePath(folder);
    const QDir dir(folder);
    if (!dir.exists())
        return;
    QDir::Filters filters = QDir::Files | QDir::Hidden | QDir::System;
    if (attributes & vbDirectory)
        filters |= QDir::Dirs;
    const QFileInfoList entries = dir.entryInfoList(filters, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (wanted(info, attributes) && matchesWildcard(info.fileName(), namePattern))
            m_names.append(info.fileName());
    }
}

QString DirWalker::next()
{
    if (m_next >= m_names.size())
        return {};
    return m_names.at(m_next++);
}

QString Dir(const QString &pattern, int attributes)
{
    return DirWalker(pattern, attributes).next();
}

void Kill(const QString &pattern)
{
    checkFilePattern(pattern);
    const QString folder = folderPart(nativeSeparators(pattern));
    const QString base = folder.isEmpty() ? QString() : resolvePath(folder);
    const QStringList names = DirWalker(pattern).matches();
    if (names.isEmpty())
        raiseError(53);
    for (const QString &name : names)
        checkPathAllowed(joinPath(base, name));
    for (const QString &name : names) {
        const QString path = joinPath(base, name);
        if (isReadOnly(path) || !QFile::remove(path))
            raiseError(75, errorText(75) + QStringLiteral(": cannot delete \"") + path + u'"');
    }
}

void Name(const QString &from, const QString &to)
{
    checkFileName(to);
    const QString source = resolvedExisting(from);
    const QString target = resolvePath(to);
    checkPathAllowed(source);
    checkPathAllowed(target);
    if (QFileInfo::exists(target))
        raiseError(58);
    const QString targetFolder = folderPart(target);
    if (!targetFolder.isEmpty() && !QFileInfo(targetFolder).isDir())
        raiseError(76);
    if (!QDir().rename(source, target))
        raiseError(75);
}

void FileCopy(const QString &from, const QString &to)
{
    checkFileName(from);
    checkFileName(to);
    const QByteArray bytes = readFileBytes(from);
    writeNameAtomic(to, bytes);
}

void MkDir(const QString &path)
{
    checkFileName(path);
    const QString target = resolvePath(path);
    checkPathAllowed(target);
    if (QFileInfo::exists(target))
        raiseError(75);
    const QString parent = folderPart(target);
    if (!parent.isEmpty() && !QFileInfo(parent).isDir())
        raiseError(76);
    if (!QDir().mkdir(target))
        raiseError(75);
}

void RmDir(const QString &path)
{
    checkFileName(path);
    const QString target = resolvePath(path);
    checkPathAllowed(target);
    if (!QFileInfo(target).isDir())
        raiseError(76);
    if (!QDir().rmdir(target))
        raiseError(75);
}

qint64 FileLen(const QString &path)
{
    const QFileInfo info(resolvedExisting(path));
    return info.isDir() ? 0 : info.size();
}

QDateTime FileDateTime(const QString &path)
{
    return QFileInfo(resolvedExisting(path)).lastModified();
}

int GetAttr(const QString &path)
{
    const QString resolved = resolvedExisting(path);
    const QFileInfo info(resolved);
    int attributes = info.isDir() ? vbDirectory : vbArchive;
    if (isReadOnly(resolved))
        attributes |= vbReadOnly;
    if (isHiddenName(info.fileName()))
        attributes |= vbHidden;
    return attributes;
}

void SetAttr(const QString &path, int attributes)
{
    const QString resolved = resolvedExisting(path);
    checkPathAllowed(resolved);
    QFile file(resolved);
    QFileDevice::Permissions perms = file.permissions();
    if (attributes & vbReadOnly)
        perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                   | QFileDevice::WriteOther);
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (!file.setPermissions(perms))
        raiseError(75);
}

bool fileExists(const QString &path)
{
    return !path.contains(QChar(0)) && QFileInfo(resolvePath(path)).isFile();
}

bool folderExists(const QString &path)
{
    return !path.contains(QChar(0)) && QFileInfo(resolvePath(path)).isDir();
}

bool isReadOnly(const QString &path)
{
    if (path.contains(QChar(0)))
        return false;
    const QString resolved = resolvePath(path);
    const QFileInfo info(resolved);
    if (!info.exists())
        return false;
    return !(info.permissions() & QFileDevice::WriteOwner) || (!info.isDir() && writeRefusal(resolved) != 0);
}

} // namespace vb
