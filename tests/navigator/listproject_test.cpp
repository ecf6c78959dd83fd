// A group of two projects whose Module1s differ in one line. The lists, the code view
// and what is done on them belong to the project they were filled from, after another
// project became the active one; a removed project takes its lists with it.
#include "navigatorfixture.h"

#include <vbide/codepane.h>

#include <scriptedprompts.h>

#include <QObject>

namespace {

using navigatortest::NavigatorFixture;

QStringList module1(const char *letter)
{
    return {"Option Explicit",
            "' Stra\u00DFe",
            "",
            "Public Sub Hello()",
            "    Dim s As String",
            QStringLiteral("    s = \"%1\"").arg(QLatin1String(letter)),
            "    MsgBox s",
            "End Sub",
            "",
            "Public Sub Common()",
            "    MsgBox \"common\"",
            "End Sub"};
}

class ListProject : public NavigatorFixture {
protected:
    vbide::VBProject *projA = addProject(QStringLiteral("ProjA"));
    vbide::VBProject *projB = addProject(QStringLiteral("ProjB"));
    vbide::CodeModule *modA = addComponent(projA, vbide::ComponentType::StdModule, "Module1", module1("A"))->CodeModule();
    vbide::CodeModule *modB = addComponent(projB, vbide::ComponentType::StdModule, "Module1", module1("B"))->CodeModule();
    QObject removals;

    void SetUp() override
    {
        f.VBInstance = &vbe;
        // As the add-in's connection passes it on.
        QObject::connect(&vbe.VBProjects(), &vbide::VBProjects::itemRemoved, &removals,
                         [this](vbide::VBProject *p) { f.projectRemoved(p); });
    }
    // ProjA's Module1 listed and the entry shown; then ProjB made active, as a double
    // click on its Module1 in the project pane does.
    void showInAThenActivateB(const QString &entry)
    {
        vbe.setActiveVBProject(projA);
        showAndActivate();
        choose("Module1");
        chooseEntry(entry);
        modB->CodePane()->Show();
        ASSERT_EQ(vbe.ActiveVBProject(), projB);
    }
    int viewLineOf(const QString &text)
    {
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            if (f.txtCode.List(i).trimmed() == text)
                return i;
        return 0;
    }
    QString text(vbide::CodeModule *m) const { return m->Lines(1, m->CountOfLines()); }
    // What the inline line editor raises when a line is typed over and Enter pressed.
    void editViewLine(const QString &shown)
    {
        const int at = viewLineOf(shown);
        ASSERT_GT(at, 0) << shown.toStdString();
        f.txtCode.SetStrPos(at);
        f.txtCode.onUpdateString(at, QStringLiteral("    Debug.Print \"typed\""));
    }
};

// Edit Codeline on a line of the shown procedure, after ProjB became active.
TEST_F(ListProject, AnInlineEditLandsInTheListedProjectsModule)
{
    testsupport::ScriptedPrompts prompts; // a refusal would be asked
    showInAThenActivateB(QStringLiteral("Public Sub Hello()"));
    const QString before = text(modB);
    editViewLine(QStringLiteral("MsgBox s")); // the line both modules have
    EXPECT_EQ(modA->Lines(7, 1), "    Debug.Print \"typed\"");
    EXPECT_EQ(text(modB), before) << "the active project's module is left alone";
    EXPECT_EQ(prompts.texts(), QStringList());
}

TEST_F(ListProject, AnInlineEditInAProcedureBothHaveWholeLandsInTheListedOne)
{
    testsupport::ScriptedPrompts prompts;
    showInAThenActivateB(QStringLiteral("Public Sub Common()"));
    const QString before = text(modB);
    editViewLine(QStringLiteral("MsgBox \"common\""));
    EXPECT_EQ(modA->Lines(11, 1), "    Debug.Print \"typed\"");
    EXPECT_EQ(text(modB), before);
    EXPECT_EQ(prompts.texts(), QStringList());
}

TEST_F(ListProject, ADoubleClickOpensTheListedProjectsModuleAtTheLine)
{
    showInAThenActivateB(QStringLiteral("Public Sub Hello()"));
    f.lbxProc_DblClick();
    EXPECT_EQ(vbe.ActiveCodePane(), modA->CodePane());
    EXPECT_EQ(modA->CodePane()->selection(), (vbide::CodeSelection{4, 1, 4, 1}));
    EXPECT_EQ(vbe.ActiveVBProject(), projA);
}

// Another entry of the listed module is shown from that module, not from the active
// project's component at the same position.
TEST_F(ListProject, EntriesAreShownFromTheListedProject)
{
    showInAThenActivateB(QStringLiteral("Public Sub Common()"));
    chooseEntry("Public Sub Hello()");
    EXPECT_GT(viewLineOf("s = \"A\""), 0);
    EXPECT_EQ(viewLineOf("s = \"B\""), 0);
}

// ProjA removed (as a wizard's REMOVE("ACTIVEVBPROJECT") does) while the navigator lists
// its module: the lists and the code view empty, and a click reads nothing of it.
TEST_F(ListProject, RemovingTheListedProjectEmptiesTheLists)
{
    testsupport::ScriptedPrompts prompts; // nothing to say
    vbe.setActiveVBProject(projA);
    showAndActivate();
    choose("Module1");
    f.FillComponentList(); // the Module1 view goes onto the result stack
    choose("Module1");
    chooseEntry("Public Sub Hello()");
    ASSERT_GT(f.txtCode.ListCount(), 0);
    ASSERT_GT(f.lstSave.ListCount(), 0);
    vbe.VBProjects().Remove(projA);
    ASSERT_EQ(vbe.ActiveVBProject(), projB);

    EXPECT_EQ(f.lbxProc->ListCount(), 0);
    EXPECT_EQ(f.lbxComp->ListCount(), 0);
    EXPECT_EQ(f.txtCode.ListCount(), 0);
    EXPECT_EQ(f.lstSave.ListCount(), 0) << "no kept view of the removed project";
    f.lbxProc_Click();
    f.lbxProc_DblClick();
    f.txtCode.onUpdateString(1, QStringLiteral("' typed"));
    EXPECT_EQ(text(modB), navigatortest::joined(module1("B")));
    EXPECT_EQ(prompts.texts(), QStringList());

    // The next listing is of the project now active.
    f.FillComponentList();
    choose("Module1");
    chooseEntry("Public Sub Hello()");
    EXPECT_GT(viewLineOf("s = \"B\""), 0);
}

// As the wizard's REMOVE("ACTIVEVBPROJECT") leaves it: once the removal is over the
// lists are the project now active's, as Refresh would list them, and so is the title.
TEST_F(ListProject, RemovingTheShownProjectListsTheActiveOne)
{
    projA->setFileName(QStringLiteral("/group/ProjA.vbp"));
    projB->setFileName(QStringLiteral("/group/ProjB.vbp"));
    vbe.setActiveVBProject(projA);
    showAndActivate();
    choose("Module1");
    chooseEntry("Public Sub Hello()");
    ASSERT_EQ(f.Caption(), "Tolvan V 1.0 ( /group/ProjA.vbp )");
    vbe.VBProjects().Remove(projA);
    EXPECT_EQ(f.Caption(), "Tolvan V 1.0") << "no lists, no project named";
    QTRY_COMPARE_WITH_TIMEOUT(f.lbxComp->ListCount(), 2, 2000);
    EXPECT_EQ(f.lbxComp->List(1), "Module1");
    EXPECT_EQ(f.Caption(), "Tolvan V 1.0 ( /group/ProjB.vbp )");
    choose("Module1");
    chooseEntry("Public Sub Hello()");
    EXPECT_GT(viewLineOf("s = \"B\""), 0);
}

// A click into another project's window leaves the lists as they are, and the title
// with them: it names the project the lists were filled from until Refresh.
TEST_F(ListProject, TheTitleStaysWithTheListsUntilTheyAreFilledAgain)
{
    projA->setFileName(QStringLiteral("/group/ProjA.vbp"));
    projB->setFileName(QStringLiteral("/group/ProjB.vbp"));
    showInAThenActivateB(QStringLiteral("Public Sub Hello()"));
    EXPECT_EQ(f.Caption(), "Tolvan V 1.0 ( /group/ProjA.vbp )");
    EXPECT_GT(viewLineOf("s = \"A\""), 0);
    f.tlbr_ButtonClick(f.tlbr.Buttons()(8)); // Refresh
    EXPECT_EQ(f.Caption(), "Tolvan V 1.0 ( /group/ProjB.vbp )");
    // Each pair names its own project when it is shown.
    f.optSecond.setValue(true);
    vbe.setActiveVBProject(projA);
    f.FillComponentList();
    EXPECT_EQ(f.Caption(), "Tolvan V 1.0 ( /group/ProjA.vbp )");
    f.optFirst.setValue(true);
    EXPECT_EQ(f.Caption(), "Tolvan V 1.0 ( /group/ProjB.vbp )");
}

// The second pair lists ProjB; removing ProjA empties only the first pair.
TEST_F(ListProject, EachPairKeepsItsOwnProject)
{
    vbe.setActiveVBProject(projA);
    showAndActivate();
    choose("Module1");
    f.optSecond.setValue(true);
    vbe.setActiveVBProject(projB);
    f.FillComponentList();
    choose("Module1");
    chooseEntry("Public Sub Hello()");
    ASSERT_GT(viewLineOf("s = \"B\""), 0);

    vbe.VBProjects().Remove(projA);
    EXPECT_EQ(f.lbxProc1.ListCount(), 0);
    EXPECT_GT(f.lbxProc2.ListCount(), 0);
    EXPECT_GT(viewLineOf("s = \"B\""), 0) << "the shown pair is ProjB's";
}

} // namespace
