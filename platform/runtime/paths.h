#pragma once
// Path helpers. Paths are native ("/"); every routine accepts "\" and "/" so
// that texts written on Windows keep working. A path is full when it begins
// with "/" or "\" (or a drive letter, which means nothing here: such a path
// names a file that does not exist).
#include <QString>

namespace vb {

// "\" to "/".
QString nativeSeparators(QString path);
// The part after the last separator ("c.txt" of "a\b\c.txt").
QString fileNamePart(const QString &path);
// The part up to and including the last separator, ending in "/"; "" when
// the path has no folder.
QString folderPart(const QString &path);
// folder + "/" + name with one separator between; an empty folder gives name.
QString joinPath(const QString &folder, const QString &name);
bool isFullPath(const QString &path);
// "C:" and the like before the path.
bool hasDriveLetter(const QString &path);

// The native path of an existing file or folder: each part that does not
// exist under its exact name is matched case-insensitively in its folder
// ("Forms\FRMMAIN.FRM" finds forms/frmMain.frm). From the first part that
// matches nothing on, the parts are kept as given, so a new file in an
// existing folder gets the folder's real name. A path holding Chr(0) is
// kept as given.
QString resolvePath(const QString &path);

} // namespace vb
