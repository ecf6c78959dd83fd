// A record acts only on what a save of its anchors wrote: every record, committed or not,
// is checked alike before any step; a lone write's record names its own file alone; a
// file goes only while it is the one the record names (inode and sum); a new file takes
// its target's place only with the target's mode and owner. A record of its header only
// (a save cut off before it named a file) is named once, as every record cleared is, and
// a record that is no 0600 file with one name is refused.
#include <save/atomicwrite.h>
#include <save/batchentry.h>
#include <save/saverecord.h>
#include <save/saverecovery.h>

#include <folderfiles.h>
#include <namedlines.h>
#include <tempdir.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace vb;
using testsupport::folderContents;
using testsupport::namedLines;

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

struct stat statusOf(const QString &path)
{
    struct stat info {};
    ::lstat(native(path).constData(), &info);
    return info;
}

QByteArray inode(const QString &path) { return QByteArray::number(quint64(statusOf(path).st_ino)); }

// Every file below the folder with its bytes, inode and mode.
QMap<QString, QString> heldBelow(const QString &folder)
{
    QMap<QString, QString> held;
    const QMap<QString, QByteArray> files = folderContents(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const struct stat info = statusOf(folder + u'/' + it.key());
        held.insert(it.key(), QStringLiteral("%1 %2 %3 %4")
                                  .arg(QString::fromLatin1(it.value().toHex()))
                                  .arg(quint64(info.st_ino))
                                  .arg(info.st_mode, 0, 8)
                                  .arg(info.st_uid));
    }
    return held;
}

bool writeRecord(const QString &at, const QByteArray &text, mode_t mode = 0600)
{
    QFile file(at);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return ::chmod(native(at).constData(), mode) == 0;
}

// A project, and a folder "d" beside it with the user's files, some under names a save
// gives what it makes beside a file.
struct Scene {
    testsupport::TempDir dir;
    QString anchor = dir.write("p/P.vbp", "Type=Exe\nmodMain.bas\n");
    QString module = dir.write("p/modMain.bas", "' main\r\n");
    QString victim = dir.write("d/victim.bas", "' victim\r\n");
    QString victimNew = dir.write("d/victim.bas.tmpabc", "' the user's draft\r\n");
    QString victimOld = dir.write("d/victim.bas.oldxyz", "' the user's older draft\r\n");
    QString other = dir.write("d/other.bas", "' other\r\n");
    QString otherOld = dir.write("d/other.bas.oldxyz", "' other, kept by the user\r\n");
    QString goneOld = dir.write("d/gone.bas.oldxyz", "' the user's, beside a file since removed\r\n");
    Scene()
    {
        for (const QString &path : {victim, victimNew, victimOld, other, otherOld, goneOld})
            ::chmod(native(path).constData(), 0600);
    }
};

struct Crafted {
    const char *what;
    bool lone; // a lone write's record, settled by a program's start
    QString (*at)(const Scene &s); // the anchor whose place it lies at
    QByteArray (*text)(const Scene &s);
    const char *why;
};

const Crafted kCrafted[] = {
    {"no commit; a file outside replaced, its new file planted beside it", false,
     [](const Scene &s) { return s.anchor; },
     [](const Scene &s) -> QByteArray {
         return recordHeader() + anchorLine(s.anchor) + "file 0 replace " + native(s.victim) + ' ' + inode(s.victim) + ' '
                + contentSum("' victim\r\n") + "\nnew 0 " + native(s.victimNew) + ' ' + inode(s.victimNew) + ' '
                + contentSum("' the user's draft\r\n") + '\n';
     },
     "which its project does not name"},
    {"no commit; a file outside gone, its original set aside under a side name", false,
     [](const Scene &s) { return s.anchor; },
     [](const Scene &s) -> QByteArray {
         return recordHeader() + anchorLine(s.anchor) + "file 0 replace " + native(s.dir.file("d/gone.bas")) + ' '
                + inode(s.goneOld) + ' ' + contentSum("' gone\r\n") + "\naside 0 " + native(s.goneOld) + ' '
                + inode(s.goneOld) + '\n';
     },
     "which its project does not name"},
    {"a lone write's record naming another file than its own", true,
     [](const Scene &s) { return s.victim; },
     [](const Scene &s) -> QByteArray {
         return recordHeader() + anchorLine(s.victim) + "file 0 replace " + native(s.other) + ' ' + inode(s.other) + ' '
                + contentSum("' other\r\n") + "\naside 0 " + native(s.otherOld) + ' ' + inode(s.otherOld) + '\n';
     },
     "alone"},
    {"a lone write's committed record naming another file than its own", true,
     [](const Scene &s) { return s.victim; },
     [](const Scene &s) -> QByteArray {
         return recordHeader() + anchorLine(s.victim) + "file 0 replace " + native(s.other) + ' ' + inode(s.other) + ' '
                + contentSum("' other\r\n") + "\naside 0 " + native(s.otherOld) + ' ' + inode(s.otherOld) + "\ncommit\n";
     },
     "alone"},
};

TEST(RecordScope, ACraftedRecordLeavesEveryFileOutsideTheProjectAsItWas)
{
    const auto everything = [](const QString &) { return true; };
    for (const Crafted &c : kCrafted) {
        SCOPED_TRACE(c.what);
        const Scene s;
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        const QString at = recordPlace(c.at(s));
        ASSERT_TRUE(writeRecord(at, c.text(s)));
        const QMap<QString, QString> held = heldBelow(s.dir.path());

        const QStringList described = c.lone ? describeEveryCutOffSave(namedLines, everything)
                                             : describeCutOffSaves(s.anchor, namedLines);
        const QStringList said = c.lone ? finishEveryCutOffSave(namedLines, everything)
                                        : finishCutOffSaves(s.anchor, namedLines);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_EQ(described.size(), 1) << described.join('\n').toStdString();
        EXPECT_TRUE(said[0].contains(c.why) && said[0].contains("none of the files it names touched")) << said[0].toStdString();
        EXPECT_EQ(heldBelow(s.dir.path()), held) << "every file's bytes, inode and mode";
        EXPECT_TRUE(QFileInfo::exists(at + ".left")) << "set aside";
        EXPECT_TRUE(finishEveryCutOffSave(namedLines, everything).isEmpty()) << "said once";
        EXPECT_TRUE(finishCutOffSaves(s.anchor, namedLines).isEmpty()) << "said once";
        QFile::remove(at + ".left");
    }
}

// A file the record names beside a project's own file goes only while it holds the bytes
// the record keeps the sum of: an original set aside (a swap that cannot be done) too.
TEST(RecordScope, AnOriginalSetAsideGoesOnlyWhileItHoldsItsSum)
{
    testsupport::TempDir dir;
    const QString anchor = dir.write("P.vbp", "Type=Exe\nmodMain.bas\n");
    const QString module = dir.write("modMain.bas", "' main, new\r\n");
    const QString aside = dir.write("modMain.bas.oldq1", "' the user's own notes\r\n");
    ASSERT_TRUE(stateFolderProblem(true).isEmpty());
    // The save replaced the module (its new file is at the target) and was cut off before
    // it removed the original it had linked aside; that name now holds other bytes.
    ASSERT_TRUE(writeRecord(recordPlace(anchor),
                            recordHeader() + anchorLine(anchor) + "file 0 replace " + native(module) + ' ' + inode(aside) + ' '
                                + contentSum("' main\r\n") + "\nnew 0 " + native(dir.file("modMain.bas.tmpq1")) + ' '
                                + inode(module) + ' ' + contentSum("' main, new\r\n") + "\naside 0 " + native(aside) + ' '
                                + inode(aside) + "\ncommit\n"));
    const QStringList said = finishCutOffSaves(anchor, namedLines);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_FALSE(said[0].contains("removed")) << said[0].toStdString();
    EXPECT_EQ(dir.read("modMain.bas.oldq1"), "' the user's own notes\r\n");
    EXPECT_EQ(dir.read("modMain.bas"), "' main, new\r\n");
}

// A lone write's record, committed, whose new file has other rights than the file: the
// start names it and nothing moves. The same record with a new file of the file's own
// rights is finished.
TEST(RecordScope, ALoneWriteIsFinishedOnlyWithTheFilesModeAndOwner)
{
    const auto everything = [](const QString &) { return true; };
    struct Case {
        const char *what;
        mode_t mode;
        uid_t owner; // of the new file; the file is this user's
        bool finished;
        const char *why;
    };
    const Case cases[] = {
        {"a new file of mode 0600", 0600, ::geteuid(), false, "has mode 0600, not the file's 0644"},
        {"a new file of mode 0666", 0666, ::geteuid(), false, "has mode 0666, not the file's 0644"},
        {"a new file of another user's", 0644, 65534, false, "has another owner or group than the file"},
        {"a new file of the file's mode and owner", 0644, ::geteuid(), true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.owner != ::geteuid() && ::geteuid() != 0)
            continue; // only the superuser gives a file to another user
        testsupport::TempDir dir;
        const QString secret = dir.write("d/secret.txt", "the user's secret\n");
        const QString fresh = dir.write("d/secret.txt.tmpk7", "planted\n");
        ::chmod(native(secret).constData(), 0644);
        ::chmod(native(fresh).constData(), c.mode);
        if (c.owner != ::geteuid())
            ASSERT_EQ(::chown(native(fresh).constData(), c.owner, ::getegid()), 0);
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        ASSERT_TRUE(writeRecord(recordPlace(secret), recordHeader() + anchorLine(secret) + "file 0 replace " + native(secret)
                                                         + ' ' + inode(secret) + ' ' + contentSum("the user's secret\n")
                                                         + "\nnew 0 " + native(fresh) + ' ' + inode(fresh) + ' '
                                                         + contentSum("planted\n") + "\ncommit\n"));
        const struct stat before = statusOf(secret);
        const QStringList said = finishEveryCutOffSave({}, everything);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        const struct stat after = statusOf(secret);
        EXPECT_EQ(after.st_mode & 07777, 0644u);
        EXPECT_EQ(after.st_uid, ::geteuid());
        if (c.finished) {
            EXPECT_EQ(dir.read("d/secret.txt"), "planted\n");
            EXPECT_TRUE(said[0].contains("It was finished")) << said[0].toStdString();
            continue;
        }
        EXPECT_EQ(dir.read("d/secret.txt"), "the user's secret\n");
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_TRUE(said[0].contains("could not be finished") && said[0].contains(c.why)) << said[0].toStdString();
    }
}

// What a save cut off before its anchor line leaves: a header, perhaps with a settling's
// line. Named once (by tolvan-inspect's look too), then removed; no file touched.
TEST(RecordScope, ARecordOfItsHeaderOnlyIsNamedOnce)
{
    const auto everything = [](const QString &) { return true; };
    for (const bool atStart : {true, false}) {
        for (const bool settling : {false, true}) {
            SCOPED_TRACE(std::string(atStart ? "at a start" : "at the open") + (settling ? ", with a settle line" : ""));
            testsupport::TempDir dir;
            const QString anchor = dir.write("P.vbp", "Type=Exe\nmodMain.bas\n");
            dir.write("modMain.bas", "' main\r\n");
            ASSERT_TRUE(stateFolderProblem(true).isEmpty());
            const QString at = recordPlace(anchor);
            ASSERT_TRUE(writeRecord(at, QByteArray("tolvan save record 2\npid 4242\n") + (settling ? "settle 4343\n" : "")));
            const QMap<QString, QByteArray> files = folderContents(dir.path());
            const QStringList described = atStart ? describeEveryCutOffSave(namedLines, everything)
                                                  : describeCutOffSaves(anchor, namedLines);
            ASSERT_EQ(described.size(), 1);
            EXPECT_TRUE(described[0].contains("(process 4242)") && described[0].contains("before it named any file")
                        && described[0].contains(at))
                << described[0].toStdString();
            // Both looks say the same (tolvan-inspect prints it once), with the one claim that holds.
            EXPECT_EQ(describeEveryCutOffSave(namedLines, everything), describeCutOffSaves(anchor, namedLines));
            EXPECT_TRUE(described[0].endsWith(". The next start of Tolvan or tolvan-script removes it."))
                << described[0].toStdString();
            const QStringList said = atStart ? finishEveryCutOffSave(namedLines, everything)
                                             : finishCutOffSaves(anchor, namedLines);
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said[0].contains("before it named any file") && said[0].contains("the record was removed"))
                << said[0].toStdString();
            EXPECT_EQ(said[0].contains("(process 4343)"), settling) << said[0].toStdString();
            EXPECT_FALSE(QFileInfo::exists(at));
            EXPECT_EQ(folderContents(dir.path()), files);
            EXPECT_TRUE(finishEveryCutOffSave(namedLines, everything).isEmpty()) << "said once";
            EXPECT_TRUE(finishCutOffSaves(anchor, namedLines).isEmpty()) << "said once";
        }
    }
}

// A record is a 0600 file with one name: another mode, or a second name of a file lying
// elsewhere, is named and set aside unread; so is a record of more settling runs than
// there can be, with why.
TEST(RecordScope, ARecordOfAnotherModeOrNameOrTooManySettlingsIsRefused)
{
    struct Case {
        const char *what;
        mode_t mode;
        bool linked;
        int settlers;
        const char *why;
    };
    const Case cases[] = {
        {"mode 0400", 0400, false, 0, "its mode is 0400"},
        {"mode 0700", 0700, false, 0, "its mode is 0700"},
        {"a second name of a file elsewhere", 0600, true, 0, "it has another name too"},
        {"101 settle lines", 0600, false, 101, "more runs that began to settle it"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString anchor = dir.write("P.vbp", "Type=Exe\nmodMain.bas\n");
        const QString module = dir.write("modMain.bas", "' main\r\n");
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        const QString at = recordPlace(anchor);
        QByteArray text = recordHeader() + anchorLine(anchor) + "file 0 create " + native(dir.file("modNew.bas")) + " 0\n";
        for (int i = 0; i < c.settlers; ++i)
            text += "settle " + QByteArray::number(1000 + i) + '\n';
        if (c.linked) {
            const QString elsewhere = dir.file("elsewhere.txt");
            ASSERT_TRUE(writeRecord(elsewhere, text, c.mode));
            ASSERT_EQ(::link(native(elsewhere).constData(), native(at).constData()), 0);
        } else {
            ASSERT_TRUE(writeRecord(at, text, c.mode));
        }
        const QStringList said = finishCutOffSaves(anchor, namedLines);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said[0].contains(c.why)) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains("line ")) << said[0].toStdString();
        EXPECT_TRUE(QFileInfo::exists(at + ".left"));
        QFile::remove(at + ".left");
    }
}

// Renames, swaps and links a settling makes, counted.
struct CountedMoves {
    static inline int made = 0;
    static int rename(const char *from, const char *to) { return ++made, ::rename(from, to); }
    static int exchange(const char *a, const char *b) { return ++made, exchangeNames(a, b); }
    static int link(const char *from, const char *to) { return ++made, linkNames(from, to); }
    static FileWriteCalls calls()
    {
        made = 0;
        FileWriteCalls calls = systemWriteCalls();
        calls.rename = rename;
        calls.exchange = exchange;
        calls.link = link;
        return calls;
    }
};

// A committed record whose project file's new text no longer holds its sum: the project's
// step comes last, but every step's files are looked at before the first one moves, so the
// modules are never swapped (and then back); tolvan-inspect's look says the open undoes it.
TEST(RecordScope, AStepThatCannotBeTakenStopsTheSettlingBeforeAnyFileMoves)
{
    testsupport::TempDir dir;
    const QString anchor = dir.write("P.vbp", "Type=Exe\nmodA.bas\nmodB.bas\n");
    const QString freshAnchor = dir.write("P.vbp.tmpq1", "Type=Exe\nmodA.bas\nmodB.bas\n' changed since\n");
    QByteArray text = recordHeader() + anchorLine(anchor) + "file 0 replace " + native(anchor) + ' ' + inode(anchor) + ' '
                      + contentSum("Type=Exe\nmodA.bas\nmodB.bas\n") + "\nnew 0 " + native(freshAnchor) + ' '
                      + inode(freshAnchor) + ' ' + contentSum("Type=Exe\nmodA.bas\nmodB.bas\n") + '\n';
    int index = 1;
    for (const char *name : {"modA.bas", "modB.bas"}) {
        const QString module = dir.write(name, "' old\r\n");
        const QString fresh = dir.write(QString::fromLatin1(name) + ".tmpq1", "' new\r\n");
        const QByteArray at = QByteArray::number(index++);
        text += "file " + at + " replace " + native(module) + ' ' + inode(module) + ' ' + contentSum("' old\r\n") + "\nnew "
                + at + ' ' + native(fresh) + ' ' + inode(fresh) + ' ' + contentSum("' new\r\n") + '\n';
    }
    ASSERT_TRUE(stateFolderProblem(true).isEmpty());
    ASSERT_TRUE(writeRecord(recordPlace(anchor), text + "commit\n"));
    const QMap<QString, QString> modules{{"modA.bas", heldBelow(dir.path()).value("modA.bas")},
                                         {"modB.bas", heldBelow(dir.path()).value("modB.bas")}};

    const QStringList described = describeCutOffSaves(anchor, namedLines);
    ASSERT_EQ(described.size(), 1);
    EXPECT_TRUE(described[0].endsWith("Opening the project in Tolvan or tolvan-script undoes it.")) << described[0].toStdString();
    const QStringList said = finishCutOffSaves(anchor, namedLines, CountedMoves::calls());
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(CountedMoves::made, 0) << "no file was moved";
    EXPECT_TRUE(said[0].contains("It could not be finished (\"" + anchor + "\": the new file beside it")
                && said[0].contains("and was undone: every file holds its old text"))
        << said[0].toStdString();
    EXPECT_EQ(heldBelow(dir.path()).value("modA.bas"), modules.value("modA.bas"));
    EXPECT_EQ(heldBelow(dir.path()).value("modB.bas"), modules.value("modB.bas"));
}

} // namespace
