#pragma once
// Two saves that write one file never overlap, whatever name each reaches it by (a link,
// a second hard link, a module two projects share): a save holds a lock on every file it
// writes (flock on the file itself, so it is the device and inode that is locked, not a
// name) from before it compares them with what it read until it ends. A lock goes with
// the process that held it: a kill leaves none.
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <map>
#include <utility>

namespace vb {

// How a save waits while another program's save holds a file's lock. Without one
// installed it waits a few seconds.
class LockWaiter {
public:
    virtual ~LockWaiter() = default;
    // Called every few milliseconds while the lock of `file` is held elsewhere, with how
    // long this wait has lasted; false gives up (the save writes nothing).
    virtual bool waiting(const QString &file, std::chrono::milliseconds waited) = 0;
    // The lock a wait was for is taken.
    virtual void taken() {}
};

// The waiter installed on this thread; nullptr for none.
LockWaiter *installedLockWaiter();

// Whether another open file holds the lock of the file at `file` (another program's save
// of it runs); false for a file with no lock to take.
bool lockedElsewhere(const QString &file);

// Installs a waiter on this thread for its lifetime, restoring the previous one after.
class ScopedLockWaiter {
public:
    explicit ScopedLockWaiter(LockWaiter &waiter);
    ~ScopedLockWaiter();
    ScopedLockWaiter(const ScopedLockWaiter &) = delete;
    ScopedLockWaiter &operator=(const ScopedLockWaiter &) = delete;

private:
    LockWaiter *m_previous;
};

// Takes the exclusive lock of the open file `fd` (a save's lock on `file`), waiting as the
// installed waiter says; 0 when taken, else the OS's reason (EWOULDBLOCK: it was still
// held when the wait gave up).
int lockWaitingFor(int fd, const QString &file);

// The process that holds a lock (flock) on the file at the path, as the system lists
// its locks; 0 when none is found.
qint64 lockHolder(const QString &path);

class FileLocks {
public:
    FileLocks() = default;
    ~FileLocks();
    FileLocks(const FileLocks &) = delete;
    FileLocks &operator=(const FileLocks &) = delete;

    // Takes the lock of each file not held yet, in one order in every program (by device
    // and inode), so that two saves waiting for each other's files cannot hang. Each waits
    // for another program's save of that file to end as the installed waiter says, then
    // raises 75 naming it. A file still to be made, or one this user may not read, has no lock to take.
    void take(const QStringList &files);
    void release();

private:
    std::map<std::pair<dev_t, ino_t>, int> m_held; // the open file of each
};

} // namespace vb
