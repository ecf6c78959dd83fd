#pragma once
// Whole text files in Windows-1252. Reading resolves the path case-
// insensitively (paths.h); writing is atomic: a temporary file in the same
// folder, flushed, then renamed over the target, so a failed write leaves the
// old file as it was.
#include <save/filestamp.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vb {

// Files read whole are regular files of at most this size: a device, a pipe
// or a huge file would block or exhaust memory.
inline constexpr qint64 kMaxReadSize = qint64(64) << 20;

// A whole regular file, or why it could not be read: error 53 (missing), 52
// (a name holding Chr(0), which no file has) or 75, each with the reason in
// words ("it is a folder", "it is not a regular file", "it is larger than
// 64 MB", or the system's own). The stamp is the file's as it was before its
// bytes were read.
struct FileRead {
    QByteArray bytes;
    int error = 0;
    QString reason;
    FileStamp stamp;
};
FileRead readRegularFile(const QString &path);
// Reads what is left of an open file of about expected bytes, at most limit bytes; the
// OS's error number (EFBIG past the limit), 0 when the end was reached.
int readOpenFile(int fd, QByteArray &bytes, qint64 expected, qint64 limit);

// Raises 53 when the file is missing, 52 for a name holding Chr(0), 75 when
// it cannot be read.
QByteArray readFileBytes(const QString &path);
QString readTextFile(const QString &path);
// Lines ended by CR LF, LF or CR; a final line end gives no empty last line.
QStringList splitLines(const QString &text);
// The same lines as places in the text: characters [start, end), and where
// the next line begins (after the line end).
struct LineSpan {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};
QList<LineSpan> lineSpans(const QString &text);
QStringList readLines(const QString &path);
// Lines each ended by CR LF, as this system writes text.
QString joinLines(const QStringList &lines);
// The first line end of a text ("\r\n", "\n" or "\r"); "\r\n" when it has none.
QString lineEndOf(const QString &text);

// Raises 76 when the folder does not exist and 75 when the file cannot be
// written (a read-only file, a folder in its place, a full disk), with the
// path and the reason in the description; the old file stays untouched
// (atomicwrite.h).
void writeFileAtomic(const QString &path, const QByteArray &bytes);
// The same for a file a script or a program's user names: a symbolic link at the name is
// replaced by the file, and what it led to is never written.
void writeNameAtomic(const QString &path, const QByteArray &bytes);
void writeTextFile(const QString &path, const QString &text);

} // namespace vb
