// Tolvan: the IDE stand-in with the add-in connected.
//   tolvan [PROJECT] [--screenshot FILE] [--external]
#include "placeholderaddin.h"

#include <vbide/addin.h>
#include <vbide/host/idewindow.h>
#include <vbide/vbe.h>

#include <runtime/vberror.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

namespace {

void connectAddIns(vbide::AddInHost &host, vbide::IdeWindow &window, int mode)
{
    try {
        host.connectAll(mode);
        host.startupComplete();
    } catch (const vb::VbError &e) {
        window.printImmediate(QStringLiteral("Add-in failed to connect: ") + e.description());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project or group to open."));
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Write a screenshot of the opened window to FILE and quit."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption external(QStringLiteral("external"),
                                      QStringLiteral("Connect the add-in as started from outside (connect mode 2)."));
    parser.addOption(shot);
    parser.addOption(external);
    parser.process(app);

    vbide::VBE vbe;
    vbide::AddInHost addIns(vbe);
    vbide::IdeWindow window(vbe, addIns);
    addIns.registerAddIn(QStringLiteral("Tolvan.Connect"), QStringLiteral("Tolvan"), [&window] {
        return std::make_unique<PlaceholderAddIn>([&window](const QString &text) { window.printImmediate(text); });
    });
    if (!parser.positionalArguments().isEmpty() && window.openProject(parser.positionalArguments().first()))
        window.showStartWindows();
    window.show();
    connectAddIns(addIns, window, parser.isSet(external) ? vbide::ConnectExternal : vbide::ConnectStartup);

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        QTimer::singleShot(300, &window, [&window, file] {
            window.grab().save(file);
            std::printf("Screenshot: %s\n", qPrintable(file));
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    const int rc = QApplication::exec();
    addIns.disconnectAll(vbide::DisconnectHostShutdown);
    return rc;
}
