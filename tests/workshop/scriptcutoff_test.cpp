// tolvan-script --save cut off by a kill, or sent SIGTERM, SIGHUP or SIGINT, while it
// replaces the project's files (a preloaded library sends the signal at a chosen system
// call), then run on the project again: the files are one whole set with nothing beside
// them, a signal ends the program with its own code only once every file holds its new
// text, and the next run says once what it found of a save cut off and what it did.
#include "examplewizards.h"

#include <folderfiles.h>
#include <qtprinters.h>
#include <tempdir.h>

#include <save/saverecord.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <save/saverecord.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString AddIn = workshoptest::ExampleAddIn;

// A wizard that changes three modules of the project.
const QByteArray kWizard = "CODE{\r\n"
                           "<% INSERTCODE(\"modFiles\", \"' changed by a wizard\", 2) %>"
                           "<% INSERTCODE(\"modMain\", \"' changed by a wizard\", 2) %>"
                           "<% INSERTCODE(\"clsCustomer\", \"' changed by a wizard\", 2) %>"
                           "lines <%=CODELINES(\"modFiles\")%>\r\n}\r\n";

struct ScriptRun {
    int exit = -1; // the shell's figure: 128 + the signal for a program a signal ended
    QString out;
    QString err;
};

// tolvan-script as a shell starts it, with the fault (CALL:N:SIGNAL) preloaded; the modes
// of the files it makes on faultPath are logged to the file `modes` names.
ScriptRun runScript(const QStringList &args, const QString &fault, const QString &faultPath, const QString &modes = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!fault.isEmpty() || !modes.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TOLVAN_FAULT_LIBRARY));
        env.insert(QStringLiteral("TOLVAN_FAULT"), fault);
        env.insert(QStringLiteral("TOLVAN_CREATED_MODES"), modes);
        env.insert(QStringLiteral("TOLVAN_FAULT_PATH"), faultPath);
        // A sanitized build: the preloaded library comes before the sanitizer's.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    }
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/bin/sh"), QStringList{"-c", "\"$@\"; echo \"exit $?\"", "sh", QStringLiteral(TOLVAN_SCRIPT_EXE)} + args);
    ScriptRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    // What the shell says of a program a signal ended is not the program's.
    for (const char *said : {"Terminated\n", "Hangup\n"}) {
        if (run.err.endsWith(QLatin1String(said)))
            run.err.chop(qsizetype(qstrlen(said)));
    }
    const qsizetype at = run.out.lastIndexOf(QLatin1String("exit "));
    if (at >= 0) {
        run.exit = run.out.mid(at + 5).trimmed().toInt();
        run.out.truncate(at);
    }
    return run;
}

// tolvan-script started and left running, with the fault preloaded, the files it makes on
// faultPath logged to `made`, and its state folder (where a save may keep its record) below
// stateHome.
std::unique_ptr<QProcess> startScript(const QStringList &args, const QString &fault, const QString &faultPath,
                                      const QString &made, const QString &stateHome)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TOLVAN_FAULT_LIBRARY));
    env.insert(QStringLiteral("TOLVAN_FAULT"), fault);
    env.insert(QStringLiteral("TOLVAN_FAULT_PATH"), faultPath);
    env.insert(QStringLiteral("TOLVAN_CREATED_MODES"), made);
    env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(TOLVAN_SCRIPT_EXE), args);
    EXPECT_TRUE(p->waitForStarted());
    return p;
}

// Waits until the test says so (or a minute went by); false when it never did.
bool waitFor(const std::function<bool()> &done)
{
    for (int i = 0; i < 6000; ++i) {
        if (done())
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Whether the process is stopped (a SIGSTOP).
bool isStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype end = text.lastIndexOf(')');
    return end > 0 && text.mid(end + 2, 1) == "T";
}

struct SampleCopy {
    testsupport::TempDir dir;
    QString vbp;
    QString wizard;
    SampleCopy()
    {
        const QDir sample(workshoptest::ExamplesDir + "/Sample");
        for (const QString &name : sample.entryList(QDir::Files)) {
            QFile f(sample.filePath(name));
            f.open(QIODevice::ReadOnly);
            dir.write("Sample/" + name, f.readAll());
        }
        vbp = dir.file("Sample/Sample.vbp");
        wizard = dir.write("wizard.txt", kWizard);
    }
    ScriptRun save(const QString &fault) const
    {
        return runScript({"--project", vbp, "--save", "--home", AddIn, wizard}, fault, dir.file("Sample/"));
    }
    QMap<QString, QByteArray> files() const { return testsupport::folderContents(dir.file("Sample")); }
};

TEST(ScriptCutOff, ASignalWhileFilesAreReplacedEndsTheRunOnceEveryFileIsNew)
{
    SampleCopy whole;
    const ScriptRun ran = whole.save({});
    ASSERT_EQ(ran.exit, 0) << ran.err.toStdString();
    const QMap<QString, QByteArray> saved = whole.files();
    struct Case {
        const char *what;
        int signal;
        int exit;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, 128 + SIGTERM},
        {"SIGHUP", SIGHUP, 128 + SIGHUP},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleCopy sample;
        const ScriptRun run = sample.save(QStringLiteral("renameat2:2:%1").arg(c.signal));
        EXPECT_EQ(run.exit, c.exit) << run.err.toStdString();
        EXPECT_EQ(sample.files(), saved);
    }
}

// Ctrl+C, SIGTERM or SIGHUP at each step of a save: before the first file is replaced it
// stops the save (nothing saved, nothing left beside the files, 128 + the signal); from
// then on it waits until every file holds its new text, and the run says that it saved
// (0 for Ctrl+C; SIGTERM and SIGHUP then end the program, 143 and 129).
TEST(ScriptCutOff, CtrlCStopsASaveOnlyBeforeItsFirstFileIsReplaced)
{
    SampleCopy whole;
    const ScriptRun ran = whole.save({});
    ASSERT_EQ(ran.exit, 0) << ran.err.toStdString();
    const QMap<QString, QByteArray> saved = whole.files();
    struct Signal {
        int number;
        const char *name;
        int exitWhenSaved;
    };
    const Signal stops[] = {{SIGINT, "Ctrl+C", 0}, {SIGTERM, "SIGTERM", 128 + SIGTERM}, {SIGHUP, "SIGHUP", 128 + SIGHUP}};
    struct Case {
        const char *what;
        const char *fault; // CALL:N, the signal added
        const char *faultPath; // in the temporary folder; "" the project's folder
        bool saves;
    };
    const Case cases[] = {
        {"after the run, as its log is written, before the save began", "renameat2:1", "run.log", false},
        {"while the files are written beside their targets", "linkat:2", "", false},
        {"as the last file written beside its target is flushed", "fsync:3", "", false},
        {"while the files are replaced", "renameat2:2", "", true},
        {"as the old texts are removed, every file replaced", "unlink:2", "", true},
    };
    for (const Signal &stop : stops) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(stop.name) + " " + c.what);
            SampleCopy sample;
            const QMap<QString, QByteArray> before = sample.files();
            const QString log = sample.dir.file("run.log");
            const QString faultPath = *c.faultPath ? sample.dir.file(c.faultPath) : sample.dir.file("Sample/");
            const ScriptRun run = runScript({"--project", sample.vbp, "--save", "--log", log, "--home", AddIn, sample.wizard},
                                            QStringLiteral("%1:%2").arg(QLatin1String(c.fault)).arg(stop.number), faultPath);
            EXPECT_EQ(run.out, ran.out) << "the wizard ran to its end";
            if (c.saves) {
                EXPECT_EQ(run.exit, stop.exitWhenSaved) << run.err.toStdString();
                EXPECT_TRUE(run.err.startsWith(QStringLiteral("saved; %1 came while the files were replaced").arg(QLatin1String(stop.name))))
                    << run.err.toStdString();
                EXPECT_EQ(sample.files(), saved);
            } else {
                EXPECT_EQ(run.exit, 128 + stop.number) << run.err.toStdString();
                EXPECT_EQ(run.err, QStringLiteral("the save was stopped by %1 before it replaced any file; nothing was saved\n")
                                       .arg(QLatin1String(stop.name)));
                EXPECT_EQ(sample.files(), before);
            }
            EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        }
    }
}

// Two saves of one project at once: the first is held once its files are written beside
// their targets; the second, which read the files before, waits for it and then finds the
// file the first one changed: it saves nothing and says which file, and the first save's
// text stays.
TEST(ScriptCutOff, ASaveThatWaitedForAnotherOfTheSameProjectDoesNotWriteOverWhatItWrote)
{
    SampleCopy whole;
    ASSERT_EQ(whole.save({}).exit, 0);
    const QMap<QString, QByteArray> saved = whole.files();

    SampleCopy sample;
    const QString second = sample.dir.write("second.txt", "CODE{\r\n<% INSERTCODE(\"modMain\", \"' the second save\", 2) %>"
                                                          "done\r\n}\r\n");
    // The second save reads the files before the first one replaced any, and runs to its save.
    const QString made = sample.dir.file("made.txt");
    std::unique_ptr<QProcess> first =
        startScript({"--project", sample.vbp, "--save", "--home", AddIn, sample.wizard}, "renameat2:1:19",
                    sample.dir.file("Sample/"), {}, sample.dir.file("state"));
    ASSERT_TRUE(waitFor([&] { return isStopped(first->processId()); })) << "held at its first swap";
    std::unique_ptr<QProcess> next = startScript({"--project", sample.vbp, "--save", "--home", AddIn, second}, {},
                                                 sample.dir.path(), made, sample.dir.file("state"));
    // Once the second one makes its first file (its record, beside the project or in the
    // state folder, which it then waits to lock).
    ASSERT_TRUE(waitFor([&] { return QFileInfo(made).size() > 0 || next->state() == QProcess::NotRunning; }));
    QThread::msleep(300);
    ::kill(pid_t(first->processId()), SIGCONT);
    ASSERT_TRUE(first->waitForFinished(60000));
    ASSERT_TRUE(next->waitForFinished(60000));

    const QString firstErr = QString::fromUtf8(first->readAllStandardError());
    const QString nextErr = QString::fromUtf8(next->readAllStandardError());
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0) << firstErr.toStdString();
    EXPECT_EQ(next->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(next->exitCode(), 1) << nextErr.toStdString();
    EXPECT_TRUE(nextErr.contains(QLatin1String("nothing was saved: changed on disk since they "
                                               "were read or saved: ")
                                 + sample.dir.file("Sample/modMain.bas")))
        << nextErr.toStdString();
    EXPECT_EQ(QString::fromUtf8(next->readAllStandardOutput()), QStringLiteral("done\r\n"));
    EXPECT_EQ(sample.files(), saved) << "the first save's files, each byte, and nothing beside them";
}

// The project file through which a second save reaches modMain.bas, made in the copy.
struct SecondName {
    const char *what;
    std::function<QString(const SampleCopy &)> make;
};

const SecondName kSecondNames[] = {
    {"the same path", [](const SampleCopy &s) { return s.vbp; }},
    {"a symbolic link Link.vbp -> Sample.vbp",
     [](const SampleCopy &s) {
         const QString link = s.dir.file("Sample/Link.vbp");
         EXPECT_EQ(::symlink("Sample.vbp", QFile::encodeName(link).constData()), 0);
         return link;
     }},
    {"a second hard link Hard.vbp",
     [](const SampleCopy &s) {
         const QString hard = s.dir.file("Sample/Hard.vbp");
         EXPECT_EQ(::link(QFile::encodeName(s.vbp).constData(), QFile::encodeName(hard).constData()), 0);
         return hard;
     }},
    {"a second project Two.vbp naming the same modMain.bas",
     [](const SampleCopy &s) {
         return s.dir.write("Sample/Two.vbp", "Type=Exe\r\nModule=modMain; modMain.bas\r\nStartup=\"Sub Main\"\r\n"
                                              "Name=\"Two\"\r\n");
     }},
};

// Two saves that write one file, the second reaching it by another name: the first is
// held once its files are written beside their targets. The second, which read the files
// before, waits for it: while the first is held it gives up after a few seconds; when
// the first ends meanwhile it finds modMain changed. Either way it saves nothing and says
// why, and the first save's text stays, with nothing beside the files and no lock left.
TEST(ScriptCutOff, TwoSavesOfOneFileUnderTwoNamesNeverOverlap)
{
    SampleCopy whole;
    ASSERT_EQ(whole.save({}).exit, 0);
    const QMap<QString, QByteArray> saved = whole.files();
    for (const SecondName &name : kSecondNames) {
        for (const bool firstEndsMeanwhile : {false, true}) {
            SCOPED_TRACE(std::string(name.what) + (firstEndsMeanwhile ? ", the first save ending meanwhile" : ", the first save held"));
            SampleCopy sample;
            const QString vbp = name.make(sample);
            QMap<QString, QByteArray> expected = saved;
            for (const auto &[file, bytes] : sample.files().asKeyValueRange()) {
                if (!expected.contains(file))
                    expected.insert(file, file == "Two.vbp" ? bytes : saved.value("Sample.vbp"));
            }
            const QString second = sample.dir.write(
                "second.txt", "CODE{\r\n<% INSERTCODE(\"modMain\", \"' the second save\", 2) %>done\r\n}\r\n");
            const QString state = sample.dir.file("state");
            const QString made = sample.dir.file("made.txt");
            std::unique_ptr<QProcess> first = startScript({"--project", sample.vbp, "--save", "--home", AddIn, sample.wizard},
                                                          "renameat2:1:19", sample.dir.file("Sample/"), {}, state);
            ASSERT_TRUE(waitFor([&] { return isStopped(first->processId()); })) << "held at its first swap";
            std::unique_ptr<QProcess> next =
                startScript({"--project", vbp, "--save", "--home", AddIn, second}, {}, sample.dir.path(), made, state);
            if (firstEndsMeanwhile) {
                // Once the second one makes its first file (its record, which it then locks).
                ASSERT_TRUE(waitFor([&] { return QFileInfo(made).size() > 0 || next->state() == QProcess::NotRunning; }));
                QThread::msleep(300);
            } else {
                ASSERT_TRUE(next->waitForFinished(60000));
            }
            ::kill(pid_t(first->processId()), SIGCONT);
            ASSERT_TRUE(first->waitForFinished(60000));
            if (firstEndsMeanwhile)
                ASSERT_TRUE(next->waitForFinished(60000));

            const QString firstErr = QString::fromUtf8(first->readAllStandardError());
            const QString nextErr = QString::fromUtf8(next->readAllStandardError());
            EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(first->exitCode(), 0) << firstErr.toStdString();
            EXPECT_EQ(next->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(next->exitCode(), 1) << nextErr.toStdString();
            const QString why = firstEndsMeanwhile
                                    ? QStringLiteral("changed on disk since they were read or saved: ") + sample.dir.file("Sample/modMain.bas")
                                    : QStringLiteral("another program is saving \"");
            // Opened by the path the first save's record is kept for, the project says once
            // that a save of it runs.
            const QStringList lines = nextErr.split(u'\n', Qt::SkipEmptyParts);
            const bool samePath = vbp == sample.vbp;
            ASSERT_EQ(lines.size(), samePath ? 2 : 1) << nextErr.toStdString();
            if (samePath)
                EXPECT_TRUE(lines.first().contains(QLatin1String("A save of these files is running in another program")))
                    << nextErr.toStdString();
            EXPECT_TRUE(lines.last().startsWith(QLatin1String("nothing was saved: ")))
                << nextErr.toStdString();
            EXPECT_TRUE(lines.last().contains(why)) << nextErr.toStdString();
            EXPECT_EQ(QString::fromUtf8(next->readAllStandardOutput()), QStringLiteral("done\r\n"));
            EXPECT_EQ(sample.files(), expected) << "the first save's files, each byte, and nothing beside them";
            EXPECT_EQ(QFileInfo(vbp).isSymLink(), vbp.endsWith("Link.vbp"));
            EXPECT_EQ(QDir(state + "/Tolvan/saves").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList())
                << "no record and no lock left";
        }
    }
}

// A save that runs in another program (its record locked) is said only by a run whose
// project it writes, and once: not by a run without a project or with another project.
TEST(ScriptCutOff, ASaveRunningElsewhereIsSaidOnlyByARunOfItsProjectAndOnce)
{
    SampleCopy sample;
    SampleCopy other;
    ASSERT_EQ(vb::stateFolderProblem(true), QString());
    const QString place = vb::recordPlace(sample.vbp);
    const int held = ::open(QFile::encodeName(place).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const QString running = QStringLiteral("A save of these files is running in another program");
    struct Case {
        const char *what;
        QStringList project;
        int said;
    };
    const Case cases[] = {
        {"a run without a project", {}, 0},
        {"a run of another project", {"--project", other.vbp}, 0},
        {"a run of the project", {"--project", sample.vbp}, 1},
    };
    const QString wizard = sample.dir.write("hello.txt", "CODE{\r\nhello\r\n}\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ScriptRun run = runScript(c.project + QStringList{"--home", AddIn, wizard}, {}, {});
        EXPECT_EQ(run.exit, 0) << run.err.toStdString();
        EXPECT_EQ(run.err.count(running), c.said) << run.err.toStdString();
    }
    ::unlink(QFile::encodeName(place).constData());
    ::close(held);
}

TEST(ScriptCutOff, TheNextRunSettlesASaveAKillCutOffAndSaysSoOnce)
{
    SampleCopy whole;
    ASSERT_EQ(whole.save({}).exit, 0);
    const QMap<QString, QByteArray> saved = whole.files();
    struct Case {
        const char *what;
        QString fault;
        bool finished; // else every file keeps its old text
        const char *said;
    };
    const Case cases[] = {
        {"while the files were written beside them", "linkat:2:9", false,
         "before it replaced any file. It was cleared away: every file holds its old text"},
        {"at the second swap", "renameat2:2:9", true,
         "after 1 of its 3 files held their new text. It was finished: every file holds its new text"},
        {"as the files beside them were removed", "unlink:2:9", true,
         "after 3 of its 3 files held their new text. It was finished: every file holds its new text"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleCopy sample;
        const QMap<QString, QByteArray> before = sample.files();
        EXPECT_EQ(sample.save(c.fault).exit, 128 + SIGKILL);
        const ScriptRun next = runScript({"--project", sample.vbp, "--home", AddIn, sample.wizard}, {}, {});
        EXPECT_EQ(next.exit, 0) << next.err.toStdString();
        EXPECT_TRUE(next.err.startsWith(sample.vbp + ": A save was cut off (process ")) << next.err.toStdString();
        EXPECT_TRUE(next.err.contains(QLatin1String(c.said))) << next.err.toStdString();
        EXPECT_EQ(next.err.count('\n'), 1) << next.err.toStdString();
        EXPECT_EQ(sample.files(), c.finished ? saved : before);
        const ScriptRun again = runScript({"--project", sample.vbp, "--home", AddIn, sample.wizard}, {}, {});
        EXPECT_EQ(again.err, QString()) << "said once";
    }
}

// The removal of an original's old text fails (EIO) once every file is replaced: the run
// says the project was saved and what it could not remove, and exits 1; the next run
// removes it and says so once.
TEST(ScriptCutOff, AnOldTextTheSaveCouldNotRemoveIsSaidAndClearedByTheNextRun)
{
    SampleCopy whole;
    ASSERT_EQ(whole.save({}).exit, 0);
    const QMap<QString, QByteArray> saved = whole.files();
    SampleCopy sample;
    const ScriptRun run = sample.save(QStringLiteral("unlink:1:-5"));
    EXPECT_EQ(run.exit, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("saved, but a file it made beside the files could not be removed: \"" + sample.dir.file("Sample/")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith("(Input/output error); the next open of the project removes it\n")) << run.err.toStdString();
    const QMap<QString, QByteArray> left = sample.files();
    EXPECT_EQ(left.size(), saved.size() + 1) << "the old text lies beside its file";
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(left.value(it.key()), it.value()) << it.key().toStdString();

    const ScriptRun next = runScript({"--project", sample.vbp, "--home", AddIn, sample.wizard}, {}, {});
    EXPECT_EQ(next.exit, 0) << next.err.toStdString();
    EXPECT_TRUE(next.err.contains("It was finished: every file holds its new text; 1 file it had made beside them was removed."))
        << next.err.toStdString();
    EXPECT_EQ(next.err.count('\n'), 1) << next.err.toStdString();
    EXPECT_EQ(sample.files(), saved);
    const ScriptRun again = runScript({"--project", sample.vbp, "--home", AddIn, sample.wizard}, {}, {});
    EXPECT_EQ(again.err, QString()) << "said once";
}

// A record cut short to its commit line, no anchor named, in the user's state folder:
// tolvan-script starts, names it once, sets it aside and runs the wizard.
TEST(ScriptCutOff, ARecordWithNoAnchorIsNamedOnceAndTheRunGoesOn)
{
    SampleCopy sample;
    ASSERT_TRUE(vb::stateFolderProblem(true).isEmpty());
    const QString place = vb::recordPlace(sample.dir.file("Tolvan.ini"));
    QFile file(place);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("tolvan save record 2\npid 1\ncommit\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const ScriptRun run = runScript({"--project", sample.vbp, "--home", AddIn, sample.wizard}, {}, {});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.count("it names no file its save was anchored at"), 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("lines ")) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(place + ".left"));
    const ScriptRun again = runScript({"--project", sample.vbp, "--home", AddIn, sample.wizard}, {}, {});
    EXPECT_EQ(again.err, QString()) << "said once";
    QFile::remove(place + ".left");
}

// A wizard that writes `path` with WRITEFILE and prints what it gave.
QByteArray writeFileWizard(const QString &path)
{
    return "CODE{\r\nresult <%=WRITEFILE(\"" + path.toUtf8() + "\", \"new text\")%>\r\n}\r\n";
}

// WRITEFILE gives 1 once the file holds its new text, whatever failed after that (said on
// stderr, as a box would say it), and 0 only with the old file kept; what a failure left
// beside the file goes at the next run, which says what it found.
TEST(ScriptCutOff, WriteFileGivesWhatTheFileHolds)
{
    struct Case {
        const char *what;
        const char *fault;
        const char *faultPath; // "" for the data folder
        bool written;
        const char *said;      // on stderr, "" for nothing
        const char *nextSaid;  // by the next run
    };
    const Case cases[] = {
        {"the folder's flush after the swap fails", "fsync:3:-5", "", true,
         "was written, but the disk did not confirm that every file was replaced: the folder", ""},
        {"the old text beside it cannot be removed", "unlink:1:-13", "", true,
         "was written, but a file it made beside the files could not be removed", "the file it had made beside it was removed"},
        {"the record cannot be removed", "unlink:1:-13", ".tolvan-save", true,
         "could not be removed (Permission denied); the next start of Tolvan or tolvan-script removes it",
         "out.txt\" holds its new text; the record was removed now."},
        {"the swap fails", "renameat2:1:-5", "", false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString out = dir.write("data/out.txt", "old text\r\n");
        const QString wizard = dir.write("wizard.txt", writeFileWizard(out));
        const QString faultPath = *c.faultPath ? QString::fromLatin1(c.faultPath) : dir.file("data");
        const ScriptRun run = runScript({"--home", AddIn, wizard}, QString::fromLatin1(c.fault), faultPath);
        EXPECT_EQ(run.exit, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.written ? "result 1\r\n" : "result 0\r\n") << run.err.toStdString();
        EXPECT_EQ(dir.read("data/out.txt"), c.written ? "new text" : "old text\r\n");
        if (*c.said)
            EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << run.err.toStdString();
        else
            EXPECT_EQ(run.err, QString());
        const QString hello = dir.write("hello.txt", "CODE{\r\nhello\r\n}\r\n");
        const ScriptRun next = runScript({"--home", AddIn, hello}, {}, {});
        EXPECT_EQ(next.exit, 0);
        if (*c.nextSaid)
            EXPECT_TRUE(next.err.contains(QLatin1String(c.nextSaid)) && next.err.count('\n') == 1) << next.err.toStdString();
        else
            EXPECT_EQ(next.err, QString());
        EXPECT_EQ(QDir(dir.file("data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"out.txt"});
        EXPECT_FALSE(QFileInfo::exists(vb::recordPlace(out)));
    }
}

// WRITEFILE onto a symbolic link, killed before or after its swap: the next run settles the
// record it left (the link kept, or the committed new text in its place), leaves nothing
// beside it and never touches where the link led.
TEST(ScriptCutOff, WriteFileOntoALinkKilledIsSettledByTheNextRun)
{
    struct Case {
        const char *what;
        const char *fault;
        bool written;
    };
    const Case cases[] = {
        {"before its new text was named", "linkat:1:9", false},
        {"at the swap, its record committed", "renameat2:1:9", true},
        {"after the swap", "unlink:1:9", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        dir.write("decoy.txt", "the decoy's own\r\n");
        const QString name = dir.file("data/lnk.txt");
        QDir().mkpath(dir.file("data"));
        ASSERT_EQ(::symlink("../decoy.txt", QFile::encodeName(name).constData()), 0);
        const QString wizard = dir.write("wizard.txt", writeFileWizard(name));
        const ScriptRun run = runScript({"--home", AddIn, wizard}, QString::fromLatin1(c.fault), dir.file("data"));
        EXPECT_EQ(run.exit, 128 + SIGKILL) << run.err.toStdString();
        const QString hello = dir.write("hello.txt", "CODE{\r\nhello\r\n}\r\n");
        const ScriptRun next = runScript({"--home", AddIn, hello}, {}, {});
        EXPECT_EQ(next.exit, 0);
        EXPECT_TRUE(next.err.startsWith(name + ": A save was cut off")) << next.err.toStdString();
        EXPECT_EQ(next.err.count('\n'), 1) << next.err.toStdString();
        EXPECT_EQ(QFileInfo(name).isSymLink(), !c.written);
        EXPECT_EQ(dir.read("data/lnk.txt"), c.written ? "new text" : "the decoy's own\r\n");
        EXPECT_EQ(dir.read("decoy.txt"), "the decoy's own\r\n");
        EXPECT_EQ(QDir(dir.file("data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"lnk.txt"});
        EXPECT_TRUE(QDir(vb::stateFolder(false)).entryList({"*.left*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        EXPECT_EQ(runScript({"--home", AddIn, hello}, {}, {}).err, QString()) << "said once";
    }
}

// A private file's new text is never in a file more open than it, not even for a moment:
// every file the save makes beside it is made private.
TEST(ScriptCutOff, TheFilesASaveMakesBesideAPrivateFileArePrivateFromTheStart)
{
    SampleCopy sample;
    for (const char *name : {"modFiles.bas", "modMain.bas", "clsCustomer.cls"})
        QFile::setPermissions(sample.dir.file(QStringLiteral("Sample/") + name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString modes = sample.dir.file("modes.txt");
    const ScriptRun run = runScript({"--project", sample.vbp, "--save", "--home", AddIn, sample.wizard}, {},
                                    sample.dir.file("Sample"), modes);
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    const QStringList made = QString::fromUtf8(sample.dir.read("modes.txt")).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(made.size(), 3) << "three files (the record lies in the user's state folder)";
    for (const QString &line : made)
        EXPECT_EQ(line.section(u' ', 0, 0).toUInt(nullptr, 8) & 077, 0u) << line.toStdString();
    for (const char *name : {"modFiles.bas", "modMain.bas", "clsCustomer.cls"})
        EXPECT_EQ(QFile::permissions(sample.dir.file(QStringLiteral("Sample/") + name)),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

} // namespace
