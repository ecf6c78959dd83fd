// Tolvan: the IDE stand-in with the add-in connected.
//   tolvan [PROJECT] [--addin DIR] [--screenshot FILE [--show COMPONENT.PROCEDURE]] [--external]
#include <addin/connect.h>
#include <vbide/addin.h>
#include <vbide/host/idewindow.h>
#include <vbide/projectfiles.h>
#include <vbide/vbe.h>

#include <runtime/app.h>
#include <runtime/guistartup.h>
#include <runtime/prompts.h>
#include <runtime/settings.h>
#include <runtime/textfile.h>
#include <runtime/unattended.h>
#include <runtime/vberror.h>
#include <runtime/windowsystem.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCommandLineParser>
#include <QListView>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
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
// component in the combo, then the procedure whose entry names it. Why that
// could not be done; "" when it was.
QString chooseInNavigator(const QString &component, const QString &procedure)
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
            return QStringLiteral("--show: the navigator lists no component %1").arg(component);
        combo->setCurrentIndex(item);
        Q_EMIT combo->activated(item); // what a choice in the drop-down list reports
        QAbstractItemModel *entries = list->model();
        for (int row = 0; row < entries->rowCount(); ++row) {
            const QModelIndex entry = entries->index(row, 0);
            if (entry.data().toString().contains(QStringLiteral(" ") + procedure + QStringLiteral("("))) {
                list->setCurrentIndex(entry);
                return {};
            }
        }
        return QStringLiteral("--show: the navigator lists no procedure %1 in %2").arg(procedure, component);
    }
    return QStringLiteral("--show: the navigator is not open");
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

// The screenshot as a PNG file, written whole; false, said on stderr, when it could not be.
bool saveScreenshot(QWidget &main, const QString &file)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    screenshot(main).save(&png, "PNG");
    try {
        vb::writeFileAtomic(file, png.data());
        return true;
    } catch (const vb::VbError &e) {
        std::fprintf(stderr, "tolvan: %s\n", qPrintable(e.description()));
        return false;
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
    const QCommandLineOption addin{QStringLiteral("addin"),
                                   QStringLiteral("Use DIR as the add-in's folder."),
                                   QStringLiteral("DIR")};
    CommandLine()
    {
        parser.setApplicationDescription(description());
        parser.addHelpOption();
        parser.addPositionalArgument(QStringLiteral("project"),
                                     QStringLiteral("Project (.vbp) or group (.vbg) to open, if any."),
                                     QStringLiteral("[PROJECT]"));
        parser.addOption(shot);
        parser.addOption(show);
        parser.addOption(external);
        parser.addOption(addin);
    }

    // Where the add-in's folder is looked for, with this program's own paths.
    static QString description()
    {
        return QStringLiteral(
                   "The Visual Basic 6 IDE stand-in with the Tolvan add-in connected.\n\n"
                   "The add-in's folder holds LibCode.txt, the WorkShop folder, readme.txt,\n"
                   "Tolvan.bmp, FavrList.txt and PopUpLst.txt. It is, in this order:\n"
                   "  the folder given with --addin DIR,\n"
                   "  the folder named by the environment variable TOLVAN_ADDIN,\n"
                   "  the first of these that exists: %1\n"
                   "  (beside this program, as in the build tree; then an installed layout).\n"
                   "The workshop saves its library and scripts there: to work on a copy,\n"
                   "copy the folder and name the copy with --addin.\n\n"
                   "Without a display (DISPLAY, WAYLAND_DISPLAY) a --screenshot runs on Qt's offscreen\n"
                   "platform; any other run says so and exits 2 (QT_QPA_PLATFORM=offscreen runs it\n"
                   "without one). Qt's own options (-platform, -style, -reverse, ...) are taken as Qt\n"
                   "takes them.\n\n"
                   "Exit codes, as tolvan-script and tolvan-inspect give them: 0 the IDE was closed or\n"
                   "the screenshot written; 1 something failed while running (the screenshot could not\n"
                   "be written); 2 the command line is wrong: an unknown option or one without its\n"
                   "value, options that do not go together, --addin or TOLVAN_ADDIN naming no folder, a\n"
                   "--show the navigator cannot choose, or no display to open the window on.")
            .arg(vb::App::PathCandidates().join(QStringLiteral(", ")));
    }
};

// Prints a start-up problem on stderr, as the program's own line.
void tellOnStderr(const QString &text)
{
    std::fprintf(stderr, "tolvan: %s\n", qPrintable(text));
    std::fflush(stderr);
}

// Settings that exist but cannot be read: the program runs on its defaults
// and never writes over them; said once, on stderr and in a message.
void reportUnreadableSettings(bool showMessage)
{
    const QString problem = vb::settingsReadProblem(vb::App::Title());
    if (problem.isEmpty())
        return;
    const QString text = problem.left(1).toUpper() + problem.mid(1)
        + QStringLiteral(".\nTolvan runs on its defaults and leaves the settings file as it is.");
    tellOnStderr(text);
    if (showMessage)
        QTimer::singleShot(0, [text] { vb::MsgBox(text, vb::vbExclamation); });
}

const char *const Usage =
    "usage: tolvan [PROJECT] [--addin DIR] [--screenshot FILE [--show COMPONENT.PROCEDURE]] [--external] [--help]\n";

// Why the arguments cannot be run ("" when they can), as the other tools say it.
QString badArguments(CommandLine &line, const QStringList &args)
{
    QCommandLineParser &parser = line.parser;
    if (!parser.parse(args))
        return parser.errorText();
    if (parser.positionalArguments().size() > 1)
        return QStringLiteral("one project only, not also %1").arg(parser.positionalArguments().at(1));
    if (!parser.isSet(line.show))
        return {};
    if (!parser.isSet(line.shot))
        return QStringLiteral("--show chooses a procedure for the screenshot: it needs --screenshot FILE");
    const QString target = parser.value(line.show);
    if (target.section(u'.', 0, 0).isEmpty() || target.section(u'.', 1).isEmpty())
        return QStringLiteral("--show takes COMPONENT.PROCEDURE, not \"%1\"").arg(target);
    return {};
}

bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all")
            return true;
    }
    return false;
}

// The help: the usage line the errors show, then the parser's text after its own.
void printHelp(CommandLine &line, const QStringList &args)
{
    if (args.contains(QStringLiteral("--help-all"))) {
        line.parser.process(args); // the Qt options too; exits
        return;
    }
    const QString text = line.parser.helpText();
    std::fputs(Usage, stdout);
    std::fputs(qPrintable(text.mid(text.indexOf(u'\n'))), stdout);
    std::fflush(stdout);
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// The arguments without Qt's own options ("-platform offscreen", "-reverse", "-style=Fusion"),
// which the application takes out of them once it is built.
QStringList withoutQtOptions(const QStringList &args)
{
    static const QStringList withValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"), QStringLiteral("title"), QStringLiteral("qwindowicon"),
        QStringLiteral("icon"), QStringLiteral("display"), QStringLiteral("name"), QStringLiteral("session"),
        QStringLiteral("style"), QStringLiteral("stylesheet")};
    static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync"),
                                      QStringLiteral("testability")};
    static const QStringList withEquals = {QStringLiteral("style="), QStringLiteral("stylesheet="),
                                           QStringLiteral("qmljsdebugger="), QStringLiteral("dialogs="),
                                           QStringLiteral("fontengine=")};
    QStringList kept;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--")) {
            kept << args.mid(i);
            break;
        }
        const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : arg.mid(1);
        if (i == 0 || !arg.startsWith(u'-') || name.isEmpty()) {
            kept << arg;
        } else if (withValue.contains(name)) {
            ++i; // and its value
        } else if (!flags.contains(name)
                   && std::none_of(withEquals.begin(), withEquals.end(),
                                   [&name](const QString &head) { return name.startsWith(head); })) {
            kept << arg;
        }
    }
    return kept;
}

// Says why the arguments cannot be run, with the usage; false when they can.
bool refusedArguments(CommandLine &line, const QStringList &args)
{
    const QString bad = badArguments(line, args);
    if (bad.isEmpty())
        return false;
    std::fprintf(stderr, "tolvan: %s\n%s", qPrintable(bad), Usage);
    return true;
}

// The add-in folder --addin or TOLVAN_ADDIN names is checked before anything needs a
// screen; false (said, with the usage for --addin) when it is no folder.
bool namedAddInFolderUsable(const CommandLine &line)
{
    const QString option = line.parser.value(line.addin);
    const QString variable = qEnvironmentVariable("TOLVAN_ADDIN");
    if (option.isEmpty() && variable.isEmpty())
        return true;
    const vb::App::PathChoice folder = vb::App::choosePath(option, variable);
    if (!folder.fatal)
        return true;
    std::fprintf(stderr, "tolvan: %s\n%s", qPrintable(folder.message), option.isEmpty() ? "" : Usage);
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The help and bad arguments answer on any terminal, before the window system is reached.
    if (asksForHelp(argc, argv)) {
        QCoreApplication reading(argc, argv);
        CommandLine help;
        printHelp(help, QCoreApplication::arguments());
        return 0;
    }
    // Everything the arguments say is checked before the window system is reached.
    const QStringList args = argumentsOf(argc, argv);
    CommandLine early;
    if (refusedArguments(early, withoutQtOptions(args)) || !namedAddInFolderUsable(early))
        return 2;
    // Without a display Qt would end the program: a screenshot needs none, any other
    // run says what to set.
    if (const QString platform = vb::chosenPlatform(args);
        (platform.isEmpty() || platform == QLatin1String("xcb")) && !vb::displayReachable()) {
        if (!early.parser.isSet(early.shot)) {
            tellOnStderr(vb::noDisplayMessage());
            return 2;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    vb::GuiStartup startup;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));

    CommandLine line;
    QCommandLineParser &parser = line.parser;
    const QCommandLineOption &shot = line.shot;
    const QCommandLineOption &show = line.show;
    const QCommandLineOption &external = line.external;
    if (refusedArguments(line, QApplication::arguments()))
        return 2;
    // The parser holds what the application kept of the arguments.
    parser.parse(QApplication::arguments());
    // A screenshot, or a run with no screen to show a box on, never waits on one: what a
    // box would say goes to stderr and the run goes on.
    const bool unattended = parser.isSet(shot) || vb::noScreenForBoxes();
    vb::setUnattended(unattended);
    const vb::App::PathChoice folder = vb::App::choosePath(parser.value(line.addin),
                                                           qEnvironmentVariable("TOLVAN_ADDIN"));
    if (!folder.message.isEmpty())
        tellOnStderr(folder.message);
    if (folder.fatal)
        return 2;

    vbide::VBE vbe;
    vbide::AddInHost addIns(vbe);
    vbide::IdeWindow window(vbe, addIns);
    // What a write of this user's that a kill cut off left is put right first, and said once.
    const QStringList settled = vbide::finishEveryCutOffWrite();
    addIns.registerAddIn(addin::registration().progId, addin::registration().displayName,
                         [] { return std::make_unique<addin::Connect>(); });
    const QString project = parser.positionalArguments().value(0);
    const bool opened = !project.isEmpty() && window.openProject(project);
    if (opened)
        window.showStartWindows();
    // The first window fits the screen, whatever its size and scale.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.fitInto(screen->availableGeometry());
    window.show();
    // A project that did not open is said as File > Open says it, over the window.
    if (!project.isEmpty() && !opened) {
        if (unattended) {
            window.sayNotOpened(project); // on stderr
        } else {
            tellOnStderr(QStringLiteral("Cannot open %1").arg(project));
            QTimer::singleShot(0, &window, [&window, project] { window.sayNotOpened(project); });
        }
    }
    connectAddIns(addIns, window, parser.isSet(external) ? vbide::ConnectExternal : vbide::ConnectStartup);
    reportUnreadableSettings(!unattended);
    for (const QString &text : settled) {
        tellOnStderr(text);
        window.printImmediate(text);
    }

    if (parser.isSet(shot)) {
        const QString file = parser.value(shot);
        // As a user would: click the add-in's "Tolvan" button, then take the IDE
        // with every window it opened.
        const QString target = parser.value(show);
        QTimer::singleShot(300, &window, [&window, &vbe, file, target] {
            clickStandardButton(vbe, QStringLiteral("Tolvan"));
            if (!target.isEmpty()) {
                if (const QString why = chooseInNavigator(target.section(u'.', 0, 0), target.section(u'.', 1));
                    !why.isEmpty()) {
                    tellOnStderr(why + QStringLiteral("; no screenshot was written"));
                    QCoreApplication::exit(2);
                    return;
                }
            }
            QTimer::singleShot(300, &window, [&window, file] {
                // exit, not quit: quit would first ask every open window to close.
                if (!saveScreenshot(window, file)) {
                    QCoreApplication::exit(1);
                    return;
                }
                std::printf("Screenshot: %s\n", qPrintable(file));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    }
    const int rc = QApplication::exec();
    addIns.disconnectAll(vbide::DisconnectHostShutdown);
    return rc;
}
