// One file under two names: a module two projects of a group share, a form's binary file
// that is another file of the project, a module that became a link after it was read.
// A save writes each file once, never into another file of the projects through a
// second name, and never out of the project's folders.
#include "hostfixture.h"

#include <vbide/pictureproperties.h>
#include <vbide/vbproject.h>

#include <folderfiles.h>
#include <testimages.h>
#include <vberrorof.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

using namespace vbide;
using testsupport::folderContents;
using testsupport::imageFile;
using testsupport::raisedError;

namespace {

struct Group {
    testsupport::TempDir dir;
    VBE vbe;
    Group() { EXPECT_TRUE(loadProjectOrGroup(vbe, hosttest::writeSharedGroup(dir))); }
    VBProject &project(int i) { return *vbe.VBProjects().Item(i); }
    CodeModule &code(int project, const char *component)
    {
        return *this->project(project).VBComponents().Item(QLatin1String(component))->CodeModule();
    }
    SaveResult save(const SaveOptions &options = {}) { return saveProjects({&project(1), &project(2)}, options); }
    QString shared() const { return QFileInfo(dir.file(QStringLiteral("shared/modShared.bas"))).canonicalFilePath(); }
};

// The files a save wrote, each where it really is.
QStringList canonical(const SaveResult &saved)
{
    QStringList files;
    for (const QString &file : saved.written)
        files << QFileInfo(file).canonicalFilePath();
    return files;
}

bool link(const QString &target, const QString &linkPath)
{
    QFile::remove(linkPath);
    return QFile::link(target, linkPath);
}

bool hardLink(const QString &target, const QString &linkPath)
{
    QFile::remove(linkPath);
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()) == 0;
}

} // namespace

// Both projects changed the module, each in its own way: the save writes nothing and
// names both, and each keeps its change.
TEST(SharedFile, TwoDifferentTextsOfOneModuleSaveNothingAndNameBoth)
{
    Group g;
    g.code(1, "modShared").InsertLines(3, QStringLiteral("' P1's line"));
    g.code(2, "modShared").InsertLines(3, QStringLiteral("' P2's line"));
    g.code(1, "modP1").InsertLines(2, QStringLiteral("' P1's own module"));
    const QMap<QString, QByteArray> before = folderContents(g.dir.path());

    const vb::VbError e = raisedError([&] { g.save(); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().startsWith("Nothing was saved: \"" + g.shared() + "\" is one file that P1 - modShared "
                                           "and P2 - modShared change, and their texts differ"))
        << e.what();
    EXPECT_EQ(folderContents(g.dir.path()), before);
    EXPECT_EQ(g.code(1, "modShared").Lines(3, 1), QStringLiteral("' P1's line"));
    EXPECT_EQ(g.code(2, "modShared").Lines(3, 1), QStringLiteral("' P2's line"));
    EXPECT_TRUE(g.code(1, "modShared").isDirty());
    EXPECT_TRUE(g.code(2, "modShared").isDirty());
    EXPECT_TRUE(g.code(1, "modP1").isDirty());

    // P2 takes its change back: P1's is written, and P2's copy holds it.
    g.code(2, "modShared").DeleteLines(3);
    EXPECT_EQ(canonical(g.save()).size(), 2) << "modP1.bas and modShared.bas";
    EXPECT_TRUE(g.dir.read("shared/modShared.bas").contains("\r\n' P1's line\r\n"));
    EXPECT_EQ(g.code(2, "modShared").Lines(3, 1), QStringLiteral("' P1's line"));
    EXPECT_FALSE(g.code(2, "modShared").isDirty());
}

// Two projects of one name (CodeViewer twice) sharing a module are told apart in the
// refusal by their project files, as their windows are.
TEST(SharedFile, TwoProjectsOfOneNameAreNamedByTheirFiles)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("shared/modDialog.bas"), "Attribute VB_Name = \"modDialog\"\r\nOption Explicit\r\n");
    for (const char *folder : {"v6", "v5"}) {
        const QString file = QLatin1String(folder) + (QLatin1String(folder) == QLatin1String("v6")
                                                          ? QStringLiteral("/codeviewer.vbp")
                                                          : QStringLiteral("/vb5codeviewer.vbp"));
        dir.write(file, "Type=Exe\r\nModule=modDialog; ..\\shared\\modDialog.bas\r\nStartup=\"(None)\"\r\n"
                        "Name=\"CodeViewer\"\r\n");
    }
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.write(QStringLiteral("G.vbg"), "VBGROUP 5.0\r\nStartupProject=v6\\codeviewer.vbp\r\n"
                                                                          "Project=v5\\vb5codeviewer.vbp\r\n")));
    VBProject &v6 = *vbe.VBProjects().Item(1), &v5 = *vbe.VBProjects().Item(2);
    v6.VBComponents().Item(QStringLiteral("modDialog"))->CodeModule()->InsertLines(2, QStringLiteral("' v6"));
    v5.VBComponents().Item(QStringLiteral("modDialog"))->CodeModule()->InsertLines(2, QStringLiteral("' v5"));
    const vb::VbError e = raisedError([&] { saveProjects({&v6, &v5}); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().contains("one file that codeviewer.vbp - modDialog and vb5codeviewer.vbp - modDialog change"))
        << e.what();
}

// The same change in both is one file written once; a change in one alone is written,
// and the other project's copy takes the text, so that its own next change saves
// without taking the file for another program's.
TEST(SharedFile, OneModuleIsWrittenOnceAndBothCopiesHoldWhatWasWritten)
{
    Group g;
    for (int p : {1, 2})
        g.code(p, "modShared").InsertLines(3, QStringLiteral("' the same line"));
    SaveResult saved = g.save();
    EXPECT_EQ(canonical(saved), QStringList{g.shared()});
    EXPECT_EQ(g.dir.read("shared/modShared.bas").count("' the same line\r\n"), 1);
    EXPECT_FALSE(g.code(1, "modShared").isDirty());
    EXPECT_FALSE(g.code(2, "modShared").isDirty());

    g.code(1, "modShared").InsertLines(3, QStringLiteral("' P1 alone"));
    saved = g.save();
    EXPECT_EQ(canonical(saved), QStringList{g.shared()});
    EXPECT_EQ(g.code(2, "modShared").Lines(3, 1), QStringLiteral("' P1 alone"));
    EXPECT_FALSE(g.code(2, "modShared").isDirty());

    g.code(2, "modShared").InsertLines(1, QStringLiteral("' then P2"));
    saved = g.save(); // without a question to ask: refused if it took P1's write for another program's
    EXPECT_EQ(canonical(saved), QStringList{g.shared()});
    const QByteArray file = g.dir.read("shared/modShared.bas");
    EXPECT_TRUE(file.startsWith("Attribute VB_Name = \"modShared\"\r\n' then P2\r\nOption Explicit\r\n\r\n' P1 alone\r\n"))
        << file.constData();
    EXPECT_TRUE(file.contains("Gr\xFC\xDF" "e"));
    EXPECT_EQ(g.code(1, "modShared").Lines(1, 1), QStringLiteral("' then P2"));
}

// P2 names the module through a link it had when the group was read: still one file.
TEST(SharedFile, ALinkToTheModuleIsTheSameFile)
{
    testsupport::TempDir dir;
    const QString group = hosttest::writeSharedGroup(dir);
    ASSERT_TRUE(link(dir.file("shared/modShared.bas"), dir.file("P2/modShared.bas")));
    dir.write("P2/P2.vbp", dir.read("P2/P2.vbp").replace("..\\shared\\modShared.bas", "modShared.bas"));
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, group));
    EXPECT_TRUE(vbe.loadMessages.isEmpty());
    std::vector<VBProject *> both{vbe.VBProjects().Item(1), vbe.VBProjects().Item(2)};
    CodeModule &first = *both[0]->VBComponents().Item(QStringLiteral("modShared"))->CodeModule();
    CodeModule &second = *both[1]->VBComponents().Item(QStringLiteral("modShared"))->CodeModule();

    first.InsertLines(3, QStringLiteral("' P1's line"));
    second.InsertLines(3, QStringLiteral("' P2's line"));
    const vb::VbError e = raisedError([&] { saveProjects(both); });
    EXPECT_TRUE(e.description().contains("P1 - modShared and P2 - modShared")) << e.what();
    EXPECT_EQ(dir.read("shared/modShared.bas"), hosttest::kSharedModule);

    second.ReplaceLine(3, QStringLiteral("' P1's line"));
    EXPECT_EQ(canonical(saveProjects(both)), QStringList{QFileInfo(dir.file("shared/modShared.bas")).canonicalFilePath()});
    EXPECT_TRUE(QFileInfo(dir.file("P2/modShared.bas")).isSymLink());
    EXPECT_EQ(dir.read("shared/modShared.bas").count("' P1's line\r\n"), 1);
}

// Two projects in one folder each add a module: each gets a file of its own.
TEST(SharedFile, NewModulesOfTwoProjectsInOneFolderGetTwoFiles)
{
    testsupport::TempDir dir;
    dir.write("One/A.vbp", "Type=Exe\r\nName=\"A\"\r\n");
    dir.write("One/B.vbp", "Type=Exe\r\nName=\"B\"\r\n");
    const QString group = dir.write("One/G.vbg", "VBGROUP 5.0\r\nStartupProject=A.vbp\r\nProject=B.vbp\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, group));
    VBComponent *a = vbe.VBProjects().Item(1)->VBComponents().Add(ComponentType::StdModule);
    VBComponent *b = vbe.VBProjects().Item(2)->VBComponents().Add(ComponentType::StdModule);
    a->CodeModule()->InsertLines(1, QStringLiteral("' A's"));
    b->CodeModule()->InsertLines(1, QStringLiteral("' B's"));
    saveProjects({vbe.VBProjects().Item(1), vbe.VBProjects().Item(2)});
    EXPECT_NE(a->fileName, b->fileName);
    for (const VBComponent *c : {a, b}) {
        const QString vbp = c == a ? QStringLiteral("One/A.vbp") : QStringLiteral("One/B.vbp");
        const QString line = QStringLiteral("Module=Module1; ") + QFileInfo(c->fileName).fileName();
        EXPECT_TRUE(dir.read(vbp).contains(line.toLatin1())) << line.toStdString();
    }
    EXPECT_TRUE(dir.read("One/" + QFileInfo(a->fileName).fileName()).contains("' A's"));
    EXPECT_TRUE(dir.read("One/" + QFileInfo(b->fileName).fileName()).contains("' B's"));
}

namespace {

// A form's binary file that is another file of the sample project under a second name.
struct SecondName {
    const char *what;
    const char *other; // the file of the project it is
    bool hard;         // a hard link, else a symbolic one
};

const SecondName kSecondNames[] = {
    {"a link to a module", "modFiles.bas", false},
    {"a link to the related document", "readme.txt", false},
    {"a second hard link of a module", "modFiles.bas", true},
};

QString expectedReason(const testsupport::TempDir &dir, const SecondName &c)
{
    const QString other = dir.file(QStringLiteral("Sample/") + QLatin1String(c.other));
    return (c.hard ? QStringLiteral("is another name of \"%1\"") : QStringLiteral("is a link to \"%1\"")).arg(other)
           + QStringLiteral(", a file the project names");
}

bool makeSecondName(const testsupport::TempDir &dir, const SecondName &c)
{
    const QString other = dir.file(QStringLiteral("Sample/") + QLatin1String(c.other));
    const QString frx = dir.file(QStringLiteral("Sample/frmMain.frx"));
    return c.hard ? hardLink(other, frx) : link(other, frx);
}

VBControl &firstAction(VBProject &project)
{
    return *project.VBComponents().Item(QStringLiteral("frmMain"))->Designer()->VBControls().Item(QStringLiteral("cmdAction"), 0);
}

} // namespace

// At the load: the form loads with a message, its binary file is neither read nor written,
// the form's own file still saves, and the other file keeps its bytes.
TEST(SharedFile, ABinaryFileThatIsAnotherFileOfTheProjectIsNeitherReadNorWritten)
{
    for (const SecondName &c : kSecondNames) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString vbp = hosttest::copySample(dir);
        ASSERT_TRUE(makeSecondName(dir, c));
        const QByteArray other = dir.read(QStringLiteral("Sample/") + QLatin1String(c.other));
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
        ASSERT_EQ(vbe.loadMessages.size(), 1);
        EXPECT_EQ(vbe.loadMessages.constFirst().toString(),
                  dir.file("Sample/frmMain.frm") + ": The binary file \"frmMain.frx\" " + expectedReason(dir, c)
                      + "; it is neither read nor written");
        VBProject &project = *vbe.ActiveVBProject();
        VBComponent &form = *project.VBComponents().Item(QStringLiteral("frmMain"));
        const vb::VbError e = raisedError(
            [&] { setPicture(form, firstAction(project), QStringLiteral("Picture"), imageFile("bmp", qRgb(1, 2, 3))); });
        EXPECT_EQ(e.number(), 75);
        EXPECT_TRUE(e.description().contains(expectedReason(dir, c))) << e.what();

        form.CodeModule()->InsertLines(1, QStringLiteral("' typed"));
        saveProject(project);
        EXPECT_TRUE(dir.read("Sample/frmMain.frm").contains("' typed\r\n"));
        EXPECT_EQ(dir.read(QStringLiteral("Sample/") + QLatin1String(c.other)), other);
    }
}

// Made after the load, with a picture set meanwhile: the save writes nothing through it.
TEST(SharedFile, ABinaryFileMadeAnotherFileOfTheProjectAfterTheLoadIsNotWritten)
{
    for (const SecondName &c : kSecondNames) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, hosttest::copySample(dir)));
        VBProject &project = *vbe.ActiveVBProject();
        setPicture(*project.VBComponents().Item(QStringLiteral("frmMain")), firstAction(project),
                   QStringLiteral("Picture"), imageFile("bmp", qRgb(1, 2, 3)));
        ASSERT_TRUE(makeSecondName(dir, c));
        const QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));

        const vb::VbError e = raisedError([&] { saveProject(project); });
        EXPECT_EQ(e.number(), 75);
        EXPECT_EQ(e.description(), "Nothing was saved: cannot write \"" + dir.file("Sample/frmMain.frx") + "\" (it "
                                       + expectedReason(dir, c) + ")");
        EXPECT_EQ(folderContents(dir.file("Sample")), before);
    }
}

// modFiles is changed in the session, then its file is replaced by a link (or a second
// name of another file): one leading out of the project's folders or into another file
// of the project is refused before anything is asked; one to a file the project does not
// name is asked about, naming where it leads.
TEST(SharedFile, AModuleThatBecameALinkSinceTheLoad)
{
    struct Case {
        const char *what;
        std::function<QString(const testsupport::TempDir &dir, const testsupport::TempDir &outside)> make; // the target
        const char *refused; // how the reason ends; "" when asked
    };
    const Case cases[] = {
        {"a link out of the project's folders",
         [](const testsupport::TempDir &dir, const testsupport::TempDir &outside) {
             const QString target = outside.write("modFiles.bas", "Attribute VB_Name = \"modFiles\"\r\n' outside\r\n");
             EXPECT_TRUE(link(target, dir.file("Sample/modFiles.bas")));
             return target;
         },
         ", outside the project's folders)"},
        {"a link to another module",
         [](const testsupport::TempDir &dir, const testsupport::TempDir &) {
             EXPECT_TRUE(link(dir.file("Sample/modMain.bas"), dir.file("Sample/modFiles.bas")));
             return dir.file("Sample/modMain.bas");
         },
         ", a file the project names)"},
        {"a second hard link of another module",
         [](const testsupport::TempDir &dir, const testsupport::TempDir &) {
             EXPECT_TRUE(hardLink(dir.file("Sample/modMain.bas"), dir.file("Sample/modFiles.bas")));
             return dir.file("Sample/modMain.bas");
         },
         ", a file the project names)"},
        {"a link to a file beside it the project does not name",
         [](const testsupport::TempDir &dir, const testsupport::TempDir &) {
             const QString target = dir.write("Sample/modFiles.old", dir.read("Sample/modFiles.bas") + "' kept\r\n");
             EXPECT_TRUE(link(target, dir.file("Sample/modFiles.bas")));
             return target;
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        testsupport::TempDir outside;
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, hosttest::copySample(dir)));
        VBProject &project = *vbe.ActiveVBProject();
        project.VBComponents().Item(QStringLiteral("modFiles"))->CodeModule()->InsertLines(1, QStringLiteral("' typed"));
        const QString target = c.make(dir, outside);
        const QMap<QString, QByteArray> before = folderContents(dir.file("Sample"));
        const QMap<QString, QByteArray> beforeOutside = folderContents(outside.path());
        const QString modFiles = dir.file("Sample/modFiles.bas");

        QStringList asked;
        SaveOptions options;
        options.overwriteChanged = [&](const QStringList &files) {
            asked = files;
            return true;
        };
        if (*c.refused) {
            const vb::VbError e = raisedError([&] { saveProjects({&project}, options); });
            EXPECT_EQ(e.number(), 75);
            EXPECT_TRUE(e.description().startsWith("Nothing was saved: cannot write \"" + modFiles + "\" (it "))
                << e.what();
            EXPECT_TRUE(e.description().contains("\"" + target + "\"" + c.refused)) << e.what();
            EXPECT_TRUE(asked.isEmpty());
            EXPECT_EQ(folderContents(dir.file("Sample")), before);
            EXPECT_EQ(folderContents(outside.path()), beforeOutside);
        } else {
            saveProjects({&project}, options);
            EXPECT_EQ(asked, QStringList{modFiles + " (now a link to \"" + target + "\")"});
            EXPECT_TRUE(QFileInfo(modFiles).isSymLink());
            EXPECT_TRUE(dir.read("Sample/modFiles.old").contains("\r\n' typed\r\n"));
        }
    }
}

// A module read through a link out of the project's folders is the user's own choice: when
// another program rewrites the file it leads to, the save asks as for any file changed
// elsewhere, and Overwrite writes through the link.
TEST(SharedFile, AModuleReadThroughALinkStaysWritableThroughIt)
{
    testsupport::TempDir dir;
    testsupport::TempDir outside;
    const QString vbp = hosttest::copySample(dir);
    const QString target = outside.write("modFiles.bas", dir.read("Sample/modFiles.bas"));
    ASSERT_TRUE(link(target, dir.file("Sample/modFiles.bas")));
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
    VBProject &project = *vbe.ActiveVBProject();
    project.VBComponents().Item(QStringLiteral("modFiles"))->CodeModule()->InsertLines(1, QStringLiteral("' typed"));
    // Written anew and renamed over it, as an editor saves.
    const QString written = outside.write("modFiles.tmp", outside.read("modFiles.bas") + "' another program's line\r\n");
    ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData()), 0);

    QStringList asked;
    SaveOptions options;
    options.overwriteChanged = [&](const QStringList &files) {
        asked = files;
        return true;
    };
    saveProjects({&project}, options);
    EXPECT_EQ(asked, QStringList{dir.file("Sample/modFiles.bas")});
    EXPECT_TRUE(QFileInfo(dir.file("Sample/modFiles.bas")).isSymLink());
    EXPECT_TRUE(outside.read("modFiles.bas").contains("\r\n' typed\r\n"));
}


// A form two projects share: different designs save nothing; the same design is written
// once; a change in one alone is written, and the other's designer takes it, so that its
// next save neither asks about that write nor puts the older design back.
TEST(SharedFile, AFormTwoProjectsShareIsWrittenOnceOrNotAtAll)
{
    testsupport::TempDir dir;
    const QString group = hosttest::writeSharedFormGroup(dir);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, group));
    ASSERT_TRUE(vbe.loadMessages.isEmpty());
    std::vector<VBProject *> both{vbe.VBProjects().Item(1), vbe.VBProjects().Item(2)};
    auto caption = [&](int p) -> Property & {
        return *both[size_t(p)]->VBComponents().Item(QStringLiteral("frmShared"))->Designer()->VBControls().Item(
            QStringLiteral("cmdGo"))->Properties().Item(QStringLiteral("Caption"));
    };
    const QString file = QFileInfo(dir.file("shared/frmShared.frm")).canonicalFilePath();

    caption(0).setValue(QStringLiteral("One"));
    caption(1).setValue(QStringLiteral("Two"));
    const vb::VbError e = raisedError([&] { saveProjects(both); });
    EXPECT_TRUE(e.description().contains("\"" + file + "\" is one file that P1 - frmShared and P2 - frmShared change"))
        << e.what();
    EXPECT_EQ(dir.read("shared/frmShared.frm"), hosttest::kSharedForm);

    caption(1).setValue(QStringLiteral("One"));
    EXPECT_EQ(canonical(saveProjects(both)), QStringList{file});
    EXPECT_TRUE(dir.read("shared/frmShared.frm").contains("      Caption         =   \"One\"\r\n"));

    caption(0).setValue(QStringLiteral("Three"));
    EXPECT_EQ(canonical(saveProjects(both)), QStringList{file});
    EXPECT_EQ(caption(1).Value().toString(), QStringLiteral("Three"));
    caption(1).setValue(QStringLiteral("Four"));
    EXPECT_EQ(canonical(saveProjects(both)), QStringList{file}) << "no question: options has no overwriteChanged";
    EXPECT_TRUE(dir.read("shared/frmShared.frm").contains("      Caption         =   \"Four\"\r\n"));
    EXPECT_EQ(caption(0).Value().toString(), QStringLiteral("Four"));
}

// A copy takes what the other project wrote whole: controls added and removed there, its
// code, and the records added to the binary companion, while the objects of the controls
// both have stay; a copy with changes of its own that match the file is up to date too.
TEST(SharedFile, ACopyTakesTheControlsAndCodeTheOtherProjectWrote)
{
    testsupport::TempDir dir;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, hosttest::writeSharedFormGroup(dir)));
    auto form = [&](int p) { return vbe.VBProjects().Item(p)->VBComponents().Item(QStringLiteral("frmShared")); };
    VBControl *kept = form(1)->Designer()->VBControls().Item(QStringLiteral("cmdGo"));
    form(1)->Designer()->setSelected({kept});

    VBControl *added = form(2)->Designer()->VBControls().Add(QStringLiteral("VB.Label"));
    added->Properties().Item(QStringLiteral("Caption"))->setValue(QStringLiteral("Added"));
    form(2)->CodeModule()->InsertLines(2, QStringLiteral("' from P2"));
    saveProjects({vbe.VBProjects().Item(2)});
    const QByteArray written = dir.read("shared/frmShared.frm");
    ASSERT_TRUE(written.contains("Begin VB.Label Label1 \r\n")) << written.toStdString();

    EXPECT_EQ(componentFileBytes(*form(1)), written);
    EXPECT_FALSE(form(1)->isDirty());
    EXPECT_EQ(form(1)->Designer()->VBControls().Item(QStringLiteral("cmdGo")), kept);
    EXPECT_EQ(form(1)->Designer()->SelectedVBControls(), std::vector<VBControl *>{kept});
    EXPECT_EQ(form(1)->Designer()->VBControls().Item(QStringLiteral("Label1"))->designer(), form(1)->Designer());
    EXPECT_EQ(form(1)->CodeModule()->Lines(2, 1), QStringLiteral("' from P2"));

    // P1 changes the label and removes the button; P2 took nothing of its own back.
    form(1)->Designer()->VBControls().Item(QStringLiteral("Label1"))->Properties().Item(QStringLiteral("Caption"))->setValue(
        QStringLiteral("Changed"));
    form(1)->Designer()->VBControls().Remove(kept);
    saveProjects({vbe.VBProjects().Item(1)});
    EXPECT_EQ(componentFileBytes(*form(2)), dir.read("shared/frmShared.frm"));
    EXPECT_EQ(form(2)->Designer()->VBControls().Count(), 1);
    EXPECT_TRUE(form(2)->Designer()->SelectedVBControls().empty());

    // The same change made in both, saved through one: the other is up to date.
    form(1)->CodeModule()->InsertLines(1, QStringLiteral("' both"));
    form(2)->CodeModule()->InsertLines(1, QStringLiteral("' both"));
    saveProjects({vbe.VBProjects().Item(2)});
    EXPECT_FALSE(form(1)->isDirty());
    form(1)->CodeModule()->InsertLines(1, QStringLiteral("' then P1"));
    saveProjects({vbe.VBProjects().Item(1)}); // no overwriteChanged: a question would raise
    EXPECT_TRUE(dir.read("shared/frmShared.frm").contains("' then P1\r\n' both\r\n"));
}

// A copy of the group (tolvan-inspect --save-to) writes the shared module once, whether
// copied as it is or written anew.
TEST(SharedFile, ACopyOfTheGroupHoldsTheSharedModuleOnce)
{
    for (const bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite ? "written anew" : "copied as it is");
        testsupport::TempDir dir;
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, hosttest::writeSharedGroup(dir)));
        testsupport::TempDir out;
        saveCopy(vbe, out.path(), rewrite);
        EXPECT_EQ(out.read("shared/modShared.bas"), hosttest::kSharedModule);
        for (const char *vbp : {"P1/P1.vbp", "P2/P2.vbp"})
            EXPECT_TRUE(out.read(QLatin1String(vbp)).contains("Module=modShared; ..\\shared\\modShared.bas\r\n")) << vbp;
        EXPECT_EQ(folderContents(out.path()).size(), 6) << "the group, two projects, three modules";
    }
}
