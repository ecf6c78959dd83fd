// A batch's flush: every file is written before the first is flushed, the files are
// flushed at once rather than one after another, each folder once, and a flush that fails
// on any one file replaces nothing and says which file and why.
#include <save/atomicwrite.h>
#include <save/saverecord.h>
#include <runtime/vberror.h>

#include <folderfiles.h>
#include <namedlines.h>
#include <tempdir.h>
#include <vberrorof.h>

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vb;
using testsupport::folderContents;

namespace {

// The text of a module as the save writes it; every file's begins alike, so that a write
// of a file's bytes is told from one of the record's lines.
QByteArray moduleText(int n, const char *what)
{
    return "Attribute VB_Name = \"Module" + QByteArray::number(n) + "\"\r\nOption Explicit\r\n' " + what + "\r\n";
}

// A project of `count` modules, half of them in a subfolder, with their old text; its
// file names them one a line.
struct ManyModules {
    testsupport::TempDir dir;
    QString anchor;
    QStringList names;

    explicit ManyModules(int count)
    {
        QByteArray vbp = "Type=Exe\r\n";
        for (int n = 1; n <= count; ++n) {
            const QString name = (n % 2 ? QStringLiteral("Module%1.bas") : QStringLiteral("Shared/Module%1.bas")).arg(n);
            dir.write(name, moduleText(n, "old"));
            names << name;
            vbp += name.toUtf8() + "\r\n";
        }
        anchor = dir.write("Many.vbp", vbp);
    }

    void save(const FileWriteCalls &calls, bool flushFirst) const
    {
        FileBatch batch(calls);
        batch.recordBeside(anchor, testsupport::namedLines);
        for (int n = 1; n <= names.size(); ++n)
            batch.stage(dir.file(names[n - 1]), moduleText(n, "new"));
        if (flushFirst)
            batch.flush();
        batch.commit();
    }

    QMap<QString, QByteArray> whole(bool saved) const
    {
        QMap<QString, QByteArray> files = folderContents(dir.path());
        for (int n = 1; n <= names.size(); ++n)
            files.insert(names[n - 1], moduleText(n, saved ? "new" : "old"));
        return files;
    }
};

bool isModuleText(const void *data, size_t size)
{
    return QByteArray::fromRawData(static_cast<const char *>(data), qsizetype(size)).startsWith("Attribute VB_Name");
}

// Whether the descriptor is a regular file of the project's folder (a file written beside
// its target, not the record in the state folder nor a folder).
QString g_folder;
bool isFileBeside(int fd)
{
    struct stat info {};
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && n > 0
           && QFile::decodeName(QByteArray(path, n)).startsWith(g_folder);
}

// The order of the calls: how many modules were written when the first file was flushed.
std::atomic<int> g_modulesWritten;
std::atomic<int> g_writtenAtFirstFlush;
std::atomic<int> g_flushes;

ssize_t countingWrite(int fd, const void *data, size_t size)
{
    g_modulesWritten += isModuleText(data, size);
    return ::write(fd, data, size);
}

int countingFsync(int fd)
{
    int none = -1;
    if (isFileBeside(fd))
        g_writtenAtFirstFlush.compare_exchange_strong(none, g_modulesWritten.load());
    ++g_flushes;
    return ::fsync(fd);
}

TEST(BatchFlush, EveryFileIsWrittenBeforeTheFirstIsFlushedAndEachFolderOnce)
{
    for (const bool flushFirst : {false, true}) {
        SCOPED_TRACE(flushFirst ? "flushed, then committed" : "committed");
        const ManyModules project(12);
        g_folder = project.dir.path();
        g_modulesWritten = 0;
        g_writtenAtFirstFlush = -1;
        g_flushes = 0;
        project.save({countingWrite, countingFsync}, flushFirst);
        EXPECT_EQ(folderContents(project.dir.path()), project.whole(true));
        EXPECT_EQ(g_writtenAtFirstFlush, 12);
        // Each new file once; the record and the state folder; the two folders before the
        // first original is replaced and after the last.
        EXPECT_LE(g_flushes, 12 + 2 + 2 * 2);
    }
}

// How many flushes of files beside their targets were under way at once. The first to
// come waits (a few seconds at most) for a second one.
std::mutex g_mutex;
std::condition_variable g_changed;
int g_inFlight = 0;
int g_mostAtOnce = 0;
bool g_waited = false;

int meetingFsync(int fd)
{
    if (!isFileBeside(fd))
        return ::fsync(fd);
    std::unique_lock lock(g_mutex);
    g_mostAtOnce = std::max(g_mostAtOnce, ++g_inFlight);
    g_changed.notify_all();
    if (!g_waited)
        g_changed.wait_for(lock, std::chrono::seconds(3), [] { return g_mostAtOnce > 1; });
    g_waited = true;
    --g_inFlight;
    lock.unlock();
    return ::fsync(fd);
}

TEST(BatchFlush, TheFilesAreFlushedTogether)
{
    const ManyModules project(12);
    g_folder = project.dir.path();
    g_inFlight = 0;
    g_mostAtOnce = 0;
    g_waited = false;
    project.save({::write, meetingFsync}, true);
    EXPECT_EQ(folderContents(project.dir.path()), project.whole(true));
    EXPECT_GT(g_mostAtOnce, 1) << "each file was flushed alone";
}

// The flush of the file written beside its target that comes as the failing one-th fails
// as a disk that lost the bytes does.
std::atomic<int> g_fileFlushes;
int g_failingFlush = 0;

int failingFsync(int fd)
{
    if (isFileBeside(fd) && ++g_fileFlushes == g_failingFlush) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

TEST(BatchFlush, AFlushThatFailsOnAnyFileReplacesNothingAndSaysWhichAndWhy)
{
    // 70 files: the first 64 are flushed as the 64th is staged, the rest at the commit.
    struct Case {
        const char *what;
        int failing;
        bool flushFirst;
    };
    const Case cases[] = {
        {"the first file's flush, while the files are staged", 1, false},
        {"the last flush while they are staged", 64, false},
        {"the first flush of the commit", 65, false},
        {"the last file's flush", 70, false},
        {"the last file's flush, asked for before the commit", 70, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ManyModules project(70);
        g_folder = project.dir.path();
        const QMap<QString, QByteArray> before = folderContents(project.dir.path());
        g_fileFlushes = 0;
        g_failingFlush = c.failing;
        const VbError error = testsupport::raisedError([&] { project.save({::write, failingFsync}, c.flushFirst); });
        EXPECT_EQ(error.number(), 75);
        const QString said = error.description();
        EXPECT_TRUE(said.contains(QLatin1String("(Input/output error)"))) << said.toStdString();
        EXPECT_TRUE(std::any_of(project.names.cbegin(), project.names.cend(),
                                [&](const QString &name) { return said.contains(project.dir.file(name)); }))
            << said.toStdString();
        EXPECT_EQ(folderContents(project.dir.path()), before) << "nothing replaced, nothing left beside the files";
        EXPECT_FALSE(QFile::exists(recordPlace(project.anchor)));
    }
}

// An original another program replaces after it was staged, before its sum is made
// (the group it is in sets off for the disk at the commit), is named, and nothing is
// replaced.
TEST(BatchFlush, AnOriginalReplacedBeforeItsSumIsMadeIsNamedAndNothingReplaced)
{
    const ManyModules project(70);
    const QString replaced = project.dir.file(project.names[65]);
    const QMap<QString, QByteArray> before = folderContents(project.dir.path());
    const VbError error = testsupport::raisedError([&] {
        FileBatch batch;
        batch.recordBeside(project.anchor, testsupport::namedLines);
        for (int n = 1; n <= project.names.size(); ++n)
            batch.stage(project.dir.file(project.names[n - 1]), moduleText(n, "new"));
        testsupport::TempDir other;
        ASSERT_EQ(::rename(QFile::encodeName(other.write("theirs.bas", "theirs")).constData(),
                           QFile::encodeName(replaced).constData()),
                  0);
        batch.commit();
    });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.description().contains(replaced)) << error.what();
    EXPECT_TRUE(error.description().contains("another program replaced or removed it")) << error.what();
    QMap<QString, QByteArray> expected = before;
    expected.insert(project.names[65], "theirs");
    EXPECT_EQ(folderContents(project.dir.path()), expected) << "nothing replaced, nothing left beside the files";
    EXPECT_FALSE(QFile::exists(recordPlace(project.anchor)));
}

// A save holds a lock for each file besides the files it writes: more than a process may
// have open when it starts (often 1,024) is no reason to fail.
TEST(BatchFlush, ASaveOfMoreFilesThanAProcessStartsWithRoomForGoesThrough)
{
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 4096)
        GTEST_SKIP() << "the system allows this process too few open files";
    const ManyModules project(400);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        limit.rlim_cur = 256;
        int code = ::setrlimit(RLIMIT_NOFILE, &limit) == 0 ? 0 : 2;
        try {
            project.save(systemWriteCalls(), false);
        } catch (const VbError &e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = 1;
        }
        std::fflush(stderr);
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(folderContents(project.dir.path()), project.whole(true));
}

} // namespace
