// tolvan-script: runs a wizard without the GUI (see workshop/scriptcli.h).
#include <runtime/guistartup.h>
#include <vbide/projectfiles.h>
#include <workshop/scriptcli.h>

#include <QApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

namespace {

// Set by the first Ctrl+C; the run stops at its next statement, or the save before
// it replaces any file, and saves nothing. A second Ctrl+C ends the program at once
// (the handler resets).
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

void catchInterrupt()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    catchInterrupt();
    bool onScreen = false;
    for (int i = 1; i < argc; ++i)
        onScreen = onScreen || QByteArray(argv[i]) == "--pages-on-screen";
    if (!onScreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    return workshop::scriptCliMain(QApplication::arguments().mid(1), out, err,
                                   [] { return interrupted != 0; });
}
