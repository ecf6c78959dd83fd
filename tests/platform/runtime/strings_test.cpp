#include <runtime/strings.h>
#include <runtime/vberror.h>

#include <functional>
#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace vb;
using namespace Qt::StringLiterals;

namespace {

struct MidCase {
    const char *what;
    QString s;
    int start;
    int length;     // -1: no length argument
    QString want;
};

TEST(Strings, MidLeftRightStaySafePastTheEnd)
{
    const MidCase cases[] = {
        {"inside", "abcdef", 2, 3, "bcd"},
        {"runs past the end", "abcdef", 5, 10, "ef"},
        {"starts past the end", "abc", 10, 2, ""},
        {"starts right after the end", "abc", 4, 1, ""},
        {"no length", "abcdef", 3, -1, "cdef"},
        {"no length past the end", "abc", 9, -1, ""},
        {"zero length", "abc", 1, 0, ""},
        {"empty text", "", 1, 5, ""},
    };
    for (const MidCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.length < 0 ? Mid(c.s, c.start) : Mid(c.s, c.start, c.length), c.want);
    }
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Right("abc", 10), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
}

TEST(Strings, InvalidArgumentsRaiseFive)
{
    const std::function<void()> calls[] = {
        [] { Mid("abc", 0); },
        [] { Mid("abc", 1, -1); },
        [] { Left("abc", -1); },
        [] { Right("abc", -1); },
        [] { InStr(0, "abc", "a"); },
        [] { Space(-1); },
        [] { Asc(""); },
        [] { Chr(256); },
        [] { Chr(-1); },
        [] { Replace("abc", "a", "b", 0); },
    };
    for (const auto &call : calls) {
        try {
            call();
            ADD_FAILURE() << "no error raised";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.description(), "Invalid procedure call or argument");
        }
    }
}

struct InStrCase {
    const char *what;
    int start;
    QString s1;
    QString s2;
    Compare compare;
    int want;
};

TEST(Strings, InStrFollowsVb)
{
    const InStrCase cases[] = {
        {"found", 1, "abcabc", "c", Compare::Binary, 3},
        {"found after start", 4, "abcabc", "c", Compare::Binary, 6},
        {"start on the hit", 3, "abcabc", "c", Compare::Binary, 3},
        {"not found", 1, "abc", "d", Compare::Binary, 0},
        {"binary is case-sensitive", 1, "ABC", "b", Compare::Binary, 0},
        {"text ignores case", 1, "ABC", "b", Compare::Text, 2},
        {"start beyond the length", 5, "abc", "a", Compare::Binary, 0},
        {"start beyond the length, empty s2", 5, "abc", "", Compare::Binary, 0},
        {"empty s2 gives start", 2, "abc", "", Compare::Binary, 2},
        {"empty s1", 1, "", "a", Compare::Binary, 0},
        {"longer s2", 1, "ab", "abc", Compare::Binary, 0},
        {"documented: text from 4", 4, "XXpXXpXXPXXP", "P", Compare::Text, 6},
        {"documented: binary from 1", 1, "XXpXXpXXPXXP", "P", Compare::Binary, 9},
    };
    for (const InStrCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InStr(c.start, c.s1, c.s2, c.compare), c.want);
    }
    EXPECT_EQ(InStr("hello", "l"), 3);
}

TEST(Strings, InStrRevFollowsVb)
{
    const InStrCase cases[] = {
        {"last hit", -1, "abcabc", "bc", Compare::Binary, 5},
        {"hit must end by start", 5, "abcabc", "bc", Compare::Binary, 2},
        {"hit ending on start", 6, "abcabc", "bc", Compare::Binary, 5},
        {"start beyond the length", 7, "abcabc", "a", Compare::Binary, 0},
        {"text compare", -1, "aXbx", "X", Compare::Text, 4},
        {"empty s2 gives start", 3, "abc", "", Compare::Binary, 3},
        {"not found", -1, "abc", "z", Compare::Binary, 0},
        {"start before any full hit", 1, "abc", "ab", Compare::Binary, 0},
    };
    for (const InStrCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InStrRev(c.s1, c.s2, c.start, c.compare), c.want);
    }
}

TEST(Strings, TrimCompareAndCase)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim(" a  "), " a");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");     // blanks only
    EXPECT_EQ(StrComp("a", "B"), 1);       // binary: "a" (97) after "B" (66)
    EXPECT_EQ(StrComp("a", "B", Compare::Text), -1);
    EXPECT_EQ(StrComp("abc", "ABC", Compare::Text), 0);
    EXPECT_EQ(UCase("äbc"), "ÄBC");
    EXPECT_EQ(UCase("a`z{@Z"), "A`Z{@Z"); // ASCII neighbours of the letters stay
    EXPECT_EQ(LCase("ÄBC"), "äbc");
}

TEST(Strings, CaseMappingKeepsEveryCharacterInPlace)
{
    // Letters whose full mapping has another length (ß -> SS, ŉ -> ʼN, ǰ -> J̌,
    // ﬁ -> FI, İ -> i̇) map one for one or stay; µ has no capital in 1252.
    struct Case {
        QString text, upper, lower;
    };
    const Case cases[] = {
        {u"straße"_s, u"STRAßE"_s, u"straße"_s},
        {u"ŉa"_s, u"ŉA"_s, u"ŉa"_s},
        {u"ǰx"_s, u"ǰX"_s, u"ǰx"_s},
        {u"ﬁle"_s, u"ﬁLE"_s, u"ﬁle"_s},
        {u"İz"_s, u"İZ"_s, u"İz"_s}, // no lower case of one character: stays
        {u"µÿš"_s, u"µŸŠ"_s, u"µÿš"_s},
        {u"ABC𐐨d"_s, u"ABC𐐀D"_s, u"abc𐐨d"_s}, // a surrogate pair
        {u"𐐀"_s, u"𐐀"_s, u"𐐨"_s},
        {QString(QChar(0xD801)) + u"a"_s, QString(QChar(0xD801)) + u"A"_s, QString(QChar(0xD801)) + u"a"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(UCase(c.text), c.upper);
        EXPECT_EQ(LCase(c.text), c.lower);
        EXPECT_EQ(UCase(c.text).size(), c.text.size());
        EXPECT_EQ(LCase(c.text).size(), c.text.size());
    }
    // Comparing without case folds one for one as well: positions hold.
    EXPECT_EQ(InStr(1, u"ßßx=1"_s, u"X="_s, Compare::Text), 3);
    EXPECT_EQ(StrComp(u"ßa"_s, u"SSA"_s, Compare::Text), 1);
}

TEST(Strings, ReplaceStartsAtStartAndCounts)
{
    EXPECT_EQ(Replace("abcabc", "b", "xx"), "axxcaxxc");
    EXPECT_EQ(Replace("abcabc", "b", "x", 3), "caxc");
    EXPECT_EQ(Replace("abcabc", "b", "x", 1, 1), "axcabc");
    EXPECT_EQ(Replace("aBcb", "b", "x", 1, -1, Compare::Text), "axcx");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", "x", 9), "");
    EXPECT_EQ(Replace("aaa", "a", "aa"), "aaaaaa");
}

TEST(Strings, SplitAndJoin)
{
    EXPECT_EQ(Split("a,b,,c", ","), QStringList({"a", "b", "", "c"}));
    EXPECT_EQ(Split("a b c"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Split("a,b,c", ",", 2), QStringList({"a", "b,c"}));
    EXPECT_EQ(Split("aXbxc", "x", -1, Compare::Text), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("abc", ""), QStringList({"abc"}));
    EXPECT_EQ(Split("a,", ","), QStringList({"a", ""}));
    EXPECT_EQ(Join({"a", "b"}, "--"), "a--b");
    EXPECT_EQ(Join({"a", "b"}), "a b");
}

TEST(Strings, AscChrUse1252)
{
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc(QString(QChar(0x20AC))), 128);    // euro sign
    EXPECT_EQ(Asc(QString(QChar(0x0416))), 63);     // not in 1252
    EXPECT_EQ(Chr(128), QString(QChar(0x20AC)));
    EXPECT_EQ(Chr(1), QString(QChar(1)));
    EXPECT_EQ(Chr(0x81), QString(QChar(0x81)));
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(String(3, QChar(u'*')), "***");
    EXPECT_EQ(String(2, "xyz"), "xx");
    EXPECT_EQ(Len(Chr(0) + "a"), 2);
}

struct LikeCase {
    const char *s;
    const char *pattern;
    bool want;
};

TEST(Strings, LikeFollowsVbWildcards)
{
    const LikeCase cases[] = {
        {"aBBBa", "a*a", true},
        {"F", "[A-Z]", true},
        {"F", "[!A-Z]", false},
        {"a2a", "a#a", true},
        {"aM5b", "a[L-P]#[!c-e]", true},
        {"BAT123khg", "B?T*", true},
        {"CAT123khg", "B?T*", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"", "*", true},
        {"", "", true},
        {"x", "", false},
        {"abc", "*c", true},
        {"abcd", "*c", false},
        {"a*b", "a[*]b", true},
        {"axb", "a[*]b", false},
        {"a?", "a[?]", true},
        {"a#", "a[#]", true},
        {"a[", "a[[]", true},
        {"a]", "a]", true},
        {"-", "[-a]", true},
        {"b", "[a-]", false},
        {"-", "[a-]", true},
        {"ab", "a[]b", true},
        {"abc", "a*b*c", true},
        {"aXbYc", "a*b*c", true},
        {"mississippi", "*ss*ss*", true},
        {"mississippi", "*ss*ss*ss*", false},
        {"A", "a", false},
        {"frmMain.frm", "*.frm", true},
        {"frmMain.FRM", "*.frm", false},
    };
    for (const LikeCase &c : cases) {
        SCOPED_TRACE(std::string(c.s) + " Like " + c.pattern);
        EXPECT_EQ(Like(QString::fromUtf8(c.s), QString::fromUtf8(c.pattern)), c.want);
    }
}

TEST(Strings, LikeTextIgnoresCaseAndBadPatternsRaise93)
{
    EXPECT_TRUE(LikeText("frmMain.FRM", "*.frm"));
    EXPECT_TRUE(LikeText("f", "[A-Z]"));
    EXPECT_FALSE(LikeText("f", "[!A-Z]"));
    for (const char *bad : {"a[b", "[z-a]", "["}) {
        SCOPED_TRACE(bad);
        try {
            Like("a", QString::fromLatin1(bad));
            ADD_FAILURE() << "no error";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), 93);
        }
    }
}

} // namespace
