// Tolvan: the IDE stand-in with the add-in connected.
//   tolvan [PROJECT] [--screenshot FILE [--show COMPONENT.PROCEDURE]] [--external]
#include <addin/connect.h>
#include <vbide/addin.h>
#include <vbide/host/idewindow.h>
#include <vbide/vbe.h>

#include <runtime/guistartup.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCommandLineParser>
#include <QListView>
#include <QImage>
#include <QPainter>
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

void clickStandardButton(vbide::VBE &vbe, const QString &caption)
{
    try {
        if (vbide::CommandBarControl *button = vbe.CommandBars()("Standard")->Controls().find(caption))
            button->execute();
    } catch (const vb::VbError &) {
    }
}

// As a user would in the navigator: list the whole project, choose the
// component in the combo, then the procedure whose entry names it.
void chooseInNavigator(const QString &component, const QString &procedure)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *scope = top->findChild<QAbstractButton *>(QStringLiteral("optProj"));
        auto *combo = top->findChild<QComboBox *>(QStringLiteral("lbxComp1"));
        auto *list = top->findChild<QListView *>(QStringLiteral("lbxProc1"));
        if (!scope || !combo || !list || !top->isVisible())
            continue;
        scope->click();
        const int item = combo->findText(component);
        if (item < 0)
            return;
        combo->setCurrentIndex(item);
        Q_EMIT combo->activated(item); // what a choice in the drop-down list reports
        QAbstractItemModel *entries = list->model();
        for (int row = 0; row < entries->rowCount(); ++row) {
            const QModelIndex entry = entries->index(row, 0);
            if (entry.data().toString().contains(QStringLiteral(" ") + procedure + QStringLiteral("("))) {
                list->setCurrentIndex(entry);
                return;
            }
        }
        return;
    }
}

// The main window with the other visible top-level windows drawn over it where they are.
QImage screenshot(QWidget &main)
{
    QImage image = main.grab().toImage();
    QPainter painter(&image);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &main && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup)
            painter.drawPixmap(w->geometry().topLeft() - main.geometry().topLeft(), w->grab());
    return image;
}

// The screenshot as a PNG file, written whole.
void saveScreenshot(QWidget &main, const QString &file)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    screenshot(main).save(&png, "PNG");
    try {
        vb::writeFileAtomic(file, png.data());
    } catch (const vb::VbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    }
}

// The options and their help text.
struct CommandLine {
    QCommandLineParser parser;
    const QCommandLineOption shot{QStringLiteral("screenshot"),
                                  QStringLiteral("Write a screenshot of the opened window to FILE and quit."),
                                  QStringLiteral("FILE")};
    const QCommandLineOption external{QStringLiteral("external"),
                                      QStringLiteral("Connect the add-in as started from outside (connect mode 2).")};
    const QCommandLineOption show{QStringLiteral("show"),
                                  QStringLiteral("Before the screenshot, choose this procedure in the navigator."),
                                  QStringLiteral("COMPONENT.PROCEDURE")};
    CommandLine()
    {
        parser.addHelpOption();
        parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project or group to open."));
        parser.addOption(shot);
        parser.addOption(show);
        parser.addOption(external);
    }
};

bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The help answers on any terminal, before the window system is reached.
    if (asksForHelp(argc, argv)) {
        QCoreApplication reading(argc, argv);
        CommandLine().parser.process(reading);
    }
    vb::GuiStartup startup;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));

    CommandLine line;
    QCommandLineParser &parser = line.parser;
    const QCommandLineOption &shot = line.shot;
    const QCommandLineOption &show = line.show;
    const QCommandLineOption &external = line.external;
    parser.process(app);

    vbide::VBE vbe;
    vbide::AddInHost addIns(vbe);
    vbide::IdeWindow window(vbe, addIns);
    addIns.registerAddIn(addin::registration().progId, addin::registration().displayName,
                         [] { return std::make_unique<addin::Connect>(); });
    if (!parser.positionalArguments().isEmpty() && window.openProject(parser.positionalArguments().first()))
        window.showStartWindows();
    window.show();
    connectAddIns(addIns, window, parser.isSet(external) ? vbide::ConnectExternal : vbide::ConnectStartup);

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        // As a user would: click the add-in's "Tolvan" button, then take the IDE
        // with every window it opened.
        const QString target = parser.value(show);
        QTimer::singleShot(300, &window, [&window, &vbe, file, target] {
            clickStandardButton(vbe, QStringLiteral("Tolvan"));
            if (target.contains(u'.'))
                chooseInNavigator(target.section(u'.', 0, 0), target.section(u'.', 1));
            QTimer::singleShot(300, &window, [&window, file] {
                saveScreenshot(window, file);
                std::printf("Screenshot: %s\n", qPrintable(file));
                std::fflush(stdout);
                // exit, not quit: quit would first ask every open window to close.
                QCoreApplication::exit(0);
            });
        });
    }
    const int rc = QApplication::exec();
    addIns.disconnectAll(vbide::DisconnectHostShutdown);
    return rc;
}
