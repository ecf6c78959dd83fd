#include <script/scripttext.h>

#include <gtest/gtest.h>

#include <QStringList>

using namespace script;

namespace {

const QString Q = QStringLiteral("\"");
const QString TAB = QStringLiteral("\t");

struct NormCase {
    const char *what;
    QString in;
    QString want;
    bool unclosed = false;
};

} // namespace

TEST(NormalizeScriptText, Cases)
{
    const NormCase cases[] = {
        {"blanks around =", "x = 1", "x=1:"},
        {"too short", " a", "a"},
        {"two chars", "ab", "ab"},
        {"comment up to the line end", "x=1 'note" + TAB + "y=2", "x=1 " + TAB + "y=2:"},
        {"comment on the last line goes", "x=1 'set it", "x=1 :"},
        {"quote in comment on last line", "x=1 'it" + Q + "s", "x=1 :"},
        {"apostrophe inside quotes stays", "s=" + Q + "it's" + Q, "s=" + Q + "it's" + Q + ":"},
        {"AND keeps blank before bracket", "a AND (b)", "a AND (b):"},
        {"MsgBox joins bracket", "MsgBox (x)", "MsgBox(x):"},
        {"OR at start loses blank", "OR (x)", "OR(x):"},
        {"NOT joins bracket", "y=NOT (x)", "y=NOT(x):"},
        {"inequality", "a <> b", "a<>b:"},
        {"If keeps blanks", "If x Then", "If x Then:"},
        {"runs of blanks after operator", "x =   1", "x=1:"},
        {"quoted blanks kept", "s = " + Q + "a = b" + Q, "s=" + Q + "a = b" + Q + ":"},
        {"text block kept", "x=[[ a = b ]]", "x=[[ a = b ]]:"},
        {"text block with apostrophe", "x=[[ it's ]]", "x=[[ it's ]]:"},
        {"unclosed text block", "x=[[ a = b", "x=[[ a = b:", true},
    };
    for (const NormCase &c : cases) {
        SCOPED_TRACE(c.what);
        QString code = c.in;
        const NormalizeResult r = normalizeScriptText(code);
        EXPECT_EQ(r.text, c.want);
        EXPECT_EQ(r.unclosedBlock, c.unclosed);
        if (c.in.size() >= 3) {
            EXPECT_EQ(code + ":", r.text); // the argument holds the text without ":"
        }
    }
}

TEST(NormalizeEquals, RemovesEveryBlankNextToEquals)
{
    QString t = QStringLiteral("NAME = \"a = b\"");
    EXPECT_EQ(normalizeEquals(t), QStringLiteral("NAME=\"a=b\""));
    EXPECT_EQ(t, QStringLiteral("NAME=\"a=b\""));
    QString many = QStringLiteral("X   =   5");
    EXPECT_EQ(normalizeEquals(many), QStringLiteral("X=5"));
}

TEST(SplitStatementArgs, Cases)
{
    struct Case {
        const char *what;
        QString rest;
        bool flag;
        QString piece;
        QString restAfter;
    };
    const Case cases[] = {
        {"quoted comma", Q + "a,b" + Q + ", c", false, Q + "a,b" + Q, " c"},
        {"nested call", "f(1,2),3", false, "f(1,2)", "3"},
        {"closing bracket below zero", "a)+b", false, "a", "+b"},
        {"ampersand with flag", "x & y", true, "x", " y"},
        {"ampersand without flag", "x & y", false, "x & y", ""},
        {"plus inside brackets", "(1+2)+3", true, "(1+2)", "3"},
        {"colon at any depth", "f(a:b)", false, "f(a", "b)"},
        {"empty", "", false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString rest = c.rest;
        EXPECT_EQ(splitStatementArgs(rest, c.flag), c.piece);
        EXPECT_EQ(rest, c.restAfter);
    }
}

TEST(FormatTwoDigits, Widths)
{
    EXPECT_EQ(formatTwoDigits(7), "07");
    EXPECT_EQ(formatTwoDigits(0), "00");
    EXPECT_EQ(formatTwoDigits(-1), "-1");
    EXPECT_EQ(formatTwoDigits(42), "42");
    EXPECT_EQ(formatTwoDigits(123), "123");
}

// The quick case tests must agree with Qt's own, non-ASCII letters included.
TEST(CaseTests, AgreeWithQt)
{
    const QStringList texts = {"sub x", "SUB x", "Sub", "su", "", "\u017Fub x", "Dim a", "dIM ", "caſe 1",
                               "\u0131f a", "gotf _F", "stra\u00DFe", "END SUB:", "end sub:", "\u212Aey"};
    const char *words[] = {"SUB ", "DIM ", "CASE ", "END SUB:", "GOTF ", "KEY", "STRASSE", "IF A"};
    for (const QString &t : texts) {
        for (const char *w : words) {
            SCOPED_TRACE(t.toStdString() + " / " + w);
            EXPECT_EQ(startsWithNoCase(t, QLatin1String(w)), t.startsWith(QLatin1String(w), Qt::CaseInsensitive));
        }
    }
}

TEST(CaseTests, UpperCasedAgreesWithQtWholeAndInPart)
{
    const QStringList texts = {"", "abc", "ABC", "a1_b$", "x=", "stra\u00DFe", "\u0131f a", "caſe", "zZ{}"};
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(upperCased(t), t.toUpper());
        for (qsizetype n = 0; n <= t.size(); ++n)
            EXPECT_EQ(upperCased(QStringView(t).left(n)), t.left(n).toUpper());
    }
}
