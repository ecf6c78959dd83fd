// A batch's replacing step: all files or none, whatever refuses a step; the originals set
// aside and removed only at the end; owner, mode and hard links kept; stamps that notice
// an edit that kept the size and the modification time.
#include <save/atomicwrite.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <immutablefile.h>
#include <sametimeedit.h>
#include <tempdir.h>
#include <vberrorof.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;

namespace {

QStringList filesIn(const testsupport::TempDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct stat statusOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

// The name whose replacing step is refused, as for an immutable file or one another user
// owns in a sticky folder.
QByteArray g_refused;

int refusingExchange(const char *first, const char *second)
{
    if (QByteArray(second).endsWith(g_refused)) {
        errno = EPERM;
        return -1;
    }
    return exchangeNames(first, second);
}

int noExchange(const char *, const char *)
{
    errno = EINVAL;
    return -1;
}

int refusingRename(const char *from, const char *to)
{
    if (QByteArray(from).endsWith(g_refused) || QByteArray(to).endsWith(g_refused)) {
        errno = EPERM;
        return -1;
    }
    return ::rename(from, to);
}

// Four modules as a wizard changed them, the third refused, and a module new to the folder.
struct FourModules {
    testsupport::TempDir dir;
    const QStringList names{"modConstants.bas", "frmAbout.frm", "modTrash.bas", "modError.bas"};
    QStringList paths;
    FourModules()
    {
        for (const QString &name : names)
            paths << dir.write(name, "Attribute VB_Name = \"" + name.toLatin1() + "\"\r\n' old\r\n");
    }
    QByteArray old(const QString &name) const { return "Attribute VB_Name = \"" + name.toLatin1() + "\"\r\n' old\r\n"; }
    void stageAll(FileBatch &batch) const
    {
        for (const QString &path : paths)
            batch.stage(path, "' new text\r\n");
        batch.stage(dir.file("modNew.bas"), "' new module\r\n");
    }
};

TEST(BatchCommit, AReplacingStepThatFailsPutsEveryOriginalBack)
{
    struct Case {
        const char *what;
        FileWriteCalls calls;
    };
    const Case cases[] = {
        {"the swap refused", {::write, ::fsync, ::rename, refusingExchange}},
        {"no swap on this file system, the move aside refused", {::write, ::fsync, refusingRename, noExchange}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FourModules m;
        g_refused = "modTrash.bas";
        const QStringList before = filesIn(m.dir);
        FileBatch batch(c.calls);
        m.stageAll(batch);
        const VbError e = testsupport::raisedError([&] { batch.commit(); });
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(m.dir.file("modTrash.bas") + "\" (Operation not permitted)")) << e.what();
        EXPECT_FALSE(e.description().contains("put back")) << e.what();
        for (const QString &name : m.names)
            EXPECT_EQ(m.dir.read(name), m.old(name)) << name.toStdString();
        EXPECT_EQ(filesIn(m.dir), before) << "nothing left beside them";
        for (const std::optional<FileStamp> &w : batch.written())
            EXPECT_FALSE(w.has_value());
    }
}

// Without a swap the originals move aside; with every step allowed the batch ends with the
// new files alone.
TEST(BatchCommit, WithoutASwapTheOriginalsMoveAsideAndGoAtTheEnd)
{
    FourModules m;
    FileBatch batch({::write, ::fsync, ::rename, noExchange});
    m.stageAll(batch);
    const std::vector<FileStamp> stamps = batch.commit();
    ASSERT_EQ(stamps.size(), 5u);
    for (const QString &name : m.names)
        EXPECT_EQ(m.dir.read(name), "' new text\r\n");
    EXPECT_EQ(filesIn(m.dir), QStringList({"frmAbout.frm", "modConstants.bas", "modError.bas", "modNew.bas", "modTrash.bas"}));
}

TEST(BatchCommit, AnImmutableFileStopsTheWholeBatch)
{
    FourModules m;
    const QStringList before = filesIn(m.dir);
    FileBatch batch;
    m.stageAll(batch);
    testsupport::ImmutableFile guarded(m.dir.file("modTrash.bas"));
    if (!guarded.made())
        GTEST_SKIP() << "cannot make a file immutable here (needs root and a file system that keeps the flag)";
    const VbError e = testsupport::raisedError([&] { batch.commit(); });
    guarded.release();
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains(m.dir.file("modTrash.bas") + "\" (Operation not permitted)")) << e.what();
    for (const QString &name : m.names)
        EXPECT_EQ(m.dir.read(name), m.old(name)) << name.toStdString();
    EXPECT_EQ(filesIn(m.dir), before);
}

// The first file is in place, the second refused, and the first original cannot go back:
// it stays beside its file, the message says where, and written() gives the first file's stamp.
int g_exchanges = 0;

int secondAndThirdExchangeFail(const char *first, const char *second)
{
    if (++g_exchanges >= 2) {
        errno = g_exchanges == 2 ? EPERM : EIO;
        return -1;
    }
    return exchangeNames(first, second);
}

TEST(BatchCommit, AnOriginalThatCannotGoBackIsKeptAndNamed)
{
    testsupport::TempDir dir;
    const QString one = dir.write("modOne.bas", "' one, old\r\n");
    const QString two = dir.write("modTwo.bas", "' two, old\r\n");
    g_exchanges = 0;
    FileBatch batch({::write, ::fsync, ::rename, secondAndThirdExchangeFail});
    batch.stage(one, "' one, new\r\n");
    batch.stage(two, "' two, new\r\n");
    const VbError e = testsupport::raisedError([&] { batch.commit(); });
    EXPECT_TRUE(e.description().contains(two + "\" (Operation not permitted)")) << e.what();
    EXPECT_TRUE(e.description().contains("the old \"" + one + "\" could not be put back (Input/output error)"))
        << e.what();
    EXPECT_EQ(dir.read("modOne.bas"), "' one, new\r\n");
    EXPECT_EQ(dir.read("modTwo.bas"), "' two, old\r\n");
    const QStringList files = filesIn(dir);
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    const QString kept = files.filter("modOne.bas.").value(0);
    EXPECT_TRUE(e.description().contains("kept as \"" + dir.file(kept) + "\"")) << e.what();
    EXPECT_EQ(dir.read(kept), "' one, old\r\n");
    const std::vector<std::optional<FileStamp>> written = batch.written();
    ASSERT_EQ(written.size(), 2u);
    ASSERT_TRUE(written[0].has_value());
    EXPECT_FALSE(changedSince(one, *written[0]));
    EXPECT_FALSE(written[1].has_value());
}

// Fails the first write into the file named `g_inPlaceTarget` itself (not a file beside it).
QString g_inPlaceTarget;
bool g_inPlaceFailed = false;

ssize_t firstWriteInPlaceFails(int fd, const void *data, size_t size)
{
    const QString named = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
    if (!g_inPlaceFailed && named == g_inPlaceTarget) {
        g_inPlaceFailed = true;
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

TEST(BatchCommit, AFileWithOtherHardLinksGetsItsNewTextUnderEveryName)
{
    struct Case {
        const char *what;
        FileWriteCalls calls;
        bool written;
    };
    const Case cases[] = {
        {"written", systemWriteCalls(), true},
        {"the disk full while the text goes in", {firstWriteInPlaceFails, ::fsync}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString module = dir.write("modShared.bas", "' the shared module, old\r\n");
        const QString other = dir.file("modShared2.bas");
        ASSERT_EQ(::link(QFile::encodeName(module).constData(), QFile::encodeName(other).constData()), 0);
        const ino_t inode = statusOf(module).st_ino;
        g_inPlaceTarget = module;
        g_inPlaceFailed = false;
        const int error = testsupport::errorOf([&] { writeFileAtomic(module, "' new\r\n", c.calls); });
        EXPECT_EQ(error, c.written ? 0 : 75);
        const QByteArray want = c.written ? "' new\r\n" : "' the shared module, old\r\n";
        EXPECT_EQ(dir.read("modShared.bas"), want);
        EXPECT_EQ(dir.read("modShared2.bas"), want);
        EXPECT_EQ(statusOf(module).st_ino, inode);
        EXPECT_EQ(statusOf(module).st_nlink, 2u);
        EXPECT_EQ(filesIn(dir), QStringList({"modShared.bas", "modShared2.bas"}));
    }
}

TEST(BatchCommit, TheNewFileKeepsTheOldOnesOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    testsupport::TempDir dir;
    const QString module = dir.write("modMain.bas", "' old\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(module).constData(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(module).constData(), 0664), 0);
    writeFileAtomic(module, "' new\r\n");
    const struct stat after = statusOf(module);
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 4322u);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(dir.read("modMain.bas"), "' new\r\n");
}

// The change time moves with every write, also when the modification time is put back;
// it moves too with a chmod or a new link, which leave the bytes as they were.
TEST(FileStampCheck, AnEditIsNoticedByItsTimesOrItsBytes)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> change;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", [](const QString &) {}, false},
        {"its mode changed", [](const QString &p) { ::chmod(QFile::encodeName(p).constData(), 0600); }, false},
        {"a link added", [](const QString &p) { ::link(QFile::encodeName(p).constData(), QFile::encodeName(p + "2").constData()); }, false},
        {"one byte changed, the time put back", [](const QString &p) { ASSERT_TRUE(testsupport::editKeepingSizeAndTime(p)); }, true},
        {"a line appended", [](const QString &p) { QFile f(p); f.open(QIODevice::Append); f.write("'\r\n"); }, true},
        {"replaced", [](const QString &p) { writeFileAtomic(p, "Attribute VB_Name = \"modOther\"\r\n"); }, true},
        {"deleted", [](const QString &p) { QFile::remove(p); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString path = dir.write("modMain.bas", "Attribute VB_Name = \"modMain\"\r\n");
        const FileRead read = readRegularFile(path);
        ASSERT_EQ(read.error, 0);
        QThread::msleep(20); // the change time moves by clock ticks
        c.change(path);
        EXPECT_EQ(changedSince(path, read.stamp), c.changed);
    }
}

} // namespace
