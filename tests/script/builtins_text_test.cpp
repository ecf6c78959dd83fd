#include "builtincases.h"

#include <longcapitals.h>

#include <script/library.h>
#include <script/records.h>

#include <gtest/gtest.h>

using namespace script;

namespace {

const QString SEP = QString(QChar(2));
const QString CRLF = QStringLiteral("\r\n");

// S = abcdef, T = abcabc, U = a-b-c, N = 2.5 and L holds two lines.
void expectCases(std::initializer_list<scripttest::BuiltinCase> cases)
{
    scripttest::expectBuiltinCases(
        cases, "Dim S, T, U, N, L\nS=\"abcdef\"\nT=\"abcabc\"\nU=\"a-b-c\"\nN=2.5\nL=\"b\"&vbCrLf&\"a\"");
}

} // namespace

TEST(TextBuiltins, OneArgumentFunctions)
{
    expectCases({
        {"LEN(\"\")", "0"},
        {"LEN(S)", "6"},
        {"TRIM(\"  a b  \")", "a b"},
        {"LTRIM(\"  a \")", "a "},
        {"RTRIM(\"  a \")", "  a"},
        {"UCASE(\"aBc\")", "ABC"},
        {"ASC(\"\")", ""},
        {"ASC(\"A\")", "65"},
        {"ASC(\"\u20ac\")", "128"},
        {"ASC(\"\u0100\")", "63"},
        {"CHR(65)", "A"},
        {"CHR(128)", "\u20ac"},
        {"CHR(256)", ""},
        {"CHR(-1)", ""},
        {"SPACE(3)", "   "},
        {"CSTR(007)", "007"},
        {"STEP(2)", "2"},
        {"OEMTOCHAR(CHR(130))", "\u00e9"},
        {"LEN(Y)", "", "Variable Y is not found"},
    });
}

TEST(TextBuiltins, ListFunctions)
{
    expectCases({
        {"MID(S,3)", "cdef"},
        {"MID(S,3,2)", "cd"},
        {"MID(S)", "abcdef"},
        {"MID(S,N)", "bcdef"},   // 2.5 rounds to even: 2
        {"MID(S,9)", ""},
        {"LEFT(S,2)", "ab"},
        {"LEFT(S,99)", "abcdef"},
        {"RIGHT(S,2)", "ef"},
        {"LEFT(S,1,2)", "abcdef" + SEP + "1" + SEP + "2", "Bad parameters"},
        {"INSTR(T,\"c\")", "3"},
        {"INSTR(4,T,\"c\")", "6"},
        {"INSTR(T,\"C\")", "0"},
        {"INSTR(2,T,\"\")", "2"},
        {"INSTRREV(T,\"b\")", "5"},
        {"INSTRREV(T,\"b\",4)", "2"},
        {"INSTRREV(T,\"b\",9)", "0"},
        {"STRCOMP(\"a\",\"B\")", "1"},
        {"STRCOMP(\"a\",\"B\",1)", "-1"},
        {"STRCOMP(\"a\",\"A\",2)", "1"},
        {"STRCOMP(\"a\",\"a\")", "0"},
        {"REPLACE(U,\"-\",\"+\")", "a+b+c"},
        {"REPLACE(U,\"\",\"x\")", "a-b-c"},
        {"REPLACE(U,\"-\")", "a-b-c" + SEP + "-", "Bad parameters"},
        {"REPLACE(U,\"B\",\"x\")", "a-b-c"},
    });
}

// A count, start or length that VB refuses (error 5), or one that is no
// number (error 13), is a script error naming the function; the value is
// empty, not made of the arguments.
TEST(TextBuiltins, RefusedCountsAndStartsAreErrorsNamingTheFunction)
{
    const QString invalid = QStringLiteral(": Invalid procedure call or argument");
    expectCases({
        {"LEFT(S,-1)", "", "LEFT" + invalid},
        {"LEFT(\"abcdef\",-1)", "", "LEFT" + invalid},
        {"RIGHT(S,-1)", "", "RIGHT" + invalid},
        {"LEFT(S,\"x\")", "", "LEFT: Type mismatch"},
        {"MID(S,0)", "", "MID" + invalid},
        {"MID(S,2,-1)", "", "MID" + invalid},
        {"INSTR(0,T,\"c\")", "", "INSTR" + invalid},
        {"INSTRREV(T,\"b\",0)", "", "INSTRREV" + invalid},
        {"SPACE(-1)", "", "SPACE" + invalid},
        {"SPACE(\"x\")", "", "SPACE: Type mismatch"},
        // in range: no error
        {"LEFT(S,0)", ""},
        {"MID(S,7)", ""},
        {"SPACE(0)", ""},
    });
}

TEST(TextBuiltins, CodeTextFunctions)
{
    expectCases({
        {"CLST(L)", "b|a"},
        {"CLST(L&vbCrLf)", "b|a|"},
        {"CLST(\"x\")", "x"},
        {"COMMENT(L)", "'b" + CRLF + "'a" + CRLF},
        {"COMMENT(L&vbCrLf)", "'b" + CRLF + "'a" + CRLF},
        {"COMMENT(\"\")", ""},
        {"VBSTR(L)", "\"b\" + vbCrLf _" + CRLF + "+\"a\""},
        {"UNVBSTR(VBSTR(L))", "b" + CRLF + "a"},
    });
}

TEST(TextBuiltins, Sort)
{
    expectCases({
        {"SORT(\"b\"&vbCrLf&\"A\"&vbCrLf&\"c\")", "A" + CRLF + "b" + CRLF + "c" + CRLF},
        {"SORT(\"b\"&vbCrLf&\"A\"&vbCrLf&\"c\",\"DESC\")", "c" + CRLF + "b" + CRLF + "A" + CRLF},
        {"SORT(\"b\"&vbCrLf&vbCrLf&\"a\"&vbCrLf)", "a" + CRLF + "b" + CRLF},
        {"SORT(\"x SIZE=10\"&vbCrLf&\"y SIZE=9\",\"ASC\",\"size=\")", "y SIZE=9" + CRLF + "x SIZE=10" + CRLF},
        // XSIZE=1 is no word start: that line sorts by its own text, after the keys.
        {"SORT(\"XSIZE=1\"&vbCrLf&\"b,SIZE=2\",\"\",\"SIZE=\")", "b,SIZE=2" + CRLF + "XSIZE=1" + CRLF},
        // The key ends at its first blank; 1.5 is written 0000002.
        {"SORT(\"SIZE=3 x\"&vbCrLf&\"SIZE=1.5 y\",\"\",\"SIZE=\")", "SIZE=1.5 y" + CRLF + "SIZE=3 x" + CRLF},
    });
}

TEST(TextBuiltins, SortKeysAfterLettersWithLongCapitals)
{
    for (const QString &l : LongCapitalLetters) {
        const QString a = l + l + " SIZE=10", b = l + l + " SIZE=9";
        scripttest::expectBuiltinCases({
            {"SORT(\"" + a + "\"&vbCrLf&\"" + b + "\",\"ASC\",\"size=\")", b + CRLF + a + CRLF},
        });
    }
}

TEST(VbString, BuildsStringExpressions)
{
    const QString Q = "\"";
    struct BuildCase {
        const char *what;
        QString text;
        bool sql;
        QString code;
    };
    const BuildCase cases[] = {
        {"empty", "", false, "\"\""},
        {"two lines", "Hello" + CRLF + "World", false, "\"Hello\" + vbCrLf _" + CRLF + "+\"World\""},
        {"final line break is dropped", "Hello" + CRLF, false, "\"Hello\""},
        {"inner quotes doubled", "say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"leading quote is text", "\"x", false, "\"\"\"x\""},
        {"plus and quotes stay inside the literal", "s+\"x\"", false, "\"s+\"\"x\"\"\""},
        {"empty line between lines", "a" + CRLF + CRLF + "b", false,
         "\"a\" + vbCrLf _" + CRLF + "+vbCrLf _" + CRLF + "+\"b\""},
        {"text parameter", "SELECT * FROM T WHERE Name=:sName", true,
         "\"SELECT * FROM T WHERE Name='\"+Replace(sName,\"'\",\"''\")+\"'\""},
        {"number parameter", "WHERE ID=:nID", true, "\"WHERE ID=\"+Cstr(nID)"},
        {"parameter inside", "A=:sA AND B=:nB", true, "\"A='\"+Replace(sA,\"'\",\"''\")+\"' AND B=\"+Cstr(nB)"},
        {"blank before the parameter keeps its own apostrophe", "A = :txtA", true,
         "\"A = \"+\"'\"+Replace(txtA,\"'\",\"''\")+\"'\""},
        {".Text is text, INDEX is a number", "x=:cbo.Text,y=:sIndex", true,
         "\"x='\"+Replace(cbo.Text,\"'\",\"''\")+\"',y=\"+Cstr(sIndex)"},
        {"colon at the start is text", ":x", true, "\":x\""},
        {"17-character name is text", "AB=:s2345678901234567", true, "\"AB=:s2345678901234567\""},
        {"colon without SQL is text", "AB=:sX", false, "\"AB=:sX\""},
    };
    for (const BuildCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildVbString(c.text, c.sql), c.code);
    }
}

TEST(VbString, CutsLongLinesAndRoundTrips)
{
    const QString line(200, u'x');
    const QString code = BuildVbString(line, false);
    const QString piece = "\"" + QString(66, u'x') + "\"";
    EXPECT_EQ(code, piece + " _" + CRLF + "+" + piece + " _" + CRLF + "+" + piece + " _" + CRLF + "+\"xx\"");
    // Cut after a blank or comma once 55 characters are counted.
    const QString words = QString(54, u'a') + " b" + QString(20, u'c');
    EXPECT_TRUE(BuildVbString(words, false).startsWith("\"" + QString(54, u'a') + " \" _" + CRLF));
    const QStringList texts = {line, words, "a+\"b\"", "one" + CRLF + "two, \"three\"" + CRLF + "four",
                               "it's & done_" + CRLF + "x"};
    for (const QString &text : texts)
        EXPECT_EQ(ParseVbString(BuildVbString(text, false)), text) << text.toStdString();
}

TEST(VbString, ParsesExpressions)
{
    EXPECT_EQ(ParseVbString("\"a\" & VBCRLF & \"b\""), "a" + CRLF + "b");
    EXPECT_EQ(ParseVbString("\"x=\"+Cstr(nID)"), "x=Cstr(nID)");
    EXPECT_EQ(ParseVbString("\"a\" _" + CRLF + "+ \"b\""), "ab");
}
