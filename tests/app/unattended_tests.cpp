// A run that nobody watches (a screenshot, or no screen to show a box on) never waits on a
// box: what a box would say goes to stderr and the run goes on.
#include <vbide/projectfiles.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <save/atomicwrite.h>

#include <childrun.h>
#include <qtprinters.h>
#include <samplecopy.h>
#include <tempdir.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>

using namespace vbide;

namespace {

int killedAtTheSecondSwap(const char *a, const char *b)
{
    static int swaps = 0;
    if (++swaps == 2)
        ::raise(SIGKILL);
    return vb::exchangeNames(a, b);
}

// A save of two changed modules killed between its two swaps: the next open finishes it
// and says so in a box.
void cutOffSave(const QString &vbp)
{
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        VBE vbe;
        if (!loadProjectOrGroup(vbe, vbp))
            ::_exit(8);
        VBProject &project = *vbe.ActiveVBProject();
        for (const char *name : {"modMain", "modFiles"})
            project.VBComponents().Item(QLatin1String(name))->CodeModule()->InsertLines(1, QStringLiteral("' changed"));
        SaveOptions options;
        options.writeCalls = {::write, ::fsync, ::rename, killedAtTheSecondSwap};
        saveProjects({&project}, options);
    });
    EXPECT_EQ(end.signal, SIGKILL);
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("TOLVAN_ADDIN"));
    return env;
}

} // namespace

// Every box the start raises (a save cut off, a file the project names that cannot be
// read, a project that does not open) is said on stderr once; the screenshot is written.
TEST(App, AnUnattendedScreenshotNeverWaitsOnABox)
{
    struct Case {
        const char *what;
        std::function<QString(const testsupport::TempDir &)> project;
        const char *said;
    };
    const Case cases[] = {
        {"a save cut off",
         [](const testsupport::TempDir &dir) {
             const QString vbp = testsupport::copySample(dir);
             cutOffSave(vbp);
             return vbp;
         },
         "Sample.vbp: A save was cut off (process "},
        {"a file the project names that cannot be read",
         [](const testsupport::TempDir &dir) {
             const QString vbp = testsupport::copySample(dir);
             const QString module = dir.file(QStringLiteral("Sample/modMain.bas"));
             EXPECT_TRUE(QFile::remove(module));
             EXPECT_EQ(::mkfifo(QFile::encodeName(module).constData(), 0600), 0);
             return vbp;
         },
         "Cannot read the file 'modMain.bas'"},
        {"a project that does not open",
         [](const testsupport::TempDir &dir) { return dir.file(QStringLiteral("None.vbp")); },
         "None.vbp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString vbp = c.project(dir);
        const QString shot = dir.file(QStringLiteral("shot.png"));
        QProcess p;
        p.setProcessEnvironment(offscreen());
        p.start(QStringLiteral(TOLVAN_APP), {vbp, QStringLiteral("--screenshot"), shot});
        const bool ended = p.waitForFinished(30000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        ASSERT_TRUE(ended) << "the run waits on a box; stderr: " << err.toStdString();
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(err.count(QLatin1String(c.said)), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("tolvan: "))) << err.toStdString();
        EXPECT_FALSE(QImage(shot).isNull());
    }
}

// Without a screen to show a box on and without --screenshot the window runs on; the box
// of the cut-off save is said on stderr instead of waiting for a click nobody can give.
TEST(App, ARunWithoutAScreenSaysItsBoxesOnStderr)
{
    testsupport::TempDir dir;
    const QString vbp = testsupport::copySample(dir);
    cutOffSave(vbp);
    QProcess p;
    p.setProcessEnvironment(offscreen());
    p.start(QStringLiteral(TOLVAN_APP), {vbp});
    ASSERT_TRUE(p.waitForStarted());
    QString err;
    QElapsedTimer clock;
    clock.start();
    while (!err.contains(QStringLiteral("A save was cut off")) && clock.elapsed() < 30000
           && p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        err += QString::fromUtf8(p.readAllStandardError());
    }
    EXPECT_EQ(p.state(), QProcess::Running) << "the window runs on";
    p.kill();
    p.waitForFinished();
    err += QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Sample.vbp: A save was cut off (process "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("It was finished: every file holds its new text"))) << err.toStdString();
}
