// A save's record is read only from the user's private state folder, and acted on only
// when nothing but this user's own save can have written it and it names no file that
// save cannot have touched. Crafted records (a pipe, a link, a huge file, another
// owner's, one open to others, one naming files outside the project, one lying beside a
// project as an archive brings it) are each named once, with why, and every file stays
// as it was, byte for byte and inode for inode. A lone write killed at any step is
// settled by the next start of a program.
#include <save/atomicwrite.h>
#include <save/saverecord.h>
#include <save/saverecovery.h>
#include <runtime/settings.h>

#include <childrun.h>
#include <countedsteps.h>
#include <folderfiles.h>
#include <namedlines.h>
#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;
using testsupport::folderContents;

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

ino_t inodeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Every file below a folder with its inode: a file removed and written anew shows.
QMap<QString, ino_t> inodesBelow(const QString &folder)
{
    QMap<QString, ino_t> inodes;
    for (const QString &file : folderContents(folder).keys())
        inodes.insert(file, inodeOf(folder + u'/' + file));
    return inodes;
}

using testsupport::namedLines;

// A project, a decoy of the user's outside it (mode 0600), and a file outside that a
// record might want replaced, with a side file planted beside it.
struct Scene {
    testsupport::TempDir dir;
    QString anchor = dir.write("proj/P.vbp", "Type=Exe\nmodMain.bas\n");
    QString module = dir.write("proj/modMain.bas", "' main\r\n");
    QString decoy = dir.write("home/private.txt", "the user's own\n");
    QString outside = dir.write("home/outside.bas", "' outside\r\n");
    QString planted = dir.write("home/outside.bas.tmpab12", "' planted\r\n");
    Scene() { ::chmod(native(decoy).constData(), 0600); }
};

QByteArray header() { return recordHeader(); }

struct Crafted {
    const char *what;
    bool beside; // lies beside the project (as an archive brings it), not in the state folder
    // Makes the record at `at`; false when this machine cannot (another owner needs root).
    bool (*make)(const Scene &s, const QString &at);
    const char *why; // what the one message says
};

bool writeRecord(const QString &at, const QByteArray &text, mode_t mode = 0600)
{
    QFile file(at);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return ::chmod(native(at).constData(), mode) == 0;
}

// "create DECOY" whose new file is the decoy itself, committed, then undone: an undo of
// a create removes the file it made.
QByteArray createAndUndo(const Scene &s, const QString &anchorLine)
{
    return header() + anchorLine.toUtf8() + "file 0 create " + native(s.decoy) + " 0\n" + "new 0  "
           + QByteArray::number(quint64(inodeOf(s.decoy))) + "\ncommit\nundo\n";
}

const Crafted kCrafted[] = {
    {"a named pipe", false,
     [](const Scene &, const QString &at) { return ::mkfifo(native(at).constData(), 0600) == 0; },
     "it is not a regular file"},
    {"a link to the decoy", false,
     [](const Scene &s, const QString &at) { return ::symlink(native(s.decoy).constData(), native(at).constData()) == 0; },
     "it is a link"},
    {"200 MB of line ends", false,
     [](const Scene &, const QString &at) {
         return writeRecord(at, header()) && ::truncate(native(at).constData(), off_t(200) << 20) == 0;
     },
     "than any save's record"},
    {"a record open to other users", false,
     [](const Scene &s, const QString &at) { return writeRecord(at, createAndUndo(s, QString(anchorLine(s.anchor))), 0644); },
     "it is open to other users (mode 0644)"},
    {"another user's record", false,
     [](const Scene &s, const QString &at) {
         return ::geteuid() == 0 && writeRecord(at, createAndUndo(s, QString(anchorLine(s.anchor))))
                && ::chown(native(at).constData(), 65534, 65534) == 0;
     },
     "it belongs to another user"},
    {"a create and an undo naming the decoy outside", false,
     [](const Scene &s, const QString &at) { return writeRecord(at, createAndUndo(s, QString(anchorLine(s.anchor)))); },
     "which its project does not name"},
    {"a file outside replaced by one planted beside it", false,
     [](const Scene &s, const QString &at) {
         return writeRecord(at, header() + anchorLine(s.anchor) + "file 0 replace " + native(s.outside) + ' '
                                    + QByteArray::number(quint64(inodeOf(s.outside))) + ' ' + contentSum("' outside\r\n")
                                    + "\nnew 0 " + native(s.planted) + ' ' + QByteArray::number(quint64(inodeOf(s.planted)))
                                    + ' ' + contentSum("' planted\r\n") + "\ncommit\n");
     },
     "which its project does not name"},
    {"place lines naming the decoy, as an older record had them", false,
     [](const Scene &s, const QString &at) {
         return writeRecord(at, "tolvan save record 1\npid 999999\nplace " + native(s.decoy) + "\n");
     },
     "it is not a save record this version writes"},
    {"a record lying at another file's place", false,
     [](const Scene &s, const QString &at) {
         return writeRecord(at, header() + anchorLine(s.decoy) + "file 0 create " + native(s.decoy) + " 0\nnew 0  "
                                    + QByteArray::number(quint64(inodeOf(s.decoy))) + "\ncommit\nundo\n");
     },
     "it does not lie where a save of the files it names keeps its record"},
    {"a project unpacked with a record beside it", true,
     [](const Scene &s, const QString &at) {
         return writeRecord(at, "tolvan save record 1\npid 999999\nplace " + native(s.decoy) + "\nfile 0 create "
                                    + native(s.decoy) + " 0\nnew 0  " + QByteArray::number(quint64(inodeOf(s.decoy)))
                                    + "\ncommit\nundo\n");
     },
     "lies beside the project with the name a save's record once had"},
};

TEST(SaveRecordTrust, ACraftedRecordIsNamedOnceAndTouchesNothing)
{
    for (const Crafted &c : kCrafted) {
        SCOPED_TRACE(c.what);
        const Scene s;
        ASSERT_TRUE(stateFolderProblem(true).isEmpty()) << stateFolderProblem(false).toStdString();
        const QString at = c.beside ? oldRecordBeside(s.anchor) : recordPlace(s.anchor);
        if (!c.make(s, at)) {
            ::unlink(native(at).constData());
            continue; // another owner needs the superuser
        }
        const QMap<QString, QByteArray> files = folderContents(s.dir.path());
        const QMap<QString, ino_t> inodes = inodesBelow(s.dir.path());
        struct stat record {};
        ASSERT_EQ(::lstat(native(at).constData(), &record), 0);

        ::alarm(30); // a read that blocks fails the test instead of hanging it
        const QStringList described = describeCutOffSaves(s.anchor, namedLines);
        const QStringList said = finishCutOffSaves(s.anchor, namedLines);
        ::alarm(0);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said[0].contains(c.why)) << said[0].toStdString();
        EXPECT_TRUE(said[0].contains(at)) << said[0].toStdString();
        EXPECT_EQ(described.size(), 1) << described.join('\n').toStdString();
        EXPECT_EQ(folderContents(s.dir.path()), files) << "every file byte for byte";
        EXPECT_EQ(inodesBelow(s.dir.path()), inodes) << "every file the same inode";

        // Left where it lay, or set aside in the state folder: no later open takes it.
        const QString aside = at + QStringLiteral(".left");
        struct stat now {};
        const bool kept = ::lstat(native(at).constData(), &now) == 0 || ::lstat(native(aside).constData(), &now) == 0;
        EXPECT_TRUE(kept && now.st_ino == record.st_ino) << "the record itself is left as it is";
        if (!c.beside) {
            EXPECT_TRUE(finishCutOffSaves(s.anchor, namedLines).isEmpty()) << "said once";
            ::unlink(native(aside).constData());
        }
        ::unlink(native(at).constData());
    }
}

// A record that says the save made one of the project's modules, then undid it: the module
// does not hold what the save wrote, so it stays, and the message does not call it undone.
TEST(SaveRecordTrust, AnUndoThatLeavesAFileItDidNotMakeSaysSo)
{
    const Scene s;
    ASSERT_TRUE(stateFolderProblem(true).isEmpty()) << stateFolderProblem(false).toStdString();
    ASSERT_TRUE(writeRecord(recordPlace(s.anchor), header() + anchorLine(s.anchor) + "file 0 create "
                                                       + native(s.module) + " 0\nnew 0  "
                                                       + QByteArray::number(quint64(inodeOf(s.module)))
                                                       + "\ncommit\nundo\n"));
    const QMap<QString, QByteArray> files = folderContents(s.dir.path());
    const QStringList said = finishCutOffSaves(s.anchor, namedLines);
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains("It was undone only in part")) << said[0].toStdString();
    EXPECT_EQ(folderContents(s.dir.path()), files);
}

// The save's own record is still taken: a project's module and a module the project names
// only in the new text the save wrote for it.
TEST(SaveRecordTrust, ASavesOwnRecordNamingWhatItsProjectNamesIsSettled)
{
    const Scene s;
    const QString added = s.dir.file("proj/modNew.bas");
    int swaps = 0;
    static int *counter = nullptr;
    counter = &swaps;
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        FileWriteCalls calls = systemWriteCalls();
        calls.exchange = [](const char *a, const char *b) {
            if (++*counter == 2)
                ::raise(SIGKILL);
            return exchangeNames(a, b);
        };
        FileBatch batch(calls);
        batch.recordBeside(s.anchor, namedLines);
        batch.stage(s.module, "' main, new\r\n");
        batch.stage(added, "' added\r\n");
        batch.stage(s.anchor, "Type=Exe\nmodMain.bas\nmodNew.bas\n");
        batch.commit();
    });
    ASSERT_EQ(end.signal, SIGKILL);
    const QStringList said = finishCutOffSaves(s.anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("It was finished: every file holds its new text")) << said[0].toStdString();
    EXPECT_EQ(folderContents(s.dir.file("proj")),
              (QMap<QString, QByteArray>{{"P.vbp", "Type=Exe\nmodMain.bas\nmodNew.bas\n"},
                                         {"modMain.bas", "' main, new\r\n"},
                                         {"modNew.bas", "' added\r\n"}}));
}

// A file the save made is removed only while it holds the bytes the save wrote: the
// create undone after another program wrote the file anew under the same inode leaves it.
TEST(SaveRecordTrust, AnUndoneCreateLeavesAFileThatNoLongerHoldsWhatTheSaveWrote)
{
    testsupport::TempDir dir;
    const QString made = dir.write("modNew.bas", "' written by the save\r\n");
    BatchEntry e;
    e.kind = EntryKind::Create;
    e.target = made;
    e.freshId = inodeOf(made);
    e.freshSum = contentSum("' written by the save\r\n");
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // the same inode, other bytes
    file.write("' the user's own\r\n");
    file.close();
    EXPECT_NE(backward(e, systemWriteCalls()), 0);
    EXPECT_EQ(dir.read("modNew.bas"), "' the user's own\r\n");
    file.open(QIODevice::WriteOnly);
    file.write("' written by the save\r\n");
    file.close();
    EXPECT_EQ(backward(e, systemWriteCalls()), 0);
    EXPECT_FALSE(dir.exists("modNew.bas"));
}

// A record that says its save created a file and then undid it, giving the inode and sum
// of a file that was there before: a lone write's own file, a module the project's old
// text names, a file outside that only the project's new text names. Each stays, and the
// message says what it holds instead of calling the save undone.
TEST(SaveRecordTrust, AnUndoneCreateRemovesNoFileTheSaveDidNotMake)
{
    const auto everything = [](const QString &) { return true; };
    struct Case {
        const char *what;
        bool lone; // a lone write's record, settled at a program's start
        QString (*made)(const Scene &s); // the file the record says its save made
        const char *why;
    };
    const Case cases[] = {
        {"a lone write's own file", true, [](const Scene &s) { return s.decoy; }, "it was there before the save began"},
        {"the project's module", false, [](const Scene &s) { return s.module; }, "its project named it before the save began"},
        {"a file outside that the project's new text names", false, [](const Scene &s) { return s.decoy; },
         "it was there before the save began"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Scene s;
        const QString made = c.made(s);
        const QString anchor = c.lone ? made : s.anchor;
        QByteArray text = header() + anchorLine(anchor);
        size_t index = 0;
        if (!c.lone && made != s.module) {
            const QByteArray project = "Type=Exe\nmodMain.bas\n../home/private.txt\n";
            const QString fresh = s.dir.write("proj/P.vbp.tmpq1", project);
            text += "file 0 replace " + native(s.anchor) + ' ' + QByteArray::number(quint64(inodeOf(s.anchor))) + ' '
                    + contentSum("Type=Exe\nmodMain.bas\n") + "\nnew 0 " + native(fresh) + ' '
                    + QByteArray::number(quint64(inodeOf(fresh))) + ' ' + contentSum(project) + '\n';
            index = 1;
        }
        text += "file " + QByteArray::number(quint64(index)) + " create " + native(made) + " 0\nnew "
                + QByteArray::number(quint64(index)) + ' ' + native(made) + ".tmpab12 "
                + QByteArray::number(quint64(inodeOf(made))) + ' ' + contentSum(s.dir.read(QDir(s.dir.path()).relativeFilePath(made)))
                + "\ncommit\nundo\n";
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        ASSERT_TRUE(writeRecord(recordPlace(anchor), text));
        const QByteArray bytes = s.dir.read(QDir(s.dir.path()).relativeFilePath(made));
        const ino_t inode = inodeOf(made);

        const QStringList said = c.lone ? finishEveryCutOffSave({}, everything) : finishCutOffSaves(s.anchor, namedLines);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        // A record of one file names it once.
        const QString which = index == 0 ? QStringLiteral("; it") : QStringLiteral("\"%1\"").arg(made);
        EXPECT_TRUE(said[0].contains(QStringLiteral("%1 holds the text the record gives as the save's, but %2, so it is "
                                                    "left as it is")
                                         .arg(which, c.why)))
            << said[0].toStdString();
        EXPECT_TRUE(said[0].contains("was undone only in part")) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains("was undone:")) << said[0].toStdString();
        EXPECT_EQ(inodeOf(made), inode);
        EXPECT_EQ(s.dir.read(QDir(s.dir.path()).relativeFilePath(made)), bytes);
        EXPECT_EQ(s.dir.read("proj/P.vbp"), "Type=Exe\nmodMain.bas\n");
        EXPECT_TRUE(recordsInStateFolder().isEmpty());
    }
}

// A save that added a module, cut off as it replaced the next file, whose step then cannot
// be taken: the undo removes the module it made, and says the save was undone.
TEST(SaveRecordTrust, AnUndoneCreateRemovesTheFileItsSaveMade)
{
    const Scene s;
    const QString added = s.dir.file("proj/modNew.bas");
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        FileWriteCalls calls = systemWriteCalls();
        calls.exchange = [](const char *, const char *) { return ::raise(SIGKILL); };
        FileBatch batch(calls);
        batch.recordBeside(s.anchor, namedLines);
        batch.stage(s.anchor, "Type=Exe\nmodMain.bas\nmodNew.bas\n");
        batch.stage(added, "' added\r\n");
        batch.stage(s.module, "' main, new\r\n");
        batch.commit();
    });
    ASSERT_EQ(end.signal, SIGKILL);
    ASSERT_EQ(s.dir.read("proj/modNew.bas"), "' added\r\n") << "made before the cut";
    // The new text beside modMain.bas changed since: its step cannot be taken.
    for (const QString &name : QDir(s.dir.file("proj")).entryList(QDir::Files)) {
        if (name.startsWith("modMain.bas.")) {
            QFile file(s.dir.file("proj/" + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("' another program's\r\n");
        }
    }
    const QStringList said = finishCutOffSaves(s.anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("could not be finished (\"" + s.module + "\": ")
                && said[0].contains(") and was undone: every file holds its old text"))
        << said[0].toStdString();
    EXPECT_FALSE(s.dir.exists("proj/modNew.bas"));
    EXPECT_EQ(s.dir.read("proj/P.vbp"), "Type=Exe\nmodMain.bas\n");
    EXPECT_EQ(s.dir.read("proj/modMain.bas"), "' main\r\n");
}

// Records a full disk may cut short, or anyone may write, that name no anchor or no file:
// the look at every record at a program's start and the open of the project name each
// once and set it aside, touching no file.
TEST(SaveRecordTrust, ARecordWithoutAnchorOrWithoutFilesIsNamedOnceAndSetAside)
{
    const auto everything = [](const QString &) { return true; };
    struct Case {
        const char *what;
        QByteArray (*text)(const Scene &s);
        const char *why;
    };
    const Case cases[] = {
        {"commit and no anchor", [](const Scene &) -> QByteArray { return header() + "commit\n"; },
         "it names no file its save was anchored at"},
        {"commit, undo and no anchor", [](const Scene &) -> QByteArray { return header() + "commit\nundo\n"; },
         "it names no file its save was anchored at"},
        {"a file and no anchor",
         [](const Scene &s) -> QByteArray { return header() + "file 0 create " + native(s.module) + " 0\n"; },
         "it names no file its save was anchored at"},
        {"an anchor, commit and no file", [](const Scene &s) -> QByteArray { return header() + anchorLine(s.anchor) + "commit\n"; },
         "it says its save replaced files but names none"},
        {"one file named twice",
         [](const Scene &s) -> QByteArray {
             return header() + anchorLine(s.anchor) + "file 0 create " + native(s.module) + " 0\nfile 1 create "
                    + native(s.module) + " 0\n";
         },
         "twice"},
    };
    for (const bool atStart : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (atStart ? ", at a start" : ", at the open"));
            const Scene s;
            ASSERT_TRUE(stateFolderProblem(true).isEmpty()) << stateFolderProblem(false).toStdString();
            const QString at = recordPlace(s.anchor);
            ASSERT_TRUE(writeRecord(at, c.text(s)));
            const QMap<QString, ino_t> inodes = inodesBelow(s.dir.path());
            const QMap<QString, QByteArray> files = folderContents(s.dir.path());

            const QStringList described = atStart ? describeEveryCutOffSave(namedLines, everything)
                                                  : describeCutOffSaves(s.anchor, namedLines);
            const QStringList said = atStart ? finishEveryCutOffSave(namedLines, everything)
                                             : finishCutOffSaves(s.anchor, namedLines);
            ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
            EXPECT_TRUE(said[0].contains(c.why) && said[0].contains(at)) << said[0].toStdString();
            EXPECT_EQ(described.size(), 1) << described.join('\n').toStdString();
            EXPECT_TRUE(QFileInfo::exists(at + ".left")) << "set aside";
            EXPECT_FALSE(QFileInfo::exists(at));
            EXPECT_EQ(folderContents(s.dir.path()), files);
            EXPECT_EQ(inodesBelow(s.dir.path()), inodes);
            EXPECT_TRUE(finishEveryCutOffSave(namedLines, everything).isEmpty()) << "said once";
            QFile::remove(at + ".left");
        }
    }
}

// The work a record can cause is bounded before a project file is read: each anchor is
// taken once, and a record naming more anchors than a save keeps is refused unread.
TEST(SaveRecordTrust, ThousandsOfAnchorLinesAreRefusedWithoutReadingTheProjectForEach)
{
    static int reads = 0;
    const NamedFiles counted = [](const QString &anchor, const QString &text) {
        ++reads;
        return namedLines(anchor, text);
    };
    struct Case {
        const char *what;
        QByteArray (*text)(const Scene &s);
        const char *why;
    };
    const Case cases[] = {
        {"one anchor 20,000 times",
         [](const Scene &s) -> QByteArray { return header() + anchorLine(s.anchor).repeated(20000); },
         "than a save of these files writes"},
        {"5,000 anchors",
         [](const Scene &s) -> QByteArray {
             QByteArray text = header() + anchorLine(s.anchor);
             for (int i = 0; i < 5000; ++i)
                 text += anchorLine(QFileInfo(s.anchor).absolutePath() + QStringLiteral("/./").repeated(i % 50 + 1)
                                    + QStringLiteral("../proj/P%1.vbp").arg(i));
             return text;
         },
         "more than a save has"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Scene s;
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        const QString at = recordPlace(s.anchor);
        ASSERT_TRUE(writeRecord(at, c.text(s)));
        const QMap<QString, QByteArray> files = folderContents(s.dir.path());
        reads = 0;
        const QStringList said = finishCutOffSaves(s.anchor, counted);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_TRUE(said[0].contains(c.why)) << said[0].toStdString();
        EXPECT_LE(reads, 3) << "the project file read for one anchor at most";
        EXPECT_TRUE(QFileInfo::exists(at + ".left"));
        EXPECT_EQ(folderContents(s.dir.path()), files);
        QFile::remove(at + ".left");
    }
}

// A save cut off once it named its project, before it wrote a file: the open clears the
// record and says so, once.
TEST(SaveRecordTrust, ARecordOfAnchorsOnlyIsNamedWhenItIsCleared)
{
    const Scene s;
    ASSERT_TRUE(stateFolderProblem(true).isEmpty());
    const QString at = recordPlace(s.anchor);
    ASSERT_TRUE(writeRecord(at, header() + anchorLine(s.anchor)));
    const QMap<QString, QByteArray> files = folderContents(s.dir.path());
    const QStringList described = describeCutOffSaves(s.anchor, namedLines);
    ASSERT_EQ(described.size(), 1);
    EXPECT_TRUE(described[0].contains("before it wrote any file")) << described[0].toStdString();
    EXPECT_TRUE(described[0].endsWith("Opening the project in Tolvan or tolvan-script clears it.")) << described[0].toStdString();
    const QStringList said = finishCutOffSaves(s.anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("before it wrote any file. Nothing of it is left; every file holds its old text."))
        << said[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(at));
    EXPECT_FALSE(QFileInfo::exists(at + ".left"));
    EXPECT_EQ(folderContents(s.dir.path()), files);
    EXPECT_TRUE(finishCutOffSaves(s.anchor, namedLines).isEmpty());
}

// A lone write (the settings, the library, the notes, a list, WRITEFILE, FileCopy) killed
// at any step: the next start of a program settles it, says so once when it left
// anything, and nothing is left beside the file or in the state folder.
TEST(SaveRecordTrust, ALoneWriteKilledAtAnyStepIsSettledByTheNextStart)
{
    const auto everything = [](const QString &) { return true; };
    int steps = 0;
    for (int n = 1; n < 100; ++n) {
        SCOPED_TRACE(n);
        testsupport::TempDir dir;
        const QString ini = dir.write("Tolvan.ini", "[Settings]\r\nDisplayOnConnect=0\r\n");
        testsupport::CountedSteps::killAtStep(n);
        const testsupport::ChildEnd end = testsupport::runInChild([&] {
            writeFileAtomic(ini, "[Settings]\r\nDisplayOnConnect=1, and longer\r\n", testsupport::CountedSteps::calls());
        });
        const QMap<QString, QByteArray> left = folderContents(dir.path());
        const QStringList said = finishEveryCutOffSave({}, everything);
        const QByteArray now = dir.read("Tolvan.ini");
        EXPECT_TRUE(now == "[Settings]\r\nDisplayOnConnect=0\r\n" || now == "[Settings]\r\nDisplayOnConnect=1, and longer\r\n");
        EXPECT_EQ(folderContents(dir.path()).keys(), QStringList{"Tolvan.ini"}) << "nothing beside the file";
        EXPECT_TRUE(recordsInStateFolder().isEmpty()) << "no record left";
        EXPECT_LE(said.size(), 1) << said.join('\n').toStdString();
        if (left.size() > 1) {
            EXPECT_EQ(said.size(), 1) << "what was left beside the file is said";
        }
        if (!said.isEmpty()) {
            EXPECT_TRUE(said[0].startsWith(ini + ": A save was cut off")) << said[0].toStdString();
        }
        EXPECT_TRUE(finishEveryCutOffSave({}, everything).isEmpty()) << "said once";
        if (end.exited) {
            steps = n - 1;
            break;
        }
    }
    EXPECT_GT(steps, 5) << "the write's steps were counted";
}

// The private copies a use of the settings makes lie in the state folder, not the system's
// temporary folder; a start clears away those of a process that is gone.
TEST(SaveRecordTrust, SettingsCopiesOfAKilledProcessAreClearedAwayAtTheStart)
{
    const QString scratch = QFileInfo(stateFolder(true)).absolutePath() + QStringLiteral("/scratch");
    const testsupport::ChildEnd end = testsupport::runInChild([] {
        SaveSetting(QStringLiteral("TolvanTrust"), QStringLiteral("Section"), QStringLiteral("Key"), QStringLiteral("1"));
        GetSetting(QStringLiteral("TolvanTrust"), QStringLiteral("Section"), QStringLiteral("Key"), {});
        ::raise(SIGKILL);
    });
    ASSERT_EQ(end.signal, SIGKILL);
    QDir().mkpath(scratch + QStringLiteral("/settings-%1-left").arg(end.pid));
    QFile left(scratch + QStringLiteral("/settings-%1-left/settings.ini").arg(end.pid));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    const QString mine = scratch + QStringLiteral("/settings-%1-mine").arg(::getpid());
    QDir().mkpath(mine);
    clearLeftSettingsCopies();
    EXPECT_EQ(QDir(scratch).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QFileInfo(mine).fileName()});
    QDir(mine).removeRecursively();
}

} // namespace
