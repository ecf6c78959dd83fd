#include "atomicwrite.h"

#include "filesystem.h"
#include "paths.h"
#include "sandbox.h"
#include "sidefile.h"
#include "textfile.h"
#include "vberror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {
namespace {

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

bool nameExists(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

// Closes a file descriptor on every exit.
class OpenFile {
public:
    explicit OpenFile(int fd) : m_fd(fd) {}
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Why a verified write of the bytes to the side file failed; 0 when it did not.
int writeVerified(SideFile &file, const QByteArray &bytes, const FileWriteCalls &calls, FileStamp &stamp)
{
    int error = writeAll(calls, file.fd(), bytes);
    struct stat written {};
    if (error == 0)
        error = flushAndCheck(calls, file.fd(), bytes.size(), written);
    if (error == 0)
        stamp = fileStampOf(written, bytes);
    if (const int closed = file.close(); error == 0)
        error = closed;
    return error;
}

// The bytes of an open file from its start; the OS's error number, 0 when read whole.
int readWhole(int fd, QByteArray &bytes)
{
    bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        bytes.append(buffer, n);
        at += n;
    }
}

// The open file's text replaced by bytes, flushed and checked; `written` its status after.
int overwrite(int fd, const QByteArray &bytes, const FileWriteCalls &calls, struct stat &written)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int error = writeAll(calls, fd, bytes); error != 0)
        return error;
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return errno;
    return flushAndCheck(calls, fd, bytes.size(), written);
}

enum class Placed { No, New, Exchanged, MovedAside, InPlace };

// One file of a batch: its new bytes beside the target and, once it takes the target's
// place, where the original is until the batch ends.
struct StagedFile {
    QString target;
    std::unique_ptr<SideFile> file; // the new bytes; after a swap, the original
    FileStamp stamp;                // of the new bytes as written
    bool inPlace = false;           // the target has other hard links
    QByteArray bytes;               // the new bytes, kept for inPlace
    Placed placed = Placed::No;
    std::unique_ptr<SideFile> aside; // the original moved aside, or a copy of its bytes
    QByteArray oldBytes;             // inPlace: the original's bytes
    bool landed = false;             // the target holds the new bytes

    QByteArray encodedTarget() const { return QFile::encodeName(target); }
};

// The target's place taken by renames; the OS's error number, 0 when done.
int placeByRename(StagedFile &s, const FileWriteCalls &calls)
{
    const QByteArray target = s.encodedTarget();
    const QByteArray temp = s.file->encodedPath();
    if (!nameExists(target)) {
        if (calls.rename(temp.constData(), target.constData()) != 0)
            return errno;
        s.file->moved();
        s.placed = Placed::New;
        s.landed = true;
        return 0;
    }
    // The two names swap at once: the original lies at the temporary name until the end.
    if (calls.exchange(temp.constData(), target.constData()) == 0) {
        s.placed = Placed::Exchanged;
        s.landed = true;
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot swap names: the original moves aside first.
    s.aside = std::make_unique<SideFile>(s.target, "old");
    s.aside->close();
    if (calls.rename(target.constData(), s.aside->encodedPath().constData()) != 0)
        return errno;
    s.placed = Placed::MovedAside;
    if (calls.rename(temp.constData(), target.constData()) != 0)
        return errno;
    s.file->moved();
    s.landed = true;
    return 0;
}

// A file with other hard links gets the new text in place, its old text set aside
// beside it first; the OS's error number, 0 when done.
int placeInPlace(StagedFile &s, const FileWriteCalls &calls)
{
    const OpenFile file(::open(s.encodedTarget().constData(), O_RDWR | O_CLOEXEC));
    struct stat info {};
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0)
        return errno;
    if (const int error = readWhole(file.fd(), s.oldBytes); error != 0)
        return error;
    s.aside = std::make_unique<SideFile>(s.target, "old");
    s.aside->takeAttributes(info);
    FileStamp asideStamp;
    if (const int error = writeVerified(*s.aside, s.oldBytes, calls, asideStamp); error != 0)
        return error;
    s.placed = Placed::InPlace;
    struct stat written {};
    if (const int error = overwrite(file.fd(), s.bytes, calls, written); error != 0)
        return error;
    s.stamp = fileStampOf(written, s.bytes);
    s.landed = true;
    return 0;
}

int place(StagedFile &s, const FileWriteCalls &calls)
{
    return s.inPlace ? placeInPlace(s, calls) : placeByRename(s, calls);
}

int restoreInPlace(StagedFile &s, const FileWriteCalls &calls)
{
    const OpenFile file(::open(s.encodedTarget().constData(), O_WRONLY | O_CLOEXEC));
    struct stat written {};
    if (file.fd() < 0)
        return errno;
    return overwrite(file.fd(), s.oldBytes, calls, written);
}

// The original back at the target; "" when it is, else why not and where it is kept.
QString putBack(StagedFile &s, const FileWriteCalls &calls)
{
    int error = 0;
    SideFile *kept = nullptr;
    switch (s.placed) {
    case Placed::No:
        return {};
    case Placed::New:
        if (::unlink(s.encodedTarget().constData()) != 0)
            error = errno;
        break;
    case Placed::Exchanged:
        if (calls.exchange(s.file->encodedPath().constData(), s.encodedTarget().constData()) != 0) {
            error = errno;
            kept = s.file.get();
        }
        break;
    case Placed::MovedAside:
        if (calls.rename(s.aside->encodedPath().constData(), s.encodedTarget().constData()) != 0) {
            error = errno;
            kept = s.aside.get();
        } else {
            s.aside->moved();
        }
        break;
    case Placed::InPlace:
        if ((error = restoreInPlace(s, calls)) != 0)
            kept = s.aside.get();
        break;
    }
    if (error == 0) {
        s.landed = false;
        return {};
    }
    QString why = QStringLiteral("; the old \"%1\" could not be put back (%2)").arg(s.target, systemReason(error));
    if (kept) {
        kept->keep();
        why += QStringLiteral(": it is kept as \"%1\"").arg(kept->path());
    }
    return why;
}

// The file's stamp as it is now at the target, when the target is still the file written.
FileStamp stampAtTarget(const StagedFile &s)
{
    FileStamp now = fileStampOf(s.target);
    if (!now.exists || now.device != s.stamp.device || now.inode != s.stamp.inode)
        return s.stamp;
    now.content = s.stamp.content;
    return now;
}

} // namespace

int exchangeNames(const char *first, const char *second)
{
    return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
}

struct FileBatch::Impl {
    FileWriteCalls calls;
    std::vector<StagedFile> staged;
    std::vector<std::optional<FileStamp>> written;

    // Every original back, in the reverse order; what could not be put back.
    QString rollBack()
    {
        QString problems;
        for (auto it = staged.rbegin(); it != staged.rend(); ++it)
            problems += putBack(*it, calls);
        written.clear();
        for (const StagedFile &s : staged)
            written.push_back(s.landed ? std::optional<FileStamp>(stampAtTarget(s)) : std::nullopt);
        return problems;
    }
};

FileBatch::FileBatch(const FileWriteCalls &calls) : d(std::make_unique<Impl>())
{
    d->calls = calls;
}

FileBatch::~FileBatch() = default;

bool FileBatch::empty() const { return d->staged.empty(); }

std::vector<std::optional<FileStamp>> FileBatch::written() const { return d->written; }

void FileBatch::stage(const QString &path, const QByteArray &bytes)
{
    const QString target = writtenPath(path);
    checkPathAllowed(target);
    checkWritable(target);
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    StagedFile s;
    s.target = target;
    s.file = std::make_unique<SideFile>(target, "tmp");
    if (exists)
        s.file->takeAttributes(old);
    if (const int error = writeVerified(*s.file, bytes, d->calls, s.stamp); error != 0)
        raiseWriteError(75, target, systemReason(error));
    s.inPlace = exists && old.st_nlink > 1;
    if (s.inPlace)
        s.bytes = bytes;
    d->staged.push_back(std::move(s));
}

std::vector<FileStamp> FileBatch::commit()
{
    d->written.clear();
    // Renames first: a file changed in place is the slowest to put back.
    std::vector<StagedFile *> order;
    for (StagedFile &s : d->staged) {
        if (!s.inPlace)
            order.push_back(&s);
    }
    for (StagedFile &s : d->staged) {
        if (s.inPlace)
            order.push_back(&s);
    }
    for (StagedFile *s : order) {
        QString reason;
        try {
            if (const int error = place(*s, d->calls); error != 0)
                reason = systemReason(error);
        } catch (const VbError &e) {
            reason = e.description();
        }
        if (reason.isEmpty())
            continue;
        const QString problems = d->rollBack();
        d->staged.clear();
        raiseError(75, errorText(75) + QStringLiteral(": cannot write \"") + s->target + QStringLiteral("\" (")
                           + reason + u')' + problems);
    }
    std::vector<FileStamp> stamps;
    QStringList folders;
    for (const StagedFile &s : d->staged) {
        stamps.push_back(stampAtTarget(s));
        if (const QString folder = QFileInfo(s.target).absolutePath(); !folders.contains(folder))
            folders << folder;
    }
    d->staged.clear(); // the originals set aside go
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

FileWriteCalls systemWriteCalls() { return {::write, ::fsync, ::rename, exchangeNames}; }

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
