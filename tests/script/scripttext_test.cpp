/*
 * Tests the script-text helpers. The one-pass normalizeScriptText is checked against a table and
 * against a slow reference that removes one character at a time. normalizeEquals is checked
 * against repeated replacement, and the operator predicates against their character lists.
 * splitStatementArgs and formatTwoDigits are checked on fixed cases, and the case-insensitive
 * prefix test and upper-casing are compared with Qt and vb::UCase. The random comparison inputs
 * come from fixed seeds, so any failure can be repeated.
 */
#include <script/scripttext.h>

#include <runtime/strings.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <utility>

using namespace script;

namespace {

// TAB separates the lines of a fragment, so in the cases it ends a comment just as a line end
// would.
const QString Q = QStringLiteral("\"");
const QString TAB = QStringLiteral("\t");

// unclosed is the expected unclosedBlock flag. It is true only for a text block without a closing
// "]]".
struct NormCase {
    const char *what;
    QString in;
    QString want;
    bool unclosed = false;
};

} // namespace

TEST(NormalizeScriptText, Cases)
{
    // The cases give worked numbers for the hex and octal forms: "&HFFFF&" becomes 65535, "&o17&"
    // becomes 15, and "&HFFFFFFFF&" becomes -1 because all 32 bits are read as a signed Long.
    // Input under three characters, such as " a", is only trimmed and gets no colon.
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
        // the lines of a fragment, joined with TAB
        {"several blanks between words", "Dim   a", "Dim a:"},
        {"a blank first stays", " x = 1", " x=1:"},
        {"a run of blanks at the end leaves one", "x=1  ", "x=1 :"},
        {"blanks around a TAB", "x = 1 " + TAB + "  y = 2", "x=1 " + TAB + " y=2:"},
        {"empty lines", "a=1" + TAB + TAB + TAB + "b=2", "a=1" + TAB + TAB + TAB + "b=2:"},
        {"brackets, commas and operators", "f ( a , b ) + 1", "f(a , b)+1:"},
        {"blank after a closing bracket kept", "(a) b", "(a) b:"},
        {"comparisons and colons", "If a >= b Then : c = 1", "If a>=b Then:c=1:"},
        {"bar and backslash are operators", "a | b \\ c", "a|b\\c:"},
        {"OR keeps the blank before a bracket", "If a OR (b) Then", "If a OR (b) Then:"},
        {"or in lower case too", "a or (b)", "a or (b):"},
        {"AND after a run of blanks", "a AND  (b)", "a AND (b):"},
        {"OR as the fourth character loses it", " OR (b)", " OR(b):"},
        {"XOR loses it", "x = y XOR (z)", "x=y XOR(z):"},
        {"a run of blanks before a bracket", "MsgBox  (x)", "MsgBox(x):"},
        {"comment on each line", "a=1 ' one" + TAB + "b=2 ' two" + TAB + "c=3", "a=1 " + TAB + "b=2 " + TAB + "c=3:"},
        {"a whole-line comment", "x=1" + TAB + "' whole line" + TAB + "y=2", "x=1" + TAB + TAB + "y=2:"},
        {"a comment first is kept", "'note", "'note:"},
        {"a comment up to a final TAB", "x=1 'c" + TAB, "x=1 " + TAB + ":"},
        {"doubled quotes", "s = " + Q + "a " + Q + Q + " b" + Q, "s=" + Q + "a " + Q + Q + " b" + Q + ":"},
        {"comment after doubled quotes", "s = " + Q + "it" + Q + Q + "s" + Q + " ' c",
         "s=" + Q + "it" + Q + Q + "s" + Q + " :"},
        {"an open quote runs over the line end", "s = " + Q + "a" + TAB + "' b = 1", "s=" + Q + "a" + TAB + "' b = 1:"},
        {"a final open quote", "s = " + Q + "a b", "s=" + Q + "a b:"},
        {"fragment marks in a string", "=" + Q + "a %> b" + Q + " ", "=" + Q + "a %> b" + Q + " :"},
        {"fragment marks outside a string", "x = a %> b", "x=a %>b:"},
        {"continuation with &", "s = " + Q + "a" + Q + " & _" + TAB + "    " + Q + "b" + Q,
         "s=" + Q + "a" + Q + "&_" + TAB + " " + Q + "b" + Q + ":"},
        {"continuation with +", "n = 1 + _" + TAB + "2", "n=1+_" + TAB + "2:"},
        {"continuation after a comma", "Call f(a, _" + TAB + "b)", "Call f(a, _" + TAB + "b):"},
        {"a text block over lines", "t =[[" + TAB + "a = b ' c" + TAB + "]] & x",
         "t=[[" + TAB + "a = b ' c" + TAB + "]]&x:"},
        {"quote and comment inside a text block", "t =[[ a " + Q + " b" + TAB + "' c ]] & x",
         "t=[[ a " + Q + " b" + TAB + "' c ]]&x:"},
        {"a text block first is not seen", "=[[a = b]]", "=[[a=b]]:"},
        // "&" after a hexadecimal or octal literal makes it a Long
        {"a Long hex literal", "x = &HFFFF&", "x=65535:"},
        {"an Integer hex literal stays", "x=&HFFFF", "x=&HFFFF:"},
        {"a Long octal literal in brackets", "x=(&o17& + 1)", "x=(15+1):"},
        {"all 32 bits as a Long", "x=&HFFFFFFFF&", "x=-1:"},
        {"too many digits stay", "x=&H1FFFFFFFF&", "x=&H1FFFFFFFF&:"},
        {"an argument", "x=MID(s,&H2&,1)", "x=MID(s,2,1):"},
        {"operands joined by &", "x=a&HFF&b", "x=a&HFF&b:"},
        {"joined to a literal", "x=" + Q + "a" + Q + "&HFF&" + Q + "b" + Q, "x=" + Q + "a" + Q + "&HFF&" + Q + "b" + Q + ":"},
        {"in a string", "s=" + Q + "&HFF&" + Q, "s=" + Q + "&HFF&" + Q + ":"},
    };
    for (const NormCase &c : cases) {
        SCOPED_TRACE(c.what);
        QString code = c.in;
        const NormalizeResult r = normalizeScriptText(code);
        EXPECT_EQ(r.text, c.want);
        EXPECT_EQ(r.unclosedBlock, c.unclosed);
        // Inputs of three or more characters are also written back into the argument, without the
        // added colon. Shorter inputs are left out because only their returned text is trimmed.
        if (c.in.size() >= 3) {
            EXPECT_EQ(code + ":", r.text); // the argument holds the text without ":"
        }
    }
}

namespace {

// The preparation as first written, removing one character at a time: the
// reference that the one-pass version must match on any text.
NormalizeResult referenceNormalize(QString &code)
{
    NormalizeResult r;
    // Short text takes the trim-only path: no colon, the argument is left as it was, and
    // unclosedBlock stays false.
    if (code.size() < 3) {
        r.text = trimBlanks(code);
        return r;
    }
    QString t = code;
    bool inQuote = false, inBlock = false;
    // The bound is recomputed as t shrinks. Starting at 1 and stopping before the last character
    // keeps t[i - 1] and t[i + 1] in range, but it also means the first and last characters are
    // never examined, so " x = 1" keeps its leading blank.
    for (qsizetype i = 1; i < t.size() - 1;) {
        const QChar c = t[i];
        // Inside a text block only "]]" counts, so quotes, apostrophes and blanks there pass
        // through untouched.
        if (inBlock) {
            if (c == u']' && t[i + 1] == u']')
                inBlock = false;
        } else if (c == u'"') {
            // A doubled quote toggles twice, so "a "" b" stays inside one string.
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (c == u'\'') {
                // The comment is removed up to, but not including, the next TAB, or up to the end
                // of the text. i is not advanced, because the character after the comment now sits
                // at i.
                const qsizetype tab = t.indexOf(u'\t', i);
                t.remove(i, (tab < 0 ? t.size() : tab) - i);
                continue;
            }
            // "=[[" opens a block only when the = is at index 1 or later. In "=[[a = b]]" the = is
            // at 0 and is never examined, so the blanks inside are stripped and the result is
            // "=[[a=b]]:".
            if (c == u'=' && QStringView(t).mid(i + 1, 2) == u"[[") {
                inBlock = true;
            } else if (c == u' ') {
                const QChar prev = t[i - 1], next = t[i + 1];
                // The blank is kept before "(" when the three characters before it read " OR" or
                // "AND" in any case. In " OR (b)" the blank is at i=3, below the i >= 4 limit, so
                // it is removed. "XOR (z)" loses its blank as well.
                const bool keepBeforeBracket =
                    next == u'(' && i >= 4 && QStringLiteral(" OR AND").contains(t.mid(i - 3, 3).toUpper());
                // A blank goes after any operator other than ")" or before any operator, so "f (
                // a" becomes "f(a" while "(a) b" keeps its blank.
                if ((isOperatorChar(prev) && prev != u')') || (isOperatorChar(next) && !keepBeforeBracket)) {
                    // Continuing without ++i re-examines the same index, so a whole run of blanks
                    // next to an operator disappears one blank at a time.
                    t.remove(i, 1);
                    continue;
                }
            }
        }
        ++i;
    }
    code = t;
    // The colon is added only to the returned text, so code holds the prepared text without it.
    r.text = t + u':';
    r.unclosedBlock = inBlock;
    return r;
}

QString referenceEquals(QString text)
{
    for (;;) {
        // Quotes are not considered, and each replacement shortens the text by one character, so
        // the loop ends. "X   =   5" shrinks to "X=5".
        qsizetype p = text.indexOf(QStringLiteral(" ="));
        if (p < 0)
            p = text.indexOf(QStringLiteral("= "));
        if (p < 0)
            return text;
        text.replace(p, 2, QStringLiteral("="));
    }
}

// Random texts of the pieces that matter to the preparation.
QStringList trickyTexts(int count)
{
    // The blank appears twice in the list, which makes blanks more likely. The other pieces are
    // the characters and words that change the preparation's choices.
    const QStringList pieces = {" ", " ", "  ", "\t", "\"", "'", "=", "[[", "]]", "]", "(", ")", "OR", "and",
                                "x", "+", "&", "_", ":", "%>", ",", "Then", " _\t", "|"};
    std::mt19937 generator(14);
    QStringList texts;
    for (int n = 0; n < count; ++n) {
        QString t;
        // Lengths run from 0 to 15 pieces, so empty and very short texts, which take the trim-only
        // path, are included.
        const int length = int(generator() % 16);
        for (int i = 0; i < length; ++i)
            t += pieces[qsizetype(generator() % pieces.size())];
        texts << t;
    }
    return texts;
}

} // namespace

TEST(NormalizeScriptText, MatchesTheStepByStepRemovalOnAnyText)
{
    for (const QString &text : trickyTexts(20000)) {
        QString code = text, expectedCode = text;
        const NormalizeResult got = normalizeScriptText(code);
        const NormalizeResult want = referenceNormalize(expectedCode);
        ASSERT_EQ(got.text, want.text) << text.toStdString();
        ASSERT_EQ(got.unclosedBlock, want.unclosedBlock) << text.toStdString();
        // The in-place result must agree too, so callers that reuse the argument see the same text
        // as the reference gives.
        ASSERT_EQ(code, expectedCode) << text.toStdString();
    }
}

TEST(NormalizeEquals, MatchesTheStepByStepRemovalOnAnyText)
{
    for (const QString &text : trickyTexts(5000)) {
        QString t = text;
        ASSERT_EQ(normalizeEquals(t), referenceEquals(text)) << text.toStdString();
        // normalizeEquals both returns the new text and leaves it in its argument.
        ASSERT_EQ(t, referenceEquals(text));
    }
}

TEST(NormalizeEquals, RemovesEveryBlankNextToEquals)
{
    // Quotes give no protection here: the blanks around the = inside the string are removed as
    // well.
    QString t = QStringLiteral("NAME = \"a = b\"");
    EXPECT_EQ(normalizeEquals(t), QStringLiteral("NAME=\"a=b\""));
    EXPECT_EQ(t, QStringLiteral("NAME=\"a=b\""));
    QString many = QStringLiteral("X   =   5");
    EXPECT_EQ(normalizeEquals(many), QStringLiteral("X=5"));
    // "a= =b" loses both blanks and becomes "a==b". Texts without an =, such as "a b  c" or "  ",
    // stay as they are, and a TAB next to = is kept.
    const std::pair<QString, QString> cases[] = {
        {" = ", "="}, {"a = b = c", "a=b=c"}, {"x =", "x="}, {"= x", "=x"}, {"a b  c", "a b  c"},
        {"a =\t= b", "a=\t=b"}, {"a= =b", "a==b"}, {"", ""}, {"  ", "  "},
    };
    for (const auto &[in, want] : cases) {
        QString t = in;
        EXPECT_EQ(normalizeEquals(t), want) << in.toStdString();
    }
}

TEST(OperatorChars, AgreeWithTheirLists)
{
    // A char32_t counter is used because a char16_t counter could never exceed 0xFFFF and the loop
    // would not end. Every 16-bit code unit is checked.
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        const QChar c{char16_t(code)};
        ASSERT_EQ(isOperatorChar(c), kOperatorChars.contains(c)) << int(code);
        // The evaluation set is a separate list that includes the comma and the blank.
        ASSERT_EQ(isEvalOperator(c), QStringView(u"+-<>*/\\=&, ").contains(c)) << int(code);
    }
}

TEST(SplitStatementArgs, Cases)
{
    // piece is the expected return value. restAfter is what must remain in rest after the
    // separator has been consumed.
    struct Case {
        const char *what;
        QString rest;
        bool flag;
        QString piece;
        QString restAfter;
    };
    // A comma splits only at bracket depth zero, and a colon splits at any depth. A ")" that takes
    // the depth below zero ends the piece and is dropped, as in "a)+b". With the flag set, & and +
    // split as well.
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
    // Values below 10 get a leading zero, -1 stays "-1", and 123 is not cut to two digits.
    EXPECT_EQ(formatTwoDigits(7), "07");
    EXPECT_EQ(formatTwoDigits(0), "00");
    EXPECT_EQ(formatTwoDigits(-1), "-1");
    EXPECT_EQ(formatTwoDigits(42), "42");
    EXPECT_EQ(formatTwoDigits(123), "123");
}

// The quick case tests must agree with Qt's own, non-ASCII letters included.
TEST(CaseTests, AgreeWithQt)
{
    // Several texts hold non-ASCII letters that Qt folds to ASCII, such as the long s and the
    // Kelvin sign, so a test that compared only ASCII bytes would disagree with Qt.
    const QStringList texts = {"sub x", "SUB x", "Sub", "su", "", "\u017Fub x", "Dim a", "dIM ", "caſe 1",
                               "\u0131f a", "gotf _F", "stra\u00DFe", "END SUB:", "end sub:", "\u212Aey"};
    const char *words[] = {"SUB ", "DIM ", "CASE ", "END SUB:", "GOTF ", "KEY", "STRASSE", "IF A"};
    for (const QString &t : texts) {
        for (const char *w : words) {
            SCOPED_TRACE(t.toStdString() + " / " + w);
            // For every text and word pair, the quick test must give the same answer as Qt's
            // case-insensitive startsWith.
            EXPECT_EQ(startsWithNoCase(t, QLatin1String(w)), t.startsWith(QLatin1String(w), Qt::CaseInsensitive));
        }
    }
}

TEST(CaseTests, UpperCasedAgreesWithUCaseWholeAndInPart)
{
    // Some of these letters grow longer under full Unicode upper-casing. The size check requires
    // one UTF-16 unit out for each unit in.
    const QStringList texts = {"", "abc", "ABC", "a1_b$", "x=", "stra\u00DFe", "\u0131f a", "caſe", "zZ{}", "ﬁŉǰ"};
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(upperCased(t), vb::UCase(t));
        EXPECT_EQ(upperCased(t).size(), t.size());
        // Every prefix, from empty to whole, is given as a view, so the QStringView path must
        // agree with UCase on the matching QString.
        for (qsizetype n = 0; n <= t.size(); ++n)
            EXPECT_EQ(upperCased(QStringView(t).left(n)), vb::UCase(t.left(n)));
    }
}
