#include "enginefixture.h"

#include <script/records.h>

#include <tempdir.h>

#include <QDir>

#include <gtest/gtest.h>

using namespace script;
using scripttest::EngineFixture;

namespace {
const QChar SEP = QChar(2);
}

TEST(VariableStore, DimDeclaresSlotsWithIntegerZero)
{
    EngineFixture f;
    f.engine.ExecuteDim("DIM a, b, c");
    EXPECT_EQ(f.engine.state().vars.indexText(),
              "<(_A=" + QString(SEP) + "001<(_B=" + SEP + "002<(_C=" + SEP + "003");
    EXPECT_EQ(f.engine.state().vars.slotCount(), 3);
    const auto b = f.engine.variable("b");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->type(), vb::VarType::Integer);
    EXPECT_EQ(b->toString(), "0");
}

TEST(VariableStore, RedeclaringResetsButKeepsConstants)
{
    EngineFixture f;
    f.engine.addCommonConstant("path", "/lib");
    f.run("Dim x\nx=7\nDim x\nDim $PATH");
    EXPECT_EQ(f.value("X"), "0");
    EXPECT_EQ(f.value("$PATH"), "/lib");
    EXPECT_EQ(f.engine.state().vars.slotCount(), 1);
}

TEST(VariableStore, ShortDimIsAnError)
{
    EngineFixture f;
    f.engine.ExecuteDim("DIM");
    EXPECT_EQ(f.box.messages(), QStringList{"DIM Operator DIM Error"});
}

TEST(VariableStore, DimAsStringDeclaresTheWholeText)
{
    EngineFixture f;
    f.run("Dim x As String\nx=1");
    EXPECT_TRUE(f.engine.state().vars.indexText().contains("<(_X AS STRING="));
    EXPECT_EQ(f.box.messages(), QStringList{"x=1: Unknown Variable"});
}

TEST(VariableStore, MoreThan999SlotsKeepWorking)
{
    EngineFixture f;
    QStringList names;
    for (int i = 0; i < 1200; ++i)
        names << QStringLiteral("v%1").arg(i);
    f.run("Dim " + names.join(", ") + "\nv1199=\"last\"\nv5=\"fifth\"\n=v1199 & v5");
    EXPECT_EQ(f.engine.state().sOutput, "lastfifth");
    EXPECT_EQ(f.engine.state().vars.slotCount(), 1200);
}

TEST(VariableStore, LocalsVanishOnReturn)
{
    EngineFixture f;
    f.run("Dim g\nSub S(p)\nDim q\nq=p\nEnd Sub\nCall S(4)");
    EXPECT_EQ(f.engine.state().vars.indexText(), "<(_G=" + QString(SEP) + "001");
    EXPECT_EQ(f.engine.state().vars.slotCount(), 1);
    EXPECT_FALSE(f.engine.variable("Q").has_value());
}

TEST(ScriptArrays, StoreReadBoundAndErase)
{
    EngineFixture f;
    f.run("Dim ab()\n=UBOUND(ab)\nab(5)=\"e\"\nab(3)=\"c\"\n=\"|\" & UBOUND(ab) & ab(3) & ab(4) & ab(5) & ab(9)\n"
          "ERASE(ab)\n=\"|\" & UBOUND(ab)");
    EXPECT_EQ(f.engine.state().sOutput, "-1|5ce|-1");
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(ScriptArrays, IndexErrors)
{
    struct Case {
        const char *what;
        QString statement;
        QString message;
    };
    const Case cases[] = {
        {"index zero", "ab(0)=1", "AB Bad expression."},
        {"index not numeric", "ab(i)=1", "AB Array index is not numeric."},
        {"huge index", "ab(100000000)=1", "AB Array index is too large (above 1000000)."},
        {"read element zero", "=ab(0)", "Array's Index Error."},
        {"read element -1", "=ab(-1)", "Array's Index Error."},
        {"read text index", "=ab(\"abc\")", "Array's Index Error."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        f.run("Dim ab(), i\ni=\"x\"\n" + c.statement);
        EXPECT_EQ(f.box.messages(), QStringList{c.message});
        EXPECT_EQ(f.engine.state().arrays.upperBound(1), -1);
    }
}

TEST(ScriptArrays, TwentyFirstArrayCannotStore)
{
    EngineFixture f;
    QStringList names;
    for (int i = 1; i <= 21; ++i)
        names << QStringLiteral("ar%1()").arg(i);
    f.run("Dim " + names.join(", ") + "\nar20(1)=\"ok\"\nar21(1)=\"no\"\n=ar20(1)");
    EXPECT_EQ(f.box.messages(), QStringList{"You can use only 20 arrays."});
    EXPECT_EQ(f.engine.state().sOutput, "ok");
    EXPECT_EQ(f.engine.state().arrays.handedOut(), 21);
}

TEST(ScriptArrays, AccessOutsideTheTwenty)
{
    EngineFixture f;
    EXPECT_EQ(f.engine.AccessScriptArray(0, "UBOUND"), "");
    EXPECT_EQ(f.engine.AccessScriptArray(21, "1"), "");
    EXPECT_EQ(f.box.messages(), (QStringList{"Index is out of bounds.", "Index is out of bounds."}));
}

TEST(ScriptArrays, LocalArrayTakesANewNumberPerCall)
{
    EngineFixture f;
    f.run("Sub S()\nDim loc()\nloc(1)=1\nEnd Sub\nCall S()\nCall S()");
    EXPECT_EQ(f.engine.state().arrays.handedOut(), 2);
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(Parameters, GetParams)
{
    struct Case {
        const char *what;
        QString params;
        QString want;
    };
    const Case cases[] = {
        {"two values from the navigator", QString(QChar(1)) + "p1" + QChar(1) + "p2" + QChar(1), "p1|p2"},
        {"values joined by Chr(2)", "p1" + QString(SEP) + "p2", "p1|p2"},
        {"one value leaves the second", "p1", "p1|keep"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        f.engine.state().sParams = c.params;
        f.run("Dim a, b\nb=\"keep\"\nGETPARAMS(a, b)\n=a & \"|\" & b");
        EXPECT_EQ(f.engine.state().sOutput, c.want);
    }
}

TEST(Parameters, GetParamsInsideASubSetsTheLocal)
{
    EngineFixture f;
    f.engine.state().sParams = "v";
    f.run("Dim a\na=\"global\"\nSub S()\nDim a\nGETPARAMS(a)\n=a\nEnd Sub\nCall S()\n=a");
    EXPECT_EQ(f.engine.state().sOutput, "vglobal");
}

TEST(Parameters, PutParamsAndGetParamsFunction)
{
    EngineFixture f;
    QString shared;
    f.engine.hooks().wizardParams = &shared;
    f.run("PUTPARAMS(\"x\", \"y\")\n=GETPARAMS()");
    EXPECT_EQ(f.engine.state().sParams, "x" + QString(SEP) + "y");
    EXPECT_EQ(shared, QString(QChar(1)) + "x" + QChar(1) + "y" + QChar(1));
    EXPECT_EQ(f.engine.state().sOutput, "x" + QString(SEP) + "y");
}

TEST(ExtractQuotedArgument, Cases)
{
    struct Case {
        const char *what;
        QString list;
        QString result;
        QString listAfter;
    };
    const Case cases[] = {
        {"quoted text with blank", "\"a b\",rest", "\"a b\"", ",rest"},
        {"no separator", "abc", "", "abc"},
        {"leading separator", SEP + QString("x"), "", SEP + QString("x")},
        {"value list", "a" + QString(SEP) + "b" + SEP, "a", SEP + QString("b") + SEP},
        {"last value", "b" + QString(SEP), "", "b"},
        {"empty", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString list = c.list;
        EXPECT_EQ(Engine::ExtractQuotedArgument(list), c.result);
        EXPECT_EQ(list, c.listAfter);
    }
}

// $PATH is the add-in's WorkShop folder as it lies on the disk: one slash after the add-in's
// folder (which App.Path gives with one at its end), the folder's name in its own case.
TEST(VariableStore, PathIsTheWorkShopFolderAsOnDisk)
{
    struct Case {
        const char *what;
        const char *onDisk; // the folder made in the add-in's folder; none when empty
        const char *given;  // what follows the add-in's folder in App.Path
        const char *named;
    };
    const Case cases[] = {
        {"App.Path with its slash", "WorkShop", "/", "WorkShop"},
        {"App.Path without one", "WorkShop", "", "WorkShop"},
        {"the folder in another case", "workshop", "//", "workshop"},
        {"no folder yet", "", "/", "WorkShop"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        if (*c.onDisk)
            ASSERT_TRUE(QDir(dir.path()).mkdir(QLatin1String(c.onDisk)));
        EngineFixture f;
        const QString folder = QDir::cleanPath(dir.path());
        const QString appPath = folder + QLatin1String(c.given);
        f.engine.hooks().appPath = [appPath] { return appPath; };
        EXPECT_EQ(f.run("=$PATH"), QString(folder + u'/' + QLatin1String(c.named)));
    }
}
