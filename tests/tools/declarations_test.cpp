#include <tools/declarations.h>

#include <runtime/vberror.h>
#include <longcapitals.h>
#include <qtprinters.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace {

tools::ModuleLineReader reader(const QStringList &lines)
{
    return [lines](int n) {
        if (n < 1 || n > lines.size())
            vb::raiseError(9);
        return lines[n - 1];
    };
}

} // namespace

TEST(Declarations, BuildDeclarationList)
{
    struct Case { QString typed; QString want; };
    const Case cases[] = {
        {"i,j,strName,x as s", "i As Long,j As Long,strName As String,x as String"},
        {"i, j", "i As Long, j"},
        {"i,j", "i As Long,j As Long"},
        {"n as lon", "n as lon"},
        {"x as q", "x as "},
        {"v as str", "v as String"},
        {"v as string", "v as string"},
        {"i,,j", "i As Long"},
        {"a,,b", "a"},
        {"  txtName , intX,dblY,blnZ  ", "txtName  As String, intX,dblY As Double,blnZ As Boolean"},
        {"b AS boo, d as D, k As v", "b AS Boolean, d as Date, k As Variant"},
        {"z", "z"},
        {"", ""},
        {"   ", ""},
        {",x", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(tools::BuildDeclarationList(c.typed), c.want);
    }
}

TEST(Declarations, KeywordCaseAsVbListsIt)
{
    struct Case { QString list; QString want; };
    const Case cases[] = {
        {"i As Long,strName As String,x as String", "i As Long,strName As String,x As String"},
        {"nCount as Long, sName as String", "nCount As Long, sName As String"},
        {"b AS Boolean, v as string, w as lon, o as object", "b As Boolean, v As String, w As lon, o As Object"},
        {"x as ", "x As "},
        {"astra, j", "astra, j"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        EXPECT_EQ(tools::withKeywordCase(c.list), c.want);
    }
}

TEST(Declarations, OneLetterTypeWithALongCapitalIsNoShorthand)
{
    for (const QString &l : LongCapitalLetters) {
        SCOPED_TRACE(l.toStdString());
        EXPECT_EQ(tools::BuildDeclarationList("x as " + l + ",i"), "x as ,i As Long");
    }
}

TEST(Declarations, MatchExitEndKeywords)
{
    struct Case { const char *what; QString in; QString want; };
    const Case cases[] = {
        {"function template", "Private Function Name () As Long\r\nExit Sub\r\nEnd Sub",
         "Private Function Name () As Long\r\nExit Function\r\nEnd Function"},
        {"sub template keeps the spelling", "Sub X()\r\nexit Function\r\nEND FUNCTION",
         "Sub X()\r\nexit Sub\r\nEND Sub"},
        {"no header word", "x = 1", "x = 1"},
        {"sub comes first", "Sub A() ' calls Function B\r\nEnd Function", "Sub A() ' calls Function B\r\nEnd Sub"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::MatchExitEndKeywords(c.in), c.want);
    }
}

TEST(Declarations, FindProcedureHeader)
{
    const QStringList module = {
        "Option Explicit",                              // 1
        "Private Declare Function GetTickCount Lib \"kernel32\" () As Long", // 2 (declarations end)
        "",                                             // 3
        "Private Sub Form_Load()",                      // 4
        "    Dim a As Long",                            // 5
        "    Exit Sub",                                 // 6
        "    a = 1",                                    // 7
        "    a = 2",                                    // 8
        "    a = 3",                                    // 9
        "End Sub",                                      // 10
        "",                                             // 11
        "Public Function SubTotal() As Long",           // 12
        "    SubTotal = 0",                             // 13
        "End Function",                                 // 14
    };
    struct Case { const char *what; int caret; int want; };
    const Case cases[] = {
        {"caret in the declarations", 2, 0},
        {"caret two lines below a header", 6, 4},
        {"caret five lines below a header", 9, 4},
        {"caret on the header", 4, 4},
        {"caret after End Sub", 11, 0},
        {"a blank line after a Declare is not inside a procedure", 3, 0},
        {"Sub found first in SubTotal, then a line starting with it", 13, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::findProcedureHeader(reader(module), c.caret, 2), c.want);
    }
    EXPECT_EQ(tools::findProcedureHeader(reader({"Sub A()", "Exit Sub ' note", "x"}), 3, 0), 2)
        << "a line holding \"Exit Sub \" counts as a header";
    EXPECT_EQ(tools::findProcedureHeader(reader({"SubTotal = 0", "x"}), 2, 0), 1);
}

TEST(Declarations, LineAfterContinuedHeader)
{
    const QStringList module = {"Private Sub A(ByVal x As Long, _", "    ByVal y As Long)", "End Sub"};
    EXPECT_EQ(tools::lineAfterHeader(reader(module), 1), 3);
    EXPECT_EQ(tools::lineAfterHeader(reader({"Sub B()", "End Sub"}), 1), 2);
}

TEST(Declarations, AppendToDeclaration)
{
    struct Case { QString line; QString want; };
    const Case cases[] = {
        {"Dim a As Long", "Dim a As Long, i As Long"},
        {"Dim a As Long ' count", "Dim a As Long, i As Long ' count"},
        {"Dim s As String: s = \"it's\"", "Dim s As String: s = \"it's\", i As Long"},
        {"Dim s As String   'note", "Dim s As String, i As Long   'note"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(tools::appendToDeclaration(c.line, "i As Long"), c.want);
    }
}
