#pragma once
// Two saves that write one file never overlap, whatever name each reaches it by (a link,
// a second hard link, a module two projects share): a save holds a lock on every file it
// writes (flock on the file itself, so it is the device and inode that is locked, not a
// name) from before it compares them with what it read until it ends. A lock goes with
// the process that held it: a kill leaves none.
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <map>
#include <utility>

namespace vb {

class FileLocks {
public:
    FileLocks() = default;
    ~FileLocks();
    FileLocks(const FileLocks &) = delete;
    FileLocks &operator=(const FileLocks &) = delete;

    // Takes the lock of each file not held yet, in one order in every program (by device
    // and inode), so that two saves waiting for each other's files cannot hang. Each waits
    // a few seconds for another program's save of that file to end, then raises 75 naming
    // it. A file still to be made, or one this user may not read, has no lock to take.
    void take(const QStringList &files);
    void release();

private:
    std::map<std::pair<dev_t, ino_t>, int> m_held; // the open file of each
};

} // namespace vb
