#pragma once
// A small tmpfs mounted on a folder for one test, to make writes fail as on a full disk.
// Mounting needs root (the development container); elsewhere mounted() is false and the
// test skips itself.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(const QString &folder, const char *size = "size=64k") : m_folder(folder)
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }
    // Fills what is left, but for about `spare` bytes, with one file.
    bool fill(qint64 spare = 0) const
    {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        if (spare > 0) {
            filler.close();
            filler.resize(std::max<qint64>(0, filler.size() - spare));
        }
        return true;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace testsupport
