#include "windowsystem.h"

#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vb {

namespace {

// Connects to a local stream socket and lets go at once; `abstract` names one of the
// abstract namespace (no file).
bool socketAnswers(const QByteArray &path, bool abstract)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.isEmpty() || std::size_t(path.size()) + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(path.size()));
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return answered;
}

bool xServerAnswers(const QString &display)
{
    // [host]:number[.screen]
    const qsizetype colon = display.lastIndexOf(u':');
    if (colon < 0)
        return false;
    const QString host = display.left(colon);
    if (!host.isEmpty() && host != QLatin1String("unix"))
        return true; // over the network: only Qt can tell
    const QString number = display.mid(colon + 1).section(u'.', 0, 0);
    bool isNumber = false;
    number.toUInt(&isNumber);
    if (!isNumber)
        return false;
    const QByteArray socket = QFile::encodeName(QStringLiteral("/tmp/.X11-unix/X") + number);
    return socketAnswers(socket, true) || socketAnswers(socket, false);
}

bool waylandAnswers(const QString &name)
{
    if (name.startsWith(u'/'))
        return socketAnswers(QFile::encodeName(name), false);
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !folder.isEmpty() && socketAnswers(QFile::encodeName(folder + u'/' + name), false);
}

} // namespace

QString chosenPlatform(const QStringList &arguments)
{
    const QString variable = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!variable.isEmpty())
        return variable;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("-platform") || arg == QLatin1String("--platform"))
            return arguments.value(i + 1, QStringLiteral("?"));
        if (arg == QLatin1String("-display") || arg == QLatin1String("--display"))
            return QStringLiteral("xcb -display");
    }
    return {};
}

bool displayReachable()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty() && waylandAnswers(wayland))
        return true;
    const QString display = qEnvironmentVariable("DISPLAY");
    return !display.isEmpty() && xServerAnswers(display);
}

QString noDisplayMessage()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString which = display.isEmpty() ? QStringLiteral("no display is set")
                                            : QStringLiteral("the display %1 does not answer").arg(display);
    return which + QStringLiteral(": set DISPLAY to a running X server, or QT_QPA_PLATFORM=offscreen to run without one");
}

} // namespace vb
