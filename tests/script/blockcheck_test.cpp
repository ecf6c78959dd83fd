// The block structure of a run's code is checked before any of it runs: a
// block If, While, For or Select Case left open, or a closer without its
// block, ends the run as an error whichever way its conditions would go;
// every structure the translator reads stays as it ran.
#include "enginefixture.h"

#include <script/blockcheck.h>

#include <gtest/gtest.h>
#include <qtprinters.h>

using scripttest::EngineFixture;

namespace {

struct BlockCase {
    const char *what;
    QStringList pieces; // code pieces, lines joined by "\n"
    QString output;
};

} // namespace

TEST(BlockCheck, EveryBlockTheTranslatorReadsStillRuns)
{
    const BlockCase cases[] = {
        {"one-line If", {"Dim x\nx=1\nIf x=1 Then =\"a\"\nIf x=2 Then =\"b\"\nIf x = 1 Then x = 3\n=x"}, "a3"},
        {"If, ElseIf, Else",
         {"Dim x\nx=2\nIf x=1 Then\n=\"one\"\nElseIf x=2 Then\n=\"two\"\nElseIf x=3 Then\n=\"three\"\nElse\n=\"other\"\n"
          "End If\n=\"!\""},
         "two!"},
        {"nested Ifs and a one-line If inside", {"Dim x\nx=5\nIf x>1 Then\nIf x>9 Then\n=\"a\"\nElse\nIf x=5 Then =\"b\"\n"
                                                  "End If\nEnd If\n=\"c\""},
         "bc"},
        {"If with brackets and Then Exit Function",
         {"Function Lim(n)\nLim=1\nIf (n>2) Then Exit Function\nLim=2\nEnd Function\n=Lim(5) & Lim(1)"}, "12"},
        {"loops of every kind",
         {"Dim i, j, s\ns=\"\"\nFor i=1 To 3\nj=0\nWhile j<2\nj=j+1\nIf j=2 Then Continue\ns=s & i\nWend\nIf i=2 Then Exit For\n"
          "Next i\nWhile j<4\nj=j+1\nLoop\n=s & j"},
         "124"},
        {"Select Case, nested, with Case Else",
         {"Dim x, y\nx=1\ny=2\nSelect Case x\nCase 1\nSelect Case y\nCase 2\n=\"a\"\nCase Else\n=\"b\"\nEnd Select\n"
          "Case Else\n=\"c\"\nEnd Select"},
         "a"},
        {"labels and GoTo", {"Dim n\nagain:\nn=n+1\nIf n<3 Then GoTo again\nGoTo done\n=\"no\"\ndone:\n=n"}, "3"},
        {"a Sub holding blocks", {"Dim r\nr=\"\"\nSub S(n)\nIf n>1 Then\nr=r & n\nElse\nr=r & \"-\"\nEnd If\nEnd Sub\n"
                                   "Call S(1)\nCall S(2)\n=r"},
         "-2"},
        {"a block across pieces", {"Dim x\nx=1\nIf x=1 Then", "=\"in\"", "Else\n=\"out\"\nEnd If\n=\"!\""}, "in!"},
        {"a loop across pieces", {"Dim i\nFor i=1 To 3", "= i", "Next"}, "123"},
        {"blocks nested rightly across pieces", {"Dim x\nx=1\nIf x=1 Then", "While x<3\nx=x+1", "Wend\nEnd If\n=x"}, "3"},
        {"an If in a loop in a Case", {"Dim x, i\nx=1\nSelect Case x\nCase 1\nFor i=1 To 3\nIf i=2 Then\n=i\nElse\n=\"-\"\n"
                                       "End If\nNext\nCase Else\n=\"c\"\nEnd Select"},
         "-2-"},
        {"block words inside strings and comments", {"=\"End If\" 'Wend\n=\"If x Then\""}, "End IfIf x Then"},
    };
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        EXPECT_EQ(f.runPieces(c.pieces), c.output);
        EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
        EXPECT_TRUE(f.engine.state().sErrorEnd.isEmpty());
        QStringList lines = c.pieces; // as a run hands them over: lines joined by TABs
        for (QString &piece : lines)
            piece.replace(u'\n', u'\t');
        EXPECT_FALSE(script::findBlockProblem(lines).has_value());
    }
}

TEST(BlockCheck, ABlockLeftOpenOrClosedTwiceIsRefusedBeforeAnythingRuns)
{
    struct Case {
        const char *what;
        QStringList pieces;
        QString message;
        QString listed = {}; // a stray statement the box lists
    };
    const Case cases[] = {
        {"If true without End If", {"Dim x\nx=1\nIf x = 1 Then\n=\"in\""}, "Block If without End If: If x=1 Then"},
        {"If false without End If", {"Dim x\nx=1\nIf x = 2 Then\n=\"in\""}, "Block If without End If: If x=2 Then"},
        {"the outer If of two", {"Dim x\nIf x=2 Then\nIf x=1 Then\n=\"a\"\nEnd If"}, "Block If without End If: If x=2 Then"},
        {"While without Wend", {"Dim i\nWhile i<3\ni=i+1"}, "While without Wend: While i<3"},
        {"For without Next", {"Dim i\nFor i=1 To 3\n=i"}, "For without Next: For i=1 To 3"},
        {"Select Case without End Select", {"Dim x\nSelect Case x\nCase 0\n=\"z\""},
         "Select Case without End Select: Select Case x"},
        {"an If left open inside a Sub", {"Sub S()\nIf 1=1 Then\n=\"a\"\nEnd Sub\nCall S()"},
         "Block If without End If: If 1=1 Then"},
        {"an If left open in an earlier piece", {"Dim x\nIf x=0 Then", "=\"a\""}, "Block If without End If: If x=0 Then"},
        {"a stray End If", {"Dim x\nx=1\nEnd If\nx=2"}, "End If operator error.", "End If:"},
        {"a stray Wend", {"Dim x\nWend\nx=2"}, "WEND: without For or While operators", "Wend:"},
        {"a stray Next", {"Dim x\nNext x"}, "NEXT  without For or While operators", "Next x:"},
        {"a stray Else", {"Dim x\nElse"}, "Else without If", "Else:"},
        {"a stray End Select", {"Dim x\nEnd Select"}, "Select Case: error", "End Select:"},
        {"a stray End If in a later piece", {"Dim x", "x=1", "End If"}, "End If operator error.", "End If:"},
        // A closer closes only its own kind of block (Next, Wend and Loop any loop).
        {"End If across a While", {"Dim X\nX=1\nIf X = 1 Then\nWhile X < 3\nX = X + 1\nEnd If\nWend"},
         "End If crosses an open block: While without Wend: While X<3", "End If:"},
        {"End If across a While, the If not taken", {"Dim X\nX=2\nIf X = 1 Then\nWhile X < 3\nX = X + 1\nEnd If\nWend"},
         "End If crosses an open block: While without Wend: While X<3", "End If:"},
        {"Next across an If", {"Dim X, I\nX=1\nFor I = 1 To 2\nIf X = 1 Then\nX = X + 1\nNext\nEnd If"},
         "Next crosses an open block: Block If without End If: If X=1 Then", "Next:"},
        {"End Select across a While", {"Dim X\nX=1\nSelect Case X\nCase 1\nWhile X < 3\nX = X + 1\nEnd Select\nWend"},
         "End Select crosses an open block: While without Wend: While X<3", "End Select:"},
        {"Wend across a Select", {"Dim X\nWhile X < 3\nSelect Case X\nCase 1\nWend\nEnd Select"},
         "Wend crosses an open block: Select Case without End Select: Select Case X", "Wend:"},
        {"Else inside a loop of the If", {"Dim X\nIf X=0 Then\nWhile X<1\nX=1\nElse\nWend\nEnd If"},
         "Else crosses an open block: While without Wend: While X<1", "Else:"},
        {"Case inside an If of the Select", {"Dim X\nSelect Case X\nCase 0\nIf X=0 Then\nCase 1\nEnd If\nEnd Select"},
         "Case 1 crosses an open block: Block If without End If: If X=0 Then", "Case 1:"},
        {"End If across a While of another piece", {"Dim X\nIf X=0 Then", "While X<1\nX=1", "End If\nWend"},
         "End If crosses an open block: While without Wend: While X<1", "End If:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        QStringList pieces = c.pieces;
        pieces.prepend("=\"before\""); // nothing runs: not even what stands before the fault
        EXPECT_EQ(f.runPieces(pieces), "");
        ASSERT_EQ(f.box.texts.size(), 1) << f.box.texts.join('|').toStdString();
        const QStringList lines = f.box.texts[0].split("\r\n");
        EXPECT_EQ(lines.value(0), c.message);
        EXPECT_EQ(lines.value(1), "The run ends.");
        if (!c.listed.isEmpty()) {
            EXPECT_EQ(lines.value(2), c.listed) << "the box names the stray statement";
        }
        EXPECT_TRUE(f.engine.state().bStop);
        EXPECT_EQ(f.engine.state().sErrorEnd, f.box.texts[0]);
        EXPECT_FALSE(f.engine.isRunning());
    }
}

// Run outside the check (a piece run on its own), a stray closer is named
// with its statement, not with an empty listing.
TEST(BlockCheck, AStrayCloserRunOnItsOwnIsListed)
{
    EngineFixture f;
    f.engine.RunCode("Dim x\tEnd If\tx=2");
    ASSERT_EQ(f.box.texts.size(), 1);
    EXPECT_EQ(f.box.texts[0], "End If operator error.\r\nEnd If:\r\nx=2:\r\n");
}
