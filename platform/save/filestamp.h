#pragma once
// What a file on disk is at one moment, kept to tell later whether another program has
// written it since: an atomic save gives it a new inode, an edit in place a new size,
// modification time or change time. The change time also moves when only the file's
// attributes change (a chmod, chattr, a new link); then the bytes decide.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

struct stat;

namespace vb {

struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;          // nanoseconds since 1970
    qint64 changedNs = 0;           // the inode's change time: a tool that puts the
                                    // modification time back cannot put this one back
    std::optional<size_t> content;  // a hash of the bytes, when they were read or written
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The stamp of the file a path names, following links; `exists` false when there is none.
FileStamp fileStampOf(const QString &path);
FileStamp fileStampOf(const struct ::stat &info);
// The same with the bytes the file holds.
FileStamp fileStampOf(const struct ::stat &info, const QByteArray &bytes);
size_t contentHash(const QByteArray &bytes);

// Whether the file at path is no longer the one `had` describes: gone, another inode,
// size or modification time, or a new change time with bytes that hash otherwise (or
// bytes the stamp never knew).
bool changedSince(const QString &path, const FileStamp &had);

} // namespace vb
