#include "filestamp.h"

#include <runtime/textfile.h>

#include <QFile>

#include <sys/stat.h>

namespace vb {
namespace {

qint64 nanoseconds(const struct timespec &t) { return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_nsec); }

} // namespace

size_t contentHash(const QByteArray &bytes) { return qHash(QByteArrayView(bytes), 0); }

FileStamp fileStampOf(const struct ::stat &info)
{
    return {true,
            quint64(info.st_dev),
            quint64(info.st_ino),
            qint64(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim),
            std::nullopt};
}

FileStamp fileStampOf(const struct ::stat &info, const QByteArray &bytes)
{
    FileStamp stamp = fileStampOf(info);
    stamp.content = contentHash(bytes);
    return stamp;
}

FileStamp fileStampOf(const QString &path)
{
    struct ::stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return fileStampOf(info);
}

bool changedSince(const QString &path, const FileStamp &had)
{
    const FileStamp now = fileStampOf(path);
    if (!had.exists)
        return now.exists;
    if (!now.exists || now.device != had.device || now.inode != had.inode || now.size != had.size
        || now.modifiedNs != had.modifiedNs)
        return true;
    if (now.changedNs == had.changedNs)
        return false;
    if (!had.content)
        return true;
    const FileRead read = readRegularFile(path);
    return read.error != 0 || contentHash(read.bytes) != *had.content;
}

} // namespace vb
