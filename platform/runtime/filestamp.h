#pragma once
// What a file on disk is at one moment, kept to tell later whether another program has
// written it since: an atomic save gives it a new inode, an edit in place a new size or
// modification time.
#include <QString>
#include <QtGlobal>

struct stat;

namespace vb {

struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since 1970
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The stamp of the file a path names, following links; `exists` false when there is none.
FileStamp fileStampOf(const QString &path);
FileStamp fileStampOf(const struct ::stat &info);

} // namespace vb
