// The navigator's toolbar: the history buttons and menu, the quick menu, the
// commands handed to other windows, and the IDE commands.
#include "toolbarfixture.h"

#include <scriptedprompts.h>

#include <vbide/window.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

using navigatortest::ToolbarFixture;

namespace {

const QString Main = QStringLiteral(" Public Sub Main()");
const QString Calc = QStringLiteral(" Private Function Calc() As Long");

class ToolbarHistory : public ToolbarFixture {
protected:
    // Points: Main (view line 3), Calc (2), Main (4); Main is shown.
    void recordThree()
    {
        showAndActivate();
        choose("modMain");
        chooseEntry("Public Sub Main()");
        leaveCodeViewAt(3);
        chooseEntry("Private Function Calc");
        leaveCodeViewAt(2);
        chooseEntry("Public Sub Main()");
        leaveCodeViewAt(4);
        ASSERT_EQ(f.history.iHistCount, 3);
    }
};

TEST_F(ToolbarHistory, PreviousSkipsTheShownProcedureAndFirstShowsTheOldest)
{
    recordThree();
    press(2);
    EXPECT_EQ(f.lblSub.Caption(), Calc) << "entry 2 belongs to the shown Main";
    EXPECT_EQ(f.history.iHistIndex, 1);
    EXPECT_EQ(f.history.iHistCount, 3) << "the prepared point replaced the same newest entry";
    EXPECT_TRUE(enabled(3));
    EXPECT_TRUE(enabled(5));
    EXPECT_FALSE(f.history.bHistNav);

    press(4);
    EXPECT_EQ(f.lblSub.Caption(), Main) << "entry 0 is never skipped";
    EXPECT_EQ(f.txtCode.ListIndex(), 3);
    EXPECT_EQ(f.history.iHistIndex, 0);
    EXPECT_FALSE(enabled(2));
    EXPECT_FALSE(enabled(4));

    press(3);
    EXPECT_EQ(f.lblSub.Caption(), Calc);
    EXPECT_EQ(f.history.iHistIndex, 1);
    press(3);
    EXPECT_EQ(f.lblSub.Caption(), Main);
    EXPECT_EQ(f.txtCode.ListIndex(), 4);
    EXPECT_EQ(f.history.iHistIndex, 3) << "no further point: past the newest";
    EXPECT_FALSE(enabled(3));
    EXPECT_FALSE(enabled(5));
}

TEST_F(ToolbarHistory, PreviousFromTheEndRecordsTheShownPointSoNextReturnsToIt)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    leaveCodeViewAt(3);
    chooseEntry("Private Function Calc");
    f.txtCode.SetStrPos(3);
    ASSERT_EQ(f.history.iHistCount, 1);

    press(2);
    ASSERT_EQ(f.history.iHistCount, 2) << "the shown point was prepared and recorded";
    EXPECT_EQ(f.lblSub.Caption(), Main);
    EXPECT_EQ(f.history.iHistIndex, 0);

    press(3);
    EXPECT_EQ(f.lblSub.Caption(), Calc);
    EXPECT_EQ(f.txtCode.ListIndex(), 3);
    EXPECT_EQ(f.history.iHistIndex, 2);
    EXPECT_FALSE(enabled(3));
    EXPECT_FALSE(enabled(5));
}

TEST_F(ToolbarHistory, LastShowsTheListedEntryAgainAndEndsTheWalk)
{
    recordThree();
    press(4);
    ASSERT_EQ(f.history.iHistIndex, 0);
    press(5);
    EXPECT_EQ(f.history.iHistIndex, f.history.iHistCount);
    EXPECT_EQ(f.lblSub.Caption(), Main) << "the selected entry, shown the ordinary way";
    EXPECT_FALSE(enabled(3));
    EXPECT_FALSE(enabled(5));
    EXPECT_FALSE(f.history.bHistNav);
}

TEST_F(ToolbarHistory, HistoryItemsShowNewestFirst)
{
    recordThree();
    ASSERT_EQ(menuTexts(6).size(), 3);
    chooseItem(6, 1);
    EXPECT_EQ(f.history.iHistIndex, 2);
    EXPECT_EQ(f.txtCode.ListIndex(), 4);
    EXPECT_FALSE(enabled(3)) << "the newest: nothing after it";
    EXPECT_FALSE(enabled(5));
    EXPECT_TRUE(enabled(2));

    chooseItem(6, 2);
    EXPECT_EQ(f.lblSub.Caption(), Calc);
    EXPECT_TRUE(enabled(3));
    chooseItem(6, 3);
    EXPECT_EQ(f.history.iHistIndex, 0);
    EXPECT_FALSE(enabled(2));
    EXPECT_FALSE(enabled(4));
    EXPECT_FALSE(f.history.bHistNav);
}

TEST_F(ToolbarHistory, PreviousOnAFullHistoryStepsPastThePointItJustRecorded)
{
    showAndActivate();
    choose("modMany");
    for (int i = 2; i <= 15; ++i) {
        chooseEntry(QStringLiteral("Public Sub P%1()").arg(i, 2, 10, QChar(u'0')));
        leaveCodeViewAt(2);
    }
    chooseEntry("Public Sub P01()");
    f.txtCode.SetStrPos(2);
    ASSERT_EQ(f.history.iHistCount, 14);

    press(2);
    EXPECT_EQ(f.history.iHistCount, 14);
    EXPECT_TRUE(f.history.sHistText[13].contains(" Public Sub P01()")) << "recorded at 13, oldest dropped";
    EXPECT_EQ(f.history.iHistIndex, 12);
    EXPECT_EQ(f.lblSub.Caption(), " Public Sub P15()");
}

TEST_F(ToolbarFixture, RefreshListsTheProjectAgain)
{
    showAndActivate();
    showModule(modMain);
    f.optCurMod.setValue(true);
    f.bListing = true;
    press(8);
    EXPECT_TRUE(f.optProj.Value());
    EXPECT_FALSE(f.bListing);
    EXPECT_EQ(f.lbxComp->List(f.lbxComp->ListCount() - 1), "modMany");
}

// The IDE can close its projects while the navigator still lists one: its commands then
// find no project (error 91, as a call on Nothing) instead of reading freed objects.
TEST_F(ToolbarFixture, CommandsAfterTheIdeClosedItsProjects)
{
    showAndActivate();
    showModule(modMain);
    f.lbxProc->setListIndex(2);
    vbe.closeAll();
    modMain = nullptr;
    for (const int button : {8, 2, 4, 3, 5, 8}) {
        SCOPED_TRACE(button);
        press(button);
    }
    EXPECT_FALSE(f.bListing);
}

TEST_F(ToolbarFixture, FavouritesAndBookmarksMenus)
{
    showAndActivate();
    showModule(modMain);
    EXPECT_EQ(menuTexts(9), QStringList({"Show Favorites", "Add \\ Remove current CodeLine into Favorites List",
                                         "Show Favorites Designers", "Add current Designer into Favorites List"}));
    choose(" Project Globals");
    chooseItem(9, 4);
    EXPECT_EQ(f.favouriteDesigners, QStringList({"modMain"})) << "the active code pane's module";
    chooseItem(9, 3);
    EXPECT_EQ(f.lblSub.Caption(), "    < Search Result >");
    EXPECT_EQ(f.txtCode.List(1), "ModuleName = modMain");

    modMain->CodePane()->SetSelection(7, 1, 7, 1);
    chooseItem(10, 2);
    ASSERT_EQ(f.history.sBookmark[0].section(QString(10, u' '), 0, 0), "    x = 1");
    chooseItem(10, 1);
    EXPECT_EQ(f.lbxComp->Text(), " Result");

    chooseItem(9, 1);
    EXPECT_EQ(f.cmbSearch.Text(), "Project Title");
    EXPECT_TRUE(f.optFndAll.Value());
}

// A bookmark with the keys alone: the toolbar's arrows to BookMarks, Down opens
// its menu, the second item puts the IDE's line in; the first lists the
// bookmarks, and Enter on one moves the IDE's code window back to it.
TEST_F(ToolbarFixture, BookmarkFromTheKeys)
{
    showAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    showModule(modMain);
    modMain->CodePane()->SetSelection(7, 1, 7, 1);
    const auto chooseFromMenu = [](int item) {
        QTimer::singleShot(50, [item] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (int i = 0; i < item; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
    };
    QWidget *bookmarks = button(10).button();
    f.axAllComp.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(f.tlbr.widget()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    for (int i = 0; i < 25 && QApplication::focusWidget() != bookmarks; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), bookmarks);
    chooseFromMenu(2);
    QTest::keyClick(bookmarks, Qt::Key_Down);
    ASSERT_EQ(f.history.iBookmarkCount, 1);
    EXPECT_EQ(f.history.sBookmark[0].section(QString(10, u' '), 0, 0), "    x = 1");

    modMain->CodePane()->SetSelection(12, 1, 12, 1);
    chooseFromMenu(1);
    QTest::keyClick(bookmarks, Qt::Key_Down);
    EXPECT_EQ(f.lbxComp->Text(), " Result");
    f.lbxProc->SetFocus();
    for (int i = 0; i < 5 && !f.lbxProc->List(f.lbxProc->ListIndex()).contains("x = 1"); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(vbe.ActiveCodePane(), modMain->CodePane());
    EXPECT_EQ(modMain->CodePane()->selection().startLine, 7);
}

TEST_F(ToolbarFixture, PenDeclaresAndAfterAddAndGoBookmarksTheLineReadBeforeAndHides)
{
    showAndActivate();
    showModule(modMain);
    modMain->CodePane()->SetSelection(8, 1, 8, 1);
    calls.goNewProc = true;
    press(17);
    EXPECT_EQ(calls.log, QStringList({"declareVar 1"}));
    EXPECT_FALSE(addin::bGoNewProc) << "read and cleared";
    EXPECT_TRUE(f.history.sBookmark[0].startsWith("    x = 2"));
    EXPECT_FALSE(f.Visible());
}

TEST_F(ToolbarFixture, DeclareFromTheQuickMenuBookmarksButStaysVisible)
{
    showAndActivate();
    calls.goNewProc = true;
    f.Label5.setCaption("    x = 1");
    f.mnuIDEDeclare_Click();
    EXPECT_EQ(f.history.iBookmarkCount, 1);
    EXPECT_TRUE(f.Visible());

    calls.goNewProc = false;
    press(17);
    EXPECT_EQ(f.history.iBookmarkCount, 1) << "no new procedure, no bookmark";
    EXPECT_TRUE(f.Visible());
}

TEST_F(ToolbarFixture, NotesHideTheNavigatorOnlyAfterAJump)
{
    showAndActivate();
    press(18);
    EXPECT_TRUE(f.Visible());
    calls.notesVisible = false;
    press(18);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(calls.log, QStringList({"notes", "notes"}));
}

TEST_F(ToolbarFixture, AboutExitAndQuickMenuItems)
{
    showAndActivate();
    press(23);
    EXPECT_EQ(calls.log, QStringList({"about"}));

    f.mnuExec_Click();
    EXPECT_EQ(calls.log.size(), 1) << "Exec Template does nothing";

    showModule(modMain);
    modMain->CodePane()->SetSelection(6, 13, 6, 13);
    f.mnuIDESearch_Click();
    EXPECT_EQ(f.cmbSearch.Text(), "Main");

    int key = 121;
    f.cmbSearch_KeyDown(key, 4);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(calls.log.last(), "info");

    press(25);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.bActivated);
}

TEST_F(ToolbarFixture, ImmediateWindowIsClearedWithoutTouchingTheFocusedPane)
{
    showAndActivate();
    vbide::Window *immediate = vbe.Windows().find("Immediate");
    ASSERT_NE(immediate, nullptr);
    QSignalSpy cleared(immediate, &vbide::Window::clearRequested);
    showModule(modMain);
    const QString code = modMain->Lines(1, modMain->CountOfLines());
    press(24);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(modMain->Lines(1, modMain->CountOfLines()), code);
}

TEST_F(ToolbarFixture, CloseWindowsKeepsOnlyTheSelectedModule)
{
    showAndActivate();
    vbide::VBComponent *form = project->VBComponents().Item("frmMain");
    vbide::VBComponent *many = project->VBComponents().Item("modMany");
    form->DesignerWindow()->SetFocus();
    showModule(many->CodeModule());
    showModule(form->CodeModule());
    showModule(modMain);
    vbe.setSelectedVBComponent(nullptr);

    auto open = [](vbide::CodeModule *m) { return m->CodePane()->Window()->Visible(); };
    press(11);
    EXPECT_TRUE(open(many->CodeModule()) && open(form->CodeModule()) && open(modMain));
    EXPECT_TRUE(form->HasOpenDesigner()) << "nothing selected: nothing closed";

    vbe.setSelectedVBComponent(project->VBComponents().Item("modMain"));
    press(11);
    EXPECT_FALSE(form->HasOpenDesigner());
    EXPECT_FALSE(open(many->CodeModule()));
    EXPECT_FALSE(open(form->CodeModule()));
    EXPECT_TRUE(open(modMain));
}

TEST_F(ToolbarFixture, CloseWindowsWithAShortSelectedNameClosesItsDesignerToo)
{
    showAndActivate();
    vbide::VBComponent *f1 = addComponent(project, vbide::ComponentType::VBForm, "F1", {"Option Explicit"});
    f1->DesignerWindow()->SetFocus();
    showModule(f1->CodeModule());
    vbe.setSelectedVBComponent(f1);
    press(11);
    EXPECT_FALSE(f1->HasOpenDesigner());
    EXPECT_TRUE(f1->CodeModule()->CodePane()->Window()->Visible()) << "its own code pane stays";
}

} // namespace
