#include "sidefile.h"

#include "atomicwrite.h"
#include "vberror.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

void raiseWriteError(int number, const QString &path, const QString &reason)
{
    raiseError(number, errorText(number) + QStringLiteral(": cannot write \"") + path
                           + QStringLiteral("\" (") + reason + u')');
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

SideFile::SideFile(const QString &target, const char *tag)
{
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_path = target + u'.' + QLatin1String(tag) + QString::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        raiseWriteError(75, target, systemReason(errno));
}

SideFile::~SideFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_keep)
        ::unlink(encodedPath().constData());
}

QByteArray SideFile::encodedPath() const { return QFile::encodeName(m_path); }

void SideFile::takeAttributes(const struct ::stat &of)
{
    // Owner first: a change of owner clears the set-user and set-group bits.
    if (::fchown(m_fd, of.st_uid, of.st_gid) != 0)
        (void)::fchown(m_fd, uid_t(-1), of.st_gid);
    ::fchmod(m_fd, of.st_mode & 07777);
}

int SideFile::close()
{
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
}

int writeAll(const FileWriteCalls &calls, int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = calls.write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        data += written;
        left -= size_t(written);
    }
    return 0;
}

int flushAndCheck(const FileWriteCalls &calls, int fd, qsizetype size, struct ::stat &written)
{
    if (calls.fsync(fd) != 0)
        return errno;
    if (::fstat(fd, &written) != 0)
        return errno;
    return written.st_size == size ? 0 : EIO;
}

} // namespace vb
