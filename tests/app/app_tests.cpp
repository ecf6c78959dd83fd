// The tolvan executable: opens a project, connects the add-in and writes a screenshot.
#include <qtprinters.h>
#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

TEST(App, ScreenshotOfTheSampleProject)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("shot.png"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // as in a bare session: no warning about it either
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TOLVAN_APP),
            {QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp"), QStringLiteral("--screenshot"), file});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString()) << "a normal run prints no warnings";
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("Screenshot: ") + file);
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);
}

TEST(App, HelpAnswersWithoutADisplay)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TOLVAN_APP), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("--screenshot"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("1 something failed while running")) && out.contains(QStringLiteral("2 the command line is wrong")))
        << "the exit codes of the three programs: " << out.toStdString();
}

namespace {

// The application run once with a screenshot, from `folder`, with its
// settings in `config`; its exit code and what it printed on stderr.
struct AppRun {
    int exitCode = -1;
    QString err;
};
// `fault`: a system call made to fail on the config folder (CALL:N:-ERRNO), preloaded.
AppRun runApp(const QString &folder, const QString &config, const QStringList &extra = {}, const QString &fault = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.remove(QStringLiteral("TOLVAN_ADDIN"));
    if (!fault.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TOLVAN_FAULT_LIBRARY));
        env.insert(QStringLiteral("TOLVAN_FAULT"), fault);
        env.insert(QStringLiteral("TOLVAN_FAULT_PATH"), config);
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    }
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(TOLVAN_APP), QStringList{QStringLiteral("--screenshot"), config + QStringLiteral("/shot.png")} + extra);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// Settings that exist but cannot be read are never replaced at exit (they
// were replaced by a file holding only DisplayOnConnect); the program says
// why once, on stderr.
TEST(App, UnreadableSettingsAreLeftAsTheyAre)
{
    struct Case {
        const char *what;
        std::function<void(const QString &ini)> spoil;
        const char *reason;
    };
    const Case cases[] = {
        {"over the reader's limit",
         [](const QString &ini) {
             QFile f(ini);
             ASSERT_TRUE(f.resize(qint64(65) << 20)); // sparse
         },
         "tolvan: The settings file \"%1\" cannot be read (it is larger than 64 MB)."},
        {"a line of garbage (a write would drop it)",
         [](const QString &ini) {
             QFile f(ini);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("garbage\n");
         },
         "tolvan: Line 5 of the settings file \"%1\" is not a setting: \"garbage\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir config;
        const QString ini = config.write(QStringLiteral("Tolvan/Tolvan.ini"),
                                         "[Settings]\nDisplayOnConnect=0\n[Other]\nKept=1\n");
        c.spoil(ini);
        const QFileInfo before(ini);
        const QByteArray bytes = before.size() < 4096 ? config.read(QStringLiteral("Tolvan/Tolvan.ini")) : QByteArray();
        const AppRun run = runApp(config.path(), config.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err.count(QStringLiteral("Tolvan runs on its defaults")), 1) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QStringLiteral("read")), run.err.contains(QStringLiteral("cannot be read")) ? 1 : 0)
            << "said once: " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.reason).arg(ini))) << run.err.toStdString();
        const QFileInfo after(ini);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
        if (!bytes.isEmpty())
            EXPECT_EQ(config.read(QStringLiteral("Tolvan/Tolvan.ini")), bytes);
    }
}

// The settings cannot be written as the program closes (the swap fails): it says so on
// stderr, as a box would, and the settings keep what they held.
TEST(App, SettingsThatCannotBeWrittenAtCloseAreSaid)
{
    testsupport::TempDir config;
    const QByteArray settings = "[Settings]\nDisplayOnConnect=0\n[Other]\nKept=1\n";
    config.write(QStringLiteral("Tolvan/Tolvan.ini"), settings);
    const AppRun run = runApp(config.path(), config.path(), {}, QStringLiteral("renameat2:1:-5"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err.count(QStringLiteral("Tolvan's settings, saved as it closes")), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Input/output error"))) << run.err.toStdString();
    EXPECT_EQ(config.read(QStringLiteral("Tolvan/Tolvan.ini")), settings);
}

// Started from any folder, the program finds the add-in's folder beside it
// in the build tree; one named with --addin must exist.
TEST(App, FindsItsAddInFolderFromAnyWorkingFolder)
{
    testsupport::TempDir config;
    const AppRun fromElsewhere = runApp(QDir::tempPath(), config.path());
    EXPECT_EQ(fromElsewhere.exitCode, 0);
    EXPECT_EQ(fromElsewhere.err, QString()) << "no word of a missing add-in folder";
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(QStringLiteral(TOLVAN_APP)).absolutePath() + QStringLiteral("/data/LibCode.txt")));

    const AppRun missing = runApp(QDir::tempPath(), config.path(), {QStringLiteral("--addin"), config.file(QStringLiteral("none"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("given with --addin does not exist"))) << missing.err.toStdString();

    QProcess help;
    help.start(QStringLiteral(TOLVAN_APP), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    const QString out = QString::fromUtf8(help.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("--addin")) && out.contains(QStringLiteral("TOLVAN_ADDIN"))
                && out.contains(QStringLiteral("share/tolvan/addin")))
        << out.toStdString();
}

// Arguments that cannot be run are said with the usage, exit 2, as tolvan-script and
// tolvan-inspect do; a --show that chooses nothing is said too and writes no screenshot.
TEST(App, BadArgumentsAreSaidWithTheUsage)
{
    testsupport::TempDir config;
    const QString sample = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp");
    const QString shot = config.file(QStringLiteral("shot.png"));
    struct Case {
        const char *what;
        QStringList args;
        QString said;
        bool usage;
    };
    const Case cases[] = {
        {"an unknown option", {"--frob"}, "tolvan: Unknown option 'frob'.", true},
        {"--show without --screenshot", {sample, "--show", "modMain.Main"}, "tolvan: --show chooses a procedure", true},
        {"--show without a procedure", {sample, "--screenshot", shot, "--show", "modMain"},
         "tolvan: --show takes COMPONENT.PROCEDURE, not \"modMain\"", true},
        {"two projects", {sample, sample}, "tolvan: one project only", true},
        {"a component the navigator does not list", {sample, "--screenshot", shot, "--show", "nosuch.proc"},
         "tolvan: --show: the navigator lists no component nosuch; no screenshot was written", false},
        {"a procedure the component lacks", {sample, "--screenshot", shot, "--show", "modMain.nosuch"},
         "tolvan: --show: the navigator lists no procedure nosuch in modMain; no screenshot was written", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TOLVAN_APP), c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.startsWith(c.said)) << err.toStdString();
        EXPECT_EQ(err.contains(QStringLiteral("usage: tolvan [PROJECT]")), c.usage) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(shot));
    }
}

namespace {

// The application run with no display of any kind: what a box-less terminal gives it
// (`display`: a DISPLAY that names one all the same).
AppRun runWithoutADisplay(const QStringList &args, const QString &display = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TOLVAN_APP), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    AppRun run{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    run.err += QString::fromUtf8(p.readAllStandardOutput());
    return run;
}

} // namespace

// Arguments that cannot be run are said before anything needs a screen: the usage and
// exit 2, not an abort for want of a display.
TEST(App, BadArgumentsAreSaidWithoutADisplay)
{
    testsupport::TempDir dir;
    const QString sample = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp");
    struct Case {
        const char *what;
        QStringList args;
        const char *said;
    };
    const Case cases[] = {
        {"an unknown option", {"--frob"}, "tolvan: Unknown option 'frob'."},
        {"--show without --screenshot", {sample, "--show", "modMain.Main"}, "tolvan: --show chooses a procedure"},
        {"--show without a procedure", {sample, "--screenshot", dir.file("shot.png"), "--show", "modMain"},
         "tolvan: --show takes COMPONENT.PROCEDURE"},
        {"two projects", {sample, sample}, "tolvan: one project only"},
        {"a one-dash option", {"-x"}, "tolvan: Unknown option 'x'."},
        {"-v", {"-v", sample}, "tolvan: Unknown option 'v'."},
        {"an unknown option after Qt's own", {"-reverse", "-style", "Fusion", "--frob"}, "tolvan: Unknown option 'frob'."},
        {"--addin naming no folder", {"--addin", dir.file("none")}, "tolvan: the add-in folder \""},
        {"--addin naming a file", {"--addin", sample, sample}, "tolvan: the add-in folder \""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AppRun run = runWithoutADisplay(c.args);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QLatin1String(c.said))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("\nusage: tolvan [PROJECT] "))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("display"))) << run.err.toStdString();
    }
}

// The help's usage line is the one a bad argument shows, and says the project may be left out.
TEST(App, TheHelpAndTheErrorsGiveOneUsage)
{
    const AppRun help = runWithoutADisplay({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    const QString first = help.err.section(u'\n', 0, 0);
    EXPECT_TRUE(first.startsWith(QStringLiteral("usage: tolvan [PROJECT] [--addin DIR] [--screenshot FILE"))) << first.toStdString();
    EXPECT_FALSE(help.err.contains(QStringLiteral("[options] project"))) << help.err.toStdString();
    EXPECT_TRUE(help.err.contains(QStringLiteral("or group (.vbg) to open, if any."))) << help.err.toStdString();
    const AppRun bad = runWithoutADisplay({QStringLiteral("--frob")});
    EXPECT_EQ(bad.err.section(u'\n', 1, 1), first) << bad.err.toStdString();
}

// Without a display a screenshot is taken on the offscreen platform; any other run says
// in one line what to set and exits 2, Qt's own options given or not.
TEST(App, WithoutADisplayOnlyAScreenshotRuns)
{
    testsupport::TempDir dir;
    const QString sample = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp");
    const QString shot = dir.file(QStringLiteral("shot.png"));
    const AppRun screenshot = runWithoutADisplay({sample, QStringLiteral("--screenshot"), shot});
    EXPECT_EQ(screenshot.exitCode, 0) << screenshot.err.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
    // One that cannot be written is a failure of the run, not a success.
    const AppRun unwritable = runWithoutADisplay({sample, QStringLiteral("--screenshot"), dir.file(QStringLiteral("no/shot.png"))});
    EXPECT_EQ(unwritable.exitCode, 1) << unwritable.err.toStdString();
    EXPECT_TRUE(unwritable.err.startsWith(QStringLiteral("tolvan: Path not found"))) << unwritable.err.toStdString();
    EXPECT_FALSE(unwritable.err.contains(QStringLiteral("Screenshot:"))) << unwritable.err.toStdString();

    struct Case {
        const char *what;
        QStringList args;
        QString display;
        QString said;
    };
    const Case cases[] = {
        {"a project", {sample}, {}, "tolvan: no display is set: "},
        {"no argument", {}, {}, "tolvan: no display is set: "},
        {"one of Qt's options", {"-reverse", sample}, {}, "tolvan: no display is set: "},
        {"a display that does not answer", {sample}, ":987", "tolvan: the display :987 does not answer: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AppRun run = runWithoutADisplay(c.args, c.display);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(c.said)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("DISPLAY")) && run.err.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")))
            << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << "one line: " << run.err.toStdString();
    }
}
