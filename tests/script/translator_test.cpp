#include <script/records.h>
#include <script/scripttext.h>
#include <script/translator.h>

#include <gtest/gtest.h>

using namespace script;

namespace {

// Translates raw script lines (joined with TAB) as the interpreter does.
struct Fixture {
    TranslatorState state;
    QStringList errors;
    bool cancelOnError = false;
    bool stop = false;

    QString translate(const QString &lines)
    {
        QString code = lines;
        QString prepared = normalizeScriptText(code).text;
        Translator t(state, {[this](const QString &m, const std::optional<QString> &) {
                                 errors << m;
                                 if (cancelOnError)
                                     stop = true;
                             },
                             [this] { return stop; },
                             {}});
        return t.translate(prepared);
    }
};

// Shows Chr(1) as "^" so that the expectations stay readable.
QString readable(QString s)
{
    return s.replace(kLabelMark, u'^');
}

} // namespace

TEST(Translator, RecordsAndLabels)
{
    struct Case {
        const char *what;
        QString in;
        QString want;
    };
    const Case cases[] = {
        {"empty", "", "::"},
        {"only separators", ":::", "::"},
        {"only line ends", "\t\t", "::"},
        {"assignment", "x = 5", "0200004x=5:::"},
        {"label", "Start", "^START:::"},
        {"keyword word Stop", "Stop", "0000005Stop:::"},
        {"substring of keyword text", "Ode", "0000004Ode:::"},
        {"call", "MsgBox(x)", "-107010MsgBox(x):::"},
        {"array element assignment", "A(1)=X", "-102007A(1)=X:::"},
        {"array read", "X=A(1)", "0200007X=A(1):::"},
        {"VAR indirection", "VAR(n)=5", "0700009VAR(n)=5:::"},
        {"compound assignment", "x += 2", "0300005x+=2:::"},
        {"worked If/Else example", "If x>1 Then\ty=2\tElse\ty=3\tEnd If",
         "0000012If x>1 Then:-100007GO _I1:::0200004y=2:-100009GOTN _I1:::0000005ELSE:^_I1:"
         "0200004y=3:0000007END IF:^_I1:::"},
        {"ElseIf", "If a Then\tx=1\tElseIf b Then\tx=2\tEnd If",
         "0000010If a Then:-100007GO _I1:::0200004x=1:-100009GOTN _I1:::^_I1:0000010If b Then:"
         "-100007GO _I1:::0200004x=2:0000007END IF:^_I1:::"},
        {"one-line If", "If a Then x=1", "-100023If a Then 0200004x=1:::::"},
        {"Select Case", "Select Case x\tCase 1\ty=1\tCase 2,3\ty=2\tCase Else\ty=3\tEnd Select",
         "-105010PUSH(1,x):0000009CASE 1,1:-100007GO _S1:::0200004y=1:-100009GOTN _S1:^_S1:::"
         "0000011CASE 1,2,3:-100007GO _S1:::0200004y=2:-100009GOTN _S1:::^_S1:0200004y=3:"
         "0000007END IF:^_S1:::"},
        {"If and While heads before a signed number", "If -5<-3 Then\tWhile -1<a\tWend\tEnd If",
         "0000014If -5<-3 Then:-100007GO _I1:::^_F1_1:0000013IF -1<a THEN:-100007GO _I2:::"
         "-100011GOTB _F1_1:0000007END IF:^_I2:^_F0_1:0000007END IF:^_I1:::"},
        {"Case -1 and Case (x) are Case heads", "Select Case v\tCase -1\ty=1\tCase (x)\ty=2\tEnd Select",
         "-105010PUSH(1,v):0000010CASE 1,-1:-100007GO _S1:::0200004y=1:-100009GOTN _S1:^_S1:::"
         "0005011CASE 1,(x):-100007GO _S1:::0200004y=2:0000007END IF:^_S1:::"},
        {"For with negative step", "For i=10 To 1 Step -1\tx=i\tNext",
         "0200005i=10:-104012FOR(i,1,-1):-100012GOTF _F_1_1:^_F1_1:0200013i=i+STEP(-1):^_F_1_1:0000013IF i>=1 THEN:"
         "-100007GO _I1:::0200004x=i:-100011GOTB _F1_1:0000007END IF:^_I1:^_F0_1:::"},
        {"While", "While a<3\ta=a+1\tWend",
         "^_F1_1:0000012IF a<3 THEN:-100007GO _I1:::0200006a=a+1:-100011GOTB _F1_1:0000007END IF:^_I1:^_F0_1:::"},
        {"Function", "Function F(a)\tF=a*2\tEnd Function",
         "-100009SUB F(a):-100006DIM F:0200006F=a*2:-105008CStr(F):::0000008END SUB:::"},
        {"line continuation", "s=\"a\" &_\t\"b\"", "0200010s=\"a\"&\"b\":::"},
        {"block comment", "x=1 /* note */\ty=2", "0200004y=2:::"},
        // records do not depend on where in longer code a statement stands
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        EXPECT_EQ(readable(f.translate(c.in)), readable(c.want));
        EXPECT_TRUE(f.errors.isEmpty()) << f.errors.join('|').toStdString();
    }
}

TEST(Translator, SiblingInnerLoopsGetTheirOwnLabels)
{
    Fixture f;
    const QString chunk = f.translate("For i=1 To 2\tFor j=1 To 2\tNext\tFor m=1 To 2\tNext\tNext");
    for (const QString head : {"_F1_1", "_F2_2", "_F2_3", "_F_2_2", "_F_2_3"})
        EXPECT_EQ(chunk.count(kLabelMark + head + ':'), 1) << head.toStdString();
    EXPECT_EQ(f.state.loopDepth, 0);
    EXPECT_TRUE(f.state.loopStack.isEmpty());
}

TEST(Translator, LongStatementGetsLongHeader)
{
    Fixture f;
    const QString text = "s=\"" + QString(1200, 'x') + "\"";
    const QString chunk = f.translate(text);
    const auto h = parseRecordHeader(chunk);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->ee, 2);
    EXPECT_EQ(h->length, text.size() + 1);
    EXPECT_EQ(chunk.mid(h->headerLength, h->length), text + ":");
}

TEST(Records, HeaderReading)
{
    struct Case {
        const char *what;
        QString code;
        qsizetype pos;
        std::optional<RecordHeader> header;
    };
    const Case cases[] = {
        {"digits", "0203005x=1+2:", 0, RecordHeader{2, 3, 5, 7}},
        {"at a position", "ab0100002x:", 2, RecordHeader{1, 0, 2, 7}},
        {"negative field", "-100003abc", 0, RecordHeader{-1, 0, 3, 7}},
        {"blank in a field", " 100003abc", 0, RecordHeader{1, 0, 3, 7}},
        {"letter in a field", "02a3005x=1+2:", 0, std::nullopt},
        {"letter in the length", "020300x", 0, std::nullopt},
        {"too short", "020300", 0, std::nullopt},
        {"long header", "~120,3,4;abcd", 0, RecordHeader{120, 3, 4, 9}},
        {"long header without its end", "~1,2,3abc", 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto h = parseRecordHeader(c.code, c.pos);
        ASSERT_EQ(h.has_value(), c.header.has_value());
        if (!h)
            continue;
        EXPECT_EQ(h->ee, c.header->ee);
        EXPECT_EQ(h->pp, c.header->pp);
        EXPECT_EQ(h->length, c.header->length);
        EXPECT_EQ(h->headerLength, c.header->headerLength);
    }
}

TEST(Translator, Errors)
{
    struct Case {
        const char *what;
        QString in;
        QString message;
    };
    const Case cases[] = {
        {"unpaired quote", "x=\"abc\ty=2", "There is not a pair for \" symbol."},
        {"brackets", "x=(1+2\ty=2", "Brackets Error."},
        {"End If alone", "End If", "End If operator error."},
        {"Next alone", "Next", "NEXT: without For or While operators"},
        {"Wend alone", "Wend", "WEND: without For or While operators"},
        {"Case outside Select", "Case 1", "Select Case: error"},
        {"End Select alone", "End Select", "Select Case: error"},
        {"For without To", "For i=1", "Syntax Error Use:For i=1 to 12 [step=-1]"},
        {"Function without bracket", "Function F", "Error Function definition"},
        {"Exit Function outside", "Exit Function", "There is no Function for Exit Function operator."},
        {"End Function outside", "End Function", "There is no Function for End Function operator."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.translate(c.in);
        ASSERT_FALSE(f.errors.isEmpty());
        EXPECT_EQ(f.errors.first(), c.message);
    }
}

TEST(Translator, TwentyOneNestedSelectsIsAnError)
{
    Fixture f;
    QStringList lines;
    for (int i = 0; i < 21; ++i)
        lines << "Select Case x" << "Case 1";
    f.translate(lines.join('\t'));
    EXPECT_TRUE(f.errors.contains("Select Case: error"));
}

TEST(Translator, CancelledErrorEndsChunkWithoutTerminator)
{
    Fixture f;
    f.cancelOnError = true;
    const QString chunk = f.translate("a=1\tx=\"abc\ty=2");
    EXPECT_EQ(chunk, "0200004a=1:");
}

TEST(Translator, KeywordWordsAreRecordsNotLabels)
{
    for (const QString word : {"Exit", "Debug", "Step", "It", "End Code"}) {
        Fixture f;
        const QString chunk = f.translate(word);
        EXPECT_FALSE(chunk.startsWith(kLabelMark)) << word.toStdString();
    }
}

TEST(Translator, IfExitFunctionBecomesABlockIf)
{
    Fixture f;
    const QString chunk = readable(f.translate("Function Fn(a)\tIf a Then Exit Function\tEnd Function"));
    EXPECT_TRUE(chunk.contains("0000010If a Then:-100007GO _I1:::-105009CSTR(FN):-100009EXIT SUB:0000007END IF:^_I1:"))
        << chunk.toStdString();
    EXPECT_TRUE(f.errors.isEmpty());
}

TEST(Translator, AnyLoopEndClosesTheInnermostLoop)
{
    Fixture f;
    f.translate("For i=1 To 2\tWhile a\tNext\tWend");
    EXPECT_EQ(f.state.loopDepth, 0);
    EXPECT_EQ(f.state.ifDepth, 0);
    EXPECT_TRUE(f.errors.isEmpty());
}
