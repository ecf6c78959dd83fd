// Code points, the visit history, bookmarks and the IDE's code window going to
// a listed line, driven on a small project held in memory.
#include "navigatorfixture.h"
#include "../controls/viewdriver.h"

#include <controls/codesurface.h>
#include <controls/codeview.h>
#include <runtime/strings.h>
#include <navigator/toolbarbuttons.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/projectnames.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>

#include "scriptedprompts.h"
#include <groupprojects.h>
#include <tempdir.h>
#include <vbide/projectfiles.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

using navigator::CodePointHistory;
using navigator::frmAddIn;
using vbide::ComponentType;

namespace {

const QString Tail = QString(160, u' ') + " +|";
// A bookmark entry once shown: its text, the blanks of its tail and the module's position.
const QString ConvertedTail = QString(159, u' ') + " +|";

QString tailed(const QString &text, int position)
{
    return text + Tail + QString::number(position);
}

QString bookmark(const QString &text, const QString &module, int line)
{
    return text + navigator::bookmarkTail(module, line);
}

// ---------------------------------------------------------------------------
// The history and bookmark stores on their own.

TEST(CodePointStore, SameEntryReplacesTheNewestPointOtherwiseAppends)
{
    const QString mainAt3 = tailed("modA:    x = 1                   ... Public Sub Main()", 1);
    struct Case {
        const char *what;
        QString next;
        int wantCount;
    };
    const Case cases[] = {
        {"equal text", mainAt3, 1},
        {"same entry from another line", tailed("modA:    y = 2                   ... Public Sub Main()", 1), 1},
        {"another entry of the module", tailed("modA:    x = 1                   ... Public Sub Other()", 1), 2},
        {"same entry in another module", tailed("modB:    x = 1                   ... Public Sub Main()", 2), 2},
        {"same entry without a line part", tailed("modA:    Public Sub Main()", 1), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodePointHistory h;
        h.record(mainAt3, 7, 3);
        h.record(c.next, 7, 5);
        EXPECT_EQ(h.iHistCount, c.wantCount);
        EXPECT_EQ(h.iHistIndex, c.wantCount);
        EXPECT_EQ(h.sHistText[c.wantCount - 1], c.next);
        EXPECT_EQ(h.iHistViewLine[c.wantCount - 1], 5) << "the newest line wins";
    }
}

TEST(CodePointStore, FifteenthPointDropsTheOldest)
{
    CodePointHistory h;
    for (int i = 1; i <= 15; ++i)
        h.record(tailed(QStringLiteral("modA:    Public Sub P%1()").arg(i, 2, 10, QChar(u'0')), 1), i * 10, i);
    EXPECT_EQ(h.iHistCount, 14);
    EXPECT_EQ(h.iHistIndex, 14);
    EXPECT_TRUE(h.sHistText[0].startsWith("modA:    Public Sub P02()"));
    EXPECT_EQ(h.iHistEntryLine[0], 20);
    EXPECT_EQ(h.iHistViewLine[0], 2);
    EXPECT_TRUE(h.sHistText[13].startsWith("modA:    Public Sub P15()"));
    EXPECT_EQ(h.iHistViewLine[14], 0) << "no point past the newest";
    EXPECT_EQ(h.iHistViewLine[15], 0);
    const QStringList captions = h.dropDownCaptions();
    ASSERT_EQ(captions.size(), 14);
    EXPECT_EQ(captions.first(), "modA:    Public Sub P15()") << "newest first, no tail";
    EXPECT_EQ(captions.last(), "modA:    Public Sub P02()");
}

TEST(CodePointStore, DropDownCaptionsAreCutTo95Characters)
{
    CodePointHistory h;
    h.record(tailed("modA:    " + QString(120, u'x'), 1), 1, 1);
    EXPECT_EQ(h.dropDownCaptions(), QStringList{"modA:    " + QString(86, u'x')});
}

TEST(CodePointStore, Bookmarks)
{
    struct Case {
        const char *what;
        QStringList added;
        int wantCount;
    };
    const QString line12 = bookmark("x = 1", "modA", 12);
    const Case cases[] = {
        {"the same line twice in a row", {line12, line12}, 1},
        {"line 12 then line 120 with the same text", {line12, bookmark("x = 1", "modA", 120)}, 2},
        {"the same line again after another", {line12, bookmark("y = 1", "modA", 5), line12}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodePointHistory h;
        for (const QString &b : c.added)
            h.addBookmark(b);
        EXPECT_EQ(h.iBookmarkCount, c.wantCount);
        EXPECT_EQ(h.sBookmark[c.wantCount - 1], c.added.last());
    }
}

TEST(CodePointStore, EleventhBookmarkDropsTheOldest)
{
    CodePointHistory h;
    for (int line = 1; line <= 11; ++line)
        h.addBookmark(bookmark("x", "modA", line));
    EXPECT_EQ(h.iBookmarkCount, 10);
    EXPECT_EQ(h.sBookmark[0], bookmark("x", "modA", 2));
    EXPECT_EQ(h.sBookmark[9], bookmark("x", "modA", 11));
    h.addBookmark(bookmark("x", "modA", 11));
    EXPECT_EQ(h.iBookmarkCount, 10);
    EXPECT_EQ(h.sBookmark[0], bookmark("x", "modA", 2));
}

// ---------------------------------------------------------------------------
// The window.

class CodePoints : public navigatortest::NavigatorFixture {
protected:
    vbide::VBProject *project = nullptr;
    vbide::CodeModule *modMain = nullptr;

    void SetUp() override
    {
        project = addProject();
        vbe.setActiveVBProject(project);
        modMain = add(ComponentType::StdModule, "modMain",
                      {"Option Explicit", "Public gCount As Long", "", "' Runs first", "",
                       "' at start-up", "Public Sub Main()", "    gCount = 1", "    gCount = gCount + 1",
                       "    Debug.Print gCount", "End Sub", "", "Private Function Calc(Load As Long) As Long",
                       "    Calc = Load * 2", "    Calc = Calc + 1", "End Function"});
        add(ComponentType::VBForm, "frmMain", {"Option Explicit", "Private Sub Form_Load()", "    Caption = 1",
                                               "End Sub"});
        QStringList many;
        for (int i = 1; i <= 15; ++i)
            many << QStringLiteral("Public Sub P%1()").arg(i, 2, 10, QChar(u'0')) << "    x = 1" << "End Sub";
        add(ComponentType::StdModule, "modMany", many);
        f.VBInstance = &vbe;
    }

    vbide::CodeModule *add(ComponentType type, const char *name, const QStringList &lines)
    {
        return addComponent(project, type, name, lines)->CodeModule();
    }
    // The user leaves the code view on line viewLine of the shown entry.
    void leaveCodeViewAt(int viewLine)
    {
        f.txtCode.SetStrPos(viewLine);
        f.txtCode_Validate();
        f.txtCode_CodeLostFocus(viewLine);
    }
    // What the toolbar's history buttons do to show point p.
    void showPoint(int p)
    {
        f.history.iHistIndex = p;
        f.history.bHistNav = true;
        f.lbxProc_Click();
        f.history.bHistNav = false;
    }
    vbide::CodeSelection paneSelection(vbide::CodeModule *module) const
    {
        return module->CodePane()->selection();
    }
    int codeViewLineOf(const QString &text)
    {
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            if (f.txtCode.List(i).trimmed() == text)
                return i;
        return 0;
    }
    void doubleClickCodeView(int line)
    {
        f.txtCode.SetStrPos(line);
        QWidget *surface = f.txtCode.view()->surface();
        QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(40, 5));
    }
};

TEST_F(CodePoints, LeavingTheCodeViewRecordsThePoint)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    leaveCodeViewAt(3);
    ASSERT_EQ(f.history.iHistCount, 1);
    EXPECT_EQ(f.history.sHistText[0],
              tailed("modMain:    gCount = gCount + 1      ... Public Sub Main()", 1));
    EXPECT_EQ(f.history.iHistEntryLine[0], 7);
    EXPECT_EQ(f.history.iHistViewLine[0], 3);
    EXPECT_EQ(f.history.iPointViewLine, 0);
    EXPECT_TRUE(f.tlbr.Buttons()(2).Enabled());
    EXPECT_TRUE(f.tlbr.Buttons()(4).Enabled());
    EXPECT_EQ(f.tlbr.Buttons()(6).ButtonMenus()(1).Text(), "modMain:    gCount = gCount + 1      ... Public Sub Main()");

    // A later focus loss on another line of the same entry updates that point.
    f.txtCode_CodeLostFocus(4);
    EXPECT_EQ(f.history.iHistCount, 1);
    EXPECT_EQ(f.history.iHistViewLine[0], 4);

    f.lblSub.setCaption("    < Search Result >");
    f.txtCode_Validate();
    f.txtCode_CodeLostFocus(2);
    EXPECT_EQ(f.history.iHistCount, 1) << "nothing is recorded over a search result";
    EXPECT_EQ(f.history.iPointViewLine, 0);
}

TEST_F(CodePoints, SaveIntoHistoryRecordsTheCurrentLine)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    f.txtCode.SetStrPos(4);
    f.txtCode_CodeLostFocus(-4);
    ASSERT_EQ(f.history.iHistCount, 1);
    EXPECT_EQ(f.history.iHistViewLine[0], 4);
    EXPECT_EQ(f.history.iHistEntryLine[0], 7);
    EXPECT_TRUE(f.history.sHistText[0].endsWith("... Public Sub Main()" + Tail + "1"));
}

// The code view's menu from the keys: Save into History records the current line.
TEST_F(CodePoints, SaveIntoHistoryFromTheKeys)
{
    showAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    choose("modMain");
    chooseEntry("Public Sub Main()");
    f.txtCode.SetStrPos(4);
    f.txtCode.SetFocus();
    testsupport::MenuPicker save({"mnuHistory"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
    EXPECT_TRUE(save.shown());
    EXPECT_EQ(save.failure(), QString());
    ASSERT_EQ(f.history.iHistCount, 1);
    EXPECT_EQ(f.history.iHistViewLine[0], 4);
    EXPECT_EQ(f.history.iHistEntryLine[0], 7);
    EXPECT_TRUE(f.tlbr.Buttons()(2).Enabled()) << "Previous CodePoint leads back to it";
}

TEST_F(CodePoints, FocusLeavingForTheListRecordsThePoint)
{
    showAndActivate();
    f.window()->activateWindow();
    QApplication::setActiveWindow(f.window());
    choose("modMain");
    chooseEntry("Private Function Calc");
    f.txtCode.SetStrPos(2);
    f.txtCode.SetFocus();
    QApplication::processEvents();
    f.lbxProc->SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(f.history.iHistCount, 1);
    EXPECT_TRUE(f.history.sHistText[0].startsWith("modMain:    Private Function Calc(Load As Long) As Long"))
        << "view line 2 gives no line part";
    EXPECT_EQ(f.history.iHistViewLine[0], 2);
}

TEST_F(CodePoints, WalkingTheHistoryShowsEachStoredPoint)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    leaveCodeViewAt(3);
    chooseEntry("Private Function Calc");
    leaveCodeViewAt(2);
    ASSERT_EQ(f.history.iHistCount, 2);

    struct Case {
        int point;
        QString title;
        int viewLine;
        QString entry;
    };
    const Case cases[] = {
        {0, " Public Sub Main()", 3, "modMain:    Public Sub Main()"},
        {1, " Private Function Calc(Load As Long) As Long", 2, "modMain:    Private Function Calc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point);
        showPoint(c.point);
        EXPECT_EQ(f.lblSub.Caption(), c.title);
        EXPECT_EQ(f.txtCode.ListIndex(), c.viewLine);
        EXPECT_TRUE(f.lbxProc->List(f.lbxProc->ListIndex()).startsWith(c.entry));
        EXPECT_EQ(f.history.iHistIndex, c.point) << "still navigating";
        EXPECT_FALSE(f.bListing);
    }
    f.SaveCurrentCodePoint();
    EXPECT_EQ(f.history.iHistCount, 2) << "nothing new while navigating";

    f.lbxProc_Click();
    EXPECT_EQ(f.history.iHistIndex, 2) << "an ordinary showing ends the navigation";
    EXPECT_FALSE(f.tlbr.Buttons()(3).Enabled());
    EXPECT_FALSE(f.tlbr.Buttons()(5).Enabled());
}

TEST_F(CodePoints, HistoryKeepsTheNewestFourteenPoints)
{
    showAndActivate();
    choose("modMany");
    for (int i = 1; i <= 15; ++i) {
        chooseEntry(QStringLiteral("Public Sub P%1()").arg(i, 2, 10, QChar(u'0')));
        leaveCodeViewAt(2);
    }
    ASSERT_EQ(f.history.iHistCount, 14);
    forms::ButtonMenusCollection &menu = f.tlbr.Buttons()(6).ButtonMenus();
    ASSERT_EQ(menu.Count(), 14);
    EXPECT_EQ(menu(1).Text(), "modMany:    Public Sub P15()");
    EXPECT_EQ(menu(14).Text(), "modMany:    Public Sub P02()");

    showPoint(0);
    EXPECT_EQ(f.lblSub.Caption(), " Public Sub P02()");
    EXPECT_EQ(f.txtCode.ListIndex(), 2);
    showPoint(13);
    EXPECT_EQ(f.lblSub.Caption(), " Public Sub P15()");
}

TEST_F(CodePoints, ProjectScopeRecordsThePreparedPoint)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    f.txtCode.SetStrPos(3);
    f.txtCode_Validate();
    f.history.iPointViewLine = 3;
    f.optProj_Click();
    EXPECT_EQ(f.history.iHistCount, 1);
    EXPECT_EQ(f.lbxComp->Text(), " Project Globals") << "the whole project is listed again";
}

TEST_F(CodePoints, DoubleClickInTheCodeViewMovesTheIdeToThatLine)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    doubleClickCodeView(3);
    EXPECT_EQ(vbe.ActiveCodePane(), modMain->CodePane());
    EXPECT_EQ(paneSelection(modMain), (vbide::CodeSelection{9, 1, 9, 1}));
    EXPECT_FALSE(f.bGotoMode);

    // Two lines inserted above: the line is found again by its text.
    modMain->InsertLines(3, "Public gOther As Long\r\nPublic gThird As Long");
    doubleClickCodeView(3);
    EXPECT_EQ(paneSelection(modMain), (vbide::CodeSelection{11, 1, 11, 1}));
}

TEST_F(CodePoints, ListJumpGoesToTheEntryLine)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Private Function Calc");
    f.txtCode.SetStrPos(3);
    f.bJumpFromList = true;
    f.GoToSelectedLine();
    f.bJumpFromList = false;
    EXPECT_EQ(paneSelection(modMain), (vbide::CodeSelection{13, 1, 13, 1}));
}

TEST_F(CodePoints, StoredLinePastTheModuleEndGoesToItsLastLine)
{
    showAndActivate();
    choose("modMain");
    f.lbxProc->AddItem(tailed("Public Sub Gone()", 1));
    f.lbxProc->setItemData(f.lbxProc->NewIndex(), 999);
    f.lbxProc->setListIndex(f.lbxProc->NewIndex());
    EXPECT_EQ(f.txtCode.ListIndex(), 16) << "the display shows what exists";
    EXPECT_EQ(f.txtCode.ListCount(), 16);
    f.bJumpFromList = true;
    f.GoToSelectedLine();
    EXPECT_EQ(paneSelection(modMain), (vbide::CodeSelection{16, 1, 16, 1}));

    // Its comment block is neither read nor replaced.
    f.bCommentMode = true;
    f.sCommentText = vb::Chr(2);
    f.GoToSelectedLine();
    EXPECT_EQ(f.sCommentText, vb::Chr(2));
    f.sCommentText = "'Note";
    f.nCommentLines = 2;
    f.GoToSelectedLine();
    f.bJumpFromList = f.bCommentMode = false;
    EXPECT_EQ(modMain->CountOfLines(), 16);
    EXPECT_EQ(modMain->Lines(14, 3), "    Calc = Load * 2\r\n    Calc = Calc + 1\r\nEnd Function");

    // The module shrinks below the shown procedure before the double click.
    chooseEntry("Private Function Calc");
    modMain->DeleteLines(5, 12);
    doubleClickCodeView(3);
    EXPECT_EQ(paneSelection(modMain), (vbide::CodeSelection{4, 1, 4, 1}));
    EXPECT_FALSE(f.bGotoMode);
}

TEST_F(CodePoints, ProjectGlobalsLinesJumpBelowTheirTitle)
{
    showAndActivate();
    ASSERT_EQ(f.lbxComp->Text(), " Project Globals");
    ASSERT_EQ(f.lbxProc->ListIndex(), 0);
    const int declaration = codeViewLineOf("Public gCount As Long");
    ASSERT_GT(declaration, 1);

    f.iCompQuery = -1;
    f.txtCode.SetStrPos(declaration);
    f.txtCode_DblClick();
    EXPECT_EQ(f.iCompQuery, 1) << "a component query is answered without a jump";
    EXPECT_EQ(vbe.ActiveCodePane(), nullptr);
    f.iCompQuery = 0;

    doubleClickCodeView(declaration);
    EXPECT_EQ(vbe.ActiveCodePane(), modMain->CodePane());
    EXPECT_EQ(paneSelection(modMain), (vbide::CodeSelection{2, 1, 2, 1}));

    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    doubleClickCodeView(declaration - 2);
    EXPECT_EQ(prompts.texts(), QStringList{"Don't select \"Standart Module\" line. It's a title"});
    EXPECT_EQ(prompts.records().first().title, "Tolvan");
}

TEST_F(CodePoints, JumpsLeaveBookmarksAndAPreviousPoint)
{
    showAndActivate();
    testsupport::ScriptedPrompts prompts;
    modMain->CodePane()->Show();
    modMain->CodePane()->SetSelection(2, 1, 2, 1);
    choose("modMain");
    chooseEntry("Private Function Calc");
    f.bJumpFromList = true;
    f.GoToSelectedLine();
    EXPECT_EQ(f.Label5.Caption(), "Public gCount As Long") << "the position being left";
    EXPECT_EQ(f.history.iBookmarkCount, 0);
    chooseEntry("Public Sub Main()");
    f.GoToSelectedLine();
    f.bJumpFromList = false;
    ASSERT_EQ(f.history.iBookmarkCount, 1);
    EXPECT_EQ(f.history.sBookmark[0], bookmark("Public gCount As Long", "modMain", 2));
    EXPECT_EQ(f.history.sPrevPoint, bookmark("<Previous point>", "modMain", 13));

    f.ShowBookmarks();
    EXPECT_EQ(f.lbxComp->ListCount(), 1);
    EXPECT_EQ(f.lbxComp->Text(), " Result");
    ASSERT_EQ(f.lbxProc->ListCount(), 2);
    EXPECT_EQ(f.lbxProc->List(0), "00  <Previous point>" + ConvertedTail + "1") << "converted when shown";
    EXPECT_EQ(f.lbxProc->List(1), "01  " + bookmark("Public gCount As Long", "modMain", 2));
    EXPECT_EQ(f.lbxProc->ListIndex(), 0);
    EXPECT_EQ(f.lblSub.Caption(), " Private Function Calc(Load As Long) As Long");
    EXPECT_FALSE(f.optProj.Value());
    EXPECT_TRUE(f.Enabled());
    EXPECT_FALSE(f.bListing);
}

TEST_F(CodePoints, BookmarksListNewestFirstAndKeepTen)
{
    showAndActivate();
    f.ShowBookmarks();
    EXPECT_EQ(f.lbxComp->Text(), " Project Globals") << "nothing to show";

    modMain->CodePane()->Show();
    for (int line = 1; line <= 16; ++line) {
        modMain->CodePane()->SetSelection(line, 1, line, 1);
        f.ReadCurrentPosition();
        f.AddBookmark();
        f.AddBookmark();
    }
    EXPECT_EQ(f.history.iBookmarkCount, 10) << "13 lines with text, each kept once; blank lines give none";
    f.ShowBookmarks();
    ASSERT_EQ(f.lbxProc->ListCount(), 10);
    EXPECT_EQ(f.lbxProc->List(0), "01  End Function" + ConvertedTail + "1") << "newest first, shown";
    EXPECT_EQ(f.lbxProc->List(9), "10  " + bookmark("' at start-up", "modMain", 6)) << "the three oldest dropped";
    EXPECT_EQ(f.lblSub.Caption(), " Private Function Calc(Load As Long) As Long");
}

TEST_F(CodePoints, NoCodePaneLeavesThePositionUnchanged)
{
    showAndActivate();
    f.ReadCurrentPosition();
    EXPECT_EQ(f.Label5.Caption(), "");
    f.AddBookmark();
    EXPECT_EQ(f.history.iBookmarkCount, 0);
}

// The labels over the code view show code as it is: "&" is no access key.
TEST_F(CodePoints, CodeLabelsShowAmpersandsAsWritten)
{
    const QString header = "Public Function Size&() ' R&D && more";
    const QString line = "    stext = stext & \"Case \"";
    vbide::CodeModule *text = add(ComponentType::StdModule, "modText", {header, line, "End Function"});
    showAndActivate();
    choose("modText");
    chooseEntry("Public Function Size&()");
    text->CodePane()->Show();
    text->CodePane()->SetSelection(2, 1, 2, 1);
    f.ReadCurrentPosition();
    struct Case {
        forms::Label *label;
        QString shown;
    };
    const Case cases[] = {{&f.lblSub, " " + header}, {&f.Label5, line}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label->Name().toStdString());
        EXPECT_EQ(c.label->Caption(), c.shown);
        auto *shown = qobject_cast<QLabel *>(c.label->widget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), c.shown);
    }
    f.AddBookmark();
    ASSERT_EQ(f.history.iBookmarkCount, 1);
    EXPECT_EQ(f.history.sBookmark[0], bookmark(line, "modText", 2));

    // The history's drop-down lists the point as written too.
    leaveCodeViewAt(2);
    forms::ToolbarButton &history = f.tlbr.Buttons()(6);
    ASSERT_EQ(history.ButtonMenus().Count(), 1);
    EXPECT_TRUE(history.ButtonMenus()(1).Text().endsWith(header));
    QMenu *menu = history.button()->menu();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->iconText(), history.ButtonMenus()(1).Text());
}

TEST_F(CodePoints, CommentBlockAboveAProcedureIsCollectedAndReplaced)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    f.bJumpFromList = true;
    f.bCommentMode = true;
    f.sCommentText = vb::Chr(2);
    f.GoToSelectedLine();
    EXPECT_EQ(f.sCommentText, " Runs first\r\n at start-up\r\n");
    EXPECT_EQ(f.nCommentLines, 3) << "the blank line between the comments counts";
    EXPECT_EQ(vbe.ActiveCodePane(), nullptr) << "collecting moves nothing";

    f.sCommentText = "'One note";
    f.GoToSelectedLine();
    f.bJumpFromList = f.bCommentMode = false;
    EXPECT_EQ(modMain->Lines(3, 3), "\r\n'One note\r\nPublic Sub Main()");
    EXPECT_EQ(f.history.iBookmarkCount, 0);
}

TEST_F(CodePoints, OpenComponentShowsTheDesigner)
{
    showAndActivate();
    testsupport::ScriptedPrompts prompts;
    choose("frmMain");
    f.cmGo_Click();
    vbide::Window *designer = project->VBComponents().Item(QStringLiteral("frmMain"))->DesignerWindow();
    EXPECT_TRUE(designer->Visible());
    EXPECT_EQ(vbe.ActiveWindow(), designer);

    const QString message = "Designer is not available.\r\nCurrent component has not a designer.";
    choose("modMain");
    prompts.answer(vb::vbOK);
    f.cmGo_Click();
    EXPECT_EQ(prompts.texts(), QStringList{message});

    f.lbxComp->setListIndex(0);
    prompts.answer(vb::vbOK);
    f.cmGo_Click();
    EXPECT_EQ(prompts.texts().size(), 2) << "Project Globals names no component";
}

TEST_F(CodePoints, DoubleClickInASearchResultOpensTheNamedDesigner)
{
    showAndActivate();
    f.txtCode.noColor = true;
    f.txtCode.setText("ModuleName = frmMain\r\n  Caption = Hello\r\n  Width = 200");
    f.txtCode.noColor = false;
    f.lblSub.setCaption("    < Search Result >");
    doubleClickCodeView(3);
    EXPECT_TRUE(project->VBComponents().Item(QStringLiteral("frmMain"))->DesignerWindow()->Visible());
    EXPECT_EQ(vbe.ActiveCodePane(), nullptr) << "no jump from a search result";
}

TEST_F(CodePoints, FavouriteDesignersViewRecordsThePointAndOpensOnDoubleClick)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    f.txtCode.SetStrPos(3);
    f.AddFavoriteDesigner("frmMain");
    f.ShowFavoriteDesigners();
    ASSERT_EQ(f.history.iHistCount, 1) << "the point left is recorded";
    EXPECT_EQ(f.history.iHistViewLine[0], 3);
    doubleClickCodeView(1);
    EXPECT_TRUE(project->VBComponents().Item(QStringLiteral("frmMain"))->DesignerWindow()->Visible());
}

TEST_F(CodePoints, FavouriteMarkTogglesThroughTheLineWriteBack)
{
    modMain->ReplaceLine(9, "    gCount = gCount + 1 ' x '' y");
    modMain->ReplaceLine(10, "    Debug.Print gCount & _");
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    struct Case {
        int moduleLine;
        QString want; // the module's line after the toggle
    };
    const Case cases[] = {
        {8, "    gCount = 1  ''"},
        {8, "    gCount = 1"},
        {9, "    gCount = gCount + 1 ' x '' y"}, // a mark inside the line is left alone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moduleLine);
        f.txtCode.SetStrPos(codeViewLineOf(modMain->Lines(c.moduleLine, 1).trimmed()));
        f.ToggleFavoriteLine();
        EXPECT_EQ(modMain->Lines(c.moduleLine, 1), c.want);
        EXPECT_EQ(f.txtCode.List(f.txtCode.ListIndex()).trimmed(), c.want.trimmed()) << "the view shows the IDE's line";
    }
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f.txtCode.SetStrPos(codeViewLineOf("Debug.Print gCount & _"));
    f.ToggleFavoriteLine();
    EXPECT_EQ(prompts.texts(), QStringList{"Can't include this string to the title. Choose another string."});
    EXPECT_EQ(modMain->Lines(10, 1), "    Debug.Print gCount & _");
}

TEST_F(CodePoints, EachLoadStartsWithoutHistoryOrBookmarks)
{
    showAndActivate();
    modMain->CodePane()->Show();
    f.ReadCurrentPosition();
    f.AddBookmark();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    leaveCodeViewAt(3);
    f.bJumpFromList = true;
    f.GoToSelectedLine();
    f.bJumpFromList = false;
    ASSERT_EQ(f.history.iHistCount, 1);
    ASSERT_FALSE(f.history.sPrevPoint.isEmpty());

    f.Unload();
    showAndActivate();
    EXPECT_EQ(f.history.iHistCount, 0);
    EXPECT_EQ(f.history.iBookmarkCount, 0);
    EXPECT_TRUE(f.history.sPrevPoint.isEmpty());
    EXPECT_TRUE(f.history.sIdeModule.isEmpty());
    EXPECT_EQ(f.tlbr.Buttons()(6).ButtonMenus().Count(), 0);
}

} // namespace

namespace {

// Two projects of a group, each with a module mMain of its own text; both
// modules stand at position 1 of their project.
class GroupCodePoints : public navigatortest::NavigatorFixture {
protected:
    vbide::VBProject *tabs = nullptr;
    vbide::VBProject *pin = nullptr;
    vbide::CodeModule *tabsMain = nullptr;
    vbide::CodeModule *pinMain = nullptr;

    void SetUp() override
    {
        tabs = addProject("pTestTabs6");
        pin = addProject("pPinTestTabs6");
        tabsMain = addComponent(tabs, ComponentType::StdModule, "mMain",
                                {"Option Explicit", "' The tab control test", "", "Sub Main()",
                                 "    Dim f As New frmTestTabs", "    f.Show", "End Sub"})
                       ->CodeModule();
        pinMain = addComponent(pin, ComponentType::StdModule, "mMain",
                               {"Option Explicit", "' The pinned tabs test", "", "Sub Main()",
                                "    Dim f As New mfrmMain", "    f.Show", "End Sub", "Public Sub UnloadApp()", "    End",
                                "End Sub"})
                      ->CodeModule();
        f.VBInstance = &vbe;
    }
    // Put into the bookmarks from the IDE's code window, as the toolbar does.
    void bookmarkLine(vbide::CodeModule *module, int line)
    {
        module->CodePane()->Show();
        module->CodePane()->SetSelection(line, 1, line, 1);
        f.ReadCurrentPosition();
        f.AddBookmark();
    }
    QString shownLine() { return f.txtCode.List(f.txtCode.ListIndex()).trimmed(); }
    void leaveCodeViewAt(int viewLine)
    {
        f.txtCode.SetStrPos(viewLine);
        f.txtCode_Validate();
        f.txtCode_CodeLostFocus(viewLine);
    }
};

TEST_F(GroupCodePoints, BookmarksGoToTheModuleOfTheirOwnProject)
{
    showAndActivate();
    bookmarkLine(tabsMain, 5);
    bookmarkLine(pinMain, 8);
    ASSERT_EQ(vbe.ActiveVBProject(), pin);
    f.ShowBookmarks();
    ASSERT_EQ(entries(), QStringList({"01  Public Sub UnloadApp()", "02  Dim f As New frmTestTabs"}));
    EXPECT_EQ(shownLine(), "Public Sub UnloadApp()");
    for (int round = 1; round <= 2; ++round) { // converted on the first showing
        SCOPED_TRACE(round);
        chooseEntry("02  Dim f");
        EXPECT_EQ(shownLine(), "Dim f As New frmTestTabs");
        chooseEntry("01  Public Sub UnloadApp()");
        EXPECT_EQ(shownLine(), "Public Sub UnloadApp()");
    }

    chooseEntry("02  Dim f");
    f.bJumpFromList = true;
    f.GoToSelectedLine();
    f.bJumpFromList = false;
    EXPECT_EQ(vbe.ActiveCodePane(), tabsMain->CodePane());
    EXPECT_EQ(tabsMain->CodePane()->selection(), (vbide::CodeSelection{5, 1, 5, 1}));

    // The previous point is the other project's line the jump left.
    ASSERT_EQ(vbe.ActiveVBProject(), tabs);
    f.ShowBookmarks();
    ASSERT_EQ(entries().first(), "00  <Previous point>");
    EXPECT_EQ(shownLine(), "Public Sub UnloadApp()");
}

// Entries kept before they named their project (and those of a project without a
// name) look their module up in the active project.
TEST_F(GroupCodePoints, BookmarksWithoutAProjectFollowTheActiveProject)
{
    showAndActivate();
    f.history.addBookmark("    Dim f" + navigator::bookmarkTail("mMain", 5));
    const std::pair<vbide::VBProject *, QString> cases[] = {{tabs, "Dim f As New frmTestTabs"},
                                                           {pin, "Dim f As New mfrmMain"}};
    for (const auto &[active, line] : cases) {
        SCOPED_TRACE(active->Name().toStdString());
        vbe.setActiveVBProject(active);
        f.ShowBookmarks();
        EXPECT_EQ(shownLine(), line);
    }
}

TEST_F(GroupCodePoints, ABookmarkOfAProjectNoLongerOpenSaysSo)
{
    showAndActivate();
    bookmarkLine(tabsMain, 5);
    vbe.VBProjects().Remove(tabs); // as a wizard's REMOVE(ACTIVEVBPROJECT) does
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f.ShowBookmarks();
    EXPECT_EQ(prompts.texts(), QStringList{"The project pTestTabs6 of this entry is not open."});
    EXPECT_EQ(f.txtCode.ListCount(), 0) << "no other project's module is shown";
    EXPECT_TRUE(f.Enabled());
}

// A point recorded in one project's mMain shows that module after the other
// project became active; the same entry in both projects gives two points.
TEST_F(GroupCodePoints, CodePointsGoToTheModuleOfTheirOwnProject)
{
    vbe.setActiveVBProject(tabs);
    showAndActivate();
    choose("mMain");
    chooseEntry("Sub Main()");
    leaveCodeViewAt(2);
    vbe.setActiveVBProject(pin);
    f.FillComponentList();
    choose("mMain");
    chooseEntry("Sub Main()");
    leaveCodeViewAt(2);
    ASSERT_EQ(f.history.iHistCount, 2);

    const std::pair<int, QString> cases[] = {{0, "Dim f As New frmTestTabs"}, {1, "Dim f As New mfrmMain"}};
    for (const auto &[point, line] : cases) {
        SCOPED_TRACE(point);
        f.history.iHistIndex = point;
        f.history.bHistNav = true;
        f.lbxProc_Click();
        f.history.bHistNav = false;
        EXPECT_EQ(f.lblSub.Caption(), " Sub Main()");
        EXPECT_EQ(shownLine(), line);
    }
}

// A point left in a search hit's module keeps the hit's project, not the one
// active when the point is recorded.
TEST_F(GroupCodePoints, APointInASearchHitKeepsTheHitsProject)
{
    vbe.setActiveVBProject(tabs);
    showAndActivate();
    f.optFndAll.setValue(true);
    f.cmbSearch.setText("frmTestTabs");
    f.cbSearch_Click();
    ASSERT_EQ(entries(), QStringList{"mMain:    001   Dim f As New frmTestTabs"});
    vbe.setActiveVBProject(pin);
    f.lbxProc->setListIndex(0);
    ASSERT_EQ(shownLine(), "Dim f As New frmTestTabs");
    leaveCodeViewAt(f.txtCode.ListIndex());
    ASSERT_EQ(f.history.iHistCount, 1);

    f.FillComponentList();
    f.history.iHistIndex = 0;
    f.history.bHistNav = true;
    f.lbxProc_Click();
    f.history.bHistNav = false;
    EXPECT_EQ(shownLine(), "Dim f As New frmTestTabs");
}

// The two projects bear one name, as two project files that both say
// Name="CodeViewer" do: what remembers a project remembers its file.
class TwinCodePoints : public GroupCodePoints {
protected:
    void SetUp() override
    {
        GroupCodePoints::SetUp();
        tabs->setName("CodeViewer");
        tabs->setFileName("/projects/v6/codeviewer.vbp");
        pin->setName("CodeViewer");
        pin->setFileName("/projects/v5/vb5codeviewer.vbp");
    }
    void walkTo(int point)
    {
        f.history.iHistIndex = point;
        f.history.bHistNav = true;
        f.lbxProc_Click();
        f.history.bHistNav = false;
    }
};

TEST_F(TwinCodePoints, BookmarksGoToTheModuleOfTheirOwnProject)
{
    showAndActivate();
    bookmarkLine(tabsMain, 5);
    bookmarkLine(pinMain, 8);
    f.ShowBookmarks();
    ASSERT_EQ(entries(), QStringList({"01  vb5codeviewer.vbp - Public Sub UnloadApp()",
                                      "02  codeviewer.vbp - Dim f As New frmTestTabs"}));
    for (int round = 1; round <= 2; ++round) { // converted on the first showing
        SCOPED_TRACE(round);
        chooseEntry("02  codeviewer.vbp - Dim f");
        EXPECT_EQ(shownLine(), "Dim f As New frmTestTabs");
        chooseEntry("01  vb5codeviewer.vbp - Public Sub UnloadApp()");
        EXPECT_EQ(shownLine(), "Public Sub UnloadApp()");
    }
}

// Points of both projects' mMain go to their own, and the History captions say
// which project each is of.
TEST_F(TwinCodePoints, CodePointsGoToTheirOwnProjectAndSayWhich)
{
    for (vbide::VBProject *project : {tabs, pin}) {
        vbe.setActiveVBProject(project);
        if (project == tabs)
            showAndActivate();
        f.FillComponentList();
        choose("mMain");
        chooseEntry("Sub Main()");
        leaveCodeViewAt(2);
    }
    ASSERT_EQ(f.history.iHistCount, 2);
    const std::pair<int, QString> cases[] = {{0, "Dim f As New frmTestTabs"}, {1, "Dim f As New mfrmMain"}};
    for (const auto &[point, line] : cases) {
        SCOPED_TRACE(point);
        walkTo(point);
        EXPECT_EQ(shownLine(), line);
    }
    const QStringList captions = f.history.dropDownCaptions([this](const QString &key) {
        vbide::VBProject *p = vbide::projectOfKey(vbe.VBProjects(), key);
        return p ? vbide::distinctProjectName(vbe.VBProjects(), *p) : QString();
    });
    ASSERT_EQ(captions.size(), 2);
    EXPECT_TRUE(captions[0].startsWith("vb5codeviewer.vbp - mMain:")) << captions[0].toStdString();
    EXPECT_TRUE(captions[1].startsWith("codeviewer.vbp - mMain:")) << captions[1].toStdString();
    QStringList menu;
    forms::ButtonMenusCollection &items = f.tlbr.Buttons()(navigator::HistoryButton).ButtonMenus();
    for (int i = 1; i <= items.Count(); ++i)
        menu << items(i).Text();
    EXPECT_EQ(menu, captions);
}

// The whole project is the active one, not both of its name; a group search
// names each hit's project by its file, and a point in a hit keeps the hit's
// project whichever is active.
TEST_F(TwinCodePoints, SearchesTellTheProjectsApart)
{
    vbe.setActiveVBProject(tabs);
    showAndActivate();
    f.optFndAll.setValue(true);
    f.cmbSearch.setText("Dim f");
    f.cbSearch_Click();
    EXPECT_EQ(entries(), QStringList{"mMain:    001   Dim f As New frmTestTabs"});

    f.optGroup.setValue(true);
    f.cmbSearch.setText("Dim f");
    f.cbSearch_Click();
    ASSERT_EQ(entries(), QStringList({"_codeviewer.vbp.mMain:    001   Dim f As New frmTestTabs",
                                      "_vb5codeviewer.vbp.mMain:    001   Dim f As New mfrmMain"}));
    vbe.setActiveVBProject(pin);
    f.lbxProc->setListIndex(0);
    ASSERT_EQ(shownLine(), "Dim f As New frmTestTabs");
    leaveCodeViewAt(f.txtCode.ListIndex());
    vbe.setActiveVBProject(tabs);
    f.lbxProc->setListIndex(1);
    ASSERT_EQ(shownLine(), "Dim f As New mfrmMain");
    leaveCodeViewAt(f.txtCode.ListIndex());
    ASSERT_EQ(f.history.iHistCount, 2);

    f.FillComponentList();
    const std::pair<int, QString> cases[] = {{0, "Dim f As New frmTestTabs"}, {1, "Dim f As New mfrmMain"}};
    for (const auto &[point, line] : cases) {
        SCOPED_TRACE(point);
        walkTo(point);
        EXPECT_EQ(shownLine(), line);
    }
}

// A group as VB6 writes it whose two project files both say Name="CodeViewer":
// each bookmark and the previous point name their project by its file, as the
// History captions do, until the names no longer clash.
class SameNameGroupBookmarks : public navigatortest::NavigatorFixture {
protected:
    testsupport::TempDir dir;
    vbide::VBProject *v6 = nullptr;
    vbide::VBProject *v5 = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, testsupport::writeSameNameGroup(dir)));
        ASSERT_EQ(vbe.VBProjects().Count(), 2);
        v6 = vbe.VBProjects().Item(1);
        v5 = vbe.VBProjects().Item(2);
        f.VBInstance = &vbe;
    }
    void bookmarkLine(vbide::VBProject *project, int line)
    {
        vbide::CodeModule *module = project->VBComponents().Item(QStringLiteral("mMain"))->CodeModule();
        module->CodePane()->Show();
        module->CodePane()->SetSelection(line, 1, line, 1);
        f.ReadCurrentPosition();
        f.AddBookmark();
    }
    QString shownLine() { return f.txtCode.List(f.txtCode.ListIndex()).trimmed(); }
};

TEST_F(SameNameGroupBookmarks, EntriesNameTheirProjectWhileNamesClash)
{
    showAndActivate();
    bookmarkLine(v6, 2);
    bookmarkLine(v5, 2);
    f.ShowBookmarks();
    ASSERT_EQ(entries(), QStringList({"01  vb5codeviewer.vbp - ' Stra\u00DFe v5", "02  codeviewer.vbp - ' Stra\u00DFe v6"}));
    for (int round = 1; round <= 2; ++round) { // converted on the first showing
        SCOPED_TRACE(round);
        chooseEntry("02  codeviewer.vbp - ");
        EXPECT_EQ(shownLine(), "' Stra\u00DFe v6");
        chooseEntry("01  vb5codeviewer.vbp - ");
        EXPECT_EQ(shownLine(), "' Stra\u00DFe v5");
    }

    // The jump to v6 leaves v5's line as the previous point.
    chooseEntry("02  codeviewer.vbp - ");
    f.bJumpFromList = true;
    f.GoToSelectedLine();
    f.bJumpFromList = false;
    f.ShowBookmarks();
    EXPECT_EQ(entries().first(), "00  vb5codeviewer.vbp - <Previous point>");

    // With one of the two closed, no entry is named.
    vbe.VBProjects().closeProject(v5);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK); // the previous point's project is no longer open
    f.ShowBookmarks();
    EXPECT_EQ(entries(), QStringList({"00  <Previous point>", "01  ' Stra\u00DFe v5", "02  ' Stra\u00DFe v6"}));
    chooseEntry("02  ");
    EXPECT_EQ(shownLine(), "' Stra\u00DFe v6");
}

} // namespace
