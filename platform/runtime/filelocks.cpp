#include "filelocks.h"

#include "fileflush.h"
#include "vberror.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vb {
namespace {

using FileId = std::pair<dev_t, ino_t>;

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

// Waits a few seconds for the lock; false when another process kept it.
bool lockWaiting(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true; // a file system without locks: nothing to wait for
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

FileLocks::~FileLocks() { release(); }

void FileLocks::take(const QStringList &files)
{
    std::map<FileId, std::pair<int, QString>> wanted; // in the order every program takes them
    for (const QString &file : files) {
        FileId id;
        const int fd = openToLock(file, id);
        if (fd < 0)
            continue;
        if (m_held.count(id) || !wanted.emplace(id, std::pair(fd, file)).second)
            ::close(fd);
    }
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        const auto &[fd, file] = it->second;
        if (lockWaiting(fd)) {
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
