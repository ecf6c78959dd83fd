// tolvan-script --save cut off by a kill, or sent SIGTERM, SIGHUP or SIGINT, while it
// replaces the project's files (a preloaded library sends the signal at a chosen system
// call), then run on the project again: the files are one whole set with nothing beside
// them, a signal ends the program with its own code only once every file holds its new
// text, and the next run says once what it found of a save cut off and what it did.
#include "examplewizards.h"

#include <folderfiles.h>
#include <qtprinters.h>
#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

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
    const qsizetype at = run.out.lastIndexOf(QLatin1String("exit "));
    if (at >= 0) {
        run.exit = run.out.mid(at + 5).trimmed().toInt();
        run.out.truncate(at);
    }
    return run;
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
        {"SIGINT (Ctrl+C)", SIGINT, 130},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleCopy sample;
        const ScriptRun run = sample.save(QStringLiteral("renameat2:2:%1").arg(c.signal));
        EXPECT_EQ(run.exit, c.exit) << run.err.toStdString();
        EXPECT_EQ(sample.files(), saved);
    }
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
