#pragma once
// The verified atomic write behind writeFileAtomic: the bytes go to a new
// temporary file in the target's folder, every byte is written and flushed to
// the disk and the file's size checked, and only then does it take the target's
// place. Any failure removes the temporary file, leaves the target as it was
// and raises 75 with the operating system's reason ("No space left on
// device").
//
// The new file keeps the old one's mode, and its owner and group where this user
// may give them (root always may). A file with other hard links keeps them: its
// text is replaced in place (the old text set aside beside it first) so that every
// name shows the new text.
#include "filestamp.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace vb {

// Swaps two names at once (renameat2 with RENAME_EXCHANGE); -1 with EINVAL where the
// file system cannot.
int exchangeNames(const char *first, const char *second);

// The system calls that can fail; a test replaces one to make a write fail as a full
// disk would, or the replacing step as an immutable file or a sticky folder would.
struct FileWriteCalls {
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char *from, const char *to) = ::rename;
    int (*exchange)(const char *first, const char *second) = exchangeNames;
};

FileWriteCalls systemWriteCalls();

void writeFileAtomic(const QString &path, const QByteArray &bytes, const FileWriteCalls &calls);

// writeFileAtomic for a native path the caller has resolved already (resolvePath, or its
// own listing of the folder), written as it stands: a caller that writes many files into
// one folder lists it once instead of once per file.
void writeResolvedFileAtomic(const QString &path, const QByteArray &bytes);

// Several files replaced as one: each is first written to a temporary file beside it and
// verified (stage); only when every one is staged do they take their targets' places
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
    // Puts the staged files in their targets' places, all or none: each original is
    // swapped (or moved) aside in its folder, and the ones set aside are removed only
    // when every new file is in place. Gives each file's stamp as written, in the order
    // staged. A step that fails puts every original back, removes what the batch made
    // and raises 75 naming the file and the reason; when an original cannot be put back
    // the message says where it is kept, and written() tells which files hold their new
    // bytes.
    std::vector<FileStamp> commit();
    bool empty() const;
    // After a failed commit: for each staged file, its stamp when it holds the new bytes
    // (an original could not be put back), else nothing.
    std::vector<std::optional<FileStamp>> written() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vb
