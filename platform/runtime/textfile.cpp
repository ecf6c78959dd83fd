#include "textfile.h"

#include "filesystem.h"
#include "paths.h"
#include "textcodec.h"
#include "vberror.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace vb {

namespace {

[[noreturn]] void raiseWriteError(int number, const QString &path, const QString &reason)
{
    raiseError(number, errorText(number) + QStringLiteral(": cannot write \"") + path
                           + QStringLiteral("\" (") + reason + u')');
}

void checkWritable(const QString &target)
{
    const QFileInfo info(target);
    if (!QFileInfo(info.absolutePath()).isDir())
        raiseWriteError(76, target, QStringLiteral("the folder does not exist"));
    if (info.isDir())
        raiseWriteError(75, target, QStringLiteral("a folder has this name"));
    if (info.exists() && isReadOnly(target))
        raiseWriteError(75, target, QStringLiteral("the file is read-only"));
}

} // namespace

QByteArray readFileBytes(const QString &path)
{
    const QString resolved = resolvePath(path);
    const QFileInfo info(resolved);
    if (!info.exists())
        raiseError(53);
    if (info.isDir())
        raiseError(75);
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        raiseError(75, errorText(75) + QStringLiteral(": ") + file.errorString());
    return file.readAll();
}

QString readTextFile(const QString &path) { return decode1252(readFileBytes(path)); }

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList readLines(const QString &path) { return splitLines(readTextFile(path)); }

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString lineEndOf(const QString &text)
{
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (at < 0 || text.at(at) == u'\n')
        return at < 0 ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const bool crlf = at + 1 < text.size() && text.at(at + 1) == u'\n';
    return crlf ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

void writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    const QString target = resolvePath(path);
    checkWritable(target);
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        raiseWriteError(75, target, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        raiseWriteError(75, target, reason);
    }
    if (!file.commit())
        raiseWriteError(75, target, file.errorString());
}

void writeTextFile(const QString &path, const QString &text)
{
    writeFileAtomic(path, encode1252(text));
}

} // namespace vb
