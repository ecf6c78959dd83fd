// What is said of the state folder and of records: a folder that cannot be made is told by
// the reason the system gave, a link by what it is; a folder at a record's place is set
// aside as any other thing that is no record; a lone write is told without a project; a
// settling that was itself cut off is said to have been.
#include <save/atomicwrite.h>
#include <runtime/guistartup.h>
#include <save/saverecord.h>
#include <save/saverecovery.h>

#include <childrun.h>
#include <countedsteps.h>
#include <folderfiles.h>
#include <namedlines.h>
#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vb;
using testsupport::CountedSteps;
using testsupport::folderContents;
using testsupport::namedLines;

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// XDG_STATE_HOME set for the test's span.
struct StateHome {
    QByteArray was = qgetenv("XDG_STATE_HOME");
    explicit StateHome(const QString &home) { qputenv("XDG_STATE_HOME", native(home)); }
    ~StateHome() { qputenv("XDG_STATE_HOME", was); }
};

// A save of these texts (in this order) anchored at `anchor`, run in a child that a kill
// ends at its second swap: the first file then holds its new text.
testsupport::ChildEnd saveKilledAtItsSecondSwap(const QString &anchor, const QList<QPair<QString, QByteArray>> &texts)
{
    static int swaps = 0;
    swaps = 0;
    return testsupport::runInChild([&] {
        FileWriteCalls calls = systemWriteCalls();
        calls.exchange = [](const char *a, const char *b) { return ++swaps == 2 ? ::raise(SIGKILL) : exchangeNames(a, b); };
        FileBatch batch(calls);
        batch.recordBeside(anchor, namedLines);
        for (const auto &[file, text] : texts)
            batch.stage(file, text);
        batch.commit();
    });
}

TEST(RecordMessages, AStateFolderThatCannotBeMadeOrIsALinkIsToldSo)
{
    testsupport::TempDir dir;
    {
        // A folder no one may make below: mkdir's own reason, not the look after it.
        const StateHome home(QStringLiteral("/sys/tolvan-state"));
        const QString problem = stateFolderProblem(true);
        EXPECT_TRUE(problem.contains("cannot be made (Operation not permitted)")) << problem.toStdString();
    }
    {
        const StateHome home(dir.file("state"));
        QDir().mkpath(dir.file("state/Tolvan"));
        QDir().mkpath(dir.file("elsewhere"));
        ::chmod(native(dir.file("state/Tolvan")).constData(), 0700);
        ASSERT_EQ(::symlink(native(dir.file("elsewhere")).constData(), native(dir.file("state/Tolvan/saves")).constData()), 0);
        const QString problem = stateFolderProblem(true);
        EXPECT_EQ(problem, '"' + dir.file("state/Tolvan/saves") + "\" is a link");
    }
}

// The folder that stands in for XDG_RUNTIME_DIR is one of the user's beside the state
// folder, the same for every run (a killed run leaves nothing in the system's temporary
// folder); one open to others is not used.
TEST(RecordMessages, TheRuntimeFolderIsOneOfTheUsersBesideTheStateFolder)
{
    testsupport::TempDir dir;
    const StateHome home(dir.file("state"));
    const QByteArray was = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString folder = dir.file("state/Tolvan/runtime");
    for (int run = 0; run < 2; ++run) {
        const GuiStartup startup;
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
    }
    struct stat info {};
    ASSERT_EQ(::lstat(native(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) << "set only while it runs";
    ::chmod(native(folder).constData(), 0755);
    {
        const GuiStartup startup;
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
    }
    qputenv("XDG_RUNTIME_DIR", was);
}

// A folder where a project's record lies: the open and a start name it once and set it
// aside, and a save of the project then keeps its record there.
TEST(RecordMessages, AFolderAtARecordsPlaceIsSetAsideAndSavesGoOn)
{
    const auto everything = [](const QString &) { return true; };
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "at a start" : "at the open");
        testsupport::TempDir dir;
        const QString anchor = dir.write("proj/P.vbp", "Type=Exe\nmodMain.bas\n");
        const QString module = dir.write("proj/modMain.bas", "' main\r\n");
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        const QString place = recordPlace(anchor);
        ASSERT_TRUE(QDir().mkdir(place));
        const QStringList described = atStart ? describeEveryCutOffSave(namedLines, everything)
                                              : describeCutOffSaves(anchor, namedLines);
        const QStringList said = atStart ? finishEveryCutOffSave(namedLines, everything)
                                         : finishCutOffSaves(anchor, namedLines);
        ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
        EXPECT_EQ(described.size(), 1) << described.join('\n').toStdString();
        EXPECT_TRUE(said[0].contains("it is a folder")) << said[0].toStdString();
        EXPECT_TRUE(QFileInfo(place + ".left").isDir());
        EXPECT_TRUE(finishCutOffSaves(anchor, namedLines).isEmpty()) << "said once";

        FileBatch batch;
        batch.recordBeside(anchor, namedLines);
        batch.stage(module, "' main, saved\r\n");
        batch.commit();
        EXPECT_EQ(dir.read("proj/modMain.bas"), "' main, saved\r\n");
        QDir(place + ".left").removeRecursively();
    }
}

// A lone write cut off as it replaced its file: told as the next start settles it, of its
// one file, never as an open of a project.
TEST(RecordMessages, ALoneWriteCutOffIsToldWithoutAProject)
{
    const auto everything = [](const QString &) { return true; };
    testsupport::TempDir dir;
    const QString ini = dir.write("Tolvan.ini", "[Settings]\r\nDisplayOnConnect=0\r\n");
    const testsupport::ChildEnd end = testsupport::runInChild([&] {
        FileWriteCalls calls = systemWriteCalls();
        calls.exchange = [](const char *, const char *) { return ::raise(SIGKILL); };
        writeFileAtomic(ini, "[Settings]\r\nDisplayOnConnect=1\r\n", calls);
    });
    ASSERT_EQ(end.signal, SIGKILL);
    const QStringList described = describeEveryCutOffSave({}, everything);
    ASSERT_EQ(described.size(), 1) << described.join('\n').toStdString();
    EXPECT_TRUE(described[0].startsWith(ini + ": A save was cut off")) << described[0].toStdString();
    EXPECT_TRUE(described[0].endsWith("The next start of Tolvan or tolvan-script finishes it.")) << described[0].toStdString();
    EXPECT_FALSE(described[0].contains("project")) << described[0].toStdString();
    EXPECT_FALSE(described[0].contains("of its 1 file")) << described[0].toStdString();
    const QStringList said = finishEveryCutOffSave({}, everything);
    ASSERT_EQ(said.size(), 1);
    EXPECT_FALSE(said[0].contains("of its 1 file")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("while it replaced its file. It was finished")) << said[0].toStdString();
    // Of its one file, by name.
    EXPECT_TRUE(said[0].endsWith("It was finished: \"" + ini + "\" holds its new text; the file it had made beside it was removed."))
        << said[0].toStdString();
    EXPECT_EQ(dir.read("Tolvan.ini"), "[Settings]\r\nDisplayOnConnect=1\r\n");
}

// A save cut off at its second swap, then the run that settles it cut off as well once it
// began: the next open finishes it and says that both were cut off.
TEST(RecordMessages, ASettlingThatWasCutOffIsSaidToHaveBeen)
{
    testsupport::TempDir dir;
    const QString anchor = dir.write("proj/P.vbp", "Type=Exe\nmodMain.bas\nmodFiles.bas\n");
    const QString main = dir.write("proj/modMain.bas", "' main\r\n");
    const QString files = dir.write("proj/modFiles.bas", "' files\r\n");
    const testsupport::ChildEnd save =
        saveKilledAtItsSecondSwap(anchor, {{main, "' main, new\r\n"}, {files, "' files, new\r\n"}});
    ASSERT_EQ(save.signal, SIGKILL);
    // The settling's first steps: its line in the record, written and flushed.
    CountedSteps::killAtStep(3);
    const testsupport::ChildEnd settling = testsupport::runInChild([&] {
        finishCutOffSaves(anchor, namedLines, CountedSteps::calls());
    });
    ASSERT_EQ(settling.signal, SIGKILL);
    const QStringList said = finishCutOffSaves(anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("A save was cut off (process %1), and so was the run that began to put "
                                                  "it right (process %2); ")
                                       .arg(save.pid)
                                       .arg(settling.pid)))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("It was finished: every file holds its new text")) << said[0].toStdString();
    // How far the files were when this run began, not how far the save itself got.
    EXPECT_TRUE(said[0].contains("the save was cut off while it replaced its files; when this run began, 1 of its 2 files held "
                                 "their new text."))
        << said[0].toStdString();
    EXPECT_EQ(folderContents(dir.file("proj")),
              (QMap<QString, QByteArray>{{"P.vbp", "Type=Exe\nmodMain.bas\nmodFiles.bas\n"},
                                         {"modFiles.bas", "' files, new\r\n"},
                                         {"modMain.bas", "' main, new\r\n"}}));
}

QByteArray inode(const QString &path)
{
    struct stat info {};
    ::lstat(native(path).constData(), &info);
    return QByteArray::number(quint64(info.st_ino));
}

bool writeRecord(const QString &at, const QByteArray &text)
{
    QFile file(at);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    file.close();
    return ::chmod(native(at).constData(), 0600) == 0;
}

// A save of three modules cut off after its first swap; then another program changes the
// second module's new text and the first module's old text beside them. The finish stops
// at the second, and the first cannot be put back: the message does not call that undone,
// and names the file that holds its new text.
TEST(RecordMessages, AnUndoThatCouldNotPutEveryFileBackIsNotCalledUndone)
{
    testsupport::TempDir dir;
    const QString anchor = dir.write("proj/P.vbp", "Type=Exe\nmodA.bas\nmodB.bas\nmodC.bas\n");
    const QStringList modules{dir.write("proj/modA.bas", "' a\r\n"), dir.write("proj/modB.bas", "' b\r\n"),
                              dir.write("proj/modC.bas", "' c\r\n")};
    QList<QPair<QString, QByteArray>> texts;
    for (const QString &module : modules)
        texts.append({module, "' new\r\n"});
    const testsupport::ChildEnd save = saveKilledAtItsSecondSwap(anchor, texts);
    ASSERT_EQ(save.signal, SIGKILL);
    ASSERT_EQ(dir.read("proj/modA.bas"), "' new\r\n");
    // The files beside the first two modules: modA's old text, modB's new one.
    QStringList beside;
    for (const QString &name : QDir(dir.file("proj")).entryList(QDir::Files)) {
        if (name.startsWith("modA.bas.") || name.startsWith("modB.bas."))
            beside << dir.file("proj/" + name);
    }
    ASSERT_EQ(beside.size(), 2) << beside.join(' ').toStdString();
    for (const QString &path : beside) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("' another program's\r\n");
    }

    const QStringList said = finishCutOffSaves(anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_FALSE(said[0].contains("and was undone:")) << said[0].toStdString();
    EXPECT_TRUE(said[0].contains("It could not be finished (\"" + modules[1] + "\": the new file beside it")
                && said[0].contains(") and was undone only in part: 1 file holds its new text, 2 files hold their old text; ")
                && said[0].contains("; \"" + modules[0] + "\" could not be put back ("))
        << said[0].toStdString();
    EXPECT_TRUE(said[0].contains(" and holds its new text")) << said[0].toStdString();
    EXPECT_EQ(dir.read("proj/modA.bas"), "' new\r\n");
    EXPECT_EQ(dir.read("proj/modB.bas"), "' b\r\n");
    EXPECT_EQ(dir.read("proj/modC.bas"), "' c\r\n");
}

// A settling is said to have cleared a save away or finished it only when every file holds
// the text that says so; where nothing was moved, that is said.
TEST(RecordMessages, ASettlingIsCalledClearedAwayOrFinishedOnlyWhenEveryFileHoldsThatText)
{
    struct Case {
        const char *what;
        bool inPlace; // modMain.bas has a second name, and the record writes it in place
        const char *record; // the entry lines after the anchor; %MAIN% etc. filled in
        const char *said;
    };
    const Case cases[] = {
        {"no commit; one file holds what the record gives as its new text", false,
         "file 0 replace %MAIN% %MAININODE% %MAINSUM%\nnew 0 %MAINNEW% %MAINNEWINODE% %MAINNEWSUM%\n"
         "file 1 create %ADDED% 0\nnew 1  %ADDEDINODE% %ADDEDSUM%\n",
         "before it replaced any file. None of its files was moved: 1 file holds its new text, 1 file holds its old "
         "text; 1 file it had made beside them was removed."},
        {"written in place, the copy of its old text not the one the record gives", true,
         "file 0 inplace %MAIN% %MAININODE% %MAINSUM%\nnew 0 %MAINNEW% %MAINNEWINODE% %MAINNEWSUM%\n"
         "aside 0 %MAINOLD% %MAINOLDINODE% %MAINOLDSUM%\ncommit\n",
         "None of its files was moved: \"%MAIN%\" holds neither its old text nor its new one; \"%MAIN%\" was changed "
         "by another program since and is left as it is"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString anchor = dir.write("P.vbp", "Type=Exe\nmodMain.bas\nmodAdded.bas\n");
        const QString main = dir.write("modMain.bas", "' main\r\n");
        const QString added = dir.write("modAdded.bas", "' added\r\n");
        const QString mainNew = dir.write("modMain.bas.tmpq1", "' main, new\r\n");
        const QString mainOld = dir.write("modMain.bas.oldq1", "' main, as another program left it\r\n");
        if (c.inPlace) {
            ASSERT_EQ(::link(native(main).constData(), native(dir.file("second.bas")).constData()), 0);
        }
        QByteArray entries = c.record;
        const std::pair<const char *, QByteArray> fills[] = {
            {"%MAINNEWINODE%", inode(mainNew)}, {"%MAINNEWSUM%", contentSum("' main, new\r\n")},
            {"%MAINOLDINODE%", inode(mainOld)}, {"%MAINOLDSUM%", contentSum("' other\r\n")},
            {"%MAININODE%", inode(main)},       {"%MAINSUM%", contentSum("' main\r\n")},
            {"%ADDEDINODE%", inode(added)},     {"%ADDEDSUM%", contentSum("' added\r\n")},
            {"%MAINNEW%", native(mainNew)},     {"%MAINOLD%", native(mainOld)},
            {"%MAIN%", native(main)},           {"%ADDED%", native(added)},
        };
        for (const auto &[name, value] : fills)
            entries.replace(name, value);
        ASSERT_TRUE(stateFolderProblem(true).isEmpty());
        ASSERT_TRUE(writeRecord(recordPlace(anchor), recordHeader() + anchorLine(anchor) + entries));
        const QStringList said = finishCutOffSaves(anchor, namedLines);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(QString::fromLatin1(c.said).replace("%MAIN%", main))) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains("cleared away") || said[0].contains("It was finished")) << said[0].toStdString();
        EXPECT_EQ(dir.read("modMain.bas"), "' main\r\n");
        EXPECT_EQ(dir.read("modAdded.bas"), "' added\r\n");
    }
}

// A record of 100 settle lines of one process, and one of another: each process is named once.
TEST(RecordMessages, EachRunThatBeganToSettleARecordIsNamedOnce)
{
    testsupport::TempDir dir;
    const QString anchor = dir.write("P.vbp", "Type=Exe\nmodNew.bas\n");
    QByteArray text = recordHeader() + anchorLine(anchor) + "file 0 create " + native(dir.file("modNew.bas")) + " 0\n";
    for (int i = 0; i < 99; ++i)
        text += "settle 7\n";
    text += "settle 8\n";
    ASSERT_TRUE(stateFolderProblem(true).isEmpty());
    ASSERT_TRUE(writeRecord(recordPlace(anchor), text));
    const QStringList said = finishCutOffSaves(anchor, namedLines);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("and so were the runs that began to put it right (process 7, 8); ")) << said[0].toStdString();
}

// The record cannot be emptied for a new save (its truncation fails): the message names the
// record, not the file the save was for, and nothing is written.
TEST(RecordMessages, ARecordThatCannotBeEmptiedIsNamed)
{
    FileWriteCalls calls = systemWriteCalls();
    calls.ftruncate = [](int, off_t) { return errno = EIO, -1; };
    struct Case {
        const char *what;
        bool project;
    };
    for (const Case c : {Case{"a lone write", false}, Case{"a project's save", true}}) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString anchor = dir.write("P.vbp", "Type=Exe\nmodMain.bas\n");
        const QString main = dir.write("modMain.bas", "' main\r\n");
        const QString anchored = c.project ? anchor : main;
        const QMap<QString, QByteArray> before = folderContents(dir.path());
        try {
            FileBatch batch(calls);
            if (c.project)
                batch.recordBeside(anchor, namedLines);
            batch.stage(main, "' main, new\r\n");
            batch.commit();
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "Path/File access error: cannot write the save's record \""
                                                       + recordPlace(anchored) + "\" for \"" + anchored
                                                       + "\" (Input/output error)");
        }
        EXPECT_EQ(folderContents(dir.path()), before);
        EXPECT_FALSE(QFileInfo::exists(recordPlace(anchored)));
    }
}

// A record held by a run that settles it names that run, not the process that began the
// save (dead by now), and is left alone.
TEST(RecordMessages, ARecordHeldElsewhereNamesTheProcessHoldingIt)
{
    testsupport::TempDir dir;
    const QString anchor = dir.write("P.vbp", "Type=Exe\nmodMain.bas\n");
    dir.write("modMain.bas", "' main\r\n");
    ASSERT_TRUE(stateFolderProblem(true).isEmpty());
    const QString place = recordPlace(anchor);
    QFile record(place);
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("tolvan save record 2\npid 4242\nanchor " + native(anchor) + "\n");
    record.close();
    ASSERT_TRUE(record.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    int holding[2];
    int goOn[2];
    ASSERT_EQ(::pipe(holding), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(native(place).constData(), O_RDWR | O_CLOEXEC);
        char c = 0;
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0)
            (void)!::write(holding[1], "h", 1);
        (void)!::read(goOn[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(holding[0], &c, 1), 1);
    const QStringList said = finishCutOffSaves(anchor, namedLines);
    EXPECT_EQ(said, QStringList{QStringLiteral("A save of these files is running in another program (process %1, record "
                                               "\"%2\"); it is left alone.")
                                    .arg(holder)
                                    .arg(place)});
    EXPECT_TRUE(QFileInfo::exists(place));
    ASSERT_EQ(::write(goOn[1], "g", 1), 1);
    ::waitpid(holder, nullptr, 0);
    for (const int fd : {holding[0], holding[1], goOn[0], goOn[1]})
        ::close(fd);
    QFile::remove(place);
}

} // namespace
