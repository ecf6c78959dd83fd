// tolvan-script: runs a wizard without the GUI (see workshop/scriptcli.h).
#include <runtime/guistartup.h>
#include <workshop/scriptcli.h>

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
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
    return workshop::scriptCliMain(QApplication::arguments().mid(1), out, err);
}
