#pragma once
// A file made immutable for one test, so that renaming it or over it fails as it does for
// a file the system guards. Needs root (the development container) and a file system that
// keeps the flag; elsewhere made() is false and the test skips itself.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

class ImmutableFile {
public:
    explicit ImmutableFile(const QString &path) : m_path(path) { m_made = setImmutable(true); }
    ~ImmutableFile() { release(); }
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;
    bool made() const { return m_made; }
    // The file can be changed again (as `chattr -i` does).
    void release()
    {
        if (m_made)
            m_made = !setImmutable(false);
    }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QString m_path;
    bool m_made = false;
};

} // namespace testsupport
