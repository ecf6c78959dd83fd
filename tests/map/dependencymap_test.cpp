// The dependency analysis: map tree lines of the whole project and of one
// component's neighbourhood, and the build's stop.
#include "mapfixture.h"

#include <map/dependencymap.h>
#include <map/linetarget.h>

using maptest::listed;
using maptest::MapFixture;

namespace {

const QStringList shopMap{
    "Project: Shop",
    "(0!)Class1",
    "Public members",
    "(14!)Other",
    "(4!)Work",
    "Refers",
    "(5!)( Form1 )    [ On  Work  ]  Dim f As Form1",
    "(6!)( Form1 )    [ On  Work  ]  Form1.Show",
    "(11!)( Form1 )    [ On  Work  ]  gF.Total = 1",
    "(8!)( Form10 )    [ On  Work  ]  With Form10",
    "(2!)( Form10 )   Private m As Form10",
    "Uses",
    "(7!)( Form1.DoIt )    [ On  Work  ]  f.DoIt ' run it",
    "(6!)( Form1.Show )    [ On  Work  ]  Form1.Show",
    "(11!)( Form1.Total As Long )    [ On  Work  ]  gF.Total = 1",
    "(9!)( Form10.Refresh )    [ On  Work  ]  .Refresh",
    "(0!)Form1",
    "Public members",
    "(3!)btn As CommandButton",
    "(29!)Caption",
    "(2!)Count As Integer",
    "(5!)DoIt",
    "(-1!)Show",
    "(2!)Total As Long",
    "(-1!)Visible As Boolean",
    "Refers",
    "(26!)( Form10 )    [ On  Form_Load  ]  Form10.Show",
    "Uses",
    "(26!)( Form10.Show )    [ On  Form_Load  ]  Form10.Show",
    "(0!)Form10",
    "Public members",
    "(1!)Refresh",
    "(-1!)Show",
    "(-1!)Visible As Boolean",
    "(0!)UC1",
    "(0!)Used in Form1 : Stat1 As UC1",
    "(0!)Used in Form1 : Stat2 As UC1",
    "Refers",
    "(2!)( Form1 )    [ On  Blink  ]  Form1.Total",
    "Uses",
    "(2!)( Form1.Total As Long )    [ On  Blink  ]  Form1.Total",
};

} // namespace

class DependencyMapTest : public MapFixture {
};

TEST_F(DependencyMapTest, WholeProjectMap)
{
    loadShop();
    const map::DependencyMap m = map::buildDependencyMap(components(), QString());
    EXPECT_TRUE(m.completed);
    EXPECT_EQ(m.sCmp, QString());
    EXPECT_EQ(listed(m.lines), shopMap);
    // Levels and folding of the first block.
    EXPECT_EQ(m.lines[0], (map::TreeLine{QChar(3) + QStringLiteral("Project: Shop"), 33, false}));
    EXPECT_EQ(m.lines[1], (map::TreeLine{QChar(3) + QStringLiteral("(0!)") + QChar(2) + "Class1", 34, false}));
    EXPECT_EQ(m.lines[2], (map::TreeLine{"Public members", 35, true}));
    EXPECT_EQ(m.lines[3].level, 36);
    EXPECT_EQ(m.lines[35], (map::TreeLine{QChar(3) + QStringLiteral("(0!)") + QChar(2)
                                              + "Used in Form1 : Stat1 As UC1", 35, true}));
}

TEST_F(DependencyMapTest, OneComponentsNeighbourhood)
{
    loadShop();
    const map::DependencyMap m = map::buildDependencyMap(components(), QStringLiteral("Form10"));
    ASSERT_TRUE(m.completed);
    // Form1 and Class1 refer to Form10; the second pass adds what they refer to
    // among themselves; the user control is placed nowhere on Form10.
    EXPECT_EQ(m.sCmp, QStringLiteral("Form1,Class1,Class1,Form10,"));
    const QStringList lines = listed(m.lines);
    EXPECT_FALSE(lines.contains(QStringLiteral("(0!)UC1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("(26!)( Form10 )    [ On  Form_Load  ]  Form10.Show")));
    EXPECT_EQ(lines.count(QStringLiteral("(26!)( Form10 )    [ On  Form_Load  ]  Form10.Show")), 1)
        << "a reference found by both passes is listed once";
    EXPECT_TRUE(lines.contains(QStringLiteral("(9!)( Form10.Refresh )    [ On  Work  ]  .Refresh")));
    EXPECT_TRUE(lines.contains(QStringLiteral("(5!)( Form1 )    [ On  Work  ]  Dim f As Form1")));

    const map::DependencyMap onForm1 = map::buildDependencyMap(components(), QStringLiteral("Form1"));
    const QStringList form1Lines = listed(onForm1.lines);
    const int uc = int(form1Lines.indexOf(QStringLiteral("(0!)UC1")));
    ASSERT_GT(uc, 0) << "UC1 is placed on Form1";
    EXPECT_EQ(form1Lines[uc + 1], QStringLiteral("(0!)Used in Form1 : Stat1 As UC1"));
    EXPECT_EQ(form1Lines[uc + 2], QStringLiteral("(0!)Used in Form1 : Stat2 As UC1"));
}

TEST_F(DependencyMapTest, PublicLinesThatAreNoMembers)
{
    dir.write(QStringLiteral("Store.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("Store")) + QStringList{
        "Public Const Rate As Long = 5",            // "=": not listed
        "Public Event Changed()",                    // event
        "Public Enum Kinds",                         // no " As "
        "End Enum",
        "Public mySub As Long",                      // a variable, not a Sub
        "Public a As Long, b As String ' two",       // two entries
        "'Public Hidden As Long",                    // comment
        "Public Function F(Optional x = 1) As Long", // "=": not listed
        "End Function",
        "Public Property Get P() As Long",
        "End Property",
        "Public Property Let P(v As Long)",
        "End Property",
    }));
    load({"Type=Exe", "Class=Store; Store.cls", "Name=\"P\""});
    const QStringList lines = listed(map::buildDependencyMap(components(), QString()).lines);
    EXPECT_EQ(lines, (QStringList{"Project: P", "(0!)Store", "Public members", "(6!)a As Long",
                                  "(6!)b As String", "(5!)mySub As Long", "(10!)P", "(12!)P"}));
}

TEST_F(DependencyMapTest, ReferencesNeverStandWithoutTheirHeader)
{
    // A data environment is left out of pass 1 but its code still refers to Form1;
    // a component without a code module is skipped.
    dir.write(QStringLiteral("Form1.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("Form1"))
                                                         + QStringList{"Public Sub Go()", "End Sub"}));
    dir.write(QStringLiteral("DE1.dsr"), maptest::crlf({
        "VERSION 5.00", "Begin {C0E45035-5775-11D0-B388-00A0C9055D8E} DE1", "End",
        "Attribute VB_Name = \"DE1\"", "Attribute VB_GlobalNameSpace = False",
        "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = True",
        "Attribute VB_Exposed = False", "Sub X()", "    Form1.Go", "End Sub"}));
    dir.write(QStringLiteral("Res.res"), "binary");
    load({"Type=Exe", "Form=Form1.frm", "Designer=DE1.dsr", "ResFile32=\"Res.res\"", "Name=\"D\""});
    const map::DependencyMap m = map::buildDependencyMap(components(), QString());
    ASSERT_TRUE(m.completed);
    const QStringList lines = listed(m.lines);
    const int de = int(lines.indexOf(QStringLiteral("(0!)DE1")));
    ASSERT_GT(de, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[de + 1], QStringLiteral("Refers"));
}

TEST_F(DependencyMapTest, UsedInWithinCodeIsNoPlacement)
{
    dir.write(QStringLiteral("Form1.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("Form1"))
                                                         + QStringList{"Public Sub Go()", "End Sub"}));
    dir.write(QStringLiteral("C.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("C"))
                                                     + QStringList{"Sub S()", "    Form1.Go: Debug.Print \"Used in \"", "End Sub"}));
    load({"Type=Exe", "Form=Form1.frm", "Class=C; C.cls", "Name=\"U\""});
    const map::DependencyMap m = map::buildDependencyMap(components(), QString());
    for (const map::TreeLine &line : m.lines) {
        if (line.text.contains(QStringLiteral("Debug.Print"))) {
            EXPECT_EQ(line.level, 36) << line.text.toStdString();
        }
    }
}

TEST_F(DependencyMapTest, StoppingTheBuildLeavesNoMap)
{
    loadShop();
    int polls = 0;
    QStringList shown;
    map::DependencyHooks hooks;
    hooks.progress = [&](const QString &text) { shown << text; };
    hooks.keepGoing = [&] { return ++polls < 20; };
    const map::DependencyMap m = map::buildDependencyMap(components(), QString(), hooks);
    EXPECT_FALSE(m.completed);
    EXPECT_TRUE(m.lines.empty());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Form1"));
}

TEST_F(DependencyMapTest, MapLinesNameTheComponentAndLineToJumpTo)
{
    auto at = [](const QString &text) { return int(shopMap.indexOf(text)) + 1; };
    auto list = [](int i) { return shopMap.value(i - 1); };
    struct Case { const char *what; QString line; map::JumpKind kind; QString component; int number; QString code; };
    const Case cases[] = {
        {"use", "(7!)( Form1.DoIt )    [ On  Work  ]  f.DoIt ' run it", map::JumpKind::Code, "Class1", 7, "f.DoIt ' run it"},
        {"reference outside a procedure", "(2!)( Form10 )   Private m As Form10", map::JumpKind::Code, "Class1", 2, "Private m As Form10"},
        {"member of the block after the placements", "(2!)( Form1 )    [ On  Blink  ]  Form1.Total", map::JumpKind::Code, "UC1", 2, "Form1.Total"},
        {"member", "(5!)DoIt", map::JumpKind::Code, "Form1", 5, "DoIt"},
        {"form member", "(-1!)Visible As Boolean", map::JumpKind::None, "", 0, ""},
        {"header", "(0!)Form10", map::JumpKind::None, "", 0, ""},
        {"group", "Refers", map::JumpKind::Caller, "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const map::TreeJump jump = map::jumpOfTreeLine(list, at(c.line));
        EXPECT_EQ(jump.kind, c.kind);
        EXPECT_EQ(jump.component, c.component);
        EXPECT_EQ(jump.line, c.number);
        EXPECT_EQ(jump.code, c.code);
    }
    EXPECT_EQ(map::jumpOfTreeLine(list, 1).kind, map::JumpKind::None) << "the title";
}

// A component named only in comments and string literals is neither referred
// to nor used; a declaration in a comment declares nothing.
TEST_F(DependencyMapTest, MentionsInCommentsAndLiteralsAreNoUses)
{
    dir.write(QStringLiteral("Form1.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("Form1"))
                                                         + QStringList{"Public Sub Go()", "End Sub"}));
    dir.write(QStringLiteral("C.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("C")) + QStringList{
        "Sub S()",                                   // 1
        "    ' Form1.Go runs from elsewhere",        // 2
        "    MsgBox \"Open Form1, then Form1.Go\"",  // 3
        "    Rem Form1.Go",                          // 4
        "    x = 1: rem Form1.Go",                   // 5
        "    y = 2 ' carried on _",                  // 6
        "        Form1.Go",                          // 7
        "    s = \"it's\": Form1.Go ' the real use", // 8
        "End Sub",                                   // 9
        "Sub Other()",                               // 10
        "    ' Dim g As Form1",                      // 11
        "    g.Go",                                  // 12
        "End Sub",                                   // 13
    }));
    load({"Type=Exe", "Form=Form1.frm", "Class=C; C.cls", "Name=\"M\""});
    const QStringList lines = listed(map::buildDependencyMap(components(), QString()).lines);
    EXPECT_EQ(lines, (QStringList{
        "Project: M",
        "(0!)C",
        "Refers",
        "(8!)( Form1 )    [ On  S  ]  s = \"it's\": Form1.Go ' the real use",
        "Uses",
        "(8!)( Form1.Go )    [ On  S  ]  s = \"it's\": Form1.Go ' the real use",
        "(0!)Form1",
        "Public members",
        "(1!)Go",
        "(-1!)Show",
        "(-1!)Visible As Boolean",
    })) << lines.join(u'\n').toStdString();
}

namespace {

// The lines of one component's block of the map, its header included.
QStringList blockOf(const QStringList &lines, const QString &component)
{
    const qsizetype start = lines.indexOf(QStringLiteral("(0!)") + component);
    if (start < 0)
        return {};
    qsizetype end = start + 1;
    while (end < lines.size() && !lines[end].startsWith(QStringLiteral("(0!)")))
        ++end;
    return lines.mid(start, end - start);
}

} // namespace

// A member is used where "." & member stands as a whole word (Clear is not
// ClearKeys); a component is referred to by its whole name; a Global of a
// standard module reaches its class as a Public one does.
TEST_F(DependencyMapTest, MembersThatBeginAlikeAndGlobals)
{
    loadEditor();
    const map::DependencyMap m = map::buildDependencyMap(components(), QString());
    ASSERT_TRUE(m.completed);
    const QStringList lines = listed(m.lines);
    EXPECT_EQ(blockOf(lines, QStringLiteral("cEditor")), (QStringList{
        "(0!)cEditor",
        "Public members",
        "(20!)Bounds",
        "(23!)Counts",
        "(14!)DropMark",
        "(4!)GetCurrentLine",
        "(7!)GetLineText",
        "(30!)Keys",
        "(9!)MarkLine",
        "(17!)NextLine",
        "(11!)ShowLine",
        "Refers",
        "(2!)( cDirect )   Private Direct As cDirect",
        "Uses",
        "(34!)( cDirect.Clear )    [ On  Keys  ]  Direct.Clear",
        "(5!)( cDirect.GetLine )    [ On  GetCurrentLine  ]  GetCurrentLine = Direct.GetLine(0)",
        "(35!)( cDirect.GetLine )    [ On  Keys  ]  Direct.SetSel 0, n: x = -Direct.GetLine(1)",
        "(33!)( cDirect.GetLineCount )    [ On  Keys  ]  n = Direct.GetLineCount",
        "(35!)( cDirect.SetSel )    [ On  Keys  ]  Direct.SetSel 0, n: x = -Direct.GetLine(1)",
    })) << lines.join(u'\n').toStdString();
    EXPECT_EQ(blockOf(lines, QStringLiteral("frmMain")), (QStringList{
        "(0!)frmMain",
        "Public members",
        "(-1!)Show",
        "(-1!)Visible As Boolean",
        "Refers",
        "(4!)( cDatabase )    [ On  Form_Load  ]  Caption = gTitle & gDb.Rows",
        "(3!)( cDatabase )    [ On  Form_Load  ]  gDb.Query \"SELECT 1\"",
        "(5!)( cDatabase )    [ On  Form_Load  ]  If gDb.Rows > 0 Then gDb.Query \"x\"",
        "(6!)( cList )    [ On  Form_Load  ]  Dim sTmp As cList",
        "(7!)( cList )    [ On  Form_Load  ]  Set sTmp = New cList",
        "Uses",
        "(3!)( cDatabase.Query )    [ On  Form_Load  ]  gDb.Query \"SELECT 1\"",
        "(5!)( cDatabase.Query )    [ On  Form_Load  ]  If gDb.Rows > 0 Then gDb.Query \"x\"",
        "(4!)( cDatabase.Rows )    [ On  Form_Load  ]  Caption = gTitle & gDb.Rows",
        "(5!)( cDatabase.Rows )    [ On  Form_Load  ]  If gDb.Rows > 0 Then gDb.Query \"x\"",
        "(8!)( cList.Add )    [ On  Form_Load  ]  sTmp.Add \"x\"",
    }));
}

// Every ".member" of a line counts, names are read in any letter case, and an
// element of an array of forms is a use of the form.
TEST_F(DependencyMapTest, EveryMemberOfALineInAnyCase)
{
    loadViewer();
    const map::DependencyMap m = map::buildDependencyMap(components(), QString());
    ASSERT_TRUE(m.completed);
    const QStringList lines = listed(m.lines);
    const QStringList block = blockOf(lines, QStringLiteral("frmBrowser"));
    const QStringList uses = block.mid(block.indexOf(QStringLiteral("Uses")) + 1);
    EXPECT_EQ(uses, (QStringList{
        "(17!)( cOptions.ShowTextEditor As Boolean )    [ On  mnuView_Click  ]  PMenu.ShowTextEditor = xOptions.ShowTextEditor",
        "(20!)( frmAbout.Show )    [ On  mnuAbout_Click  ]  frmAbout.show vbModal",
        "(22!)( frmGoto.Show )    [ On  mnuAbout_Click  ]  .show",
        "(10!)( frmViewer.LoadVBP )    [ On  mnuOpen_Click  ]  moForms(mChildCount).LoadVBP \"a.vbp\"",
        "(24!)( frmViewer.pResize )    [ On  mnuAbout_Click  ]  frmviewer.pResize",
        "(16!)( frmViewer.pResize )    [ On  mnuView_Click  ]  xF.pResize",
        "(17!)( frmViewer.ShowTextEditor )    [ On  mnuView_Click  ]  PMenu.ShowTextEditor = xOptions.ShowTextEditor",
    })) << block.join(u'\n').toStdString();
    EXPECT_TRUE(block.contains(QStringLiteral("(24!)( frmViewer )    [ On  mnuAbout_Click  ]  frmviewer.pResize")))
        << "a name in another case refers to its component";
}

// A module's public array of forms and its plain public variable of a form:
// their uses are uses of the form, and every line naming them refers to it,
// in the whole project's map and in the form's own neighbourhood.
TEST_F(DependencyMapTest, PublicArraysAndVariablesOfAForm)
{
    loadDocs();
    const QStringList mainBlock{
        "(0!)frmMain",
        "Public members",
        "(-1!)Show",
        "(-1!)Visible As Boolean",
        "Refers",
        "(6!)( frmDoc )    [ On  mnuFileNew_Click  ]  Document(dnum).Changed = False",
        "(7!)( frmDoc )    [ On  mnuFileNew_Click  ]  Document(dnum).Show",
        "(5!)( frmDoc )    [ On  mnuFileNew_Click  ]  ReDim Preserve Document(dnum)",
        "(11!)( frmDoc )    [ On  mnuOpt_Click  ]  Document(dnum).SetCheck Index",
        "(12!)( frmDoc )    [ On  mnuOpt_Click  ]  Document(dnum).SetCheck Index: Document(dnum).Changed = True",
        "Uses",
        "(6!)( frmDoc.Changed As Boolean )    [ On  mnuFileNew_Click  ]  Document(dnum).Changed = False",
        "(12!)( frmDoc.Changed As Boolean )    [ On  mnuOpt_Click  ]  Document(dnum).SetCheck Index: Document(dnum).Changed = True",
        "(11!)( frmDoc.SetCheck )    [ On  mnuOpt_Click  ]  Document(dnum).SetCheck Index",
        "(12!)( frmDoc.SetCheck )    [ On  mnuOpt_Click  ]  Document(dnum).SetCheck Index: Document(dnum).Changed = True",
        "(7!)( frmDoc.Show )    [ On  mnuFileNew_Click  ]  Document(dnum).Show",
    };
    const QStringList printerBlock{
        "(0!)cPrinter",
        "Public members",
        "(2!)PrintIt",
        "Refers",
        "(4!)( frmDoc )    [ On  PrintIt  ]  gDoc.SetCheck 0",
        "(3!)( frmDoc )    [ On  PrintIt  ]  If gDoc.Changed Then Exit Sub",
        "Uses",
        "(3!)( frmDoc.Changed As Boolean )    [ On  PrintIt  ]  If gDoc.Changed Then Exit Sub",
        "(4!)( frmDoc.SetCheck )    [ On  PrintIt  ]  gDoc.SetCheck 0",
    };
    for (const QString &single : {QString(), QStringLiteral("frmDoc")}) {
        SCOPED_TRACE(single.isEmpty() ? "whole project" : "frmDoc's neighbourhood");
        const map::DependencyMap m = map::buildDependencyMap(components(), single);
        ASSERT_TRUE(m.completed);
        const QStringList lines = listed(m.lines);
        EXPECT_EQ(blockOf(lines, QStringLiteral("frmMain")), mainBlock) << lines.join(u'\n').toStdString();
        EXPECT_EQ(blockOf(lines, QStringLiteral("cPrinter")), printerBlock) << lines.join(u'\n').toStdString();
    }
}

namespace {

// The reference lines of a map ("(n!)( X )   code"), in the map's order.
QStringList referencesOf(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        if (line.startsWith(u'(') && line.contains(QStringLiteral("!)( ")))
            out << line;
    }
    return out;
}

} // namespace

// One component's map takes in only what names that component by its whole
// name: a module Common beside a class CommonDialog, a class LvwListItem
// beside its collection LvwListItems.
TEST_F(DependencyMapTest, OneComponentsMapKeepsToItsWholeName)
{
    dir.write(QStringLiteral("Common.bas"), maptest::crlf({
        "Attribute VB_Name = \"Common\"",
        "Option Explicit",
        "Public Function ComCtlsVersion() As Long",
        "End Function",
    }));
    dir.write(QStringLiteral("CommonDialog.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("CommonDialog")) + QStringList{
        "Option Explicit",                        // 1
        "Public FileName As String",              // 2
        "Public Function ShowOpen() As Boolean",  // 3
        "End Function",                           // 4
    }));
    dir.write(QStringLiteral("LvwListItem.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("LvwListItem")) + QStringList{
        "Option Explicit",            // 1
        "Public Text As String",      // 2
    }));
    dir.write(QStringLiteral("LvwListItems.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("LvwListItems")) + QStringList{
        "Option Explicit",                           // 1
        "Public Function Add() As LvwListItem",      // 2
        "    Set Add = New LvwListItem",             // 3
        "End Function",                              // 4
        "Public Property Get Count() As Long",       // 5
        "End Property",                              // 6
    }));
    dir.write(QStringLiteral("frmMain.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("frmMain")) + QStringList{
        "Option Explicit",                      // 1
        "Private Sub cmdOpen_Click()",          // 2
        "    Dim Dlg As New CommonDialog",      // 3
        "    Dlg.ShowOpen",                     // 4
        "    Dim Items As LvwListItems",        // 5
        "    n = Items.Count",                  // 6
        "End Sub",                              // 7
        "Private Sub Form_Load()",              // 8
        "    n = ComCtlsVersion()",             // 9
        "End Sub",                              // 10
    }));
    dir.write(QStringLiteral("frmItem.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("frmItem")) + QStringList{
        "Option Explicit",                      // 1
        "Private Item As LvwListItem",          // 2
        "Private Sub Form_Load()",              // 3
        "    Item.Text = \"x\"",                // 4
        "End Sub",                              // 5
    }));
    load({"Type=Exe", "Module=Common; Common.bas", "Class=CommonDialog; CommonDialog.cls",
          "Class=LvwListItem; LvwListItem.cls", "Class=LvwListItems; LvwListItems.cls", "Form=frmMain.frm",
          "Form=frmItem.frm", "Name=\"CCR\""},
         QStringLiteral("CCR.vbp"));
    struct Case { const char *single; QString sCmp; QStringList references; };
    const Case cases[] = {
        // A standard module is never scanned and has no members the others can name.
        {"Common", "Common,", {}},
        {"LvwListItem", "LvwListItems,LvwListItems,frmItem,LvwListItem,", {
            "(2!)( LvwListItem )   Private Item As LvwListItem",
            "(4!)( LvwListItem.Text As String )    [ On  Form_Load  ]  Item.Text = \"x\"",
            "(2!)( LvwListItem )    [ On  Add  ]  Public Function Add() As LvwListItem",
            "(3!)( LvwListItem )    [ On  Add  ]  Set Add = New LvwListItem",
        }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.single);
        const map::DependencyMap m = map::buildDependencyMap(components(), QString::fromLatin1(c.single));
        ASSERT_TRUE(m.completed);
        const QStringList lines = listed(m.lines);
        EXPECT_EQ(m.sCmp, c.sCmp);
        EXPECT_EQ(referencesOf(lines), c.references) << lines.join(u'\n').toStdString();
    }
}
