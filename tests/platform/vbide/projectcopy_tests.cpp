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

QByteArray module(const char *name) { return QByteArray("Attribute VB_Name = \"") + name + "\"\r\nSub S()\r\nEnd Sub\r\n"; }

QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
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
    src.write("G.vbg", "VBGROUP 5.0\r\nStartupProject=app1\\App1.vbp\r\nProject=app2\\App2.vbp\r\n");
}

} // namespace

TEST(ProjectCopy, AGroupKeepsItsLayoutAndItsGroupFile)
{
    testsupport::TempDir src, out;
    writeGroup(src);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("G.vbg")));
    EXPECT_TRUE(saveCopy(vbe, out.path(), true).isEmpty());
    EXPECT_EQ(filesBelow(out.path()), QStringList({"G.vbg", "app1/App1.vbp", "app1/mMain.bas", "app2/App2.vbp",
                                                   "app2/mMain.bas", "lib1/Util.bas", "lib2/Util.bas"}));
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
    EXPECT_EQ(filesBelow(out.path()),
              QStringList({"App1.vbp", "_outside/lib1/Util.bas", "_outside/lib2/Util.bas", "mMain.bas"}));
    EXPECT_EQ(out.read("App1.vbp"), "Type=Exe\r\nModule=mMain; mMain.bas\r\nModule=Util1; _outside\\lib1\\Util.bas\r\n"
                                    "Module=Util2; _outside\\lib2\\Util.bas\r\nName=\"App1\"\r\n");
    VBE copy;
    ASSERT_TRUE(loadProjectOrGroup(copy, out.file("App1.vbp")));
    EXPECT_TRUE(copy.loadMessages.isEmpty());
    EXPECT_EQ(copy.ActiveVBProject()->VBComponents().Count(), 3);
}

TEST(ProjectCopy, TwoFilesForOnePathAreRefusedBeforeAnythingIsWritten)
{
    testsupport::TempDir src, out;
    src.write("A.bas", module("A"));
    src.write("a.BAS", module("B"));
    src.write("P.vbp", "Type=Exe\r\nModule=A; A.bas\r\nModule=B; a.BAS\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("P.vbp")));
    ASSERT_EQ(vbe.ActiveVBProject()->VBComponents().Count(), 2);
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
    src.write("Dup.frx", QByteArray("\x00\x01\x02\xFF", 4));
    src.write("Broken.frm", broken);
    src.write("P.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nForm=Dup.frm\r\nForm=Broken.frm\r\nForm=Gone.frm\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("P.vbp")));
    const QStringList notes = saveCopy(vbe, out.path(), true);
    EXPECT_EQ(notes, QStringList({"Copied as it is (not loaded): " + src.file("Dup.frm"),
                                  "Copied as it is (not loaded): " + src.file("Broken.frm"),
                                  "Not copied (not found): " + src.file("Gone.frm")}));
    EXPECT_EQ(out.read("Dup.frm"), form);
    EXPECT_EQ(out.read("Dup.frx"), QByteArray("\x00\x01\x02\xFF", 4));
    EXPECT_EQ(out.read("Broken.frm"), broken);
    EXPECT_EQ(out.read("P.vbp"), src.read("P.vbp"));
}

TEST(ProjectCopy, InspectSaysOnStderrWhatItCopiedAsItIs)
{
    testsupport::TempDir src, out;
    src.write("mMain.bas", module("mMain"));
    src.write("Other.bas", module("mMain"));
    src.write("P.vbp", "Type=Exe\r\nModule=mMain; mMain.bas\r\nModule=mMain; Other.bas\r\n");
    QProcess p;
    p.start(QStringLiteral(TOLVAN_INSPECT), {src.file("P.vbp"), QStringLiteral("--save-to"), out.path()});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("Copied as it is (not loaded): " + src.file("Other.bas")));
    EXPECT_EQ(out.read("Other.bas"), module("mMain"));
}

TEST(ProjectCopy, FilesInTheTargetUnderAnotherCaseAreWrittenOverNotDoubled)
{
    testsupport::TempDir src, out;
    writeGroup(src);
    out.write("MMAIN.BAS", "old");
    out.write("_OUTSIDE/Lib1/UTIL.bas", "old");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, src.file("app1/App1.vbp")));
    saveCopy(vbe, out.path(), false);
    EXPECT_EQ(filesBelow(out.path()),
              QStringList({"App1.vbp", "MMAIN.BAS", "_OUTSIDE/Lib1/UTIL.bas", "_OUTSIDE/lib2/Util.bas"}));
    EXPECT_EQ(out.read("MMAIN.BAS"), module("mMain"));
    EXPECT_EQ(out.read("_OUTSIDE/Lib1/UTIL.bas"), module("Util1"));
}
