// Copies of projects and groups in another folder: the layout kept, files outside the
// project's folder kept apart, left-out files carried along, collisions refused.
#include <vbide/projectfiles.h>
#include <vbide/vbproject.h>

#include <runtime/vberror.h>

#include <qtprinters.h>
#include <tempdir.h>
#include <vberrorof.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

using namespace vbide;

namespace {

// Builds the smallest module text that loads: a VB_Name attribute set to name and one empty Sub,
// with CRLF line ends. Tests compare copies against these exact bytes.
QByteArray module(const char *name) { return QByteArray("Attribute VB_Name = \"") + name + "\"\r\nSub S()\r\nEnd Sub\r\n"; }

// Lists every file under folder at any depth, as paths relative to folder with '/' separators.
// Folders themselves are not listed, so an empty result means no file exists below folder, even if
// empty folders do.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The default sort is case-sensitive, so capitals come before lower case and '_' falls between
    // them. For example "G.vbg" precedes "app1/…", and "App1.vbp" < "_outside/…" < "mMain.bas".
    // The expected lists are written in this order.
    files.sort();
    return files;
}

// Two projects of a group with a module file name in common, each naming modules of
// the same file name in two folders beside them.
void writeGroup(const testsupport::TempDir &src)
{
    src.write("app1/mMain.bas", module("mMain"));
    src.write("app2/mMain.bas", module("mMain"));
    src.write("lib1/Util.bas", module("Util1"));
    src.write("lib2/Util.bas", module("Util2"));
    src.write("app1/App1.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nModule=Util1; ..\\lib1\\Util.bas\r\n"
                               "Module=Util2; ..\\lib2\\Util.bas\r\nName=\"App1\"\r\n");
    src.write("app2/App2.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nName=\"App2\"\r\n");
    // Paths in the group file are backslash-separated and relative to the group file's folder.
    src.write("G.vbg", "VBGROUP 5.0\r\nStartupProject=app1\\App1.vbp\r\nProject=app2\\App2.vbp\r\n");
}

// A project whose modules A (a.bas) and B (sub\a.bas) share a file name: a copy into
// sub/ would write A's text over B's file.
void writeSameNameBelow(const testsupport::TempDir &src)
{
    src.write("a.bas", module("A"));
    src.write("sub/a.bas", module("B"));
    src.write("P.vbp", "Type=Exe\r\nModule=A; a.bas\r\nModule=B; sub\\a.bas\r\n");
}

} // namespace

TEST(ProjectCopy, AGroupKeepsItsLayoutAndItsGroupFile)
{
    testsupport::TempDir src, out;
    writeGroup(src);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("G.vbg")));
    // With every file regenerated and every component loaded, saveCopy reports no notes; it
    // returns the empty list.
    EXPECT_TRUE(saveCopy(vbe, out.path(), true).isEmpty());
    // A group copy is laid out from the group file's folder. The lib folders keep their places
    // beside app1 and app2 and need no _outside folder.
    EXPECT_EQ(filesBelow(out.path()), QStringList({"G.vbg", "app1/App1.vbp", "app1/mMain.bas", "app2/App2.vbp",
                                                   "app2/mMain.bas", "lib1/Util.bas", "lib2/Util.bas"}));
    // Each copied file must equal its source byte for byte, whether it was regenerated or not.
    // SCOPED_TRACE names the file that differs.
    for (const QString &file : filesBelow(out.path())) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(out.read(file), src.read(file));
    }
}

TEST(ProjectCopy, FilesOutsideTheProjectFolderGoApartAndTheProjectNamesThem)
{
    testsupport::TempDir src, out;
    writeGroup(src);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("app1/App1.vbp")));
    saveCopy(vbe, out.path(), false);
    // Copied alone, App1 has two files above its folder. They go under _outside, keeping the
    // folders that separate them, so the two Util.bas files don't land on one path.
    EXPECT_EQ(filesBelow(out.path()),
              QStringList({"App1.vbp", "_outside/lib1/Util.bas", "_outside/lib2/Util.bas", "mMain.bas"}));
    // Only the two outside module lines change, to the new backslash paths. Every other line of
    // the project file stays as it was.
    EXPECT_EQ(out.read("App1.vbp"), "Type=Exe\r\nModule=mMain; mMain.bas\r\nModule=Util1; _outside\\lib1\\Util.bas\r\n"
                                    "Module=Util2; _outside\\lib2\\Util.bas\r\nName=\"App1\"\r\n");
    // Reloading the copy with no load messages and all three modules shows that the rewritten
    // paths resolve.
    VBE copy;
    ASSERT_TRUE(loadProjectOrGroup(copy, out.file("App1.vbp")));
    EXPECT_TRUE(copy.loadMessages.isEmpty());
    EXPECT_EQ(copy.ActiveVBProject()->VBComponents().Count(), 3);
}

TEST(ProjectCopy, TwoFilesForOnePathAreRefusedBeforeAnythingIsWritten)
{
    testsupport::TempDir src, out;
    src.write("A.bas", module("A"));
    // The two file names differ only in case, and the copy compares target paths without regard to
    // case, so both modules would be written to one path.
    src.write("a.BAS", module("B"));
    src.write("P.vbp", "Type=Exe\r\nModule=A; A.bas\r\nModule=B; a.BAS\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("P.vbp")));
    // This guards the precondition: both modules must have loaded, which needs a source file
    // system that keeps the two names apart.
    ASSERT_EQ(vbe.ActiveVBProject()->VBComponents().Count(), 2);
    // errorOf returns the number of the error the lambda raised, or 0 when it raised none. The
    // refusal comes before any write, so out stays empty.
    EXPECT_EQ(testsupport::errorOf([&] { saveCopy(vbe, out.path(), true); }), 58);
    EXPECT_TRUE(filesBelow(out.path()).isEmpty());
}

TEST(ProjectCopy, FilesThatDidNotLoadAreCopiedAsTheyAreWithTheirCompanions)
{
    testsupport::TempDir src, out;
    const QByteArray form = "VERSION 5.00\r\nBegin VB.Form F \r\n   Picture = \"Dup.frx\":0000\r\nEnd\r\n"
                            "Attribute VB_Name = \"mMain\"\r\n";
    const QByteArray broken = "VERSION 5.00\r\nBegin VB.Form G \r\n";
    src.write("mMain.bas", module("mMain"));
    src.write("Dup.frm", form);
    // The explicit length keeps the leading NUL byte from ending the array. The companion must
    // survive the copy as raw bytes.
    src.write("Dup.frx", QByteArray("\x00\x01\x02\xFF", 4));
    src.write("Broken.frm", broken);
    src.write("P.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nForm=Dup.frm\r\nForm=Broken.frm\r\nForm=Gone.frm\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("P.vbp")));
    const QStringList notes = saveCopy(vbe, out.path(), true);
    // There is one note per file, in project-file order, each with the source path. Files that
    // didn't load are copied as they are, and the missing one is only reported.
    EXPECT_EQ(notes, QStringList({"Copied as it is (not loaded): " + src.file("Dup.frm"),
                                  "Copied as it is (not loaded): " + src.file("Broken.frm"),
                                  "Not copied (not found): " + src.file("Gone.frm")}));
    EXPECT_EQ(out.read("Dup.frm"), form);
    // The companion named by the unloaded form's Picture line goes with it, unchanged.
    EXPECT_EQ(out.read("Dup.frx"), QByteArray("\x00\x01\x02\xFF", 4));
    EXPECT_EQ(out.read("Broken.frm"), broken);
    // The project file still lists all three forms, so the copy names the same files the source
    // did.
    EXPECT_EQ(out.read("P.vbp"), src.read("P.vbp"));
}

TEST(ProjectCopy, InspectSaysOnStderrWhatItCopiedAsItIs)
{
    testsupport::TempDir src, out;
    src.write("mMain.bas", module("mMain"));
    // Other.bas repeats the name mMain, so it doesn't load and is copied as it is. Its note goes
    // to stderr while the exit code stays 0.
    src.write("Other.bas", module("mMain"));
    src.write("P.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nModule=mMain; Other.bas\r\n");
    QProcess p;
    p.start(QStringLiteral(TOLVAN_INSPECT), {src.file("P.vbp"), QStringLiteral("--save-to"), out.path()});
    // ASSERT stops the test if the tool doesn't start or finish within 20 s, before its exit code
    // and output are read.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Copied as it is (not loaded): " + src.file("Other.bas")));
    EXPECT_EQ(out.read("Other.bas"), module("mMain"));
}

// A copy writes over no file already in the target, in any case: refused before anything
// is written, naming the first such file.
TEST(ProjectCopy, FilesAlreadyInTheTargetAreNotWrittenOverInAnyCase)
{
    testsupport::TempDir src, out;
    writeGroup(src);
    // These names differ from the copy's own (mMain.bas, _outside/lib1/Util.bas) only in case. The
    // refusal must therefore match paths without regard to case.
    out.write("MMAIN.BAS", "old");
    out.write("_OUTSIDE/Lib1/UTIL.bas", "old");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("app1/App1.vbp")));
    const vb::VbError e = testsupport::raisedError([&] { saveCopy(vbe, out.path(), false); });
    EXPECT_EQ(e.number(), 75);
    // The message gives the path as it is spelled on disk, not as the copy would spell it.
    EXPECT_TRUE(e.description().contains("'" + out.file("MMAIN.BAS") + "', which is already in the target folder"))
        << e.what();
    EXPECT_TRUE(e.description().contains("nothing was copied")) << e.what();
    // Neither old file is replaced or joined by another.
    EXPECT_EQ(filesBelow(out.path()), QStringList({"MMAIN.BAS", "_OUTSIDE/Lib1/UTIL.bas"}));
    EXPECT_EQ(out.read("MMAIN.BAS"), "old");
}

// The target holds a file of the project file's name that is no project and one of a
// module's: tolvan-inspect writes nothing and names the first one.
TEST(ProjectCopy, InspectRefusesACopyOverFilesAlreadyInTheTarget)
{
    testsupport::TempDir src, out;
    writeGroup(src);
    out.write("App1.vbp", "precious, not a project");
    out.write("mMain.bas", "mine");
    QProcess p;
    p.start(QStringLiteral(TOLVAN_INSPECT), {src.file("app1/App1.vbp"), QStringLiteral("--save-to"), out.path()});
    ASSERT_TRUE(p.waitForFinished(20000));
    // A refused copy exits with 1; a bad --save-to argument exits with 2 (see the later test).
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains("'" + out.file("mMain.bas") + "', which is already in the target folder")) << err.toStdString();
    EXPECT_TRUE(err.contains("nothing was copied")) << err.toStdString();
    EXPECT_EQ(filesBelow(out.path()), QStringList({"App1.vbp", "mMain.bas"}));
    EXPECT_EQ(out.read("App1.vbp"), "precious, not a project");
    EXPECT_EQ(out.read("mMain.bas"), "mine");
}

// A copy into a folder of the project itself: module B (sub\a.bas) would get module A's
// text. Refused before anything is written, with or without every file regenerated.
TEST(ProjectCopy, ACopyOverFilesTheProjectReadsIsRefusedAndWritesNothing)
{
    // Both modes are checked, because even the mode that copies files as they are must not copy
    // a.bas over sub/a.bas.
    for (const bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite ? "rewrite" : "as they are");
        testsupport::TempDir src;
        writeSameNameBelow(src);
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("P.vbp")));
        // The same loaded vbe is reused for both targets, so a refusal must leave the loaded
        // project usable for the next attempt.
        for (const char *target : {"sub", ""}) {
            SCOPED_TRACE(target);
            const vb::VbError e = testsupport::raisedError([&] { saveCopy(vbe, src.file(target), rewrite); });
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.description().contains("nothing was copied")) << e.what();
            // B's file still holds B's text, which is the outcome the refusal exists to keep.
            EXPECT_EQ(src.read("sub/a.bas"), module("B"));
            EXPECT_EQ(filesBelow(src.path()), QStringList({"P.vbp", "a.bas", "sub/a.bas"}));
        }
    }
}

// A relative target is taken from the current folder once, so that the copy's project file
// names its outside files where the copy put them.
TEST(ProjectCopy, ARelativeTargetIsMadeFullFirst)
{
    testsupport::TempDir src, work;
    writeGroup(src);
    // The old current folder is kept so it can be restored afterwards. Other tests must not run in
    // the temp folder.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("app1/App1.vbp")));
    // errorOf catches the raised error, so the current folder is restored before ASSERT_EQ can end
    // the test early.
    const int error = testsupport::errorOf([&] { saveCopy(vbe, "out", false); });
    QDir::setCurrent(current);
    ASSERT_EQ(error, 0);
    // The outside path is still _outside\lib1. The relative target was resolved once, not again
    // against a different folder.
    EXPECT_TRUE(work.read("out/App1.vbp").contains("Module=Util1; _outside\\lib1\\Util.bas\r\n"))
        << work.read("out/App1.vbp").toStdString();
    VBE copy;
    ASSERT_TRUE(loadProjectOrGroup(copy, work.file("out/App1.vbp")));
    EXPECT_TRUE(copy.loadMessages.isEmpty());
    EXPECT_EQ(copy.ActiveVBProject()->VBComponents().Count(), 3);
}

// A copy that fails part-way takes away the files and folders it made; what was in the
// target before stays as it was.
TEST(ProjectCopy, AFailedCopyRemovesWhatItCreated)
{
    testsupport::TempDir src, out;
    writeGroup(src);
    out.write("keep.txt", "mine");
    out.write("app1/mine.txt", "mine too");
    ASSERT_TRUE(QDir().mkpath(out.file("app2/mMain.bas"))); // a folder where a file goes
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("G.vbg")));
    // The group copy writes some files before it reaches app2/mMain.bas, where the folder makes
    // the write fail.
    const vb::VbError e = testsupport::raisedError([&] { saveCopy(vbe, out.path(), true); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains(out.file("app2/mMain.bas"))) << e.what();
    EXPECT_TRUE(e.description().contains("nothing was copied")) << e.what();
    // Every file the copy wrote (G.vbg, the app1 and app2 files, lib1, lib2) is gone. Only the two
    // files that were there before remain.
    EXPECT_EQ(filesBelow(out.path()), QStringList({"app1/mine.txt", "keep.txt"}));
    // The app1 and app2 folders stay because they held entries before the copy, while the lib
    // folders the copy made are removed.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"app1", "app2", "keep.txt"}));
    // The folder that blocked the write is left in place.
    EXPECT_EQ(QDir(out.file("app2")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"mMain.bas"}));
}

TEST(ProjectCopy, InspectRefusesACopyOverTheProjectAndAnEmptyTarget)
{
    testsupport::TempDir src;
    writeSameNameBelow(src);
    // Each case gives the target passed to --save-to, the expected exit code and a phrase expected
    // on stderr.
    struct Case { const char *what; QString target; int exit; const char *said; };
    const Case cases[] = {
        {"over its own files", src.file("sub"), 1, "nothing was copied"},
        {"an empty target", "", 2, "--save-to needs a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QProcess p;
        p.start(QStringLiteral(TOLVAN_INSPECT), {src.file("P.vbp"), QStringLiteral("--save-to"), c.target});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), c.exit);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(QLatin1String(c.said))) << err.toStdString();
        // In both cases the source tree is untouched: B's text and the same three files.
        EXPECT_EQ(src.read("sub/a.bas"), module("B"));
        EXPECT_EQ(filesBelow(src.path()), QStringList({"P.vbp", "a.bas", "sub/a.bas"}));
    }
}

// Each project's notes file goes with the copy, byte for byte, under the name it has on
// disk; one already in the target is refused like any other file.
TEST(ProjectCopy, TheProjectNotesGoWithTheCopy)
{
    testsupport::TempDir src;
    writeGroup(src);
    // The notes hold a byte outside ASCII, so any text conversion on the way would show up in the
    // byte comparison.
    const QByteArray notes1 = "0,Check the tab order \xDF\r\n1,Done\r\n[NotePad Section]\r\nfree text\r\n";
    const QByteArray notes2 = "0,Second project's note\r\n";
    src.write("app1/App1.tvd", notes1);
    // The upper-case extension checks that notes are found in any case and copied under their
    // on-disk name.
    src.write("app2/App2.TVD", notes2);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("G.vbg")));

    testsupport::TempDir out;
    EXPECT_TRUE(saveCopy(vbe, out.path(), false).isEmpty());
    EXPECT_EQ(filesBelow(out.path()),
              QStringList({"G.vbg", "app1/App1.tvd", "app1/App1.vbp", "app1/mMain.bas", "app2/App2.TVD",
                           "app2/App2.vbp", "app2/mMain.bas", "lib1/Util.bas", "lib2/Util.bas"}));
    EXPECT_EQ(out.read("app1/App1.tvd"), notes1);
    EXPECT_EQ(out.read("app2/App2.TVD"), notes2);

    testsupport::TempDir one;
    // A single project copied with saveProjectCopy also carries its notes.
    saveProjectCopy(*vbe.VBProjects().Item(2), one.path(), true);
    EXPECT_EQ(filesBelow(one.path()), QStringList({"App2.TVD", "App2.vbp", "mMain.bas"}));

    testsupport::TempDir taken;
    // This name differs from App1.tvd only in case, so it counts as already in the target, and the
    // whole group copy is refused.
    taken.write("app1/app1.TVD", "mine");
    const vb::VbError e = testsupport::raisedError([&] { saveCopy(vbe, taken.path(), false); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains("'" + taken.file("app1/app1.TVD") + "', which is already in the target"))
        << e.what();
    EXPECT_EQ(filesBelow(taken.path()), QStringList({"app1/app1.TVD"}));
    EXPECT_EQ(taken.read("app1/app1.TVD"), "mine");
}

TEST(ProjectCopy, InspectCopiesTheProjectNotes)
{
    testsupport::TempDir src, out;
    src.write("mMain.bas", module("mMain"));
    src.write("P1.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\n");
    src.write("P1.tvd", "0,A note\r\n");
    QProcess p;
    p.start(QStringLiteral(TOLVAN_INSPECT), {src.file("P1.vbp"), QStringLiteral("--save-to"), out.path()});
    ASSERT_TRUE(p.waitForFinished(20000));
    // On failure, stderr is printed with the exit code.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(filesBelow(out.path()), QStringList({"P1.tvd", "P1.vbp", "mMain.bas"}));
    EXPECT_EQ(out.read("P1.tvd"), "0,A note\r\n");
}
