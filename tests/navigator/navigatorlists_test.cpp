// The navigator's component combo, procedure list and code display driven on
// a small project held in memory (never saved).
#include "navigatorfixture.h"

#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <scriptedprompts.h>

#include <runtime/prompts.h>

#include <qtprinters.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

using navigator::frmAddIn;
using vbide::ComponentType;

namespace {

bool holdsFocus(const QWidget *w)
{
    const QWidget *focus = QApplication::focusWidget();
    return w && focus && (focus == w || w->isAncestorOf(focus));
}

class NavigatorLists : public navigatortest::NavigatorFixture {
protected:
    vbide::VBProject *project = nullptr;

    void SetUp() override
    {
        project = addProject();
        vbe.setActiveVBProject(project);
        add(ComponentType::StdModule, "modMain",
            {"Option Explicit", "Public gCount As Long", "", "Public Sub Main()", "    gCount = 1",
             "End Sub", "", "Private Function Calc(Load As Long) As Long", "    Calc = Load",
             "End Function", "", "Public Sub LoadAll()", "End Sub"});
        project->VBComponents().append(std::make_unique<vbide::VBComponent>(
            &project->VBComponents(), ComponentType::RelatedDocument, QStringLiteral("notes.txt")));
        add(ComponentType::VBForm, "frmMain",
            {"Option Explicit", "Private Sub Form_Load()", "    Static n As Long", "End Sub",
             "Public Sub Load_Data(ByVal n As Long)", "    x = \"Public \"", "End Sub",
             "Public Property Get Count() As Long", "End Property", "Public Sub NoParens", "End Sub",
             "Private Sub Refresh()", "End Sub", "Public Function Total() As Long", "End Function"});
        add(ComponentType::ClassModule, "clsThing", {"Option Explicit", "Public Name As String"});
        add(ComponentType::StdModule, "modOne", {"Public gOne As Long"});
        f.VBInstance = &vbe;
    }

    vbide::VBComponent *add(ComponentType type, const char *name, const QStringList &lines)
    {
        return addComponent(project, type, name, lines);
    }
    QStringList combo() const
    {
        QStringList out;
        for (int i = 0; i < f.lbxComp->ListCount(); ++i)
            out << f.lbxComp->List(i) + "=" + QString::number(f.lbxComp->ItemData(i));
        return out;
    }
    // The list's entries after the first, without their hidden tails.
    QStringList procedures() const { return entries(1); }
};

TEST_F(NavigatorLists, FullFillListsEveryComponentWithCodeByPosition)
{
    showAndActivate();
    EXPECT_EQ(combo(), QStringList({" Project Globals=0", "clsThing=4", "frmMain=3", "modMain=1"}))
        << "type 10 and one-line modules are left out; positions still count them";
    EXPECT_EQ(f.lbxComp->ListIndex(), 0);
    const QString code = f.txtCode.Text();
    EXPECT_TRUE(code.contains(" ****************************** Standart Module: modMain "
                              "****************************** "));
    EXPECT_TRUE(code.contains("Standart Module: modOne")) << "a one-line module still gives its declarations";
    EXPECT_TRUE(code.contains("Public gOne As Long"));
    EXPECT_EQ(procedures(), QStringList({"Private Function Calc(Load As Long) As Long", "Public Sub LoadAll()",
                                          "Public Sub Main()"}));
    EXPECT_TRUE(f.lbxProc->List(1).endsWith(" +|1"));
    EXPECT_TRUE(f.lbxProc->Visible());
    EXPECT_FALSE(f.bListing);

    f.FillComponentList();
    f.FillComponentList();
    EXPECT_EQ(f.Caption(), "Tolvan V 1.0 (  )") << "never saved: empty file name, suffix added once";
}

TEST_F(NavigatorLists, KindButtonsNarrowTheCombo)
{
    showAndActivate();
    struct Case {
        void (frmAddIn::*button)();
        QStringList wantCombo;
        QString wantShown;
    };
    const Case cases[] = {
        {&frmAddIn::axForms_Click, {" Project Globals=0", "frmMain=3"}, "frmMain"},
        {&frmAddIn::axClasses_Click, {" Project Globals=0", "clsThing=4"}, "clsThing"},
        {&frmAddIn::axModules_Click, {" Project Globals=0", "modMain=1"}, "modMain"},
        {&frmAddIn::axControls_Click, {" Project Globals=0"}, " Project Globals"},
        {&frmAddIn::axAllComp_Click, {" Project Globals=0", "clsThing=4", "frmMain=3", "modMain=1"},
         "clsThing"},
    };
    for (const Case &c : cases) {
        (f.*c.button)();
        EXPECT_EQ(combo(), c.wantCombo) << c.wantShown.toStdString();
        EXPECT_EQ(f.lbxComp->Text(), c.wantShown);
        EXPECT_FALSE(f.bListing);
        EXPECT_FALSE(f.bKindRefill);
    }
}

TEST_F(NavigatorLists, NameFilterServesOneFillAndResetsTheKind)
{
    showAndActivate();
    f.axForms_Click();
    f.txtFind.setText("MAIN");
    int enter = 13;
    f.txtFind_KeyPress(enter);
    EXPECT_EQ(combo(), QStringList({" Project Globals=0", "frmMain=3", "modMain=1"}));
    EXPECT_EQ(f.iComponentKind, 0);
    EXPECT_EQ(f.txtFind.Text(), "");
    EXPECT_EQ(f.lbxComp->ListIndex(), 1) << "the first match is shown";
    f.FillComponentList();
    EXPECT_EQ(f.lbxComp->ListCount(), 4);
}

// The enlarged code view covers the filter box: a text left there filters
// nothing and goes, and the second pair offers nothing into it.
TEST_F(NavigatorLists, FilterUnderTheEnlargedCodeViewIsNotApplied)
{
    showAndActivate();
    f.txtFind.setText("MAIN");
    f.cmdMore_Click();
    ASSERT_FALSE(f.filterBoxInView());
    f.axAllComp_Click();
    EXPECT_EQ(f.lbxComp->ListCount(), 4) << "every component";
    EXPECT_EQ(f.txtFind.Text(), "");

    choose("modMain");
    f.optSecond.setValue(true);
    EXPECT_EQ(f.txtFind.Text(), "") << "no offer into a box out of sight";
    f.optFirst.setValue(true);
    f.cmdMore_Click();
    ASSERT_TRUE(f.filterBoxInView());
    f.txtFind.setText("MAIN");
    f.axAllComp_Click();
    EXPECT_EQ(f.lbxComp->ListCount(), 3) << "in sight, the filter serves its one fill";
}

TEST_F(NavigatorLists, ChoosingAComponentShowsItsDeclarationsAndProcedures)
{
    showAndActivate();
    choose("frmMain");
    EXPECT_EQ(f.txtCode.Text(), "Option Explicit\r\n");
    EXPECT_EQ(f.lbxProc->List(0), " Declarations");
    EXPECT_EQ(procedures(), QStringList({"Private Sub Form_Load()", "Private Sub Refresh()",
                                          "Public Function Total() As Long", "Public Property Get Count() As Long",
                                          "Public Sub Load_Data(ByVal n As Long)", "Public Sub NoParens"}));
    EXPECT_TRUE(f.lbxProc->List(1).endsWith(" +|3"));
}

TEST_F(NavigatorLists, ProcedureOptionsFilterTheShownModule)
{
    showAndActivate();
    choose("frmMain");
    struct Case {
        forms::OptionButton frmAddIn::*option;
        QStringList want;
    };
    const Case cases[] = {
        {&frmAddIn::optProcSub, {"Private Sub Refresh()"}},
        {&frmAddIn::optProcFunc, {"Public Function Total() As Long"}},
        {&frmAddIn::optProcProp, {"Public Property Get Count() As Long"}},
        {&frmAddIn::optProcEvent, {"Private Sub Form_Load()", "Public Sub Load_Data(ByVal n As Long)"}},
        {&frmAddIn::optProcAll, {"Private Sub Form_Load()", "Private Sub Refresh()",
                                 "Public Function Total() As Long", "Public Property Get Count() As Long",
                                 "Public Sub Load_Data(ByVal n As Long)", "Public Sub NoParens"}},
        {&frmAddIn::optProcPriv, {"Private Sub Form_Load()", "Private Sub Refresh()"}},
        {&frmAddIn::optProcStat, {"Static n As Long"}},
        {&frmAddIn::optProcPubl, {"Public Function Total() As Long", "Public Property Get Count() As Long",
                                  "Public Sub Load_Data(ByVal n As Long)", "Public Sub NoParens"}},
    };
    for (const Case &c : cases) {
        (f.*c.option).setValue(true);
        EXPECT_EQ(procedures(), c.want) << (f.*c.option).Caption().toStdString();
        EXPECT_EQ(f.lbxComp->Text(), "frmMain") << "the shown module stays";
        EXPECT_FALSE(f.bListing);
        EXPECT_FALSE(f.bSkipOptionClick);
    }
}

TEST_F(NavigatorLists, ClickingTheSelectedOptionAppliesItAgain)
{
    showAndActivate();
    choose("modMain");
    QWidget *subs = f.optProcSub.widget();
    QTest::mouseClick(subs, Qt::LeftButton, {}, QPoint(5, subs->height() / 2));
    EXPECT_EQ(procedures(), QStringList({"Public Sub LoadAll()", "Public Sub Main()"}));
    project->VBComponents().Item(1)->CodeModule()->InsertLines(14, "Public Sub Extra()\r\nEnd Sub");
    QTest::mouseClick(subs, Qt::LeftButton, {}, QPoint(5, subs->height() / 2));
    EXPECT_EQ(procedures(), QStringList({"Public Sub Extra()", "Public Sub LoadAll()", "Public Sub Main()"}));
    EXPECT_EQ(f.lbxComp->Text(), "modMain");
}

TEST_F(NavigatorLists, NameFilterLooksBeforeTheParameters)
{
    showAndActivate();
    choose("modMain");
    f.txtFproc.setText("load");
    int enter = 13;
    f.txtFproc_KeyPress(enter);
    EXPECT_EQ(procedures(), QStringList({"Public Sub LoadAll()"}));
    EXPECT_EQ(f.txtFproc.Text(), "");
}

TEST_F(NavigatorLists, NameFilterWithALongCapitalLetterMatchesOnlyThatLetter)
{
    showAndActivate();
    choose("modMain");
    project->VBComponents().Item(1)->CodeModule()->InsertLines(
        14, "Public Sub Mass()\r\nEnd Sub\r\nPublic Sub Maß()\r\nEnd Sub\r\n"
            "Public Sub Fix()\r\nEnd Sub\r\nPublic Sub ﬁx()\r\nEnd Sub");
    struct Case { QString filter; QStringList listed; };
    const Case cases[] = {
        {"ß", {"Public Sub Maß()"}},
        {"ﬁ", {"Public Sub ﬁx()"}},
        {"mass", {"Public Sub Mass()"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        f.txtFproc.setText(c.filter);
        int enter = 13;
        f.txtFproc_KeyPress(enter);
        EXPECT_EQ(procedures(), c.listed);
    }
}

TEST_F(NavigatorLists, CurrentCodeAfterEventsListsThePaneModule)
{
    showAndActivate();
    project->VBComponents().Item(QStringLiteral("modMain"))->CodeModule()->CodePane()->Show();
    choose("frmMain");
    f.optProcAll.setValue(true);
    f.optProcEvent.setValue(true);
    EXPECT_FALSE(f.bSkipOptionClick) << "selecting All that was already selected leaves no flag behind";
    f.optCurMod.setValue(true);
    EXPECT_EQ(combo(), QStringList({"modMain=0"}));
    EXPECT_TRUE(f.lbxProc->List(0).startsWith("  Declarations     "));
    EXPECT_TRUE(f.lbxProc->List(0).endsWith(" +|1"));
    EXPECT_EQ(f.lbxProc->ItemData(0), 1);
    EXPECT_EQ(procedures(), QStringList({"A current line:    000   Option Explicit",
                                          "Private Function Calc(Load As Long) As Long", "Public Sub LoadAll()",
                                          "Public Sub Main()"}))
        << "a pane never clicked has its cursor on line 1";
    EXPECT_TRUE(f.optFndSel.Value()) << "the search scope follows the listed module";
}

// The first fill shows the pane's module; where the cursor lies decides the
// selected entry and which control takes the focus.
TEST_F(NavigatorLists, FirstFillShowsTheCodePaneModuleAtTheCursor)
{
    struct Case {
        int cursorLine;
        const char *selected;
        bool codeViewFocused;
    };
    for (const Case &c : {Case{2, "  Declarations", false}, Case{5, "A current line:    000   gCount = 1", true}}) {
        SCOPED_TRACE(c.cursorLine);
        vbide::CodePane *pane = project->VBComponents().Item(QStringLiteral("modMain"))->CodeModule()->CodePane();
        pane->Show();
        pane->SetSelection(c.cursorLine, 1, c.cursorLine, 1);
        showAndActivate();
        EXPECT_EQ(combo(), QStringList({"modMain=0"}));
        EXPECT_TRUE(f.optCurMod.Value());
        EXPECT_FALSE(f.bSkipOptionClick);
        EXPECT_FALSE(f.bListing);
        ASSERT_GE(f.lbxProc->ListIndex(), 0);
        EXPECT_TRUE(f.lbxProc->List(f.lbxProc->ListIndex()).startsWith(c.selected))
            << f.lbxProc->List(f.lbxProc->ListIndex()).left(60).toStdString();
        if (c.codeViewFocused) {
            EXPECT_TRUE(f.txtCode.Text().contains("gCount = 1")) << "the code around the cursor line";
        }
        EXPECT_EQ(holdsFocus(f.txtCode.widget()), c.codeViewFocused);
        EXPECT_EQ(holdsFocus(f.lbxProc->widget()), !c.codeViewFocused);
        f.Unload();
    }
}

TEST_F(NavigatorLists, CurrentCodeWithoutACodePaneStaysOnProject)
{
    testsupport::ScriptedPrompts prompts;
    showAndActivate();
    EXPECT_TRUE(prompts.texts().isEmpty()) << "the first fill lists the project without a message";
    EXPECT_EQ(f.lbxComp->ListCount(), 4);
    prompts.answer(vb::vbOK);
    f.optCurMod.setValue(true);
    EXPECT_EQ(prompts.texts(), QStringList({"Code Module is not available now.\r\nUse this option when Code Pane is opened."}));
    EXPECT_EQ(prompts.records().value(0).title, "Tolvan");
    EXPECT_TRUE(f.optProj.Value());
    EXPECT_FALSE(f.bSkipOptionClick);
    EXPECT_EQ(f.lbxComp->ListCount(), 4) << "the project listing stays";
}

TEST_F(NavigatorLists, SelectedScopeListsTheModuleOfAResultEntry)
{
    showAndActivate();
    f.lbxProc->AddItem(QStringLiteral("frmMain: Private Sub Form_Load()"));
    f.lbxProc->setListIndex(f.lbxProc->NewIndex());
    f.optSelMod.setValue(true);
    EXPECT_EQ(f.lbxComp->Text(), "frmMain") << "a single match is shown at once";
    EXPECT_EQ(f.cmbSearch.Text(), "frmMain");
    EXPECT_EQ(f.txtFind.Text(), "");
    EXPECT_TRUE(procedures().contains("Private Sub Form_Load()"));
}

TEST_F(NavigatorLists, ProcedureEntryShowsTheWholeProcedure)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Private Function Calc");
    EXPECT_TRUE(f.txtCode.Text().startsWith("Private Function Calc(Load As Long) As Long\r\n    Calc = Load"));
    EXPECT_EQ(f.lblSub.Caption(), " Private Function Calc(Load As Long) As Long");
    EXPECT_EQ(f.txtCode.ListIndex(), 1);
    EXPECT_EQ(f.iEntryViewLine, 1);
    EXPECT_EQ(f.iSelLine, 1);

    chooseEntry(" Declarations");
    EXPECT_EQ(f.txtCode.Text(), "Option Explicit\r\nPublic gCount As Long\r\n");
}

TEST_F(NavigatorLists, DriftedEntryIsFoundAgain)
{
    showAndActivate();
    choose("modMain");
    vbide::CodeModule *m = project->VBComponents().Item(1)->CodeModule();
    m->InsertLines(3, "' one\r\n' two\r\n' three");
    chooseEntry("Private Function Calc");
    EXPECT_EQ(f.lbxProc->ItemData(f.lbxProc->ListIndex()), 11);
    EXPECT_EQ(f.lblSub.Caption(), " Private Function Calc(Load As Long) As Long");
}

class NavigatorLineWindow : public NavigatorLists {
protected:
    void SetUp() override
    {
        NavigatorLists::SetUp();
        QStringList lines{"Option Explicit"};
        for (int i = 2; i <= 300; ++i)
            lines << QStringLiteral("Public v%1 As Long").arg(i);
        vbide::VBComponent *c = project->VBComponents().Add(ComponentType::StdModule);
        c->setName("modLong");
        c->CodeModule()->InsertLines(1, lines.join("\r\n"));
        position = project->VBComponents().indexOf(c);
    }
    // An entry of the Project Globals view pointing at a line of modLong.
    void showLine(long line)
    {
        f.lbxProc->AddItem(QStringLiteral("Public v As Long") + QString(160, u' ') + " +|" + QString::number(position));
        f.lbxProc->setItemData(f.lbxProc->NewIndex(), line);
        f.lbxProc->setListIndex(f.lbxProc->NewIndex());
    }
    int position = 0;
};

TEST_F(NavigatorLineWindow, LinesAroundTheEntryLine)
{
    showAndActivate();
    struct Case {
        long line;
        int first, selected, count;
    };
    // A line past the end shows the module's last lines.
    const Case cases[] = {{45, 42, 4, 250}, {39, 1, 39, 250}, {3, 1, 3, 250},
                          {1, 1, 1, 250}, {999, 297, 4, 4}, {0, 1, 1, 250}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        f.lbxProc->Clear();
        showLine(c.line);
        EXPECT_EQ(f.txtCode.List(1).trimmed(), c.first == 1 ? "Option Explicit"
                                                             : QStringLiteral("Public v%1 As Long").arg(c.first));
        EXPECT_EQ(f.txtCode.ListIndex(), c.selected);
        EXPECT_EQ(f.txtCode.ListCount(), c.count);
    }
}

TEST_F(NavigatorLists, NoSelectionOrRebuildDoesNothing)
{
    showAndActivate();
    choose("modMain");
    chooseEntry("Public Sub Main()");
    const QString shown = f.txtCode.Text();
    f.lbxProc->setListIndex(-1);
    f.lbxProc_Click();
    EXPECT_EQ(f.txtCode.Text(), shown);
    f.bListing = true;
    f.lbxProc->setListIndex(1);
    EXPECT_EQ(f.txtCode.Text(), shown);
    f.bListing = false;
}

TEST_F(NavigatorLists, BookmarkEntryTurnsIntoAListEntry)
{
    showAndActivate();
    ASSERT_EQ(f.lbxComp->ListIndex(), 0);
    f.lbxProc->AddItem(QStringLiteral("Public Sub Main()") + QString(20, u' ') + " \\+\\modMain\t4");
    const int entry = f.lbxProc->NewIndex();
    f.lbxProc->setListIndex(entry);
    EXPECT_EQ(f.lbxProc->List(entry), QStringLiteral("Public Sub Main()") + QString(20, u' ') + " +|1");
    EXPECT_EQ(f.lbxProc->ItemData(entry), 4);
    EXPECT_EQ(f.lblSub.Caption(), " Public Sub Main()");
}

} // namespace

#include <vbide/projectfiles.h>

namespace {

TEST(NavigatorSample, ListsTheSampleProjectAndShowsAProcedure)
{
    vbide::VBE vbe;
    const QString vbp = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp");
    ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, vbp));
    frmAddIn f;
    f.VBInstance = &vbe;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window()));
    f.Form_Activate();
    QStringList names;
    for (int i = 0; i < f.lbxComp->ListCount(); ++i)
        names << f.lbxComp->List(i);
    EXPECT_EQ(names, QStringList({" Project Globals", "clsCustomer", "frmAbout", "frmMain", "modFiles",
                                  "modMain", "ucStatus"}));
    EXPECT_TRUE(f.Caption().endsWith("Sample.vbp )"));

    f.axControls_Click();
    EXPECT_EQ(f.lbxComp->Text(), "ucStatus");

    f.axModules_Click();
    ASSERT_EQ(f.lbxComp->Text(), "modFiles");
    for (int i = 0; i < f.lbxComp->ListCount(); ++i)
        if (f.lbxComp->List(i) == "modMain")
            f.lbxComp->setListIndex(i);
    int entry = -1;
    for (int i = 0; i < f.lbxProc->ListCount(); ++i)
        if (f.lbxProc->List(i).startsWith("Public Sub Main()"))
            entry = i;
    ASSERT_GE(entry, 0);
    f.lbxProc->setListIndex(entry);
    EXPECT_EQ(f.lblSub.Caption(), " Public Sub Main()");
    EXPECT_TRUE(f.txtCode.Text().contains("End Sub"));
    f.Unload();
}

} // namespace

namespace {

// From the keyboard: each option group is one Tab stop and so is the toolbar, the
// kind buttons are stops of their own (one each), and Tab reaches the search box.
TEST_F(NavigatorLists, TabReachesEveryPartOnceAndTheSearchBox)
{
    showAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.lbxComp1.SetFocus();
    QList<QWidget *> walk;
    int toSearch = 0;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (toSearch == 0 && holdsFocus(f.cmbSearch.widget()))
            toSearch = i + 1;
        if (walk.contains(now))
            break;
        walk << now;
    }
    const auto stopsIn = [&walk](const QList<forms::OptionButton *> &group) {
        int n = 0;
        for (const forms::OptionButton *o : group)
            n += int(walk.count(o->widget()));
        return n;
    };
    EXPECT_EQ(stopsIn({&f.optProcAll, &f.optProcSub, &f.optProcFunc, &f.optProcProp, &f.optProcEvent}), 1);
    EXPECT_EQ(stopsIn({&f.optAllProc, &f.optProcPubl, &f.optProcPriv, &f.optProcStat}), 1);
    EXPECT_EQ(stopsIn({&f.optProj, &f.optCurMod, &f.optSelMod}), 1);
    EXPECT_EQ(stopsIn({&f.optFirst, &f.optSecond}), 1);
    EXPECT_EQ(stopsIn({&f.optFndSel, &f.optFndCur, &f.optFndAll, &f.optGroup}), 1);
    int toolbarStops = 0;
    for (QWidget *w : walk)
        toolbarStops += f.tlbr.widget()->isAncestorOf(w) ? 1 : 0;
    EXPECT_EQ(toolbarStops, 1);
    for (controls::TvButton *kind : {&f.axAllComp, &f.axForms, &f.axControls, &f.axClasses, &f.axModules,
                                     &f.axLastComp, &f.cbSearch})
        EXPECT_EQ(walk.count(kind->widget()), 1) << kind->Name().toStdString();
    EXPECT_GT(toSearch, 0);
    // The search box lies in the kind buttons' row, right of them.
    ASSERT_GE(toSearch, 2);
    EXPECT_EQ(walk.value(toSearch - 2), f.axLastComp.widget());
}

// Tab goes round the window as it is read, row by row from the top and left to
// right in a row, and stops only at controls that draw their focus.
TEST_F(NavigatorLists, TabFollowsTheScreenAndEveryStopIsAControl)
{
    showAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    struct Stop {
        QString name;
        QRect place; // in the window
    };
    // An option stands for its group: the frame's place, or its own outside a frame.
    const auto stopOf = [this](QWidget *w) -> std::optional<Stop> {
        for (forms::Control *c : f.hostedControls()) {
            QWidget *own = c->widget();
            if (!own || !(own == w || own->isAncestorOf(w)) || dynamic_cast<forms::Frame *>(c))
                continue;
            QWidget *placed = own;
            if (auto *option = dynamic_cast<forms::OptionButton *>(c); option && option->Container())
                placed = option->Container()->widget();
            return Stop{c->Name(), QRect(placed->mapTo(f.window(), QPoint()), placed->size())};
        }
        return std::nullopt;
    };
    f.tlbr.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab); // onto the toolbar's Tab stop
    QList<QWidget *> seen{QApplication::focusWidget()};
    std::vector<Stop> walk{*stopOf(QApplication::focusWidget())};
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (seen.contains(now))
            break;
        seen << now;
        const std::optional<Stop> stop = stopOf(now);
        QString chain;
        for (QWidget *w = now; w; w = w->parentWidget())
            chain += QString::fromLatin1(w->metaObject()->className()) + "/" + w->objectName() + " < ";
        QStringList before;
        for (const Stop &s : walk)
            before << s.name;
        ASSERT_TRUE(stop) << "a stop of no control: " << chain.toStdString() << " after " << before.join(' ').toStdString();
        walk.push_back(*stop);
    }
    QStringList names;
    for (const Stop &s : walk)
        names << s.name;
    EXPECT_EQ(names.first(), "tlbr");
    EXPECT_EQ(names.last(), "cmdColor") << names.join(' ').toStdString();
    EXPECT_EQ(names.count("tlbr"), 1);
    // Half a text box's height apart counts as one row.
    const int sameRow = f.txtFind.widget()->height() / 2;
    for (size_t i = 1; i < walk.size(); ++i) {
        const Stop &a = walk[i - 1];
        const Stop &b = walk[i];
        SCOPED_TRACE(QString(a.name + " -> " + b.name).toStdString());
        if (std::abs(b.place.top() - a.place.top()) <= sameRow)
            EXPECT_GT(b.place.left(), a.place.left());
        else
            EXPECT_GT(b.place.top(), a.place.top());
    }
}

// The kind buttons answer Space as a click does: "Forms" lists the forms only.
TEST_F(NavigatorLists, AKindButtonWorksFromTheKeyboard)
{
    showAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.axForms.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QStringList combo;
    for (int i = 0; i < f.lbxComp->ListCount(); ++i)
        combo << f.lbxComp->List(i);
    EXPECT_EQ(combo, (QStringList{" Project Globals", "frmMain"}));
    EXPECT_EQ(QApplication::focusWidget(), f.axForms.widget()) << "the keys stay on the kind buttons";
    EXPECT_EQ(f.Label1.Caption(), "Filtered") << "forms only";

    f.axAllComp.SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(f.lbxComp->ListCount(), 4);
    EXPECT_EQ(QApplication::focusWidget(), f.axAllComp.widget());
    EXPECT_EQ(f.Label1.Caption(), "Components");
}

// A name typed into the Components box and Enter choose that component, also
// one that a narrowed list leaves out; the narrowed list says what it keeps.
TEST_F(NavigatorLists, TypedComponentNameAndEnterChooseIt)
{
    showAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.txtFind.SetFocus();
    QTest::keyClicks(QApplication::focusWidget(), "frm");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(combo(), QStringList({" Project Globals=0", "frmMain=3"}));
    EXPECT_EQ(f.Label1.Caption(), "Filtered");
    EXPECT_TRUE(f.lbxComp->ToolTipText().contains("\"FRM\"")) << f.lbxComp->ToolTipText().toStdString();

    const auto typeIntoBox = [this](const QString &text) {
        f.lbxComp->SetFocus();
        QWidget *edit = QApplication::focusWidget();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    struct Case {
        const char *typed;
        const char *shown;     // the box's text afterwards
        const char *listed;    // a procedure listed
        int entries;           // entries in the box
    };
    const Case cases[] = {
        {"FRMMAIN", "frmMain", "Private Sub Form_Load()", 2}, // listed, in any case
        {"modMain", "modMain", "Public Sub Main()", 4},       // left out: the whole list again
        {"nowhere", "nowhere", "Public Sub Main()", 4},        // no such component: nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typeIntoBox(QString::fromLatin1(c.typed));
        EXPECT_EQ(f.lbxComp->Text(), c.shown);
        EXPECT_TRUE(procedures().contains(QString::fromLatin1(c.listed))) << procedures().join('|').toStdString();
        EXPECT_EQ(f.lbxComp->ListCount(), c.entries);
    }
    EXPECT_EQ(f.Label1.Caption(), "Components");
    EXPECT_EQ(f.lbxComp->ToolTipText(), "All Components ComboBox");
}

} // namespace
