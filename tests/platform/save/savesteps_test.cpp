// Every step of a save that fails is said, of the file it failed on: a removal of an old
// text the system refuses (the record stays, and the next open clears it), a folder or
// the record that cannot be flushed (before the first swap nothing is saved; after, the
// files are said to be unconfirmed), a file another program replaced while the save ran
// (left as that program wrote it, and said so). A lone write flushes its record before
// its swap, as every save does.
#include <save/atomicwrite.h>
#include <save/saverecord.h>
#include <save/saverecovery.h>
#include <runtime/vberror.h>

#include <folderfiles.h>
#include <namedlines.h>
#include <tempdir.h>
#include <vberrorof.h>

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;
using testsupport::folderContents;
using testsupport::namedLines;

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The file an open descriptor is.
QByteArray pathOf(int fd)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target - 1);
    return n < 0 ? QByteArray() : QByteArray(target, n);
}

bool isFolder(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// A project of two modules, saved as one.
struct TwoModules {
    testsupport::TempDir dir;
    QString anchor = dir.write("P.vbp", "Type=Exe\nmodMain.bas\nmodFiles.bas\n");
    QString main = dir.write("modMain.bas", "' main\r\n");
    QString files = dir.write("modFiles.bas", "' files\r\n");
    QString folder = QFileInfo(anchor).absolutePath();
    QMap<QString, QByteArray> old = folderContents(dir.path());
    QMap<QString, QByteArray> saved{{"P.vbp", "Type=Exe\nmodMain.bas\nmodFiles.bas\n"},
                                    {"modMain.bas", "' main, new\r\n"},
                                    {"modFiles.bas", "' files, new\r\n"}};
    std::vector<FileStamp> save(const FileWriteCalls &calls, std::unique_ptr<FileBatch> &batch) const
    {
        batch = std::make_unique<FileBatch>(calls);
        batch->recordBeside(anchor, namedLines);
        batch->stage(main, "' main, new\r\n");
        batch->stage(files, "' files, new\r\n");
        return batch->commit();
    }
};

int refusingSideUnlink(const char *path)
{
    if (QByteArray(path).contains(".bas.tmp") || QByteArray(path).contains(".ini.tmp")) {
        errno = EIO;
        return -1;
    }
    return ::unlink(path);
}

TEST(SaveSteps, AnOldTextThatCannotBeRemovedIsSaidAndClearedByTheNextOpen)
{
    const TwoModules m;
    FileWriteCalls calls = systemWriteCalls();
    calls.unlink = refusingSideUnlink;
    std::unique_ptr<FileBatch> batch;
    m.save(calls, batch);
    const QStringList after = batch->afterwards();
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(after[0].contains("2 files it made beside the files could not be removed")) << after[0].toStdString();
    EXPECT_TRUE(after[0].contains(m.dir.file("modMain.bas.tmp")) && after[0].contains("(Input/output error)"))
        << after[0].toStdString();
    EXPECT_TRUE(after[0].endsWith("the next open of the project removes them")) << after[0].toStdString();
    EXPECT_EQ(m.dir.read("modMain.bas"), "' main, new\r\n");
    EXPECT_EQ(m.dir.read("modFiles.bas"), "' files, new\r\n");
    EXPECT_TRUE(QFileInfo::exists(recordPlace(m.anchor))) << "the record stays for what is left";

    const QStringList said = finishCutOffSaves(m.anchor, namedLines);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains("A save (process " + QString::number(::getpid()) + ") ended without removing what it had made beside its files")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("every file holds its new text; 2 files it had made beside them were removed"))
        << said[0].toStdString();
    EXPECT_EQ(folderContents(m.dir.path()), m.saved);
    EXPECT_FALSE(QFileInfo::exists(recordPlace(m.anchor)));
    EXPECT_TRUE(finishCutOffSaves(m.anchor, namedLines).isEmpty()) << "said once";
}

// A lone write (the settings, WRITEFILE) says it too, and the next start clears it.
TEST(SaveSteps, ALoneWriteWhoseOldTextCannotBeRemovedSaysSo)
{
    testsupport::TempDir dir;
    const QString ini = dir.write("Tolvan.ini", "[Settings]\r\nDisplayOnConnect=0\r\n");
    FileWriteCalls calls = systemWriteCalls();
    calls.unlink = refusingSideUnlink;
    const VbError e = testsupport::raisedError([&] { writeFileAtomic(ini, "[Settings]\r\nDisplayOnConnect=1\r\n", calls); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains('"' + ini + "\" was written, but a file it made beside the files could not be removed"))
        << e.what();
    EXPECT_TRUE(e.description().endsWith("the next start of Tolvan or tolvan-script removes it")) << e.what();
    EXPECT_EQ(dir.read("Tolvan.ini"), "[Settings]\r\nDisplayOnConnect=1\r\n");
    const QStringList said = finishEveryCutOffSave({}, [](const QString &) { return true; });
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_EQ(folderContents(dir.path()).keys(), QStringList{"Tolvan.ini"});
}

int refusingRecordUnlink(const char *path)
{
    if (QByteArray(path).endsWith(".tolvan-save")) {
        errno = EACCES;
        return -1;
    }
    return ::unlink(path);
}

// The record of a save that replaced every file cannot be removed: the save says so (its
// files hold their new text all the same), and the next open or start says that the save
// had ended, and removes the record.
TEST(SaveSteps, ARecordThatCannotBeRemovedIsSaidAndTheNextSettlingSaysTheSaveEnded)
{
    FileWriteCalls calls = systemWriteCalls();
    calls.unlink = refusingRecordUnlink;
    {
        SCOPED_TRACE("a project's save");
        const TwoModules m;
        std::unique_ptr<FileBatch> batch;
        m.save(calls, batch);
        EXPECT_EQ(batch->afterwards(), QStringList{"its record \"" + recordPlace(m.anchor)
                                                   + "\" could not be removed (Permission denied); the next open of the "
                                                     "project removes it"});
        EXPECT_EQ(folderContents(m.dir.path()), m.saved);
        const QStringList described = describeCutOffSaves(m.anchor, namedLines);
        ASSERT_EQ(described.size(), 1);
        EXPECT_TRUE(described[0].startsWith(QStringLiteral("A save (process %1) ended, but its record could not be removed: "
                                                           "every file holds its new text (record ")
                                                .arg(::getpid())))
            << described[0].toStdString();
        const QStringList said = finishCutOffSaves(m.anchor, namedLines);
        EXPECT_EQ(said, QStringList{QStringLiteral("A save (process %1) ended, but its record could not be removed: every "
                                                   "file holds its new text; the record was removed now.")
                                        .arg(::getpid())});
        EXPECT_EQ(folderContents(m.dir.path()), m.saved);
        EXPECT_FALSE(QFileInfo::exists(recordPlace(m.anchor)));
    }
    {
        SCOPED_TRACE("a lone write");
        testsupport::TempDir dir;
        const QString ini = dir.write("Tolvan.ini", "[Settings]\r\nDisplayOnConnect=0\r\n");
        const VbError e = testsupport::raisedError([&] { writeFileAtomic(ini, "[Settings]\r\nDisplayOnConnect=1\r\n", calls); });
        EXPECT_EQ(e.description(), "Path/File access error: \"" + ini + "\" was written, but its record \"" + recordPlace(ini)
                                       + "\" could not be removed (Permission denied); the next start of Tolvan or "
                                         "tolvan-script removes it");
        EXPECT_EQ(dir.read("Tolvan.ini"), "[Settings]\r\nDisplayOnConnect=1\r\n");
        const QStringList said = finishEveryCutOffSave({}, [&](const QString &anchor) { return anchor == ini; });
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].endsWith(QStringLiteral("A save (process %1) ended, but its record could not be removed: \"%2\" "
                                                    "holds its new text; the record was removed now.")
                                         .arg(::getpid())
                                         .arg(ini)))
            << said[0].toStdString();
        EXPECT_EQ(folderContents(dir.path()).keys(), QStringList{"Tolvan.ini"});
        EXPECT_FALSE(QFileInfo::exists(recordPlace(ini)));
    }
}

// The flush that fails: the Nth of the folder or file whose path holds g_failing.
QByteArray g_failing;
bool g_folder = true;
int g_failAt = 0;
int g_seen = 0;

int failingFsync(int fd)
{
    if (isFolder(fd) == g_folder && pathOf(fd).endsWith(g_failing) && ++g_seen == g_failAt) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

TEST(SaveSteps, AFlushThatFailsIsSaidOfWhatFailed)
{
    struct Case {
        const char *what;
        QByteArray (*failing)(const TwoModules &m); // the end of the path whose flush fails
        bool folder;
        int at;
        bool saved;
        QString (*said)(const TwoModules &m);
    };
    const Case cases[] = {
        {"the state folder", [](const TwoModules &) { return native(stateFolder(false)); }, true, 1, false,
         [](const TwoModules &) -> QString { return "cannot flush the folder \"" + stateFolder(false) + "\" to the disk (Input/output error)"; }},
        {"the record", [](const TwoModules &m) { return native(recordPlace(m.anchor)); }, false, 1, false,
         [](const TwoModules &m) -> QString { return "cannot write the save's record \"" + recordPlace(m.anchor) + "\" (Input/output error)"; }},
        {"the project's folder before the swaps", [](const TwoModules &m) { return native(m.folder); }, true, 1, false,
         [](const TwoModules &m) -> QString { return "cannot flush the folder \"" + m.folder + "\" to the disk (Input/output error)"; }},
        {"the project's folder after the swaps", [](const TwoModules &m) { return native(m.folder); }, true, 2, true,
         [](const TwoModules &m) -> QString {
             return "the disk did not confirm that every file was replaced: the folder \"" + m.folder
                    + "\" could not be flushed (Input/output error)";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TwoModules m;
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        g_failing = c.failing(m);
        g_folder = c.folder;
        g_failAt = c.at;
        g_seen = 0;
        FileWriteCalls calls = systemWriteCalls();
        calls.fsync = failingFsync;
        std::unique_ptr<FileBatch> batch;
        if (c.saved) {
            m.save(calls, batch);
            ASSERT_EQ(batch->afterwards().size(), 1);
            EXPECT_EQ(batch->afterwards()[0], c.said(m));
            EXPECT_EQ(folderContents(m.dir.path()), m.saved);
            continue;
        }
        const VbError e = testsupport::raisedError([&] { m.save(calls, batch); });
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(c.said(m))) << e.what();
        EXPECT_FALSE(e.description().contains("modMain.bas")) << e.what();
        EXPECT_TRUE(batch->untouched());
        EXPECT_EQ(folderContents(m.dir.path()), m.old) << "nothing saved, nothing left";
        EXPECT_FALSE(QFileInfo::exists(recordPlace(m.anchor)));
    }
}

// Another program replaces the last module while the save swaps the first ones: every
// other file is put back, that one is left as the other program wrote it, and the
// message says so, with where the text the save wrote for it is kept.
QString g_replaced;
int g_swaps = 0;

int replacingMidSave(const char *a, const char *b)
{
    if (++g_swaps == 2) {
        const QByteArray other = native(g_replaced) + ".other";
        QFile file(QFile::decodeName(other));
        if (file.open(QIODevice::WriteOnly))
            file.write("' the other program's\r\n");
        file.close();
        ::rename(other.constData(), native(g_replaced).constData());
    }
    return exchangeNames(a, b);
}

TEST(SaveSteps, AFileAnotherProgramReplacedMeanwhileIsLeftAndSaid)
{
    testsupport::TempDir dir;
    const QString anchor = dir.write("P.vbp", "Type=Exe\nmodA.bas\nmodB.bas\nmodC.bas\n");
    QStringList modules;
    for (const char *name : {"modA.bas", "modB.bas", "modC.bas"})
        modules << dir.write(name, "' old\r\n");
    g_replaced = modules[2];
    g_swaps = 0;
    FileWriteCalls calls = systemWriteCalls();
    calls.exchange = replacingMidSave;
    FileBatch batch(calls);
    batch.recordBeside(anchor, namedLines);
    for (const QString &module : modules)
        batch.stage(module, "' new\r\n");
    const VbError e = testsupport::raisedError([&] { batch.commit(); });
    EXPECT_TRUE(e.description().contains("cannot write \"" + modules[2] + "\" (it was changed by another program since)"))
        << e.what();
    EXPECT_TRUE(e.description().contains('"' + modules[2] + "\" holds what another program wrote there meanwhile and is left as it is"))
        << e.what();
    EXPECT_FALSE(e.description().contains("could not be put back")) << e.what();
    EXPECT_FALSE(e.description().contains("Stale file handle")) << e.what();
    EXPECT_TRUE(batch.untouched()) << "no file holds what this save wrote";
    EXPECT_EQ(dir.read("modA.bas"), "' old\r\n");
    EXPECT_EQ(dir.read("modB.bas"), "' old\r\n");
    EXPECT_EQ(dir.read("modC.bas"), "' the other program's\r\n");
}

// A lone write's record and the state folder are on the disk before its swap: a power
// loss after it leaves nothing beside the file that no record names.
bool g_recordFlushed = false;
bool g_stateFlushed = false;
bool g_flushedBeforeSwap = false;

int notingFsync(int fd)
{
    const QByteArray path = pathOf(fd);
    g_recordFlushed = g_recordFlushed || path.endsWith(".tolvan-save");
    g_stateFlushed = g_stateFlushed || (isFolder(fd) && path == native(stateFolder(false)));
    return ::fsync(fd);
}

int notingExchange(const char *a, const char *b)
{
    g_flushedBeforeSwap = g_recordFlushed && g_stateFlushed;
    return exchangeNames(a, b);
}

TEST(SaveSteps, ALoneWriteFlushesItsRecordBeforeItsSwap)
{
    testsupport::TempDir dir;
    const QString ini = dir.write("Tolvan.ini", "[Settings]\r\nDisplayOnConnect=0\r\n");
    FileWriteCalls calls = systemWriteCalls();
    calls.fsync = notingFsync;
    calls.exchange = notingExchange;
    g_recordFlushed = g_stateFlushed = g_flushedBeforeSwap = false;
    writeFileAtomic(ini, "[Settings]\r\nDisplayOnConnect=1\r\n", calls);
    EXPECT_TRUE(g_flushedBeforeSwap);
    EXPECT_EQ(dir.read("Tolvan.ini"), "[Settings]\r\nDisplayOnConnect=1\r\n");
}

} // namespace
