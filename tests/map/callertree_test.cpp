// The caller tree: who calls a procedure inside its own module, level by level.
#include "mapfixture.h"

#include <map/callertree.h>
#include <map/linetarget.h>

#include <vbide/codemodule.h>

using map::CallerTree;
using map::ExtractProcName;
using maptest::MapFixture;

TEST(ExtractProcName, TakesTheNameOfSubAndFunctionLines)
{
    struct Case { const char *what; QString line; QString want; };
    const Case cases[] = {
        {"sub", " Private Sub Run()", "Run"},
        {"function", "Public Function Price(ByVal n As Long) As Long", "Price"},
        {"navigator caption", " Sub Command1_Click()", "Command1_Click"},
        {"property", " Public Property Get Caption() As String", ""},
        {"no parenthesis", " Dim Sub x", ""},
        {"search result caption", "    < Search Result >", ""},
        {"too short", "Sub(", ""},
        {"sub before function", "Sub Function A()", "Function A"},
        {"lower-case keyword", "sub run()", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExtractProcName(c.line), c.want);
    }
}

class CallerTreeTest : public MapFixture {
protected:
    const vbide::CodeModule *form1()
    {
        loadShop();
        return components().Item(QStringLiteral("Form1"))->CodeModule();
    }
};

TEST_F(CallerTreeTest, TwoLevelsOfCallersInTreeOrder)
{
    CallerTree tree;
    tree.build(form1(), QStringLiteral("Helper"), 2);
    // Helper calls itself (not listed), obj.Helper is no call, Run calls it
    // once, Form_Load through "Helper(2)"; Command1_Click calls Run three times.
    const map::WorkList want{{"000  Run", 10}, {"000000  DoIt", 6},
                             {"000001  Command1_Click", 18}, {"001  Form_Load", 25}};
    EXPECT_EQ(tree.entries(), want);
    const map::TreeLines lines{{"Helper", 33, false}, {"Run", 34, false}, {"DoIt", 35, true},
                               {"Command1_Click", 35, true}, {"Form_Load", 34, false}};
    EXPECT_EQ(tree.lines(QStringLiteral("Helper")), lines);
    EXPECT_EQ(tree.lineOf(QStringLiteral("Command1_Click")), 18);
    EXPECT_EQ(tree.lineOf(QStringLiteral("Helper")), 0);
}

TEST_F(CallerTreeTest, NineLevelsFollowEveryCaller)
{
    CallerTree tree;
    tree.build(form1(), QStringLiteral("Helper"), 9);
    EXPECT_EQ(maptest::listed(tree.lines(QStringLiteral("Helper"))),
              (QStringList{"Helper", "Run", "DoIt", "Command1_Click", "Command1_Click", "Form_Load"}));
    EXPECT_EQ(tree.entries()[2].text, QStringLiteral("000000000  Command1_Click"));
    EXPECT_EQ(tree.entries()[2].data, 20);
}

TEST_F(CallerTreeTest, PropertyRootAndMissingModuleGiveNoCallers)
{
    CallerTree tree;
    tree.build(form1(), ExtractProcName(QStringLiteral(" Public Property Get Caption() As String")), 2);
    EXPECT_TRUE(tree.entries().empty());
    EXPECT_EQ(tree.lines(QString()).size(), 1u);
    tree.build(nullptr, QStringLiteral("Run"), 2);
    EXPECT_TRUE(tree.entries().empty());
}

TEST_F(CallerTreeTest, CyclesAreListedButNotExpanded)
{
    dir.write(QStringLiteral("Loop.bas"),
              maptest::crlf({"Attribute VB_Name = \"Loop\"", "Sub Ping()", "    Pong", "End Sub",
                             "Sub Pong()", "    Ping", "End Sub"}));
    load({"Type=Exe", "Module=Loop; Loop.bas", "Name=\"Loops\""});
    CallerTree tree;
    tree.build(components().Item(1)->CodeModule(), QStringLiteral("Ping"), 9);
    // Pong calls Ping; Ping calls Pong but Ping is the root: listed, not followed.
    EXPECT_EQ(maptest::listed(tree.lines(QStringLiteral("Ping"))),
              (QStringList{"Ping", "Pong", "Ping"}));
}

TEST_F(CallerTreeTest, ManyCallersGetThreeDigitsAndTheTreeStopsAtItsLimit)
{
    QStringList code{"Attribute VB_Name = \"Big\"", "Sub Root()", "End Sub"};
    for (int i = 0; i < 150; ++i)
        code << QStringLiteral("Sub Caller%1()").arg(i) << QStringLiteral("    Root") << QStringLiteral("End Sub");
    dir.write(QStringLiteral("Big.bas"), maptest::crlf(code));
    load({"Type=Exe", "Module=Big; Big.bas", "Name=\"Big\""});
    CallerTree tree;
    tree.build(components().Item(1)->CodeModule(), QStringLiteral("Root"), 2);
    ASSERT_EQ(tree.entries().size(), 150u);
    EXPECT_EQ(tree.entries()[100].text, QStringLiteral("100  Caller100"));
    const map::TreeLines lines = tree.lines(QStringLiteral("Root"));
    EXPECT_EQ(lines.back(), (map::TreeLine{"Caller149", 34, false}));
    EXPECT_FALSE(tree.truncated());

    QStringList chain{"Attribute VB_Name = \"Chain\"", "Sub P0()", "End Sub"};
    for (int i = 1; i <= map::MaxCallerEntries + 5; ++i)
        chain << QStringLiteral("Sub P%1()").arg(i) << QStringLiteral("    P0") << QStringLiteral("End Sub");
    dir.write(QStringLiteral("Chain.bas"), maptest::crlf(chain));
    load({"Type=Exe", "Module=Chain; Chain.bas", "Name=\"Chain\""}, QStringLiteral("Chain.vbp"));
    tree.build(vbe.VBProjects().Item(2)->VBComponents().Item(1)->CodeModule(), QStringLiteral("P0"), 2);
    EXPECT_TRUE(tree.truncated());
    EXPECT_LE(tree.entries().size(), std::size_t(map::MaxCallerEntries));
    EXPECT_TRUE(tree.lines(QStringLiteral("P0")).back().text.contains(QStringLiteral("stops at 10000")));
}

TEST(RelocateLine, FindsTheMovedLineWithin200LinesDownThenUp)
{
    vbide::VBE vbe;
    vbide::VBProject project(&vbe);
    vbide::VBComponent *c = project.VBComponents().Add(vbide::ComponentType::StdModule);
    QStringList lines;
    for (int i = 1; i <= 600; ++i)
        lines << QStringLiteral("x = %1").arg(i);
    lines[349] = QStringLiteral("    Call Target  ");
    c->CodeModule()->InsertLines(1, lines.join(QStringLiteral("\r\n")));
    const vbide::CodeModule &cm = *c->CodeModule();
    struct Case { const char *what; int start; QString text; int want; };
    const Case cases[] = {
        {"same line", 350, "Call Target", 350},
        {"200 lines below", 150, "Call Target", 350},
        {"201 lines below: not searched", 149, "Call Target", 0},
        {"above", 500, "Call Target", 350},
        {"201 lines above: searched", 551, "Call Target", 350},
        {"202 lines above: not searched", 552, "Call Target", 0},
        {"case matters", 350, "call target", 0},
        {"navigator list tail cut", 340, QStringLiteral("Call Target") + QString(10, u' ') + " +|12", 350},
        {"start past the end: 201 lines up only", 700, "Call Target", 0},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(map::RelocateLine(cm, t.start, t.text), t.want);
    }
}

TEST(ReadTreeLine, RecognisesLineKindsAtFixedPositions)
{
    using map::LineKind;
    struct Case { const char *what; QString s; LineKind kind; int number; QString module; QString code; };
    const Case cases[] = {
        {"header", "(0!)Form1", LineKind::Locator, 0, "", "Form1"},
        {"form member", "(-1!)Visible As Boolean", LineKind::Locator, -1, "", "Visible As Boolean"},
        {"reference", "(6!)( Form1.Show )    [ On  Work  ]  Form1.Show", LineKind::Locator, 6, "", "Form1.Show"},
        {"reference outside procedures", "(2!)( Form10 )   Private m As Form10", LineKind::Locator, 2, "", "Private m As Form10"},
        {"use line", "(12)Form1 : x = f(1!)", LineKind::UseLine, 12, "Form1", "x = f(1!)"},
        {"use line quoting File:", "(12)Form1 : MsgBox \"File: \" & f", LineKind::UseLine, 12, "Form1", "MsgBox \"File: \" & f"},
        {"file line", "(3)File:  /p/Form1.frm", LineKind::FileLine, 3, "", ""},
        {"caller", "Command1_Click", LineKind::Other, 0, "", ""},
        {"control line", "Form1 : Stat1 As UC1", LineKind::Other, 0, "", ""},
        {"locator not at the start", "x(1!)y", LineKind::Other, 0, "", ""},
        {"heading", "===== Uses \"A\" =====", LineKind::Other, 0, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const map::LineTarget t = map::readTreeLine(c.s);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.number, c.number);
        EXPECT_EQ(t.module, c.module);
        EXPECT_EQ(t.code, c.code);
    }
    EXPECT_EQ(map::headerName(QStringLiteral("(0!)Used in Form1 : Stat1 As UC1")), QString());
    EXPECT_EQ(map::headerName(QStringLiteral("(0!)UC1")), QStringLiteral("UC1"));
}

// Names in comments and string literals are no calls: "...single find char."
// once made InStrRevChar a caller of Find.
TEST_F(CallerTreeTest, MentionsInCommentsAndLiteralsAreNoCalls)
{
    dir.write(QStringLiteral("Strs.bas"),
              maptest::crlf({"Attribute VB_Name = \"Strs\"",
                             "Public Function Find(s As String, c As String) As Long", // 1
                             "    Find = InStr(s, c)",                                  // 2
                             "End Function",                                            // 3
                             "Public Function InStrRevChar(s As String) As Long",       // 4
                             "    ' Searches backwards for a single find char.",       // 5
                             "    InStrRevChar = 0",                                    // 6
                             "End Function",                                            // 7
                             "Public Function ReplaceChar(s As String) As String",      // 8
                             "    ReplaceChar = s ' a find length > 1 is not handled",  // 9
                             "End Function",                                            // 10
                             "Public Sub Report()",                                     // 11
                             "    MsgBox \"Call Find (x) first\"",                      // 12
                             "    Rem Find it here",                                    // 13
                             "    x = 1: REM find more",                                // 14
                             "    y = 2 ' a note carried on _",                         // 15
                             "        Find the rest _",                                 // 16
                             "        find (x)",                                        // 17
                             "    n = Find(\"a\", \"b\") ' the real call",             // 18
                             "End Sub",                                                 // 19
                             "Public Sub Quoted()",                                     // 20
                             "    s = \"it's\": Find s, \"\"\"Find\"\"\"",              // 21
                             "End Sub",                                                 // 22
                             "Public Sub Remark()",                                     // 23
                             "    Remove: Find \"x\", \"y\" ' Remove is no Rem",        // 24
                             "End Sub"}));                                              // 25
    load({"Type=Exe", "Module=Strs; Strs.bas", "Name=\"Strs\""});
    CallerTree tree;
    tree.build(components().Item(1)->CodeModule(), QStringLiteral("Find"), 2);
    const map::WorkList want{{"000  Report", 18}, {"001  Quoted", 21}, {"002  Remark", 24}};
    EXPECT_EQ(tree.entries(), want);
}

// A call is the name as a whole word anywhere in the code: an argument, before
// a comma, after a sign; a longer name, another object's member, a string or a
// comment is none.
TEST_F(CallerTreeTest, CallsAsArgumentsAndBeforeCommas)
{
    loadEditor();
    CallerTree tree;
    tree.build(components().Item(QStringLiteral("cEditor"))->CodeModule(), QStringLiteral("GetCurrentLine"), 2);
    const map::WorkList want{{"000  ShowLine", 12}, {"001  DropMark", 15}, {"002  NextLine", 18},
                             {"003  Bounds", 21}};
    EXPECT_EQ(tree.entries(), want);
}

// VB reads names in any case: "presize" calls pResize.
TEST_F(CallerTreeTest, CallsInAnotherLetterCase)
{
    loadViewer();
    CallerTree tree;
    tree.build(components().Item(QStringLiteral("frmViewer"))->CodeModule(), QStringLiteral("pResize"), 2);
    EXPECT_EQ(tree.entries(), (map::WorkList{{"000  Form_Resize", 9}}));
}
