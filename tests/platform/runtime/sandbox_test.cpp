// The file sandbox: paths judged as the system opens them, and the run-time's
// reads, writes and deletions refused outside it.
#include <save/atomicwrite.h>
#include <runtime/filesystem.h>
#include <runtime/sandbox.h>
#include <runtime/textfile.h>

#include <tempdir.h>
#include <vberrorof.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using testsupport::errorOf;
using testsupport::TempDir;

namespace {

// box/ is the sandbox; outside/ lies next to it; links inside lead out.
struct SandboxFixture {
    TempDir dir;
    QString box = dir.file("box");
    QString outside = dir.file("outside");
    SandboxFixture()
    {
        QDir().mkpath(box + "/Sub");
        QDir().mkpath(outside);
        dir.write("outside/secret.txt", "s");
        dir.write("box/Sub/in.txt", "i");
        QFile::link(outside, box + "/out");
        QFile::link(outside + "/secret.txt", box + "/secret-link");
        QFile::link(outside + "/none.txt", box + "/dangling");
        QFile::link(box + "/Sub", box + "/sub-link");
    }
};

} // namespace

TEST(FileSandbox, JudgesPathsAsTheSystemOpensThem)
{
    SandboxFixture f;
    vb::FileSandbox sandbox(f.box);
    struct Case {
        const char *what;
        QString path;
        bool allowed;
    };
    const Case cases[] = {
        {"the folder itself", f.box, true},
        {"a file in a sub-folder", f.box + "/Sub/in.txt", true},
        {"a new file", f.box + "/Sub/new.txt", true},
        {"a new file in new folders", f.box + "/a/b/c.txt", true},
        {"Windows separators", f.box + "\\Sub\\in.txt", true},
        {"a part in another case", f.box + "/SUB/IN.TXT", true},
        {"a link that stays inside", f.box + "/sub-link/in.txt", true},
        {"up and back in", f.box + "/Sub/../Sub/x.txt", true},
        {"up out of the folder", f.box + "/../outside/secret.txt", false},
        {"up out from a new folder", f.box + "/new/../../outside/x.txt", false},
        {"a full path elsewhere", f.outside + "/secret.txt", false},
        {"the system's folders", "/etc/passwd", false},
        {"a link to a folder outside", f.box + "/out/secret.txt", false},
        {"a new file through that link", f.box + "/out/new.txt", false},
        {"a link in another case", f.box + "/OUT/new.txt", false},
        {"up from behind a link", f.box + "/out/../x.txt", false},
        {"a link to a file outside", f.box + "/secret-link", false},
        {"a link that leads nowhere", f.box + "/dangling", false},
        {"a name with a drive letter", "C:\\Windows\\x.txt", false},
        {"a relative name (the current folder)", "x.txt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sandbox.contains(c.path), c.allowed) << c.path.toStdString();
        EXPECT_EQ(vb::pathAllowed(c.path), c.allowed);
    }
}

TEST(FileSandbox, TheRunTimeReadsWritesAndDeletesOnlyInside)
{
    SandboxFixture f;
    vb::FileSandbox sandbox(f.box);
    const QString secret = f.outside + "/secret.txt";
    struct Case {
        const char *what;
        std::function<void()> call;
    };
    const Case refused[] = {
        {"write outside", [&] { vb::writeFileAtomic(f.outside + "/new.txt", "x"); }},
        {"write through a folder link", [&] { vb::writeFileAtomic(f.box + "/out/new.txt", "x"); }},
        {"write through a file link", [&] { vb::writeFileAtomic(f.box + "/secret-link", "x"); }},
        {"write a link that leads nowhere", [&] { vb::writeFileAtomic(f.box + "/dangling", "x"); }},
        {"replace outside", [&] { vb::writeFileAtomic(secret, "x"); }},
        {"read outside", [&] { vb::readFileBytes(secret); }},
        {"read through a link", [&] { vb::readFileBytes(f.box + "/secret-link"); }},
        {"delete outside", [&] { vb::Kill(f.outside + "/*.txt"); }},
        {"delete through a link", [&] { vb::Kill(f.box + "/out/secret.txt"); }},
        {"copy out", [&] { vb::FileCopy(f.box + "/Sub/in.txt", f.outside + "/copy.txt"); }},
        {"move out", [&] { vb::Name(f.box + "/Sub/in.txt", f.outside + "/moved.txt"); }},
        {"move in", [&] { vb::Name(secret, f.box + "/moved.txt"); }},
        {"make a folder outside", [&] { vb::MkDir(f.outside + "/made"); }},
        {"remove a folder outside", [&] { vb::RmDir(f.outside); }},
        {"change attributes outside", [&] { vb::SetAttr(secret, vb::vbReadOnly); }},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.call), 75);
    }
    EXPECT_EQ(f.dir.read("outside/secret.txt"), "s");
    EXPECT_EQ(QDir(f.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"secret.txt"});
    EXPECT_TRUE(QFileInfo(f.box + "/Sub/in.txt").isFile());

    vb::writeFileAtomic(f.box + "/Sub/new.txt", "n");
    EXPECT_EQ(vb::readFileBytes(f.box + "/SUB/new.txt"), "n");
    vb::FileCopy(f.box + "/Sub/new.txt", f.box + "/copy.txt");
    vb::Kill(f.box + "/Sub/new.txt");
    EXPECT_EQ(f.dir.read("box/copy.txt"), "n");
    EXPECT_FALSE(f.dir.exists("box/Sub/new.txt"));
}

TEST(FileSandbox, EndsWithItsScopeAndOwnsItsTemporaryFolder)
{
    SandboxFixture f;
    const QString secret = f.outside + "/secret.txt";
    QString own;
    {
        vb::FileSandbox outer(f.box);
        {
            vb::FileSandbox inner;
            own = inner.root();
            EXPECT_TRUE(QFileInfo(own).isDir());
            EXPECT_EQ(vb::FileSandbox::active(), &inner);
            EXPECT_FALSE(vb::pathAllowed(f.box + "/Sub/in.txt"));
            vb::writeFileAtomic(own + "/b.txt", "b");
            QDir().mkpath(own + "/d/e");
            inner.clear();
            EXPECT_TRUE(QDir(own).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
        EXPECT_FALSE(QFileInfo::exists(own)) << "the sandbox's own folder goes with it";
        EXPECT_EQ(vb::FileSandbox::active(), &outer);
        EXPECT_TRUE(vb::pathAllowed(f.box + "/Sub/in.txt"));
        EXPECT_FALSE(vb::pathAllowed(secret));
    }
    EXPECT_EQ(vb::FileSandbox::active(), nullptr);
    EXPECT_TRUE(vb::pathAllowed(secret));
    EXPECT_EQ(vb::readFileBytes(secret), "s");
}

TEST(FileSandbox, ClearingRemovesLinksNotWhatTheyLeadTo)
{
    SandboxFixture f;
    vb::FileSandbox sandbox(f.box);
    sandbox.clear();
    EXPECT_TRUE(QDir(f.box).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    EXPECT_EQ(f.dir.read("outside/secret.txt"), "s");
}
