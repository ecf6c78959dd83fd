// tolvan-script: runs a wizard without the GUI (see workshop/scriptcli.h).
#include <runtime/guistartup.h>
#include <runtime/windowsystem.h>
#include <vbide/projectfiles.h>
#include <workshop/scriptcli.h>

#include <QApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

namespace {

// Set to the first of Ctrl+C, SIGTERM and SIGHUP that comes; the run stops at its next
// statement, or the save before it replaces any file, and saves nothing. Any one after
// it ends the program at once.
volatile std::sig_atomic_t interrupted = 0;

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP};

void onInterrupt(int signal)
{
    if (interrupted == 0) {
        interrupted = signal;
        return;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void catchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStops)
        sigaction(signal, &action, nullptr);
}

QString interruptName()
{
    switch (interrupted) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return {};
    }
}

// SIGTERM and SIGHUP end the program by themselves once it has said what it did.
int endedBy(int code)
{
    const int signal = interrupted;
    if (signal == SIGTERM || signal == SIGHUP) {
        std::fflush(nullptr); // what stdout and stderr hold goes before the program ends
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    catchInterrupt();
    bool onScreen = false;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        onScreen = onScreen || (i > 0 && QByteArray(argv[i]) == "--pages-on-screen");
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (!onScreen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (const QString platform = vb::chosenPlatform(arguments);
               (platform.isEmpty() || platform == QLatin1String("xcb")) && !vb::displayReachable()) {
        // Pages on the screen need one: said in one line, not as Qt's abort.
        std::fprintf(stderr, "tolvan-script: --pages-on-screen: %s\n", qPrintable(vb::noDisplayMessage()));
        return 2;
    }
    vb::GuiStartup startup;
    QApplication app(argc, argv);
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    // What a write of this user's that a kill cut off left is put right first, and said.
    for (const QString &text : vbide::finishEveryCutOffWrite())
        err.write((text + u'\n').toLocal8Bit());
    return endedBy(workshop::scriptCliMain(QApplication::arguments().mid(1), out, err,
                                           [] { return interrupted != 0; }, interruptName));
}
