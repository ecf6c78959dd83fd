#pragma once
// The verified atomic write behind writeFileAtomic: the bytes go to a new
// temporary file in the target's folder, every byte is written and flushed to
// the disk and the file's size checked, and only then is it renamed over the
// target. Any failure removes the temporary file, leaves the target as it was
// and raises 75 with the operating system's reason ("No space left on
// device").
#include "filestamp.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <memory>
#include <vector>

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

// Several files replaced as one: each is first written to a temporary file beside it and
// verified (stage); only when every one is staged are they renamed over their targets
// (commit). A failed stage raises as writeFileAtomic does and leaves every target as it
// was; temporary files not committed go with the batch.
class FileBatch {
public:
    explicit FileBatch(const FileWriteCalls &calls = systemWriteCalls());
    ~FileBatch();
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;

    // path is written as it stands (resolved by the caller); a link is written through.
    void stage(const QString &path, const QByteArray &bytes);
    // Renames the staged files over their targets in the order staged, and gives each
    // one's stamp as written. A rename that fails raises 75 naming that file and those
    // already replaced; the files after it keep their old bytes.
    std::vector<FileStamp> commit();
    bool empty() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vb
