// Code-module rules: Lines, procedure boundaries, Find and the edits.
#include <vbide/codemodule.h>

#include <runtime/vberror.h>

#include <gtest/gtest.h>
#include <vberrorof.h>

using testsupport::errorOf;

using vbide::CodeModule;
using vbide::ProcKind;

namespace {

void fill(CodeModule &m, const QStringList &lines)
{
    m.InsertLines(1, lines.join(QStringLiteral("\r\n")));
}

const QStringList kModule = {
    "Option Explicit",                                        // 1
    "' module comment",                                       // 2
    "Private m_x As Long",                                    // 3
    "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", // 4
    "Public Event Changed(ByVal v As Long)",                  // 5
    "",                                                       // 6
    "' comment above Foo",                                    // 7
    "Public Sub Foo()",                                       // 8
    "    x = 1",                                              // 9
    "End Sub",                                                // 10
    "",                                                       // 11
    "' about Value",                                          // 12
    "Public Property Get Value() As Long",                    // 13
    "    Value = m_x",                                        // 14
    "End Property",                                           // 15
    "Public Property Let Value(ByVal v As Long)",             // 16
    "    m_x = v",                                            // 17
    "End Property",                                           // 18
    "Private Function Bar(a As Long, _",                      // 19
    "                     b As Long) As Long",                // 20
    "End Function",                                           // 21
    "",                                                       // 22
    "' trailing comment",                                     // 23
};

} // namespace

TEST(CodeModuleLines, JoinsClipsAndRaises)
{
    CodeModule m;
    fill(m, {"a", "b", "c", "d", "e"});
    EXPECT_EQ(m.Lines(2, 2), QStringLiteral("b\r\nc"));
    EXPECT_EQ(m.Lines(3, 250), QStringLiteral("c\r\nd\r\ne"));
    EXPECT_EQ(m.Lines(5, 1), QStringLiteral("e"));
    EXPECT_EQ(m.Lines(1, 0), QString());
    EXPECT_EQ(errorOf([&] { m.Lines(6, 1); }), 9);
    EXPECT_EQ(errorOf([&] { m.Lines(0, 1); }), 9);
}

TEST(CodeModuleProcedures, BoundariesWithCommentsBlanksAndTail)
{
    CodeModule m;
    fill(m, kModule);
    EXPECT_EQ(m.CountOfLines(), 23);
    EXPECT_EQ(m.CountOfDeclarationLines(), 5);
    // start is the first line the procedure owns, body is the line of its header, and count runs
    // from start to its last owned line. The lower-case "value" shows that names match without
    // regard to case.
    struct Case { const char *name; ProcKind kind; int start, body, count; };
    const Case cases[] = {
        {"Foo", ProcKind::Proc, 6, 8, 5},
        {"Value", ProcKind::Get, 11, 13, 5},
        {"value", ProcKind::Let, 16, 16, 3},
        {"Bar", ProcKind::Proc, 19, 19, 5}, // the last one owns the lines after its End
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.ProcStartLine(c.name, c.kind), c.start);
        EXPECT_EQ(m.ProcBodyLine(c.name, c.kind), c.body);
        EXPECT_EQ(m.ProcCountLines(c.name, c.kind), c.count);
    }
    // A name that exists only with another kind raises error 35. So do a Declare and an Event,
    // which are not procedures.
    EXPECT_EQ(errorOf([&] { m.ProcStartLine("Value", ProcKind::Set); }), 35);
    EXPECT_EQ(errorOf([&] { m.ProcBodyLine("GetTickCount", ProcKind::Proc); }), 35);
    EXPECT_EQ(errorOf([&] { m.ProcCountLines("Changed", ProcKind::Proc); }), 35);
}

TEST(CodeModuleProcedures, ProcOfLine)
{
    CodeModule m;
    fill(m, kModule);
    struct Case { int line; const char *name; ProcKind kind; };
    const Case cases[] = {
        {1, "", ProcKind::Proc},   {4, "", ProcKind::Proc},       {5, "", ProcKind::Proc},
        {6, "Foo", ProcKind::Proc}, {10, "Foo", ProcKind::Proc},  {11, "Value", ProcKind::Get},
        {16, "Value", ProcKind::Let}, {20, "Bar", ProcKind::Proc}, {23, "Bar", ProcKind::Proc},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Starts as Set, which no case expects, so the check below proves that ProcOfLine writes
        // the kind on every call.
        ProcKind kind = ProcKind::Set;
        EXPECT_EQ(m.ProcOfLine(c.line, kind), QString::fromLatin1(c.name));
        EXPECT_EQ(kind, c.kind);
    }
    ProcKind kind;
    EXPECT_EQ(errorOf([&] { m.ProcOfLine(24, kind); }), 9);
}

TEST(CodeModuleProcedures, CommentsAboveHeaderBelongToTheProcedure)
{
    QStringList lines;
    for (int i = 1; i <= 17; ++i)
        lines << (i == 1 ? "Option Explicit" : "");
    lines << "' one" << "' two" << "Private Sub Work()";
    for (int i = 21; i <= 29; ++i)
        lines << "    DoEvents";
    lines << "End Sub";
    CodeModule m;
    fill(m, lines);
    EXPECT_EQ(m.ProcBodyLine("Work", ProcKind::Proc), 20);
    EXPECT_EQ(m.ProcStartLine("Work", ProcKind::Proc) + m.ProcCountLines("Work", ProcKind::Proc) - 1, 30);
}

TEST(CodeModuleProcedures, HeadersThatAreAndAreNotProcedures)
{
    struct Case { const char *what; QStringList lines; int declarations; QStringList names; };
    const Case cases[] = {
        {"no declarations", {"Sub Main()", "End Sub"}, 0, {"Main"}},
        {"only comments above", {"' hello", "", "Function F() As Long", "End Function"}, 0, {"F"}},
        {"continued header", {"Dim a", "Public _", "  Static Sub S()", "End Sub"}, 1, {"S"}},
        {"declare and event", {"Declare Sub Sleep Lib \"k\" (ByVal n As Long)", "Event E()"}, 2, {}},
        {"friend property set", {"Friend Property Set P(o As Object)", "End Property"}, 0, {"P"}},
        {"exit sub and end if are not boundaries",
         {"Sub A()", "If x Then Exit Sub", "End If", "End Sub", "Sub B()", "End Sub"}, 0, {"A", "B"}},
        {"conditional compilation", {"#Const Debugging = 1", "Sub A()", "End Sub"}, 1, {"A"}},
        {"string continuation mentioning Sub",
         {"Const s = \"a\" & _", "\"Sub X\"", "Sub A()", "End Sub"}, 2, {"A"}},
        {"keywords in any case", {"dim a", "PUBLIC sTaTiC sub Main()", "END sub"}, 1, {"Main"}},
        {"words that only look like keywords",
         {"Subs = 1", "\u0405ub X()", "Sub\u00e9 Y()", "Sub Z()", "End Sub"}, 3, {"Z"}},
        {"no procedure at all", {"Dim a", "' tail", "Dim b", ""}, 3, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodeModule m;
        fill(m, c.lines);
        // This first call comes before procedures() is asked for, so the count is checked both
        // before and after the table exists.
        EXPECT_EQ(m.CountOfDeclarationLines(), c.declarations);
        QStringList names;
        for (const auto &p : m.procedures().procs)
            names << p.name;
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(m.CountOfDeclarationLines(), c.declarations); // from the full table now
        if (!m.procedures().procs.empty()) {
            EXPECT_EQ(m.procedures().procs.front().startLine, c.declarations + 1);
        }
    }
}

// Find takes the four positions by reference and rewrites them to the hit on success. The end
// column is one past the last character: "total" in "Dim total As Long" covers columns 5 to 9 and
// is reported as 5..10. An end of -1 leaves that limit open.
TEST(CodeModuleFind, PositionsOptionsAndNoWrap)
{
    CodeModule m;
    fill(m, {"Dim total As Long", "Sub Foo()", "  total = totals + 1", "  TOTAL = 2", "End Sub"});
    struct Case {
        const char *what;
        QString target;
        int sl, sc, el, ec;
        bool whole, matchCase, pattern;
        bool found;
        int fl, fc, fel, fec;
    };
    const Case cases[] = {
        {"plain", "total", 1, 1, -1, -1, false, false, false, true, 1, 5, 1, 10},
        {"from a column", "total", 1, 6, -1, -1, false, false, false, true, 3, 3, 3, 8},
        {"whole word skips totals", "totals", 3, 4, -1, -1, true, false, false, true, 3, 11, 3, 17},
        {"whole word", "total", 3, 4, -1, -1, true, false, false, true, 4, 3, 4, 8},
        {"match case", "TOTAL", 1, 1, -1, -1, false, true, false, true, 4, 3, 4, 8},
        {"case-insensitive by default", "sub foo", 1, 1, -1, -1, false, false, false, true, 2, 1, 2, 8},
        {"wildcards", "t?tal = t*s", 1, 1, -1, -1, false, false, true, true, 3, 3, 3, 17},
        {"digit wildcard", "= #", 1, 1, -1, -1, false, false, true, true, 4, 9, 4, 12},
        {"list wildcard", "[!a-z]OTAL", 1, 1, -1, -1, false, true, true, true, 4, 3, 4, 8},
        {"no wrap above the start", "Dim", 2, 1, -1, -1, false, false, false, false, 0, 0, 0, 0},
        {"end column stops", "total", 1, 1, 1, 8, false, false, false, false, 0, 0, 0, 0},
        {"end line stops", "TOTAL", 1, 1, 3, -1, false, true, false, false, 0, 0, 0, 0},
        {"hit ends exactly at end column", "total", 1, 1, 1, 10, false, false, false, true, 1, 5, 1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int sl = c.sl, sc = c.sc, el = c.el, ec = c.ec;
        EXPECT_EQ(m.Find(c.target, sl, sc, el, ec, c.whole, c.matchCase, c.pattern), c.found);
        if (c.found) {
            EXPECT_EQ(sl, c.fl);
            EXPECT_EQ(sc, c.fc);
            EXPECT_EQ(el, c.fel);
            EXPECT_EQ(ec, c.fec);
        } else {
            EXPECT_EQ(sl, c.sl); // positions untouched without a hit
        }
    }
}

TEST(CodeModuleEdits, InsertReplaceDeleteKeepTheProcedureTable)
{
    CodeModule m;
    fill(m, {"Option Explicit", "Sub A()", "End Sub"});
    m.InsertLines(2, "Dim x\r\n\r\n' about B\r\nSub B()\r\nEnd Sub");
    EXPECT_EQ(m.CountOfLines(), 8);
    EXPECT_EQ(m.CountOfDeclarationLines(), 2);
    EXPECT_EQ(m.ProcStartLine("B", ProcKind::Proc), 3);
    EXPECT_EQ(m.ProcBodyLine("B", ProcKind::Proc), 5);
    EXPECT_EQ(m.ProcStartLine("A", ProcKind::Proc), 7);

    // Replacing one line with text holding a CRLF makes two lines. The count grows from 8 to 9,
    // and A2 owns 7..9.
    m.ReplaceLine(7, "Sub A2()\r\n    Beep");
    EXPECT_EQ(m.CountOfLines(), 9);
    EXPECT_EQ(m.Lines(7, 3), QStringLiteral("Sub A2()\r\n    Beep\r\nEnd Sub"));
    EXPECT_EQ(m.ProcCountLines("A2", ProcKind::Proc), 3);

    m.DeleteLines(3, 4);
    EXPECT_EQ(m.Lines(1, 10), QStringLiteral("Option Explicit\r\nDim x\r\nSub A2()\r\n    Beep\r\nEnd Sub"));
    EXPECT_EQ(m.procedures().procs.size(), 1u);
    EXPECT_EQ(m.ProcStartLine("A2", ProcKind::Proc), 3);
    EXPECT_EQ(errorOf([&] { m.ProcStartLine("B", ProcKind::Proc); }), 35);

    m.InsertLines(6, "Sub Z()\nEnd Sub"); // appending after the last line; lone LF splits too
    EXPECT_EQ(m.CountOfLines(), 7);
    EXPECT_EQ(m.ProcStartLine("Z", ProcKind::Proc), 6);
    EXPECT_TRUE(m.isDirty());
}

TEST(CodeModuleEdits, LinesOutsideTheModuleRaise)
{
    CodeModule m;
    fill(m, {"a", "b"});
    EXPECT_EQ(errorOf([&] { m.InsertLines(4, "x"); }), 9);
    EXPECT_EQ(errorOf([&] { m.ReplaceLine(3, "x"); }), 9);
    EXPECT_EQ(errorOf([&] { m.DeleteLines(2, 2); }), 5);
    EXPECT_EQ(errorOf([&] { m.DeleteLines(0, 1); }), 9);
    EXPECT_EQ(m.Lines(1, 2), QStringLiteral("a\r\nb"));
}

TEST(CodeModuleEdits, DeclarationCountFollowsEditsBeforeTheTableIsBuilt)
{
    CodeModule m;
    fill(m, {"Dim a", "Dim b", "Sub A()", "End Sub"});
    EXPECT_EQ(m.CountOfDeclarationLines(), 2);
    m.InsertLines(1, QStringLiteral("Option Explicit"));
    EXPECT_EQ(m.CountOfDeclarationLines(), 3);
    m.ReplaceLine(2, QStringLiteral("Sub First()"));
    EXPECT_EQ(m.CountOfDeclarationLines(), 1);
    m.DeleteLines(1, 3);
    EXPECT_EQ(m.CountOfDeclarationLines(), 0);
    EXPECT_EQ(m.procedures().declarationLines, 0);
}
