// What the engine keeps between records and evaluations (records read once,
// reduction plans, variable texts) must give what reading everything anew gives.

#include "enginefixture.h"
#include "valuegrid.h"

#include <QFile>

#include <gtest/gtest.h>

using scripttest::EngineFixture;

namespace {

const QChar VQ = QChar(4);

struct Outcome {
    QString value;
    int type = 0;
    bool outcome = false;
    QStringList messages;
};

Outcome evaluate(EngineFixture &f, const QString &expression)
{
    f.box.texts.clear();
    Outcome o;
    o.outcome = f.engine.EvaluateExpression(expression);
    o.value = f.engine.resultText();
    o.type = int(f.engine.result().type());
    o.messages = f.box.messages();
    return o;
}

void setValues(EngineFixture &f, const QString &a, const QString &b)
{
    f.engine.state().vars.setValue(f.engine.state().vars.find("A")->slot, vb::Variant(a));
    f.engine.state().vars.setValue(f.engine.state().vars.find("B")->slot, vb::Variant(b));
}

} // namespace

// Every expression is evaluated with values that reduce as planned and with
// values that do not (negative numbers, blanks, operators, brackets, value
// quotes), one after the other on the same plan, and compared with the
// step-by-step reduction.
TEST(ReductionPlan, AgreesWithStepByStepReduction)
{
    const QStringList expressions = {
        "(a+b)*2", "a*(b-1)", "a+STEP(b)", "2+a*b", "a*b+2", "(a)", "((a))&b", "a&(b&\"x\")",
        "(a<b) AND (b<a)", "(a=b) OR (a<>b)", "NOT(a=b)", "CSTR(a)&CSTR(b)", "a,(b)", "-(a)+b",
        "a*-b", "(a&\" \")&b", "(a-b)*(b-a)", "a<b+1", "a+1<b", "\"(\"&a&\")\"", "(a+b)/(a-b)",
        "a\\(b)", "(a)(b)", "a+", "(a+)", "a(b)", "(1+2", "a=b=(a)", "((a+b)*(a-b))&\"!\"",
        "((1+2)*(3-4))", "(((a)))", "((a+b))*3", "((a)<(b+1))", "((a<b)) AND ((b<a))", "(a*-b)",
        "CSTR((a+b))&CSTR(a,b)", "(1,-12)", "(10<>a,(-a+CSTR(b)&b))",
        "\"x\"\\(a-(0.5>=(b,a)*a<b)/(10<>a,(-a+CSTR(b)&b)))",
    };
    const QList<std::pair<QString, QString>> values = {
        {"1", "2"}, {"3", "3"}, {"-5", "2"}, {"x y", "z"}, {"1E+20", "1"}, {"True", "False"},
        {"a+b", "(c)"}, {QString(VQ) + "q", "1"}, {"", "0"}, {"2", "-1"}, {"10", "9"},
        // texts that read as numbers in unusual ways (their numbers are kept once read)
        {"1.0", "-0"}, {"1E3", " 5"}, {"&H10", "007"}, {"123456789012345678901234567890", "9999999999999999"},
        {"0.1", "2.5"}, {"5 ", "1,5"},
    };
    EngineFixture planned, anew;
    anew.engine.setExpressionPlans(false);
    for (EngineFixture *f : {&planned, &anew})
        f->engine.runPieces({"Dim a, b"});
    for (const QString &e : expressions) {
        for (const auto &[a, b] : values) {
            SCOPED_TRACE(QString(e + "  a=" + a + " b=" + b).toStdString());
            setValues(planned, a, b);
            setValues(anew, a, b);
            const Outcome p = evaluate(planned, e), n = evaluate(anew, e);
            EXPECT_EQ(p.value, n.value);
            EXPECT_EQ(p.type, n.type);
            EXPECT_EQ(p.outcome, n.outcome);
            EXPECT_EQ(p.messages, n.messages);
        }
    }
}

TEST(ReductionPlan, ValuesThatDoNotReduceAsPlannedGoOnStepByStep)
{
    struct Case {
        const char *what;
        QString a, b;
        QString expression;
        QString value;
    };
    const Case cases[] = {
        {"plain values", "2", "3", "(a+b)*2", "10"},
        {"a negative value", "1", "3", "(a-b)*2", "-4"},
        {"a negative value in front", "1", "3", "(a-b)+b", "1"},
        {"a text with blanks", "x y", "z", "(a&\" \")&b", "x y z"},
        {"a text holding operators", "1+1", "2", "(a)&b", "1+12"},
        {"a text holding brackets", "(1)", "", "(a)&\"!\"", "(1)!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        f.engine.runPieces({"Dim a, b"});
        for (int pass = 0; pass < 2; ++pass) { // the second pass follows the plan the first one read
            setValues(f, c.a, c.b);
            f.engine.EvaluateExpression(c.expression);
            EXPECT_EQ(f.engine.resultText(), c.value);
        }
        EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
    }
}

// A Function called from inside a planned reduction runs code of its own
// (and evaluates expressions of its own) while the plan is being followed.
TEST(ReductionPlan, FunctionCallsInsidePlansRunTheirOwnCode)
{
    EngineFixture f;
    const QString out = f.run("Function Sq(n)\nSq=n*n\nEnd Function\n"
                              "Dim i, t\nFor i=1 To 4\nt=t+(Sq(i)+1)*2\nNext\n=t");
    EXPECT_EQ(out, "68");
    EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
}

// Records are kept by their place in a code text; many code texts one after
// the other (old ones freed, their memory taken again) still run their own.
TEST(RecordCache, EveryCodeTextRunsItsOwnRecords)
{
    EngineFixture f;
    for (int i = 0; i < 600; ++i) {
        const QString expected = QString::number(i);
        ASSERT_EQ(f.run("Dim x\nx=" + expected + "\n=x"), expected) << i;
    }
}

TEST(RecordCache, RecordsReadOnceKeepTheirPerRunMeaning)
{
    struct Case {
        const char *what;
        QString script;
        QString output;
    };
    const Case cases[] = {
        {"VAR target valued on every pass", "Dim n, i, a1, a2, a3\nFor i=1 To 3\nn=\"a\"&i\nVAR(n)=i*10\nNext\n=a1&a2&a3",
         "102030"},
        {"a one-line If whose tail runs on some passes",
         "Dim i, s\nFor i=1 To 5\nIf i>3 Then s=s&i\nNext\n=s", "045"},
        {"a Sub called in a loop sees its own locals",
         "Sub Add(v)\nDim w\nw=v*2\ntotal=total+w\nEnd Sub\nDim total, i\nFor i=1 To 3\nCall Add(i)\nNext\n=total", "12"},
        {"a jump back into a loop body", "Dim i\ni=0\nagain:\ni=i+1\nIf i<3 Then GoTo again\n=i", "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        EXPECT_EQ(f.run(c.script), c.output);
        EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
    }
}

// A Sub defined again in a new run is the new one.
TEST(RecordCache, SubRedefinedInANewRunIsTheNewOne)
{
    EngineFixture f;
    EXPECT_EQ(f.run("Sub Show()\n=\"one\"\nEnd Sub\nCall Show()"), "one");
    EXPECT_EQ(f.run("Sub Show()\n=\"two\"\nEnd Sub\nCall Show()"), "two");
}

// A variable's text is kept until the variable changes.
TEST(VariableText, FollowsEveryChange)
{
    EngineFixture f;
    EXPECT_EQ(f.run("Dim x, s\nx=1\ns=s&x\nx=x+1\ns=s&x\nx=\"t\"\ns=s&x\nDim x\ns=s&x\n=s"), "012t0");
}

// A name's look-up is kept with the expression while the variables stay as
// they were: a Dim, a call (its locals) and the return each change them.
TEST(VariableLookup, FollowsDimsCallsAndReturns)
{
    EngineFixture f;
    EXPECT_EQ(f.run("Sub A()\nDim x\nx=\"local\"\n=x\nEnd Sub\nSub B()\n=x\nEnd Sub\n"
                    "Dim x\nx=\"global\"\n=x\nCall A()\n=x\nCall B()"),
              "globallocalglobalglobal");
    f.box.texts.clear();
    f.engine.EvaluateExpression("zz");
    EXPECT_EQ(f.box.messages(), QStringList{"Variable ZZ is not found"});
    f.engine.ExecuteDim("DIM zz");
    f.box.texts.clear();
    f.engine.EvaluateExpression("zz");
    EXPECT_EQ(f.engine.resultText(), "0");
    EXPECT_TRUE(f.box.texts.isEmpty());
}

// Value texts that read as numbers in unusual ways, or almost do ("1.0",
// "-0", "1E3", " 5", "&H10", "", long digit runs, "1,5"), through every flat
// operator, an assignment and a later use of the variable, give the results
// pinned in the grid file (one line per case, in the order of the loops).
TEST(ValueGrid, ResultsStayAsPinned)
{
    QFile file(QStringLiteral(TOLVAN_SOURCE_DIR "/tests/script/fixtures/valuegrid.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EngineFixture f;
    f.engine.runPieces({"Dim a, b, x, y"});
    qsizetype line = 0;
    int failures = 0;
    for (const QString &e : scripttest::gridExpressions()) {
        for (const QString &a : scripttest::gridValues()) {
            for (const QString &b : scripttest::gridValues()) {
                ASSERT_LT(line, expected.size());
                const QString got = scripttest::gridCase(f.engine, f.box.texts, e, a, b);
                if (got != expected[line] && ++failures <= 20)
                    ADD_FAILURE() << QString(e + "  a=[" + a + "] b=[" + b + "]: " + got + " instead of " + expected[line])
                                         .toStdString();
                ++line;
            }
        }
    }
    EXPECT_EQ(line, expected.size());
    EXPECT_EQ(failures, 0);
}

// A For loop's step is added without evaluating NAME+STEP(n) when the loop
// variable holds a number: every loop gives what the step-by-step reduction
// gives, whatever the body puts into the variable.
TEST(ForLoopStep, AgreesWithStepByStepReduction)
{
    QStringList scripts = {
        "Dim i\nFor i=1 To 5\n=i & \",\"\nNext\n=i",
        "Dim i\nFor i=3 To 1\n=i\nNext\n=i",
        "Dim i\nFor i=1 To 12 Step 3\n=i & \",\"\nNext\n=i",
        "Dim i\nFor i=5 To 1 Step -2\n=i & \",\"\nNext\n=i",
        "Dim i\nFor i=0 To 2 Step 0.5\n=i & \",\"\nNext\n=i",
        // Past 1E+15 the sum's text reads as 1E+15 again: the loop would not end.
        "Dim i, n\nFor i=999999999999998 To 1000000000000002\nn=n+1\n=i & \",\"\nIf n>3 Then Exit For\nNext\n=i",
        "Dim i, j\nFor i=1 To 2\nFor j=i To 3\n=i & j & \" \"\nNext\nNext\n=i & j",
        "Dim i\nFor i=1 To 9\nIf i=4 Then Exit For\nNext\n=i",
        "Dim i\ni=100\nSub S()\nDim i\nFor i=1 To 2\n=i\nNext\nEnd Sub\nCall S()\n=i",
        "Dim i\nFor i=1 To 3\nGoTo inside\nNext\ninside:\n=i",
    };
    // The body puts another value into the loop variable on the second pass.
    for (const QString value : {"\" 5\"", "\"1E3\"", "\"1.5\"", "\"-0\"", "\"&H10\"", "\"True\"", "\"\"",
                                "\"x\"", "\"1e20\"", "\"007\"", "2.5", "-3", "\"9\""}) {
        scripts << "Dim i, n\nFor i=1 To 4\nn=n+1\nIf n=2 Then i=" + value
                       + "\n=\"[\" & i & \"]\"\nIf n>6 Then Exit For\nNext\n=i";
    }
    for (const QString &script : scripts) {
        EngineFixture planned, stepwise;
        stepwise.engine.setExpressionPlans(false);
        const QString expected = stepwise.run(script);
        EXPECT_EQ(planned.run(script), expected) << script.toStdString();
        EXPECT_EQ(planned.value("I"), stepwise.value("I")) << script.toStdString();
        EXPECT_EQ(planned.box.messages(), stepwise.box.messages()) << script.toStdString();
    }
    EngineFixture f;
    EXPECT_EQ(f.run(scripts[0]), "1,2,3,4,5,6");
    EXPECT_EQ(f.run(scripts[3]), "5,3,1,-1");
}
