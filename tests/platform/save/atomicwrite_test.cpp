// The verified atomic write on a full disk, and whole-file reads of files that
// are not regular files.
#include <save/atomicwrite.h>
#include <runtime/filesystem.h>
#include <runtime/settings.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include "qtprinters.h"
#include "smalldisk.h"
#include "tempdir.h"
#include <vberrorof.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;

namespace {

// A form's worth of bytes, as a save rewrites it.
QByteArray formBytes(char fill, int size = 6924)
{
    QByteArray bytes(size, fill);
    for (int i = 80; i < size; i += 80)
        bytes[i] = '\n';
    return bytes;
}

// The error a write raises; number 0 when it raises none.
VbError writeError(const std::function<void()> &write) { return testsupport::raisedError(write); }

ssize_t diskFull(int, const void *, size_t)
{
    errno = ENOSPC;
    return -1;
}

// The first 4 KB fit, as on a disk with one block left.
ssize_t oneBlockLeft(int fd, const void *data, size_t size)
{
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 4096)
        return diskFull(fd, data, size);
    return ::write(fd, data, std::min<size_t>(size, size_t(4096 - at)));
}

int flushFails(int)
{
    errno = ENOSPC;
    return -1;
}

TEST(AtomicWrite, AFailedWriteOrFlushLeavesTheOldFileAndSaysWhy)
{
    struct Case {
        const char *what;
        FileWriteCalls calls;
    };
    const Case cases[] = {
        {"no byte written", {diskFull, ::fsync}},
        {"cut after 4 KB", {oneBlockLeft, ::fsync}},
        {"the flush reports the full disk", {::write, flushFails}},
    };
    testsupport::TempDir dir;
    const QString path = dir.write("Form1.frm", formBytes('a'));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const VbError e = writeError([&] { writeFileAtomic(path, formBytes('b', 9000), c.calls); });
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(QLatin1String("No space left on device"))) << e.what();
        EXPECT_TRUE(e.description().contains(path)) << e.what();
        EXPECT_EQ(dir.read("Form1.frm"), formBytes('a'));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Form1.frm"}));
    }
}

// Several files as one: a failure at the last one leaves the first as it was; the
// stamps given at the end are the files' own.
TEST(AtomicWrite, ABatchReplacesNoFileUntilEveryOneIsWritten)
{
    testsupport::TempDir dir;
    const QString first = dir.write("Module1.bas", formBytes('a'));
    const QString second = dir.write("Form1.frm", formBytes('a'));
    {
        FileBatch batch({oneBlockLeft, ::fsync});
        const VbError e = writeError([&] {
            batch.stage(first, formBytes('b', 2000));
            batch.stage(second, formBytes('b', 9000));
            batch.commit();
        });
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(second)) << e.what();
    }
    EXPECT_EQ(dir.read("Module1.bas"), formBytes('a'));
    EXPECT_EQ(dir.read("Form1.frm"), formBytes('a'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Form1.frm", "Module1.bas"}));

    FileBatch batch;
    batch.stage(first, formBytes('c'));
    batch.stage(second, formBytes('d'));
    EXPECT_EQ(dir.read("Module1.bas"), formBytes('a')) << "nothing replaced before the commit";
    const std::vector<FileStamp> stamps = batch.commit();
    EXPECT_EQ(dir.read("Module1.bas"), formBytes('c'));
    EXPECT_EQ(dir.read("Form1.frm"), formBytes('d'));
    ASSERT_EQ(stamps.size(), 2u);
    for (const auto &[path, stamp] : {std::pair{first, stamps[0]}, std::pair{second, stamps[1]}}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(changedSince(path, stamp));
        EXPECT_EQ(stamp.changedNs, fileStampOf(path).changedNs) << "taken after the file took its place";
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Form1.frm", "Module1.bas"}));
}

using testsupport::SmallDisk;

TEST(AtomicWrite, OnAFullDiskSaveAndCopyFailAndKeepEveryFile)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.file("disk"));
    const SmallDisk disk(dir.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString form = dir.file("disk/Form1.frm");
    writeFileAtomic(form, formBytes('a'));
    const QString source = dir.write("Big.bas", formBytes('c', 20000));
    disk.fill();
    const struct {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"save in place", [&] { writeFileAtomic(form, formBytes('b')); }},
        {"copy onto the disk", [&] { FileCopy(source, dir.file("disk/Big.bas")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const VbError e = writeError(c.write);
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(QLatin1String("No space left on device"))) << e.what();
    }
    EXPECT_EQ(dir.read("disk/Form1.frm"), formBytes('a'));
    EXPECT_EQ(QDir(dir.file("disk")).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "Form1.frm"}));
}

// Points the settings store at another folder for one test.
class SettingsFolder {
public:
    explicit SettingsFolder(const QString &folder)
        : m_old(QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, "o", "a").fileName()).absolutePath())
    {
        m_old.chop(2); // the organisation's folder "/o"
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }
    ~SettingsFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_old); }
    SettingsFolder(const SettingsFolder &) = delete;
    SettingsFolder &operator=(const SettingsFolder &) = delete;

private:
    QString m_old;
};

TEST(AtomicWrite, SettingsOnAFullDiskKeepTheirOldValues)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.file("disk"));
    const SmallDisk disk(dir.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const SettingsFolder folder(dir.file("disk"));
    SaveSetting("FullDisk", "Settings", "Shown", "old");
    disk.fill();
    const VbError e = writeError([] { SaveSetting("FullDisk", "Settings", "Shown", QString(8000, u'n')); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains(QLatin1String("No space left on device"))) << e.what();
    EXPECT_EQ(GetSetting("FullDisk", "Settings", "Shown"), "old");
}

TEST(AtomicWrite, KeepsPermissionsAndWritesThroughALink)
{
    testsupport::TempDir dir;
    const QString real = dir.write("real.txt", "old");
    ::chmod(QFile::encodeName(real).constData(), 0640);
    const QString link = dir.file("link.txt");
    ASSERT_TRUE(QFile::link(real, link));
    writeTextFile(link, "new");
    EXPECT_EQ(dir.read("real.txt"), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat info {};
    ::stat(QFile::encodeName(real).constData(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    writeTextFile(dir.file("fresh.txt"), "x");
    ::stat(QFile::encodeName(dir.file("fresh.txt")).constData(), &info);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
}

TEST(FileRead, OnlyRegularFilesOfABoundedSizeAreRead)
{
    testsupport::TempDir dir;
    const QString fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.file("huge.bin");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxReadSize + 1)); // sparse: no disk used
    }
    QDir().mkpath(dir.file("folder"));
    struct Case {
        const char *what;
        QString path;
        int error;
        const char *reason;
    };
    const Case cases[] = {
        {"a pipe (would block)", fifo, 75, "it is not a regular file"},
        {"/dev/zero (would never end)", QStringLiteral("/dev/zero"), 75, "it is not a regular file"},
        {"a folder", dir.file("folder"), 75, "it is a folder"},
        {"over 64 MB", huge, 75, "it is larger than 64 MB"},
        {"missing", dir.file("none.txt"), 53, "File not found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const FileRead read = readRegularFile(c.path);
        EXPECT_EQ(read.error, c.error);
        const VbError e = writeError([&] { readTextFile(c.path); });
        EXPECT_EQ(e.number(), c.error);
        EXPECT_TRUE(e.description().contains(QLatin1String(c.reason))) << e.what();
    }
    dir.write("ok.txt", "text");
    EXPECT_EQ(readTextFile(dir.file("OK.TXT")), "text");
}

} // namespace
