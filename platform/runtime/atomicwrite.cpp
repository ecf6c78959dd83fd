#include "atomicwrite.h"

#include "filesystem.h"
#include "paths.h"
#include "sandbox.h"
#include "textfile.h"
#include "vberror.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {
namespace {

[[noreturn]] void raiseWriteError(int number, const QString &path, const QString &reason)
{
    raiseError(number, errorText(number) + QStringLiteral(": cannot write \"") + path
                           + QStringLiteral("\" (") + reason + u')');
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void checkWritable(const QString &target)
{
    const QFileInfo info(target);
    if (!QFileInfo(info.absolutePath()).isDir())
        raiseWriteError(76, target, QStringLiteral("the folder does not exist"));
    if (info.isDir())
        raiseWriteError(75, target, QStringLiteral("a folder has this name"));
    if (info.exists() && isReadOnly(target))
        raiseWriteError(75, target, QStringLiteral("the file is read-only"));
    if (info.exists() && !info.isFile())
        raiseWriteError(75, target, QStringLiteral("it is not a regular file"));
}

// The temporary file: created new (never an existing one) with the target's
// permissions, or the default ones for a new file.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString &target)
    {
        struct stat old {};
        const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = target + QStringLiteral(".tmp") + QString::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            raiseWriteError(75, target, systemReason(errno));
        if (exists)
            ::fchmod(m_fd, old.st_mode & 07777);
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return m_fd; }
    // Closes the file; the OS's error number, 0 when it closed cleanly.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }
    int renameTo(const QString &target)
    {
        if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
            return errno;
        m_kept = true;
        return 0;
    }

private:
    QString m_path;
    int m_fd = -1;
    bool m_kept = false;
};

// Writes every byte; the OS's error number, 0 when all were written.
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

// Every byte on the disk and the file as long as the bytes: a full disk can
// report itself only at the flush. `written` is the file's status after it.
int flushAndCheck(const FileWriteCalls &calls, int fd, qsizetype size, struct stat &written)
{
    if (calls.fsync(fd) != 0)
        return errno;
    if (::fstat(fd, &written) != 0)
        return errno;
    return written.st_size == size ? 0 : EIO;
}

// The file a symbolic link points at is the one written, as an editor does.
QString writtenPath(const QString &target)
{
    const QFileInfo info(target);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Why a verified write of the bytes to the temporary file failed; 0 when it did not.
int writeVerified(TemporaryFile &file, const QByteArray &bytes, const FileWriteCalls &calls, FileStamp &stamp)
{
    int error = writeAll(calls, file.fd(), bytes);
    struct stat written {};
    if (error == 0)
        error = flushAndCheck(calls, file.fd(), bytes.size(), written);
    if (error == 0)
        stamp = fileStampOf(written); // a rename keeps the inode and the time
    if (const int closed = file.close(); error == 0)
        error = closed;
    return error;
}

} // namespace

struct FileBatch::Impl {
    struct Staged {
        QString target;
        std::unique_ptr<TemporaryFile> file;
        FileStamp stamp;
    };
    FileWriteCalls calls;
    std::vector<Staged> staged;
};

FileBatch::FileBatch(const FileWriteCalls &calls) : d(std::make_unique<Impl>())
{
    d->calls = calls;
}

FileBatch::~FileBatch() = default;

bool FileBatch::empty() const { return d->staged.empty(); }

void FileBatch::stage(const QString &path, const QByteArray &bytes)
{
    const QString target = writtenPath(path);
    checkPathAllowed(target);
    checkWritable(target);
    auto file = std::make_unique<TemporaryFile>(target);
    FileStamp stamp;
    if (const int error = writeVerified(*file, bytes, d->calls, stamp); error != 0)
        raiseWriteError(75, target, systemReason(error));
    d->staged.push_back({target, std::move(file), stamp});
}

std::vector<FileStamp> FileBatch::commit()
{
    std::vector<FileStamp> stamps;
    QStringList replaced;
    QStringList folders;
    for (Impl::Staged &s : d->staged) {
        if (const int error = s.file->renameTo(s.target); error != 0) {
            const QString done = replaced.isEmpty() ? QString()
                                                    : QStringLiteral("; written before it: ") + replaced.join(QLatin1String(", "));
            d->staged.clear();
            raiseError(75, errorText(75) + QStringLiteral(": cannot write \"") + s.target + QStringLiteral("\" (")
                               + systemReason(error) + u')' + done);
        }
        replaced << s.target;
        stamps.push_back(s.stamp);
        if (const QString folder = QFileInfo(s.target).absolutePath(); !folders.contains(folder))
            folders << folder;
    }
    d->staged.clear();
    for (const QString &folder : folders)
        syncFolder(folder);
    return stamps;
}

namespace {

void writeTarget(const QString &resolved, const QByteArray &bytes, const FileWriteCalls &calls)
{
    FileBatch batch(calls);
    batch.stage(resolved, bytes);
    batch.commit();
}

} // namespace

FileWriteCalls systemWriteCalls() { return {::write, ::fsync}; }

void writeFileAtomic(const QString &path, const QByteArray &bytes, const FileWriteCalls &calls)
{
    writeTarget(resolvePath(path), bytes, calls);
}

void writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    writeFileAtomic(path, bytes, systemWriteCalls());
}

void writeResolvedFileAtomic(const QString &path, const QByteArray &bytes)
{
    writeTarget(path, bytes, systemWriteCalls());
}

} // namespace vb
