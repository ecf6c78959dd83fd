#pragma once
// Every file below a folder with its bytes, by its path from the folder; hidden files
// count too, so that a temporary file left behind shows.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

namespace testsupport {

inline QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile f(it.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(dir.relativeFilePath(it.filePath()), f.readAll());
    }
    return files;
}

} // namespace testsupport
