// A batch write cut off at every step of its way (the process killed), then the next
// open of its files: every file holds its old text or every file its new one, nothing
// is left beside them, and what was found and done is said once. Signals that would end
// the program wait until the replacing ends; a save still running in another process is
// left alone.
#include <save/atomicwrite.h>
#include <save/saverecord.h>
#include <save/saverecovery.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <childrun.h>
#include <countedsteps.h>
#include <qtprinters.h>
#include <folderfiles.h>
#include <namedlines.h>
#include <tempdir.h>
#include <vberrorof.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;
using testsupport::folderContents;

namespace {

using testsupport::CountedSteps;

const FileWriteCalls kCounted = CountedSteps::calls();

FileWriteCalls counted(int (*exchange)(const char *, const char *), int (*link)(const char *, const char *))
{
    FileWriteCalls calls = kCounted;
    calls.exchange = exchange;
    calls.link = link;
    return calls;
}

using testsupport::namedLines;

QByteArray projectNaming(const QStringList &names)
{
    return "Type=Exe\r\n" + names.join("\r\n").toUtf8() + "\r\n";
}

bool recordLeft(const QString &anchor) { return QFile::exists(recordPlace(anchor)); }

// A project's files as a save finds them: three modules to rewrite (one grows, one
// shrinks, one keeps its size), one new, and the project file the record is kept for.
struct SavedFiles {
    testsupport::TempDir dir;
    QString anchor;
    const QStringList names{"modMain.bas", "modFiles.bas", "clsCustomer.cls", "modNew.bas"};
    QMap<QString, QByteArray> oldText;
    QMap<QString, QByteArray> newText;
    QString secondName; // a hard link to modFiles.bas, when it has one

    explicit SavedFiles(bool hardLink)
    {
        anchor = dir.write("Sample.vbp", projectNaming(names));
        oldText = {{"modMain.bas", "Attribute VB_Name = \"modMain\"\r\n' old\r\n"},
                   {"modFiles.bas", "Attribute VB_Name = \"modFiles\"\r\n' old, with a long tail of text\r\n"},
                   {"clsCustomer.cls", "VERSION 1.0 CLASS\r\n' old!\r\n"}};
        newText = {{"modMain.bas", "Attribute VB_Name = \"modMain\"\r\n' new, and longer than before\r\n"},
                   {"modFiles.bas", "Attribute VB_Name = \"modFiles\"\r\n' new\r\n"},
                   {"clsCustomer.cls", "VERSION 1.0 CLASS\r\n' new!\r\n"},
                   {"modNew.bas", "Attribute VB_Name = \"modNew\"\r\n"}};
        for (auto it = oldText.cbegin(); it != oldText.cend(); ++it)
            dir.write(it.key(), it.value());
        if (hardLink) {
            secondName = dir.file("modFiles2.bas");
            ::link(QFile::encodeName(dir.file("modFiles.bas")).constData(), QFile::encodeName(secondName).constData());
        }
    }

    void save(const FileWriteCalls &calls) const
    {
        FileBatch batch(calls);
        batch.recordBeside(anchor, namedLines);
        for (const QString &name : names)
            batch.stage(dir.file(name), newText[name]);
        batch.commit();
    }

    // The folder as it must be after a save that ended: the old files or the new ones, nothing else.
    QMap<QString, QByteArray> whole(bool saved) const
    {
        QMap<QString, QByteArray> files = saved ? newText : oldText;
        files.insert("Sample.vbp", projectNaming(names));
        if (!secondName.isEmpty())
            files.insert("modFiles2.bas", files["modFiles.bas"]);
        return files;
    }
};

struct Way {
    const char *what;
    FileWriteCalls calls;
    bool hardLink;
};

const Way kWays[] = {
    {"the files swapped", kCounted, false},
    {"no swap: each original linked aside", counted(CountedSteps::noExchange, CountedSteps::link), false},
    {"no swap and no links: each original moved aside", counted(CountedSteps::noExchange, CountedSteps::noLink), false},
    {"a file with a second name, written in place", kCounted, true},
};

TEST(CutOffSave, AKillAtAnyStepLeavesOneWholeSetOnceTheFilesAreOpenedAgain)
{
    for (const Way &way : kWays) {
        SCOPED_TRACE(way.what);
        int steps = 0;
        for (int n = 1; n < 500; ++n) {
            SCOPED_TRACE(n);
            const SavedFiles files(way.hardLink);
            CountedSteps::killAtStep(n);
            const testsupport::ChildEnd end = testsupport::runInChild([&] { files.save(way.calls); });
            const QMap<QString, QByteArray> left = folderContents(files.dir.path());
            if (end.exited) {
                EXPECT_EQ(end.code, 0);
                EXPECT_EQ(left, files.whole(true)) << "a save that ran through";
                steps = n - 1;
                break;
            }
            ASSERT_EQ(end.signal, SIGKILL);

            const QStringList described = describeCutOffSaves(files.anchor, namedLines);
            EXPECT_LE(described.size(), 1) << described.join('\n').toStdString();
            EXPECT_EQ(folderContents(files.dir.path()), left) << "describing changes nothing";

            const qsizetype count = left.size() + (recordLeft(files.anchor) ? 1 : 0);
            // A save cut off once its record named the project is said, whatever it left.
            QFile record(recordPlace(files.anchor));
            const bool named = record.open(QIODevice::ReadOnly) && record.readAll().contains("\nanchor ");
            const QStringList said = finishCutOffSaves(files.anchor, namedLines);
            const QMap<QString, QByteArray> after = folderContents(files.dir.path());
            const bool saved = after.value("modNew.bas") == files.newText["modNew.bas"];
            EXPECT_EQ(after, files.whole(saved)) << said.join('\n').toStdString();
            EXPECT_FALSE(recordLeft(files.anchor));
            const bool leftBeside = count > files.whole(false).size() + 1 || count > files.whole(true).size();
            EXPECT_EQ(said.size(), leftBeside || named ? 1 : 0) << said.join('\n').toStdString();
            if (!said.isEmpty()) {
                EXPECT_TRUE(said.first().startsWith("A save was cut off")) << said.first().toStdString();
                EXPECT_EQ(described.size(), 1) << "the same record was named before";
            }
            EXPECT_TRUE(finishCutOffSaves(files.anchor, namedLines).isEmpty()) << "said once";
        }
        EXPECT_GT(steps, 20) << "the save's steps were counted";
    }
}

// The second swap never comes: one file holds its new text, three their old. The open
// names it without a change, then finishes the save: the text had been written and flushed.
int g_swaps = 0;

int killedAtTheSecondSwap(const char *a, const char *b)
{
    if (++g_swaps == 2)
        ::raise(SIGKILL);
    return exchangeNames(a, b);
}

TEST(CutOffSave, ASaveCutOffWhileItReplacedItsFilesIsNamedThenFinished)
{
    const SavedFiles files(false);
    g_swaps = 0;
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        files.save({::write, ::fsync, ::rename, killedAtTheSecondSwap});
    });
    ASSERT_EQ(end.signal, SIGKILL);
    const QMap<QString, QByteArray> left = folderContents(files.dir.path());
    EXPECT_EQ(left.size(), 4 + 4) << "4 files beside the 4 there were";
    EXPECT_TRUE(recordLeft(files.anchor));

    const QStringList described = describeCutOffSaves(files.anchor, namedLines);
    ASSERT_EQ(described.size(), 1);
    EXPECT_TRUE(described[0].contains("after 1 of its 4 files held their new text; 4 files it made lie beside them"))
        << described[0].toStdString();
    EXPECT_TRUE(described[0].contains(recordPlace(files.anchor))) << described[0].toStdString();
    EXPECT_TRUE(described[0].endsWith("Opening the project in Tolvan or tolvan-script finishes it."));
    EXPECT_EQ(folderContents(files.dir.path()), left);

    const QStringList said = finishCutOffSaves(files.anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0], (QStringLiteral("A save was cut off (process %1) after 1 of its 4 files held their new text. "
                                                "It was finished: every file holds its new text; 3 files it had made beside "
                                                "them were removed.").arg(end.pid)));
    EXPECT_EQ(folderContents(files.dir.path()), files.whole(true));
}

// A save of a group keeps its record beside each project's file: opening either project
// settles the whole save and takes away both records.
TEST(CutOffSave, ASaveOfTwoProjectsIsSettledByOpeningEitherOfThem)
{
    for (const char *opened : {"One/One.vbp", "Two/Two.vbp"}) {
        SCOPED_TRACE(opened);
        testsupport::TempDir dir;
        const QString one = dir.write("One/One.vbp", projectNaming({"modA.bas"}));
        const QString two = dir.write("Two/Two.vbp", projectNaming({"modB.bas", "modC.bas"}));
        const QString a = dir.write("One/modA.bas", "' a, old\r\n");
        const QString b = dir.write("Two/modB.bas", "' b, old\r\n");
        const QString c = dir.write("Two/modC.bas", "' c, old\r\n");
        g_swaps = 0;
        const testsupport::ChildEnd end = testsupport::runInChild([&] {
            FileBatch batch({::write, ::fsync, ::rename, killedAtTheSecondSwap});
            batch.recordBeside(one, namedLines);
            batch.stage(a, "' a, new\r\n");
            batch.recordBeside(two, namedLines);
            batch.stage(b, "' b, new\r\n");
            batch.stage(c, "' c, new\r\n");
            batch.commit();
        });
        ASSERT_EQ(end.signal, SIGKILL);
        ASSERT_TRUE(recordLeft(one) && recordLeft(two));
        const QStringList said = finishCutOffSaves(dir.file(opened), namedLines);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains("after 1 of its 3 files held their new text. It was finished")) << said[0].toStdString();
        EXPECT_FALSE(recordLeft(one) || recordLeft(two));
        EXPECT_EQ(folderContents(dir.file("One")), (QMap<QString, QByteArray>{{"One.vbp", projectNaming({"modA.bas"})}, {"modA.bas", "' a, new\r\n"}}));
        EXPECT_EQ(folderContents(dir.file("Two")), (QMap<QString, QByteArray>{{"Two.vbp", projectNaming({"modB.bas", "modC.bas"})},
                                                                             {"modB.bas", "' b, new\r\n"},
                                                                             {"modC.bas", "' c, new\r\n"}}));
    }
}

// Names at the system's limit: the files a save makes beside them have shortened names,
// which the next open still takes for the save's own.
TEST(CutOffSave, ASaveOfNamesAtTheSystemsLimitIsSettled)
{
    testsupport::TempDir dir;
    const QString names[] = {QString(251, u'm') + ".bas", QString(u'\u00df').repeated(125) + "m.bas"};
    const QString anchor = dir.write("P.vbp", projectNaming({names[0], names[1]}));
    QMap<QString, QByteArray> saved{{"P.vbp", projectNaming({names[0], names[1]})}};
    for (const QString &name : names) {
        dir.write(name, "' old\r\n");
        saved.insert(name, "' new\r\n");
    }
    g_swaps = 0;
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        FileBatch batch({::write, ::fsync, ::rename, killedAtTheSecondSwap});
        batch.recordBeside(anchor, namedLines);
        for (const QString &name : names)
            batch.stage(dir.file(name), "' new\r\n");
        batch.commit();
    });
    ASSERT_EQ(end.signal, SIGKILL);
    const QStringList said = finishCutOffSaves(anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("It was finished: every file holds its new text")) << said[0].toStdString();
    EXPECT_EQ(folderContents(dir.path()), saved);
}

// A save killed while it stages leaves every file old; the next save of the same
// project clears away what it left, says so, and saves nothing until asked again.
TEST(CutOffSave, TheNextSaveClearsAwayWhatACutOffOneLeftAndAsksForALook)
{
    const SavedFiles files(false);
    // The record begun (3 steps), the four files written and flushed (8), the first two
    // named beside their targets (4): killed as the third is named.
    CountedSteps::killAtStep(16);
    ASSERT_EQ(testsupport::runInChild([&] { files.save(kCounted); }).signal, SIGKILL);
    ASSERT_GT(folderContents(files.dir.path()).size(), files.whole(false).size());
    {
        FileBatch batch;
        const VbError e = testsupport::raisedError([&] { batch.recordBeside(files.anchor, namedLines); });
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains("before it replaced any file. It was cleared away: every file holds its old text"))
            << e.what();
        EXPECT_TRUE(e.description().endsWith("Look at the files again before saving over them.")) << e.what();
        EXPECT_EQ(folderContents(files.dir.path()).size(), files.whole(false).size()) << "nothing beside the files";
    }
    FileBatch again;
    again.recordBeside(files.anchor, namedLines);
    again.stage(files.dir.file("modMain.bas"), "' saved\r\n");
    again.commit();
    QMap<QString, QByteArray> want = files.whole(false);
    want["modMain.bas"] = "' saved\r\n";
    EXPECT_EQ(folderContents(files.dir.path()), want);
}

// One file written alone (settings, notes, the library): a kill at any step leaves it
// whole, and the next write of it clears away what the cut-off one left.
TEST(CutOffSave, ALoneWriteCutOffLeavesItsFileWholeAndTheNextWriteCleansUp)
{
    for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE(n);
        testsupport::TempDir dir;
        const QString ini = dir.write("Tolvan.ini", "[Settings]\r\nDisplayOnConnect=0\r\n");
        CountedSteps::killAtStep(n);
        const testsupport::ChildEnd end = testsupport::runInChild([&] {
            writeFileAtomic(ini, "[Settings]\r\nDisplayOnConnect=1\r\n", kCounted);
        });
        const QByteArray now = dir.read("Tolvan.ini");
        EXPECT_TRUE(now == "[Settings]\r\nDisplayOnConnect=0\r\n" || now == "[Settings]\r\nDisplayOnConnect=1\r\n");
        writeFileAtomic(ini, "[Settings]\r\nDisplayOnConnect=2\r\n");
        EXPECT_EQ(folderContents(dir.path()), (QMap<QString, QByteArray>{{"Tolvan.ini", "[Settings]\r\nDisplayOnConnect=2\r\n"}}));
        if (end.exited)
            break;
    }
}

// A write that replaces a symbolic link with a regular file (WRITEFILE), killed at any step:
// the next start settles its record (never sets it aside), the name holds the link as it
// was or the new text, nothing is left beside it, and where the link led is never touched.
TEST(CutOffSave, AWriteReplacingALinkCutOffAtAnyStepIsSettledByTheNextStart)
{
    const FileWriteCalls ways[] = {kCounted, counted(CountedSteps::noExchange, CountedSteps::link),
                                   counted(CountedSteps::noExchange, CountedSteps::noLink)};
    for (const FileWriteCalls &calls : ways) {
        SCOPED_TRACE(&calls - ways);
        int steps = 0;
        for (int n = 1; n < 100; ++n) {
            SCOPED_TRACE(n);
            testsupport::TempDir dir;
            const QString decoy = dir.write("out/decoy.txt", "the decoy's own\r\n");
            dir.write("in/keep.txt", "kept\r\n");
            const QString name = dir.file("in/lnk.txt");
            ASSERT_EQ(::symlink("../out/decoy.txt", QFile::encodeName(name).constData()), 0);
            const auto setAside = [] { return QDir(stateFolder(true)).entryList({"*.left*"}, QDir::AllEntries | QDir::Hidden).size(); };
            const qsizetype asideBefore = setAside();
            CountedSteps::killAtStep(n);
            const testsupport::ChildEnd end = testsupport::runInChild([&] {
                FileBatch batch(calls);
                batch.stage(name, "new text\r\n", LinkAtName::Replaced);
                batch.commit();
            });
            const auto ours = [&](const QString &anchor) { return anchor.startsWith(dir.path()); };
            const QStringList said = finishEveryCutOffSave({}, ours);
            EXPECT_LE(said.size(), 1);
            for (const QString &text : said)
                EXPECT_FALSE(text.contains("left as it is") || text.contains("could not")) << text.toStdString();
            const QFileInfo at(name);
            if (at.isSymLink())
                EXPECT_EQ(at.symLinkTarget(), decoy) << said.join('\n').toStdString();
            else
                EXPECT_EQ(dir.read("in/lnk.txt"), "new text\r\n") << said.join('\n').toStdString();
            EXPECT_EQ(QDir(dir.file("in")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      (QStringList{"keep.txt", "lnk.txt"}))
                << said.join('\n').toStdString();
            EXPECT_EQ(folderContents(dir.file("out")), (QMap<QString, QByteArray>{{"decoy.txt", "the decoy's own\r\n"}}));
            EXPECT_FALSE(recordLeft(name));
            EXPECT_EQ(setAside(), asideBefore) << "no record set aside";
            EXPECT_TRUE(finishEveryCutOffSave({}, ours).isEmpty()) << "said once";
            if (end.exited) {
                EXPECT_EQ(end.code, 0);
                EXPECT_FALSE(at.isSymLink()) << "a write that ran through";
                steps = n - 1;
                break;
            }
        }
        EXPECT_GT(steps, 5) << "the write's steps were counted";
    }
}

// The same, settled by the next write of that name rather than by a start: the write
// that follows finds the link's record finished (a regular file in its place) and replaces
// that file.
TEST(CutOffSave, AWriteReplacingALinkCutOffAtItsSwapIsSettledByTheNextWriteOfTheName)
{
    testsupport::TempDir dir;
    dir.write("out/decoy.txt", "the decoy's own\r\n");
    const QString name = dir.file("in/lnk.txt");
    QDir().mkpath(dir.file("in"));
    ASSERT_EQ(::symlink("../out/decoy.txt", QFile::encodeName(name).constData()), 0);
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        FileBatch batch({::write, ::fsync, ::rename, [](const char *, const char *) { return ::raise(SIGKILL); }});
        batch.stage(name, "first\r\n", LinkAtName::Replaced);
        batch.commit();
    });
    ASSERT_EQ(end.signal, SIGKILL);
    FileBatch batch;
    batch.stage(name, "second\r\n", LinkAtName::Replaced);
    batch.commit();
    EXPECT_FALSE(QFileInfo(name).isSymLink());
    EXPECT_EQ(folderContents(dir.path()), (QMap<QString, QByteArray>{{"in/lnk.txt", "second\r\n"},
                                                                      {"out/decoy.txt", "the decoy's own\r\n"}}));
    EXPECT_FALSE(recordLeft(name));
}

// SIGTERM, SIGHUP and SIGINT that come while the files are replaced end the program once
// every file holds its new text, with the signal's own end.
int g_signal = 0;

int signalledAtTheFirstSwap(const char *a, const char *b)
{
    if (++g_swaps == 1)
        ::kill(::getpid(), g_signal);
    return exchangeNames(a, b);
}

TEST(CutOffSave, SignalsThatComeWhileFilesAreReplacedWaitUntilTheReplacingEnds)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const SavedFiles files(false);
        g_swaps = 0;
        g_signal = signal;
        const testsupport::ChildEnd end = testsupport::runInChild([&] {
            files.save({::write, ::fsync, ::rename, signalledAtTheFirstSwap});
            ::_exit(7); // not reached: the held signal ends the program first
        });
        EXPECT_EQ(end.signal, signal);
        EXPECT_EQ(folderContents(files.dir.path()), files.whole(true));
    }
}

// A save that is still running holds its record: an open meanwhile leaves it alone.
int g_running[2];
int g_goOn[2];

int pausedAtTheFirstSwap(const char *a, const char *b)
{
    if (++g_swaps == 1) {
        char c = 0;
        (void)!::write(g_running[1], "r", 1);
        (void)!::read(g_goOn[0], &c, 1);
    }
    return exchangeNames(a, b);
}

TEST(CutOffSave, ASaveStillRunningInAnotherProcessIsLeftAlone)
{
    const SavedFiles files(false);
    ASSERT_EQ(::pipe(g_running), 0);
    ASSERT_EQ(::pipe(g_goOn), 0);
    g_swaps = 0;
    const pid_t saver = ::fork();
    if (saver == 0) {
        files.save({::write, ::fsync, ::rename, pausedAtTheFirstSwap});
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(g_running[0], &c, 1), 1);
    const QMap<QString, QByteArray> during = folderContents(files.dir.path());
    const QStringList said = finishCutOffSaves(files.anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("A save of these files is running in another program (process %1, record ").arg(saver)))
        << said[0].toStdString();
    EXPECT_EQ(describeCutOffSaves(files.anchor, namedLines), said);
    EXPECT_EQ(folderContents(files.dir.path()), during);
    ASSERT_EQ(::write(g_goOn[1], "g", 1), 1);
    int status = 0;
    ::waitpid(saver, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(folderContents(files.dir.path()), files.whole(true));
    for (const int fd : {g_running[0], g_running[1], g_goOn[0], g_goOn[1]})
        ::close(fd);
}

} // namespace
