#pragma once
// Many written files put on the disk together: a few threads flush them at once, so that
// the file system gathers their flushes into a few of its own instead of making one after
// another (a save of 800 files waited 800 times for the disk). The same threads remove
// many files at once: a removal can wait for the disk too (a file system that tells the
// disk of each freed block).
#include <QtGlobal>

#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace vb {

struct FileWriteCalls;

struct FlushedFile {
    int fd = -1;
    qsizetype size = 0;     // the bytes written to it
    struct ::stat written {}; // its status after the flush
    int error = 0;          // flushAndCheck's answer
};

// flushAndCheck for each file; each one's answer in it.
void flushTogether(const FileWriteCalls &calls, std::vector<FlushedFile> &files);

// work(0) ... work(count - 1), a few at once, each from one thread; returns when all
// have. The calls must not depend on each other's order. A call that throws stops
// those not yet started, and the first exception is thrown again here.
void eachTogether(size_t count, const std::function<void(size_t)> &work);

} // namespace vb
