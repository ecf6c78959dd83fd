#pragma once
// The files a batch write makes beside its targets (atomicwrite.h): one for a target's
// new bytes, or one for a copy of its old bytes. Each is made without a name where the
// file system allows it, so that a program killed while writing it leaves nothing
// behind, and is named once written, under a free name (never an existing file's) that
// the batch's record learns first. Names stay within the system's limit of 255 bytes:
// a long target's name is shortened.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <functional>

struct stat;

namespace vb {

struct FileWriteCalls;

inline constexpr int kNameMax = 255;

// name's first bytes (whole UTF-8 characters) followed by suffix, kNameMax bytes at most.
QByteArray nameWithin(const QByteArray &name, const QByteArray &suffix);
// A name for a file made beside the one named stem: "STEM.tagXXXX", XXXX random.
QByteArray sideFileName(const QByteArray &stem, const char *tag);
// Whether name is one sideFileName gives.
bool isSideFileName(const QByteArray &name, const QByteArray &stem, const char *tag);

class SideFile {
public:
    // A new, empty file in folder for target's bytes, with the mode given (less the
    // umask); raises 75 naming target when none can be made.
    SideFile(const QString &folder, const QString &target, const char *tag, mode_t mode);
    // An unnamed file goes with its descriptor; a named one is removed unless handed over.
    ~SideFile();
    SideFile(const SideFile &) = delete;
    SideFile &operator=(const SideFile &) = delete;

    int fd() const { return m_fd; }
    ino_t inode() const { return m_inode; }
    // Gives the written file a free name (sideFileName, in its folder); `announce` is
    // told each name before it is tried. Where the file had a name from the start it is
    // told that one. The OS's error number, 0 when named.
    int name(const std::function<void(const QString &)> &announce);
    // From now on its owner (the batch) removes the file.
    void handOver() { m_handedOver = true; }

private:
    QString m_folder;
    QByteArray m_stem;
    QByteArray m_tag;
    QString m_path;
    int m_fd = -1;
    ino_t m_inode = 0;
    bool m_named = false;
    bool m_handedOver = false;
};

// Writes every byte from the file's current offset; the OS's error number, 0 when all
// were written.
int writeAll(const FileWriteCalls &calls, int fd, const QByteArray &bytes);
// Every byte on the disk and the file as long as the bytes: a full disk can report itself
// only at the flush. `written` is the file's status after it.
int flushAndCheck(const FileWriteCalls &calls, int fd, qsizetype size, struct ::stat &written);
QString systemReason(int error);
[[noreturn]] void raiseWriteError(int number, const QString &path, const QString &reason);
// The same for a refusal the system gave as `error`, with what to check when that was a
// refusal of any change (EPERM: an immutable or append-only file or folder, a sticky folder).
[[noreturn]] void raiseWriteError(int number, const QString &path, int error);
// That advice, as sentences to follow a message; "" for any other error.
QString refusedChangeAdvice(int error);

} // namespace vb
