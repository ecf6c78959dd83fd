// The code search in its four scopes with its options, the search history,
// the word at the IDE's caret and the code view's search requests.
#include "searchfixture.h"

#include <controls/codesurface.h>
#include <controls/codeview.h>

#include <scriptedprompts.h>

#include <runtime/app.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <functional>

using searchtest::NavigatorSearch;

namespace {

const QStringList wholeProjectTotal = {
    "clsTotals:    001   Public Property Get Total() As Long",
    "clsTotals:    002   Private m As Long  ' Total",
    "frmMain:    001   lblTotal.Caption = Total(2)",
    "modMain:    001   Public gTotal As Long",
    "modMain:    002   x = Total(1)  ''",
    "modMain:    003   Public Function Total(n As Long) As Long",
    "modMain:    004   Total = n",
};

TEST_F(NavigatorSearch, EachScopeSearchesItsModules)
{
    vbide::CodePane *frmPane = module("frmMain")->CodePane();
    struct Case {
        const char *name;
        forms::OptionButton navigator::frmAddIn::*scope;
        bool withPane;
        QStringList want;
    };
    const Case cases[] = {
        {"whole project", &navigator::frmAddIn::optFndAll, true, wholeProjectTotal},
        {"current module", &navigator::frmAddIn::optFndCur, true, {"frmMain:    001   lblTotal.Caption = Total(2)"}},
        {"current module without a pane", &navigator::frmAddIn::optFndCur, false, wholeProjectTotal},
        {"selected module", &navigator::frmAddIn::optFndSel, true,
         {"clsTotals:    001   Public Property Get Total() As Long", "clsTotals:    002   Private m As Long  ' Total"}},
        {"project group", &navigator::frmAddIn::optGroup, true,
         {"_Billing.clsTotals:    001   Public Property Get Total() As Long",
          "_Billing.clsTotals:    002   Private m As Long  ' Total",
          "_Billing.frmMain:    001   lblTotal.Caption = Total(2)", "_Billing.modMain:    001   Public gTotal As Long",
          "_Billing.modMain:    002   x = Total(1)  ''",
          "_Billing.modMain:    003   Public Function Total(n As Long) As Long", "_Billing.modMain:    004   Total = n",
          "_Tools.modTools:    001   y = Total(3)"}},
    };
    showAndActivate();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vbe.setActiveCodePane(c.withPane ? frmPane : nullptr);
        f.FillComponentList();
        choose("clsTotals");
        (f.*c.scope).setValue(true);
        search("Total");
        EXPECT_EQ(entries(), c.want);
        EXPECT_EQ(comboEntries(*f.lbxComp), QStringList{" Result"});
        EXPECT_EQ(f.lbxProc->ListIndex(), 0) << "the first hit is shown";
        EXPECT_FALSE(f.bListing);
        EXPECT_FALSE(f.bRestoringView);
        EXPECT_TRUE(f.Enabled());
    }
}

TEST_F(NavigatorSearch, HitsCarryTheirLineAndModulePosition)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    search("Total");
    EXPECT_EQ(lines(), QStringList({"2", "5", "3", "2", "6", "8", "9"}));
    EXPECT_TRUE(f.lbxProc->List(0).endsWith(" +|4"));
    EXPECT_TRUE(f.lbxProc->List(2).endsWith(" +|3")) << "the related document still counts";
    EXPECT_EQ(f.lblSub.Caption(), " Option Explicit") << "the first hit's code is shown";
    f.lbxProc->setListIndex(5);
    EXPECT_EQ(f.lblSub.Caption(), " Public Function Total(n As Long) As Long");
}

TEST_F(NavigatorSearch, GroupHitsShowInTheirOwnProject)
{
    showAndActivate();
    f.optGroup.setValue(true);
    search("Helper");
    ASSERT_EQ(entries(), QStringList{"_Tools.modTools:    001   Public Sub Helper()"});
    EXPECT_TRUE(f.txtCode.Text().contains("y = Total(3)")) << "the code of the other project is shown";
}

// A line edited under a hit of the other project goes into that project's module.
TEST_F(NavigatorSearch, EditUnderAGroupHitWritesIntoItsProject)
{
    showAndActivate();
    f.optGroup.setValue(true);
    search("Helper");
    const QString billing = module("modMain")->Lines(1, module("modMain")->CountOfLines());
    int at = 0;
    for (int i = 1; i <= f.txtCode.ListCount(); ++i)
        if (f.txtCode.List(i).trimmed() == "y = Total(3)")
            at = i;
    ASSERT_GT(at, 0);
    f.txtCode.onUpdateString(at, "    y = Total(4)");
    vbide::CodeModule *toolsModule = tools->VBComponents().Item(QStringLiteral("modTools"))->CodeModule();
    EXPECT_EQ(toolsModule->Lines(3, 1), "    y = Total(4)");
    EXPECT_EQ(module("modMain")->Lines(1, module("modMain")->CountOfLines()), billing);
}

// A hit remembers its project: after another project has become the active
// one it still shows, jumps to and takes edits into its own project's module,
// also when it comes back from the result stack.
TEST_F(NavigatorSearch, HitsGoToTheirOwnProjectAfterAnotherBecameActive)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    search("Total");
    ASSERT_EQ(entries(), wholeProjectTotal);
    vbe.setActiveVBProject(tools);
    f.lbxProc->setListIndex(5);
    EXPECT_EQ(f.lblSub.Caption(), " Public Function Total(n As Long) As Long");
    f.bJumpFromList = true;
    f.GoToSelectedLine();
    f.bJumpFromList = false;
    ASSERT_NE(vbe.ActiveCodePane(), nullptr);
    EXPECT_EQ(vbe.ActiveCodePane()->CodeModule(), module("modMain"));

    f.FillComponentList();
    ASSERT_EQ(f.lbxComp->Text(), " Project Globals");
    f.cmdPrev_Click();
    ASSERT_EQ(f.lbxComp->Text(), " Result");
    f.lbxProc->setListIndex(6);
    int at = 0;
    for (int i = 1; i <= f.txtCode.ListCount(); ++i)
        if (f.txtCode.List(i).trimmed() == "Total = n")
            at = i;
    ASSERT_GT(at, 0) << "the restored hit shows its own module";
    f.txtCode.onUpdateString(at, "    Total = n + 1");
    EXPECT_EQ(module("modMain")->Lines(9, 1), "    Total = n + 1");
    EXPECT_EQ(tools->VBComponents().Item(1)->CodeModule()->Lines(1, 4),
              "Option Explicit\r\nPublic Sub Helper()\r\n    y = Total(3)\r\nEnd Sub");
}

// Two projects of a group may bear one name: each hit goes to its own.
TEST_F(NavigatorSearch, GroupHitsOfTwoProjectsOfOneNameGoToTheirOwn)
{
    vbide::VBProject *twin = addProject(QStringLiteral("Billing"));
    addComponent(twin, vbide::ComponentType::StdModule, "modTwin",
        {"Option Explicit", "Public Sub Twin()", "    z = Total(7)", "End Sub"});
    showAndActivate();
    f.optGroup.setValue(true);
    search("Total(7)");
    ASSERT_EQ(entries(), QStringList{"_Billing.modTwin:    001   z = Total(7)"});
    EXPECT_TRUE(f.txtCode.Text().contains("z = Total(7)")) << f.txtCode.Text().toStdString();
}

// A hit of a project closed since goes to no other project's module; a
// project opened again under its name takes its place.
TEST_F(NavigatorSearch, HitsOfAClosedProjectGoNowhereElse)
{
    showAndActivate();
    f.optGroup.setValue(true);
    search("Helper");
    ASSERT_EQ(entries(), QStringList{"_Tools.modTools:    001   Public Sub Helper()"});
    vbe.VBProjects().Remove(tools);
    f.txtCode.Clear();
    f.lbxProc->setListIndex(0);
    EXPECT_EQ(f.txtCode.ListCount(), 0) << f.txtCode.Text().toStdString();

    tools = addProject(QStringLiteral("Tools"));
    addComponent(tools, vbide::ComponentType::StdModule, "modTools",
        {"Option Explicit", "Public Sub Helper()", "    y = Total(5)", "End Sub"});
    f.lbxProc->setListIndex(0);
    EXPECT_TRUE(f.txtCode.Text().contains("y = Total(5)"));
}

// While a search runs the pointer is busy and the window repaints; Escape
// stops the search, and what was found by then is listed.
TEST_F(NavigatorSearch, EscapeStopsASearchAndKeepsWhatWasFound)
{
    constexpr int modules = 600;
    QStringList lines{"Option Explicit"};
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("    x = Needle(%1)").arg(i);
    for (int m = 1; m <= modules; ++m)
        addComponent(project, vbide::ComponentType::StdModule, QStringLiteral("modBig%1").arg(m).toLatin1().constData(), lines);
    showAndActivate();
    f.optFndAll.setValue(true);
    auto *edit = f.cmbSearch.widget()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    int pointer = -1;
    bool escaped = false;
    QObject timers; // no timer outlives the test
    // Timers fire only in the rounds of events the search lets run: the first
    // notes the pointer; once the first modules are searched (however slow the
    // machine), the key comes.
    std::function<void()> watch = [&] {
        if (pointer < 0)
            pointer = vb::Screen::MousePointer();
        if (f.iEntryComponent < 3)
            return QTimer::singleShot(1, &timers, watch);
        escaped = true;
        QTest::keyClick(edit, Qt::Key_Escape);
    };
    QTimer::singleShot(0, &timers, watch);
    f.iEntryComponent = 0;
    search("Needle");
    ASSERT_TRUE(escaped) << "the search ran too short to be stopped";
    EXPECT_EQ(pointer, vb::vbHourglass);
    EXPECT_EQ(vb::Screen::MousePointer(), vb::vbDefault);
    const int found = f.lbxProc->ListCount();
    EXPECT_GT(found, 0);
    EXPECT_LT(found, modules * 200);
    for (int i = 1; i < found; ++i)
        ASSERT_LE(forms::compareListKeys(f.lbxProc->List(i - 1), f.lbxProc->List(i)), 0);
    EXPECT_EQ(comboEntries(*f.lbxComp), QStringList{" Result"});
    EXPECT_EQ(f.lbxProc->ListIndex(), 0);
    EXPECT_TRUE(f.Enabled());
    EXPECT_FALSE(f.bListing);
    EXPECT_TRUE(f.window()->isVisible()) << "the key stopped the search, not hid the window";

    search("Needle");
    EXPECT_EQ(f.lbxProc->ListCount(), modules * 200) << "the next search is not stopped";
}

// The window closed while a search runs stops the search and closes once the
// hits are listed; the search does not go on in a window unloaded under it.
TEST_F(NavigatorSearch, ClosingTheWindowStopsASearchAndClosesItAfterwards)
{
    QStringList lines{"Option Explicit"};
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("    x = Needle(%1)").arg(i);
    for (int m = 1; m <= 600; ++m)
        addComponent(project, vbide::ComponentType::StdModule, QStringLiteral("modBig%1").arg(m).toLatin1().constData(), lines);
    showAndActivate();
    f.optFndAll.setValue(true);
    bool closeRefused = false;
    QObject timers; // no timer outlives the test
    // The close comes once the first modules are searched, however slow the machine.
    std::function<void()> watch = [&] {
        if (f.iEntryComponent < 3)
            return QTimer::singleShot(1, &timers, watch);
        closeRefused = !f.window()->close();
    };
    QTimer::singleShot(0, &timers, watch);
    f.iEntryComponent = 0;
    EXPECT_NO_THROW(search("Needle"));
    ASSERT_TRUE(closeRefused) << "the search ran too short to be closed during it";
    ASSERT_TRUE(f.isLoaded()) << "the window is still there when the search returns";
    const int found = f.lbxProc->ListCount();
    EXPECT_GT(found, 0);
    EXPECT_LT(found, 600 * 200) << "the close stopped the search";
    QElapsedTimer wait;
    wait.start();
    while (f.isLoaded() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(f.isLoaded()) << "closed once the search had ended";
}

TEST_F(NavigatorSearch, OptionsNarrowOrWidenTheHits)
{
    struct Case {
        const char *name;
        QString text;
        bool whole, comments, subs;
        QStringList want;
    };
    const Case cases[] = {
        {"whole word", "total", true, false, false,
         {"clsTotals:    001   Public Property Get Total() As Long", "clsTotals:    002   Private m As Long  ' Total",
          "frmMain:    001   lblTotal.Caption = Total(2)", "modMain:    001   x = Total(1)  ''",
          "modMain:    002   Public Function Total(n As Long) As Long", "modMain:    003   Total = n"}},
        {"with comments, the last two lines too", "total", false, true, false,
         {"clsTotals:    001   Public Property Get Total() As Long", "clsTotals:    002   ' Total",
          "clsTotals:    003   Private m As Long  ' Total", "frmMain:    001   lblTotal.Caption = Total(2)",
          "modMain:    001   Public gTotal As Long", "modMain:    002   ' the Total of all",
          "modMain:    003   x = Total(1)  ''", "modMain:    004   Public Function Total(n As Long) As Long",
          "modMain:    005   Total = n"}},
        {"headers only", "total", false, false, true,
         {"clsTotals:    001   Public Property Get Total() As Long",
          "modMain:    001   Public Function Total(n As Long) As Long"}},
        {"pattern with whole word", "T?t[a-c]l", true, false, false,
         {"clsTotals:    001   Public Property Get Total() As Long", "clsTotals:    002   Private m As Long  ' Total",
          "frmMain:    001   lblTotal.Caption = Total(2)", "modMain:    001   x = Total(1)  ''",
          "modMain:    002   Public Function Total(n As Long) As Long", "modMain:    003   Total = n"}},
        {"the same text literally", "T?t[a-c]l", false, false, false, {}},
        {"a literal bracket", "(1)", false, false, false, {"modMain:    001   x = Total(1)  ''"}},
    };
    showAndActivate();
    f.optFndAll.setValue(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.chkWhole.setValue(c.whole ? forms::vbChecked : forms::vbUnchecked);
        f.chkComnt.setValue(c.comments ? forms::vbChecked : forms::vbUnchecked);
        f.chkSub.setValue(c.subs ? forms::vbChecked : forms::vbUnchecked);
        search(c.text);
        EXPECT_EQ(entries(), c.want);
        EXPECT_EQ(f.chkSub.Value(), forms::vbUnchecked) << "Subs never stays checked";
        EXPECT_EQ(f.chkWhole.Value(), c.whole ? forms::vbChecked : forms::vbUnchecked);
    }
}

TEST_F(NavigatorSearch, ProjectTitleListsTitleLinesOnly)
{
    addComponent(project, vbide::ComponentType::StdModule, "modTitles",
        {"Option Explicit", "'' head", "s = \"a''\"", "x = 1  ''"});
    showAndActivate();
    f.optFndAll.setValue(true);
    f.chkWhole.setValue(forms::vbChecked);
    f.cmbSearch.setListIndex(0);
    ASSERT_EQ(f.cmbSearch.Text(), "Project Title");
    f.cbSearch_Click();
    EXPECT_EQ(entries(), QStringList({"modMain:    001   x = Total(1)  ''", "modTitles:    002   x = 1  ''"}))
        << "the literal ending in the marker keeps its number";
    f.chkComnt.setValue(forms::vbChecked);
    f.cmbSearch.setText("project title");
    f.cbSearch_Click();
    EXPECT_EQ(entries(), QStringList({"modMain:    001   x = Total(1)  ''", "modTitles:    003   x = 1  ''"}));
}

TEST_F(NavigatorSearch, HistoryKeepsEightEntriesNewestFirst)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    EXPECT_EQ(comboEntries(f.cmbSearch), QStringList{"Project Title"});
    search("Total");
    search("Total");
    EXPECT_EQ(comboEntries(f.cmbSearch), QStringList({"Project Title", "Total"}));
    search("total");
    EXPECT_EQ(comboEntries(f.cmbSearch), QStringList({"Project Title", "total", "Total"}));
    search("x");
    EXPECT_EQ(comboEntries(f.cmbSearch), QStringList({"Project Title", "total", "Total"}));
    EXPECT_FALSE(entries().isEmpty()) << "a one-character text is still searched";
    for (const char *text : {"a1", "a2", "a3", "a4", "a5"})
        search(QString::fromLatin1(text));
    EXPECT_EQ(comboEntries(f.cmbSearch),
              QStringList({"Project Title", "a5", "a4", "a3", "a2", "a1", "total", "Total"}));
    search("Main");
    EXPECT_EQ(comboEntries(f.cmbSearch),
              QStringList({"Project Title", "Main", "a5", "a4", "a3", "a2", "a1", "total"}));
    EXPECT_EQ(f.cmbSearch.Text(), "Main");
    f.cmbSearch.setListIndex(4);
    EXPECT_TRUE(f.optFndAll.Value());
    f.optFndSel.setValue(true);
    f.cmbSearch.setListIndex(0);
    EXPECT_TRUE(f.optFndAll.Value()) << "choosing Project Title searches the whole project";
}

TEST_F(NavigatorSearch, RefusedSearchesLeaveTheListsAlone)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK).answer(vb::vbOK);
    showAndActivate();
    const QStringList before = entries();
    ASSERT_EQ(f.lbxComp->Text(), " Project Globals");
    f.optFndSel.setValue(true);
    search("Total");
    f.optFndAll.setValue(true);
    search("");
    EXPECT_EQ(prompts.texts(), QStringList({"Selected CodeModule is not available",
                                            "You must enter String or choose Project Title\r\nfrom the ComboBox"}));
    EXPECT_EQ(prompts.records().front().title, "Tolvan");
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(f.lbxComp->ListCount(), 4);
    EXPECT_FALSE(f.bListing);
    EXPECT_FALSE(f.bRestoringView);
}

TEST_F(NavigatorSearch, NoHitsBringsTheComponentBackAndTheListsStayLive)
{
    showAndActivate();
    choose("frmMain");
    f.optFndAll.setValue(true);
    search("NoSuchWord");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(comboEntries(*f.lbxComp), QStringList{"frmMain"});
    EXPECT_EQ(f.lbxComp->ItemData(0), 3);
    EXPECT_FALSE(f.bListing);
    f.lbxComp->setListIndex(0);
    EXPECT_EQ(f.lbxComp->ListCount(), 4) << "the combo's click still rebuilds the list";
}

TEST_F(NavigatorSearch, GroupWithOneProjectSearchesTheWholeProject)
{
    vbe.VBProjects().Remove(tools);
    showAndActivate();
    f.optGroup.setValue(true);
    search("Total");
    EXPECT_TRUE(f.optFndAll.Value());
    EXPECT_EQ(entries(), wholeProjectTotal);
}

TEST_F(NavigatorSearch, SearchAfterCurrentCodeClearsTheListScopes)
{
    module("modMain")->CodePane()->Show();
    showAndActivate();
    f.optCurMod.setValue(true);
    f.optFndAll.setValue(true);
    search("Helper");
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(f.optCurMod.Value()) << "Current Code is deselected by any search";
    f.FillComponentList();
    ASSERT_TRUE(f.optProj.Value());
    search("Total");
    EXPECT_FALSE(f.optProj.Value());
    EXPECT_FALSE(f.optCurMod.Value());
}

TEST_F(NavigatorSearch, EnterInTheComboSearches)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    auto *edit = f.cmbSearch.widget()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, "Helper");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(comboEntries(f.cmbSearch), QStringList({"Project Title", "Helper"}));
    EXPECT_EQ(comboEntries(*f.lbxComp), QStringList{" Project Globals"}) << "no hits in the active project";
    int key = 13;
    f.cmbSearch_KeyPress(key);
    EXPECT_EQ(key, 0) << "Enter is swallowed";

    edit->clear();
    QTest::keyClicks(edit, "Total");
    QWidget *face = f.cbSearch.face().widget();
    QTest::mousePress(face, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(entries(), wholeProjectTotal) << "the Search button";
}

// Search and jump with the keys alone: the word and Enter, Tab to the hits, the
// arrows to one and Enter moves the IDE's code window to its line.
TEST_F(NavigatorSearch, SearchAndJumpFromTheKeys)
{
    showAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.optFndAll.setValue(true);
    f.cmbSearch.SetFocus();
    QWidget *edit = QApplication::focusWidget();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "Total");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(entries(), wholeProjectTotal);
    f.lbxProc->SetFocus();
    for (int i = 0; i < 5 && !f.lbxProc->List(f.lbxProc->ListIndex()).startsWith("frmMain:"); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_TRUE(f.lbxProc->List(f.lbxProc->ListIndex()).startsWith("frmMain:"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    vbide::CodePane *pane = vbe.ActiveCodePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->CodeModule()->Name(), "frmMain");
    EXPECT_EQ(pane->selection().startLine, 3);
}

// The combo never completes what is typed: Enter searches the typed text,
// and the drop-down still offers the earlier searches.
TEST_F(NavigatorSearch, EnterSearchesExactlyWhatWasTyped)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    auto *edit = f.cmbSearch.widget()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    search("Total(1)");
    struct Case { const char *typed; QStringList history; };
    const Case cases[] = {
        {"proj", {"Project Title", "proj", "Total(1)"}},
        {"Tot", {"Project Title", "Tot", "proj", "Total(1)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(comboEntries(f.cmbSearch), c.history);
        EXPECT_EQ(f.cmbSearch.Text(), QString::fromLatin1(c.typed));
    }
}

TEST_F(NavigatorSearch, CodeViewRequestsSearchOnceInTheirScope)
{
    showAndActivate();
    choose("frmMain");
    f.optFndAll.setValue(true);
    f.txtCode_Search(QChar(3) + QStringLiteral("Total"));
    EXPECT_EQ(entries(), QStringList{"frmMain:    001   lblTotal.Caption = Total(2)"});
    EXPECT_EQ(f.iSearchRequest, 0);
    EXPECT_EQ(f.cmbSearch.Text(), "Total");
    f.cbSearch_Click();
    EXPECT_EQ(entries(), wholeProjectTotal) << "the next search uses the options again";

    f.FillComponentList();
    f.optFndSel.setValue(true);
    f.txtCode_Search(QChar(2) + QStringLiteral("Total"));
    EXPECT_EQ(entries(), wholeProjectTotal) << "a whole-project request needs no selected module";
    EXPECT_EQ(f.iSearchRequest, 0);

    // Over the Project Globals view a selected-module request takes the
    // module of the IDE's code pane, without a message.
    module("frmMain")->CodePane()->Show();
    f.FillComponentList();
    ASSERT_EQ(f.lbxComp->Text(), " Project Globals");
    f.txtCode_Search(QChar(3) + QStringLiteral("Total"));
    EXPECT_EQ(entries(), QStringList{"frmMain:    001   lblTotal.Caption = Total(2)"});
}

// An Escape pressed as the search ends (queued while the hits were listed and
// the first one shown) stops nothing more and never reaches the list, which
// would hide the window; the next Escape does.
TEST_F(NavigatorSearch, EscapeQueuedAsTheSearchEndsKeepsTheWindow)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    forms::ListBox &list = *f.lbxProc;
    QWidget *view = list.widget();
    int queued = 0;
    const std::function<void()> click = list.onClick;
    list.onClick = [&] {
        if (queued++ == 0) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(view, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier,
                                                                QStringLiteral("\x1b")));
        }
        click();
    };
    search("Total");
    list.onClick = click;
    ASSERT_GT(queued, 0) << "the first hit was shown during the search";
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.window()->isVisible()) << "the Escape of the search hid the window";
    EXPECT_EQ(entries(), wholeProjectTotal);
    QTest::qWait(navigator::SearchEscape::AfterEndMs + 50);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(f.window()->isVisible()) << "a later Escape hides it";
}

// A short search ends before the Escape meant to stop it comes: an Escape
// just after the end, wherever the focus is, and the repeats of one held down,
// hide nothing; a fresh Escape a moment later hides the window.
TEST_F(NavigatorSearch, EscapeJustAfterTheSearchKeepsTheWindow)
{
    showAndActivate();
    f.optFndAll.setValue(true);
    auto *edit = f.cmbSearch.widget()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char *focus;
        QWidget *widget;
    };
    const Case cases[] = {
        {"hit list", f.lbxProc->widget()},
        {"search box", edit},
        {"code view", f.txtCode.view()->surface()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        search("Total");
        c.widget->setFocus();
        QTest::keyClick(c.widget, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.window()->isVisible());
        EXPECT_EQ(entries(), wholeProjectTotal);
    }
    QWidget *list = f.lbxProc->widget();
    QTest::qWait(navigator::SearchEscape::AfterEndMs + 50);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), true);
    QApplication::sendEvent(list, &repeat);
    EXPECT_TRUE(f.window()->isVisible()) << "the repeat of an Escape held down since";
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(f.window()->isVisible());
}

TEST_F(NavigatorSearch, EscapeInTheComboHidesTheWindow)
{
    showAndActivate();
    auto *edit = f.cmbSearch.widget()->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(f.window()->isVisible());
}

TEST_F(NavigatorSearch, WordAtTheCaret)
{
    vbide::CodePane *pane = module("modMain")->CodePane();
    pane->Show();
    struct Case {
        int line, col, endLine, endCol;
        QString want;
    };
    const Case cases[] = {
        {6, 11, 6, 11, "Total"},   // inside a word
        {8, 7, 8, 7, "Function"},  // on the blank between two words
        {6, 5, 6, 5, "x"},
        {8, 8, 8, 16, "Function"}, // a selection within the line
        {8, 8, 9, 3, "Function"},  // a selection over lines: the word at its start
        {2, 9, 2, 9, "gTotal"},    // the underscore and letters are no delimiters
        {6, 8, 6, 8, "Total"},     // on a blank: the word after it
        {6, 7, 6, 7, ""},          // a delimiter followed by a blank
        {8, 99, 8, 99, ""},        // beyond the line's end
        {3, 1, 3, 1, ""},          // an empty line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.want.toStdString() + " at " + std::to_string(c.line) + ":" + std::to_string(c.col));
        pane->SetSelection(c.line, c.col, c.endLine, c.endCol);
        EXPECT_EQ(f.GetWordAtCursor(), c.want);
    }
    vbe.setActiveCodePane(nullptr);
    EXPECT_EQ(f.GetWordAtCursor(), "");
}

TEST_F(NavigatorSearch, LoadingTakesTheWordAtTheCaret)
{
    vbide::CodePane *pane = module("modMain")->CodePane();
    pane->Show();
    pane->SetSelection(8, 20, 8, 20);
    showAndActivate();
    EXPECT_EQ(comboEntries(f.cmbSearch), QStringList{"Project Title"});
    EXPECT_EQ(f.cmbSearch.Text(), "Total");
}

} // namespace
