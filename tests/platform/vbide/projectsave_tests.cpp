// Saving a project as one whole: a file that cannot be written or replaced, a full disk, a
// file another program changed since it was read, a project whose folder or file is gone.
// Each either writes every changed file or none, and says why.
#include "hostfixture.h"

#include <vbide/designer.h>
#include <vbide/vbproject.h>

#include <save/atomicwrite.h>
#include <runtime/vberror.h>

#include <folderfiles.h>
#include <immutablefile.h>
#include <sametimeedit.h>
#include <smalldisk.h>
#include <vberrorof.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using namespace vbide;
using testsupport::folderContents;

namespace {

const QStringList kChanged = {"modMain", "modFiles", "clsCustomer"};

struct Opened {
    VBE vbe;
    explicit Opened(const QString &vbp) { EXPECT_TRUE(loadProjectOrGroup(vbe, vbp)); }
    VBProject &project() { return *vbe.ActiveVBProject(); }
    void change(const QString &component, const QString &line)
    {
        project().VBComponents().Item(component)->CodeModule()->InsertLines(1, line);
    }
};

void setReadOnly(const QString &path, bool readOnly)
{
    ::chmod(QFile::encodeName(path).constData(), readOnly ? 0444 : 0644);
}

bool anyDirtyComponent(VBProject &project)
{
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        if (project.VBComponents().Item(i)->isDirty())
            return true;
    }
    return false;
}

} // namespace

TEST(ProjectSave, AReadOnlyFileAmongTheWrittenOnesSavesNothingAndSaysWhy)
{
    testsupport::TempDir dir;
    const QString vbp = hosttest::copySample(dir);
    Opened a(vbp);
    for (const QString &name : kChanged)
        a.change(name, QStringLiteral("' changed by a wizard"));
    a.project().VBComponents().Add(ComponentType::StdModule);
    setReadOnly(dir.file("Sample/clsCustomer.cls"), true);
    const QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));

    const vb::VbError e = testsupport::raisedError([&] { saveProject(a.project()); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
    EXPECT_TRUE(e.description().contains(dir.file("Sample/clsCustomer.cls"))) << e.what();
    EXPECT_TRUE(e.description().contains("read-only")) << e.what();
    EXPECT_EQ(folderContents(dir.file("Sample")), before) << "no file written, no temporary file left";
    EXPECT_TRUE(a.project().isDirty());
    EXPECT_TRUE(anyDirtyComponent(a.project()));
    EXPECT_EQ(a.project().VBComponents().Item("Module1")->fileName, QString()) << "the new module has no file yet";

    setReadOnly(dir.file("Sample/clsCustomer.cls"), false);
    saveProject(a.project());
    for (const char *file : {"modMain.bas", "modFiles.bas", "clsCustomer.cls"})
        EXPECT_TRUE(dir.read(QStringLiteral("Sample/") + file).contains("' changed by a wizard\r\n")) << file;
    EXPECT_TRUE(dir.read("Sample/Sample.vbp").contains("Module=Module1; Module1.bas\r\n"));
    EXPECT_FALSE(anyDirtyComponent(a.project()));
}

TEST(ProjectSave, OnAFullDiskNothingIsSaved)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.file("disk"));
    const testsupport::SmallDisk disk(dir.file("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here";
    testsupport::TempDir sample;
    hosttest::copySample(sample);
    for (const QString &name : QDir(sample.file("Sample")).entryList(QDir::Files))
        QFile::copy(sample.file("Sample/" + name), dir.file("disk/" + name));
    Opened a(dir.file("disk/Sample.vbp"));
    // modMain fits in what is left of the disk; modFiles, grown by 40 KB, does not.
    a.change("modMain", QStringLiteral("' a short change"));
    a.change("modFiles", QStringLiteral("' %1").arg(QString(40000, u'x')));
    ASSERT_TRUE(disk.fill(12 * 1024));
    {
        QFile probe(dir.file("disk/probe"));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
        ASSERT_EQ(probe.write(QByteArray(4000, 'p')), 4000);
        ASSERT_TRUE(probe.flush()) << "modMain's change fits";
        probe.remove();
    }
    const QMap<QString, QByteArray> before = folderContents(dir.file("disk"));

    const vb::VbError e = testsupport::raisedError([&] { saveProject(a.project()); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
    EXPECT_TRUE(e.description().contains("No space left on device")) << e.what();
    EXPECT_EQ(folderContents(dir.file("disk")), before);
}

// What another program does to a file between the read and the save.
struct ElsewhereCase {
    const char *what;
    std::function<void(const testsupport::TempDir &)> act;
    const char *shown; // how the file is named in the error
};

const ElsewhereCase kElsewhere[] = {
    {"another instance saved it",
     [](const testsupport::TempDir &dir) {
         Opened b(dir.file("Sample/Sample.vbp"));
         b.change("modMain", QStringLiteral("' the other instance's line"));
         saveProject(b.project());
     },
     "modMain.bas"},
    {"a line appended from a shell",
     [](const testsupport::TempDir &dir) {
         QFile f(dir.file("Sample/modMain.bas"));
         ASSERT_TRUE(f.open(QIODevice::Append));
         f.write("' appended\r\n");
     },
     "modMain.bas"},
    {"deleted", [](const testsupport::TempDir &dir) { QFile::remove(dir.file("Sample/modMain.bas")); },
     "modMain.bas (deleted)"},
    {"one byte edited in place, the size kept and the time put back",
     [](const testsupport::TempDir &dir) { ASSERT_TRUE(testsupport::editKeepingSizeAndTime(dir.file("Sample/modMain.bas"))); },
     "modMain.bas"},
};

TEST(ProjectSave, AFileChangedElsewhereSinceItWasReadIsNotOverwrittenUnasked)
{
    for (const ElsewhereCase &c : kElsewhere) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        Opened a(hosttest::copySample(dir));
        a.change("modMain", QStringLiteral("' this instance's line"));
        a.change("modFiles", QStringLiteral("' this instance's line"));
        c.act(dir);
        const QMap<QString, QByteArray> there = folderContents(dir.file("Sample"));

        const vb::VbError e = testsupport::raisedError([&] { saveProject(a.project()); });
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
        EXPECT_TRUE(e.description().contains(dir.file("Sample/") + c.shown)) << e.what();
        EXPECT_FALSE(e.description().contains("modFiles")) << e.what();
        EXPECT_EQ(folderContents(dir.file("Sample")), there);

        QStringList asked;
        SaveOptions cancel;
        cancel.overwriteChanged = [&](const QStringList &files) {
            asked = files;
            return false;
        };
        EXPECT_TRUE(saveProjects({&a.project()}, cancel).cancelled);
        EXPECT_EQ(asked, QStringList{dir.file("Sample/") + c.shown});
        EXPECT_EQ(folderContents(dir.file("Sample")), there);

        SaveOptions overwrite;
        overwrite.overwriteChanged = [](const QStringList &) { return true; };
        const SaveResult saved = saveProjects({&a.project()}, overwrite);
        EXPECT_FALSE(saved.cancelled);
        EXPECT_EQ(saved.written, QStringList({dir.file("Sample/modMain.bas"), dir.file("Sample/modFiles.bas")}));
        EXPECT_TRUE(dir.read("Sample/modMain.bas").contains("' this instance's line\r\n"));

        // Its own save is what the next one compares with.
        a.change("modMain", QStringLiteral("' once more"));
        saveProject(a.project());
        EXPECT_TRUE(dir.read("Sample/modMain.bas").contains("' once more\r\n"));
    }
}

// A folder that took a module file's name is named so, and no Overwrite is offered that
// could not write over it: the save is refused whole.
TEST(ProjectSave, AFileThatBecameAFolderIsNamedSoAndNotOfferedForOverwrite)
{
    testsupport::TempDir dir;
    Opened a(hosttest::copySample(dir));
    a.change("modMain", QStringLiteral("' this instance's line"));
    a.change("modFiles", QStringLiteral("' this instance's line"));
    ASSERT_TRUE(QFile::remove(dir.file("Sample/modMain.bas")));
    ASSERT_TRUE(QDir().mkdir(dir.file("Sample/modMain.bas")));
    const QMap<QString, QByteArray> there = folderContents(dir.file("Sample"));

    bool asked = false;
    SaveOptions overwrite;
    overwrite.overwriteChanged = [&](const QStringList &) { return asked = true; };
    const vb::VbError e = testsupport::raisedError([&] { saveProjects({&a.project()}, overwrite); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
    EXPECT_TRUE(e.description().contains(dir.file("Sample/modMain.bas (now a folder)"))) << e.what();
    EXPECT_FALSE(e.description().contains("modFiles")) << e.what();
    EXPECT_EQ(folderContents(dir.file("Sample")), there);
}

// Only the files a save writes are compared: another program's change to a file the
// save leaves alone is no reason to ask.
TEST(ProjectSave, ChangesElsewhereToFilesTheSaveDoesNotWriteAreNoConcern)
{
    testsupport::TempDir dir;
    Opened a(hosttest::copySample(dir));
    Opened b(dir.file("Sample/Sample.vbp"));
    b.change("frmAbout", QStringLiteral("' the other instance's line"));
    saveProject(b.project());
    a.change("modMain", QStringLiteral("' this instance's line"));
    saveProject(a.project());
    EXPECT_TRUE(dir.read("Sample/modMain.bas").contains("' this instance's line\r\n"));
    EXPECT_TRUE(dir.read("Sample/frmAbout.frm").contains("' the other instance's line\r\n"));
}

TEST(ProjectSave, AProjectWhoseFolderOrFileIsGoneSavesNothing)
{
    struct Case {
        const char *what;
        std::function<void(const testsupport::TempDir &)> remove;
        const char *said;
    };
    const Case cases[] = {
        {"the folder", [](const testsupport::TempDir &dir) { QDir(dir.file("Sample")).removeRecursively(); },
         "the project's folder"},
        {"the project file", [](const testsupport::TempDir &dir) { QFile::remove(dir.file("Sample/Sample.vbp")); },
         "the project file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        Opened a(hosttest::copySample(dir));
        a.change("modMain", QStringLiteral("' typed after it was gone"));
        c.remove(dir);
        const QMap<QString, QByteArray> there = folderContents(dir.file("Sample"));
        const vb::VbError e = testsupport::raisedError([&] { saveProject(a.project()); });
        EXPECT_NE(e.number(), 0);
        EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
        EXPECT_TRUE(e.description().contains(c.said)) << e.what();
        EXPECT_EQ(folderContents(dir.file("Sample")), there);
        EXPECT_EQ(QFileInfo::exists(dir.file("Sample")), !there.isEmpty()) << "the folder is not made anew";
    }
}

// The fourth of four changed files refuses its replacing step (immutable): none is
// replaced, nothing is left beside them, and once it may be written the next save writes
// all four without taking anything for another program's change.
TEST(ProjectSave, AFileThatRefusesToBeReplacedSavesNothingAndTheNextSaveAsksNothing)
{
    testsupport::TempDir dir;
    Opened a(hosttest::copySample(dir));
    for (const char *name : {"modMain", "frmAbout", "modFiles", "clsCustomer"})
        a.change(name, QStringLiteral("' changed by a wizard"));
    testsupport::ImmutableFile guarded(dir.file("Sample/clsCustomer.cls"));
    if (!guarded.made())
        GTEST_SKIP() << "cannot make a file immutable here (needs root and a file system that keeps the flag)";
    const QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));

    const vb::VbError e = testsupport::raisedError([&] { saveProject(a.project()); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
    EXPECT_TRUE(e.description().contains(dir.file("Sample/clsCustomer.cls") + "\" (Operation not permitted)"))
        << e.what();
    EXPECT_EQ(folderContents(dir.file("Sample")), before) << "no file replaced, nothing left beside them";
    EXPECT_TRUE(anyDirtyComponent(a.project()));

    guarded.release();
    const SaveResult saved = saveProjects({&a.project()}); // refused if it took a file for changed elsewhere
    EXPECT_EQ(saved.written.size(), 4);
    for (const char *file : {"modMain.bas", "frmAbout.frm", "modFiles.bas", "clsCustomer.cls"})
        EXPECT_TRUE(dir.read(QStringLiteral("Sample/") + file).contains("' changed by a wizard\r\n")) << file;
    EXPECT_FALSE(anyDirtyComponent(a.project()));
}

namespace {

// The replacing step of clsCustomer.cls refused as the system refuses it for a file in a
// sticky folder that another user owns.
bool refusedForCustomer(const char *first, const char *second)
{
    if (!QByteArray(first).endsWith("clsCustomer.cls") && !QByteArray(second).endsWith("clsCustomer.cls"))
        return false;
    errno = EPERM;
    return true;
}

int exchangeRefusedForCustomer(const char *first, const char *second)
{
    return refusedForCustomer(first, second) ? -1 : vb::exchangeNames(first, second);
}

int renameRefusedForCustomer(const char *from, const char *to)
{
    return refusedForCustomer(from, to) ? -1 : ::rename(from, to);
}

} // namespace

// A file or folder that refuses every change (immutable, append-only, a sticky folder of
// another user's) is said in plain words with what to check, not only as the system's
// "Operation not permitted"; a read-only file keeps its own words.
TEST(ProjectSave, AChangeTheSystemRefusesIsSaidInPlainWords)
{
    const QString advice = QStringLiteral("The file or its folder refuses every change, whoever asks: see whether either "
                                          "is marked immutable or append-only (lsattr");
    struct Case {
        const char *what;
        bool immutable;
        bool refusedStep;
        bool advised;
    };
    const Case cases[] = {
        {"the file immutable before the save", true, false, true},
        {"its replacing step refused", false, true, true},
        {"a read-only file", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        Opened a(hosttest::copySample(dir));
        for (const QString &name : kChanged)
            a.change(name, QStringLiteral("' changed by a wizard"));
        const QString customer = dir.file("Sample/clsCustomer.cls");
        SaveOptions options;
        if (c.refusedStep) {
            options.writeCalls.exchange = exchangeRefusedForCustomer;
            options.writeCalls.rename = renameRefusedForCustomer;
        }
        if (!c.immutable && !c.refusedStep)
            setReadOnly(customer, true);
        std::optional<testsupport::ImmutableFile> guarded;
        if (c.immutable && !guarded.emplace(customer).made())
            continue; // needs root and a file system that keeps the flag
        const QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));
        const vb::VbError e = testsupport::raisedError([&] { saveProjects({&a.project()}, options); });
        if (guarded)
            guarded->release();
        EXPECT_TRUE(e.description().startsWith("Nothing was saved: ")) << e.what();
        EXPECT_EQ(e.description().contains(customer + "\" (Operation not permitted). " + advice), c.advised) << e.what();
        EXPECT_EQ(e.description().contains("sticky bit"), c.advised) << e.what();
        EXPECT_EQ(folderContents(dir.file("Sample")), before);
    }
}

namespace {

// A save held between writing its files beside their targets and replacing the first one,
// as a slow disk or a stopped process holds it; go() lets it on.
class HeldSave {
public:
    explicit HeldSave(const QString &vbp) : m_opened(vbp)
    {
        m_opened.change("modMain", QStringLiteral("' the first save's line"));
        SaveOptions options;
        options.writeCalls.exchange = [](const char *first, const char *second) {
            wait();
            return vb::exchangeNames(first, second);
        };
        options.writeCalls.rename = [](const char *from, const char *to) {
            wait();
            return ::rename(from, to);
        };
        reached() = false;
        released() = false;
        m_thread = std::thread([this, options] {
            try {
                saveProjects({&m_opened.project()}, options);
            } catch (const vb::VbError &e) {
                m_failure = e.description();
            }
        });
        std::unique_lock lock(mutex());
        EXPECT_TRUE(changed().wait_for(lock, std::chrono::seconds(30), [] { return reached(); }));
    }
    ~HeldSave() { finish(); }
    // Lets the save on after a while, from another thread.
    std::thread goAfter(std::chrono::milliseconds delay)
    {
        return std::thread([delay] {
            std::this_thread::sleep_for(delay);
            const std::lock_guard lock(mutex());
            released() = true;
            changed().notify_all();
        });
    }
    QString finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_failure;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::condition_variable &changed()
    {
        static std::condition_variable c;
        return c;
    }
    static bool &reached()
    {
        static bool r = false;
        return r;
    }
    static bool &released()
    {
        static bool r = false;
        return r;
    }
    static void wait()
    {
        std::unique_lock lock(mutex());
        reached() = true;
        changed().notify_all();
        changed().wait(lock, [] { return released(); });
    }

    Opened m_opened;
    std::thread m_thread;
    QString m_failure;
};

} // namespace

// Two saves of one project at once: the second waits for the first to end, then finds the
// file the first one wrote changed and does not write over it unasked.
TEST(ProjectSave, ASaveThatWaitedForAnotherOfTheSameProjectLooksAtItsFilesOnceItsTurnCame)
{
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked, Cancel" : "not asked");
        testsupport::TempDir dir;
        const QString vbp = hosttest::copySample(dir);
        Opened second(vbp); // read before the first save replaced anything
        second.change("modMain", QStringLiteral("' the second save's line"));
        second.change("modFiles", QStringLiteral("' the second save's line"));
        HeldSave first(vbp);
        const QByteArray modFiles = dir.read("Sample/modFiles.bas");
        std::thread go = first.goAfter(std::chrono::milliseconds(500));
        QStringList shown;
        SaveOptions options;
        if (asked) {
            options.overwriteChanged = [&](const QStringList &files) {
                shown = files;
                return false;
            };
            EXPECT_TRUE(saveProjects({&second.project()}, options).cancelled);
        } else {
            const vb::VbError e = testsupport::raisedError([&] { saveProjects({&second.project()}, options); });
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.description().startsWith("Nothing was saved: changed on disk")) << e.what();
            shown << e.description();
        }
        go.join();
        EXPECT_EQ(first.finish(), QString());
        EXPECT_TRUE(shown.join(u' ').contains(dir.file("Sample/modMain.bas"))) << shown.join(u' ').toStdString();
        EXPECT_FALSE(shown.join(u' ').contains("modFiles")) << shown.join(u' ').toStdString();
        const QByteArray modMain = dir.read("Sample/modMain.bas");
        EXPECT_TRUE(modMain.contains("' the first save's line\r\n"));
        EXPECT_FALSE(modMain.contains("' the second save's line"));
        EXPECT_EQ(dir.read("Sample/modFiles.bas"), modFiles);
        EXPECT_TRUE(second.project().VBComponents().Item("modMain")->isDirty());
        EXPECT_EQ(QDir(dir.file("Sample")).entryList(QDir::Files | QDir::Hidden).size(), 9) << "nothing beside them";
    }
}

// A stop asked for once the files are written beside their targets saves nothing and
// leaves nothing beside them.
TEST(ProjectSave, AStopAskedForBeforeTheFirstFileIsReplacedSavesNothing)
{
    testsupport::TempDir dir;
    Opened a(hosttest::copySample(dir));
    for (const QString &name : kChanged)
        a.change(name, QStringLiteral("' changed by a wizard"));
    const QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));
    SaveOptions options;
    qsizetype besideWhenAsked = 0;
    options.stopRequested = [&] {
        besideWhenAsked = QDir(dir.file("Sample")).entryList(QDir::Files | QDir::Hidden).size() - before.size();
        return true;
    };
    const SaveResult saved = saveProjects({&a.project()}, options);
    EXPECT_TRUE(saved.stopped);
    EXPECT_TRUE(saved.written.isEmpty());
    EXPECT_GE(besideWhenAsked, 3) << "asked once the new files were written";
    EXPECT_EQ(folderContents(dir.file("Sample")), before);
    EXPECT_EQ(QDir(dir.file("Sample")).entryList(QDir::Files | QDir::Hidden).size(), before.size());
    EXPECT_TRUE(anyDirtyComponent(a.project()));
    saveProject(a.project());
    EXPECT_TRUE(dir.read("Sample/modMain.bas").contains("' changed by a wizard\r\n"));
}

namespace {

bool isFileOfTheSample(int fd)
{
    char path[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    struct stat info {};
    return n > 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && QByteArray(path, n).contains("/Sample/");
}

// The second flush of a file written beside the project's fails, as on a disk that lost
// the bytes.
std::atomic<int> g_sampleFlushes;
int failingSecondFlush(int fd)
{
    if (isFileOfTheSample(fd) && ++g_sampleFlushes == 2) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

// How many files beside the project's were flushed, by any thread.
std::atomic<int> g_flushed;
int countedFlush(int fd)
{
    if (isFileOfTheSample(fd))
        ++g_flushed;
    return ::fsync(fd);
}

} // namespace

// Every file is on the disk before the last look for a stop; a flush that fails saves
// nothing, says which file and why, and keeps the session's changes to save again.
TEST(ProjectSave, TheFilesAreFlushedBeforeTheLastLookForAStopAndAFailedFlushSavesNothing)
{
    testsupport::TempDir dir;
    Opened a(hosttest::copySample(dir));
    for (const QString &name : kChanged)
        a.change(name, QStringLiteral("' changed by a wizard"));
    const QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));
    {
        SaveOptions options;
        options.writeCalls.fsync = countedFlush;
        int flushedWhenAsked = -1;
        g_flushed = 0;
        options.stopRequested = [&] {
            flushedWhenAsked = g_flushed;
            return true;
        };
        EXPECT_TRUE(saveProjects({&a.project()}, options).stopped);
        EXPECT_GE(flushedWhenAsked, 3);
        EXPECT_EQ(folderContents(dir.file("Sample")), before);
    }
    SaveOptions options;
    options.writeCalls.fsync = failingSecondFlush;
    g_sampleFlushes = 0;
    bool asked = false;
    options.stopRequested = [&] { return asked = true, false; };
    const vb::VbError e = testsupport::raisedError([&] { saveProjects({&a.project()}, options); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
    EXPECT_TRUE(std::any_of(kChanged.cbegin(), kChanged.cend(), [&](const QString &name) {
        return e.description().contains(dir.file("Sample/" + name + "."));
    })) << e.what();
    EXPECT_TRUE(e.description().contains("(Input/output error)")) << e.what();
    EXPECT_FALSE(asked) << "the save ended before its last look";
    EXPECT_EQ(folderContents(dir.file("Sample")), before) << "nothing replaced, nothing left beside the files";
    EXPECT_TRUE(anyDirtyComponent(a.project()));
    saveProject(a.project());
    EXPECT_TRUE(dir.read("Sample/clsCustomer.cls").contains("' changed by a wizard\r\n"));
}

// A component edited and then taken back to what its file holds has nothing to save: a
// code line or a designer property changed back; a line whose "?" (a character the code
// page has no byte for, as saved) became that character again still differs from the file.
TEST(ProjectSave, AComponentEditedBackToItsFilesTextIsNotWritten)
{
    testsupport::TempDir dir;
    Opened opened(copySample(dir));
    VBProject &project = opened.project();
    CodeModule &code = *project.VBComponents().Item(QStringLiteral("modMain"))->CodeModule();
    Property &caption = *project.VBComponents().Item(QStringLiteral("frmAbout"))->Designer()->VBControls().Item(
        QStringLiteral("cmdOK"))->Properties().Item(QStringLiteral("Caption"));
    const QString line = code.Lines(5, 1);
    const QByteArray modMain = dir.read(QStringLiteral("Sample/modMain.bas"));
    const QByteArray frmAbout = dir.read(QStringLiteral("Sample/frmAbout.frm"));

    code.ReplaceLine(5, line + QStringLiteral(" ' typed"));
    code.ReplaceLine(5, line);
    caption.setValue(QStringLiteral("Close"));
    caption.setValue(QStringLiteral("OK"));
    EXPECT_TRUE(project.VBComponents().Item(QStringLiteral("modMain"))->isEdited());
    EXPECT_FALSE(anyDirtyComponent(project));
    EXPECT_EQ(saveProjects({&project}).written, QStringList());
    EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), modMain);
    EXPECT_EQ(dir.read(QStringLiteral("Sample/frmAbout.frm")), frmAbout);

    code.ReplaceLine(5, line + QStringLiteral(" ' \u03a9"));
    EXPECT_EQ(saveProjects({&project}).written, QStringList{dir.file(QStringLiteral("Sample/modMain.bas"))});
    EXPECT_EQ(code.Lines(5, 1), line + QStringLiteral(" ' ?"));
    code.ReplaceLine(5, line + QStringLiteral(" ' \u03a9"));
    EXPECT_TRUE(anyDirtyComponent(project)) << "the file holds \"?\", the module the character";
}
