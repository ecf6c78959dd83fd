// Going to a procedure or a declaration from the code view, and writing a
// line edited in the code view back into its module, on a small project held
// in memory. The code view's events are raised as the control raises them.
#include "navigatorfixture.h"
#include "../controls/viewdriver.h"

#include <runtime/prompts.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <scriptedprompts.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using vbide::ComponentType;

namespace {

const QStringList MainLines{
    "Option Explicit",                                                   // 1
    "Public gCount As Long",                                             // 2
    "Private Const MAX_ITEMS = 10",                                      // 3
    "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", // 4
    "Private Type TPoint",                                               // 5
    "    X As Long",                                                     // 6
    "End Type",                                                          // 7
    "Public Enum Colors",                                                // 8
    "    clRed",                                                         // 9
    "End Enum",                                                          // 10
    "Private m_obj As New clsThing",                                     // 11
    "Dim arr(10)",                                                       // 12
    "",                                                                  // 13
    "Public Sub Main()",                                                 // 14
    "    Dim total As Long",                                             // 15
    "    total = Calc(MAX_ITEMS)",                                       // 16
    "    If total > 0 Then",                                             // 17
    "        m_obj.Describe",                                            // 18
    "    End If",                                                        // 19
    "End Sub",                                                           // 20
    "",                                                                  // 21
    "Private Function Calc(ByVal n As Long) As Long",                    // 22
    "    Calc = n * 2 + gCount + gShared",                               // 23
    "End Function",                                                      // 24
    "",                                                                  // 25
    "Public Property Get Count() As Long",                               // 26
    "    Count = gCount",                                                // 27
    "End Property",                                                      // 28
};

const QString LongName = QStringLiteral("modAVeryLongModuleNameBeyondThirtyChars");

class GoToDeclaration : public navigatortest::NavigatorFixture {
protected:
    vbide::VBProject *project = nullptr;
    vbide::CodeModule *modMain = nullptr;
    vbide::CodeModule *modOther = nullptr;
    vbide::CodeModule *longModule = nullptr;

    void SetUp() override
    {
        project = addProject();
        vbe.setActiveVBProject(project);
        modMain = addComponent(project, ComponentType::StdModule, "modMain", MainLines)->CodeModule();
        modOther = addComponent(project, ComponentType::StdModule, "modOther",
                                {"Option Explicit", "Public gShared As Long", "", "Public Sub Helper(ByVal total As Long)",
                                 "End Sub"})
                       ->CodeModule();
        addComponent(project, ComponentType::ClassModule, "clsThing",
                     {"Option Explicit", "Public Name As String", "Public Sub Describe()", "    Debug.Print Name",
                      "End Sub"});
        longModule = addComponent(project, ComponentType::StdModule, LongName.toLatin1().constData(),
                                  {"Option Explicit", "Public gLong As Long", "Public gLonger As Long"})
                         ->CodeModule();
        f.VBInstance = &vbe;
        showAndActivate();
    }

    // The code view on module line `line` of the chosen entry's procedure.
    void showEntryAt(const QString &component, const QString &entry, const QString &lineText)
    {
        choose(component);
        chooseEntry(entry);
        const int at = viewLineOf(lineText);
        ASSERT_GT(at, 0) << lineText.toStdString();
        f.txtCode.SetStrPos(at);
    }
    int viewLineOf(const QString &text)
    {
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            if (f.txtCode.List(i).trimmed().compare(text, Qt::CaseInsensitive) == 0)
                return i;
        return 0;
    }
    QString selectedEntry() const
    {
        const int i = f.lbxProc->ListIndex();
        return i < 0 ? QString() : f.lbxProc->List(i).section(QString(10, u' '), 0, 0);
    }
    QString selectedTail() const
    {
        const QString e = f.lbxProc->List(f.lbxProc->ListIndex());
        return e.mid(e.lastIndexOf(" +|"));
    }
    QString currentViewLine() { return f.txtCode.List(f.txtCode.ListIndex()).trimmed(); }
    QString moduleText(vbide::CodeModule *m) const { return m->Lines(1, m->CountOfLines()); }
    // What the inline editor raises for a changed line.
    void editViewLine(const QString &shown, const QString &edited)
    {
        const int at = viewLineOf(shown);
        ASSERT_GT(at, 0) << shown.toStdString();
        f.txtCode.SetStrPos(at);
        f.txtCode.onUpdateString(at, edited);
    }
};

TEST_F(GoToDeclaration, EachKindIsFoundWhereTheCodeSeesIt)
{
    struct Case {
        const char *wrd;
        const char *selected; // the entry selected afterwards
        const char *tail;
        const char *shownLine;
    };
    const Case cases[] = {
        {" TOTAL", "modMain:    001   Dim total As Long", " +|1", "Dim total As Long"},
        {" GCOUNT", "modMain:    001   Public gCount As Long", " +|1", "Public gCount As Long"},
        {" MAX_ITEMS", "modMain:    001   Private Const MAX_ITEMS = 10", " +|1", "Private Const MAX_ITEMS = 10"},
        {" GETTICKCOUNT", "modMain:    001   Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
         " +|1", "Private Declare Function GetTickCount Lib \"kernel32\" () As Long"},
        {" X", "modMain:    001   X As Long", " +|1", "X As Long"},
        {" CLRED", "modMain:    001   clRed", " +|1", "clRed"},
        {" ARR()", "modMain:    001   Dim arr(10)", " +|1", "Dim arr(10)"},
        {" COUNT", "Public Property Get Count() As Long", " +|1", "Public Property Get Count() As Long"},
        {" GSHARED", "modOther:    001   Public gShared As Long", " +|2", "Public gShared As Long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wrd);
        showEntryAt("modMain", "Public Sub Main()", "total = Calc(MAX_ITEMS)");
        f.txtCode.onGoProc(c.wrd);
        EXPECT_EQ(selectedEntry(), c.selected);
        EXPECT_EQ(selectedTail(), c.tail);
        EXPECT_EQ(currentViewLine().compare(c.shownLine, Qt::CaseInsensitive), 0) << currentViewLine().toStdString();
        EXPECT_FALSE(f.optCurMod.Value());
    }
}

// Shift+F10 on a line opens the code view's menu on its first name: its
// declaration in the module's declarations is shown.
TEST_F(GoToDeclaration, FromTheKeysAlone)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    showEntryAt("modMain", "Public Sub Main()", "m_obj.Describe");
    f.txtCode.SetFocus();
    testsupport::MenuPicker go({"mnuBeginSub", "mnuDeclare"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(go.failure(), QString());
    EXPECT_EQ(go.item("mnuDeclare").caption, "Goto \"m_obj\" Declaration");
    EXPECT_EQ(selectedEntry(), "modMain:    001   Private m_obj As New clsThing");
    EXPECT_EQ(currentViewLine(), "Private m_obj As New clsThing");
}

TEST_F(GoToDeclaration, ParametersAreSeenOnlyFromTheirProcedure)
{
    testsupport::ScriptedPrompts prompts;
    showEntryAt("modMain", "Private Function Calc(", "Calc = n * 2 + gCount + gShared");
    const int entries = f.lbxProc->ListCount();
    f.txtCode.onGoProc(" N");
    EXPECT_EQ(selectedEntry(), "Private Function Calc(ByVal n As Long) As Long") << "the listed header";
    EXPECT_EQ(f.lbxProc->ListCount(), entries);

    prompts.answer(vb::vbOK);
    showEntryAt("modMain", "Public Sub Main()", "total = Calc(MAX_ITEMS)");
    f.txtCode.onGoProc(" N");
    EXPECT_EQ(prompts.texts(), QStringList{"Declaration of N is not found."});
    EXPECT_EQ(prompts.records().value(0).title, "Tolvan");

    showEntryAt("modMain", "Public Sub Main()", "total = Calc(MAX_ITEMS)");
    f.txtCode.onGoProc(" TOTAL");
    EXPECT_EQ(selectedTail(), " +|1") << "Helper's parameter total in modOther is not taken";
}

TEST_F(GoToDeclaration, ProceduresFromTheListOrTheCode)
{
    testsupport::ScriptedPrompts prompts;
    showEntryAt("modMain", "Public Sub Main()", "total = Calc(MAX_ITEMS)");
    const int entries = f.lbxProc->ListCount();
    f.txtCode.onGoProc("Calc");
    EXPECT_EQ(selectedEntry(), "Private Function Calc(ByVal n As Long) As Long");
    EXPECT_EQ(f.lbxProc->ListCount(), entries) << "a listed procedure is only selected";

    showEntryAt("modMain", "Public Sub Main()", "m_obj.Describe");
    f.txtCode.onGoProc("m_obj.Describe");
    EXPECT_EQ(selectedEntry(), "clsThing:    001   Public Sub Describe()") << "through m_obj's declared type";
    EXPECT_EQ(selectedTail(), " +|3");
    EXPECT_EQ(currentViewLine(), "Public Sub Describe()");

    f.txtCode.onGoProc("Helper");
    EXPECT_EQ(selectedEntry(), "modOther:    001   Public Sub Helper(ByVal total As Long)");

    prompts.answer(vb::vbOK);
    f.txtCode.onGoProc("Nowhere");
    EXPECT_EQ(prompts.texts(), QStringList{"Procedure Nowhere is not found."});
}

// The component query of the Project Globals view moves nothing in the IDE;
// a module name of any length is found from its title line.
TEST_F(GoToDeclaration, ProjectGlobalsViewMovesNothingInTheIde)
{
    modMain->CodePane()->Show();
    modMain->CodePane()->SetSelection(27, 1, 27, 1);
    choose(" Project Globals");
    f.lbxProc->setListIndex(0);
    const int at = viewLineOf("Public gLonger As Long");
    ASSERT_GT(at, 0);
    f.txtCode.SetStrPos(at);
    f.txtCode.onGoProc(" GLONG");
    EXPECT_EQ(selectedEntry(), LongName + ":    001   Public gLong As Long");
    EXPECT_EQ(modMain->CodePane()->selection().startLine, 27);
    EXPECT_EQ(f.history.iBookmarkCount, 0);
    EXPECT_TRUE(f.history.sPrevPoint.isEmpty());
}

TEST_F(GoToDeclaration, EditedLineIsWrittenAtItsLineOnly)
{
    showEntryAt("modMain", "Public Sub Main()", "total = Calc(MAX_ITEMS)");
    QStringList want = MainLines;
    want[15] = "    total = Calc(MAX_ITEMS) + 1";
    editViewLine("total = Calc(MAX_ITEMS)", "    total = Calc(MAX_ITEMS) + 1");
    EXPECT_EQ(moduleText(modMain), navigatortest::joined(want));
    EXPECT_EQ(currentViewLine(), "total = Calc(MAX_ITEMS) + 1") << "the view shows the IDE's line";

    // Lines added above in the IDE's own window: the shown line is found where it went.
    modMain->InsertLines(14, "' added\r\n' again");
    want.insert(13, "' again");
    want.insert(13, "' added");
    want[20] = "    End If ' done";
    editViewLine("End If", "    End If ' done");
    EXPECT_EQ(moduleText(modMain), navigatortest::joined(want));
}

TEST_F(GoToDeclaration, ChangedOrAmbiguousLineIsRefused)
{
    testsupport::ScriptedPrompts prompts;
    const QString refused = "Can not Replace line because line was changed before";
    showEntryAt("modMain", "Public Sub Main()", "total = Calc(MAX_ITEMS)");
    modMain->ReplaceLine(16, "    total = 5");
    const QString before = moduleText(modMain);
    prompts.answer(vb::vbOK);
    editViewLine("total = Calc(MAX_ITEMS)", "    total = 7");
    EXPECT_EQ(moduleText(modMain), before);

    // A blank line in a long run of blank lines, after the module shifted:
    // no single place holds it with its neighbours.
    modOther->InsertLines(3, QStringLiteral("\r\n").repeated(9));
    choose("modOther");
    chooseEntry("Public Sub Helper(");
    f.lbxProc->setItemData(f.lbxProc->ListIndex(), 3);
    f.lbxProc_Click(); // the lines from line 1
    ASSERT_EQ(f.txtCode.List(8).trimmed(), "");
    modOther->InsertLines(1, "' shifted");
    const QString otherBefore = moduleText(modOther);
    prompts.answer(vb::vbOK);
    f.txtCode.onUpdateString(8, "Dim y");
    EXPECT_EQ(moduleText(modOther), otherBefore);
    EXPECT_EQ(prompts.texts(), QStringList({refused, refused}));
}

TEST_F(GoToDeclaration, BlankLineEditFollowsTheShiftedModule)
{
    choose("modMain");
    chooseEntry("Public Sub Main()");
    // The line window of Main's header shows line 13 (blank) among unique lines.
    f.lbxProc->setItemData(f.lbxProc->ListIndex(), 2);
    f.lbxProc_Click();
    const int blank = 13 - 1 + 1; // the window starts at line 1
    ASSERT_EQ(f.txtCode.List(blank).trimmed(), "");
    modMain->InsertLines(1, "' one\r\n' two");
    f.txtCode.onUpdateString(blank, "' was blank");
    EXPECT_EQ(modMain->Lines(15, 1), "' was blank");
    EXPECT_EQ(modMain->Lines(14, 1), "Dim arr(10)");
    EXPECT_EQ(modMain->Lines(16, 1), "Public Sub Main()");
}

// Edit Codeline, type, then click another procedure: the line is written as
// Enter writes it, before the other procedure is shown.
TEST_F(GoToDeclaration, EditedLineIsWrittenWhenAnotherProcedureIsClicked)
{
    testsupport::ScriptedPrompts prompts; // none expected
    QApplication::setActiveWindow(f.window());
    showEntryAt("modMain", "Public Sub Main()", "total = Calc(MAX_ITEMS)");
    controls::CodeView *view = f.txtCode.view();
    ASSERT_TRUE(view);
    const QPoint row(view->gutterWidth() + 40, (view->currentRow() - 1) * view->rowHeight() + view->rowHeight() / 2);
    {
        testsupport::MenuPicker edit({"mnuEdit"});
        QTest::mouseClick(view->surface(), Qt::RightButton, {}, row);
    }
    auto *editor = view->findChild<QLineEdit *>(QStringLiteral("txtEdit"));
    ASSERT_TRUE(editor && editor->isVisible());
    editor->setText(QStringLiteral("    total = Calc(MAX_ITEMS) + 1"));

    auto *list = qobject_cast<QAbstractItemView *>(f.lbxProc->widget());
    ASSERT_TRUE(list);
    int calc = -1;
    for (int i = 0; i < f.lbxProc->ListCount(); ++i)
        if (f.lbxProc->List(i).startsWith("Private Function Calc("))
            calc = i;
    ASSERT_GE(calc, 0);
    QApplication::setActiveWindow(f.window());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(calc, 0)).center());
    QApplication::processEvents();

    EXPECT_EQ(modMain->Lines(16, 1), "    total = Calc(MAX_ITEMS) + 1");
    EXPECT_EQ(selectedEntry(), "Private Function Calc(ByVal n As Long) As Long");
    EXPECT_FALSE(editor->isVisible());
}

// Format Code in the Project Globals view re-indents the module of the line
// it was chosen on: Type and Enum members stay inside their blocks, the other
// modules and the title lines are left alone, and no box appears; chosen on a
// title line, it says so once.
TEST_F(GoToDeclaration, FormatCodeInProjectGlobalsChangesOnlyTheChosenModule)
{
    const QString other = moduleText(modOther);
    const QString longText = moduleText(longModule);
    choose(" Project Globals");
    f.lbxProc->setListIndex(0);
    controls::CodeView *view = f.txtCode.view();
    ASSERT_TRUE(view);
    const auto formatAt = [&](const QString &shown) {
        const int at = viewLineOf(shown);
        ASSERT_GT(at, 0) << shown.toStdString();
        f.txtCode.SetStrPos(at);
        QApplication::setActiveWindow(f.window());
        testsupport::MenuPicker format({"mnuFormat"});
        QTest::mouseClick(view->surface(), Qt::RightButton, {},
                          QPoint(view->gutterWidth() + 40, (view->currentRow() - 1) * view->rowHeight() + 3));
        ASSERT_TRUE(format.failure().isEmpty()) << format.failure().toStdString();
    };
    {
        testsupport::ScriptedPrompts prompts; // none expected
        formatAt("Private Declare Function GetTickCount Lib \"kernel32\" () As Long");
    }
    EXPECT_EQ(modMain->Lines(5, 6), "Private Type TPoint\r\n  X As Long\r\nEnd Type\r\nPublic Enum Colors\r\n"
                                    "  clRed\r\nEnd Enum");
    EXPECT_EQ(moduleText(modOther), other);
    EXPECT_EQ(moduleText(longModule), longText);

    modOther->ReplaceLine(2, "   Public gShared As Long");
    f.FillComponentList();
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    formatAt(QStringLiteral(" ****************************** Standart Module: modOther ****************************** ").trimmed());
    EXPECT_EQ(prompts.texts(), QStringList{"Don't select \"Standart Module\" line. It's a title"});
    EXPECT_EQ(modOther->Lines(2, 1), "Public gShared As Long") << "the module below the chosen title";
    EXPECT_EQ(moduleText(longModule), longText);
}

TEST_F(GoToDeclaration, ProjectGlobalsLinesGoToTheirModule)
{
    testsupport::ScriptedPrompts prompts;
    choose(" Project Globals");
    f.lbxProc->setListIndex(0);
    editViewLine("Private Const MAX_ITEMS = 10", "Private Const MAX_ITEMS = 12");
    EXPECT_EQ(modMain->Lines(3, 1), "Private Const MAX_ITEMS = 12");
    editViewLine("Public gLonger As Long", "Public gLonger As Double");
    EXPECT_EQ(longModule->Lines(3, 1), "Public gLonger As Double") << "a name beyond 30 characters";

    prompts.answer(vb::vbOK);
    f.txtCode.onUpdateString(1, "x");
    EXPECT_EQ(prompts.texts(), QStringList{"Don't select \"Standart Module\" line. It's a title"});
}

} // namespace
