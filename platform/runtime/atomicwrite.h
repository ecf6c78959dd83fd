#pragma once
// The verified atomic write behind writeFileAtomic: the bytes go to a new
// temporary file in the target's folder, every byte is written and flushed to
// the disk and the file's size checked, and only then is it renamed over the
// target. Any failure removes the temporary file, leaves the target as it was
// and raises 75 with the operating system's reason ("No space left on
// device").
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace vb {

// The system calls that can fail for want of space; a test replaces one to
// make the write fail as a full disk would.
struct FileWriteCalls {
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*fsync)(int fd);
};

FileWriteCalls systemWriteCalls();

void writeFileAtomic(const QString &path, const QByteArray &bytes, const FileWriteCalls &calls);

// writeFileAtomic for a native path the caller has resolved already (resolvePath, or its
// own listing of the folder), written as it stands: a caller that writes many files into
// one folder lists it once instead of once per file.
void writeResolvedFileAtomic(const QString &path, const QByteArray &bytes);

} // namespace vb
