#pragma once
// An edit made in place by another program that keeps the file's size and puts its
// modification time back, as `touch -d` or a careful tool does: only the change time
// (and the bytes) tell.
#include <QFile>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Swaps the case of the file's first letter; false when the file could not be edited.
inline bool editKeepingSizeAndTime(const QString &path)
{
    QThread::msleep(20); // the change time moves by clock ticks
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return false;
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    char first = 0;
    bool done = ::pread(fd, &first, 1, 0) == 1;
    first = char(first ^ 0x20);
    done = done && ::pwrite(fd, &first, 1, 0) == 1;
    ::close(fd);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return done && ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

} // namespace testsupport
