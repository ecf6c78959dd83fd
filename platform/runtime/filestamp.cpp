#include "filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace vb {

FileStamp fileStampOf(const struct ::stat &info)
{
    return {true, quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + qint64(info.st_mtim.tv_nsec)};
}

FileStamp fileStampOf(const QString &path)
{
    struct ::stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return fileStampOf(info);
}

} // namespace vb
