// A project save cut off at any step (the process killed), then the project opened again:
// the IDE, tolvan-script and the loader find every file of that save wholly old or wholly
// new, nothing beside them, and say once what they found and did; tolvan-inspect names it
// and changes nothing. A second fault while a file written in place is put back is named,
// never reported as "Nothing was saved".
#include "hostfixture.h"

#include <vbide/vbproject.h>

#include <runtime/prompts.h>
#include <save/batchentry.h>
#include <save/saverecord.h>
#include <runtime/vberror.h>

#include <childrun.h>
#include <countedsteps.h>
#include <folderfiles.h>
#include <qtprinters.h>
#include <scriptedprompts.h>
#include <vberrorof.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vbide;
using testsupport::folderContents;

namespace {

using testsupport::CountedSteps;

// The sample with three modules changed by a wizard and a module added: what a save writes.
void changeAndSave(const QString &vbp, const vb::FileWriteCalls &calls)
{
    VBE vbe;
    if (!loadProjectOrGroup(vbe, vbp))
        ::_exit(8);
    VBProject &project = *vbe.ActiveVBProject();
    for (const char *name : {"modMain", "modFiles", "clsCustomer"})
        project.VBComponents().Item(QLatin1String(name))->CodeModule()->InsertLines(1, QStringLiteral("' changed by a wizard"));
    project.VBComponents().Add(ComponentType::StdModule);
    SaveOptions options;
    options.writeCalls = calls;
    saveProjects({&project}, options);
}

struct CutOffSample {
    testsupport::TempDir dir;
    QString vbp = hosttest::copySample(dir);
    QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));

    // Killed at the numbered step; false when the save ran through first.
    bool cutOffAt(int n)
    {
        CountedSteps::killAtStep(n);
        const testsupport::ChildEnd end = testsupport::runInChild([&] { changeAndSave(vbp, CountedSteps::calls()); });
        EXPECT_TRUE(end.exited || end.signal == SIGKILL);
        return !end.exited;
    }
    QMap<QString, QByteArray> now() const { return folderContents(dir.file("Sample")); }
};

// The folder as a save that ran through leaves it.
QMap<QString, QByteArray> savedSample()
{
    CutOffSample whole;
    EXPECT_FALSE(whole.cutOffAt(0));
    return whole.now();
}

TEST(ProjectCutOff, AKillAtAnyStepOfASaveIsSettledBeforeTheProjectLoads)
{
    const QMap<QString, QByteArray> saved = savedSample();
    ASSERT_NE(saved, CutOffSample().before);
    int steps = 0;
    for (int n = 1; n < 400; ++n) {
        SCOPED_TRACE(n);
        CutOffSample sample;
        if (!sample.cutOffAt(n)) {
            steps = n - 1;
            break;
        }
        const QMap<QString, QByteArray> left = sample.now();
        const QList<LoadMessage> said = finishCutOffSaves(sample.vbp);
        const QMap<QString, QByteArray> after = sample.now();
        EXPECT_TRUE(after == sample.before || after == saved) << "one whole set: " << (said.isEmpty() ? QString() : said[0].text).toStdString() << " " << QStringList(after.keys()).join(u' ').toStdString();
        EXPECT_LE(said.size(), 1);
        if (left.size() > std::max(sample.before.size(), saved.size())) {
            EXPECT_EQ(said.size(), 1) << "what was left beside the files is said";
        }
        for (const LoadMessage &m : said)
            EXPECT_EQ(m.file, sample.vbp);
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, sample.vbp));
        EXPECT_TRUE(vbe.loadMessages.isEmpty()) << vbe.loadMessages.value(0).toString().toStdString();
    }
    EXPECT_GT(steps, 20);
}

// The sample with second names for modMain.bas and modFiles.bas: the save writes those two
// in place, their old texts copied aside first.
struct LinkedSample : CutOffSample {
    LinkedSample()
    {
        for (const char *name : {"modMain", "modFiles"}) {
            const QByteArray file = QFile::encodeName(dir.file(QStringLiteral("Sample/%1.bas").arg(name)));
            EXPECT_EQ(::link(file.constData(), QByteArray(file).replace(".bas", "2.bas").constData()), 0);
        }
        before = now();
    }
};

QStringList stateFolderFiles()
{
    QStringList files;
    QDirIterator it(vb::stateFolder(false), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The save's removal of the old texts it swapped aside is refused (EIO): the save says
// so, the files holding their new text; the record stays, and the next open of the
// project removes what is left, saying so once.
int refusingSideRemoval(const char *path)
{
    const char *name = std::strrchr(path, '/');
    if (name && std::strstr(name, ".tmp")) {
        errno = EIO;
        return -1;
    }
    return ::unlink(path);
}

TEST(ProjectCutOff, OldTextsASaveCouldNotRemoveAreSaidAndClearedByTheNextOpen)
{
    const QMap<QString, QByteArray> saved = savedSample();
    CutOffSample sample;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, sample.vbp));
    VBProject &project = *vbe.ActiveVBProject();
    for (const char *name : {"modMain", "modFiles", "clsCustomer"})
        project.VBComponents().Item(QLatin1String(name))->CodeModule()->InsertLines(1, QStringLiteral("' changed by a wizard"));
    project.VBComponents().Add(ComponentType::StdModule);
    SaveOptions options;
    options.writeCalls = vb::systemWriteCalls();
    options.writeCalls.unlink = refusingSideRemoval;
    const SaveResult result = saveProjects({&project}, options);
    ASSERT_EQ(result.afterwards.size(), 1);
    EXPECT_TRUE(result.afterwards[0].contains("files it made beside the files could not be removed")
                && result.afterwards[0].contains("(Input/output error)")
                && result.afterwards[0].endsWith("the next open of the project removes them"))
        << result.afterwards[0].toStdString();
    const QMap<QString, QByteArray> left = sample.now();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(left.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_GT(left.size(), saved.size()) << "the old texts lie beside the files";

    const QList<LoadMessage> said = finishCutOffSaves(sample.vbp);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].text.contains("It was finished: every file holds its new text;")
                && said[0].text.contains("it had made beside them were removed"))
        << said[0].text.toStdString();
    EXPECT_EQ(sample.now(), saved);
    EXPECT_TRUE(finishCutOffSaves(sample.vbp).isEmpty()) << "said once";
}

TEST(ProjectCutOff, ASaveWritingInPlaceKilledAfterAnyWriteIsSettledAndToldTruly)
{
    LinkedSample whole;
    ASSERT_FALSE(whole.cutOffAt(0));
    const QMap<QString, QByteArray> saved = whole.now();
    ASSERT_NE(saved, whole.before);
    ASSERT_EQ(saved.value("modMain2.bas"), saved.value("modMain.bas")) << "written in place";
    const QStringList otherRecords = stateFolderFiles();
    int steps = 0;
    for (int n = 1; n < 400; ++n) {
        SCOPED_TRACE(n);
        LinkedSample sample;
        if (!sample.cutOffAt(n)) {
            steps = n - 1;
            break;
        }
        const QList<LoadMessage> described = cutOffSaves(sample.vbp);
        const QList<LoadMessage> said = finishCutOffSaves(sample.vbp);
        const QMap<QString, QByteArray> after = sample.now();
        ASSERT_LE(said.size(), 1);
        const QString text = said.isEmpty() ? QString() : said[0].text;
        EXPECT_TRUE(after == sample.before || after == saved) << "one whole set: " << text.toStdString();
        EXPECT_EQ(stateFolderFiles(), otherRecords) << "nothing of the save left in the state folder";
        EXPECT_FALSE(text.contains("another program")) << text.toStdString();
        for (const LoadMessage &m : described)
            EXPECT_FALSE(m.text.contains("another program")) << m.text.toStdString();
        if (!text.isEmpty()) {
            const bool fresh = after == saved;
            // Every file, or the one file a save cut off early had named.
            const QRegularExpression whole(QStringLiteral("[:;] (every file|\"[^\"]+\") holds its %1 text[;.]")
                                               .arg(fresh ? "new" : "old"));
            EXPECT_TRUE(text.contains(whole)) << text.toStdString();
        }
    }
    EXPECT_GT(steps, 20);
}

// The second swap never comes: one file holds its new text, the others their old.
int g_swaps = 0;

int killedAtTheSecondSwap(const char *a, const char *b)
{
    if (++g_swaps == 2)
        ::raise(SIGKILL);
    return vb::exchangeNames(a, b);
}

void cutOffAtTheSecondSwap(const QString &vbp)
{
    g_swaps = 0;
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        changeAndSave(vbp, {::write, ::fsync, ::rename, killedAtTheSecondSwap});
    });
    EXPECT_EQ(end.signal, SIGKILL);
}

// The IDE's File > Open settles it before the project is read, and says so once: in a
// message, in the Immediate window and on the status bar.
TEST(ProjectCutOff, TheIdeFinishesACutOffSaveWhenItOpensTheProjectAndSaysSoOnce)
{
    const QMap<QString, QByteArray> saved = savedSample();
    CutOffSample sample;
    cutOffAtTheSecondSwap(sample.vbp);
    hosttest::Host h(QString{});
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        ASSERT_TRUE(h.window.openProject(sample.vbp));
        ASSERT_EQ(prompts.records().size(), 1);
        const QString text = prompts.records()[0].text;
        EXPECT_TRUE(text.startsWith(sample.vbp + ": A save was cut off (process ")) << text.toStdString();
        EXPECT_TRUE(text.contains(" after 1 of its 5 files held their new text. It was finished: every file holds its new text;"))
            << text.toStdString();
        EXPECT_TRUE(h.window.immediateWindow()->toPlainText().contains(text));
        EXPECT_EQ(h.window.statusBar()->currentMessage(),
                  "Opened Sample.vbp; what a save cut off earlier left was put right (see the Immediate window).");
    }
    EXPECT_EQ(sample.now(), saved);
    ASSERT_NE(h.vbe.ActiveVBProject(), nullptr);
    EXPECT_NE(h.vbe.ActiveVBProject()->VBComponents().find(QStringLiteral("Module1")), nullptr) << "the saved project was read";
    testsupport::ScriptedPrompts none; // any message fails the test
    ASSERT_TRUE(h.window.openProject(sample.vbp));
    EXPECT_EQ(h.window.statusBar()->currentMessage(), "Opened Sample.vbp.");
}

// A file system that can neither swap names nor link: the original is moved aside, and
// the kill comes before the new project file takes its name, so none is there.
int cannotSwap(const char *, const char *)
{
    errno = EINVAL;
    return -1;
}

int cannotLink(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

int killedBeforeTheProjectFileIsInPlace(const char *from, const char *to)
{
    if (QByteArray(to).endsWith("/Sample.vbp"))
        ::raise(SIGKILL);
    return ::rename(from, to);
}

// With a project open, File > Open of a project whose save a kill cut off settles it
// first, even when the cut left no project file at its name; a save that is still running
// in another program is said once, in the Immediate window, and put right by nobody.
TEST(ProjectCutOff, OpeningOverAnOpenProjectSettlesTheSaveOrSaysOnceThatItRuns)
{
    const QMap<QString, QByteArray> saved = savedSample();
    testsupport::TempDir other;
    hosttest::Host h(hosttest::copySample(other));
    {
        CutOffSample sample;
        vb::FileWriteCalls calls = vb::systemWriteCalls();
        calls.exchange = cannotSwap;
        calls.link = cannotLink;
        calls.rename = killedBeforeTheProjectFileIsInPlace;
        EXPECT_EQ(testsupport::runInChild([&] { changeAndSave(sample.vbp, calls); }).signal, SIGKILL);
        ASSERT_FALSE(QFileInfo::exists(sample.vbp));
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        ASSERT_TRUE(h.window.openProject(sample.vbp));
        ASSERT_EQ(prompts.records().size(), 1);
        EXPECT_TRUE(prompts.records()[0].text.contains("It was finished")) << prompts.records()[0].text.toStdString();
        EXPECT_EQ(sample.now(), saved);
    }
    {
        CutOffSample sample;
        cutOffAtTheSecondSwap(sample.vbp);
        // A lock on the record, as the save that writes it holds one.
        const int held = ::open(QFile::encodeName(vb::recordPlace(sample.vbp)).constData(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        const QMap<QString, QByteArray> left = sample.now();
        testsupport::ScriptedPrompts none; // any message fails the test
        ASSERT_TRUE(h.window.openProject(sample.vbp));
        const QString shown = h.window.immediateWindow()->toPlainText();
        EXPECT_EQ(shown.count("A save of these files is running in another program"), 1) << shown.toStdString();
        EXPECT_EQ(h.window.statusBar()->currentMessage(), "Opened Sample.vbp.");
        EXPECT_EQ(sample.now(), left);
        ::close(held);
    }
}

// What tolvan-inspect says on stderr of a project; it must end well.
QString inspectErrors(const QString &vbp)
{
    QProcess p;
    p.start(QStringLiteral(TOLVAN_INSPECT), {vbp});
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("tolvan-inspect did not end well: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardError());
}

TEST(ProjectCutOff, InspectNamesACutOffSaveAndChangesNothing)
{
    CutOffSample sample;
    cutOffAtTheSecondSwap(sample.vbp);
    // Records earlier tests of this process left (their folders gone) would be named too.
    for (const QString &place : vb::recordsInStateFolder()) {
        if (place != vb::recordPlace(sample.vbp))
            QFile::remove(place);
    }
    const QMap<QString, QByteArray> left = sample.now();
    const QString err = inspectErrors(sample.vbp);
    EXPECT_TRUE(err.startsWith(sample.vbp + ": A save was cut off (process ")) << err.toStdString();
    EXPECT_TRUE(err.contains(" after 1 of its 5 files held their new text; ")) << err.toStdString();
    EXPECT_TRUE(err.contains("(record \"" + vb::recordPlace(sample.vbp) + "\")")) << err.toStdString();
    EXPECT_TRUE(err.endsWith("Opening the project in Tolvan or tolvan-script finishes it.\n")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1);
    EXPECT_EQ(sample.now(), left);
}

TEST(ProjectCutOff, InspectNamesARecordItCannotTakeOnce)
{
    CutOffSample sample;
    for (const QString &place : vb::recordsInStateFolder())
        QFile::remove(place);
    // A pipe where the project's record would lie: both the look at every record and the
    // project's own look find it.
    const QString place = vb::recordPlace(sample.vbp);
    const QString saves = QFileInfo(place).absolutePath();
    QDir().mkpath(saves);
    for (const QString &folder : {saves, QFileInfo(saves).absolutePath()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
    const QMap<QString, QByteArray> left = sample.now();
    const QString err = inspectErrors(sample.vbp);
    EXPECT_EQ(err.count("it is not a regular file"), 1) << err.toStdString();
    EXPECT_EQ(sample.now(), left);
    QFile::remove(place);
}

// Every file below the folder with its bytes and inode.
QMap<QString, QString> heldWithInodes(const QString &folder)
{
    QMap<QString, QString> held;
    const QMap<QString, QByteArray> files = folderContents(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        struct stat info {};
        ::lstat(QFile::encodeName(folder + u'/' + it.key()).constData(), &info);
        held.insert(it.key(), QString::fromLatin1(it.value().toHex()) + u' ' + QString::number(quint64(info.st_ino)));
    }
    return held;
}

QByteArray inodeOf(const QString &path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return QByteArray::number(quint64(info.st_ino));
}

// A record at the project's place, committed, whose project file's new text names a module
// in a folder beside the project that the project on disk does not name, and the module's
// new text: that text does not hold the sum the record gives, or is a link to a file
// there. tolvan-inspect and two opens name the record once, and every file outside the
// project (and in it) stays as it was.
TEST(ProjectCutOff, ARecordWhoseProjectTextIsNotAsItGivesItMovesNoFileOutside)
{
    struct Case {
        const char *what;
        bool link;       // the new text is a link to a file outside naming the module
        bool rightSum;   // the module's old sum is right
    };
    const Case cases[] = {
        {"a new text without its sum, the module's old sum wrong", false, false},
        {"a new text without its sum, the module's old sum right", false, true},
        {"a new text that is a link to a file outside", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString vbp = hosttest::copySample(dir);
        for (const QString &place : vb::recordsInStateFolder())
            QFile::remove(place);
        const QByteArray project = dir.read("Sample/Sample.vbp");
        const QByteArray crafted = QByteArray(project).replace("Type=Exe\r\n", "Type=Exe\r\nModule=V; ../d/victim.bas\r\n");
        const QString victim = dir.write("d/victim.bas", "Attribute VB_Name = \"V\"\r\n' the user's\r\n");
        const QString victimNew = dir.write("d/victim.bas.tmpabc", "Attribute VB_Name = \"V\"\r\n' crafted\r\n");
        QString fresh = dir.write("Sample/Sample.vbp.tmpabc123", crafted);
        QByteArray freshSum = vb::contentSum("' other bytes\r\n");
        if (c.link) {
            const QString planted = dir.write("d/planted.vbp", crafted);
            QFile::remove(fresh);
            fresh = dir.file("Sample/Sample.vbp.tmplnk1");
            ASSERT_EQ(::symlink(QFile::encodeName(planted).constData(), QFile::encodeName(fresh).constData()), 0);
            freshSum = vb::contentSum(crafted);
        }
        const QByteArray text = vb::recordHeader() + vb::anchorLine(vbp) + "file 0 replace " + QFile::encodeName(vbp) + ' '
                                + inodeOf(vbp) + ' ' + vb::contentSum(project) + "\nnew 0 " + QFile::encodeName(fresh) + ' '
                                + inodeOf(c.link ? dir.file("d/planted.vbp") : fresh) + ' ' + freshSum + "\nfile 1 replace "
                                + QFile::encodeName(victim) + ' ' + inodeOf(victim) + ' '
                                + vb::contentSum(c.rightSum ? dir.read("d/victim.bas") : QByteArray("x")) + "\nnew 1 "
                                + QFile::encodeName(victimNew) + ' ' + inodeOf(victimNew) + ' '
                                + vb::contentSum(dir.read("d/victim.bas.tmpabc")) + "\ncommit\n";
        ASSERT_TRUE(vb::stateFolderProblem(true).isEmpty());
        {
            QFile record(vb::recordPlace(vbp));
            ASSERT_TRUE(record.open(QIODevice::WriteOnly) && record.write(text) == text.size());
            record.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        const QMap<QString, QString> held = heldWithInodes(dir.path());

        const QString err = inspectErrors(vbp);
        EXPECT_EQ(err.count("which its project does not name"), 1) << err.toStdString();
        EXPECT_FALSE(err.contains("finishes it")) << err.toStdString();
        EXPECT_EQ(heldWithInodes(dir.path()), held);
        const QList<LoadMessage> said = finishCutOffSaves(vbp);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].text.contains("none of the files it names touched")) << said[0].text.toStdString();
        EXPECT_TRUE(finishCutOffSaves(vbp).isEmpty()) << "said once";
        EXPECT_EQ(heldWithInodes(dir.path()), held);
        QFile::remove(vb::recordPlace(vbp) + ".left");
    }
}

// A record cut short to its commit line, no anchor named: tolvan-inspect names it once and
// ends well; the look a start makes (the IDE's and tolvan-script's) names it once and sets
// it aside; the IDE's open of a project whose record it is does the same.
TEST(ProjectCutOff, ARecordWithNoAnchorIsNamedOnceByEveryProgram)
{
    CutOffSample sample;
    for (const QString &place : vb::recordsInStateFolder())
        QFile::remove(place);
    ASSERT_TRUE(vb::stateFolderProblem(true).isEmpty());
    const QByteArray cutShort = "tolvan save record 2\npid 1\ncommit\n";
    auto lay = [&](const QString &place) {
        QFile file(place);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(cutShort) == cutShort.size());
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(place).constData(), 0600), 0);
    };
    const QString lone = vb::recordPlace(sample.dir.file("Tolvan.ini"));
    lay(lone);
    const QString err = inspectErrors(sample.vbp);
    EXPECT_EQ(err.count("it names no file its save was anchored at"), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(lone)) << err.toStdString();

    const QStringList atStart = finishEveryCutOffWrite();
    ASSERT_EQ(atStart.size(), 1) << atStart.join('\n').toStdString();
    EXPECT_TRUE(atStart[0].contains("it names no file its save was anchored at")) << atStart[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(lone + ".left"));
    EXPECT_TRUE(finishEveryCutOffWrite().isEmpty()) << "said once";

    lay(vb::recordPlace(sample.vbp));
    hosttest::Host h(QString{});
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    ASSERT_TRUE(h.window.openProject(sample.vbp));
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.records()[0].text.contains("it names no file its save was anchored at"))
        << prompts.records()[0].text.toStdString();
    EXPECT_EQ(sample.now(), sample.before);
    QFile::remove(lone + ".left");
    QFile::remove(vb::recordPlace(sample.vbp) + ".left");
}

// Every truncation of modMain.bas itself fails: its new text goes in whole but the file
// cannot be cut to it, nor, once the old text is written back, to that.
int failingTruncationOfMain(int fd, off_t size)
{
    if (QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)).endsWith(QLatin1String("/modMain.bas"))) {
        errno = EIO;
        return -1;
    }
    return ::ftruncate(fd, size);
}

TEST(ProjectCutOff, AFileWrittenInPlaceThatCannotBePutBackIsNamedWithWhereItsOldTextIs)
{
    testsupport::TempDir dir;
    const QString vbp = hosttest::copySample(dir);
    const QString main = dir.file("Sample/modMain.bas");
    ASSERT_EQ(::link(QFile::encodeName(main).constData(), QFile::encodeName(dir.file("Sample/modMain2.bas")).constData()), 0);
    const QByteArray old = dir.read("Sample/modMain.bas");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
    VBProject &project = *vbe.ActiveVBProject();
    project.VBComponents().Item(QStringLiteral("modMain"))->CodeModule()->InsertLines(1, QStringLiteral("' a wizard's line"));
    project.VBComponents().Item(QStringLiteral("modFiles"))->CodeModule()->InsertLines(1, QStringLiteral("' a wizard's line"));
    SaveOptions options;
    options.writeCalls.ftruncate = failingTruncationOfMain;

    const vb::VbError e = testsupport::raisedError([&] { saveProjects({&project}, options); });
    EXPECT_FALSE(e.description().contains("Nothing was saved")) << e.what();
    EXPECT_TRUE(e.description().startsWith("Saved only in part: ")) << e.what();
    const QString putBack = "the old \"" + main + "\" could not be put back (Input/output error): it is kept as \"";
    ASSERT_TRUE(e.description().contains(putBack)) << e.what();
    const QString kept = e.description().section(putBack, 1).section(u'"', 0, 0);
    EXPECT_EQ(QFile(kept).exists() ? dir.read("Sample/" + QFileInfo(kept).fileName()) : QByteArray(), old);
    EXPECT_NE(dir.read("Sample/modMain.bas"), old) << "it holds neither text";
    EXPECT_EQ(dir.read("Sample/modMain2.bas"), dir.read("Sample/modMain.bas"));
    EXPECT_FALSE(dir.read("Sample/modFiles.bas").contains("' a wizard's line")) << "the other file was put back";
}

} // namespace
