#include "enginefixture.h"

#include <script/records.h>

#include <gtest/gtest.h>

#include <functional>

using namespace script;
using scripttest::EngineFixture;

namespace {

const QChar SEP = QChar(2);
const QChar VQ = QChar(4);

// Declares and sets variables for the expression tests.
void setUp(EngineFixture &f)
{
    f.engine.runPieces({"Dim a, b, c, d, x, s, t\na=1\nb=2\nc=1\nd=3\nx=\"ab\"\ns=\"abc\""});
    auto &vars = f.engine.state().vars;
    vars.setValue(vars.find("T")->slot, vb::Variant("a" + QString(VQ)));
}

// Evaluates on a fresh engine holding the variables above; no error box may show.
void expectEvaluation(const QString &expression, const QString &value, bool outcome,
                      const std::function<void(Engine &)> &prepare = {})
{
    EngineFixture f;
    setUp(f);
    if (prepare)
        prepare(f.engine);
    f.box.texts.clear();
    const bool got = f.engine.EvaluateExpression(expression);
    EXPECT_EQ(f.engine.resultText(), value);
    EXPECT_EQ(got, outcome);
    EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
}

} // namespace

TEST(Evaluator, PrioritiesComparisonsAndTexts)
{
    struct Case {
        const char *what;
        QString expression;
        QString value;
        bool outcome;
    };
    const Case cases[] = {
        {"multiplication first", "2+3*4", "14", true},
        {"left multiplication", "2*3+4", "10", true},
        {"equal priorities flat", "1+2+3", "6", true},
        {"brackets", "(1+2)*3", "9", true},
        {"subtraction", "7-2", "5", true},
        {"negative operand", "2*-3", "-6", true},
        {"division", "7/2", "3.5", true},
        {"integer division", "7\\2", "3", true},
        {"no binary noise", "0.1+0.2", "0.3", true},
        {"different lengths compare as numbers", "10<9", "False", false},
        {"same lengths compare as texts", "10<20", "True", true},
        {"texts", "\"abc\"<\"abd\"", "True", true},
        {"negative numbers of same length", "-5<-3", "False", false},
        {"binary equality", "\"a\"=\"A\"", "False", false},
        {"numbers as text", "1.0=1", "False", false},
        {"ampersand joins numbers", "5&6", "56", true},
        {"plus adds numbers", "5+6", "11", true},
        {"plus joins text", "\"x\"+1", "x1", true},
        {"plus keeps joining", "\"x\"+1+2", "x12", true},
        {"a=b=c compares a with c", "a=b=c", "True", true},
        {"bracketed AND", "(a<b) AND (c<d)", "True", true},
        {"AND false", "(a>b) AND (c<d)", "False", false},
        {"OR", "(a>b) OR (c<d)", "True", true},
        {"comma list", "1,2,3", "1" + QString(SEP) + "2" + SEP + "3", true},
        {"NOT of a bracket", "NOT(a=b)", "True", true},
        {"variable text", "x&\"c\"", "abc", true},
        {"operators inside a value stay whole", "(s&\"+1\")&\"!\"", "abc+1!", true},
        {"placeholder inside a literal", "\"{}\"&(x)", "{}ab", true},
        {"value holding the value quote", "t&\"b\"", "a" + QString(VQ) + "b", true},
        {"text is true", "s", "abc", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectEvaluation(c.expression, c.value, c.outcome);
    }
}

// Groups nested to any depth reduce innermost first; a "(" right after
// another "(" is a plain bracket, and an operator in a later group of the same
// depth says nothing about the group chosen.
TEST(Evaluator, NestedBrackets)
{
    struct Case {
        QString expression;
        QString value;
        bool outcome;
    };
    const Case cases[] = {
        {"((1+2)*(3-4))", "-3", true},
        {"(((2)))", "2", true},
        {"((1+2))*3", "9", true},
        {"2*((1+2))", "6", true},
        {"(((1+2)*2)-1)*2", "10", true},
        {"((a+b)*(a-b))&\"!\"", "-3!", true},
        {"((1+2)<(5-1))", "True", true},
        {"((d<a))", "False", false},
        {"((a<b)) AND ((c<d))", "True", true},
        {"((a<b) AND (d<c))", "False", false},
        {"MID((\"abc\"),(1+1),1)", "b", true},
        {"MID(s,(a+(b*1)),1)", "c", true},
        {"CSTR((a+b))&MID(s,2,1)", "3b", true},
        {"CSTR(a)&MID(s,2,1)", "1b", true},
        {"(3*-1)", "-3", true},
        {"(2*-3)+1", "-5", true},
    };
    const auto withMid = [](Engine &engine) {
        engine.registerBuiltin("MID", ArgForm::List, [](Engine &, const QStringList &args) -> std::optional<QString> {
            if (args.size() != 3)
                return std::nullopt;
            return args[0].mid(args[1].toInt() - 1, args[2].toInt());
        });
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        expectEvaluation(c.expression, c.value, c.outcome, withMid);
    }
}

// A step that gives back the text it took (a signed number taken as an
// operation) leaves that text to the flat evaluation instead of taking it again.
TEST(Evaluator, StepGivingTheTextBackEnds)
{
    struct Case {
        QString expression;
        QString value;
    };
    const Case cases[] = {
        {"1,-12", "1" + QString(SEP) + "-12"},
        {"(1,-12)", "1" + QString(SEP) + "-12"},
        {"(1+2,-30)", "3" + QString(SEP) + "-30"},
        {"\"x\"\\(u-(0.5>=(b,a)*c<u)/(10<>a,(-a+CSTR(b)&s)))", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        EngineFixture f;
        f.engine.runPieces({"Dim a, b, c, d, u, s\na=5\nb=2\nc=1\nd=3\nu=7\ns=0"});
        f.box.answers.assign(3, true);
        f.box.texts.clear();
        f.engine.EvaluateExpression(c.expression);
        EXPECT_EQ(f.engine.resultText(), c.value);
        EXPECT_LE(f.box.texts.size(), 1) << f.box.texts.join('|').toStdString();
        EXPECT_FALSE(f.engine.state().bStop);
    }
}

TEST(Evaluator, UnbalancedBracketIsBadExpression)
{
    EngineFixture f;
    EXPECT_TRUE(f.engine.EvaluateExpression("(1+2"));
    EXPECT_EQ(f.box.messages(), QStringList{"Bad expression"});
}

TEST(Evaluator, FailedStepLeavesValueAndGoesOn)
{
    EngineFixture f;
    setUp(f);
    f.engine.EvaluateExpression("s-1");
    EXPECT_EQ(f.engine.resultText(), "abc");
    f.engine.EvaluateExpression("4/0");
    EXPECT_EQ(f.engine.resultText(), "4");
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(Operand, Cases)
{
    struct Case {
        const char *what;
        QString operand;
        QString value;
        QString message; // box message, "" for none
    };
    const Case cases[] = {
        {"literal", "\"abc\"", "abc", ""},
        {"value quotes", QString(VQ) + "abc" + VQ, "abc", ""},
        {"negative number", "-5", "-5", ""},
        {"negated variable", "-d", "-3", ""},
        {"hex", "&H1F", "31", ""},
        {"hex all ones", "&HFFFFFFFF", "-1", ""},
        {"decimal stays as written", "1.5", "1.5", ""},
        {"true any case", "true", "True", ""},
        {"TRUE", "TRUE", "True", ""},
        {"MWFIN", "MWFIN", "2", ""},
        {"MWPREV", "mwprev", "1", ""},
        {"vbCrLf", "vbCrLf", "\r\n", ""},
        {"FALSE", "false", "False", ""},
        {"ME", "me", "Me", ""},
        {"MWCANCEL", "mwCancel", "0", ""},
        {"MWNEXT", "MWNEXT", "2", ""},
        {"a special name's prefix is a variable", "TRU", "", "Variable TRU is not found"},
        {"a special name's extension is a variable", "TRUEX", "", "Variable TRUEX is not found"},
        {"one-character name before bracket is no call", "A(1)", "", "Variable A(1 is not found"},
        {"undeclared", "zz", "", "Variable ZZ is not found"},
        {"UBOUND of no array", "UBOUND(Q)", "", "Undeclared array."},
        {"RESULT", "RESULT", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f;
        setUp(f);
        f.box.texts.clear();
        QString text = c.operand;
        EXPECT_EQ(f.engine.EvaluateOperand(text), c.value);
        EXPECT_EQ(text, c.value);
        EXPECT_EQ(f.box.messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

TEST(Operand, QuietLookupShowsNoBox)
{
    EngineFixture f;
    f.engine.state().bQuietLookup = true;
    QString text = "nothing";
    EXPECT_EQ(f.engine.EvaluateOperand(text), "");
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(Operand, LocalHidesGlobal)
{
    EngineFixture f;
    const QString out = f.run("Dim x\nx=\"global\"\nSub Show()\nDim x\nx=\"local\"\n=x\nEnd Sub\nCall Show()\n=x");
    EXPECT_EQ(out, "localglobal");
}

TEST(Operand, DialogValues)
{
    EngineFixture f;
    f.engine.state().sHistory = "COMB.CMBCOLOR=Red" + QString(QChar(11)) + "2" + QChar(6)
        + "CHEC.CHKA=1" + QChar(6) + "CHEC.CHKB=0" + QChar(6) + "TEXT.TXTNAME=Joe" + QChar(6);
    const struct {
        QString operand, value;
    } cases[] = {{"CMBCOLOR", "Red"}, {"CMBCOLOR.INDEX", "2"}, {"CMBCOLOR.ITEM", "Red"},
                 {"chka", "True"}, {"CHKB", "False"}, {"TxtName", "Joe"}};
    for (const auto &c : cases) {
        QString text = c.operand;
        EXPECT_EQ(f.engine.EvaluateOperand(text), c.value) << c.operand.toStdString();
    }
    EXPECT_TRUE(f.box.texts.isEmpty());
}

TEST(Operand, EventValuesWinWhileAnEventRuns)
{
    EngineFixture f;
    f.engine.state().sHistory = "TEXT.TXTA=old" + QString(QChar(6));
    f.engine.state().sEventValues = "TEXT.TXTA=new" + QString(QChar(6));
    QString text = "txta";
    EXPECT_EQ(f.engine.EvaluateOperand(text), "old");
    f.engine.state().bEvent = true;
    text = "txta";
    EXPECT_EQ(f.engine.EvaluateOperand(text), "new");
}

TEST(Operand, VarSelfReferenceIsBounded)
{
    EngineFixture f;
    f.run("Dim x\nx=\"VAR(x)\"\n=VAR(x)\n=\"after\"");
    EXPECT_TRUE(f.box.messages().contains("Too many nested calls"));
    EXPECT_TRUE(f.engine.state().bStop);
    EXPECT_FALSE(f.engine.state().sOutput.contains("after"));
}

TEST(Operand, ListFormArguments)
{
    EngineFixture f;
    QStringList seen;
    f.engine.registerBuiltin("PICK", ArgForm::List, [&](Engine &, const QStringList &args) -> std::optional<QString> {
        seen = args;
        if (args.size() == 3)
            return std::nullopt; // no three-argument form
        return args.join('+');
    });
    f.run("Dim s\ns=\"abc\"\n=PICK(s)\n=\"|\"\n=PICK(s,\"x\")\n=\"|\"\n=PICK(\"q\")");
    EXPECT_EQ(f.engine.state().sOutput, "abc|abc+x|q");
    f.box.texts.clear();
    f.engine.EvaluateExpression("PICK(\"a\",\"b\",\"c\")");
    EXPECT_EQ(f.box.messages(), QStringList{"Bad parameters"});
    EXPECT_EQ(f.engine.resultText(), "a" + QString(SEP) + "b" + SEP + "c");
}

// A text against a number of another length compares as texts when either is
// no number: an ordering always gives True or False (it gave back the text).
TEST(Evaluator, OrderingATextAgainstANumberGivesTrueOrFalse)
{
    struct Case {
        QString expression;
        QString value;
    };
    const Case cases[] = {
        {"\"abc\"<=10", "False"}, {"\"x\"<=10", "False"},   {"\"x2\"<=10", "False"},
        {"\"True22\"<=10", "False"}, {"\"abc\">10", "True"}, {"\"abc\"<\"abcd\"", "True"},
        {"\"\"<5", "True"},          {"9<10", "True"},       {"\"10\">\"9\"", "True"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        expectEvaluation(c.expression, c.value, c.value == "True");
    }
    EngineFixture f;
    EXPECT_EQ(f.run("Dim A\nA = \"abc\" <= 10\n=A"), "False");
}

// A doubled double quote inside a literal is one, at the top level and as a
// function's argument alike; a value (not a literal) keeps every quote.
TEST(Evaluator, DoubledQuotesInLiteralsEverywhere)
{
    struct Case {
        QString expression;
        QString value;
    };
    const Case cases[] = {
        {"\"a\"\"b\"", "a\"b"},
        {"LEN(\"s+\"\"x\"\"\")", "5"},
        {"LEN(\"\"\"\")", "1"},
        {"LEN(\"\")", "0"},
        {"UCASE(\"a\"\"b\")", "A\"B"},
        {"LEFT(\"a\"\"b\",2)", "a\""},
        {"LEFT(\"a\"\"b\")", "a\"b"},
        {"MID(\"x\"\"y\",2,1)", "\""},
        {"LEN(q)", "4"},
        {"LEN(q&\"\")", "4"},
        {"LEFT(q&\"\",3)", "a\"\""},
        {"UCASE(q)&\"\"\"\"", "A\"\"B\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        EngineFixture f;
        f.run("Dim q\nq = \"a\"\"\"\"b\"");
        ASSERT_EQ(f.value("Q"), "a\"\"b");
        f.engine.EvaluateExpression(c.expression);
        EXPECT_EQ(f.engine.resultText(), c.value);
        EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
    }
}

// Values holding the value quote (Chr(4)) or any other character are written
// back into the expression whole, however they travel: joined, as arguments
// of built-ins (one, list), of script Functions, in comparisons.
TEST(Evaluator, ValuesHoldingTheValueQuoteStayWhole)
{
    const QString odd = "a" + QString(VQ) + "b" + QChar(5) + "q" + QChar(5) + "e\"c" + VQ + VQ + "(x+1),";
    EngineFixture f;
    f.run("Dim t, r\nFunction Same(v)\nSame = v\nEnd Function");
    auto &vars = f.engine.state().vars;
    vars.setValue(vars.find("T")->slot, vb::Variant(odd));
    struct Case {
        QString expression;
        QString value;
    };
    const Case cases[] = {
        {"t&\"\"", odd},
        {"(t&\"!\")", odd + "!"},
        {"LEN(t&\"\")", QString::number(odd.size())},
        {"MID(t&\"\",1)", odd},
        {"LEFT(t&\"\",3)", odd.left(3)},
        {"UCASE(t&\"\")&\"|\"", odd.toUpper() + "|"},
        {"Same(t&\"\")", odd},
        {"Same(\"a\"\"b\")", "a\"b"},
        {"(t&\"\")=t", "True"},
        {"INSTR(t&\"\",\"c\")", QString::number(odd.indexOf('c') + 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        f.box.texts.clear();
        f.engine.EvaluateExpression(c.expression);
        EXPECT_EQ(f.engine.resultText(), c.value);
        EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
    }
}
