// tolvan-script: arguments, unreadable inputs, prompts answered from the
// answers file and logged, stdout = the clipboard text; in-process and as
// the built executable.
#include "examplewizards.h"

#include <runtime/clipboard.h>
#include <groupprojects.h>
#include <immutablefile.h>
#include <sametimeedit.h>
#include <tempdir.h>
#include <vbide/picturerecord.h>
#include <vbide/projectfiles.h>
#include <workshop/scriptcli.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <functional>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <qtprinters.h>

namespace {

using workshoptest::PropGenOutput;
const QString AddIn = workshoptest::ExampleAddIn;
const QString SampleProject = workshoptest::ExamplesDir + QStringLiteral("/Sample/Sample.vbp");

struct CliRun {
    int exit = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &args, const workshop::InterruptCheck &interrupted = {})
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CliRun run;
    run.exit = workshop::scriptCliMain(args, out, err, interrupted);
    run.out = QString::fromUtf8(out.data());
    run.err = QString::fromUtf8(err.data());
    return run;
}

// The built executable, stopped after 30 s so that a run that never ends fails.
// Starts the built executable (without the runtime folder Qt would warn about).
void startExe(QProcess &process, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TOLVAN_SCRIPT_EXE), args);
}

CliRun runExe(const QStringList &args)
{
    QProcess process;
    startExe(process, args);
    CliRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

struct ScriptCli : testing::Test {
    testsupport::TempDir dir;

    QString answers(const QString &text)
    {
        dir.write("answers.txt", text.toUtf8());
        return dir.file("answers.txt");
    }
    QString script(const QString &text)
    {
        dir.write("script.txt", text.toLatin1());
        return dir.file("script.txt");
    }
    // A copy of the sample project; the path of its project file.
    QString copySample()
    {
        const QDir sample(workshoptest::ExamplesDir + "/Sample");
        for (const QString &name : sample.entryList(QDir::Files)) {
            QFile f(sample.filePath(name));
            f.open(QIODevice::ReadOnly);
            dir.write("Sample/" + name, f.readAll());
        }
        return dir.file("Sample/Sample.vbp");
    }
};

TEST_F(ScriptCli, BadArgumentsExitTwoWithTheUsage)
{
    const QString bad = answers("OK\nMaybe\n");
    const QList<QStringList> cases = {
        {},
        {"--key"},
        {"--key", ""},
        {"a.txt", "b.txt"},
        {"a.txt", "--key", "{K}"},
        {"--home", AddIn},
        {"--unknown", "a.txt"},
        {"--save", "a.txt"},
        {"--select", "modMain", "a.txt"},
        {"--answers", bad, "a.txt"},
        {"--log", dir.file("no/such/folder/log.txt"), "a.txt"},
    };
    for (const QStringList &args : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exit, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(runCli({}).err.contains("usage: tolvan-script"));
}

// A file or folder the command line names that is not there, or is of the other kind,
// is the command line's fault: exit 2, said in one line.
TEST_F(ScriptCli, AFileOrFolderTheCommandLineNamesThatIsNotThereExitsTwo)
{
    const QString good = script("CODE{\r\nhello\r\n}\r\n");
    const QList<QStringList> cases = {
        {dir.file("missing.txt")},
        {dir.path()},
        {"--home", dir.file("empty"), "--key", "{PROPGEN}"},
        {"--home", AddIn, "--project", dir.file("missing.vbp"), good},
        {"--home", AddIn, "--project", dir.path(), good},
        {"--answers", dir.file("missing.txt"), good},
        {"--answers", dir.path(), good},
        {"--home", good, good},
        {"--home", AddIn, "--log", dir.file("no/log.txt"), good},
        {"--home", AddIn, "--log", dir.path(), good},
    };
    for (const QStringList &args : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exit, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
    EXPECT_EQ(runCli({"--home", good, good}).err,
              "the add-in folder \"" + good + "\" given with --home is a file, not a folder\n");
    EXPECT_EQ(runCli({"--home", AddIn, "--log", dir.file("no/log.txt"), good}).err,
              "--log: Path not found: cannot write \"" + dir.file("no/log.txt") + "\" (the folder does not exist)\n");
    EXPECT_EQ(runCli({"--home", AddIn, "--project", dir.file("missing.vbp"), good}).err,
              "cannot read the project " + dir.file("missing.vbp") + " (no such file)\n");
    // A folder is named as one.
    EXPECT_EQ(runCli({dir.path()}).err, "cannot read the script " + dir.path() + " (it is a folder)\n");
    EXPECT_EQ(runCli({"--answers", dir.path(), good}).err,
              "cannot read the answers file " + dir.path() + " (it is a folder)\n");
    EXPECT_EQ(runCli({"--home", AddIn, "--project", dir.path(), good}).err,
              "cannot read the project " + dir.path() + " (it is a folder)\n");
    const CliRun noComponent = runCli({"--home", AddIn, "--project", SampleProject, "--select", "modNope", good});
    EXPECT_EQ(noComponent.exit, 2) << "a --select that chooses nothing is a bad argument";
    EXPECT_EQ(noComponent.err, "no component modNope in the project\n");
    EXPECT_EQ(runCli({dir.file("missing.txt")}).err,
              "cannot read the script " + dir.file("missing.txt") + " (no such file)\n");
}

// A file the project names that is there but cannot be read (this user's rights, a pipe)
// is named, and the wizard is not run on the project without it (exit 1).
TEST_F(ScriptCli, AProjectFileThatCannotBeReadIsNamedAndNothingRuns)
{
    const QString project = copySample();
    const QString wizard = script("CODE{\r\n<% INSERTCODE(\"modMain\", \"' x\", 2) %>done\r\n}\r\n");
    const QString modMain = dir.file("Sample/modMain.bas");
    const QByteArray before = dir.read("Sample/modMain.bas");
    struct Case {
        const char *what;
        std::function<bool()> make; // false: cannot be made here
        QStringList runAs;          // the program that starts tolvan-script as another user
        const char *reason;
    };
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"a file this user may not read",
         [&] { return ::chmod(QFile::encodeName(modMain).constData(), root ? 0600 : 0) == 0; },
         root ? QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} : QStringList{},
         "Permission denied"},
        {"a pipe",
         [&] {
             return QFile::rename(modMain, modMain + ".kept")
                    && ::mkfifo(QFile::encodeName(modMain).constData(), 0644) == 0;
         },
         {}, "it is not a regular file"},
    };
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ::chmod(QFile::encodeName(dir.file("Sample")).constData(), 0777);
    for (const QString &name : QDir(dir.file("Sample")).entryList(QDir::Files))
        ::chmod(QFile::encodeName(dir.file("Sample/" + name)).constData(), 0644);
    ::chmod(QFile::encodeName(wizard).constData(), 0644);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const QStringList args = {"--project", project, "--home", AddIn, wizard};
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("HOME"), dir.path());
        process.setProcessEnvironment(env);
        if (c.runAs.isEmpty())
            process.start(QStringLiteral(TOLVAN_SCRIPT_EXE), args);
        else
            process.start(c.runAs.first(), c.runAs.mid(1) + QStringList{QStringLiteral(TOLVAN_SCRIPT_EXE)} + args);
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith(project + "(4): Cannot read the file 'modMain.bas': " + c.reason + "\n"))
            << err.toStdString();
        EXPECT_TRUE(err.endsWith("cannot read the project " + project
                                 + " whole: a file it names cannot be read (said above); nothing was run\n"))
            << err.toStdString();
        EXPECT_FALSE(err.contains("Object variable")) << err.toStdString();
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), QString());
    }
    QFile::remove(modMain);
    QFile::rename(modMain + ".kept", modMain);
    EXPECT_EQ(dir.read("Sample/modMain.bas"), before);
}

// Every file the run cannot read is named with the reason: a folder, a pipe,
// a file too large to be an answers file or a library, a missing one.
TEST_F(ScriptCli, AnUnreadableAnswersFileOrLibrarySaysWhy)
{
    const QString good = script("CODE{\r\nhello\r\n}\r\n");
    QDir().mkpath(dir.file("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe/fifo")).constData(), 0600), 0);
    {
        QFile big(dir.file("big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(80) << 20));
    }
    QDir().mkpath(dir.file("homes/folder/LibCode.txt"));
    QDir().mkpath(dir.file("homes/fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("homes/fifo/LibCode.txt")).constData(), 0600), 0);
    QDir().mkpath(dir.file("homes/big/WorkShop"));
    {
        QFile big(dir.file("homes/big/WorkShop/big.txt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(80) << 20));
    }
    ASSERT_TRUE(QFile::link(dir.file("homes/big/WorkShop/big.txt"), dir.file("homes/big/LibCode.txt")));
    QDir().mkpath(dir.file("homes/out"));
    ASSERT_TRUE(QFile::link(dir.file("big.txt"), dir.file("homes/out/LibCode.txt")));
    QDir().mkpath(dir.file("homes/none"));
    struct Case {
        QStringList args;
        QString said;
        int exit = 1; // 2: the command line names nothing, or a folder
    };
    const QList<Case> cases = {
        {{"--answers", dir.path(), good}, "cannot read the answers file " + dir.path() + " (it is a folder)\n", 2},
        {{"--answers", dir.file("pipe/fifo"), good},
         "cannot read the answers file " + dir.file("pipe/fifo") + " (it is not a regular file)\n"},
        {{"--answers", dir.file("big.txt"), good},
         "cannot read the answers file " + dir.file("big.txt") + " (it is larger than 64 MB)\n"},
        {{"--answers", dir.file("missing.txt"), good},
         "cannot read the answers file " + dir.file("missing.txt") + " (no such file)\n", 2},
        {{"--home", dir.file("homes/folder"), "--key", "{PROPGEN}"},
         "cannot read the library " + dir.file("homes/folder") + "/LibCode.txt (it is a folder)\n"},
        {{"--home", dir.file("homes/fifo"), "--key", "{PROPGEN}"},
         "cannot read the library " + dir.file("homes/fifo") + "/LibCode.txt (it is not a regular file)\n"},
        {{"--home", dir.file("homes/big"), "--key", "{PROPGEN}"},
         "cannot read the library " + dir.file("homes/big") + "/LibCode.txt (it is larger than 64 MB)\n"},
        {{"--home", dir.file("homes/out"), "--key", "{PROPGEN}"},
         "cannot read the library " + dir.file("homes/out") + "/LibCode.txt (it is a link to "
             + QFileInfo(dir.file("big.txt")).canonicalFilePath() + ", outside the add-in's folder)\n"},
        {{"--home", dir.file("homes/none"), "--key", "{PROPGEN}"},
         "cannot read the library " + dir.file("homes/none") + "/LibCode.txt (no such file)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exit, c.exit);
        EXPECT_EQ(run.err, c.said);
    }
}

// A key names one item whole, with or without its braces, in any case; a
// key that names none (a part of a key, a short one) is refused: exit 2.
TEST_F(ScriptCli, AKeyNamesOneItemExactly)
{
    const QString errHandlerPrompt = "InputBox\tError handler\tName of the procedure:\tCancel\n";
    for (const QString key : {"{ERRHANDLER}", "ERRHANDLER", "errhandler", "{ErrHandler}", " { ERRHANDLER } "}) {
        const CliRun run = runCli({"--home", AddIn, "--key", key});
        EXPECT_EQ(run.exit, 0) << key.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(errHandlerPrompt)) << key.toStdString() << run.err.toStdString();
    }
    for (const QString key : {"ERR", "{ERR}", "E", "P", "F", "{", "}", "{}", "HANDLER", "{NOSUCHKEY}"}) {
        const CliRun run = runCli({"--home", AddIn, "--key", key});
        EXPECT_EQ(run.exit, 2) << key.toStdString();
        EXPECT_EQ(run.out, "") << key.toStdString();
        EXPECT_EQ(run.err, "no item " + key + " in the library " + AddIn + "/LibCode.txt\n") << key.toStdString();
    }
}

TEST_F(ScriptCli, HelpPrintsTheUsageAndRunsNothing)
{
    for (const QStringList &args : QList<QStringList>{{"--help"}, {"-h"}, {"--home", AddIn, "--help"}}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exit, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.startsWith("usage: tolvan-script")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("--answers FILE")) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    // The usage, also the one shown for bad arguments, gives every exit code.
    for (const QString &usage : {runCli({"--help"}).out, runCli({}).err})
        EXPECT_TRUE(usage.contains("exit: 0 ran; 1 the run failed: a file there could not be read or saved, or a script\n"
                                   "  error ended the run; 2 the command line is wrong: "))
            << usage.toStdString();
}

// The usage's short lines agree with the long list: every answer --answers takes, and a
// Ctrl+C while the files are replaced ends with the project saved and 0, not 130.
TEST_F(ScriptCli, TheShortUsageAgreesWithTheLongList)
{
    const QString help = runCli({"--help"}).out;
    for (const QString &usage : {help, runCli({}).err}) {
        const QString answers = usage.section("  answers: ", 1).section("\n  add-in folder", 0, 0);
        for (const char *answer : {"OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore", "Edit", "TEXT:value"})
            EXPECT_TRUE(answers.contains(QLatin1String(answer))) << answer << ": " << answers.toStdString();
        const QString exits = usage.section("  exit: ", 1);
        EXPECT_TRUE(exits.contains("130 stopped by Ctrl+C before a file was replaced (nothing saved;\n"
                                   "  a Ctrl+C while the files are replaced waits until each holds its new text: saved, 0)"))
            << exits.toStdString();
    }
    EXPECT_TRUE(help.contains("a Ctrl+C that came while\n       the files were replaced waited")) << help.toStdString();
}

TEST_F(ScriptCli, AnswersDriveALibraryWizardOnTheSampleProject)
{
    vb::Clipboard::SetText("before");
    const CliRun run = runCli({"--project", SampleProject, "--home", AddIn, "--answers",
                               answers("TEXT:Title\r\nTEXT:String\r\n"), "--log", dir.file("log.txt"),
                               "--key", "{PROPGEN}"});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, PropGenOutput);
    EXPECT_EQ(QString::fromUtf8(dir.read("log.txt")),
              "InputBox\tProperty procedures\tName of the property:\tTEXT:Title\n"
              "InputBox\tProperty procedures\tType of Title:\tTEXT:String\n");
}

// With no answer left, a box that offers OK alone (the MSGBOX statement) gives OK and is
// logged so; one that offers OK and Cancel gives Cancel.
TEST_F(ScriptCli, ABoxWithOkAloneGivesAndLogsOk)
{
    const CliRun run = runCli({"--home", AddIn, script("CODE{\r\n<% MSGBOX(\"Hello\")\r\nDim S\r\n"
                                                       "S = MSGBOX(\"Sure?\") %><%=S%>\r\n}\r\n")});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "False\r\n");
    EXPECT_EQ(run.err, "MsgBox\tTolvan\tHello\tOK\nMsgBox\tTolvan\tSure?\tCancel\n");
}

TEST_F(ScriptCli, RunningOutOfAnswersAnswersCancel)
{
    const CliRun run = runCli({"--home", AddIn, "--key", "{ERRHANDLER}"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "") << "the cancelled wizard puts nothing on the clipboard";
    EXPECT_TRUE(run.err.contains("InputBox\tError handler\tName of the procedure:\tCancel\n"))
        << run.err.toStdString();
}

TEST_F(ScriptCli, OkTakesTheInputBoxDefault)
{
    const CliRun run = runCli({"--home", AddIn, "--answers", answers("OK\nTEXT:\n"), "--key", "{PROPGEN}"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_TRUE(run.out.startsWith("Private m_Caption As Variant\r\n")) << run.out.toStdString();
}

TEST_F(ScriptCli, MessageBoxAndResultDialogAreAnsweredAndLogged)
{
    const QString wizard = script("CODE{\r\nfirst\r\nsecond\r\n<% MSGBOX(\"Hello\") %>\r\n<% STOP %>\r\n}\r\n");
    const CliRun run = runCli({"--home", AddIn, "--answers", answers("OK\nCancel\n"), wizard});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "first\r\nsecond\r\n\r\n") << "the MSGBOX line leaves an empty line";
    EXPECT_TRUE(run.err.contains("MsgBox\tTolvan\tHello\tOK\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Result\tResult of Execution\tfirst\\nsecond\\n\\n\tCancel\n"))
        << run.err.toStdString();
}

TEST_F(ScriptCli, StdoutIsWhatTheRunPutOnTheClipboardOrTheMenu)
{
    vb::Clipboard::SetText("before");
    const QString own = script("<% SETCLIPBOARD(\"x\") %>\r\n");
    EXPECT_EQ(runCli({"--home", AddIn, own}).out, "") << "text outside CODE{ is not run; the old clipboard is not shown";
    EXPECT_EQ(runCli({"--home", AddIn, "--key", "{FILEMENU}"}).out,
              "MENU{\r\n&File,mnuFile\r\n&Open...,mnuFile.mnuOpen\r\n&Save,mnuFile.mnuSave\r\n"
              "E&xit,mnuFile.mnuExit\r\n}\r\n\r\n");
}

TEST_F(ScriptCli, WizardFileSeesTheLibraryCommonBlock)
{
    const CliRun run = runCli({"--project", SampleProject, "--home", AddIn, "--answers",
                               answers("TEXT:clsOrder\n"), AddIn + "/WorkShop/Wizards/ClassSkeleton.txt"});
    EXPECT_EQ(run.exit, 0);
    EXPECT_TRUE(run.out.startsWith("' clsOrder: written by Tolvan user\r\n")) << run.out.toStdString();
}

// $APPNAME is the name of the project the wizard works on; "" without one.
TEST_F(ScriptCli, AppNameIsTheProjectsName)
{
    const QString own = script("CODE{\r\n[<%=$APPNAME%>]\r\n}\r\n");
    const CliRun run = runCli({"--project", SampleProject, "--home", AddIn, own});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "[Sample]\r\n");
    EXPECT_EQ(runCli({"--home", AddIn, own}).out, "[]\r\n");
}

// A run cannot go on without its library: its error is shown in a message
// box with no title of its own, the run ends, and the program says so (exit 1).
TEST_F(ScriptCli, AWizardFileRunWithoutTheLibraryEndsOnItsError)
{
    QDir().mkpath(dir.file("home/WorkShop"));
    const QString library = dir.file("home") + "/LibCode.txt";
    const CliRun run = runCli({"--home", dir.file("home"), script("CODE{\r\nhello\r\n}\r\n")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.out, "") << "nothing of the script ran";
    // The box offers OK alone: that is what it gave.
    EXPECT_TRUE(run.err.contains("MsgBox\tTolvan\tFile not found: " + library + "\tOK\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("the run ended on an error:\n  File not found: " + library + "\n"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("May be current script file is empty")) << run.err.toStdString();
}

// A device or pipe as the log takes the prompts; a file is still written whole.
TEST_F(ScriptCli, TheLogCanBeADevice)
{
    const QString wizard = script("CODE{\r\n<% MSGBOX(\"Hello\") %>done\r\n}\r\n");
    const CliRun toNull = runCli({"--home", AddIn, "--answers", answers("OK\n"), "--log", "/dev/null", wizard});
    EXPECT_EQ(toNull.exit, 0) << toNull.err.toStdString();
    EXPECT_EQ(toNull.out, "done\r\n");
    EXPECT_EQ(toNull.err, "");
    EXPECT_TRUE(QFileInfo("/dev/null").exists() && !QFileInfo("/dev/null").isFile());
    const CliRun toFile = runCli({"--home", AddIn, "--answers", answers("OK\n"), "--log", dir.file("log.txt"), wizard});
    EXPECT_EQ(toFile.exit, 0);
    EXPECT_EQ(QString::fromUtf8(dir.read("log.txt")), "MsgBox\tTolvan\tHello\tOK\n");
}

// A relative --home is taken from the working folder at the start: the
// wizard's paths built from it are whole paths.
TEST_F(ScriptCli, ARelativeHomeIsMadeWhole)
{
    const QString project = copySample();
    const QString relative = QDir::current().relativeFilePath(AddIn);
    ASSERT_FALSE(QDir::isAbsolutePath(relative));
    const CliRun run = runCli({"--project", project, "--select", "frmAbout", "--home", relative, "--answers",
                               answers("OK\n"), relative + "/WorkShop/Wizards/FormPicture.txt"});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "imgPicture on frmAbout shows " + QDir::cleanPath(AddIn) + "/Tolvan.bmp\r\n") << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("is not a picture file")) << run.err.toStdString();
}

TEST_F(ScriptCli, SaveKeepsAnUnchangedProjectAsItWas)
{
    const QString project = copySample();
    const QByteArray before = dir.read("Sample/modMain.bas");
    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn,
                               script("CODE{\r\nhello\r\n}\r\n")});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "hello\r\n");
    EXPECT_EQ(dir.read("Sample/modMain.bas"), before);
}

// A script error answered Cancel ends the run: exit 1, the error on stderr,
// and --save writes nothing, not even what ran before the error. An error
// answered OK lets the run go on to its end, unless it is one that ends the
// run whatever the answer (too deep a nesting, a block left open).
TEST_F(ScriptCli, AScriptErrorThatEndsTheRunExitsOneAndSavesNothing)
{
    struct Case {
        const char *what;
        QString failing;
        QString answer;
        int exit;
        QString said;
    };
    const Case cases[] = {
        {"an unknown component", "REPLACELINE(NOSUCHTHING, 1, \"x\")", "Cancel", 1, "NOSUCHTHING"},
        {"INSERTCODE into an unknown component", "INSERTCODE(\"NoSuch\", \"' ins\", 1)", "Cancel", 1,
         "The active project has no component named NoSuch. Nothing was inserted."},
        {"WRITE into an unknown component", "WRITE(\"modFilesx\")", "Cancel", 1,
         "The active project has no component named modFilesx. Nothing was written."},
        {"End If across a While", "Dim X\r\nX = 1\r\nIf X = 1 Then\r\nWhile X < 3\r\nX = X + 1\r\nEnd If\r\nWend",
         "OK", 1, "End If crosses an open block: While without Wend: While X<3\n  The run ends."},
        {"End If across a While, the If not taken",
         "Dim X\r\nX = 2\r\nIf X = 1 Then\r\nWhile X < 3\r\nX = X + 1\r\nEnd If\r\nWend", "OK", 1,
         "End If crosses an open block: While without Wend: While X<3\n  The run ends."},
        {"Next across an If", "Dim X, I\r\nX = 1\r\nFor I = 1 To 2\r\nIf X = 1 Then\r\nX = X + 1\r\nNext\r\nEnd If",
         "OK", 1, "Next crosses an open block: Block If without End If: If X=1 Then\n  The run ends."},
        {"End Select across a While",
         "Dim X\r\nX = 1\r\nSelect Case X\r\nCase 1\r\nWhile X < 3\r\nX = X + 1\r\nEnd Select\r\nWend", "OK", 1,
         "End Select crosses an open block: While without Wend: While X<3\n  The run ends."},
        {"an unknown Sub", "Call NOSUCH()", "Cancel", 1, "Calling Sub Error."},
        {"an error answered OK", "Call NOSUCH()", "OK", 0, ""},
        {"too deep a nesting answered OK", "Sub S(n)\r\nCall S(n+1)\r\nEnd Sub\r\nCall S(1)", "OK", 1,
         "Too many nested calls\n  The run ends."},
        {"an If left open whose condition holds", "Dim X\r\nX = 1\r\nIf X = 1 Then\r\nX = 2", "OK", 1,
         "Block If without End If: If X=1 Then\n  The run ends."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString project = copySample();
        const QByteArray before = dir.read("Sample/modFiles.bas");
        const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, "--log", dir.file("log.txt"),
                                   "--answers", answers(c.answer + "\n"),
                                   script("CODE{\r\n<% INSERTCODE(\"modFiles\", \"' half done\", 2)\r\n" + c.failing
                                          + " %>\r\n}\r\n")});
        EXPECT_EQ(run.exit, c.exit) << run.err.toStdString();
        if (c.exit == 0) {
            EXPECT_TRUE(dir.read("Sample/modFiles.bas").contains("' half done"));
            continue;
        }
        EXPECT_TRUE(run.err.contains("the run ended on a script error; nothing was saved:")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
    }
}

// The built program on a wizard that inserts a line, then calls a Function
// that calls itself: the nesting bound's box answered OK ends the run as an
// error, and --save saves nothing.
TEST_F(ScriptCli, ANestingBoundAnsweredOkExitsOneAndSavesNothing)
{
    const QString project = copySample();
    const QByteArray before = dir.read("Sample/modFiles.bas");
    const CliRun run = runExe({"--project", project, "--save", "--home", AddIn, "--log", dir.file("log.txt"),
                               "--answers", answers("OK\nOK\n"),
                               script("CODE{\r\nR=[<% INSERTCODE(\"modFiles\", \"' half done\", 2)\r\n"
                                      "Function DEEP(N)\r\nDEEP = DEEP(N + 1)\r\nEnd Function\r\nDim R\r\n"
                                      "R = DEEP(1) %>]\r\nAFTER\r\n}\r\n")});
    EXPECT_EQ(run.exit, 1) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("AFTER")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("the run ended on a script error; nothing was saved:\n  Too many nested calls\n"
                                 "  The run ends.")) << run.err.toStdString();
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
    EXPECT_EQ(QString::fromUtf8(dir.read("log.txt")).count("Ruzuzi Didaze"), 1) << "one box, then the run ended";
}

// The built program on an End If written across a While (which once looped for ever):
// refused before the wizard inserts anything, exit 1, nothing saved.
TEST_F(ScriptCli, ABlockClosedAcrossAnotherEndsTheBuiltProgramAndSavesNothing)
{
    const QString project = copySample();
    const QByteArray before = dir.read("Sample/modFiles.bas");
    const CliRun run = runExe({"--project", project, "--save", "--home", AddIn, "--log", dir.file("log.txt"),
                               "--answers", answers("OK\n"),
                               script("CODE{\r\n<% INSERTCODE(\"modFiles\", \"' half done\", 2)\r\nDim X\r\nX = 1\r\n"
                                      "If X = 1 Then\r\nWhile X < 3\r\nX = X + 1\r\nEnd If\r\nWend %>\r\n}\r\n")});
    EXPECT_EQ(run.exit, 1) << "-1: still running after 30 s; " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("End If crosses an open block: While without Wend: While X<3")) << run.err.toStdString();
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
}

const QString EndlessScript = QStringLiteral("CODE{\r\n<% INSERTCODE(\"modFiles\", \"' half done\", 2)\r\n"
                                             "MSGBOX(\"looping\")\r\nDim I\r\nWhile I >= 0\r\nI = I + 1\r\n"
                                             "Wend %>\r\n}\r\n");

TEST_F(ScriptCli, CtrlCStopsTheRunAndSavesNothing)
{
    const QString project = copySample();
    const QByteArray before = dir.read("Sample/modFiles.bas");
    int asked = 0;
    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, "--answers", answers("OK\n"),
                               script(EndlessScript)},
                              [&] { return ++asked > 2000; });
    EXPECT_EQ(run.exit, 130) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("the run was stopped before its end; nothing was saved")) << run.err.toStdString();
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
}

TEST_F(ScriptCli, BuiltExecutableStopsOnCtrlC)
{
    const QString project = copySample();
    const QByteArray before = dir.read("Sample/modFiles.bas");
    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    startExe(process, {"--project", project, "--save", "--home", AddIn, "--answers", answers("OK\n"),
                       script(EndlessScript)});
    QByteArray said;
    while (!said.contains("looping") && process.waitForReadyRead(30000))
        said += process.readAllStandardError(); // the message box is logged: the loop runs
    ASSERT_TRUE(said.contains("looping")) << said.toStdString();
    ::kill(pid_t(process.processId()), SIGINT);
    const bool ended = process.waitForFinished(30000);
    if (!ended)
        process.kill();
    ASSERT_TRUE(ended) << "Ctrl+C did not stop the run";
    said += process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(said.contains("the run was stopped before its end; nothing was saved")) << said.toStdString();
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
}

// Works the page titled `title` once it is on the screen.
void onPage(const QString &title, std::function<void(QWidget &)> act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, title, act] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == title) {
                poll->stop();
                poll->deleteLater();
                act(*top);
                return;
            }
    });
    poll->start(20);
}

// With the pages on the screen, Escape stops the run as Ctrl+C does (130,
// nothing saved); the page's Cancel button only cancels the page.
// Pages on the screen need a display: without one the program says so in one line
// and exits 2, where Qt would abort.
TEST_F(ScriptCli, PagesOnTheScreenWithoutADisplaySayWhatToSet)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TOLVAN_SCRIPT_EXE),
                  {"--home", AddIn, "--pages-on-screen", script("CODE{\r\nhello\r\n}\r\n")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.startsWith("tolvan-script: --pages-on-screen: no display is set: ")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
}

TEST_F(ScriptCli, EscapeOnAPageOnTheScreenStopsTheRun)
{
    const QString wizard = script("FORM{\r\nFORM NAME=Ask, ?=Ask\r\nTEXT NAME=Who\r\n}\r\n"
                                  "CODE{\r\n<% INSERTCODE(\"modFiles\", \"' half done\", 2)\r\n"
                                  "=SHOW(\"Ask\") %>\r\nafter\r\n}\r\n");
    struct Case {
        const char *what;
        std::function<void(QWidget &)> act;
        int exit;
        bool saved;
    };
    const Case cases[] = {
        {"Escape",
         [](QWidget &page) {
             QWidget *target = page.focusWidget() ? page.focusWidget() : &page;
             QTest::keyClick(target, Qt::Key_Escape);
         },
         130, false},
        {"the Cancel button",
         [](QWidget &page) {
             for (QPushButton *b : page.findChildren<QPushButton *>())
                 if (b->text() == "Cancel" && b->isVisible())
                     return QTest::mouseClick(b, Qt::LeftButton);
             ADD_FAILURE() << "no Cancel button";
         },
         0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString project = copySample();
        const QByteArray before = dir.read("Sample/modFiles.bas");
        onPage("Ask", c.act);
        const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, "--pages-on-screen", wizard});
        EXPECT_EQ(run.exit, c.exit) << run.err.toStdString();
        EXPECT_EQ(dir.read("Sample/modFiles.bas").contains("' half done"), c.saved);
        if (!c.saved) {
            EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
            EXPECT_TRUE(run.err.contains("the run was stopped before its end; nothing was saved"))
                << run.err.toStdString();
        }
    }
}

TEST(ScriptCliLog, LineBreaksAndTabsAreShownEscaped)
{
    EXPECT_EQ(workshop::logField("a\r\nb\rc\nd\te"), "a\\nb\\nc\\nd\\te");
}

TEST_F(ScriptCli, BuiltExecutableRunsAWizardOnTheSampleProject)
{
    QProcess process;
    startExe(process, {"--project", SampleProject, "--home", AddIn, "--answers", answers("TEXT:Title\nTEXT:String\n"),
                       "--log", dir.file("log.txt"), "--key", "{PROPGEN}"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), PropGenOutput);
    EXPECT_EQ(QString::fromUtf8(dir.read("log.txt")).count('\n'), 2);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), QString()) << "no warnings besides the log";

    process.start(QStringLiteral(TOLVAN_SCRIPT_EXE), {"--bogus"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
}

TEST_F(ScriptCli, WizardsReadAndChangeTheProject)
{
    const QString project = copySample();
    const CliRun summary = runCli({"--project", project, "--home", AddIn,
                                   AddIn + "/WorkShop/Wizards/ProjectSummary.txt"});
    EXPECT_EQ(summary.out, workshoptest::ProjectSummaryOutput) << summary.err.toStdString();

    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn,
                               script("CODE{\r\n<% INSERTCODE(\"modfiles\", \"' added by a wizard\", 2) %>"
                                      "lines <%=CODELINES(\"modFiles\")%>\r\n}\r\n")});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "lines 23\r\n");
    const QString saved = QString::fromLatin1(dir.read("Sample/modFiles.bas"));
    EXPECT_TRUE(saved.contains("Option Explicit\r\n' added by a wizard\r\n")) << saved.toStdString();

    // A name that no component has is refused (both errors answered OK, the run goes
    // on); Me is the selected component.
    const QString main = QString::fromLatin1(dir.read("Sample/modMain.bas"));
    const CliRun unknown = runCli({"--project", project, "--select", "modMain", "--save", "--home", AddIn,
                                   "--log", dir.file("log.txt"), "--answers", answers("OK\nOK\n"),
                                   script("CODE{\r\n<% INSERTCODE(\"NoSuchModule\", \"' no\", 1)\r\n"
                                          "RESULT = \"' no\"\r\nWRITE(\"modMainx\")\r\nRESULT = \"\"\r\n"
                                          "INSERTCODE(Me, \"' x\", 1)\r\nRESULT = \"' y\"\r\nWRITE(Me) %>\r\n}\r\n")});
    EXPECT_EQ(unknown.exit, 0) << unknown.err.toStdString();
    const QString log = QString::fromUtf8(dir.read("log.txt"));
    EXPECT_TRUE(log.contains("The active project has no component named NoSuchModule. Nothing was inserted."))
        << log.toStdString();
    EXPECT_TRUE(log.contains("The active project has no component named modMainx. Nothing was written."))
        << log.toStdString();
    const QString changed = QString::fromLatin1(dir.read("Sample/modMain.bas"));
    EXPECT_FALSE(changed.contains("' no")) << changed.toStdString();
    EXPECT_TRUE(changed.contains("Attribute VB_Name = \"modMain\"\r\n' x\r\n")) << changed.toStdString();
    EXPECT_TRUE(changed.endsWith(main.mid(main.indexOf("\r\n") + 2) + "\r\n' y\r\n")) << changed.toStdString();

    // --select gives the run its selected component: Me and the designer statements reach it.
    const CliRun form = runCli({"--project", project, "--select", "frmabout", "--save", "--home", AddIn,
                                script("CODE{\r\n<% CREATE(\"VB.CommandButton\", \"cmdHelp\")\r\n"
                                       "cmdHelp.Caption = \"&Help\" %><%=COMPONENTS(\"ME\")%>\r\n}\r\n")});
    EXPECT_EQ(form.exit, 0) << form.err.toStdString();
    EXPECT_EQ(form.out, "Form.frmAbout|\r\n");
    const QString about = QString::fromLatin1(dir.read("Sample/frmAbout.frm"));
    EXPECT_TRUE(about.contains("Begin VB.CommandButton cmdHelp")) << about.toStdString();
    EXPECT_TRUE(about.contains("\"&Help\"")) << about.toStdString();
}

// A group whose startup project (pPin) stands second; both projects hold a module mMain
// of their own length, and only the first one a class cTab.
TEST_F(ScriptCli, SelectTakesAComponentOfAnyProjectOfTheGroup)
{
    dir.write("tabs/mMain.bas", "Attribute VB_Name = \"mMain\"\r\nSub Main()\r\nEnd Sub\r\n");
    dir.write("tabs/cTab.cls", "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                               "Attribute VB_Name = \"cTab\"\r\nOption Explicit\r\n");
    dir.write("tabs/pTabs.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nClass=cTab; cTab.cls\r\nName=\"pTabs\"\r\n");
    dir.write("pin/mMain.bas", "Attribute VB_Name = \"mMain\"\r\nSub Main()\r\n    Load f\r\n    f.Show\r\nEnd Sub\r\n");
    dir.write("pin/pPin.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nName=\"pPin\"\r\n");
    const QString group = dir.write("G.vbg", "VBGROUP 5.0\r\nProject=tabs\\pTabs.vbp\r\nStartupProject=pin\\pPin.vbp\r\n");
    const QString lines = script("CODE{\r\nlines <%=CODELINES(\"mMain\")%>\r\n}\r\n");
    struct Case {
        const char *what;
        QStringList select;
        int exit;
        QString out;
        QString err;
    };
    const Case cases[] = {
        {"without --select: the startup project", {}, 0, "lines 4\r\n", ""},
        {"a component of the other project", {"--select", "cTab"}, 0, "lines 2\r\n", ""},
        {"PROJECT.COMPONENT", {"--select", "pPin.mMain"}, 0, "lines 4\r\n", ""},
        {"PROJECT.COMPONENT in any case", {"--select", "PTABS.mmain"}, 0, "lines 2\r\n", ""},
        {"a name two projects hold", {"--select", "mMain"}, 2, "",
         "the component mMain is in more than one project: name one of pTabs.mMain, pPin.mMain\n"},
        {"a name no project holds", {"--select", "cNope"}, 2, "", "no component cNope in any project of the group\n"},
        {"a project that is not open", {"--select", "pNone.mMain"}, 2, "",
         "no open project is named pNone: name one of pTabs.mMain, pPin.mMain\n"},
        {"a component the named project lacks", {"--select", "pPin.cTab"}, 2, "",
         "no component pPin.cTab in the project pPin: name one of pTabs.cTab\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runCli(QStringList{"--project", group, "--home", AddIn} + c.select + QStringList{lines});
        EXPECT_EQ(run.exit, c.exit);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    const CliRun help = runCli({"--help"});
    EXPECT_TRUE(help.out.contains("[--select [PROJECT.]COMPONENT]")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("PROJECT.COMPONENT\n                  names one that two projects hold"))
        << help.out.toStdString();
}

// Two project files that both say Name="CodeViewer" and share every component
// (a module, a class and a form with its .frx), in a group: a project is told
// apart by its file, and every name a refusal offers chooses its own project.
// Where the two files have one name too, their paths tell them apart.
TEST_F(ScriptCli, SelectTellsTwoProjectsOfOneNameApartByTheirFiles)
{
    dir.write("common/mMain.bas", "Attribute VB_Name = \"mMain\"\r\nSub Main()\r\nEnd Sub\r\n");
    dir.write("common/cTab.cls", "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                 "Attribute VB_Name = \"cTab\"\r\nOption Explicit\r\n");
    dir.write("common/frmAbout.frm", "VERSION 5.00\r\nBegin VB.Form frmAbout\r\n   Caption         =   \"About\"\r\n"
                                     "   ClientHeight    =   3195\r\n   ClientWidth     =   4680\r\nEnd\r\n"
                                     "Attribute VB_Name = \"frmAbout\"\r\nOption Explicit\r\n");
    const QByteArray vbp = "Type=Exe\r\nForm=..\\common\\frmAbout.frm\r\nModule=mMain; ..\\common\\mMain.bas\r\n"
                           "Class=cTab; ..\\common\\cTab.cls\r\nName=\"CodeViewer\"\r\n";
    dir.write("v6/codeviewer.vbp", vbp);
    dir.write("v5/vb5codeviewer.vbp", vbp);
    dir.write("a/CodeViewer.vbp", vbp);
    dir.write("b/CodeViewer.vbp", vbp);
    const QString group = dir.write("G.vbg", "VBGROUP 5.0\r\nStartupProject=v6\\codeviewer.vbp\r\n"
                                             "Project=v5\\vb5codeviewer.vbp\r\n");
    const QString sameFiles = dir.write("H.vbg", "VBGROUP 5.0\r\nStartupProject=a\\CodeViewer.vbp\r\n"
                                                 "Project=b\\CodeViewer.vbp\r\n");
    const QString folder = script("CODE{\r\n<%=$APPPATH%>\r\n}\r\n");
    auto run = [&](const QString &g, const QString &select) {
        return runCli({"--project", g, "--home", AddIn, "--select", select, folder});
    };
    struct Case {
        const char *select;
        int exit;
        QString out;
        QString err;
    };
    const QString twoOf = "the component %1 is in more than one project: name one of "
                          "codeviewer.vbp:frmAbout, vb5codeviewer.vbp:frmAbout\n";
    const Case cases[] = {
        {"frmAbout", 2, "", twoOf.arg("frmAbout")},
        {"CodeViewer.frmAbout", 2, "", twoOf.arg("CodeViewer.frmAbout")},
        {"vb5codeviewer.vbp:frmAbout", 0, dir.file("v5/") + "\r\n", ""},
        {"codeviewer.vbp:frmAbout", 0, dir.file("v6/") + "\r\n", ""},
        {"VB5CODEVIEWER.VBP.cTab", 0, dir.file("v5/") + "\r\n", ""},
        {"v6/codeviewer.vbp:mMain", 0, dir.file("v6/") + "\r\n", ""},
        {"nothere.vbp:frmAbout", 2, "",
         "no open project is named nothere.vbp: name one of codeviewer.vbp:frmAbout, vb5codeviewer.vbp:frmAbout\n"},
        {"vb5codeviewer:frmAbout", 2, "",
         "no open project is named vb5codeviewer: name one of codeviewer.vbp:frmAbout, vb5codeviewer.vbp:frmAbout\n"},
        {"nothere.vbp:frmNone", 2, "",
         "no open project is named nothere.vbp: no project has a component frmNone; the projects are "
         "codeviewer.vbp, vb5codeviewer.vbp\n"},
    };
    const QString wasCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path()); // for the relative path
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select);
        const CliRun r = run(group, QString::fromLatin1(c.select));
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    // A path as the group file names it, either slash, from a folder that is not the group's.
    QDir::setCurrent(dir.file("v6"));
    for (const char *select : {"v5/vb5codeviewer.vbp:frmAbout", "v5\\vb5codeviewer.vbp:frmAbout",
                               "V5\\VB5CODEVIEWER.VBP.cTab"}) {
        SCOPED_TRACE(select);
        const CliRun r = run(group, QString::fromLatin1(select));
        EXPECT_EQ(r.exit, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, dir.file("v5/") + "\r\n");
    }
    QDir::setCurrent(wasCurrent);
    // Every name offered is taken, and each reaches another project.
    for (const QString &g : {group, sameFiles}) {
        const CliRun refused = run(g, "cTab");
        ASSERT_EQ(refused.exit, 2) << refused.err.toStdString();
        const QString offered = refused.err.section(QStringLiteral("name one of "), 1).trimmed();
        QStringList folders;
        for (const QString &name : offered.split(QStringLiteral(", "))) {
            const CliRun chosen = run(g, name);
            EXPECT_EQ(chosen.exit, 0) << name.toStdString() << ": " << chosen.err.toStdString();
            folders << chosen.out;
        }
        ASSERT_EQ(folders.size(), 2) << offered.toStdString();
        EXPECT_NE(folders[0], folders[1]) << offered.toStdString();
    }
    EXPECT_TRUE(run(sameFiles, "cTab").err.contains(dir.file("b/CodeViewer.vbp:cTab")));
}

const QString ThreeFilesScript = QStringLiteral("CODE{\r\n<% INSERTCODE(\"modMain\", \"' by a wizard\", 2)\r\n"
                                                "INSERTCODE(\"modFiles\", \"' by a wizard\", 2)\r\n"
                                                "INSERTCODE(\"clsCustomer\", \"' by a wizard\", 2) %>\r\n}\r\n");

// A wizard changed three files and one of them cannot be written: the save writes none.
TEST_F(ScriptCli, ASaveThatCannotWriteEveryFileWritesNone)
{
    const QString project = copySample();
    QFile::setPermissions(dir.file("Sample/clsCustomer.cls"), QFile::ReadOwner);
    const QByteArray before = dir.read("Sample/modMain.bas");
    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, script(ThreeFilesScript)});
    EXPECT_EQ(run.exit, 1);
    EXPECT_TRUE(run.err.contains("nothing was saved: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("clsCustomer.cls\" (the file is read-only)")) << run.err.toStdString();
    EXPECT_EQ(dir.read("Sample/modMain.bas"), before);
}

// A line appended to a file while the wizard ran is not written over: the save is refused.
TEST_F(ScriptCli, SaveRefusesAFileChangedOnDiskDuringTheRun)
{
    const QString project = copySample();
    bool appended = false;
    const auto appendOnce = [&] {
        if (!std::exchange(appended, true)) {
            QFile f(dir.file("Sample/modMain.bas"));
            f.open(QIODevice::Append);
            f.write("' appended from a shell\r\n");
        }
        return false;
    };
    const QByteArray files = dir.read("Sample/modFiles.bas");
    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, script(ThreeFilesScript)}, appendOnce);
    ASSERT_TRUE(appended);
    EXPECT_EQ(run.exit, 1);
    EXPECT_TRUE(run.err.contains("nothing was saved: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(dir.file("Sample/modMain.bas"))) << run.err.toStdString();
    EXPECT_TRUE(dir.read("Sample/modMain.bas").endsWith("' appended from a shell\r\n"));
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), files);
}

// Another program edited modMain in place during the run, kept its size and put its
// modification time back: the save is refused all the same.
TEST_F(ScriptCli, SaveRefusesAnEditThatKeptTheSizeAndTheTime)
{
    const QString project = copySample();
    bool edited = false;
    const auto editOnce = [&] {
        if (!std::exchange(edited, true)) {
            EXPECT_TRUE(testsupport::editKeepingSizeAndTime(dir.file("Sample/modMain.bas")));
        }
        return false;
    };
    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, script(ThreeFilesScript)}, editOnce);
    ASSERT_TRUE(edited);
    EXPECT_EQ(run.exit, 1);
    EXPECT_TRUE(run.err.contains("nothing was saved: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(dir.file("Sample/modMain.bas"))) << run.err.toStdString();
    EXPECT_FALSE(dir.read("Sample/modMain.bas").contains("' by a wizard"));
}

// One of three files refuses its replacing step (immutable): none is replaced.
TEST_F(ScriptCli, AFileThatRefusesToBeReplacedStopsTheWholeSave)
{
    const QString project = copySample();
    const QByteArray main = dir.read("Sample/modMain.bas");
    const QByteArray files = dir.read("Sample/modFiles.bas");
    testsupport::ImmutableFile guarded(dir.file("Sample/clsCustomer.cls"));
    if (!guarded.made())
        GTEST_SKIP() << "cannot make a file immutable here (needs root and a file system that keeps the flag)";
    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, script(ThreeFilesScript)});
    guarded.release();
    EXPECT_EQ(run.exit, 1);
    EXPECT_TRUE(run.err.startsWith("nothing was saved: Path/File access error: ")) << "one prefix, then the cause: "
                                                                                   << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("clsCustomer.cls\" (Operation not permitted)")) << run.err.toStdString();
    EXPECT_EQ(dir.read("Sample/modMain.bas"), main);
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), files);
    EXPECT_EQ(QDir(dir.file("Sample")).entryList(QDir::Files).size(), 9) << "nothing left beside them";
}

// frmMain's binary file is a link to a file outside the project: the load says so, and a
// wizard that keeps a two-line text there neither reads nor writes it (the property's
// write fails, and a designer write that fails is passed over), so the save has nothing
// to write through it.
TEST_F(ScriptCli, AWizardNeitherReadsNorWritesThroughALinkOutOfTheProject)
{
    const QString project = copySample();
    testsupport::TempDir elsewhere;
    const QByteArray precious = "precious, not a form's binary file: it holds more than it should show\n";
    const QString victim = elsewhere.write("victim.txt", precious);
    QFile::remove(dir.file("Sample/frmMain.frx"));
    ASSERT_TRUE(QFile::link(victim, dir.file("Sample/frmMain.frx")));
    const QByteArray form = dir.read("Sample/frmMain.frm");
    const CliRun run = runCli({"--project", project, "--select", "frmMain", "--save", "--home", AddIn,
                               script("CODE{\r\n<%=txtNotes.Text%>|<% txtNotes.Text = \"two\" & vbCrLf & \"lines\" %>"
                                      "<%=txtNotes.Text%>\r\n}\r\n")});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(dir.file("Sample/frmMain.frm") + ": The binary file \"frmMain.frx\" is a link to \""
                                 + victim + "\", outside the project's folders; it is neither read nor written"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "|\r\n") << run.out.toStdString();
    EXPECT_EQ(elsewhere.read("victim.txt"), precious);
    EXPECT_EQ(dir.read("Sample/frmMain.frm"), form);
}

// frmMain's binary file is a link to another file of the project (a module, the related
// document): the load says so, SETPICTURE answers False, the save writes nothing through
// the link, and the project loads afterwards as it did before.
TEST_F(ScriptCli, SetPictureWritesNothingThroughALinkToAnotherFileOfTheProject)
{
    for (const QString &other : {QStringLiteral("modFiles.bas"), QStringLiteral("readme.txt")}) {
        SCOPED_TRACE(other.toStdString());
        QFile::remove(dir.file("Sample/frmMain.frx"));
        const QString project = copySample();
        const QString target = dir.file("Sample/" + other);
        QFile::remove(dir.file("Sample/frmMain.frx"));
        ASSERT_TRUE(QFile::link(target, dir.file("Sample/frmMain.frx")));
        const QByteArray before = dir.read("Sample/" + other);
        const QString said = dir.file("Sample/frmMain.frm") + ": The binary file \"frmMain.frx\" is a link to \"" + target
                             + "\", a file the project names; it is neither read nor written";
        const CliRun run = runCli({"--project", project, "--select", "frmMain", "--save", "--home", AddIn,
                                   script("CODE{\r\n<%=SETPICTURE(\"cmdAction!0.Picture\", \"" + AddIn
                                          + "/Tolvan.bmp\")%>\r\n}\r\n")});
        EXPECT_EQ(run.exit, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "False\r\n");
        EXPECT_TRUE(run.err.contains(said)) << run.err.toStdString();
        EXPECT_EQ(dir.read("Sample/" + other), before);

        vbide::VBE again;
        ASSERT_TRUE(vbide::loadProjectOrGroup(again, project));
        ASSERT_EQ(again.loadMessages.size(), 1);
        EXPECT_EQ(again.loadMessages.constFirst().toString(), said);
    }
}

} // namespace

TEST_F(ScriptCli, FormPictureWizardPutsAPictureOnTheSelectedForm)
{
    const QString project = copySample();
    const QString wizard = AddIn + "/WorkShop/Wizards/FormPicture.txt";
    QFile face(AddIn + "/Tolvan.bmp");
    ASSERT_TRUE(face.open(QIODevice::ReadOnly));
    const QByteArray picture = face.readAll();
    const QByteArray mainFrx = dir.read("Sample/frmMain.frx");
    const QByteArray about = dir.read("Sample/frmAbout.frm");

    // A file that is no picture: the Image made for it goes again, nothing is saved.
    const CliRun refused = runCli({"--project", project, "--select", "frmAbout", "--save", "--home", AddIn,
                                   "--answers", answers("TEXT:" + dir.file("Sample/readme.txt") + "\nOK\n"), wizard});
    EXPECT_EQ(refused.exit, 0) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("readme.txt is not a picture file.")) << refused.err.toStdString();
    EXPECT_EQ(dir.read("Sample/frmAbout.frm"), about);
    EXPECT_FALSE(dir.exists("Sample/frmAbout.frx"));

    // The default picture on both forms: one has a binary file, the other gets one.
    for (const char *form : {"frmMain", "frmAbout"}) {
        const CliRun run = runCli({"--project", project, "--select", form, "--save", "--home", AddIn,
                                   "--answers", answers("OK\n"), wizard});
        EXPECT_EQ(run.exit, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString("imgPicture on %1 shows %2/Tolvan.bmp\r\n").arg(form, AddIn));
    }
    EXPECT_EQ(dir.read("Sample/frmMain.frx"), mainFrx + vbide::pictureRecord(picture));
    EXPECT_TRUE(dir.read("Sample/frmMain.frm").contains("      Picture         =   \"frmMain.frx\":0056\r\n"));
    EXPECT_EQ(dir.read("Sample/frmAbout.frx"), vbide::pictureRecord(picture));
    EXPECT_TRUE(dir.read("Sample/frmAbout.frm").contains("      Picture         =   \"frmAbout.frx\":0000\r\n"));

    // Run again on a form that has the picture: the old record, which nothing points to
    // any more, is not kept beside the new one.
    const CliRun again = runCli({"--project", project, "--select", "frmMain", "--save", "--home", AddIn,
                                 "--answers", answers("OK\n"), wizard});
    EXPECT_EQ(again.exit, 0) << again.err.toStdString();
    EXPECT_EQ(dir.read("Sample/frmMain.frx"), mainFrx + vbide::pictureRecord(picture));
    EXPECT_TRUE(dir.read("Sample/frmMain.frm").contains("      Picture         =   \"frmMain.frx\":0056\r\n"));
}

TEST_F(ScriptCli, DialogPagesAreAnsweredThroughTheirControls)
{
    const QString wizard = AddIn + "/WorkShop/Wizards/ProcedureDialog.txt";
    const CliRun run = runCli({"--home", AddIn, "--answers",
                               answers("SET:PROCNAME=LoadOrders\nSET:PROCKIND=Function\nPAGE:Next\n"
                                       "SET:PROCPARAMS=Id\nPAGE:Previous\nPAGE:Next\n"
                                       "SET:ERRHANDLER=0\nSET:PROCNOTE=Reads\nPAGE:Next\n"),
                               wizard});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.out, "' Reads\r\nPublic Function LoadOrders(Id)\r\nEnd Function\r\n") << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("Page\tNew procedure: details\t\tPAGE:Previous\n")) << run.err.toStdString();
    const CliRun unanswered = runCli({"--home", AddIn, wizard});
    EXPECT_EQ(unanswered.out, "") << "an unanswered page is cancelled";
    EXPECT_TRUE(unanswered.err.contains("Page\tNew procedure\t\tPAGE:Cancel\n"));
}

TEST_F(ScriptCli, AFailedRequiredTextCheckHandsThePageTheNextAnswers)
{
    const QString wizard = AddIn + "/WorkShop/Wizards/ProcedureDialog.txt";
    const QString message = "MsgBox\tTolvan\tGive the procedure a name.\t";
    struct Case {
        const char *what;
        QString answers;
        QString out;
        QStringList log;
    };
    const QList<Case> cases = {
        {"answers run out: the box gives OK, the page is cancelled", "SET:ProcName=\nPAGE:Next\n", "",
         {message + "OK\n", "Page\tNew procedure\t\tPAGE:Cancel\n"}},
        {"the box takes OK, then the corrected page goes on",
         "SET:ProcName=\nPAGE:Next\nOK\nSET:ProcName=Fixed\nPAGE:Next\nSET:ErrHandler=0\nPAGE:Next\n",
         "' \r\nPublic Sub Fixed()\r\nEnd Sub\r\n",
         {message + "OK\n", "Page\tNew procedure\t\tSET:ProcName=Fixed\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runExe({"--home", AddIn, "--answers", answers(c.answers), wizard});
        EXPECT_EQ(run.exit, 0) << "the run ended";
        EXPECT_EQ(run.out, c.out);
        for (const QString &line : c.log)
            EXPECT_TRUE(run.err.contains(line)) << run.err.toStdString();
    }
}

TEST_F(ScriptCli, CheckBoxesTakeTheValuesTheScriptReports)
{
    const QString wizard = AddIn + "/WorkShop/Wizards/ProcedureDialog.txt";
    struct Case {
        QString value;
        bool ticked;
    };
    const Case cases[] = {
        {"False", false}, {"false", false}, {"FALSE", false}, {"0", false},
        {"True", true},   {"true", true},   {"1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const CliRun run = runCli({"--home", AddIn, "--answers",
                                   answers("SET:ProcName=Work\nPAGE:Next\nSET:ErrHandler=" + c.value + "\nPAGE:Next\n"),
                                   wizard});
        EXPECT_EQ(run.exit, 0);
        EXPECT_TRUE(run.out.startsWith("' \r\nPublic Sub Work()\r\n")) << run.out.toStdString();
        EXPECT_EQ(run.out.contains("On Error GoTo Work_Error"), c.ticked) << run.out.toStdString();
    }
    // Option boxes: the scope is Public unless the Public box ends up unselected.
    const QList<std::pair<QString, QString>> options = {
        {"ScopePrivate=true", "Private"}, {"ScopePrivate=1", "Private"},
        {"ScopePublic=False", "Private"}, {"ScopePublic=TRUE", "Public"},
    };
    for (const auto &[assignment, scope] : options) {
        SCOPED_TRACE(assignment.toStdString());
        const CliRun run = runCli({"--home", AddIn, "--answers",
                                   answers("SET:ProcName=Work\nSET:" + assignment + "\nPAGE:Next\nPAGE:Next\n"),
                                   wizard});
        EXPECT_TRUE(run.out.startsWith("' \r\n" + scope + " Sub Work()\r\n")) << run.out.toStdString();
    }
}

TEST_F(ScriptCli, AValueThePageCannotTakeIsReportedAndChangesNothing)
{
    const QString wizard = AddIn + "/WorkShop/Wizards/ProcedureDialog.txt";
    const CliRun run = runCli({"--home", AddIn, "--answers",
                               answers("SET:ProcName=Work\nSET:ProcNmae=Typo\nPAGE:Next\n"
                                       "SET:ErrHandler=F\nPAGE:Next\n"),
                               wizard});
    EXPECT_EQ(run.exit, 0);
    EXPECT_TRUE(run.out.contains("On Error GoTo Work_Error")) << "the box keeps its tick";
    EXPECT_TRUE(run.err.contains("SET:ProcNmae=Typo: no control ProcNmae on the page New procedure\n"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("SET:ErrHandler=F: a check box takes True, False, 1 or 0\n"))
        << run.err.toStdString();
}

namespace {

// A named pipe in the test's folder.
QString makeFifo(const testsupport::TempDir &dir, const QString &name)
{
    const QString path = dir.file(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

// Whether the process catches SIGINT yet (its handler is set at the top of main; a
// slow start on a busy machine must not turn the test's Ctrl+C into a kill).
bool catchesCtrlC(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1)) & 1;
    return false;
}

// Starts the built executable and sends it Ctrl+C `wait` ms after it catches it; its
// exit code, -1 when it did not end within 20 s after that (it is killed then).
int exitAfterCtrlC(QProcess &process, const QStringList &args, int wait)
{
    startExe(process, args);
    if (!process.waitForStarted(30000))
        return -2;
    QElapsedTimer starting;
    starting.start();
    while (!catchesCtrlC(process.processId())) {
        if (starting.hasExpired(30000))
            return -3;
        QTest::qWait(20);
    }
    QTest::qWait(wait);
    ::kill(pid_t(process.processId()), SIGINT);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// Ctrl+C ends a run whose log is a named pipe at any point: while the pipe has
// no reader yet, and while its reader takes nothing (the pipe is full).
TEST_F(ScriptCli, CtrlCEndsARunThatWaitsForItsLogPipe)
{
    const QString project = copySample();
    const QByteArray before = dir.read("Sample/modFiles.bas");
    {
        SCOPED_TRACE("no reader");
        QProcess process;
        const QString fifo = makeFifo(dir, "unread");
        EXPECT_EQ(exitAfterCtrlC(process, {"--home", AddIn, "--log", fifo, script(EndlessScript)}, 500), 130);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
                  "the run was stopped before it began: the log " + fifo + " had no reader\n");
    }
    {
        SCOPED_TRACE("a reader that reads nothing");
        const QString fifo = makeFifo(dir, "full");
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const QString flood = script("CODE{\r\n<% INSERTCODE(\"modFiles\", \"' half done\", 2)\r\nDim I\r\n"
                                     "While I >= 0\r\nI = I + 1\r\nMSGBOX(\"" + QString(200, u'x')
                                     + "\")\r\nWend %>\r\n}\r\n");
        QProcess process;
        EXPECT_EQ(exitAfterCtrlC(process, {"--project", project, "--save", "--home", AddIn, "--log", fifo, flood},
                                 1500),
                  130);
        EXPECT_TRUE(process.readAllStandardError().contains("the run was stopped before its end; nothing was saved"));
        char some[256];
        EXPECT_GT(::read(reader, some, sizeof some), 0) << "the prompts went to the pipe";
        ::close(reader);
    }
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
}

// A pipe with a reader takes the prompts as they come.
TEST_F(ScriptCli, ALogPipeWithAReaderGetsThePrompts)
{
    const QString fifo = makeFifo(dir, "log");
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const CliRun run = runCli({"--home", AddIn, "--answers", answers("OK\n"), "--log", fifo,
                               script("CODE{\r\n<% MSGBOX(\"Hello\") %>done\r\n}\r\n")});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    char said[256] = {};
    const ssize_t n = ::read(reader, said, sizeof said - 1);
    ::close(reader);
    EXPECT_EQ(QString::fromUtf8(said, n > 0 ? n : 0), "MsgBox\tTolvan\tHello\tOK\n");
}

// A page control that raises events (an element of the dialog's control
// arrays) takes its SET: value as any other, and raises its event as a click would.
TEST_F(ScriptCli, AnswersSetPageControlsWithEvents)
{
    const QString wizard = script("FORM{\r\nFORM NAME=Ask, ?=Ask\r\n"
                                  "CHEC NAME=Ev, ?=Events, WITHEVENTS=T\r\n"
                                  "CHEC NAME=Plain, ?=Plain\r\n"
                                  "COMB NAME=Kind, LIST=Small|Large, WITHEVENTS=T\r\n"
                                  "RADI NAME=Big, ?=Big, WITHEVENTS=T\r\n"
                                  "MLIS NAME=Lines, LIST=one|two|three, WITHEVENTS=T\r\n}\r\n"
                                  "CODE{\r\n<%\r\nSub Form_Click(P, E)\r\n=E & \";\"\r\nEnd Sub\r\n"
                                  "=SHOW(\"Ask\") & \"|\" %>\r\n<%=Ev%> <%=Plain%> <%=Kind%> <%=Big%> <%=Lines%>\r\n}\r\n");
    const CliRun run = runCli({"--home", AddIn, "--answers",
                               answers("SET:Ev=1\nSET:Plain=1\nSET:kind=Large\nSET:Big=True\nSET:Lines=two\n"
                                       "SET:Lines=four\nPAGE:Next\n"),
                               wizard});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count("SET:"), 7) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("SET:Lines=four: the list Lines holds no item four\n")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("no control")) << run.err.toStdString();
    EXPECT_EQ(run.out, "EV;KIND;BIG;LINES;2|True True Large True two\r\n") << "each event once, in order";
}

// --save asks, as the IDE does, before characters Windows-1252 cannot hold become
// "?": the next answer of the answers file; without OK nothing is saved, exit 1,
// and stderr names the line, by the file's line and the code's.
TEST_F(ScriptCli, SaveAsksBeforeCharactersTheCodePageCannotHoldBecomeQuestionMarks)
{
    const QString wizard = script("CODE{\r\n<% Dim T\r\nT = INPUTBOX(\"Text?\", \"Text\")\r\n"
                                  "INSERTCODE(\"modFiles\", \"' text: \" & T, 2) %>\r\n}\r\n");
    struct Case {
        const char *what;
        QString answers;
        int exit;
        bool saved;
    };
    const Case cases[] = {
        {"no answer left", "TEXT:\u0130\ufb01\u03a9\n", 1, false},
        {"Cancel", "TEXT:\u0130\ufb01\u03a9\nCancel\n", 1, false},
        {"OK", "TEXT:\u0130\ufb01\u03a9\nOK\n", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString project = copySample();
        const QByteArray before = dir.read("Sample/modFiles.bas");
        const CliRun run = runCli({"--project", project, "--save", "--home", AddIn, "--answers", answers(c.answers),
                                   "--log", dir.file("log.txt"), wizard});
        EXPECT_EQ(run.exit, c.exit) << run.err.toStdString();
        const QString log = QString::fromUtf8(dir.read("log.txt"));
        EXPECT_TRUE(log.contains("MsgBox\tTolvan\tThese lines hold characters")) << log.toStdString();
        EXPECT_TRUE(log.contains("modFiles.bas, line 3 (code line 2): ' text: \u0130\ufb01\u03a9")) << log.toStdString();
        EXPECT_TRUE(log.contains("Save anyway? Cancel saves nothing.")) << log.toStdString();
        if (c.saved) {
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(dir.read("Sample/modFiles.bas").contains("\r\n' text: ???\r\n"));
            continue;
        }
        EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);
        EXPECT_TRUE(run.err.startsWith("nothing was saved: \"Save anyway?\" was not answered OK")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("\n  modFiles.bas, line 3 (code line 2): ' text: \u0130\ufb01\u03a9\n"))
            << run.err.toStdString();
    }
    // Nothing to ask when every character fits.
    const QString project = copySample();
    const CliRun plain = runCli({"--project", project, "--save", "--home", AddIn, "--answers",
                                 answers("TEXT:caf\u00e9\n"), wizard});
    EXPECT_EQ(plain.exit, 0) << plain.err.toStdString();
    EXPECT_FALSE(plain.err.contains("MsgBox")) << plain.err.toStdString();
    EXPECT_TRUE(dir.read("Sample/modFiles.bas").contains("\r\n' text: caf\xe9\r\n"));
}

// Without --home the add-in folder is found as the application finds it: the
// folder TOLVAN_ADDIN names, else the build's own (app/data beside the
// program's folder); the usage says where it looks.
TEST_F(ScriptCli, WithoutHomeTheAddInFolderIsFoundAsTheApplicationFindsIt)
{
    const QString hello = script("CODE{\r\n<%=DIR(\"ruzavar.txt\")%>\r\n}\r\n");
    const QString buildData = QDir::cleanPath(QFileInfo(QStringLiteral(TOLVAN_SCRIPT_EXE)).absolutePath()
                                              + "/../app/data");
    ASSERT_TRUE(QFileInfo::exists(buildData + "/LibCode.txt"));
    struct Case {
        const char *what;
        QString variable; // "" = unset
        int exit;
        QString out;
        QString err;
    };
    QDir().mkpath(dir.file("home/WorkShop"));
    dir.write("home/LibCode.txt", "+Item{K}!\r\n\r\n{K}\r\nCODE{\r\n}\r\n");
    const QList<Case> cases = {
        {"the build's folder", "", 0, "ruzavar.txt|\r\n", ""},
        {"the folder TOLVAN_ADDIN names", dir.file("home"), 0, "\r\n", ""},
        {"TOLVAN_ADDIN naming no folder", dir.file("none"), 2, "",
         "the add-in folder \"" + dir.file("none") + "\" named by TOLVAN_ADDIN does not exist\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("TOLVAN_ADDIN"));
        if (!c.variable.isEmpty())
            env.insert(QStringLiteral("TOLVAN_ADDIN"), c.variable);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TOLVAN_SCRIPT_EXE), {hello});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), c.exit);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), c.out);
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), c.err);
    }
    const CliRun help = runExe({"--help"});
    EXPECT_TRUE(help.out.contains("TOLVAN_ADDIN names, else the first of these that exists:\n")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("  " + buildData + "/\n")) << help.out.toStdString();
    EXPECT_TRUE(runExe({}).err.contains("  add-in folder: --home DIR, else the one TOLVAN_ADDIN names, else the first "
                                        "that exists of\n"));
}

// Where two projects of the group bear one name, the change a removal dropped names its
// project by the project's file.
TEST_F(ScriptCli, ARemovedProjectOfANameTwoProjectsBearIsNamedByItsFile)
{
    const QString group = testsupport::writeSameNameGroup(dir);
    const CliRun run = runCli({"--project", group, "--save", "--home", AddIn,
                               script("CODE{\r\n<% INSERTCODE(\"CodeInfoCV\", \"' inserted\", 2)\r\n"
                                      "REMOVE(\"ACTIVEVBPROJECT\") %>removed\r\n}\r\n")});
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.err, "nothing was saved: the wizard removed projects with changes that were not saved, and a save "
                       "would leave them out:\n  codeviewer.vbp (CodeInfoCV.cls)\n");
}

// A wizard that changes a module and then removes that module's project: --save cannot
// save the change, so it saves nothing, says which change the removal dropped and exits 1.
// With nothing else changed the save writes the group file without the removed (startup)
// project, and the project left starts.
TEST_F(ScriptCli, RemovingAProjectWithUnsavedChangesIsNotASavedRun)
{
    const QString group = testsupport::writeRemovalGroup(dir);
    struct Case {
        const char *what;
        QString code;
        int exit;
        QString err;
        QByteArray groupFile;
    };
    const Case cases[] = {
        {"a change in the removed project", "INSERTCODE(\"Mod1\", \"' inserted in B\", 2)\r\n", 1,
         "nothing was saved: the wizard removed projects with changes that were not saved, and a save would "
         "leave them out:\n  ProjB (Mod1.bas)\n",
         "VBGROUP 5.0\r\nProject=ProjA\\ProjA.vbp\r\nStartupProject=ProjB\\ProjB.vbp\r\n"},
        {"nothing changed", "", 0, "", "VBGROUP 5.0\r\nStartupProject=ProjA\\ProjA.vbp\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runCli({"--project", group, "--save", "--home", AddIn,
                                   script("CODE{\r\n<% " + c.code + "REMOVE(\"ACTIVEVBPROJECT\") %>removed\r\n}\r\n")});
        EXPECT_EQ(run.exit, c.exit);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "removed\r\n");
        for (const char *letter : {"A", "B"})
            EXPECT_EQ(dir.read(QStringLiteral("Proj%1/Mod1.bas").arg(letter)), testsupport::groupModule(letter));
        EXPECT_EQ(dir.read("common/Shared.bas"), testsupport::kGroupShared);
        EXPECT_EQ(dir.read("G.vbg"), c.groupFile);
    }
}

// A wizard that removes every project of the group (also the only one of a one-project
// group): --save does not say it saved: the group file, which would name no project, is
// left as it was, stderr says why and the run exits 1.
TEST_F(ScriptCli, RemovingEveryProjectOfTheGroupIsNotASavedRun)
{
    struct Case {
        const char *what;
        QByteArray groupFile;
        QString removes;
        QString removed; // as the refusal names them
    };
    const Case cases[] = {
        {"two projects", "VBGROUP 5.0\r\nProject=ProjA\\ProjA.vbp\r\nStartupProject=ProjB\\ProjB.vbp\r\n",
         "REMOVE(\"ACTIVEVBPROJECT\")\r\nREMOVE(\"ACTIVEVBPROJECT\")\r\n", "ProjB, ProjA"},
        {"one project", "VBGROUP 5.0\r\nStartupProject=ProjA\\ProjA.vbp\r\n", "REMOVE(\"ACTIVEVBPROJECT\")\r\n", "ProjA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::writeRemovalGroup(dir);
        const QString group = dir.write("G.vbg", c.groupFile);
        const CliRun run = runCli({"--project", group, "--save", "--home", AddIn,
                                   script("CODE{\r\n<% " + c.removes + "%>removed\r\n}\r\n")});
        EXPECT_EQ(run.exit, 1);
        EXPECT_EQ(run.out, "removed\r\n");
        EXPECT_EQ(run.err, "nothing was saved: " + group + ": every project of the group was removed ("
                               + c.removed + "), and a group file names at least one project; the file is left as it was\n");
        EXPECT_EQ(dir.read("G.vbg"), c.groupFile);
    }
}

// A wizard that opens a project into the group (CREATE of a .vbp path): --save writes the
// group with the project's line once, every other line as it was; a project open already
// (through a link, or listed by the group) is said (OK goes on) and changes nothing.
TEST_F(ScriptCli, AProjectAWizardOpensIsSavedIntoTheGroup)
{
    const QByteArray read = "VBGROUP 5.0\r\nProject=ProjA\\ProjA.vbp\r\nStartupProject=ProjB\\ProjB.vbp\r\n";
    struct Case {
        const char *what;
        QStringList opened; // files below dir
        const char *named;  // the name CREATE gives the project
        QByteArray groupFile;
        int projects; // when the group opens again
        bool saidOpen;
    };
    const Case cases[] = {
        {"a third project", {"ProjC/ProjC.vbp"}, "ProjC", read + "Project=ProjC\\ProjC.vbp\r\n", 3, false},
        {"the third project twice, once through a link", {"ProjC/ProjC.vbp", "LinkC.vbp"}, "ProjC",
         read + "Project=ProjC\\ProjC.vbp\r\n", 3, true},
        {"a project the group lists", {"ProjA/ProjA.vbp"}, "ProjA", read, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString group = testsupport::writeRemovalGroup(dir);
        const QString third = testsupport::writeGroupProject(dir, QStringLiteral("ProjC"), "ProjC");
        QFile::remove(dir.file("LinkC.vbp"));
        ASSERT_TRUE(QFile::link(third, dir.file("LinkC.vbp")));
        QString code;
        for (const QString &name : c.opened)
            code += QStringLiteral("CREATE(\"%1\", \"%2\")\r\n").arg(dir.file(name), QLatin1String(c.named));
        const CliRun run = runCli({"--project", group, "--save", "--home", AddIn, "--answers", answers("OK\n"),
                                   script("CODE{\r\n<% " + code + "%>opened\r\n}\r\n")});
        EXPECT_EQ(run.exit, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "opened\r\n");
        EXPECT_EQ(run.err.contains("is already open: it is neither opened again nor renamed"), c.saidOpen)
            << run.err.toStdString();
        EXPECT_EQ(dir.read("G.vbg"), c.groupFile);
        vbide::VBE again;
        ASSERT_TRUE(vbide::loadProjectOrGroup(again, group));
        EXPECT_TRUE(again.loadMessages.isEmpty()) << again.loadMessages.value(0).toString().toStdString();
        EXPECT_EQ(again.VBProjects().Count(), c.projects);
    }
}

// CREATE of a project file, its path as a VB6 wizard writes it (backslashes): the
// project opened becomes the active one and takes the name, so a module created next
// goes into it. CREATE of a project open already says so, and with no answer the run
// ends: nothing is opened, renamed or saved.
TEST_F(ScriptCli, CreateOfAProjectFileOpensItActiveOrSaysItIsOpen)
{
    const QString group = testsupport::writeRemovalGroup(dir);
    const QString third = testsupport::writeGroupProject(dir, QStringLiteral("ProjC"), "ProjC");
    const QByteArray projA = dir.read("ProjA/ProjA.vbp");
    const QByteArray groupFile = dir.read("G.vbg");
    const QString windows = QString(third).replace(u'/', u'\\');
    const CliRun run = runCli({"--project", group, "--select", "ProjA.Mod1", "--save", "--home", AddIn,
                               script(QStringLiteral("CODE{\r\n<% CREATE(\"%1\", \"pAgain\")\r\nCREATE(\"STDMODULE\", "
                                                     "\"basNew\") %>done\r\n}\r\n")
                                          .arg(windows))});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    const QByteArray projC = dir.read("ProjC/ProjC.vbp");
    EXPECT_TRUE(projC.contains("Name=\"pAgain\"\r\n")) << projC.toStdString();
    EXPECT_TRUE(projC.contains("Module=basNew; basNew.bas\r\n")) << projC.toStdString();
    EXPECT_EQ(dir.read("ProjA/ProjA.vbp"), projA) << "the project active before is left as it was";

    const QByteArray written = dir.read("G.vbg");
    const CliRun again = runCli({"--project", group, "--select", "ProjB.Mod1", "--save", "--home", AddIn,
                                 script(QStringLiteral("CODE{\r\n<% CREATE(\"%1\", \"pPinAgain\") %>done\r\n}\r\n")
                                            .arg(QString(dir.file("ProjA/ProjA.vbp")).replace(u'/', u'\\')))});
    EXPECT_EQ(again.exit, 1) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("The project \"ProjA\" of this file is already open: it is neither opened again "
                                   "nor renamed."))
        << again.err.toStdString();
    EXPECT_EQ(dir.read("ProjA/ProjA.vbp"), projA);
    EXPECT_EQ(dir.read("G.vbg"), written);
    EXPECT_NE(written, groupFile) << "the first run wrote ProjC into the group";
}

// What --save writes, the next open reads: a NUL a wizard put into a line would make the
// module load as binary data and drop out of the project. It is refused by file,
// component and line; nothing is saved, exit 1, and the project opens as it was.
TEST_F(ScriptCli, SaveRefusesANulThatWouldMakeTheModuleUnreadable)
{
    const QString project = copySample();
    const QByteArray before = dir.read("Sample/modFiles.bas");
    const CliRun run = runCli({"--project", project, "--save", "--home", AddIn,
                               script("CODE{\r\n<% INSERTCODE(\"modFiles\", \"' nul \" & CHR(0) & \" end\", 2) %>\r\n}\r\n")});
    EXPECT_EQ(run.exit, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("nothing was saved: these lines hold the character NUL")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("\n  modFiles.bas, component modFiles, line 3 (code line 2): ' nul <NUL> end\n"))
        << run.err.toStdString();
    EXPECT_EQ(dir.read("Sample/modFiles.bas"), before);

    vbide::VBE again;
    ASSERT_TRUE(vbide::loadProjectOrGroup(again, project));
    EXPECT_TRUE(again.loadMessages.isEmpty()) << again.loadMessages.value(0).toString().toStdString();
    const CliRun listed = runCli({"--project", project, "--home", AddIn,
                                  script("CODE{\r\n<%=COMPONENTS(\"StdModule\")%>\r\n}\r\n")});
    EXPECT_EQ(listed.exit, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains("StdModule.modFiles|")) << listed.out.toStdString();
}

// A control a wizard creates is written with the properties a form file gives its class:
// a Line its two ends and no box, a Timer only its place, a Shape a box; the form loads
// again with no message.
TEST_F(ScriptCli, CreatedControlsAreWrittenAsTheirClassIs)
{
    struct Case {
        const char *className;
        const char *name;
        QByteArray block;
    };
    const Case cases[] = {
        {"Line", "lnNew",
         "   Begin VB.Line lnNew \r\n      X1              =   120\r\n      X2              =   1335\r\n"
         "      Y1              =   120\r\n      Y2              =   120\r\n   End\r\n"},
        {"Timer", "tmrNew", "   Begin VB.Timer tmrNew \r\n      Left            =   120\r\n      Top             =   120\r\n   End\r\n"},
        {"Shape", "shpNew",
         "   Begin VB.Shape shpNew \r\n      Height          =   495\r\n      Left            =   120\r\n"
         "      Top             =   120\r\n      Width           =   1215\r\n   End\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        const QString project = copySample();
        const CliRun run = runCli({"--project", project, "--select", "frmAbout", "--save", "--home", AddIn,
                                   script(QStringLiteral("CODE{\r\n<% CREATE(\"%1\", \"%2\") %>\r\n}\r\n")
                                              .arg(QLatin1String(c.className), QLatin1String(c.name)))});
        EXPECT_EQ(run.exit, 0) << run.err.toStdString();
        const QByteArray form = dir.read("Sample/frmAbout.frm");
        const QByteArray begin = QByteArray("   Begin VB.") + c.className + ' ' + c.name;
        const qsizetype at = form.indexOf(begin);
        ASSERT_GE(at, 0) << form.toStdString();
        EXPECT_EQ(form.mid(at, c.block.size()), c.block) << form.mid(at, 300).toStdString();

        vbide::VBE again;
        ASSERT_TRUE(vbide::loadProjectOrGroup(again, project));
        EXPECT_TRUE(again.loadMessages.isEmpty()) << again.loadMessages.value(0).toString().toStdString();
    }
}
