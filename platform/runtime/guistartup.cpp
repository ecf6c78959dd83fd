#include "guistartup.h"

#include <save/saverecord.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

// The offscreen platform's notices (see the header); anything else is written as Qt's
// own handler writes it.
void withoutPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    // Where no folder of the user's could stand in for it, Qt's own (one for the user,
    // checked as ours is) serves: its notice is no message of the program's.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

QString privateRuntimeFolder()
{
    // Beside the saves folder, which is made and checked first: this user's, 0700, no link.
    if (!stateFolderProblem(true).isEmpty())
        return {};
    const QString folder = QFileInfo(stateFolder(false)).absolutePath() + QStringLiteral("/runtime");
    const QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

GuiStartup::GuiStartup()
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        if (const QString folder = privateRuntimeFolder(); !folder.isEmpty()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
            m_setRuntimeDir = true;
        }
    }
    m_previousHandler = qInstallMessageHandler(withoutPlatformNotices);
}

GuiStartup::~GuiStartup()
{
    qInstallMessageHandler(m_previousHandler);
    if (m_setRuntimeDir)
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace vb
