#include "filelocks.h"

#include "fileflush.h"
#include <runtime/vberror.h>

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace vb {
namespace {

using FileId = std::pair<dev_t, ino_t>;

// Open files a save needs beside its locks: those of the groups on their way to the disk
// (two for each file written in place), the records, and the program's own.
constexpr size_t kFilesBesideTheLocks = 1024;

// The regular file at the path, links followed, opened to be locked; -1 when there is
// none or it cannot be read. Nothing else is opened (a device, a pipe).
int openToLock(const QString &path, FileId &id)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    id = {info.st_dev, info.st_ino};
    return fd;
}

thread_local LockWaiter *t_waiter = nullptr;

// Without a waiter: a few seconds.
class FewSeconds : public LockWaiter {
public:
    bool waiting(const QString &, std::chrono::milliseconds waited) override { return waited < std::chrono::seconds(5); }
};

// Room for `wanted` open files: a process often starts with room for 1,024, and a save
// holds one for each file's lock besides the files it writes. The limit is raised as far
// as the system allows.
void allowOpenFiles(size_t wanted)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted
        || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

} // namespace

LockWaiter *installedLockWaiter() { return t_waiter; }

bool lockedElsewhere(const QString &file)
{
    FileId id;
    const int fd = openToLock(file, id);
    if (fd < 0)
        return false;
    // A shared lock that is not given is an exclusive one held: a save's.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

qint64 lockHolder(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 12324 08:01:1234 0 EOF"; a waiter's line has "->" after
    // its number. The device is given as major:minor in hex.
    const QByteArray id = QByteArray::number(major(info.st_dev), 16).rightJustified(2, '0') + ':'
                          + QByteArray::number(minor(info.st_dev), 16).rightJustified(2, '0') + ':'
                          + QByteArray::number(quint64(info.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 6 || f[1] != "FLOCK" || f[5] != id)
            continue;
        // A process of another pid namespace is given as none (or as one this one cannot see).
        if (const qint64 pid = f[4].toLongLong(); pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            return pid;
    }
    return 0;
}

ScopedLockWaiter::ScopedLockWaiter(LockWaiter &waiter)
    : m_previous(t_waiter)
{
    t_waiter = &waiter;
}

ScopedLockWaiter::~ScopedLockWaiter() { t_waiter = m_previous; }

int lockWaitingFor(int fd, const QString &file)
{
    FewSeconds fewSeconds;
    LockWaiter &waiter = t_waiter ? *t_waiter : fewSeconds;
    const auto start = std::chrono::steady_clock::now();
    bool waited = false;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno;
        const auto now = std::chrono::steady_clock::now();
        if (!waiter.waiting(file, std::chrono::duration_cast<std::chrono::milliseconds>(now - start)))
            return EWOULDBLOCK;
        waited = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waited)
        waiter.taken();
    return 0;
}

FileLocks::~FileLocks() { release(); }

void FileLocks::take(const QStringList &files)
{
    allowOpenFiles(m_held.size() + size_t(files.size()) + kFilesBesideTheLocks);
    std::map<FileId, std::pair<int, QString>> wanted; // in the order every program takes them
    for (const QString &file : files) {
        FileId id;
        const int fd = openToLock(file, id);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
            const int error = errno;
            for (const auto &[id, open] : wanted)
                ::close(open.first);
            raiseError(75, errorText(75) + QStringLiteral(": cannot lock \"%1\" (%2); nothing was written")
                               .arg(file, QString::fromLocal8Bit(std::strerror(error))));
        }
        if (fd < 0)
            continue;
        if (m_held.count(id) || !wanted.emplace(id, std::pair(fd, file)).second)
            ::close(fd);
    }
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        const auto &[fd, file] = it->second;
        // A file system without locks has nothing to wait for.
        if (const int error = lockWaitingFor(fd, file); error != EWOULDBLOCK) {
            m_held.emplace(it->first, fd);
            continue;
        }
        for (auto rest = it; rest != wanted.end(); ++rest)
            ::close(rest->second.first);
        raiseError(75, errorText(75) + QStringLiteral(": another program is saving \"%1\" now; nothing was written").arg(file));
    }
}

void FileLocks::release()
{
    std::vector<int> fds;
    for (const auto &[id, fd] : m_held)
        fds.push_back(fd);
    m_held.clear();
    // The last descriptor of an original a save replaced frees its blocks; where the disk
    // is told of each freed block at once, a close waits for it, and they wait together.
    eachTogether(fds.size(), [&](size_t i) { ::close(fds[i]); });
}

} // namespace vb
