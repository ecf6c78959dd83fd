// Line analyser: tables of Visual Basic and SQL lines with their stored
// markup and net level change.
#include <controls/analyser.h>
#include <controls/markup.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace controls;

namespace {


QString expand(const QString &pattern)
{
    QString out;
    for (QChar ch : pattern) {
        if (ch == u'@') out += QChar(2);
        else if (ch == u'[') out += QStringLiteral("/+\\");
        else if (ch == u']') out += QStringLiteral("/-\\");
        else if (ch == u'$') out += QChar(6);
        else if (ch == u'~') out += QLatin1Char('\t');
        else out += ch;
    }
    return out;
}

int netLevel(const QString &stored)
{
    return levelAfterMarkers(OuterLevel, stored) - OuterLevel;
}

struct VbCase {
    const char *what;
    const char *in;     // source line ('~' = Tab)
    const char *want;   // stored text, markup letters K O C (lower-case source kept as is)
    int level;
    bool endsProcedure;
};

} // namespace

TEST(AnalyserVisualBasic, LinesGiveMarkupAndLevels)
{
    // In `want`, upper-case K, O and C are markup; keywords are written with
    // their display case, so test texts avoid those letters elsewhere.
    const VbCase cases[] = {
        {"one-line If nets zero", "If a Then b = 1", "@If[ a ]@Then[ b = 1]", 0, false},
        {"block If opens", "If a Then", "@If[ a ]@Then[", 1, false},
        {"block If with comment", "If a Then ' note", "@If[ a ]@Then[ ' note", 1, false},
        {"one-line If closes before comment", "If a Then b ' note", "@If[ a ]@Then[ b ]' note", 0, false},
        {"line continuation after Then", "If a Then _", "@If[ a ]@Then[ _]", 0, false},
        {"digit after Then keeps block", "If a Then 10", "@If[ a ]@Then[ 10", 1, false},
        {"If with parenthesis", "if(a) then", "@If[(a) ]@Then[", 1, false},
        {"ElseIf", "elseif a then", "]@ElseIf[ a ]@Then[", 0, false},
        {"ElseIf without separator is copied", "ElseIfx", "ElseIfx", 0, false},
        {"Else", "Else", "]@Else[", 0, false},
        {"Else with colon", "Else: b = 1", "]@Else[: b = 1", 0, false},
        {"End If", "End If", "]@End If][", -1, false},
        {"End With", "end with", "]@End With][", -1, false},
        {"End Select", "End Select", "]@End Select][", -1, false},
        {"Select Case", "Select Case x", "@Select Case[ x", 1, false},
        {"Case", "Case 1", "]@Case[ 1", 0, false},
        {"Case Else is one row", "Case Else", "]@Case Else[ ", 0, false},
        {"word after Case not analysed", "Case Do", "]@Case[ Do", 0, false},
        {"For To Step", "For i = 1 To 10 Step 2", "@For[ i = 1 ]@To[ 10 ]@Step[ 2", 1, false},
        {"For Each In", "For Each x In y", "@For Each[ x ]@In[ y", 1, false},
        {"Next at end of line", "Next", "]@Next][ ", -1, false},
        {"Next with variable", "next i", "]@Next][ i", -1, false},
        {"Open For is no block", "Open f For Input As 1", "Open f For Input As 1", 0, false},
        {"Do at end of line", "Do", "@Do[ ", 1, false},
        {"Do While", "Do While a", "@Do While[ a", 1, false},
        {"Do Until", "do until a", "@Do Until[ a", 1, false},
        {"Loop", "Loop", "]@Loop][ ", -1, false},
        {"Loop While", "Loop While a", "]@Loop While][ a", -1, false},
        {"Loop Until", "Loop Until a", "]@Loop Until][ a", -1, false},
        {"While", "While a", "@While[ a", 1, false},
        {"Wend", "Wend", "]@Wend][", -1, false},
        {"With", "With x", "@With[ x", 1, false},
        {"Exit For has no mark", "Exit For", "Exit For", 0, false},
        {"Exit Do", "exit do", "Exit Do", 0, false},
        {"Exit While", "Exit While", "Exit While", 0, false},
        {"Exit Sub copied", "exit sub", "exit sub", 0, false},
        {"Resume Next re-cased", "resume next", "Resume Next", 0, false},
        {"Tab becomes five blanks", "~x", "     x", 0, false},
        {"keywords in a literal", "x = \"End If\"", "x = \"End If\"", 0, false},
        {"Tab in a literal kept", "x = \"~\"", "x = \"~\"", 0, false},
        {"keyword in a comment", "x = 1 ' If a Then", "x = 1 ' If a Then", 0, false},
        {"keyword needs a boundary", "xIf a", "xIf a", 0, false},
        {"keyword after colon", "a = 1:If b Then", "a = 1:@If[ b ]@Then[", 1, false},
        {"End Sub", "End Sub", "End Sub", 0, true},
        {"End Function", "End Function", "End Function", 0, true},
        {"End Property", "End Property", "End Property", 0, true},
        {"End Sub in a comment", "' End Sub", "' End Sub", 0, false},
        {"End Sub in a literal", "x = \"End Sub\"", "x = \"End Sub\"", 0, false},
        {"plain End copied", "End", "End", 0, false},
        {"ASP brackets", "<% x %>", "@<%][ x @%>][", 0, false},
        {"multi-line statement", "x = a + _", "x = a + _", 0, false},
        {"a Rem line is a comment, kept as written",
         "REM Asks for a name and a type and writes a member variable with its",
         "REM Asks for a name and a type and writes a member variable with its", 0, false},
        {"indented Rem", "  rem for x = 1 to 2", "  rem for x = 1 to 2", 0, false},
        {"Rem after a Tab", "~Rem if a then", "     Rem if a then", 0, false},
        {"Rem alone", "Rem", "Rem", 0, false},
        {"Rem after a colon", "x = 1: Rem with y", "x = 1: Rem with y", 0, false},
        {"Rem closes a one-line If", "If a Then b: Rem for", "@If[ a ]@Then[ b: ]Rem for", 0, false},
        {"a word beginning Rem is code", "Remark = 1: For i", "Remark = 1: @For[ i", 1, false},
        {"Rem in a literal is text", "x = \"a: Rem\": For i", "x = \"a: Rem\": @For[ i", 1, false},
    };
    for (const VbCase &c : cases) {
        SCOPED_TRACE(c.what);
        const AnalysedLine got = analyseVisualBasic(expand(QString::fromLatin1(c.in)));
        EXPECT_EQ(got.text, expand(QString::fromLatin1(c.want)));
        EXPECT_EQ(netLevel(got.text), c.level);
        EXPECT_EQ(got.endsProcedure, c.endsProcedure);
    }
}

namespace {
struct SqlCase {
    const char *what;
    const char *in;
    const char *want;
    int level;
};
} // namespace

TEST(AnalyserSql, LinesGiveMarkupAndLevels)
{
    const SqlCase cases[] = {
        {"select from with comment", "SELECT * FROM t -- rest", "@Select][ * @From][ t -- rest", 0},
        {"keywords re-cased", "select a from b", "@Select][ a @From][ b", 0},
        {"bracket opens a level", "(SELECT", "([@Select][ ", 1},
        {"brackets balance", "IN (1, 2)", "IN ([1, 2])", 0},
        {"Begin opens", "BEGIN", "@Begin[ ", 1},
        {"End closes", "END", "]@End][ ", -1},
        {"End comma becomes a blank", "END,", "]@End][ ", -1},
        {"Begin Tran keeps two blanks", "begin tran x", "@Begin Tran][  x", 0},
        {"Begin Transaction", "BEGIN TRANSACTION", "@Begin Transaction][ ", 0},
        {"word after Case not analysed", "CASE WHEN a THEN b", "@Case[ WHEN a ]@Then[ b", 1},
        {"Else outside Case", "ELSE x", "@Else][ x", 0},
        {"words after Select analysed", "SELECT CASE", "@Select][ @Case[ ", 1},
        {"literal hides keywords", "x = 'select from'", "x = 'select from'", 0},
        {"block comment rest copied", "x /* select", "x /* select", 0},
        {"keyword after equals", "x=SELECT", "x=@Select][ ", 0},
        {"Insert Into Values", "INSERT INTO t VALUES(1)", "@Insert][ @Into][ t @Values][([1])", 0},
        {"Order By", "ORDER BY a", "@Order By][ a", 0},
        {"If resets", "IF x", "@If][ x", 0},
        {"Deallocate", "DEALLOCATE c", "@Deallocate][ c", 0},
        {"raw heading", "::x select", "::x select", 0},
    };
    for (const SqlCase &c : cases) {
        SCOPED_TRACE(c.what);
        SqlState state;
        const AnalysedLine got = analyseForStore(expand(QString::fromLatin1(c.in)), {},
                                                 DisplayMode::Sql, state);
        EXPECT_EQ(got.text, expand(QString::fromLatin1(c.want)));
        EXPECT_EQ(netLevel(got.text), c.level);
        EXPECT_FALSE(got.endsProcedure);
    }
}

TEST(AnalyserSql, CaseStateCarriesToElse)
{
    SqlState state;
    EXPECT_EQ(analyseSql(u"CASE x", state).text, expand("@Case[ x"));
    EXPECT_TRUE(state.inCase);
    EXPECT_EQ(analyseSql(u"ELSE y", state).text, expand("]@Else[ y"));
    EXPECT_EQ(analyseSql(u"END", state).text, expand("]@End][ "));
    EXPECT_FALSE(state.inCase);
    EXPECT_EQ(analyseSql(u"ELSE y", state).text, expand("@Else][ y"));
}

TEST(AnalyserSql, BlockCommentSpansLines)
{
    struct Step {
        const char *in;
        const char *want;
        bool openAfter;
    };
    const Step steps[] = {
        {"/* a", "/* a", true},
        {"b", "$b", true},
        {"b */ SELECT x", "$b */ @Select][ x", false},
        {"c", "c", false},
        {"/* closed */ x", "/* closed */ x", false},
        // Quotes and apostrophes inside a comment do not hide its end.
        {"/* start", "/* start", true},
        {"it's done */ SELECT x", "$it's done */ @Select][ x", false},
        {"next", "next", false},
        {"/* \"quoted", "/* \"quoted", true},
        {"\"x */ FROM y", "$\"x */ @From][ y", false},
    };
    SqlState state;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.in);
        EXPECT_EQ(analyseSql(QString::fromLatin1(s.in), state).text, expand(s.want));
        EXPECT_EQ(state.inComment, s.openAfter);
    }
}

TEST(AnalyserChoice, RawAndProcedureEndRules)
{
    struct Case {
        const char *what;
        const char *in;
        AnalyserSwitches switches;
        DisplayMode mode;
        bool analysed;
        bool endsProcedure;
    };
    const Case cases[] = {
        {"empty line raw", "", {}, DisplayMode::VisualBasic, false, false},
        {"noColor raw, no test", "End Sub", {true, false}, DisplayMode::VisualBasic, false, false},
        {"yesColor raw with test", "End Sub", {false, true}, DisplayMode::VisualBasic, false, true},
        {"yesColor ignores comment", "x ' End Sub", {false, true}, DisplayMode::VisualBasic, false, false},
        {"yesColor ignores literal", "x = \"End Sub\"", {false, true}, DisplayMode::VisualBasic, false, false},
        {"yesColor any mode", "End Function", {false, true}, DisplayMode::Sql, false, true},
        {"raw heading in VB", "::If a Then", {}, DisplayMode::VisualBasic, false, false},
        {"grid raw", "If a Then", {}, DisplayMode::Grid, false, false},
        {"text raw", "If a Then", {}, DisplayMode::Text, false, false},
        {"plain mode analyses as VB", "If a Then", {}, DisplayMode::Plain, true, false},
        {"SQL never ends a procedure", "End Sub", {}, DisplayMode::Sql, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SqlState state;
        const QString in = QString::fromLatin1(c.in);
        const AnalysedLine got = analyseForStore(in, c.switches, c.mode, state);
        EXPECT_EQ(got.text != in, c.analysed);
        EXPECT_EQ(got.endsProcedure, c.endsProcedure);
    }
}

namespace {

QString rightTrimmedUpper(const QString &s)
{
    QString out = s.toUpper();
    while (out.endsWith(u' '))
        out.chop(1);
    return out;
}

} // namespace

// Whatever the line, the analysed text reads back as the source, apart from
// the display case of keywords and blanks at the end.
TEST(AnalyserVisualBasic, TextSurvivesAnalysis)
{
    const char *const tokens[] = {"If", "Then", "Else", "ElseIf", "End", "If", "Sub", "For",
                                  "Each", "In", "To", "Step", "Next", "Do", "While", "Until",
                                  "Loop", "Wend", "With", "Select", "Case", "Exit", "Resume",
                                  "Open", "x", "\"", "'", ":", "#", "(", ")", "=", "_", "1",
                                  " ", " ", " ", "<%", "%>", "/+\\", "e"};
    constexpr int tokenCount = int(std::size(tokens));
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF);
    };
    for (int n = 0; n < 3000; ++n) {
        QString line;
        const int length = next() % 12;
        for (int k = 0; k < length; ++k)
            line += QString::fromLatin1(tokens[next() % tokenCount]);
        if (line.contains(QLatin1String("/+\\")))
            continue;   // source text never holds markers
        SCOPED_TRACE(line.toStdString());
        const AnalysedLine got = analyseVisualBasic(line);
        EXPECT_EQ(rightTrimmedUpper(plainText(got.text)), rightTrimmedUpper(line));
    }
}
