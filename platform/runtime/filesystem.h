#pragma once
// Files and folders as VB's run-time sees them. Paths go through resolvePath
// (case-insensitive parts, "\" or "/"); names match wildcards ("*", "?")
// case-insensitively, as on Windows, with "*.*" matching every name.
// A file is read-only when its owner may not write it or this user may not (an
// immutable file, one of another user's); names beginning with "." are hidden.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vb {

enum FileAttribute {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32,
};

// Dir as a value: the first call of next() gives the first match, each later
// call the next one, "" at the end. A bad pattern raises 52 (checkFilePattern). Files are always listed; vbHidden adds
// hidden files and vbDirectory adds folders (with "." and ".." as VB does).
// Names come sorted, without their folder.
class DirWalker {
public:
    explicit DirWalker(const QString &pattern, int attributes = vbNormal);
    QString next();
    const QStringList &matches() const { return m_names; }

private:
    QStringList m_names;
    qsizetype m_next = 0;
};

// The first match of a pattern, "" when none.
QString Dir(const QString &pattern, int attributes = vbNormal);

// Deletes the files matching a pattern: 53 when none matches, 75 for a
// read-only file. These and the statements below raise 52 for a bad name
// (checkFileName, checkFilePattern) before they touch anything.
void Kill(const QString &pattern);
// Renames or moves a file or folder: 53 when from is missing, 58 when to
// exists, 76 when to's folder is missing.
void Name(const QString &from, const QString &to);
void FileCopy(const QString &from, const QString &to);
void MkDir(const QString &path);
void RmDir(const QString &path);
qint64 FileLen(const QString &path);        // 53 when missing
QDateTime FileDateTime(const QString &path);
int GetAttr(const QString &path);
void SetAttr(const QString &path, int attributes);  // vbReadOnly only

// False for a name holding Chr(0).
bool fileExists(const QString &path);
bool folderExists(const QString &path);
bool isReadOnly(const QString &path);

// True when a file name matches a Windows wildcard pattern.
bool matchesWildcard(const QString &name, const QString &pattern);

// A name no file can have, as VB's file statements judge it: one holding Chr(0), or a
// wildcard ("*", "?") where one file is meant. Raise 52 ("Bad file name or number").
void checkFileName(const QString &path);
// The same for a pattern of files: wildcards only in its last part.
void checkFilePattern(const QString &pattern);

} // namespace vb
