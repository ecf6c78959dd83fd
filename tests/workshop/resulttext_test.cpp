#include <workshop/resulttext.h>

#include <gtest/gtest.h>

namespace {

TEST(ResultText, StartSelection)
{
    struct Case { const char *what; QString text; int nStr; int selStart; bool bigFont; };
    const Case cases[] = {
        {"line 3 selects the end of line 2", "ab\r\ncd\r\nef", 3, 5, true},
        {"first line empty", "\r\nxy", 2, -1, true},
        {"first line one character", "a\r\nxy", 2, 0, true},
        {"beyond the text", "ab\r\ncd", 4, 0, false},
        {"line 1", "ab\r\ncd", 1, 0, false},
        {"line 0", "ab\r\ncd", 0, 0, false},
        {"LF alone is no line break", "ab\ncd\nef", 3, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const workshop::StartSelection s = workshop::startSelection(c.text, c.nStr);
        EXPECT_EQ(s.selStart, c.selStart);
        EXPECT_EQ(s.bigFont, c.bigFont);
    }
}

TEST(ResultText, SearchLines)
{
    using workshop::SearchHit;
    struct Case { const char *what; QString text; QString word; QList<SearchHit> want; };
    const Case cases[] = {
        {"two End Sub lines", "Sub A\r\nEnd Sub\r\nSub B\r\nEnd Sub\r\n", "end",
         {{"End Sub", 8}, {"End Sub", 24}}},
        {"a line with two hits is listed once", "x = end + end\r\nend", "END",
         {{"x = end + end", 1}, {"end", 16}}},
        {"hit on the last line runs 10 characters from the hit",
         "a\r\nprefix needle and more text", "needle", {{"prefix needle and", 4}}},
        {"short last line", "a\r\nthe end", "end", {{"the end", 4}}},
        {"empty word", "abc", "", {}},
        {"empty text", "", "x", {}},
        {"no hit", "abc", "x", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::searchLines(c.text, c.word), c.want);
    }
}

TEST(ResultText, LinkTargets)
{
    struct Case { const char *what; QString line; std::optional<QString> want; };
    const Case cases[] = {
        {"link", "<HREF=https://example.org/>", QString("https://example.org/")},
        {"any case", "<href=/tmp/a.txt> the file", QString("/tmp/a.txt")},
        {"empty target", "<HREF=>", std::nullopt},
        {"no closing mark", "<HREF=abc", std::nullopt},
        {"not at the start", " <HREF=abc>", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::hrefTarget(c.line), c.want);
    }
}

} // namespace
