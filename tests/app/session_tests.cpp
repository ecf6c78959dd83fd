// The IDE with the add-in connected, used as a user would across several projects:
// open one, open another, open the first again, with code windows, designers and the
// navigator open throughout.
#include <groupprojects.h>
#include <runtime/vberror.h>
#include <scriptedprompts.h>
#include <qtprinters.h>
#include <tempdir.h>

#include <addin/connect.h>
#include <navigator/frmaddin.h>
#include <vbide/addin.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/commandbars.h>
#include <vbide/host/codeeditor.h>
#include <vbide/host/idewindow.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSampleVbp = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp");

// A second project: one form with a control and one module.
QString writeSecondProject(const testsupport::TempDir &dir)
{
    dir.write(QStringLiteral("Second/modTwo.bas"),
              "Attribute VB_Name = \"modTwo\"\r\nOption Explicit\r\n\r\nPublic Sub Two()\r\n    Debug.Print 2\r\nEnd Sub\r\n");
    dir.write(QStringLiteral("Second/frmTwo.frm"),
              "VERSION 5.00\r\nBegin VB.Form frmTwo \r\n   Caption         =   \"Two\"\r\n"
              "   ClientHeight    =   3000\r\n   ClientWidth     =   4000\r\n"
              "   Begin VB.CommandButton cmdGo \r\n      Caption         =   \"Go\"\r\n"
              "      Height          =   375\r\n      Left            =   120\r\n"
              "      Top             =   120\r\n      Width           =   1215\r\n   End\r\nEnd\r\n"
              "Attribute VB_Name = \"frmTwo\"\r\nOption Explicit\r\n\r\nPrivate Sub cmdGo_Click()\r\nEnd Sub\r\n");
    return dir.write(QStringLiteral("Second/Second.vbp"),
                     "Type=Exe\r\nForm=frmTwo.frm\r\nModule=modTwo; modTwo.bas\r\nName=\"Second\"\r\n");
}

// A project whose first components are related documents (no code module), as real
// projects list .res, .txt or .ico files, and one module after them.
QString writeDocumentsProject(const testsupport::TempDir &dir)
{
    QByteArray vbp = "Type=Exe\r\n";
    for (int i = 1; i <= 8; ++i) {
        dir.write(QStringLiteral("Docs/note%1.txt").arg(i), "a note\r\n");
        vbp += "RelatedDoc=note" + QByteArray::number(i) + ".txt\r\n";
    }
    dir.write(QStringLiteral("Docs/modDocs.bas"),
              "Attribute VB_Name = \"modDocs\"\r\nOption Explicit\r\n\r\nPublic Sub Docs()\r\nEnd Sub\r\n");
    vbp += "Module=modDocs; modDocs.bas\r\nName=\"Docs\"\r\n";
    return dir.write(QStringLiteral("Docs/Docs.vbp"), vbp);
}

// Lets deferred deletes and queued calls run, as the event loop does between user actions.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct Session {
    vbide::VBE vbe;
    vbide::AddInHost addIns{vbe};
    vbide::IdeWindow window{vbe, addIns};
    addin::Connect *connect = nullptr;

    Session()
    {
        addIns.registerAddIn(addin::registration().progId, addin::registration().displayName, [this] {
            auto instance = std::make_unique<addin::Connect>();
            connect = instance.get();
            return instance;
        });
        window.show();
        addIns.connectAll(vbide::ConnectStartup);
        addIns.startupComplete();
    }
    ~Session() { addIns.disconnectAll(vbide::DisconnectHostShutdown); }

    void open(const QString &path)
    {
        ASSERT_TRUE(window.openProject(path));
        window.showStartWindows();
        settle();
    }
    void clickTolvan()
    {
        vbe.CommandBars()(QStringLiteral("Standard"))->Controls().find(QStringLiteral("Tolvan"))->execute();
        settle();
    }
    // Opens the project and the navigator over it; the navigator, null when it did not come.
    navigator::frmAddIn *openWithNavigator(const QString &path)
    {
        open(path);
        clickTolvan();
        return connect ? connect->navigatorWindow() : nullptr;
    }
};

} // namespace

TEST(Session, ProjectsOpenAgainAndAgainWithWindowsAndTheNavigatorOpen)
{
    testsupport::ScriptedPrompts prompts; // none expected
    testsupport::TempDir dir;
    const QString second = writeSecondProject(dir);
    Session s;
    navigator::frmAddIn *nav = s.openWithNavigator(kSampleVbp);
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->Visible());

    struct Step {
        QString path;
        const char *project, *module;
    };
    const Step steps[] = {{second, "Second", "modTwo"}, {kSampleVbp, "Sample", "modMain"},
                          {kSampleVbp, "Sample", "modFiles"}, {second, "Second", "frmTwo"},
                          {kSampleVbp, "Sample", "frmMain"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.project);
        s.open(step.path);
        EXPECT_EQ(s.vbe.ActiveVBProject()->Name(), QString::fromLatin1(step.project));
        EXPECT_EQ(s.window.workspace()->subWindowList().size(), 2) << "the start windows of this project only";
        s.clickTolvan();
        EXPECT_TRUE(nav->Visible());
        // The navigator lists the project open now and shows one of its modules.
        nav->axAllComp_Click();
        int item = nav->lbxComp->ListCount() - 1;
        while (item >= 0 && nav->lbxComp->List(item) != QLatin1String(step.module))
            --item;
        ASSERT_GE(item, 0);
        nav->lbxComp->setListIndex(item);
        ASSERT_GE(nav->lbxProc->ListCount(), 2);
        // A jump from its code view opens the module's code window; Go opens a form's designer.
        nav->lbxProc->setListIndex(1);
        nav->txtCode.SetStrPos(1);
        nav->txtCode_DblClick();
        settle();
        ASSERT_NE(s.vbe.ActiveCodePane(), nullptr);
        EXPECT_EQ(s.vbe.ActiveCodePane()->CodeModule()->Name(), QLatin1String(step.module));
        if (QLatin1String(step.module).startsWith(QLatin1String("frm"))) {
            nav->cmGo_Click();
            settle();
            EXPECT_TRUE(s.window.workspace()->activeSubWindow()->windowTitle().endsWith(
                QLatin1String(step.module) + QLatin1String(" (Form)")));
        }
    }
}

// Opening another project while the navigator shows one: the navigator lists the new
// project at once (not the old one's components) and names it in its title.
TEST(Session, TheNavigatorFollowsTheProjectTheIdeOpens)
{
    testsupport::ScriptedPrompts prompts; // none expected
    testsupport::TempDir dir;
    const QString second = writeSecondProject(dir);
    Session s;
    navigator::frmAddIn *nav = s.openWithNavigator(kSampleVbp);
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->Visible());
    s.open(second);
    QStringList components;
    for (int i = 0; i < nav->lbxComp->ListCount(); ++i)
        components << nav->lbxComp->List(i);
    EXPECT_TRUE(components.contains(QStringLiteral("modTwo"))) << components.join(u',').toStdString();
    EXPECT_FALSE(components.contains(QStringLiteral("modMain"))) << components.join(u',').toStdString();
    EXPECT_TRUE(nav->Caption().endsWith(QStringLiteral("Second.vbp )"))) << nav->Caption().toStdString();
}

// File > Open while the navigator shows a module in "Current Code": the new project's
// component at the old entry's number is a related document. Nothing of the old lists,
// points or labels is read against the new project (or group), and the navigator lists it.
TEST(Session, OpeningAProjectOverTheCurrentCodeViewForgetsTheOldLists)
{
    testsupport::ScriptedPrompts prompts; // none expected
    testsupport::TempDir dir;
    const QString docs = writeDocumentsProject(dir);
    writeSecondProject(dir);
    const QString group = dir.write(QStringLiteral("Both.vbg"),
                                    "VBGROUP 5.0\r\nStartupProject=Docs\\Docs.vbp\r\nProject=Second\\Second.vbp\r\n");
    for (const QString &path : {docs, group}) {
        SCOPED_TRACE(path.toStdString());
        Session s;
        navigator::frmAddIn *nav = s.openWithNavigator(kSampleVbp);
        ASSERT_NE(nav, nullptr);
        ASSERT_TRUE(nav->optCurMod.Value()) << "the navigator opened on the IDE's code pane";
        ASSERT_GE(nav->lbxProc->ListCount(), 2);
        nav->lbxProc->setListIndex(1);
        nav->Label5.setCaption(QStringLiteral("Public Sub Main()"));
        nav->lblSub.setCaption(QStringLiteral(" Public Sub Main()"));

        ASSERT_TRUE(s.window.openProject(path));
        settle();

        EXPECT_EQ(nav->history.iHistCount, 0) << "no point of the old project was recorded";
        EXPECT_TRUE(nav->optProj.Value());
        QStringList components;
        for (int i = 0; i < nav->lbxComp->ListCount(); ++i)
            components << nav->lbxComp->List(i);
        EXPECT_EQ(components, QStringList({" Project Globals", "modDocs"}));
        EXPECT_EQ(nav->lbxComp2.ListCount(), 0) << "the second pair keeps nothing of the old project";
        EXPECT_TRUE(nav->Label5.Caption().isEmpty());
        EXPECT_NE(nav->lblSub.Caption(), QStringLiteral(" Public Sub Main()"));
        EXPECT_EQ(nav->stack.iStackDepth, 0) << "the old lists were not pushed onto the result stack";
    }
}

// The group's ProjA shown in the navigator, text typed into its Shared window, then ProjA
// removed as a wizard's REMOVE("ACTIVEVBPROJECT") removes it: the removal asks about the
// text first (Cancel keeps everything), and once ProjA is gone nothing reads it: ProjB is
// active, the navigator lists ProjB's components as Refresh would and a click on them reads ProjB.
TEST(Session, RemovingTheListedProjectOfAGroupAsksAndLeavesNothingOfIt)
{
    testsupport::ScriptedPrompts prompts;
    testsupport::TempDir dir;
    Session s;
    s.open(testsupport::writeRemovalGroup(dir));
    vbide::VBProject *a = s.vbe.VBProjects().Item(QStringLiteral("ProjA"));
    vbide::VBProject *b = s.vbe.VBProjects().Item(QStringLiteral("ProjB"));
    a->VBComponents().Item(QStringLiteral("Mod1"))->CodeModule()->CodePane()->Show(); // a double click in the pane
    s.clickTolvan();
    navigator::frmAddIn *nav = s.connect ? s.connect->navigatorWindow() : nullptr;
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->Caption().endsWith(QStringLiteral("ProjA.vbp )"))) << nav->Caption().toStdString();
    int helper = -1;
    for (int i = 0; i < nav->lbxProc->ListCount(); ++i)
        if (nav->lbxProc->List(i).startsWith(QStringLiteral("Public Sub HelperA(")))
            helper = i;
    ASSERT_GE(helper, 0);
    nav->lbxProc->setListIndex(helper);
    int enter = 13;
    nav->lbxProc_KeyPress(enter);
    settle();

    a->VBComponents().Item(QStringLiteral("Shared"))->CodeModule()->CodePane()->Show();
    auto *shared = qobject_cast<vbide::CodeEditor *>(s.window.workspace()->activeSubWindow()->widget());
    ASSERT_NE(shared, nullptr);
    shared->setFocus();
    QTest::keyClick(shared, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(shared, Qt::Key_Return);
    QTest::keyClicks(shared, QStringLiteral("' unsaved in A"));
    ASSERT_EQ(s.vbe.ActiveVBProject(), a);
    const int listed = nav->lbxProc->ListCount();

    prompts.answer(vb::vbCancel);
    EXPECT_THROW(s.vbe.VBProjects().Remove(a), vb::VbError);
    settle();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().constLast().contains(QStringLiteral("Shared.bas"))) << prompts.texts().constLast().toStdString();
    EXPECT_EQ(s.vbe.VBProjects().Count(), 2);
    EXPECT_TRUE(shared->toPlainText().endsWith(QStringLiteral("' unsaved in A")));
    EXPECT_EQ(nav->lbxProc->ListCount(), listed) << "a project kept keeps its lists";

    prompts.answer(vb::vbNo);
    s.vbe.VBProjects().Remove(s.vbe.ActiveVBProject());
    settle();
    ASSERT_EQ(s.vbe.VBProjects().Count(), 1);
    EXPECT_EQ(s.vbe.ActiveVBProject(), b);
    EXPECT_TRUE(nav->Caption().endsWith(QStringLiteral("ProjB.vbp )"))) << nav->Caption().toStdString();
    // The lists are filled from the project now active, as Refresh fills them.
    settle();
    QStringList entries;
    for (int i = 0; i < nav->lbxProc->ListCount(); ++i)
        entries << nav->lbxProc->List(i);
    EXPECT_FALSE(entries.join(u'\n').contains(QStringLiteral("HelperA"))) << entries.join(u'\n').toStdString();
    EXPECT_TRUE(entries.join(u'\n').contains(QStringLiteral("HelloB"))) << entries.join(u'\n').toStdString();
    nav->lbxProc_Click();
    nav->lbxProc_DblClick();
    EXPECT_EQ(dir.read(QStringLiteral("common/Shared.bas")), testsupport::kGroupShared);
    EXPECT_EQ(prompts.texts().size(), 2);
}
