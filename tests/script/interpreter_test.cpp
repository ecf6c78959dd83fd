#include "enginefixture.h"

#include <script/records.h>

#include <runtime/vberror.h>

#include <longcapitals.h>
#include <scriptedprompts.h>

#include <gtest/gtest.h>

using namespace script;
using scripttest::EngineFixture;

namespace {

struct ScriptCase {
    const char *what;
    QString script; // lines joined by "\n"
    QString output;
    QStringList messages = {}; // messages of the error boxes, in order
};

void runCases(const std::vector<ScriptCase> &cases)
{
    for (const ScriptCase &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        EXPECT_EQ(f.run(c.script), c.output);
        EXPECT_EQ(f.box.messages(), c.messages);
        EXPECT_LT(f.pumps, EngineFixture::kMaxPumps) << "the script did not end";
    }
}

} // namespace

TEST(Interpreter, Loops)
{
    runCases({
        {"For", "Dim i, s\nFor i=1 To 5\ns=s+i\nNext\n=s", "15"},
        {"For with negative step", "Dim i\nFor i=3 To 1 Step -1\n=i\nNext", "321"},
        {"For with step", "Dim i\nFor i = 1 To 9 Step 4\n=i\nNext i", "159"},
        {"While", "Dim a\nWhile a<3\na=a+1\n=a\nWend", "123"},
        {"While with a signed number", "Dim a\na=3\nWhile -1<a\na=a-2\n=a\nWend", "1-1"},
        {"Loop closes While", "Dim a\nWhile a<2\na=a+1\n=a\nLoop", "12"},
        {"For body not run", "Dim i\nFor i=5 To 1\n=i\nNext\n=\"end\"", "end"},
        {"nested For and While", "Dim i, j\nFor i=1 To 2\nj=0\nWhile j<2\nj=j+1\n=i & j & \",\"\nWend\nNext",
         "11,12,21,22,"},
        {"sibling inner loops", "Dim i, j, m\nFor i=1 To 2\nFor j=1 To 2\n=\"j\"\nNext\nFor m=1 To 2\n=\"m\"\nNext\nNext",
         "jjmmjjmm"},
        {"Exit For", "Dim i\nFor i=1 To 9\nIf i=3 Then Exit For\n=i\nNext\n=\"!\"", "12!"},
        {"Exit For of an inner loop", "Dim i, j\nFor i=1 To 2\nFor j=1 To 9\nIf j=2 Then Exit For\n=i & j\nNext\nNext",
         "1121"},
        {"Continue", "Dim i\nFor i=1 To 4\nIf i=2 Then Continue\n=i\nNext", "134"},
        {"two top-level loops", "Dim i\nFor i=1 To 2\n=i\nNext\nFor i=7 To 8\n=i\nNext", "1278"},
    });
}

TEST(Interpreter, LettersWithLongCapitalsKeepStatementsWhole)
{
    for (const QString &l : LongCapitalLetters) {
        SCOPED_TRACE(l.toStdString());
        const QString two = "\"" + l + l + "\"";
        runCases({
            {"For from a length", "Dim i\nFor i = LEN(\"" + l.repeated(4) + "\") To 6\n=i\nNext", "456"},
            {"For with a step", "Dim i\nFor i = 1 To LEN(" + two + ") Step LEN(\"" + l + "\")\n=i\nNext", "12"},
            {"If and ElseIf", "If LEN(" + two + ")=3 Then\n=\"three\"\nElseIf LEN(" + two + ")=2 Then\n=\"two\"\nEnd If",
             "two"},
            {"UCASE keeps the letter", "=UCASE(\"a" + l + "b\")", "A" + l + "B"},
        });
    }
}

// A For loop over a text would count "True", "True1", "True11", ... for ever:
// a start, end or step that is no number is an error that ends the piece.
TEST(Interpreter, ForLoopOverNoNumberIsAnError)
{
    runCases({
        {"start True", "Dim I\nFor I = True To 10\n=I\nNext\n=\"after\"", "",
         {"For I: the start \"True\" is not a number."}},
        {"start a text", "Dim I\nFor I = \"a\" To 3\n=I\nNext", "", {"For I: the start \"a\" is not a number."}},
        {"start empty", "Dim I, E\nE = \"\"\nFor I = E To 3\n=I\nNext", "", {"For I: the start \"\" is not a number."}},
        {"end a text", "Dim I\nFor I = 1 To \"abc\"\n=I\nNext", "", {"For I: the end \"abc\" is not a number."}},
        {"step a text", "Dim I\nFor I = 1 To 3 Step \"x\"\n=I\nNext", "",
         {"For I: the step \"x\" is not a number."}},
        {"numbers in texts are numbers", "Dim I, N\nN = \"3\"\nFor I = \" 1\" To N Step \"1\"\n=I\nNext", " 123"},
    });
    EngineFixture f;
    f.runPieces({"Dim I\nFor I = True To 10\nNext", "=\"next piece\""});
    EXPECT_EQ(f.engine.state().sOutput, "next piece");
    EXPECT_EQ(f.value("I"), "True");
}

// NAME = NAME & ... appends where the text lies: what it gives is what the
// evaluation gives, also when the text is shared with another variable, read
// twice, numeric, or the pieces are missing.
TEST(Interpreter, AppendingToAText)
{
    runCases({
        {"lines", "Dim T, I\nT = \"\"\nFor I = 1 To 3\nT = T & \"line\" & I & vbCrLf\nNext\n=T", "line1\r\nline2\r\nline3\r\n"},
        {"compound", "Dim T, L\nL = \"ab\"\nT = \"\"\nT &= L & \"c\"\nT &= L\n=T", "abcab"},
        {"shared text stays", "Dim T, U\nT = \"a\"\nU = T\nT = T & \"b\"\n=U & \"|\" & T", "a|ab"},
        {"copied before", "Dim T, U\nT = \"a\"\nT = T & \"b\"\nU = T\nT = T & \"c\"\n=U & \"|\" & T", "ab|abc"},
        {"itself twice", "Dim T\nT = \"ab\"\nT = T & T\n=T", "abab"},
        {"a number", "Dim T, U\nT = 5\nT = T & 1\nU = T + 1\n=U", "52"},
        {"a Boolean", "Dim T\nT = 1 < 2\nT = T & \"!\"\n=T", "True!"},
        {"missing piece", "Dim T\nT = \"a\"\nT = T & Z & \"b\"\n=T", "ab", {"Variable Z is not found"}},
        {"a call is evaluated", "Dim T\nT = \"a\"\nT = T & UCASE(\"b\")\n=T", "aB"},
        {"a local", "Sub S()\nDim T\nT = \"x\"\nT = T & \"y\"\n=T\nEnd Sub\nCall S()", "xy"},
    });
}

TEST(Interpreter, IfAndSelect)
{
    runCases({
        {"If Else", "Dim x\nx=2\nIf x>1 Then\n=\"big\"\nElse\n=\"small\"\nEnd If", "big"},
        {"ElseIf", "Dim x\nx=2\nIf x=1 Then\n=\"one\"\nElseIf x=2 Then\n=\"two\"\nElse\n=\"other\"\nEnd If\n=\"!\"",
         "two!"},
        {"nested If", "Dim x\nx=5\nIf x>1 Then\nIf x>9 Then\n=\"a\"\nElse\n=\"b\"\nEnd If\n=\"c\"\nEnd If", "bc"},
        {"one-line If", "Dim x\nx=1\nIf x=1 Then =\"yes\"\nIf x=2 Then =\"no\"\n=\".\"", "yes."},
        {"bracket condition", "Dim a\na=1\nIf (a=1) Then\n=\"ok\"\nEnd If", "ok"},
        {"bracket condition false", "Dim a\na=1\nIf (a=2) Then\n=\"yes\"\nElse\n=\"no\"\nEnd If", "no"},
        {"bracket condition with a tail", "Dim a\na=1\nIf (a=1) Then =\"t\"\nIf (a=2) Then =\"f\"\n=\".\"", "t."},
        {"label inside a Sub", "Sub S(n)\nagain:\nn=n-1\n=n\nIf n>0 Then GoTo again\nEnd Sub\nCall S(3)", "210"},
        {"Select", "Dim x\nx=3\nSelect Case x\nCase 1\n=\"one\"\nCase 2,3\n=\"two or three\"\nCase Else\n=\"else\"\nEnd Select",
         "two or three"},
        {"Select Case Else", "Dim x\nx=9\nSelect Case x\nCase 1\n=\"one\"\nCase Else\n=\"else\"\nEnd Select", "else"},
        {"Select of text", "Dim x\nx=\"b\"\nSelect Case x\nCase \"a\"\n=1\nCase \"b\"\n=2\nEnd Select", "2"},
        {"nested Select then Case Else",
         "Dim x, y, r\nr=\"\"\nx=1\ny=2\nSelect Case x\nCase 1\nSelect Case y\nCase 2\nr=r & \"a\"\nCase Else\n"
         "r=r & \"b\"\nEnd Select\nCase 2\nr=r & \"c\"\nCase Else\nr=r & \"d\"\nEnd Select\n=r",
         "a"},
        {"Case -1 and Case (x)",
         "Dim v, x\nx=5\nv=-1\nSelect Case v\nCase -1\n=\"neg\"\nCase (x)\n=\"five\"\nEnd Select\nv=5\n"
         "Select Case v\nCase -1\n=\"neg\"\nCase (x)\n=\"five\"\nEnd Select",
         "negfive"},
        {"If, ElseIf and one-line If with a signed number",
         "Dim x\nIf -5<3 Then\n=\"a\"\nEnd If\nx=1\nIf x=0 Then\n=\"b\"\nElseIf -1<x Then\n=\"c\"\nEnd If\n"
         "If +2>x Then =\"d\"\nIf -9>x Then =\"e\"\n=\".\"",
         "acd."},
    });
}

TEST(Interpreter, LabelsAndJumps)
{
    runCases({
        {"GoTo forward", "GoTo skip\n=\"not\"\nskip:\n=\"yes\"", "yes"},
        {"GoTo back", "Dim n\nagain:\nn=n+1\n=n\nIf n<3 Then GoTo again", "123"},
        {"GoTo a missing label", "GoTo nowhere\n=\"x\"", "", {"Label NOWHERE: not found"}},
        {"GoTo inside a Sub to a label outside",
         "outside:\nSub S()\nGoTo outside\n=\"in\"\nEnd Sub\nCall S()\n=\"after\"", "",
         {"There is not exists End if or Next operator"}},
    });
}

// A block If or loop without its end names the statement that opened it and
// what is missing, before anything runs, whether its condition would hold or
// not; never a label of the translator's own.
TEST(Interpreter, BlocksLeftOpenAreNamed)
{
    runCases({
        {"If false without End If", "Dim x\nx=1\nIf x = 2 Then\n=\"in\"\n=\"after\"", "",
         {"Block If without End If: If x=2 Then"}},
        {"If true without End If", "Dim x\nx=1\nIf x=1 Then\n=\"in\"", "", {"Block If without End If: If x=1 Then"}},
        {"Else without End If", "Dim x\nx=1\nIf x=2 Then\n=\"a\"\nElse\n=\"b\"", "",
         {"Block If without End If: If x=2 Then"}},
        {"the outer If of two", "Dim x\nx=1\nIf x=2 Then\nIf x=1 Then\n=\"a\"\nEnd If\n=\"b\"", "",
         {"Block If without End If: If x=2 Then"}},
        {"the End If closes the inner If", "Dim x\nx=1\nIf x=1 Then\nIf x=3 Then\n=\"a\"\nEnd If\n=\"b\"", "",
         {"Block If without End If: If x=1 Then"}},
        {"While without Wend", "Dim i\ni=5\nWhile i<3\ni=i+1", "", {"While without Wend: While i<3"}},
        {"For without Next", "Dim i\nFor i=1 To 3\n=i", "", {"For without Next: For i=1 To 3"}},
        {"closed blocks", "Dim x\nx=1\nIf x=2 Then\n=\"a\"\nEnd If\nWhile x<3\nx=x+1\nWend\n=x", "3"},
        {"inside a Sub", "Sub S()\nIf 1=1 Then\n=\"a\"\nEnd Sub\n=\"b\"", "",
         {"Block If without End If: If 1=1 Then"}},
    });
}

// Jumps back find their labels in the code as it stands: after a Sub
// definition has changed the code and in a later run with other code.
TEST(Interpreter, JumpsBackFollowChangedCode)
{
    EngineFixture f;
    EXPECT_EQ(f.run("Dim i\nFor i=1 To 2\n=i\nNext\nSub S()\n=\"s\"\nEnd Sub\nFor i=1 To 3\nCall S()\nNext\n=\"end\""),
              "12sssend");
    EXPECT_EQ(f.run("Dim n, m\nm=7\n=m\nagain:\nn=n+1\n=n\nIf n<3 Then GoTo again"), "7123");
    EXPECT_EQ(f.run("Dim k\n=\"x\"\nagain:\nk=k+1\n=k\nIf k<2 Then GoTo again"), "x12");
    EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
}

// Each End Sub moves the restart point of jumps back to the code after it;
// its text is built only at the next jump back, from the latest End Sub.
TEST(Interpreter, JumpsBackPastSeveralSubDefinitions)
{
    runCases({
        {"a loop after each Sub",
         "Dim i\nSub A()\n=\"a\"\nEnd Sub\nFor i=1 To 2\nCall A()\nNext\nSub B()\n=\"b\"\nEnd Sub\n"
         "For i=1 To 2\nCall B()\nCall A()\nNext\nSub C()\n=\"c\"\nEnd Sub\nFor i=1 To 2\nCall C()\nNext\n=i",
         "aababacc3"},
        {"several Subs, then one loop",
         "Dim i\nSub A()\n=\"a\"\nEnd Sub\nSub B()\n=\"b\"\nEnd Sub\nSub C()\n=\"c\"\nEnd Sub\n"
         "For i=1 To 3\nCall A()\nCall C()\nNext", "acacac"},
        {"GoTo back between Subs",
         "Dim n\nSub A()\nn=n+1\nEnd Sub\nagain:\nCall A()\n=n\nSub B()\n=\"b\"\nEnd Sub\nIf n<3 Then GoTo again\n=\"end\"",
         "123end"},
        {"a jump back inside a Sub defined after others",
         "Sub A()\n=\"a\"\nEnd Sub\nSub L()\nDim k\nFor k=1 To 3\n=k\nNext\nEnd Sub\nCall L()\nCall A()\nCall L()", "123a123"},
    });
}

// A loop's jump back goes to where its label was found last time only while
// the code it restarts from stays the same.
TEST(Interpreter, LoopsJumpBackToTheirLabelAsTheCodeStands)
{
    runCases({
        {"nested loops", "Dim i, j\nFor i=1 To 3\nFor j=1 To i\n=j\nNext\n=\"|\"\nNext\n=i & j", "1|12|123|44"},
        {"two loops one after the other",
         "Dim i\nFor i=1 To 2\n=i\nNext\nFor i=5 To 6\n=i\nNext\nFor i=1 To 2\n=i\nNext", "125612"},
        {"GoTo out of a loop and into the next", "Dim i\nFor i=1 To 5\nIf i=3 Then GoTo out\n=i\nNext\nout:\n=\"o\" & i",
         "12o3"},
        {"a While loop", "Dim n\nWhile n<4\nn=n+1\n=n\nWend\n=\"w\"", "1234w"},
        {"a Sub defined inside a loop", "Dim i\nFor i=1 To 3\n=i\nSub S()\n=\"s\"\nEnd Sub\nNext\nCall S()\n=\"e\" & i",
         "123se4"},
    });
}

// NAME=OTHER takes OTHER's text whatever it holds, a local before a global.
TEST(Interpreter, AssignmentOfOneVariable)
{
    runCases({
        {"a fresh variable", "Dim a, b\nb=a\n=\"[\" & b & \"]\"", "[0]"},
        {"a text with a blank", "Dim a, b\na=\" 5\"\nb=a\n=\"[\" & b & \"]\" & (b+1)", "[ 5]6"},
        {"a truth value", "Dim a, b\na=1<2\nb=a\n=b", "True"},
        {"itself", "Dim a\na=\"7\"\na=a\n=a+1", "71"},
        {"an unknown name", "Dim b\nb=nosuch\n=\"[\" & b & \"]\"", "[]", {"Variable NOSUCH is not found"}},
        {"a local", "Dim a, b\na=1\nSub S()\nDim a\na=2\nb=a\nEnd Sub\nCall S()\n=b & a", "21"},
        {"a number kept", "Dim a, b\na=\"1E3\"\nb=a\n=(b<999) & (b+1)", "True1001"},
    });
}

TEST(Interpreter, GoToAcrossPieces)
{
    EngineFixture f;
    EXPECT_EQ(f.runPieces({"GoTo later", "=\"x\"", "later:\n=\"y\""}), "y");
    EngineFixture back;
    EXPECT_EQ(back.runPieces({"Dim n\nback:", "n=n+1\n=n\nIf n<3 Then GoTo back"}), "123");
    EXPECT_TRUE(back.box.texts.isEmpty());
}

TEST(Interpreter, SubsAndFunctions)
{
    runCases({
        {"Sub with parameters", "Dim r\nSub Add(a, b)\nr=a+b\nEnd Sub\nCall Add(2, 3)\n=r", "5"},
        {"recursion with locals",
         "Dim r\nSub Fact(n)\nDim k\nk=n\nIf n>1 Then Call Fact(n-1)\nr=r*k\nEnd Sub\nr=1\nCall Fact(4)\n=r", "24"},
        {"Function", "Function Twice(a)\nTwice=a*2\nEnd Function\nDim x\nx=Twice(4)+1\n=x", "9"},
        {"recursive Function", "Function Fn(n)\nIf n<2 Then\nFn=1\nElse\nFn=n*Fn(n-1)\nEnd If\nEnd Function\n=Fn(5)",
         "120"},
        {"Exit Function", "Function Gx(n)\nGx=\"small\"\nIf n<5 Then Exit Function\nGx=\"big\"\nEnd Function\n=Gx(1) & Gx(9)",
         "smallbig"},
        {"negated Function", "Function Four()\nFour=4\nEnd Function\nDim y\ny=-Four()\n=y", "-4"},
        {"Exit Sub", "Sub S()\n=\"a\"\nExit Sub\n=\"b\"\nEnd Sub\nCall S()\n=\"c\"", "ac"},
        {"loop inside a Sub", "Sub L()\nDim i\nFor i=1 To 3\n=i\nNext\nEnd Sub\nCall L()\nCall L()", "123123"},
        {"Sub body holding End Sub text",
         "Dim s\nSub Gen()\ns=\"End Sub\"\ns=s & \"!\"\nEnd Sub\nCall Gen()\n=s", "End Sub!"},
        {"Call B runs B, not AB",
         "Dim r\nSub AB()\nr=\"ab\"\nEnd Sub\nSub B()\nr=\"b\"\nEnd Sub\nCall B()\n=r", "b"},
        {"call before the definition", "Call S()\nSub S()\nEnd Sub", "", {"Calling Sub Error."}},
        {"call without brackets", "Sub S()\nEnd Sub\nCall S", "", {"Calling Sub Error."}},
        {"unknown Sub", "Call Nothing()", "", {"Calling Sub Error."}},
        {"Sub without End Sub", "Sub S()\n=1", "", {"End Sub not found."}},
        {"Sub without brackets", "Sub S\nEnd Sub", "", {"Sub Declaration error."}},
    });
}

TEST(Interpreter, CallingSubErrorPopsTheFrame)
{
    EngineFixture f;
    f.run("Sub S(a, b)\nEnd Sub\nCall S(1)\nDim q\nq=5\n=q");
    EXPECT_EQ(f.box.messages(), QStringList{"Calling Sub Error."});
    EXPECT_EQ(f.engine.state().iDepth, 0);
    EXPECT_EQ(f.engine.state().sOutput, "5");
    EXPECT_TRUE(f.engine.state().vars.indexText().contains("<(_Q="));
}

TEST(Interpreter, RecursionWithoutBaseCaseIsBounded)
{
    EngineFixture f;
    f.run("Function Fn(n)\nFn=Fn(n+1)\nEnd Function\n=Fn(1)\n=\"after\"");
    EXPECT_TRUE(f.box.messages().contains("Too many nested calls"));
    EXPECT_FALSE(f.engine.state().sOutput.contains("after"));
}

TEST(Interpreter, AssignmentsAndOutput)
{
    runCases({
        {"output pieces", "Dim a, b\na=\"x\"\nb=\"y\"\n=a & b", "xy"},
        {"plus in an output record joins", "=1+2", "12"},
        {"hexadecimal and octal literals in output", "=&H1F\n=\",\"\n=&O17\n=\",\"\n=&HFFFF&\n=\",\" & &H10 & &o7",
         "31,15,65535,167"},
        {"brackets keep arithmetic", "=(1+2)", "3"},
        {"compound plus", "Dim x\nx=3\nx += 2\n=x", "5"},
        {"compound minus brackets the right side", "Dim x\nx=3\nx -= 2+3\n=x", "-2"},
        {"compound times", "Dim x\nx=3\nx *= 1+1\n=x", "6"},
        {"compound divide", "Dim x\nx=12\nx /= 2*3\n=x", "2"},
        {"append", "Dim s, t\ns=\"ab\"\nt=\"cd\"\ns &= t\n=s", "abcd"},
        {"increment and decrement", "Dim x\nx=3\nx++\n=x\nx--\nx--\n=x", "42"},
        {"undeclared", "y = 5\n=\"after\"", "after", {"y=5: Unknown Variable"}},
        {"VAR indirection", "Dim n, total\nn=\"total\"\nVAR(n)=5\n=total", "5"},
        {"RESULT replaces the output", "=\"old\"\nRESULT = \"text\"\n=\"!\"", "text!"},
        {"result in any case", "=\"old\"\nresult = \"new\"", "new"},
        {"lower-case target", "Dim Total\ntotal=4\nTOTAL+=1\n=Total", "5"},
        {"VAR indirection in lower case", "Dim n, total\nn=\"Total\"\nvar(n)=6\n=total", "6"},
        {"text block", "Dim t\nt=[[line one\nline two]]\n=t", "line one\r\nline two"},
        {"text block keeps its blanks and quotes", "Dim t\nt=[[ a = \"b\" ]]\n=t", " a = \"b\" "},
        {"unknown statement", "FOO(1)\n=\"after\"", "after", {"FOO(1): Unknown Function"}},
        {"unknown record", "a b\n=\"after\"", "after", {"a b: *** Unknown function ***"}},
        {"step word does nothing", "Step\n=\"ok\"", "ok"},
        {"empty arguments", "PRINT()", "", {"Must be parameter"}},
        {"If without Then", "Dim x\nIf x\n=\"after\"", "after", {"Syntax Error: If x:"}},
        {"comment on the last line", "Dim x\nx=1 'set it\n=x", "1"},
        {"comment with a quote on the last line", "Dim x\nx=2 'it\"s\n=x", "2"},
        {"END CODE stops", "=\"a\"\nEnd Code\n=\"b\"", "a"},
    });
}

TEST(Interpreter, LocalAssignmentWinsOverGlobal)
{
    EngineFixture f;
    f.run("Dim x\nx=1\nSub S()\nDim x\nx=2\nEnd Sub\nCall S()\n=x");
    EXPECT_EQ(f.engine.state().sOutput, "1");
}

TEST(Interpreter, LongTextBlock)
{
    EngineFixture f;
    const QString text = QString(5000, 'x');
    f.run("Dim t\nt=[[" + text + "]]\n=t & \"!\"");
    EXPECT_EQ(f.engine.state().sOutput, text + "!");
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(Interpreter, LongOneLineIf)
{
    EngineFixture f;
    const QString text = QString(1500, 'y');
    f.run("Dim t, c\nc=1\nIf c=1 Then t=\"" + text + "\"\n=\"done\"");
    EXPECT_EQ(f.value("T"), text);
}

TEST(Interpreter, ShowPlanWritesRecords)
{
    EngineFixture f;
    f.run("SHOWPLAN(1)\nDim x\nx=1\nlbl:");
    EXPECT_EQ(f.engine.state().sOutput, "Dim x:\r\nx=1:\r\n\x01LBL:  ");
}

TEST(Interpreter, PumpBeforeThe152ndRecord)
{
    EngineFixture f;
    QList<int> at;
    f.engine.hooks().pumpEvents = [&] { at << int(f.engine.state().sOutput.size()); };
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << "=1";
    f.run(lines.join('\n'));
    ASSERT_GE(at.size(), 2);
    EXPECT_EQ(at[0], 151);
    EXPECT_EQ(at[1], 302);
}

TEST(Interpreter, StopRequestEndsAtTheNextRecord)
{
    EngineFixture f;
    f.engine.hooks().pumpEvents = [&] { f.engine.StopMe(); };
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << "=1";
    f.run(lines.join('\n'));
    EXPECT_EQ(f.engine.state().sOutput.size(), 151);
}

// A stop that the pump brings ends the run before the record that follows:
// that record never runs with its evaluation cut short (which stored 0).
TEST(Interpreter, StopFromThePumpRunsNoFurtherRecord)
{
    struct Case {
        const char *what;
        QString last; // the 152nd record
    };
    const Case cases[] = {
        {"a constant", "X = 5"},
        {"a step", "X = X + 1"},
        {"an expression", "X = X * 2 + LEN(\"ab\")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        f.engine.hooks().pumpEvents = [&] { f.engine.StopMe(); };
        QStringList lines = {"Dim X", "X = 7"};
        for (int i = 0; i < 149; ++i)
            lines << "=1";
        lines << c.last << "=\"after\"";
        f.run(lines.join('\n'));
        EXPECT_EQ(f.value("X"), "7");
        EXPECT_EQ(f.engine.state().sOutput.size(), 149);
    }
}

TEST(Interpreter, NewRunIsRefusedWhileRunning)
{
    EngineFixture f;
    bool refused = false;
    f.engine.hooks().pumpEvents = [&] { refused = !f.engine.runPieces({"=\"second\""}); };
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << "=1";
    f.run(lines.join('\n'));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(f.engine.state().sOutput.contains("second"));
    EXPECT_TRUE(f.engine.runPieces({"=\"third\""}));
}

TEST(Interpreter, RunTimeErrorIsShownAndEndsThePiece)
{
    EngineFixture f;
    f.engine.registerStatement("FAIL", [](Engine &, const StatementCall &) { vb::raiseError(53); });
    f.run("=\"a\"\nFAIL(1)\n=\"b\"");
    EXPECT_EQ(f.engine.state().sOutput, "a");
    ASSERT_EQ(f.box.messages(), QStringList{"File not found"});
    EXPECT_TRUE(f.box.texts[0].contains("FAIL(1):"));
}

TEST(Interpreter, DebugAfterExitKeepsStepModeOff)
{
    EngineFixture f;
    f.engine.state().bExit = true;
    f.run("DEBUG\nDEBUG(x)\n=\"ok\"");
    EXPECT_FALSE(f.engine.state().bStepMode);
    f.engine.state().bExit = false;
    f.run("DEBUG(a, b)\n=\"ok\"");
    EXPECT_TRUE(f.engine.state().bStepMode);
    EXPECT_EQ(f.engine.state().sWatch, "a, b):");
}

TEST(Interpreter, StepModeCallsTheDebugger)
{
    EngineFixture f;
    QStringList seen;
    f.engine.hooks().showDebugger = [&](Engine &, const QString &statement) { seen << statement; };
    f.run("Dim x\nDEBUG\nx=1\n=x");
    EXPECT_EQ(seen, (QStringList{"x=1:", "=x:"}));
}

TEST(Interpreter, ExitEmptiesOutputAndSetsExit)
{
    EngineFixture f;
    f.run("=\"a\"\nExit\n=\"b\"");
    EXPECT_EQ(f.engine.state().sOutput, "");
    EXPECT_TRUE(f.engine.state().bExit);
    EXPECT_TRUE(f.engine.state().bStop);
}

TEST(Interpreter, StopShowsTheResult)
{
    EngineFixture f;
    QString shown;
    bool wide = false;
    f.engine.hooks().showResult = [&](const QString &output, bool w) {
        shown = output;
        wide = w;
    };
    f.run("=\"out\"\nStopEx\n=\"not\"");
    EXPECT_EQ(shown, "out");
    EXPECT_TRUE(wide);
    EXPECT_EQ(f.engine.state().sOutput, "out");
}

TEST(Statements, MsgBoxWithBracketEqualsInItsTextIsAStatement)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    EngineFixture f;
    f.run("Dim ab()\nMSGBOX(\"a)=b\")");
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, "a)=b");
    EXPECT_EQ(prompts.records()[0].buttons, vb::vbExclamation);
    EXPECT_EQ(f.engine.state().arrays.upperBound(1), -1);
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(Statements, PrintRunAndCStr)
{
    EngineFixture f;
    f.run("PRINT(\"one\")\nPRINT(1+1)\nCSTR(5)\nRUN(\"next\")\n=\"not\"");
    EXPECT_EQ(f.engine.state().sPrint, "one\r\n2\r\n");
    EXPECT_TRUE(f.engine.state().bRun);
    EXPECT_TRUE(f.engine.state().bStop);
    EXPECT_EQ(f.engine.resultText(), "next");
    EXPECT_EQ(f.engine.state().sOutput, "");
}

TEST(Statements, PushOutsideTheSelectorTable)
{
    EngineFixture f;
    f.run("PUSH(21, 1)\nPUSH(20, \"x\")");
    EXPECT_EQ(f.box.messages(), QStringList{"Select Case: error"});
    EXPECT_EQ(f.engine.state().sSelectors[20], "x");
}

TEST(Statements, PluggedStatementGetsNameArgumentsAndValue)
{
    EngineFixture f;
    StatementCall seen;
    f.engine.registerStatement("KILL", [&](Engine &, const StatementCall &c) { seen = c; });
    f.run("Dim n\nn=\"b\"\nKill(\"a\" & n, 2)");
    EXPECT_EQ(seen.name, "KILL");
    EXPECT_EQ(seen.statement, "Kill(\"a\"&n, 2):");
    EXPECT_EQ(seen.arguments, "\"a\"&n, 2");
    EXPECT_EQ(seen.value, "ab" + QString(QChar(2)) + "2");
}

TEST(Statements, TwoPartStatementsSplitTheirArguments)
{
    EngineFixture f;
    QString value;
    f.engine.registerStatement("REPLACE", [&](Engine &, const StatementCall &c) { value = c.value; });
    f.run("REPLACE(\"a\" & \"b\", 1+1)\nREPLACE(\"only\")");
    EXPECT_EQ(value, "ab" + QString(QChar(2)) + "2");
    EXPECT_EQ(f.box.messages(), QStringList{"REPLACE(\"only\"): Function parameters error"});
}

TEST(Interpreter, FieldsBeyondTwoDigitsUseTheLongHeader)
{
    EngineFixture f;
    const QString name = "v" + QString(120, 'n');
    f.run("Dim " + name + "\n" + name + "=\"far\"\n=" + name);
    EXPECT_EQ(f.engine.state().sOutput, "far");
    EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
}
