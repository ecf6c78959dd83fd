// What a save keeps and what it refuses: a saved file keeps its extended attributes (an
// ACL among them); as another user, a file that user may not write is refused whatever
// its mode says, and one whose owner, group or mode a new file could not have, or one in
// a folder that user may not write, gets its text in place; the files made beside it are
// never more open than it. Names up to the system's limit can be saved.
#include <save/atomicwrite.h>
#include <save/saverecovery.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <childrun.h>
#include <countedsteps.h>
#include <folderfiles.h>
#include <qtprinters.h>
#include <tempdir.h>
#include <vberrorof.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace vb;
using testsupport::folderContents;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

QByteArray native(const QString &path) { return QFile::encodeName(path); }

struct stat statusOf(const QString &path)
{
    struct stat info {};
    ::lstat(native(path).constData(), &info);
    return info;
}

// An access ACL as the kernel stores it: the owner rw-, user `denied` ---, group r--,
// mask r--, others r--.
QByteArray aclDenying(uid_t denied)
{
    QByteArray acl;
    auto add32 = [&acl](quint32 v) { acl.append(reinterpret_cast<const char *>(&v), 4); };
    auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char *>(&tag), 2);
        acl.append(reinterpret_cast<const char *>(&perm), 2);
        add32(id);
    };
    add32(2);
    entry(0x01, 6, quint32(-1));
    entry(0x02, 0, denied);
    entry(0x04, 4, quint32(-1));
    entry(0x10, 4, quint32(-1));
    entry(0x20, 4, quint32(-1));
    return acl;
}

QByteArray attributeOf(const QString &path, const char *name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = ::getxattr(native(path).constData(), name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray() : value.left(n);
}

// How a body run as another user ended, and the error it raised.
struct AsUser {
    testsupport::ChildEnd end;
    QString error;
};

// Runs the body as user:group with no other groups, as `setpriv --reuid --regid
// --clear-groups` would start it; its records and copies go to stateHome.
AsUser runAs(uid_t user, gid_t group, const QString &stateHome, const std::function<void()> &body)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    AsUser as;
    as.end = testsupport::runInChild([&] {
        ::close(pipe[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(9);
        qputenv("XDG_STATE_HOME", native(stateHome));
        try {
            body();
        } catch (const VbError &e) {
            const QByteArray text = e.description().toUtf8();
            (void)!::write(pipe[1], text.constData(), size_t(text.size()));
            ::_exit(3);
        }
    });
    ::close(pipe[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        as.error += QString::fromUtf8(buffer, int(n));
    ::close(pipe[0]);
    return as;
}

TEST(SaveRights, ExtendedAttributesAndAnAclStayWithTheSavedFile)
{
    testsupport::TempDir dir;
    const QString files = dir.write("modFiles.bas", "' old\r\n");
    const QString main = dir.write("modMain.bas", "' old\r\n");
    ::chmod(native(files).constData(), 0644);
    const QByteArray acl = aclDenying(kNobody);
    if (::setxattr(native(files).constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0
        || ::setxattr(native(main).constData(), "user.note", "checked", 7, 0) != 0)
        GTEST_SKIP() << "the file system here keeps no ACLs or user attributes";
    const QByteArray stored = attributeOf(files, "system.posix_acl_access");
    const ino_t before = statusOf(files).st_ino;

    FileBatch batch;
    batch.stage(files, "' new\r\n");
    batch.stage(main, "' new\r\n");
    batch.commit();
    EXPECT_NE(statusOf(files).st_ino, before) << "a new file took the name";
    EXPECT_EQ(dir.read("modFiles.bas"), "' new\r\n");
    EXPECT_EQ(attributeOf(files, "system.posix_acl_access"), stored);
    EXPECT_EQ(statusOf(files).st_mode & 07777, 0644u);
    EXPECT_EQ(attributeOf(main, "user.note"), "checked");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"modFiles.bas", "modMain.bas"}));

    if (::geteuid() != 0)
        return;
    ::chmod(native(dir.path()).constData(), 0755);
    const AsUser reader = runAs(kNobody, kNogroup, dir.path(), [&] {
        ::_exit(::open(native(files).constData(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1);
    });
    EXPECT_TRUE(reader.end.exited && reader.end.code == 0) << "the user the ACL shuts out still cannot read it";
}

// A file a staged save holds beside a private one is private too.
TEST(SaveRights, TheFilesMadeBesideAPrivateFileArePrivate)
{
    testsupport::TempDir dir;
    const QString secret = dir.write("modSecret.bas", "' old\r\n");
    ::chmod(native(secret).constData(), 0600);
    FileBatch batch;
    batch.stage(secret, "' new\r\n");
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(statusOf(dir.file(name)).st_mode & 077, 0u);
    }
    batch.commit();
    EXPECT_EQ(statusOf(secret).st_mode & 07777, 0600u);
}

// A project folder the test gives another user's files, and that user's state folder.
struct OtherUsersProject {
    testsupport::TempDir dir;
    testsupport::TempDir state;

    OtherUsersProject()
    {
        ::chown(native(state.path()).constData(), kNobody, kNogroup);
        ::chmod(native(dir.path()).constData(), 0755);
        QDir().mkpath(dir.file("Project"));
    }
    // The file, given the owner, group and mode.
    QString write(const QString &name, const QByteArray &bytes, uid_t owner, gid_t group, mode_t mode) const
    {
        const QString file = dir.write("Project/" + name, bytes);
        ::chown(native(file).constData(), owner, group);
        ::chmod(native(file).constData(), mode);
        return file;
    }
    void setFolderMode(mode_t mode) const { ::chmod(native(dir.file("Project")).constData(), mode); }
};

// The file as another user finds it, and what a save as that user does with it.
struct RightsCase {
    const char *what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    mode_t modeAfter;
    mode_t folderMode;
    bool saved;
    bool inPlace; // the same inode holds the new text
    const char *refusal;
};

const RightsCase kRights[] = {
    {"root's file, 0644, in a folder anyone may write", 0, 0, 0644, 0644, 0777, false, false,
     "the file is read-only: this user may not write it"},
    {"the user's file in root's group, which the user is not in", kNobody, 0, 0640, 0640, 0777, true, true, nullptr},
    // The system itself clears the set-group bit when a user outside the group writes the
    // file; the group keeps only its read and write rights.
    {"the user's file in root's group, with the set-group bit", kNobody, 0, 02664, 0664, 0777, true, true, nullptr},
    {"the user's file in a folder the user may not write", kNobody, kNogroup, 0644, 0644, 0555, true, true, nullptr},
    {"the user's set-user program", kNobody, kNogroup, 04755, 04755, 0777, true, false, nullptr},
    {"the user's own file", kNobody, kNogroup, 0644, 0644, 0777, true, false, nullptr},
};

TEST(SaveRights, AsAnotherUserTheSaveKeepsOwnerGroupAndModeAndRefusesWhatItMayNotWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can set up another user's files";
    for (const RightsCase &c : kRights) {
        SCOPED_TRACE(c.what);
        const OtherUsersProject project;
        const testsupport::TempDir &dir = project.dir;
        const QString file = project.write("frmMain.frm", "VERSION 5.00\r\n' old\r\n", c.owner, c.group, c.mode);
        project.setFolderMode(c.folderMode);
        const struct stat before = statusOf(file);

        const AsUser as = runAs(kNobody, kNogroup, project.state.path(), [&] {
            FileBatch batch;
            batch.recordBeside(dir.file("Project/Project.vbp"));
            batch.stage(file, "VERSION 5.00\r\n' new\r\n");
            batch.commit();
        });
        ASSERT_TRUE(as.end.exited) << as.end.signal;
        project.setFolderMode(0755);
        EXPECT_EQ(as.end.code, c.saved ? 0 : 3) << as.error.toStdString();
        if (c.refusal) {
            EXPECT_TRUE(as.error.contains(file + "\" (" + c.refusal + ")")) << as.error.toStdString();
        }
        const struct stat after = statusOf(file);
        EXPECT_EQ(dir.read("Project/frmMain.frm"), c.saved ? "VERSION 5.00\r\n' new\r\n" : "VERSION 5.00\r\n' old\r\n");
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.modeAfter);
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace || !c.saved);
        EXPECT_EQ(QDir(dir.file("Project")).entryList(QDir::Files | QDir::Hidden), QStringList{"frmMain.frm"});
        EXPECT_TRUE(folderContents(project.state.path()).isEmpty()) << "nothing left in the state folder";
    }
}

// As another user, a save into a folder that user may not write keeps its record and the
// files it makes in the user's state folder: a kill at any step is settled from there.
TEST(SaveRights, ASaveCutOffInAFolderTheUserMayNotWriteIsSettledFromTheStateFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can set up another user's files";
    int steps = 0;
    for (int n = 1; n < 200; ++n) {
        SCOPED_TRACE(n);
        const OtherUsersProject project;
        const QString file = project.write("modMain.bas", "' old\r\n", kNobody, kNogroup, 0644);
        project.setFolderMode(0555);
        const AsUser save = runAs(kNobody, kNogroup, project.state.path(), [&] {
            testsupport::CountedSteps::killAtStep(n);
            FileBatch batch(testsupport::CountedSteps::calls());
            batch.recordBeside(file);
            batch.stage(file, "' new, and longer\r\n");
            batch.commit();
        });
        const AsUser open = runAs(kNobody, kNogroup, project.state.path(), [&] { finishCutOffSaves(file); });
        project.setFolderMode(0755);
        const QByteArray now = project.dir.read("Project/modMain.bas");
        EXPECT_TRUE(now == "' old\r\n" || now == "' new, and longer\r\n") << now.toStdString();
        EXPECT_TRUE(open.end.exited && open.end.code == 0);
        EXPECT_TRUE(folderContents(project.state.path()).isEmpty()) << "nothing left in the state folder";
        if (save.end.exited) {
            steps = n - 1;
            break;
        }
    }
    EXPECT_GT(steps, 5) << "the save's steps were counted";
}

// A user whose home may not be written, with XDG_STATE_HOME unset, can keep no record: a
// write of one file goes ahead all the same (a temporary file, flushed, renamed over it:
// whole or not at all), while a save of several files, or one whose text would go into
// the file itself, refuses, naming the state folder and what to set.
TEST(SaveRights, WithoutAStateFolderOnlyAWriteOfOneFileGoesAhead)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can set up a home another user may not write";
    struct Case {
        const char *what;
        std::function<void(const QString &work)> body;
        const char *written; // the file that holds the new text; nullptr: refused
    };
    const Case cases[] = {
        {"one file replaced", [](const QString &work) { writeFileAtomic(work + "/one.txt", "new"); }, "one.txt"},
        {"one file made", [](const QString &work) { writeFileAtomic(work + "/made.txt", "new"); }, "made.txt"},
        {"a name that was a link", [](const QString &work) { writeNameAtomic(work + "/link.txt", "new"); }, "link.txt"},
        {"two files",
         [](const QString &work) {
             FileBatch batch;
             batch.stage(work + "/one.txt", "new");
             batch.stage(work + "/two.txt", "new");
             batch.commit();
         },
         nullptr},
        {"a project's files",
         [](const QString &work) {
             FileBatch batch;
             batch.recordBeside(work + "/Project.vbp");
             batch.stage(work + "/one.txt", "new");
             batch.commit();
         },
         nullptr},
        {"one file with a second hard link, written in place",
         [](const QString &work) { writeFileAtomic(work + "/linked.txt", "new"); }, nullptr},
        // Known to go in place only once the new file could not be given its owner.
        {"one file of another owner's, written in place",
         [](const QString &work) { writeFileAtomic(work + "/others.txt", "new"); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        ::chmod(native(dir.path()).constData(), 0755);
        QDir().mkpath(dir.file("home"));
        ::chmod(native(dir.file("home")).constData(), 0555);
        const QString work = dir.file("work");
        for (const char *name : {"one.txt", "two.txt", "linked.txt", "outside.txt"}) {
            const QString file = dir.write(QStringLiteral("work/") + name, "old");
            ::chown(native(file).constData(), kNobody, kNogroup);
        }
        ::link(native(work + "/linked.txt").constData(), native(work + "/linked2.txt").constData());
        ::symlink("outside.txt", native(work + "/link.txt").constData());
        ::chmod(native(dir.write("work/others.txt", "old")).constData(), 0666);
        ::chown(native(work).constData(), kNobody, kNogroup);
        const QMap<QString, QByteArray> before = folderContents(work);

        const AsUser as = runAs(kNobody, kNogroup, dir.path(), [&] {
            qunsetenv("XDG_STATE_HOME");
            qputenv("HOME", native(dir.file("home")));
            c.body(work);
        });
        ASSERT_TRUE(as.end.exited) << as.end.signal;
        EXPECT_EQ(as.end.code, c.written ? 0 : 3) << as.error.toStdString();
        QMap<QString, QByteArray> expected = before;
        if (c.written)
            expected.insert(c.written, "new");
        EXPECT_EQ(folderContents(work), expected) << "the one file written, nothing left beside it";
        EXPECT_EQ(QFileInfo(work + "/link.txt").isSymLink(), QString(c.what) != "a name that was a link");
        if (!c.written) {
            const QString folder = dir.file("home/.local/state/Tolvan/saves");
            EXPECT_TRUE(as.error.contains("no record of the save can be kept in the state folder \"" + folder + "\""))
                << as.error.toStdString();
            EXPECT_TRUE(as.error.contains("set XDG_STATE_HOME")) << as.error.toStdString();
            // A project's save is told as one that needs its record, not as a write of the project file.
            if (QString(c.what) == "a project's files") {
                EXPECT_TRUE(as.error.contains("a save of \"" + work + "/Project.vbp\" keeps a record of its steps"))
                    << as.error.toStdString();
                EXPECT_FALSE(as.error.contains("cannot write")) << as.error.toStdString();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(dir.file("home/.local"))) << "nothing made in the home";
    }
}

// A name the system allows, up to 255 bytes, can be written anew and replaced, also with
// the record of a save beside it; the files made beside it are told apart by their endings.
TEST(SaveNames, NamesUpToTheSystemsLimitAreWrittenAndReplaced)
{
    const QString sharp = QString(u'\u00df'); // two bytes in UTF-8
    const QString names[] = {
        QString(241, u'm') + ".bas",     // 245 bytes
        QString(250, u'm') + ".bas",     // 254
        QString(251, u'm') + ".bas",     // 255
        sharp.repeated(125) + "m.bas",   // 255, a cut inside "ß" would leave no text
    };
    for (const QString &name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        testsupport::TempDir dir;
        const QString path = dir.file(name);
        writeFileAtomic(path, "' first\r\n");
        writeFileAtomic(path, "' second\r\n");
        EXPECT_EQ(dir.read(name), "' second\r\n");
        const QString other = dir.file(name.left(name.size() - 5) + "n.bas");
        {
            FileBatch batch;
            batch.recordBeside(path);
            batch.stage(path, "' third\r\n");
            batch.stage(other, "' other\r\n");
            for (const QString &side : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
                EXPECT_LE(QFile::encodeName(side).size(), 255);
            batch.commit();
        }
        EXPECT_EQ(dir.read(name), "' third\r\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

} // namespace
