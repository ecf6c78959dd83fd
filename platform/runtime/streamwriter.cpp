#include "streamwriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

constexpr int kStepMs = 50; // how often a wait asks whether to give up

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Waits one step, or less when a signal (Ctrl+C) comes.
void pause()
{
    const timespec step{0, kStepMs * 1000000L};
    ::nanosleep(&step, nullptr);
}

} // namespace

StreamWriter::StreamWriter(GiveUp giveUp) : m_giveUp(std::move(giveUp)) {}

StreamWriter::~StreamWriter() { close(); }

StreamWriter::Opened StreamWriter::openPath(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    const bool fifo = ::stat(name.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    // Not blocking: a FIFO without a reader refuses (ENXIO) until one comes.
    while ((m_fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0) {
        const int error = errno;
        if (error != EINTR && !(fifo && error == ENXIO)) {
            setErrorString(systemReason(error));
            return Opened::Failed;
        }
        if (givingUp())
            return Opened::GaveUp;
        if (error == ENXIO)
            pause();
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return Opened::Yes;
}

void StreamWriter::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    QIODevice::close();
}

qint64 StreamWriter::writeData(const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(m_fd, data + written, size_t(size - written));
        if (n > 0) {
            written += n;
            continue;
        }
        const int error = n < 0 ? errno : EAGAIN;
        if (error != EINTR && error != EAGAIN && error != EWOULDBLOCK) {
            setErrorString(systemReason(error));
            break;
        }
        if (givingUp())
            break;
        if (error != EINTR) {
            pollfd room{m_fd, POLLOUT, 0};
            ::poll(&room, 1, kStepMs);
        }
    }
    return written > 0 || size == 0 ? written : -1;
}

} // namespace vb
