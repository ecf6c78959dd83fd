// The members and uses report: public lines, placements, uses by name,
// through variables and a module's global, and the project's files.
#include "mapfixture.h"

#include <map/membersreport.h>

using maptest::listed;
using maptest::MapFixture;

class MembersReportTest : public MapFixture {
};

TEST_F(MembersReportTest, FormReportWithPublicLinesUsesAndFiles)
{
    loadShop();
    map::ReportRequest request{QStringLiteral("Form1"), 1, QStringLiteral("Helper"), true, true};
    const map::TreeLines lines = map::membersReport(components(), request);
    QStringList want{
        "",
        "=====  Public \"Form1\" Members  =====",
        "(2)Form1 : Public Total As Long, Count As Integer",
        "(3)Form1 : Public WithEvents btn As CommandButton",
        "(5)Form1 : Public Sub DoIt()",
        "(29)Form1 : Public Property Get Caption() As String",
        "",
        "===== Uses \"Form1\" =====",
        "(1)Module1 : Public gF As Form1",
        "",
        "===== Uses \"Form1\" =====",
        "(11)Class1 :     gF.Total = 1 ",   // the global, at the start of the component
        "(5)Class1 :     Dim f As Form1",
        "(7)Class1 :     f.DoIt '",          // the variable, right after its declaration
        "(15)Class1 :     f.DoIt ",
        "(6)Class1 :     Form1.Show",
        "",
        "===== Uses \"Form1\" =====",
        "(2)UC1 :     Form1.Total",
        "",
        "",
        "=====  Project: " + dir.file("Shop.vbp"),
        "",
    };
    const QStringList files{"Form1.frm", "Form10.frm", "Class1.cls", "Module1.bas", "UC1.ctl", "readme.txt"};
    const QStringList names{"Form1", "Form10", "Class1", "Module1", "UC1", "readme.txt"};
    for (int k = 0; k < files.size(); ++k)
        want << "====  Module " + names[k] + "  =====" << QStringLiteral("(%1)File:  ").arg(k + 1) + dir.file(files[k]);
    EXPECT_EQ(listed(lines), want);
    EXPECT_EQ(lines[2].level, 34);
    EXPECT_EQ(lines[21].level, 33) << "project heading";
    EXPECT_EQ(lines[23].level, 36) << "module heading";
    for (const map::TreeLine &line : lines)
        EXPECT_FALSE(line.hidden);
}

TEST_F(MembersReportTest, UserControlPlacementsAndShortNames)
{
    loadShop();
    map::ReportRequest request{QStringLiteral("UC1"), 5, QString(), false, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"UC1\" Members  =====", "",
                           "===== Uses \"UC1\" =====", "Form1 : Stat1 As UC1", "Form1 : Stat2 As UC1"}));
    request.component = QStringLiteral("U");
    EXPECT_TRUE(map::membersReport(components(), request).empty());
}

TEST_F(MembersReportTest, NameBoundariesAndVariablesDeclaredAnew)
{
    dir.write(QStringLiteral("Acct.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("Acct"))
                                                        + QStringList{"Public Count As Long ' how many", "' Public in a comment"}));
    dir.write(QStringLiteral("F.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("F")) + QStringList{
        "Sub S()",                 // 1
        "    X = Acct.Count",      // 2 listed
        "    X = (Acct.Count)",    // 3 listed: a whole word, whatever stands around it
        "    X = Acct(1)",         // 4 listed
        "    acct.Count",          // 5 listed: VB reads names in any case
        "    AcctX = Acct.Count",  // 6 listed: AcctX is another name, Acct.Count a use
        "    Dim v As Acct",       // 7 listed, v followed
        "    v.Refresh",           // 8 listed
        "    Dim v As Other",      // 9 declared anew: following stops
        "    v.Refresh",           // 10 not listed
        "End Sub"}));
    load({"Type=Exe", "Class=Acct; Acct.cls", "Form=F.frm", "Name=\"A\""});
    map::ReportRequest request{QStringLiteral("Acct"), 1, QString(), true, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"Acct\" Members  =====",
                           "(1)Acct : Public Count As Long '", "", "===== Uses \"Acct\" =====",
                           "(2)F :     X = Acct.Count", "(3)F :     X = (Acct.Count)",
                           "(4)F :     X = Acct(1)", "(5)F :     acct.Count", "(6)F :     AcctX = Acct.Count",
                           "(7)F :     Dim v As Acct", "(8)F :     v.Refresh "}));
}

TEST_F(MembersReportTest, ModuleRootProcedureIsFollowedInOtherComponents)
{
    dir.write(QStringLiteral("Lib.bas"), maptest::crlf({"Attribute VB_Name = \"Lib\"", "Public Sub Beep2()", "End Sub"}));
    dir.write(QStringLiteral("C.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("C")) + QStringList{
        "Sub S()", "    Beep2", "    Beep2: x = 1", "    y = Beep2x", "End Sub"}));
    dir.write(QStringLiteral("Res.res"), "binary");
    load({"Type=Exe", "Module=Lib; Lib.bas", "ResFile32=\"Res.res\"", "Class=C; C.cls", "Name=\"M\""});
    map::ReportRequest request{QStringLiteral("Lib"), 1, QStringLiteral("Beep2"), false, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"Lib\" Members  =====", "", "===== Uses \"Lib\" =====",
                           "(2)C :     Beep2 ", "(3)C :     Beep2: x = 1 "}));
}

TEST_F(MembersReportTest, VariableSetAgainListsNoUseTwice)
{
    dir.write(QStringLiteral("Acct.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("Acct"))
                                                        + QStringList{"Public Count As Long"}));
    dir.write(QStringLiteral("F.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("F")) + QStringList{
        "Option Explicit",         // 1
        "Sub S()",                 // 2
        "    Dim v As Acct",       // 3
        "    Set v = New Acct",    // 4
        "    v.Refresh",           // 5
        "    X = Acct.Count",      // 6
        "    Set v = New Acct",    // 7
        "End Sub"}));
    load({"Type=Exe", "Class=Acct; Acct.cls", "Form=F.frm", "Name=\"A\""});
    map::ReportRequest request{QStringLiteral("Acct"), 1, QString(), false, false};
    // Lines 4 and 7 name Acct: the name scan lists them, following v does not.
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"Acct\" Members  =====", "", "===== Uses \"Acct\" =====",
                           "(3)F :     Dim v As Acct", "(5)F :     v.Refresh ", "(4)F :     Set v = New Acct",
                           "(6)F :     X = Acct.Count", "(7)F :     Set v = New Acct"}));
}

// Comments are Rem statements too, and an apostrophe inside a string literal
// starts none; a name inside a literal is no use.
TEST_F(MembersReportTest, CommentsAndLiteralsAsVbReadsThem)
{
    dir.write(QStringLiteral("Acct.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("Acct")) + QStringList{
        "Public Const Greeting As String = \"it's Acct\"", // 1 listed whole
        "Rem Public Hidden As Long",                         // 2 not: a Rem comment
        "Public Count As Long: Rem how many",                // 3 listed without its Rem
    }));
    dir.write(QStringLiteral("F.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("F")) + QStringList{
        "Sub S()",                          // 1
        "    MsgBox \"see Acct.Count\"",    // 2 not: in a literal
        "    Rem Acct.Count",               // 3 not: a Rem comment
        "    x = 1 ' note _",               // 4
        "        Acct.Count",               // 5 not: the comment carried on
        "    s = \"it's\": X = Acct.Count", // 6 listed: the apostrophe is in a literal
        "End Sub"}));
    load({"Type=Exe", "Class=Acct; Acct.cls", "Form=F.frm", "Name=\"A\""});
    map::ReportRequest request{QStringLiteral("Acct"), 1, QString(), true, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"Acct\" Members  =====",
                           "(1)Acct : Public Const Greeting As String = \"it's Acct\"",
                           "(3)Acct : Public Count As Long: ", "", "===== Uses \"Acct\" =====",
                           "(6)F :     s = \"it's\": X = Acct.Count"}));
}

// A variable declared inside a module's procedure is no global: the form's
// own variable of that name is followed once, from its declaration. Global
// lines of a module are public lines.
TEST_F(MembersReportTest, LocalVariablesOfModulesAndGlobals)
{
    loadEditor();
    map::ReportRequest request{QStringLiteral("cList"), 6, QString(), false, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"cList\" Members  =====", "", "===== Uses \"cList\" =====",
                           "(7)modMain :     Dim sTmp As cList", "(9)modMain :     sTmp.Add APP_NAME ",
                           "(8)modMain :     Set sTmp = New cList", "", "===== Uses \"cList\" =====",
                           "(6)frmMain :     Dim sTmp As cList", "(8)frmMain :     sTmp.Add \"x\" ",
                           "(7)frmMain :     Set sTmp = New cList"}));
    request = {QStringLiteral("modMain"), 4, QStringLiteral("Main"), true, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"modMain\" Members  =====",
                           "(2)modMain : Global gDb As New cDatabase",
                           "(3)modMain : Global Const APP_NAME = \"Ed\"", "(4)modMain : Global gTitle As String",
                           "(6)modMain : Public Sub Main()"}));
}

// A followed variable is used where it stands as a whole word, not as another
// object's member; a type that only begins with A declares no variable of A.
TEST_F(MembersReportTest, FollowedNamesAsWholeWords)
{
    dir.write(QStringLiteral("Acct.cls"), maptest::crlf(maptest::classHeader(QStringLiteral("Acct"))
                                                        + QStringList{"Public Count As Long"}));
    dir.write(QStringLiteral("F.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("F")) + QStringList{
        "Sub S()",                               // 1
        "    Dim v As Acct",                     // 2 listed, v followed
        "    Call Show(v)",                      // 3 listed: an argument
        "    n = vCount",                        // 4 not: a longer name
        "    n = x.v",                           // 5 not: x's member
        "    n = Nv + v",                        // 6 listed
        "    Dim w As AcctList: x = Acct.Count", // 7 listed; w is no Acct
        "    w.Refresh",                         // 8 not
        "End Sub"}));
    load({"Type=Exe", "Class=Acct; Acct.cls", "Form=F.frm", "Name=\"A\""});
    map::ReportRequest request{QStringLiteral("Acct"), 1, QString(), false, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"Acct\" Members  =====", "", "===== Uses \"Acct\" =====",
                           "(2)F :     Dim v As Acct", "(3)F :     Call Show(v) ", "(6)F :     n = Nv + v ",
                           "(7)F :     Dim w As AcctList: x = Acct.Count"}));
}

// More Info on a form of a code browser: an array of the form is followed
// under its name without the bounds, a line setting a variable with New
// stands once, and a name in another case is a use.
TEST_F(MembersReportTest, ArraysOfFormsAndNamesInAnyCase)
{
    loadViewer();
    map::ReportRequest request{QStringLiteral("frmViewer"), 2, QStringLiteral("pResize"), false, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"frmViewer\" Members  =====", "", "===== Uses \"frmViewer\" =====",
                           "(2)frmBrowser : Private moForms() As frmViewer",
                           "(8)frmBrowser :     ReDim Preserve moForms(mChildCount) ",
                           "(10)frmBrowser :     moForms(mChildCount).LoadVBP \"a.vbp\" ",
                           "(9)frmBrowser :     Set moForms(mChildCount) = New frmViewer",
                           "(13)frmBrowser :     Dim PMenu As frmViewer",
                           "(17)frmBrowser :     PMenu.ShowTextEditor = xOptions.ShowTextEditor ",
                           "(14)frmBrowser :     Dim xF As frmViewer",
                           "(16)frmBrowser :     xF.pResize ",
                           "(15)frmBrowser :     Set xF = New frmViewer",
                           "(24)frmBrowser :     frmviewer.pResize"}));
}

// An MDI form keeps its children in an array and sets one through a local
// variable: the line naming both tracked names is listed once.
TEST_F(MembersReportTest, LineWithTwoTrackedNamesStandsOnce)
{
    dir.write(QStringLiteral("frmViewer.frm"), maptest::crlf(maptest::formHeader(QStringLiteral("frmViewer"))
                                                             + QStringList{"Public Sub pResize()", "End Sub"}));
    QStringList mdi{"VERSION 5.00", "Begin VB.MDIForm mdiMain", "   BackColor       =   &H8000000C&",
                    "   Caption         =   \"Code Viewer\"", "   ClientHeight    =   6600",
                    "   Begin VB.Menu mnuFile", "      Caption         =   \"&File\"", "   End", "End",
                    "Attribute VB_Name = \"mdiMain\"", "Attribute VB_GlobalNameSpace = False",
                    "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True",
                    "Attribute VB_Exposed = False"};
    mdi << QStringList{
        "Option Explicit",                              // 1
        "Private moForms() As frmViewer",               // 2
        "Private mChildCount As Long",                  // 3
        "Private Sub mnuFile_Click()",                  // 4
        "    Dim xF As frmViewer",                      // 5
        "    Set xF = New frmViewer",                   // 6
        "    mChildCount = mChildCount + 1",            // 7
        "    ReDim Preserve moForms(mChildCount)",      // 8
        "    Set moForms(mChildCount) = xF",            // 9 both names
        "    xF.pResize: moForms(1).pResize",           // 10 both names again
        "End Sub"};
    dir.write(QStringLiteral("mdiMain.frm"), maptest::crlf(mdi));
    load({"Type=Exe", "Form=mdiMain.frm", "Form=frmViewer.frm", "Name=\"CodeViewer\""},
         QStringLiteral("codeviewer.vbp"));
    map::ReportRequest request{QStringLiteral("frmViewer"), 2, QStringLiteral("pResize"), false, false};
    EXPECT_EQ(listed(map::membersReport(components(), request)),
              (QStringList{"", "=====  Public \"frmViewer\" Members  =====", "", "===== Uses \"frmViewer\" =====",
                           "(2)mdiMain : Private moForms() As frmViewer",
                           "(8)mdiMain :     ReDim Preserve moForms(mChildCount) ",
                           "(9)mdiMain :     Set moForms(mChildCount) = xF ",
                           "(10)mdiMain :     xF.pResize: moForms(1).pResize ",
                           "(5)mdiMain :     Dim xF As frmViewer",
                           "(6)mdiMain :     Set xF = New frmViewer"}));
}
