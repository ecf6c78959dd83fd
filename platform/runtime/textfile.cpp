#include "textfile.h"

#include "filesystem.h"
#include "paths.h"
#include "sandbox.h"
#include "textcodec.h"
#include "vberror.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

int readOpenFile(int fd, QByteArray &bytes, qint64 expected, qint64 limit)
{
    bytes.reserve(qsizetype(std::min(expected, limit))); // no room to spare for a file kept whole
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        if (bytes.size() + n > limit)
            return EFBIG;
        bytes.append(buffer, n);
    }
}

namespace {

// Closes a file descriptor on every exit.
class FdGuard {
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FdGuard(const FdGuard &) = delete;
    FdGuard &operator=(const FdGuard &) = delete;

private:
    int m_fd;
};

QString tooLarge() { return QStringLiteral("it is larger than %1 MB").arg(kMaxReadSize >> 20); }

} // namespace

FileRead readRegularFile(const QString &path)
{
    const QString resolved = resolvePath(path);
    FileRead result;
    // The system would take the name only up to its Chr(0): another file.
    if (resolved.contains(QChar(0)))
        return {{}, 52, QStringLiteral("the name holds Chr(0)"), {}};
    if (!pathAllowed(resolved))
        return {{}, 75, QStringLiteral("it lies outside the sandbox folder"), {}};
    // Not blocking: opening a pipe with no writer would wait for one.
    const int fd = ::open(QFile::encodeName(resolved).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    FdGuard guard(fd);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        result.error = errno == ENOENT || errno == ENOTDIR ? 53 : 75;
        result.reason = QString::fromLocal8Bit(std::strerror(errno));
    } else if (S_ISDIR(info.st_mode)) {
        result = {{}, 75, QStringLiteral("it is a folder"), {}};
    } else if (!S_ISREG(info.st_mode)) {
        result = {{}, 75, QStringLiteral("it is not a regular file"), {}};
    } else if (info.st_size > kMaxReadSize) {
        result = {{}, 75, tooLarge(), {}};
    } else if (const int error = readOpenFile(fd, result.bytes, info.st_size, kMaxReadSize); error != 0) {
        result = {{}, 75, error == EFBIG ? tooLarge() : QString::fromLocal8Bit(std::strerror(error)), {}};
    } else {
        result.stamp = fileStampOf(info, result.bytes);
    }
    return result;
}

QByteArray readFileBytes(const QString &path)
{
    FileRead read = readRegularFile(path);
    if (read.error == 53)
        raiseError(53);
    if (read.error == 52)
        raiseError(52, errorText(52) + QStringLiteral(": ") + read.reason);
    if (read.error != 0)
        raiseError(75, errorText(75) + QStringLiteral(": cannot read \"") + resolvePath(path)
                           + QStringLiteral("\" (") + read.reason + u')');
    return std::move(read.bytes);
}

QString readTextFile(const QString &path) { return decode1252(readFileBytes(path)); }

QList<LineSpan> lineSpans(const QString &text)
{
    QList<LineSpan> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype end = i;
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        lines.append({start, end, i + 1});
        start = i + 1;
    }
    if (start < n)
        lines.append({start, n, n});
    return lines;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    for (const LineSpan &line : lineSpans(text))
        lines.append(text.mid(line.start, line.end - line.start));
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

void writeTextFile(const QString &path, const QString &text)
{
    writeFileAtomic(path, encode1252(text));
}

} // namespace vb
