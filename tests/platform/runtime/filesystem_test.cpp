#include <runtime/filesystem.h>
#include <runtime/vberror.h>

#include "qtprinters.h"
#include "tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <qtmessages.h>
#include <vberrorof.h>

using testsupport::errorOf;

using namespace vb;

namespace {

QStringList walk(const QString &pattern, int attributes = vbNormal)
{
    DirWalker walker(pattern, attributes);
    QStringList names;
    for (QString name = walker.next(); !name.isEmpty(); name = walker.next())
        names.append(name);
    return names;
}

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("Forms/frmMain.frm", "12345");
        dir.write("Forms/frmAbout.FRM", "x");
        dir.write("Forms/frmMain.frx", "");
        dir.write("Forms/.hidden.frm", "");
        dir.write("Forms/Sub/inner.frm", "");
    }
    testsupport::TempDir dir;
};

TEST_F(FileSystem, DirListsMatchesInOrderAndEndsWithEmpty)
{
    EXPECT_EQ(walk(dir.path() + "forms\\*.frm"), QStringList({"frmAbout.FRM", "frmMain.frm"}));
    EXPECT_EQ(walk(dir.path() + "Forms/frm*.*"),
              QStringList({"frmAbout.FRM", "frmMain.frm", "frmMain.frx"}));
    EXPECT_EQ(walk(dir.path() + "Forms/frmMain.fr?"), QStringList({"frmMain.frm", "frmMain.frx"}));
    EXPECT_EQ(walk(dir.path() + "Forms/*.frm", vbHidden),
              QStringList({".hidden.frm", "frmAbout.FRM", "frmMain.frm"}));
    EXPECT_EQ(walk(dir.path() + "Forms/*", vbDirectory),
              QStringList({".", "..", "Sub", "frmAbout.FRM", "frmMain.frm", "frmMain.frx"}));
    EXPECT_EQ(Dir(dir.path() + "FORMS/FRMMAIN.FRM"), "frmMain.frm");
    EXPECT_EQ(Dir(dir.path() + "Forms/none.*"), "");
    EXPECT_EQ(Dir(dir.path() + "Missing/*.*"), "");
    DirWalker walker(dir.path() + "Forms/frmMain.frm");
    EXPECT_EQ(walker.next(), "frmMain.frm");
    EXPECT_EQ(walker.next(), "");
    EXPECT_EQ(walker.next(), "");
}

TEST_F(FileSystem, KillNameAndFileLen)
{
    EXPECT_EQ(FileLen(dir.path() + "forms/FRMMAIN.FRM"), 5);
    EXPECT_EQ(errorOf([&] { FileLen(dir.path() + "forms/none.frm"); }), 53);
    Name(dir.path() + "Forms/frmMain.frm", dir.path() + "Forms/frmStart.frm");
    EXPECT_TRUE(fileExists(dir.path() + "Forms/frmStart.frm"));
    EXPECT_FALSE(fileExists(dir.path() + "Forms/frmMain.frm"));
    EXPECT_EQ(errorOf([&] { Name(dir.path() + "Forms/none", dir.path() + "x"); }), 53);
    EXPECT_EQ(errorOf([&] { Name(dir.path() + "Forms/frmStart.frm",
                                 dir.path() + "Forms/frmAbout.frm"); }), 58);
    EXPECT_EQ(errorOf([&] { Name(dir.path() + "Forms/frmStart.frm",
                                 dir.path() + "Nowhere/a.frm"); }), 76);
    Kill(dir.path() + "Forms\\*.FRM");
    EXPECT_EQ(walk(dir.path() + "Forms/*.*", vbHidden), QStringList({".hidden.frm", "frmMain.frx"}));
    EXPECT_TRUE(folderExists(dir.path() + "forms/sub"));
    EXPECT_EQ(errorOf([&] { Kill(dir.path() + "Forms/*.frm"); }), 53);
}

TEST_F(FileSystem, ReadOnlyFilesAreKeptAndReported)
{
    const QString path = dir.file("Forms/frmAbout.FRM");
    SetAttr(path, vbReadOnly);
    EXPECT_TRUE(isReadOnly(path));
    EXPECT_EQ(GetAttr(path) & vbReadOnly, vbReadOnly);
    EXPECT_EQ(errorOf([&] { Kill(path); }), 75);
    EXPECT_TRUE(fileExists(path));
    SetAttr(path, vbNormal);
    EXPECT_FALSE(isReadOnly(path));
    Kill(path);
    EXPECT_FALSE(fileExists(path));
}

TEST_F(FileSystem, FoldersAndCopies)
{
    MkDir(dir.path() + "New");
    EXPECT_TRUE(folderExists(dir.path() + "new"));
    EXPECT_EQ(errorOf([&] { MkDir(dir.path() + "New"); }), 75);
    EXPECT_EQ(errorOf([&] { MkDir(dir.path() + "A/B"); }), 76);
    FileCopy(dir.path() + "forms/frmmain.frm", dir.path() + "NEW/copy.frm");
    EXPECT_EQ(dir.read("New/copy.frm"), "12345");
    EXPECT_EQ(errorOf([&] { RmDir(dir.path() + "New"); }), 75);
    Kill(dir.path() + "New/copy.frm");
    RmDir(dir.path() + "New");
    EXPECT_FALSE(folderExists(dir.path() + "New"));
    EXPECT_TRUE(matchesWildcard("a.b.c", "*.c"));
    EXPECT_TRUE(matchesWildcard("README", "*.*"));
    EXPECT_TRUE(matchesWildcard("a[1].txt", "a[1].*"));
}

// A copy onto a symbolic link replaces the link with the copied file; the file it led to
// keeps its bytes.
TEST_F(FileSystem, FileCopyOntoALinkReplacesTheLink)
{
    const QString decoy = dir.write("outside/decoy.txt", "the decoy's own bytes");
    const QString link = dir.path() + "Forms/link.frm";
    ASSERT_TRUE(QFile::link(decoy, link));
    FileCopy(dir.path() + "forms/frmmain.frm", link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(dir.read("Forms/link.frm"), "12345");
    EXPECT_EQ(dir.read("outside/decoy.txt"), "the decoy's own bytes");
}

// As VB's own file statements: a name holding Chr(0), or a wildcard where one
// file is meant (or in a pattern's folder), is a bad file name (52). Nothing is
// made, renamed or deleted, not even the file the system would take the name
// for (the part before Chr(0)), and Qt is never handed the name.
TEST_F(FileSystem, ANameWithChr0OrAWildcardIsABadFileName)
{
    const QString forms = dir.path() + "Forms/";
    const QString nul = forms + "frmMain.frm" + QChar(0) + "x";
    testsupport::QtMessages qt;
    struct Case {
        const char *what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"Kill Chr(0)", [&] { Kill(nul); }},
        {"Kill a wildcard folder", [&] { Kill(dir.path() + "For*/frmMain.frm"); }},
        {"Dir Chr(0)", [&] { Dir(nul); }},
        {"Dir a wildcard folder", [&] { Dir(dir.path() + "F?rms/*.frm"); }},
        {"Name from Chr(0)", [&] { Name(nul, forms + "new.frm"); }},
        {"Name to Chr(0)", [&] { Name(forms + "frmMain.frm", forms + "new" + QChar(0) + ".frm"); }},
        {"Name to a wildcard", [&] { Name(forms + "frmMain.frm", forms + "*.frm"); }},
        {"FileCopy to a wildcard", [&] { FileCopy(forms + "frmMain.frm", forms + "copy?.frm"); }},
        {"FileCopy from Chr(0)", [&] { FileCopy(nul, forms + "copy.frm"); }},
        {"MkDir Chr(0)", [&] { MkDir(forms + "New" + QChar(0)); }},
        {"MkDir a wildcard", [&] { MkDir(forms + "New*"); }},
        {"RmDir Chr(0)", [&] { RmDir(forms + "Sub" + QChar(0)); }},
        {"FileLen Chr(0)", [&] { FileLen(nul); }},
        {"FileLen a wildcard", [&] { FileLen(forms + "*.frm"); }},
        {"FileDateTime Chr(0)", [&] { FileDateTime(nul); }},
        {"GetAttr Chr(0)", [&] { GetAttr(nul); }},
        {"SetAttr Chr(0)", [&] { SetAttr(nul, vbReadOnly); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.call), 52);
    }
    EXPECT_FALSE(fileExists(nul));
    EXPECT_FALSE(folderExists(forms + "Sub" + QChar(0)));
    EXPECT_FALSE(isReadOnly(nul));
    QStringList there = QDir(forms).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    there.sort();
    EXPECT_EQ(there, QStringList({".hidden.frm", "Sub", "frmAbout.FRM", "frmMain.frm", "frmMain.frx"}));
    EXPECT_FALSE(isReadOnly(forms + "frmMain.frm"));
    EXPECT_EQ(qt.messages(), QStringList());
}

} // namespace
