#pragma once
// The verified atomic write behind writeFileAtomic: the bytes go to a new
// temporary file in the target's folder, every byte is written and flushed to
// the disk and the file's size checked, and only then does it take the target's
// place. Any failure removes the temporary file, leaves the target as it was
// and raises 75 with the operating system's reason ("No space left on
// device").
//
// The new file keeps the old one's owner, group, mode and extended attributes (ACLs
// among them). Where it could not have them all, where the target has other hard links,
// or where the folder may not be written, the text goes into the target itself, its old
// text set aside first (beside it, or in the user's state folder). A file this user may
// not write is refused whatever its mode says.
//
// While files are replaced a record in the user's state folder (saverecord.h) names each one and where
// its other text lies, so that a kill or a power loss at any step leaves what the next
// open settles (saverecovery.h); SIGTERM, SIGHUP and SIGINT wait until the replacing ends.
// Each file written is locked (filelocks.h) while the batch lasts, so that another
// program's save of it, through whatever name, never overlaps. A write of one file needs
// no record when none can be kept: a rename replaces it whole.
#include "filestamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vb {

// Swaps two names at once (renameat2 with RENAME_EXCHANGE); -1 with EINVAL where the
// file system cannot.
int exchangeNames(const char *first, const char *second);
// A second name for a file (linkat, following a link in `from` such as /proc/self/fd/N).
int linkNames(const char *from, const char *to);

// The system calls of a write; a test replaces one to make it fail as a full disk, an
// immutable file or a sticky folder would, or to end the process at any step.
struct FileWriteCalls {
    ssize_t (*write)(int fd, const void *data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char *from, const char *to) = ::rename;
    int (*exchange)(const char *first, const char *second) = exchangeNames;
    int (*unlink)(const char *path) = ::unlink;
    int (*ftruncate)(int fd, off_t size) = ::ftruncate;
    int (*link)(const char *from, const char *to) = linkNames;
};

FileWriteCalls systemWriteCalls();

// The files a project file names, read from `text` (the anchor itself, or a copy of its
// old or new text that a save made beside it); paths as a save writes them. A save's
// record may name no other files (saverecord.h).
using NamedFiles = std::function<QStringList(const QString &anchor, const QString &text)>;

void writeFileAtomic(const QString &path, const QByteArray &bytes, const FileWriteCalls &calls);

// What a write does with a symbolic link at the name it is given.
enum class LinkAtName {
    WrittenThrough, // the file it leads to is written, as an editor does
    Replaced,       // the name becomes a regular file holding the bytes; what the link led to is left as it is
};

// writeFileAtomic for a native path the caller has resolved already (resolvePath, or its
// own listing of the folder), written as it stands: a caller that writes many files into
// one folder lists it once instead of once per file.
void writeResolvedFileAtomic(const QString &path, const QByteArray &bytes);

// Several files replaced as one: each is first written to a temporary file beside it and
// verified (stage, then flush); only when every one is on the disk do they take their
// targets' places (commit). A failed stage or flush raises as writeFileAtomic does and
// leaves every target as it was; temporary files not committed go with the batch.
class FileBatch {
public:
    explicit FileBatch(const FileWriteCalls &calls = systemWriteCalls());
    ~FileBatch();
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;

    // Keeps a copy of the batch's record for this file too (a project's file, where the
    // next open of the project looks); without one the record is the first staged file's.
    // A record of an earlier save cut off there is settled first (`named`: the files a
    // project file names), and then this raises 75 saying what was done, so that the
    // caller looks again at the files before it writes.
    void recordBeside(const QString &file, const NamedFiles &named = {});
    // Locks the files (filelocks.h) until the batch ends: a save of any of them by another
    // program, through any name, ends first or this raises 75. stage() locks its file too.
    void lockFiles(const QStringList &files);
    // path is written as it stands (resolved by the caller). A batch that no project is
    // named for and that cannot keep a record (no state folder) writes one file that a
    // rename replaces whole, and refuses any other. The bytes reach the disk later, with
    // other staged files' (flush).
    void stage(const QString &path, const QByteArray &bytes, LinkAtName link = LinkAtName::WrittenThrough);
    // Every staged file's bytes on the disk, flushed together and checked; commit does it
    // for a caller that has not. A caller that may still stop before the commit flushes
    // first, so that a stop during the flush saves nothing.
    void flush();
    // Puts the staged files in their targets' places, all or none: each original is
    // swapped (or linked or moved) aside in its folder, and the ones set aside are removed
    // only when every new file is in place. Gives each file's stamp as written, in the
    // order staged. A step that fails puts every original back, removes what the batch
    // made and raises 75 naming the file and the reason; when an original cannot be put
    // back the message says where its old text is kept, and written() and untouched()
    // tell what the files hold.
    std::vector<FileStamp> commit();
    bool empty() const;
    // After a failed commit: for each staged file, its stamp when it holds the new bytes
    // (an original could not be put back), else nothing.
    std::vector<std::optional<FileStamp>> written() const;
    // After a failed commit: whether no file holds what the batch wrote (each its old
    // bytes, or what another program wrote there meanwhile).
    bool untouched() const;
    // After a commit that replaced every file: what failed after that, in words (a folder
    // the disk did not confirm, a file made beside one that could not be removed and
    // that the next settling removes); empty when nothing did.
    QStringList afterwards() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// After a commit of the file at path: raises 75 saying what failed once it was replaced
// (FileBatch::afterwards), when anything did; it holds its new text all the same.
void sayAfterwards(const FileBatch &batch, const QString &path);

} // namespace vb
