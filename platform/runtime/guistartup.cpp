#include "guistartup.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

namespace vb {

namespace {

// The offscreen platform's notices (see the header); anything else is written as Qt's
// own handler writes it.
void withoutPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

GuiStartup::GuiStartup()
{
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        auto dir = std::make_unique<QTemporaryDir>();
        if (dir->isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir->path()));
            m_runtimeDir = std::move(dir);
        }
    }
    m_previousHandler = qInstallMessageHandler(withoutPlatformNotices);
}

GuiStartup::~GuiStartup()
{
    qInstallMessageHandler(m_previousHandler);
    if (m_runtimeDir)
        qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace vb
