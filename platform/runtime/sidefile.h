#pragma once
// The files a batch write makes beside its targets (atomicwrite.h): a temporary file for
// the new bytes, or a place for an original set aside. Each is created new under a free
// name (never an existing file's) and removed when it goes, unless it was kept or its
// name no longer holds it.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

struct stat;

namespace vb {

struct FileWriteCalls;

class SideFile {
public:
    // A new, empty file named after target, tag ("tmp", "old") and a random ending; raises
    // 75 naming target when none can be made.
    SideFile(const QString &target, const char *tag);
    ~SideFile();
    SideFile(const SideFile &) = delete;
    SideFile &operator=(const SideFile &) = delete;

    const QString &path() const { return m_path; }
    QByteArray encodedPath() const;
    int fd() const { return m_fd; }
    // The owner and group of the file `of` describes, where this user may give them (root
    // always may), then its mode.
    void takeAttributes(const struct ::stat &of);
    // Closes the file; the OS's error number, 0 when it closed cleanly.
    int close();
    // The name holds what must stay (an original that could not be put back).
    void keep() { m_keep = true; }
    // The name holds nothing of this file any more (it was renamed away).
    void moved() { m_keep = true; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_keep = false;
};

// Writes every byte from the file's current offset; the OS's error number, 0 when all
// were written.
int writeAll(const FileWriteCalls &calls, int fd, const QByteArray &bytes);
// Every byte on the disk and the file as long as the bytes: a full disk can report itself
// only at the flush. `written` is the file's status after it.
int flushAndCheck(const FileWriteCalls &calls, int fd, qsizetype size, struct ::stat &written);
QString systemReason(int error);
[[noreturn]] void raiseWriteError(int number, const QString &path, const QString &reason);

} // namespace vb
