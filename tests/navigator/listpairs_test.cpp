// The two procedure-list pairs, the list's keys and double click, and its
// pop-up menu with the commands behind it, on a small project held in memory.
#include "navigatorfixture.h"

#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>
#include <workshop/frmresult.h>

#include <scriptedprompts.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

using vbide::ComponentType;

namespace {

bool holdsFocus(const QWidget *w)
{
    const QWidget *focus = QApplication::focusWidget();
    return w && focus && (focus == w || w->isAncestorOf(focus));
}

// Records the enabled items of each pop-up menu shown, then closes it.
class MenuRecorder {
public:
    MenuRecorder()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QStringList enabled;
            for (QAction *a : menu->actions())
                if (a->isVisible() && a->isEnabled())
                    enabled << a->text();
            m_shown << enabled;
            menu->close();
        });
        m_timer.start();
    }
    const QList<QStringList> &shown() const { return m_shown; }

private:
    QTimer m_timer;
    QList<QStringList> m_shown;
};

// Answers the comment dialog with an edited text typed into its box.
struct CommentEditor : workshop::ResultDialogHandler {
    QString typed;  // empty: accept the text as shown
    bool accept = true;
    QString shown;
    workshop::ResultAnswer answer(const QString &, const QString &, const QString &text) override
    {
        shown = text;
        if (!typed.isNull())
            for (QWidget *w : QApplication::allWidgets())
                if (auto *box = qobject_cast<QPlainTextEdit *>(w);
                    box && box->window()->windowTitle() == "Comments for a Procedure")
                    box->setPlainText(typed);
        return accept ? workshop::ResultAnswer::OK : workshop::ResultAnswer::Cancel;
    }
};

class ListPairs : public navigatortest::NavigatorFixture {
protected:
    vbide::VBProject *project = nullptr;
    vbide::CodeModule *modMain = nullptr;

    void SetUp() override
    {
        project = addProject();
        vbe.setActiveVBProject(project);
        modMain = addComponent(project, ComponentType::StdModule, "modMain",
                               {"Option Explicit", "Public gCount As Long", "", "' Runs first", "",
                                "' at start-up", "Public Sub Main()", "    gCount = 1", "    gCount = 2",
                                "End Sub", "", "Private Function Calc(Load As Long) As Long", "    Calc = Load",
                                "End Function", "", "Public Property Get Count() As Long", "End Property"})
                      ->CodeModule();
        addComponent(project, ComponentType::VBForm, "frmMain",
                     {"Option Explicit", "Private Sub Form_Load()", "    modMain.Main", "End Sub"});
        f.VBInstance = &vbe;
        showAndActivate();
    }
    QAbstractItemView *listView() const { return qobject_cast<QAbstractItemView *>(f.lbxProc->widget()); }
    // A right click on entry `row`, or below the last entry for -1.
    void rightClick(int row)
    {
        QAbstractItemView *view = listView();
        ASSERT_TRUE(view);
        QPoint at(20, view->viewport()->height() - 3);
        if (row >= 0)
            at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    }
    int rowOf(const QString &start) const
    {
        for (int i = 0; i < f.lbxProc->ListCount(); ++i)
            if (f.lbxProc->List(i).startsWith(start))
                return i;
        return -1;
    }
    QString selectedEntry() const
    {
        const int i = f.lbxProc->ListIndex();
        return i < 0 ? QString() : f.lbxProc->List(i).section(QString(10, u' '), 0, 0);
    }
    // The whole-project search for text, as the Search button runs it.
    void searchProject(const QString &text)
    {
        f.cmbSearch.setText(text);
        f.optFndAll.setValue(true);
        f.cbSearch_Click();
    }
};

// ---------------------------------------------------------------------------
// The pairs.

TEST_F(ListPairs, EachPairKeepsItsListSelectionScopeAndLine)
{
    modMain->CodePane()->Show();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    f.txtCode.SetStrPos(3);
    const QStringList firstList = entries();

    f.optSecond.setValue(true);
    EXPECT_EQ(f.lbxProc, &f.lbxProc2);
    EXPECT_TRUE(f.lbxProc2.Visible());
    EXPECT_FALSE(f.lbxProc1.Visible());
    EXPECT_EQ(f.txtCode.ListCount(), 0) << "the empty pair shows no code";
    EXPECT_EQ(f.txtFind.Text(), "modMain") << "the first pair's module is offered";
    EXPECT_TRUE(holdsFocus(f.txtFind.widget()));
    int enter = 13;
    f.txtFind_KeyPress(enter);
    EXPECT_EQ(f.lbxComp2.Text(), "modMain");
    f.optCurMod.setValue(true); // the second pair lists the code pane's module
    chooseEntry("Private Function Calc(");
    const QStringList secondList = entries();

    f.optFirst.setValue(true);
    EXPECT_EQ(f.lbxProc, &f.lbxProc1);
    EXPECT_EQ(entries(), firstList);
    EXPECT_EQ(selectedEntry(), "Public Sub Main()");
    EXPECT_TRUE(f.optProj.Value());
    EXPECT_FALSE(f.optCurMod.Value());
    EXPECT_EQ(f.txtCode.ListIndex(), 3) << "the code view's line comes back";
    EXPECT_EQ(f.txtCode.List(3).trimmed(), "gCount = 2");

    f.optSecond.setValue(true);
    EXPECT_EQ(entries(), secondList) << "restoring Current Code lists nothing";
    EXPECT_EQ(selectedEntry(), "Private Function Calc(Load As Long) As Long");
    EXPECT_TRUE(f.optCurMod.Value());
    EXPECT_FALSE(f.optProj.Value());
    EXPECT_FALSE(f.bRestoringView);
    EXPECT_TRUE(f.txtCode.Text().contains("Calc = Load"));
    EXPECT_EQ(f.txtFind.Text(), "") << "a filled pair is offered nothing";
}

TEST_F(ListPairs, HiddenPairRaisesNothing)
{
    choose("modMain");
    chooseEntry("Public Sub Main()");
    const QString shown = f.txtCode.Text();
    f.lbxProc2.AddItem("Private Function Calc(Load As Long) As Long");
    f.lbxProc2.setListIndex(0);
    EXPECT_EQ(f.txtCode.Text(), shown);
}

// "Current Code" without a code pane while "Project" is already selected:
// the next scope click is not swallowed.
TEST_F(ListPairs, CurrentCodeWithoutAPaneLeavesTheNextScopeClickWorking)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    ASSERT_TRUE(f.optProj.Value());
    f.ShowCurrentModule();
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_FALSE(f.bSkipOptionClick);
    EXPECT_FALSE(f.bListing);
    f.lbxProc->AddItem("frmMain: Private Sub Form_Load()");
    f.lbxProc->setListIndex(f.lbxProc->NewIndex());
    f.optSelMod.setValue(true);
    EXPECT_EQ(f.lbxComp->Text(), "frmMain");
}

// ---------------------------------------------------------------------------
// Keys and double click.

TEST_F(ListPairs, DoubleClickAndEnterMoveTheIdeCaret)
{
    vbide::CodePane *pane = modMain->CodePane();
    pane->Show();
    pane->SetSelection(2, 1, 2, 1);
    choose(" Project Globals");
    f.lbxProc->setListIndex(0);
    f.lbxProc_DblClick();
    EXPECT_EQ(pane->selection().startLine, 2) << "the Project Globals declarations entry goes nowhere";

    f.lbxProc->setListIndex(rowOf("Private Function Calc("));
    QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {},
                       listView()->visualRect(listView()->model()->index(f.lbxProc->ListIndex(), 0)).center());
    EXPECT_EQ(pane->selection().startLine, 12);
    EXPECT_FALSE(f.bJumpFromList);

    f.lbxProc->setListIndex(rowOf("Public Sub Main()"));
    QTest::keyClick(listView(), Qt::Key_Return);
    EXPECT_EQ(pane->selection().startLine, 7);
}

TEST_F(ListPairs, EscapeHidesTheNavigator)
{
    QTest::keyClick(listView(), Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
}

TEST_F(ListPairs, TitleClickGoesToTheFirstLine)
{
    choose("modMain");
    chooseEntry("Public Sub Main()");
    f.txtCode.SetStrPos(3);
    f.lblSub_Click();
    EXPECT_EQ(f.txtCode.ListIndex(), 1);
}

// ---------------------------------------------------------------------------
// The pop-up menu.

TEST_F(ListPairs, RightClickOffersWhatTheEntryAllows)
{
    const QStringList copyOnly{"Copy into ClipBoard"};
    const QStringList procedure{"Search Procedure", "Comment Procedure", "Copy into ClipBoard"};
    const QStringList all{"Search Procedure", "Search CodeModule", "Goto Designer", "Comment Procedure",
                          "Copy into ClipBoard"};
    MenuRecorder menus;
    choose("modMain");
    rightClick(rowOf("Public Sub Main()"));
    EXPECT_EQ(selectedEntry(), "Public Sub Main()") << "the entry under the pointer";
    rightClick(rowOf(" Declarations"));
    rightClick(-1); // below the last entry
    searchProject("Sub Main");
    rightClick(rowOf("modMain:"));
    EXPECT_EQ(menus.shown(), QList<QStringList>({procedure, copyOnly, all}));
    EXPECT_TRUE(selectedEntry().startsWith("modMain:")) << "the clicked entry is selected";
    EXPECT_TRUE(f.mnuSearch.Enabled());
    EXPECT_TRUE(f.mnuComnt.Enabled());

    f.lbxProc->Clear();
    rightClick(-1);
    EXPECT_EQ(menus.shown().size(), 3) << "an empty list shows no menu";
}

// Shift+F10 and the Menu key open the selected entry's menu below it.
TEST_F(ListPairs, TheMenuKeysOpenTheSelectedEntrysMenu)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    choose("modMain");
    f.lbxProc->setListIndex(rowOf("Public Sub Main()"));
    f.lbxProc->SetFocus();
    QPoint shownAt;
    QTimer::singleShot(50, [&shownAt] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shownAt = menu->pos();
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return); // Search Procedure
        }
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(f.cmbSearch.Text(), "Main");
    QAbstractItemView *view = listView();
    const QRect item = view->visualRect(view->currentIndex());
    EXPECT_EQ(shownAt, view->viewport()->mapToGlobal(item.bottomLeft()));

    MenuRecorder menus;
    f.lbxProc->setListIndex(rowOf(" Declarations"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10); // F10 alone opens nothing
    EXPECT_EQ(menus.shown(), QList<QStringList>({{"Copy into ClipBoard"}}));
}

TEST_F(ListPairs, SearchProcedureTakesTheName)
{
    choose("modMain");
    struct Case {
        const char *entry;
        const char *want;
    };
    for (const Case &c : {Case{"Private Function Calc(", "Calc"}, Case{"Public Property Get Count(", "Get Count"}}) {
        SCOPED_TRACE(c.entry);
        chooseEntry(c.entry);
        f.mnuSearch_Click();
        EXPECT_EQ(f.cmbSearch.Text(), c.want);
    }
}

TEST_F(ListPairs, SearchCodeModuleSearchesTheProjectForTheModule)
{
    searchProject("gCount = 2");
    chooseEntry("modMain:");
    f.mnuSearchMod_Click();
    EXPECT_EQ(f.cmbSearch.Text(), "modMain");
    EXPECT_EQ(f.chkWhole.Value(), 1);
    EXPECT_EQ(f.chkSub.Value(), 0);
    EXPECT_TRUE(f.optFndAll.Value());
    EXPECT_EQ(f.lbxComp->Text(), " Result");
    EXPECT_EQ(entries(), QStringList{"frmMain:    001   modMain.Main"});
}

TEST_F(ListPairs, GotoDesignerShowsTheEntrysDesigner)
{
    searchProject("Main");
    chooseEntry("frmMain:");
    f.mnuGoDesign_Click();
    EXPECT_TRUE(project->VBComponents().Item(QStringLiteral("frmMain"))->DesignerWindow()->Visible());
    EXPECT_FALSE(f.bGoFromEntry);
}

TEST_F(ListPairs, CopyCommandsFillTheClipboardAndTheClipBox)
{
    choose("modMain");
    chooseEntry("Private Function Calc(");
    f.mnuCopy_Click();
    const QString code = f.txtCode.Text();
    EXPECT_EQ(vb::Clipboard::GetText(), code);
    EXPECT_EQ(f.txtClip.Text(), code);
    f.mnuCopyAdd_Click();
    EXPECT_EQ(vb::Clipboard::GetText(), code + "\r\n" + code);

    searchProject("gCount");
    f.mnuCopyPLB_Click();
    EXPECT_EQ(vb::Clipboard::GetText(),
              "modMain:    001   Public gCount As Long\r\nmodMain:    002   gCount = 1\r\n"
              "modMain:    003   gCount = 2\r\n");
}

// The code view shows the module as Comment Procedure left it: here the
// lines from line 1 around the cursor line, in the procedure's comment block.
TEST_F(ListPairs, CommentProcedureShowsTheNewBlockAtOnce)
{
    CommentEditor editor;
    workshop::ScopedResultDialogHandler scoped(editor);
    vbide::CodePane *pane = modMain->CodePane();
    vbe.setActiveCodePane(pane);
    pane->SetSelection(4, 1, 4, 1);
    f.optCurMod.setValue(true);
    ASSERT_TRUE(selectedEntry().startsWith("A current line")) << selectedEntry().toStdString();
    ASSERT_EQ(f.txtCode.List(4).trimmed(), "' Runs first");

    editor.typed = "Starts the program";
    f.mnuComnt_Click();
    ASSERT_TRUE(modMain->Lines(1, 8).contains("'Starts the program"));
    for (int line = 1; line <= 8; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(f.txtCode.List(line).trimmed(), modMain->Lines(line, 1).trimmed());
    }
}

// Blank lines inside the comment block are counted and go with it.
TEST_F(ListPairs, CommentBlockRoundTrip)
{
    CommentEditor editor;
    workshop::ScopedResultDialogHandler scoped(editor);
    choose("modMain");
    chooseEntry("Public Sub Main()");
    editor.typed = QString();
    f.mnuComnt_Click();
    EXPECT_EQ(editor.shown, " Runs first\r\n at start-up\r\n");
    EXPECT_EQ(modMain->Lines(3, 5), "\r\n' Runs first\r\n' at start-up\r\n\r\nPublic Sub Main()")
        << "accepted as shown: the blank line inside goes, the text's last line end adds one below";

    editor.typed = "New text\r\nsecond";
    chooseEntry("Public Sub Main()");
    f.mnuComnt_Click();
    EXPECT_EQ(modMain->Lines(3, 4), "\r\n'New text\r\n'second\r\nPublic Sub Main()");
    EXPECT_FALSE(f.bCommentMode);
    EXPECT_FALSE(f.bJumpFromList);
    EXPECT_TRUE(f.sCommentText.isEmpty());

    editor.accept = false;
    const QString before = modMain->Lines(1, modMain->CountOfLines());
    chooseEntry("Public Sub Main()");
    f.mnuComnt_Click();
    EXPECT_EQ(modMain->Lines(1, modMain->CountOfLines()), before) << "cancelled";
}

} // namespace
