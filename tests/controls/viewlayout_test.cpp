// Page layout: visible-line walking, repaint, SetStrPos and scrolling rules.
#include <controls/linestore.h>
#include <controls/markup.h>
#include <controls/viewlayout.h>

#include <gtest/gtest.h>

using namespace controls;

namespace {

// Lines 1..count at level 33; the listed ones hidden.
LineStore store(int count, QList<int> hidden = {})
{
    LineStore s;
    for (int i = 1; i <= count; ++i)
        s.append(QString::number(i), OuterLevel | (hidden.contains(i) ? attr::Hidden : 0));
    return s;
}

} // namespace

TEST(ViewLayout, VisibleLineWalking)
{
    LineStore s = store(6, {2, 3, 6});
    // A hidden line with a run or mark flag counts as visible.
    s.setAttribute(3, s.attribute(3) | attr::Marked);
    struct Case { int from; int next; int previous; };
    const Case cases[] = {{0, 1, 0}, {1, 3, 0}, {3, 4, 1}, {4, 5, 3}, {5, 7, 4}, {7, 7, 5}, {-1, 7, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(layout::nextVisible(s, c.from), c.next);
        EXPECT_EQ(layout::previousVisible(s, c.from), c.previous);
    }
    EXPECT_EQ(layout::pageLines(s, 1, 3), (QList<int>{1, 3, 4}));
    EXPECT_EQ(layout::pageLines(s, 4, 10), (QList<int>{4, 5}));
}

TEST(ViewLayout, RepaintKeepsRowAndTakesItsLine)
{
    const LineStore s = store(10, {1});
    struct Case {
        const char *what;
        ViewPosition in;
        int page;
        ViewPosition want;
    };
    const Case cases[] = {
        {"row kept", {3, 3, 2}, 5, {3, 4, 2}},
        {"hidden top moves on", {1, 2, 1}, 5, {2, 2, 1}},
        {"row past the last drawn", {9, 9, 5}, 5, {9, 10, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layout::repaintPosition(s, c.in, c.page), c.want);
    }
}

TEST(ViewLayout, SetStrPosPutsLineOnThirdRow)
{
    const LineStore s = store(20, {8});
    struct Case {
        int line;
        ViewPosition want;
    };
    const Case cases[] = {
        {1, {1, 1, 1}}, {2, {1, 2, 2}}, {3, {1, 3, 3}}, {10, {8 + 0 - 1, 10, 3}}, {20, {18, 20, 3}},
        {0, {5, 5, 1}}, {21, {5, 5, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(layout::positionAt(s, {5, 5, 1}, 10, c.line), c.want);
    }
    // With line 2 hidden the row still shows the wanted line.
    const LineStore h = store(5, {2});
    EXPECT_EQ(layout::positionAt(h, {}, 10, 3), (ViewPosition{1, 3, 2}));
}

// A page of one or two rows has no room for two lines above: the wanted line is
// still the current one, on the last row.
TEST(ViewLayout, SetStrPosOnAShortPageKeepsTheLineCurrent)
{
    const LineStore s = store(20, {8});
    const LineStore h = store(5, {2});
    struct Case {
        const char *what;
        const LineStore &lines;
        int page;
        int line;
        ViewPosition want;
    };
    const Case cases[] = {
        {"two rows", s, 2, 5, {4, 5, 2}},
        {"one row", s, 1, 5, {5, 5, 1}},
        {"two rows, first line", s, 2, 1, {1, 1, 1}},
        {"two rows, second line", s, 2, 2, {1, 2, 2}},
        {"two rows, last line", s, 2, 20, {19, 20, 2}},
        {"one row, a hidden line above", h, 1, 3, {3, 3, 1}},
        {"two rows, a hidden line above", h, 2, 3, {1, 3, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layout::positionAt(c.lines, {}, c.page, c.line), c.want);
    }
}

// A host showing the same text again puts the user's line back on its row;
// the page is not left with empty rows while lines above the top could fill it.
TEST(ViewLayout, LineOnAGivenRow)
{
    const LineStore s = store(20, {8});
    struct Case {
        const char *what;
        int count;
        int line;
        int row;
        ViewPosition want;
    };
    const Case cases[] = {
        {"row kept", 20, 12, 4, {9, 12, 4}},
        {"hidden line above counts no row", 20, 10, 3, {7, 10, 3}},
        {"too few lines above", 20, 2, 5, {1, 2, 2}},
        {"row past the page", 20, 15, 40, {5, 15, 10}},
        {"short text fills the page from its first line", 8, 5, 2, {1, 5, 5}},
        {"line outside the text", 20, 21, 2, {3, 3, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LineStore lines = c.count == 20 ? s : store(c.count);
        EXPECT_EQ(layout::positionOnRow(lines, {3, 3, 1}, 10, c.line, c.row), c.want);
    }
}

TEST(ViewLayout, OneLineScrollKeepsCurrentLine)
{
    const LineStore s = store(100);
    const int page = 10;
    struct Case {
        const char *what;
        ViewPosition in;
        int value;
        ViewPosition want;
    };
    const Case cases[] = {
        {"one line down", {10, 14, 5}, 10, {11, 14, 4}},
        {"one line up", {10, 14, 5}, 8, {9, 14, 6}},
        {"one line up at the page end", {10, 18, 9}, 8, {9, 17, 9}},
        {"down from row 2: top current", {10, 11, 2}, 10, {11, 11, 1}},
        {"a jump makes the top current", {10, 14, 5}, 40, {41, 41, 1}},
        {"same top does nothing", {10, 14, 5}, 9, {10, 14, 5}},
        {"past the end", {10, 14, 5}, 500, {11, 14, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(layout::scrolledTo(s, c.in, page, c.value), c.want);
    }
}

TEST(ViewLayout, ScrollAcrossHiddenLines)
{
    const LineStore s = store(20, {5, 6, 7});
    // Scrolling up from top 8 lands on 4, the last visible line before it.
    EXPECT_EQ(layout::scrolledTo(s, {8, 8, 1}, 5, 6).top, 4);
    // Down from 4 skips the hidden run.
    EXPECT_EQ(layout::scrolledTo(s, {4, 4, 1}, 5, 4).top, 8);
    // All hidden after the value: the last visible line.
    const LineStore tail = store(6, {5, 6});
    EXPECT_EQ(layout::scrolledTo(tail, {1, 1, 1}, 5, 4).top, 4);
}

TEST(ViewLayout, RowsAndPixels)
{
    struct Case { int y; int row; };
    const Case cases[] = {{-5, 0}, {0, 1}, {14, 1}, {15, 2}, {44, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(layout::rowAt(c.y, 15), c.row);
    }
    EXPECT_EQ(layout::rowTop(1, 15), 0);
    EXPECT_EQ(layout::rowTop(3, 15), 30);
    EXPECT_EQ(layout::rowTop(0, 15), 0) << "row 0 draws on row 1";
    EXPECT_EQ(layout::rowOfLine({4, 6, 9}, 6), 2);
    EXPECT_EQ(layout::rowOfLine({4, 6, 9}, 5), 0);
    EXPECT_EQ(layout::lineOnRow({4, 6, 9}, 3), 9);
    EXPECT_EQ(layout::lineOnRow({4, 6, 9}, 4), 0);
}
