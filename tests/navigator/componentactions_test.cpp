// Component actions: the copy and paste dialogs, the project map with its
// hide-and-keep protocol, and cloning a component of a saved project.
#include "toolbarfixture.h"

#include <scriptedprompts.h>
#include <tempdir.h>

#include <runtime/filesystem.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/projectfiles.h>
#include <vbide/window.h>

#include <QDirIterator>
#include <QFile>

using navigatortest::ToolbarFixture;

namespace {

// A map window that records its calls and closes the way the test says.
struct MapLog {
    // Display, showAgain and unloadWindow each append one line here, in call order, and the tests
    // compare the whole list, so order and count both matter.
    QStringList calls;
    // Copied into addin::bMapHidden when the window closes. True stands for the user hiding the
    // map, false for closing it.
    bool hide = false;
    // Text the window reports through sSearch after it closes. Tests prefix it with QChar(2) to
    // check that the marker is stripped.
    QString search;
    // Counts constructions, so a test can tell a reused hidden window (count unchanged) from a new
    // one.
    int windows = 0;
};

class StandInMap : public navigator::MapWindow {
public:
    explicit StandInMap(MapLog &log) : m_log(log) { ++m_log.windows; }
    // Records module and procedure joined by '|' and then closes at once. The caller therefore
    // sees the outcome before Display returns.
    void Display(vbide::VBComponents &, const QString &mdl, const QString &strfun) override
    {
        m_log.calls << QStringLiteral("Display ") + mdl + u'|' + strfun;
        close();
    }
    // Called instead of Display when a hidden map is reused.
    void showAgain() override
    {
        m_log.calls << QStringLiteral("again");
        close();
    }
    QString sSearch() const override { return m_search; }
    // Empties only the window's copy. The log's value stays for the next close.
    void clearSearch() override { m_search.clear(); }
    // Only records the call, so a test can check when the navigator releases the window.
    void unloadWindow() override { m_log.calls << QStringLiteral("unload"); }

private:
    // Acts as the user's close: it publishes the scripted hide flag to the shared global and takes
    // the scripted search text.
    void close()
    {
        addin::bMapHidden = m_log.hide;
        m_search = m_log.search;
    }
    // Refers to the fixture's member, which lives for the whole test and so outlives every window
    // the factory makes.
    MapLog &m_log;
    QString m_search;
};

class ComponentActions : public ToolbarFixture {
protected:
    MapLog map;
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        // Every map the navigator creates is a StandInMap writing to this fixture's log.
        // UnconnectedMapReportsItself clears this factory.
        f.handOffs.makeMap = [this] { return std::make_unique<StandInMap>(map); };
        // bMapHidden is a global, so a value left by an earlier test would change which path
        // button 20 takes.
        addin::bMapHidden = false;
        showAndActivate();
    }
};

// Button 15 copies and button 16 pastes. An empty copy result leaves no record. A non-empty one is
// kept in sCopyRecord, enables paste, and is passed unchanged to the paste call.
TEST_F(ComponentActions, CopyKeepsARecordForPasteAndSkipsModules)
{
    choose("frmMain");
    calls.copyResult = "";
    press(15);
    EXPECT_EQ(calls.log, QStringList({"copy frmMain frmMain"}));
    EXPECT_TRUE(f.sCopyRecord.isEmpty()) << "nothing taken";

    calls.copyResult = "+frmMain{Caption}";
    press(15);
    EXPECT_EQ(f.sCopyRecord, "+frmMain{Caption}");
    EXPECT_TRUE(button(16).Enabled());

    press(16);
    EXPECT_EQ(calls.log.last(), "paste frmMain frmMain");
    EXPECT_EQ(calls.pasteSeen, "+frmMain{Caption}");

    // A module has no designer, so copy shows one message and makes no copy call. The prompt is
    // scripted to answer OK.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    calls.log.clear();
    choose("modMain");
    press(15);
    EXPECT_TRUE(calls.log.isEmpty());
    EXPECT_EQ(prompts.texts(), QStringList({"Designer is not available.\r\nCurrent component has not a designer."}));
}

TEST_F(ComponentActions, ProjectGlobalsActsOnTheActiveCodePane)
{
    // With the Project Globals entry chosen, copy acts on the component whose code pane is shown,
    // here frmMain.
    choose(" Project Globals");
    showModule(project->VBComponents().Item("frmMain")->CodeModule());
    press(15);
    EXPECT_EQ(calls.log, QStringList({"copy frmMain frmMain"}));
}

TEST_F(ComponentActions, FavouriteDesignerFromTheFavouritesView)
{
    f.AddFavoriteDesigner("frmMain");
    f.AddFavoriteDesigner("modMany");
    f.ShowFavoriteDesigners();
    f.txtCode.SetStrPos(2); // the blank line under frmMain
    // frmMain is already a favourite, so this first call leaves the list as it was.
    chooseItem(9, 4);
    EXPECT_EQ(f.favouriteDesigners, QStringList({"frmMain", "modMany"})) << "already listed";
    f.favouriteDesigners.removeFirst();
    // Once frmMain has been removed, the same action appends it at the end of the list.
    chooseItem(9, 4);
    EXPECT_EQ(f.favouriteDesigners, QStringList({"modMany", "frmMain"}));
}

// Button 20 opens the map. Closing releases the window and unloads it. Hiding keeps it held and
// passes its search text to cmbSearch. The next press reuses the held window.
TEST_F(ComponentActions, ClosedMapIsReleasedAndHiddenMapShownAgain)
{
    choose("modMain");
    chooseEntry("Public Sub Main()");
    press(20);
    EXPECT_EQ(map.calls, QStringList({"Display modMain| Public Sub Main()", "unload"}));
    EXPECT_EQ(f.held.mfrmMap, nullptr);

    map.calls.clear();
    map.hide = true;
    // The QChar(2) prefix is the scope marker, which must not reach cmbSearch.
    map.search = QString(QChar(2)) + "gCount";
    press(20);
    EXPECT_EQ(map.calls, QStringList({"Display modMain| Public Sub Main()"}));
    EXPECT_TRUE(addin::bMapHidden);
    EXPECT_EQ(f.cmbSearch.Text(), "gCount") << "without the scope marker";
    // After the search text is taken, the window's own copy is cleared.
    EXPECT_TRUE(dynamic_cast<navigator::MapWindow &>(*f.held.mfrmMap).sSearch().isEmpty());

    map.calls.clear();
    map.hide = false;
    map.search.clear();
    press(20);
    EXPECT_EQ(map.calls, QStringList({"again", "unload"})) << "the same window, no new Display";
    // One window from the first press and one from the second. The third press made none.
    EXPECT_EQ(map.windows, 2);
    EXPECT_FALSE(addin::bMapHidden);
}

// A hidden map reads the components of the project it was shown for: when that
// project is removed (a wizard's REMOVE), the map goes too, and only then.
TEST_F(ComponentActions, AHiddenMapGoesWithItsProject)
{
    // A second project is needed so the test can show that only the map's own project matters.
    vbide::VBProject *other = addProject(QStringLiteral("Other"));
    choose("modMain");
    map.hide = true;
    press(20);
    ASSERT_TRUE(addin::bMapHidden);
    f.projectRemoved(other);
    EXPECT_NE(f.held.mfrmMap, nullptr) << "another project's removal leaves it";
    f.projectRemoved(project);
    EXPECT_EQ(f.held.mfrmMap, nullptr);
    EXPECT_FALSE(addin::bMapHidden);
    EXPECT_EQ(map.calls.constLast(), "unload");
}

TEST_F(ComponentActions, UnconnectedMapReportsItself)
{
    // With no factory there is no map window. The press must show one message instead.
    f.handOffs.makeMap = nullptr;
    choose("modMain");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    press(20);
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST(PathParts, DirectoryAndExtension)
{
    using navigator::frmAddIn;
    EXPECT_EQ(frmAddIn::GetPathDirectory("a.frm"), "a.frm");
    EXPECT_EQ(frmAddIn::GetPathDirectory("C:\\d\\Form1.frm"), "C:\\d\\");
    EXPECT_EQ(frmAddIn::GetPathDirectory("/p/q/Form1.frm"), "/p/q/");
    EXPECT_EQ(frmAddIn::GetPathExtension("C:\\d\\Form1"), "");
    EXPECT_EQ(frmAddIn::GetPathExtension("C:\\d.x\\Form1.frm"), "frm");
    EXPECT_EQ(frmAddIn::GetPathExtension("/p/a.b.c"), "b.c");
}

// Cloning on a copy of the sample project.
class Clone : public ::testing::Test {
protected:
    // Holds a private copy of the sample, so tests can write files and set attributes without
    // touching the source tree.
    testsupport::TempDir dir;
    vbide::VBE vbe;
    navigator::frmAddIn f;
    vbide::VBProject *project = nullptr;

    void SetUp() override
    {
        // Copies only the sample's plain files, with no subdirectories, into the temporary
        // directory before loading.
        QDirIterator it(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile file(it.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            dir.write(it.fileName(), file.readAll());
        }
        project = vbide::loadProject(vbe, dir.file("Sample.vbp"));
        ASSERT_NE(project, nullptr);
        // The add-in reads the active project from the VBE, and Show with Form_Activate fills
        // lbxComp from it.
        vbe.setActiveVBProject(project);
        f.VBInstance = &vbe;
        f.Show();
        f.Form_Activate();
        // Selects frmMain by scanning the list. The ASSERT after the loop fails the setup if the
        // entry is not listed.
        for (int i = 0; i < f.lbxComp->ListCount(); ++i)
            if (f.lbxComp->List(i) == "frmMain")
                f.lbxComp->setListIndex(i);
        ASSERT_EQ(f.lbxComp->Text(), "frmMain");
    }
    void TearDown() override { f.Unload(); }
    // Clicks toolbar button 14 through its widget, so the real click handler runs.
    void clone() { f.tlbr.Buttons()(14).button()->click(); }
    QStringList names() const
    {
        // VBComponents is 1-based, and the list keeps the collection's order.
        QStringList out;
        for (int i = 1; i <= project->VBComponents().Count(); ++i)
            out << project->VBComponents().Item(i)->Name();
        return out;
    }
};

// The clone joins the project after its components; the original keeps its
// place, name and file. Both files are written by the project's save.
TEST_F(Clone, CloneJoinsTheProjectAndIsWrittenByTheNextSave)
{
    // Kept so the test can check later that the project file's lines before Startup= are
    // unchanged.
    const QByteArray vbpBefore = dir.read("Sample.vbp");
    testsupport::ScriptedPrompts prompts;
    // Scripts the reply to the input box asking for the clone's name.
    prompts.answerInput("frmCopy");
    clone();
    EXPECT_EQ(prompts.texts(), QStringList({"Type New name for cloning Component \" frmMain \""}));
    // Moving frmCopy to the end gives a list equal to names() only if the clone is last and the
    // others kept their order.
    QStringList expected = names();
    expected.removeAll("frmCopy");
    expected << "frmCopy";
    EXPECT_EQ(names(), expected) << "the clone comes last";
    EXPECT_EQ(project->VBComponents().Item(1)->Name(), "frmMain");
    EXPECT_EQ(project->VBComponents().Item("frmMain")->FileNames(1), dir.file("frmMain.frm"));
    EXPECT_TRUE(f.sReselectModule.isEmpty());
    bool listed = false;
    for (int i = 0; i < f.lbxComp->ListCount(); ++i)
        listed = listed || f.lbxComp->List(i) == "frmCopy";
    EXPECT_TRUE(listed) << "the component list was refilled";

    // The clone's files appear only after this save, not at clone time.
    vbide::saveProject(*project);
    ASSERT_TRUE(dir.exists("frmCopy.frm"));
    EXPECT_TRUE(dir.exists("frmCopy.frx")) << "the binary companion goes with it";
    const QByteArray copy = dir.read("frmCopy.frm");
    EXPECT_TRUE(copy.contains("Attribute VB_Name = \"frmCopy\""));
    EXPECT_TRUE(copy.contains("\"frmCopy.frx\":")) << "its pictures come from its own companion";
    EXPECT_EQ(dir.read("frmCopy.frx"), dir.read("frmMain.frx"));
    EXPECT_TRUE(dir.read("frmMain.frm").contains("Attribute VB_Name = \"frmMain\""));
    const QByteArray vbp = dir.read("Sample.vbp");
    EXPECT_TRUE(vbp.startsWith(vbpBefore.left(vbpBefore.indexOf("Startup="))))
        << "the project file keeps its lines in their order";
    // The clone's Form= line goes after the last existing line and before Startup=.
    EXPECT_TRUE(vbp.contains("RelatedDoc=readme.txt\r\nForm=frmCopy.frm\r\nStartup="));
}

// An unsaved edit of the source stays the user's to save: the clone writes no
// file at all, and a project that is not saved leaves no clone on disk.
TEST_F(Clone, NoFileIsWrittenWithoutTheUsersSave)
{
    vbide::VBComponent *source = project->VBComponents().Item("clsCustomer");
    // This in-memory edit leaves clsCustomer dirty while its file on disk is unchanged.
    source->CodeModule()->InsertLines(1, "' edited, not saved");
    for (int i = 0; i < f.lbxComp->ListCount(); ++i)
        if (f.lbxComp->List(i) == "clsCustomer")
            f.lbxComp->setListIndex(i);
    // Listing and content are taken before cloning, so the test can prove the clone wrote nothing.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const QByteArray sourceFile = dir.read("clsCustomer.cls");
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("clsCustomer2");
    clone();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << "nothing written";
    EXPECT_EQ(dir.read("clsCustomer.cls"), sourceFile);
    EXPECT_TRUE(source->isDirty()) << "the edit is still the user's to save";
    vbide::VBComponent *copy = project->VBComponents().Item("clsCustomer2");
    // The clone copies the text in memory, not the file.
    EXPECT_EQ(copy->CodeModule()->Lines(1, 1), "' edited, not saved") << "the clone holds what the source shows";
    EXPECT_EQ(copy->FileNames(1), dir.file("clsCustomer2.cls"));
    EXPECT_FALSE(project->Saved());
}

TEST_F(Clone, RefusalsChangeNothing)
{
    // An empty message marks a refusal with no message box, where only the input prompt is shown.
    struct Case {
        const char *what;
        QString reply;
        std::function<void()> prepare;
        QString message;
    };
    const Case cases[] = {
        {"one character", "x", [] {}, ""},
        {"not a name", "..\\evil", [] {}, "Can not clone current Component. \"..\\evil\" is not a valid name."},
        {"target exists", "frmAbout", [] {},
         "Can not clone current Component. File \"" + dir.file("frmAbout.frm") + "\" already exists."},
        {"component file read only", "frmCopy", [this] { vb::SetAttr(dir.file("frmMain.frm"), vb::vbReadOnly); },
         "Can not clone current Component. Component's file is read only"},
        {"project file read only", "frmCopy",
         [this] {
             vb::SetAttr(dir.file("frmMain.frm"), vb::vbNormal);
             vb::SetAttr(dir.file("Sample.vbp"), vb::vbReadOnly);
         },
         "Can not clone current Component. Project's file is read only"},
    };
    const QStringList before = names();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        testsupport::ScriptedPrompts prompts;
        prompts.answerInput(c.reply);
        // The message box is scripted only when one is expected, because otherwise a box would
        // have no answer.
        if (!c.message.isEmpty())
            prompts.answer(vb::vbOK);
        clone();
        if (!c.message.isEmpty()) {
            // Expects the input prompt first, then the message, shown with vbExclamation.
            ASSERT_EQ(prompts.texts().size(), 2);
            EXPECT_EQ(prompts.texts().at(1), c.message);
            EXPECT_EQ(prompts.records().at(1).buttons, vb::vbExclamation);
        }
        EXPECT_EQ(names(), before);
        EXPECT_FALSE(dir.exists("frmCopy.frm"));
        EXPECT_TRUE(f.sReselectModule.isEmpty());
    }
    // Clears the read-only flag that the last case left on the project file.
    vb::SetAttr(dir.file("Sample.vbp"), vb::vbNormal);
}

TEST_F(Clone, UnsavedComponentIsRefused)
{
    vbide::VBComponent *c = project->VBComponents().Item("frmMain");
    // An empty file name stands for a component whose project has never been saved.
    c->fileName.clear();
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("frmCopy").answer(vb::vbOK);
    clone();
    // value(1) gives an empty string when there is only one prompt, so a missing message fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(prompts.texts().value(1), "Can not clone current Component. Component's file is not available\r\n"
                                        "May be you have not saved the Project yet.");
    EXPECT_EQ(c->Name(), "frmMain");
    EXPECT_FALSE(dir.exists("frmCopy.frm"));
}

// A save that cannot write the clone's companion reports it and leaves the
// source's files as they were.
TEST_F(Clone, FailedSaveOfTheCloneLeavesTheSourceAlone)
{
    // A directory named like the clone's companion file makes the save unable to write it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("frmCopy.frx"));
    const QByteArray source = dir.read("frmMain.frm");
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("frmCopy");
    clone();
    // Cloning itself succeeds with only the name prompt. The failure surfaces at save time.
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(names().contains("frmMain"));
    EXPECT_TRUE(names().contains("frmCopy"));
    // The save reports the failure as VbError, and the source's file and file name stay as they
    // were.
    EXPECT_THROW(vbide::saveProject(*project), vb::VbError);
    EXPECT_EQ(dir.read("frmMain.frm"), source);
    EXPECT_EQ(project->VBComponents().Item("frmMain")->FileNames(1), dir.file("frmMain.frm"));
}

} // namespace
