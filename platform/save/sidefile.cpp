#include "sidefile.h"

#include "atomicwrite.h"
#include <runtime/vberror.h>

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {
namespace {

QByteArray randomEnding() { return QByteArray::number(QRandomGenerator::global()->generate(), 36); }

QByteArray joined(const QString &folder, const QByteArray &name)
{
    QByteArray path = QFile::encodeName(folder);
    if (!path.endsWith('/'))
        path += '/';
    return path + name;
}

} // namespace

void raiseWriteError(int number, const QString &path, const QString &reason)
{
    raiseError(number, errorText(number) + QStringLiteral(": cannot write \"") + path
                           + QStringLiteral("\" (") + reason + u')');
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString refusedChangeAdvice(int error)
{
    if (error != EPERM)
        return {};
    return QStringLiteral(". The file or its folder refuses every change, whoever asks: see whether either is marked "
                          "immutable or append-only (lsattr shows an \"i\" or an \"a\"; the system's administrator "
                          "can take the mark away with chattr -i or chattr -a), and whether the folder is a shared "
                          "one with the sticky bit (as /tmp is), where only a file's owner may replace it");
}

void raiseWriteError(int number, const QString &path, int error)
{
    raiseError(number, errorText(number) + QStringLiteral(": cannot write \"") + path + QStringLiteral("\" (")
                           + systemReason(error) + u')' + refusedChangeAdvice(error));
}

QByteArray nameWithin(const QByteArray &name, const QByteArray &suffix)
{
    qsizetype keep = std::min<qsizetype>(name.size(), kNameMax - suffix.size());
    // A cut inside a character would leave a name that no longer reads as text.
    while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.left(std::max<qsizetype>(keep, 0)) + suffix;
}

QByteArray sideFileName(const QByteArray &stem, const char *tag)
{
    return nameWithin(stem, '.' + QByteArray(tag) + randomEnding());
}

bool isSideFileName(const QByteArray &name, const QByteArray &stem, const char *tag)
{
    const QByteArray mark = '.' + QByteArray(tag);
    const qsizetype at = name.lastIndexOf(mark);
    const QByteArray ending = name.mid(at + mark.size());
    const bool random = !ending.isEmpty() && std::all_of(ending.begin(), ending.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    });
    return at > 0 && random && !stem.isEmpty() && name == nameWithin(stem, mark + ending);
}

SideFile::SideFile(const QString &folder, const QString &target, const char *tag, mode_t mode)
    : m_folder(folder), m_stem(QFile::encodeName(target).split('/').last()), m_tag(tag)
{
    const QByteArray native = QFile::encodeName(folder);
    m_fd = ::open(native.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // A file system without unnamed files: the file gets its name at once.
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        if (attempt == 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            break;
        const QByteArray path = joined(folder, sideFileName(m_stem, m_tag.constData()));
        m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_path = QFile::decodeName(path);
            m_named = true;
        } else if (errno != EEXIST) {
            break;
        }
    }
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        raiseWriteError(75, target, errno);
    m_inode = info.st_ino;
}

SideFile::~SideFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_named && !m_handedOver)
        ::unlink(QFile::encodeName(m_path).constData());
}

int SideFile::name(const std::function<void(const QString &)> &announce)
{
    if (m_named) {
        announce(m_path);
        return 0;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray path = joined(m_folder, sideFileName(m_stem, m_tag.constData()));
        announce(QFile::decodeName(path));
        // Without /proc, the descriptor itself (which needs a right ordinary users lack).
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0
            || (errno == ENOENT && ::linkat(m_fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0)) {
            m_path = QFile::decodeName(path);
            m_named = true;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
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
