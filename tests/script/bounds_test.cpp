// Bounds that keep a hostile script from exhausting the stack or the memory:
// Sub call depth, bracket depth, text length, memory running out, stray Else.

#include "enginefixture.h"

#include <runtime/textcodec.h>

#include <QFile>

#include <gtest/gtest.h>

#include <new>

using scripttest::EngineFixture;

namespace {

QString bracketed(int depth)
{
    return QString(depth, u'(') + QStringLiteral("1+2") + QString(depth, u')');
}

} // namespace

TEST(Bounds, SubRecursionStopsAtTheCallDepthBound)
{
    EngineFixture f;
    f.run("Sub S(n)\nCall S(n+1)\nEnd Sub\nCall S(1)\n=\"after\"");
    EXPECT_EQ(f.box.messages(), QStringList{"Too many nested calls"});
    EXPECT_FALSE(f.engine.state().sOutput.contains("after"));
    EXPECT_LE(f.engine.state().iDepth, script::kMaxNesting);

    EngineFixture deep; // below the bound a recursion runs to its end
    deep.run("Dim d\nSub S(n)\nd=n\nIf n<150 Then\nCall S(n+1)\nEnd If\nEnd Sub\nCall S(1)\n=d");
    EXPECT_TRUE(deep.box.texts.isEmpty()) << deep.box.texts.join('|').toStdString();
    EXPECT_EQ(deep.engine.state().sOutput, "150");
}

// The nesting bound ends the run whatever its box is answered: the box says
// so, and the run counts as ended by an error (a runner fails it).
TEST(Bounds, TheNestingBoundEndsTheRunAsAnError)
{
    struct Case {
        const char *what;
        QString script;
    };
    const Case cases[] = {
        {"a Sub that calls itself", "Sub S(n)\nCall S(n+1)\nEnd Sub\n=\"R=[\"\nCall S(1)\n=\"AFTER\""},
        {"a Function that calls itself", "Function DEEP(N)\nDEEP = DEEP(N + 1)\nEnd Function\nDim R\n=\"R=[\"\n"
                                         "R = DEEP(1)\n=\"AFTER\""},
        {"VAR( of itself", "Dim x\nx=\"VAR(x)\"\n=\"R=[\"\n=VAR(x)\n=\"AFTER\""},
    };
    for (const Case &c : cases) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (ok ? ", answered OK" : ", answered Cancel"));
            EngineFixture f;
            f.box.answers = {ok};
            EXPECT_EQ(f.run(c.script), "R=[");
            ASSERT_EQ(f.box.texts.size(), 1) << f.box.texts.join('|').toStdString();
            EXPECT_TRUE(f.box.texts[0].startsWith("Too many nested calls\r\nThe run ends.\r\n"))
                << f.box.texts[0].toStdString();
            EXPECT_EQ(f.engine.state().sErrorEnd, f.box.texts[0]);
            EXPECT_FALSE(f.engine.state().bStepMode) << "no step mode after a box that ends the run";
        }
    }
}

TEST(Bounds, BracketDepthIsBounded)
{
    struct Case {
        const char *what;
        int depth;
        QString output;
        QStringList messages;
    };
    const Case cases[] = {
        {"at the bound", script::kMaxBracketDepth, "3", {}},
        {"one over", script::kMaxBracketDepth + 1, "", {"Too many nested brackets in an expression"}},
        {"100,000 levels", 100000, "", {"Too many nested brackets in an expression"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        f.box.answers = {false};
        f.run("Dim x\nx=" + bracketed(c.depth) + "\n=x");
        EXPECT_EQ(f.box.messages(), c.messages);
        EXPECT_EQ(f.engine.state().sOutput, c.output);
    }
}

TEST(Bounds, MemoryRunningOutEndsTheRunWithAScriptError)
{
    EngineFixture f;
    f.engine.registerBuiltin("HUNGRY(", script::ArgForm::One, [](script::Engine &, const QStringList &) -> std::optional<QString> {
        throw std::bad_alloc();
    });
    f.run("Sub S(n)\nDim a\na=HUNGRY(n)\nEnd Sub\nCall S(1)\n=\"after\"");
    EXPECT_EQ(f.box.messages(), QStringList{"Out of memory"});
    EXPECT_FALSE(f.engine.state().sOutput.contains("after"));
    EXPECT_EQ(f.engine.state().iDepth, 0);
    EXPECT_FALSE(f.engine.isRunning());
}

TEST(Bounds, TextThatDoublesInALoopStopsAtItsBound)
{
    struct Case {
        const char *what;
        const char *script;
    };
    const Case cases[] = {
        {"a value", "Dim a, n\na=\"xy\"\nWhile n<40\na=a & a\nn=n+1\nWend\n=\"after\""},
        {"the output", "Dim a, n\na=\"xy\"\nWhile n<40\nIf n<22 Then\na=a+a\nEnd If\n=a\nn=n+1\nWend"},
        {"the print buffer", "Dim a, n\na=\"xy\"\nWhile n<40\nIf n<22 Then\na=a+a\nEnd If\nPRINT(a)\nn=n+1\nWend"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        f.box.answers = {false};
        f.run(c.script);
        EXPECT_EQ(f.box.messages(), QStringList{"Out of string space"});
        EXPECT_LE(f.engine.state().sOutput.size(), script::kMaxTextLength);
        EXPECT_LE(f.engine.state().sPrint.size(), script::kMaxTextLength);
        EXPECT_FALSE(f.engine.state().sOutput.endsWith("after"));
    }
}

TEST(Bounds, AnExpressionThatGrewAsItWasReducedEnds)
{
    // Found by fuzzing: a value holding the value quote, written back, split
    // into code that wrote back more than it took out, until the memory ran
    // out. Such a value is now written back whole: the reduction ends.
    QFile file(QStringLiteral(TOLVAN_SOURCE_DIR "/tests/script/fixtures/growingexpression.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EngineFixture f;
    f.run(vb::decode1252(file.readAll()));
    EXPECT_FALSE(f.engine.isRunning());
    EXPECT_LT(f.engine.state().sOutput.size(), 100) << "no text grown out of the expression";
    EXPECT_FALSE(f.box.messages().contains("Out of memory"));
}

TEST(Bounds, AnAssignmentMarkPastItsStatementIsReadWithinIt)
{
    // Found by fuzzing (AddressSanitizer): a record written after a scan
    // error carried an assignment position past the end of its statement.
    EngineFixture f;
    f.run(vb::decode1252(QByteArray("If N Then111,P\xBF\xBF\xBF\0d", 19)));
    EXPECT_FALSE(f.engine.isRunning());
    EXPECT_TRUE(f.box.messages().contains("0 Unknown Variable")) << f.box.messages().join(u'|').toStdString();
}

TEST(Bounds, ElseWithoutIfSaysSoInTheUsersWords)
{
    struct Case {
        const char *script;
        const char *message;
    };
    const Case cases[] = {
        {"Dim x\nElse\nx=1", "Else without If"},
        {"Dim x\nElseIf x=1 Then\nx=2", "ElseIf without If"},
        {"Dim x\nIf x=1 Then\nx=2\nEnd If\nElse\nx=3", "Else without If"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        EngineFixture f;
        f.box.answers = {false};
        f.run(c.script);
        ASSERT_FALSE(f.box.messages().isEmpty());
        EXPECT_EQ(f.box.messages().first(), c.message);
        EXPECT_FALSE(f.box.texts.join(u'|').contains("_I")) << f.box.texts.join(u'|').toStdString();
    }
}
