#pragma once
// The calls of a write that change the disk, counted: the one numbered killAt ends the
// process before it is made, as a kill -9 between two steps would. Used in a child process
// (childrun.h), with killAt set there.
#include <save/atomicwrite.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace testsupport {

struct CountedSteps {
    static inline std::atomic<int> made = 0; // a save flushes its files from several threads
    static inline int killAt = 0;

    static void step()
    {
        if (++made == killAt)
            ::raise(SIGKILL);
    }
    static void killAtStep(int n)
    {
        made = 0;
        killAt = n;
    }
    static ssize_t write(int fd, const void *data, size_t size) { return step(), ::write(fd, data, size); }
    static int fsync(int fd) { return step(), ::fsync(fd); }
    static int rename(const char *from, const char *to) { return step(), ::rename(from, to); }
    static int exchange(const char *a, const char *b) { return step(), vb::exchangeNames(a, b); }
    static int unlink(const char *path) { return step(), ::unlink(path); }
    static int ftruncate(int fd, off_t size) { return step(), ::ftruncate(fd, size); }
    static int link(const char *from, const char *to) { return step(), vb::linkNames(from, to); }
    // A file system that cannot swap names, or has no hard links.
    static int noExchange(const char *, const char *) { return step(), errno = EINVAL, -1; }
    static int noLink(const char *, const char *) { return step(), errno = EPERM, -1; }

    static vb::FileWriteCalls calls() { return {write, fsync, rename, exchange, unlink, ftruncate, link}; }
};

} // namespace testsupport
