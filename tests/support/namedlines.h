#pragma once
// The files a test's project file names, for the save record's checks: one a line after
// its first line, beside the anchor.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QStringList namedLines(const QString &anchor, const QString &text)
{
    QFile file(text);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList files;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            files << QFileInfo(anchor).absolutePath() + u'/' + QString::fromUtf8(lines[i].trimmed());
    }
    return files;
}

} // namespace testsupport
