// Reading a module's declarations, the GoProc word and the list-entry tests
// of going to a procedure or a declaration.
#include <navigator/declarations.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

using navigator::DeclKind;
using navigator::Declaration;
using navigator::GoProcWord;
using navigator::ModuleDeclarations;
using navigator::parseGoProcWord;
using navigator::scanDeclarations;

namespace {

// The trailing numbers are the 1-based line numbers that Declaration::line and the lookups use.
const QStringList Module{
    "Option Explicit",                                            // 1
    "Public gCount As Long, gName$ ' two",                        // 2
    "Private Const MAX_ITEMS = 10, MIN_ITEMS = 1",                // 3
    "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", // 4
    "Private Type TPoint",                                        // 5
    "    X As Long",                                              // 6
    "    Names(1 To 3) As String",                                // 7
    "End Type",                                                   // 8
    "Public Enum Colors",                                         // 9
    "    clRed",                                                  // 10
    "    clGreen = 2 ' green",                                    // 11
    "End Enum",                                                   // 12
    "Private WithEvents m_obj As VB.Form",                        // 13
    "Dim arr(10), other As New Collection",                       // 14
    "Public Event Changed(ByVal what As Long)",                   // 15
    "Global Const VERSION = \"1: x\"",                            // 16
    "",                                                           // 17
    "Public Sub Main(ByVal first As Long, _",                     // 18
    "                Optional ByRef second As String = \"a,b\")", // 19
    "    Dim total As Long: Static calls As Integer",             // 20
    "    Const LOCAL_MAX = 3",                                    // 21
    "    ' Dim ghost As Long",                                    // 22
    "End Sub",                                                    // 23
    "Private Function Calc(n As Long, ParamArray rest()) As Long", // 24
    "End Function",                                               // 25
    "Public Property Get Count() As Long",                        // 26
    "End Property",                                               // 27
    "Static Sub Tally()",                                         // 28
    "End Sub",                                                    // 29
};

// Expected items in scan order. Names and type names are uppercased, and the type is the last word
// of the As clause, so VB.Form gives FORM. No As clause, or a $ suffix, gives an empty type.
// procedure indexes procedures and is -1 at module level. Enum members take the Enum's visibility,
// and Static Sub Tally with no Private counts as public.
TEST(Declarations, EachKindWithItsLineVisibilityAndScope)
{
    const ModuleDeclarations m = scanDeclarations(Module);
    struct Case {
        const char *name;
        int line;
        DeclKind kind;
        bool isPublic;
        int procedure;
        const char *type;
    };
    const Case cases[] = {
        {"GCOUNT", 2, DeclKind::Variable, true, -1, "LONG"},
        {"GNAME", 2, DeclKind::Variable, true, -1, ""},
        {"MAX_ITEMS", 3, DeclKind::Constant, false, -1, ""},
        {"MIN_ITEMS", 3, DeclKind::Constant, false, -1, ""},
        {"GETTICKCOUNT", 4, DeclKind::Declare, false, -1, ""},
        {"TPOINT", 5, DeclKind::TypeName, false, -1, ""},
        {"X", 6, DeclKind::TypeMember, false, -1, "LONG"},
        {"NAMES", 7, DeclKind::TypeMember, false, -1, "STRING"},
        {"COLORS", 9, DeclKind::EnumName, true, -1, ""},
        {"CLRED", 10, DeclKind::EnumMember, true, -1, ""},
        {"CLGREEN", 11, DeclKind::EnumMember, true, -1, ""},
        {"M_OBJ", 13, DeclKind::Variable, false, -1, "FORM"},
        {"ARR", 14, DeclKind::Variable, false, -1, ""},
        {"OTHER", 14, DeclKind::Variable, false, -1, "COLLECTION"},
        {"CHANGED", 15, DeclKind::Event, true, -1, ""},
        {"VERSION", 16, DeclKind::Constant, true, -1, ""},
        {"MAIN", 18, DeclKind::Procedure, true, -1, ""},
        {"FIRST", 18, DeclKind::Parameter, false, 0, "LONG"},
        {"SECOND", 19, DeclKind::Parameter, false, 0, "STRING"},
        {"TOTAL", 20, DeclKind::Local, false, 0, "LONG"},
        {"CALLS", 20, DeclKind::Local, false, 0, "INTEGER"},
        {"LOCAL_MAX", 21, DeclKind::Local, false, 0, ""},
        {"CALC", 24, DeclKind::Procedure, false, -1, ""},
        {"N", 24, DeclKind::Parameter, false, 1, "LONG"},
        {"REST", 24, DeclKind::Parameter, false, 1, ""},
        {"COUNT", 26, DeclKind::Procedure, true, -1, ""},
        {"TALLY", 28, DeclKind::Procedure, true, -1, ""},
    };
    // Also proves that nothing else is produced: the event's parameter, the commented-out Dim and
    // the Declare's empty parentheses add no items.
    ASSERT_EQ(m.items.size(), std::size(cases)) << "the event's parameter, the comment and the Declare's "
                                                   "empty list declare nothing";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const Declaration &d = m.items[i];
        EXPECT_EQ(d.name, c.name);
        EXPECT_EQ(d.line, c.line);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.isPublic, c.isPublic);
        EXPECT_EQ(d.procedure, c.procedure);
        EXPECT_EQ(d.typeName, c.type);
    }
    ASSERT_EQ(m.procedures.size(), 4u);
    EXPECT_EQ(m.procedures[0].first, 18);
    EXPECT_EQ(m.procedures[0].last, 23);
    EXPECT_EQ(m.procedureAt(20), 0);
    EXPECT_EQ(m.procedureAt(17), -1);
}

// visibleFrom sees the module level plus the parameters and locals of the procedure containing
// fromLine. A wantLine of 0 stands for nullptr.
TEST(Declarations, LookupsSeeWhatTheCodeSees)
{
    const ModuleDeclarations m = scanDeclarations(Module);
    struct Case {
        const char *what;
        const char *name;
        int fromLine;
        int wantLine; // 0: none
    };
    const Case cases[] = {
        {"a local from its procedure", "TOTAL", 21, 20},
        {"a parameter on a continued header line", "SECOND", 22, 19},
        {"another procedure's parameter is not seen", "N", 21, 0},
        {"a local is not seen from the module level", "TOTAL", 1, 0},
        {"module level from a procedure", "GCOUNT", 20, 2},
        {"a Type member", "X", 20, 6},
        {"an Enum member", "CLGREEN", 0, 11},
        {"a property", "COUNT", 20, 26},
        {"a commented-out declaration", "GHOST", 22, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Declaration *d = m.visibleFrom(c.name, c.fromLine);
        EXPECT_EQ(d ? d->line : 0, c.wantLine);
    }
    // moduleLevel with true finds only public module-level items, and procedure finds only
    // procedures.
    EXPECT_EQ(m.moduleLevel("GCOUNT", true)->line, 2);
    EXPECT_EQ(m.moduleLevel("MAX_ITEMS", true), nullptr) << "a Private constant";
    EXPECT_EQ(m.procedure("CALC")->line, 24);
    EXPECT_EQ(m.procedure("GCOUNT"), nullptr);
}

TEST(Declarations, ProcedureWithoutEndEndsBeforeTheNextHeader)
{
    const ModuleDeclarations m = scanDeclarations({"Sub A()", "    Dim x", "Sub B()", "    Dim y"});
    ASSERT_EQ(m.procedures.size(), 2u);
    EXPECT_EQ(m.procedures[0].last, 2);
    EXPECT_EQ(m.procedures[1].last, 4);
    EXPECT_EQ(m.visibleFrom("X", 4), nullptr);
}

// A word starting with a space is a declaration. A plain word gives the key " NAME(" with a
// leading space. A dotted word splits into object and name, and its key has no leading space. dkey
// drops "()" but keeps "$", while name drops both.
TEST(GoProcWordTest, ProcedureObjectAndDeclarationForms)
{
    struct Case {
        QString wrd;
        bool declaration;
        QString key, dkey, object, name;
    };
    const Case cases[] = {
        {"Calc", false, " CALC(", "", "", "CALC"},
        {"m_obj.Describe", false, "DESCRIBE(", "", "M_OBJ", "DESCRIBE"},
        {" GCOUNT", true, " GCOUNT", " GCOUNT", "", "GCOUNT"},
        {" ARR()", true, " ARR()", " ARR", "", "ARR"},
        {" NAME$", true, " NAME$", " NAME$", "", "NAME"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wrd.toStdString());
        const GoProcWord w = parseGoProcWord(c.wrd);
        EXPECT_EQ(w.declaration, c.declaration);
        EXPECT_EQ(w.key, c.key);
        EXPECT_EQ(w.dkey, c.dkey);
        EXPECT_EQ(w.object, c.object);
        EXPECT_EQ(w.name, c.name);
    }
}

TEST(GoProcWordTest, EntryTests)
{
    using navigator::entryDeclares;
    using navigator::entryListsProcedure;
    // Matches only when a Sub, Function or Property keyword comes before the key. " CALC(" fails
    // against CALCULATE because the next character is not "(".
    EXPECT_TRUE(entryListsProcedure("PRIVATE FUNCTION CALC(N AS LONG) AS LONG", " CALC("));
    EXPECT_FALSE(entryListsProcedure("X = CALC(1) ' SUB ", " CALC(")) << "the keyword stands after the name";
    EXPECT_FALSE(entryListsProcedure("PUBLIC SUB CALCULATE()", " CALC("));
    // The key without a leading space still matches an entry that carries a listing prefix before
    // the header.
    EXPECT_TRUE(entryListsProcedure("MOD:    001   PUBLIC SUB DESCRIBE()", "DESCRIBE("));
    struct Case {
        const char *entry;
        bool declares;
    };
    // A Function named X counts as a declaration of X, while a Sub or an assignment does not.
    const Case cases[] = {
        {"PUBLIC X AS LONG", true},
        {"PRIVATE CONST X = 1", true},
        {"PRIVATE DECLARE FUNCTION X LIB \"K\" () AS LONG", true},
        {"PUBLIC FUNCTION X(A AS LONG) AS LONG", true},
        {"PUBLIC SUB X(A AS LONG)", false},
        {"Y = X + 1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(entryDeclares(c.entry, " X", " X"), c.declares);
    }
}

} // namespace
