// Broken scripts end with a message and never crash or hang.

#include "enginefixture.h"

#include <gtest/gtest.h>

#include <random>

using scripttest::EngineFixture;

// Runs 1500 scripts. Each one declares x and ab and then has 1 to 40 random tokens, and each token
// is followed by a newline one time in three, otherwise by a blank.
TEST(Robustness, RandomTokenScriptsEnd)
{
    const QStringList tokens = {
        "If", "Then", "Else", "End If", "ElseIf", "For", "To", "Step", "Next", "While", "Wend", "Loop",
        "Select Case", "Case", "Case Else", "End Select", "Sub", "End Sub", "Function", "End Function",
        "Exit Function", "Exit For", "Exit Sub", "Continue", "Call", "GoTo", "Dim", "x", "ab()", "ab(1)",
        "VAR(x)", "=", "+=", "-", "*", "/", "\\", "&", ",", "(", ")", "\"", "\"txt\"", "'", "[[", "]]",
        "1", "-1", "&H1F", "0.5", "AND", "OR", "NOT", "<", ">", "<=", "<>", ":", "\n", "lbl:", "UBOUND(ab)",
        "ERASE(ab)", "PUSH(", "CASE(", "/*", "*/", "_", "x++", "RESULT", "SHOWPLAN(1)", "DEBUG", "Exit",
        QString(QChar(1)), QString(QChar(2)), QString(QChar(4)), "{}", "\t",
    };
    // A fixed seed yields the same scripts on every run, so the script printed by SCOPED_TRACE
    // reproduces a failure.
    std::mt19937 random(20261214);
    for (int n = 0; n < 1500; ++n) {
        QString script = "Dim x, ab()\n";
        // random() % 40 is 0..39, so the length is 1..40 and a script never consists of the
        // declaration alone.
        const int length = 1 + int(random() % 40);
        for (int i = 0; i < length; ++i)
            script += tokens[int(random() % tokens.size())] + (random() % 3 == 0 ? "\n" : " ");
        SCOPED_TRACE(script.toStdString());
        // A new fixture for each script keeps a stopped or broken run from carrying state into the
        // next one.
        EngineFixture f;
        // A random script may loop for ever: the stop request ends it.
        int pumps = 0;
        f.engine.hooks().pumpEvents = [&] {
            // After 20 event pumps a stop is requested, which bounds endless loops such as a While
            // whose condition never changes.
            if (++pumps > 20)
                f.engine.StopMe();
        };
        f.run(script);
        EXPECT_FALSE(f.engine.isRunning());
        // However the script ended, every block it opened must have been unwound.
        EXPECT_EQ(f.engine.state().nestDepth, 0);
    }
}

TEST(Robustness, DeepIfAndLoopNesting)
{
    QString open, close;
    for (int i = 0; i < 60; ++i) {
        // Level i holds a While x<i. Starting from x=0, level 1 sets x=1, level 2 sets x=2, and so
        // on up to 60. "in" is output once, and on the way out each While finds x=60 and stops, so
        // each loop body runs only once.
        open += QStringLiteral("If 1=1 Then\nWhile x<%1\nx=x+1\n").arg(i + 1);
        close += "Wend\nEnd If\n";
    }
    EngineFixture f;
    f.run("Dim x\n" + open + "=\"in\"\n" + close + "=x");
    // An empty message list means 60 levels of nesting raised no error.
    EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
    EXPECT_TRUE(f.engine.state().sOutput.startsWith("in"));
}
