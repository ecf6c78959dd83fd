// The result stack: views pushed before they are replaced, walked back with
// Previous and forth with Next up to the live listing.
#include "searchfixture.h"

#include <scriptedprompts.h>

#include <QApplication>

using searchtest::NavigatorSearch;

namespace {

class ResultStack : public NavigatorSearch {
protected:
    QStringList headers() const
    {
        QStringList out;
        for (int i = 0; i < f.lstSave.ListCount(); ++i)
            if (f.lstSave.List(i).startsWith("+()+"))
                out << f.lstSave.List(i).mid(4);
        return out;
    }
    // A plain view named name with n entries, pushed.
    bool pushView(const QString &name, int n, int selected = -1)
    {
        f.lbxProc->Clear();
        for (int i = 0; i < n; ++i) {
            f.lbxProc->AddItem(QStringLiteral("%1 entry %2").arg(name).arg(i));
            f.lbxProc->setItemData(f.lbxProc->NewIndex(), 100 + i);
        }
        f.bListing = true;
        f.lbxProc->setListIndex(selected);
        f.bListing = false;
        f.stack.sStackComp = name;
        return f.SavePlbState();
    }
    // The user moves from the shown component to another one.
    void goTo(const QString &component)
    {
        f.lbxComp_GotFocus();
        choose(component);
    }
    void selectEntry(const QString &start)
    {
        for (int i = 0; i < f.lbxProc->ListCount(); ++i)
            if (f.lbxProc->List(i).startsWith(start))
                return f.lbxProc->setListIndex(i);
        FAIL() << "no entry " << start.toStdString();
    }
    QString shownEntry() const { return f.lbxProc->List(f.lbxProc->ListIndex()).section(QString(10, u' '), 0, 0); }
    void designerSearch(const QString &text)
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerInput(text);
        f.SearchInDesigners();
    }
};

TEST_F(ResultStack, SixPushesKeepTheNewestFive)
{
    showAndActivate();
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(pushView(QStringLiteral("View%1").arg(i), i, i - 1));
    EXPECT_EQ(headers(), QStringList({"View2 +|1", "View3 +|2", "View4 +|3", "View5 +|4", "View6 +|5"}));
    EXPECT_EQ(f.stack.iStackDepth, 5);
    EXPECT_EQ(f.stack.iStackPos, 5);
    EXPECT_EQ(f.lstSave.ListCount(), 5 + 2 + 3 + 4 + 5 + 6);
    EXPECT_EQ(f.lstSave.List(f.stack.iStackTop), "+()+View6 +|5");
    EXPECT_EQ(f.lstSave.ItemData(f.stack.iStackTop + 1), 100);
    EXPECT_TRUE(f.cmdPrev.Enabled());
    EXPECT_FALSE(f.cmdNext.Enabled());
}

TEST_F(ResultStack, ViewsThatAreNotPushed)
{
    showAndActivate();
    struct Case {
        QString name;
        int entries;
    };
    const Case cases[] = {{"modMain", 0}, {" Project Globals", 3}, {" Declarations", 3}, {"x", 3}, {"", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_FALSE(pushView(c.name, c.entries));
        EXPECT_EQ(f.stack.iStackDepth, 0);
        EXPECT_FALSE(f.cmdPrev.Enabled());
    }
}

TEST_F(ResultStack, SameViewReplacesTheNewestBlockButSearchResultsStack)
{
    showAndActivate();
    pushView("modMain", 2);
    pushView("frmMain", 2);
    pushView("frmMain", 3, 1);
    EXPECT_EQ(headers(), QStringList({"modMain +|-1", "frmMain +|1"}));
    EXPECT_EQ(f.lstSave.ListCount(), 3 + 4);

    f.FillComponentList();
    choose("frmMain");
    f.optFndAll.setValue(true);
    search("Total");
    search("Main");
    search("Sub");
    EXPECT_EQ(headers(), QStringList({"modMain +|-1", "frmMain +|0", " Result +|0", " Result +|0"}))
        << "every search result keeps a block of its own";
}

TEST_F(ResultStack, RestoringAListBlockShowsItsSelection)
{
    showAndActivate();
    choose("modMain");
    selectEntry("Public Function Total");
    goTo("frmMain");
    ASSERT_EQ(headers(), QStringList({"modMain +|1"}));
    selectEntry("Private Sub Form_Load");

    f.cmdPrev_Click();
    EXPECT_EQ(headers(), QStringList({"modMain +|1", "frmMain +|1"})) << "the live view was pushed first";
    EXPECT_EQ(f.lbxComp->Text(), "modMain");
    EXPECT_EQ(f.lbxProc->ListCount(), 3);
    EXPECT_EQ(shownEntry(), "Public Function Total(n As Long) As Long");
    EXPECT_EQ(f.lbxProc->ItemData(1), 8);
    EXPECT_EQ(f.lblSub.Caption(), " Public Function Total(n As Long) As Long");
    EXPECT_FALSE(f.cmdPrev.Enabled());
    EXPECT_TRUE(f.cmdNext.Enabled());
    EXPECT_FALSE(f.bListing);

    f.cmdNext_Click();
    EXPECT_EQ(f.lbxComp->Text(), "frmMain");
    EXPECT_EQ(shownEntry(), "Private Sub Form_Load()");
    EXPECT_EQ(f.txtCode.ListIndex(), 2) << "the entry's line is shown selected";
    EXPECT_FALSE(f.cmdNext.Enabled());
    EXPECT_TRUE(f.cmdPrev.Enabled());
    EXPECT_EQ(f.stack.iStackPos, f.stack.iStackDepth) << "the newest block counts as the live view";

    f.cmdPrev_Click();
    EXPECT_EQ(f.lbxComp->Text(), "modMain");
    EXPECT_EQ(headers(), QStringList({"modMain +|1", "frmMain +|1"})) << "the same view replaced its block";
}

TEST_F(ResultStack, SearchResultBlockRebuildsTheCombo)
{
    showAndActivate();
    choose("frmMain");
    f.optFndAll.setValue(true);
    search("Total");
    f.lbxProc->setListIndex(5);
    f.FillComponentList();
    ASSERT_EQ(headers(), QStringList({"frmMain +|0", " Result +|5"}));

    f.cmdPrev_Click();
    EXPECT_EQ(comboEntries(*f.lbxComp), QStringList({" Project Globals", " Result"}));
    EXPECT_EQ(f.lbxComp->ListIndex(), 1);
    EXPECT_EQ(f.lbxProc->ListCount(), 7);
    EXPECT_EQ(shownEntry(), "modMain:    003   Public Function Total(n As Long) As Long");
    EXPECT_EQ(f.lblSub.Caption(), " Public Function Total(n As Long) As Long");

    f.cmdPrev_Click();
    EXPECT_EQ(comboEntries(*f.lbxComp), QStringList({" Project Globals", "frmMain"}))
        << "a combo holding a result is rebuilt around the name";
    EXPECT_EQ(f.lbxComp->ListIndex(), 1);
    EXPECT_EQ(f.lbxComp->ItemData(1), 3);
    EXPECT_EQ(f.lblSub.Caption(), " Option Explicit");
    EXPECT_FALSE(f.cmdPrev.Enabled());
}

// A search's hits go onto the stack and back without being copied: the block
// shows the rows the list showed, and the list restored shows them again.
TEST_F(ResultStack, ResultBlockSharesItsHitsAndRestoresThem)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    search("Total");
    const auto listed = [this] {
        QStringList out;
        for (int i = 0; i < f.lbxProc->ListCount(); ++i)
            out << f.lbxProc->List(i) + u'=' + QString::number(f.lbxProc->ItemData(i));
        return out;
    };
    const QStringList found = listed();
    ASSERT_EQ(found.size(), 7);
    const forms::ListRows *hits = f.lbxProc->SharedRows(0);
    ASSERT_NE(hits, nullptr);
    f.FillComponentList();
    ASSERT_EQ(headers(), QStringList{" Result +|0"});
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(f.lstSave.SharedRows(i), hits) << "the block shares the hits";

    f.cmdPrev_Click();
    EXPECT_EQ(listed(), found);
    EXPECT_EQ(f.lbxProc->SharedRows(6), hits);
    f.lbxProc->setItemData(3, 99);
    EXPECT_EQ(f.lstSave.ItemData(4), 2) << "a change in the list leaves the block as it was";
}

TEST_F(ResultStack, ProjectGlobalsIsLeftAndRebuiltWithItsSelection)
{
    showAndActivate();
    choose("frmMain");
    f.optFndAll.setValue(true);
    search("Total");
    f.FillComponentList();
    ASSERT_EQ(f.lbxComp->Text(), " Project Globals");
    f.lbxProc->setListIndex(2);
    const QString liveEntry = shownEntry();
    const int depth = f.stack.iStackDepth;

    f.cmdPrev_Click();
    EXPECT_EQ(f.stack.iStackDepth, depth) << "Project Globals is never pushed";
    EXPECT_EQ(f.stack.iLiveSel, 3);
    EXPECT_EQ(f.lbxComp->Text(), " Result");

    f.cmdNext_Click();
    EXPECT_EQ(f.lbxComp->Text(), " Project Globals");
    EXPECT_EQ(f.lbxProc->ListIndex(), 2);
    EXPECT_EQ(shownEntry(), liveEntry);
    EXPECT_EQ(f.lblSub.Caption(), " Public Sub Main()");
    EXPECT_EQ(f.stack.iLiveSel, 0);
    EXPECT_FALSE(f.cmdNext.Enabled());
    EXPECT_EQ(f.stack.iStackPos, f.stack.iStackDepth);

    f.cmdPrev_Click();
    EXPECT_EQ(f.lbxComp->Text(), " Result") << "Previous works again after Next rebuilt the list";
}

TEST_F(ResultStack, DesignerSearchBlockComesBackIntoTheCodeView)
{
    showAndActivate();
    choose("frmMain");
    designerSearch("total");
    ASSERT_EQ(headers(), QStringList({"frmMain +|0", "*** +|0"}));
    const QStringList found = {f.txtCode.List(1), f.txtCode.List(2)};

    f.cmdPrev_Click();
    EXPECT_EQ(f.lbxComp->Text(), "frmMain");
    EXPECT_EQ(f.lblSub.Caption(), " Option Explicit");

    f.cmdNext_Click();
    EXPECT_EQ(f.lblSub.Caption(), "    < Search Result >");
    EXPECT_EQ(QStringList({f.txtCode.List(1), f.txtCode.List(2)}), found);
    EXPECT_EQ(f.txtCode.ListCount(), 2);
    EXPECT_EQ(f.txtCode.ListIndex(), 1);
    EXPECT_EQ(f.lbxComp->Text(), "frmMain") << "the combo stays as it was";
    if (QWidget *focus = QApplication::focusWidget()) {
        EXPECT_TRUE(focus == f.txtCode.widget() || f.txtCode.widget()->isAncestorOf(focus));
    }
}

// A designer search over the Project Globals view leaves [frmMain, ***] with
// the combo on " Project Globals": Previous must step back to frmMain, and
// Previous must still work after Next.
TEST_F(ResultStack, PreviousFromAResultOverProjectGlobalsStepsBack)
{
    showAndActivate();
    choose("frmMain");
    f.FillComponentList();
    ASSERT_EQ(f.lbxComp->Text(), " Project Globals");
    designerSearch("total");
    ASSERT_EQ(headers(), QStringList({"frmMain +|0", "*** +|0"}));

    f.cmdPrev_Click();
    EXPECT_EQ(f.lbxComp->Text(), "frmMain");
    EXPECT_NE(f.lblSub.Caption(), "    < Search Result >");
    EXPECT_FALSE(f.cmdPrev.Enabled());

    f.cmdNext_Click();
    EXPECT_EQ(f.lblSub.Caption(), "    < Search Result >");
    EXPECT_TRUE(f.cmdPrev.Enabled());

    f.cmdPrev_Click();
    EXPECT_EQ(f.lbxComp->Text(), "frmMain");
    EXPECT_EQ(f.lblSub.Caption(), " Option Explicit");
    EXPECT_EQ(headers(), QStringList({"frmMain +|0", "*** +|0"}));
}

TEST_F(ResultStack, ProjectGlobalsIsNotPushedUnderAnEarlierName)
{
    showAndActivate();
    goTo("frmMain");
    f.lbxComp_GotFocus();
    choose(" Project Globals");
    f.lbxComp_GotFocus();
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(f.stack.sStackComp.isEmpty());
    goTo("modMain");
    EXPECT_TRUE(headers().isEmpty()) << "the Project Globals view is never pushed";
    goTo("frmMain");
    EXPECT_EQ(headers(), QStringList({"modMain +|0"}));
    EXPECT_EQ(f.lstSave.ItemData(0), 1);
}

} // namespace
