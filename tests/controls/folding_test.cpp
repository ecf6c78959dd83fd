// Folding on the line store: the running level through block markers, the
// block collapse, colour-level and logical collapse, selected lines,
// Expand, RESET and tree nodes.
#include <controls/codedocument.h>
#include <controls/folding.h>
#include <controls/markup.h>

#include "vbdocument.h"

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace controls;

namespace {

using testsupport::vbDocument;

// Lines 2..7 hold an If block with a nested If.
const QStringList nestedIf = {
    "Private Sub A()",   // 1  33
    "If a Then",         // 2  33 -> 34
    "If b Then",         // 3  34 -> 35
    "x = 1",             // 4  35
    "End If",            // 5  35 -> 34
    "y = 2",             // 6  34
    "End If",            // 7  34 -> 33
    "End Sub",           // 8  33
};

QList<int> hiddenLines(const LineStore &lines)
{
    QList<int> out;
    for (int j = 1; j <= lines.count(); ++j) {
        if (lines.isHidden(j))
            out.append(j);
    }
    return out;
}

bool isHead(const LineStore &lines, int line)
{
    return (lines.attribute(line) & attr::CollapsedHead) == attr::CollapsedHead;
}

} // namespace

TEST(Folding, RunningLevelThroughBlockWords)
{
    struct Case {
        const char *source;
        int level;
        int lowest;
    };
    const Case cases[] = {
        {"If a Then", 34, 34},           // opens: never below its start
        {"Else", 35, 34},                // closes the Then part
        {"ElseIf b Then", 35, 34},
        {"End If", 35, 34},              // the neutral pair after End If counts for nothing
        {"If a Then b = 1", 34, 34},     // one-line If nets 0 and never dips
        {"Select Case x", 34, 34},
        {"Case 1", 36, 35},
        {"Case Else", 36, 35},
        {"End Select", 36, 35},
        {"Loop", 35, 34},
        {"Loop While x", 35, 34},
        {"x = 1", 35, 35},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const CodeDocument doc = vbDocument({QString::fromLatin1(c.source)});
        EXPECT_EQ(folding::lowestRunningLevel(c.level, doc.lines().text(1)), c.lowest);
    }
}

TEST(Folding, CollapseHereFoldsTheBlockAroundOrOpenedByTheLine)
{
    struct Case {
        const char *what;
        int current;
        int level;
        QList<int> hidden;
        int head;
        int afterRun;
    };
    const Case cases[] = {
        {"inside the inner If", 4, 35, {4}, 3, 5},
        {"inner If line, pointer after its opening marker", 3, 35, {4}, 3, 5},
        {"inner If line, pointer before it: the enclosing block", 3, 34, {3, 4, 5, 6}, 2, 7},
        {"in the outer body", 6, 34, {3, 4, 5, 6}, 2, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CodeDocument doc = vbDocument(nestedIf);
        LineStore &lines = doc.lines();
        EXPECT_TRUE(folding::collapseBlock(lines, c.current, c.level));
        EXPECT_EQ(hiddenLines(lines), c.hidden);
        EXPECT_TRUE(isHead(lines, c.head));
        EXPECT_FALSE(lines.isHidden(c.head)) << "a head shows with its gutter circle";
        EXPECT_EQ(lines.attribute(c.afterRun), lines.level(c.afterRun) | attr::AfterRun);
    }

    // A line that opens a block folds the whole block, its Case and Else
    // parts too; inside, one part folds.
    const QStringList selectInForEach = {
        "Private Sub A()",                        // 1  33
        "For Each CurrControl In Controls",       // 2  33 -> 34
        "Select Case TypeName(CurrControl)",      // 3  34 -> 35
        "Case \"TextBox\"",                       // 4  35
        "x = 1",                                  // 5  35
        "Case Else",                              // 6  35
        "y = 2",                                  // 7  35
        "End Select",                             // 8  35 -> 34
        "Next",                                   // 9  34 -> 33
        "End Sub",                                // 10 33
    };
    const Case opened[] = {
        {"Select Case line, pointer after its marker: the Select block", 3, 35, {4, 5, 6, 7}, 3, 8},
        {"Select Case line, pointer before it: the For Each body", 3, 34, {3, 4, 5, 6, 7, 8}, 2, 9},
        {"inside a Case part: that part", 5, 35, {5}, 4, 6},
        {"If line with an Else, pointer after its marker: the whole If", 2, 34, {3, 4, 5}, 2, 6},
    };
    const QStringList ifElse = {"Private Sub A()", "If a Then", "x = 1", "Else", "y = 2", "End If", "z = 3", "End Sub"};
    for (const Case &c : opened) {
        SCOPED_TRACE(c.what);
        CodeDocument doc = vbDocument(QString::fromLatin1(c.what).startsWith(QLatin1String("If")) ? ifElse : selectInForEach);
        LineStore &lines = doc.lines();
        EXPECT_TRUE(folding::collapseBlock(lines, c.current, c.level));
        EXPECT_EQ(hiddenLines(lines), c.hidden);
        EXPECT_TRUE(isHead(lines, c.head));
        EXPECT_EQ(lines.attribute(c.afterRun), lines.level(c.afterRun) | attr::AfterRun);
    }

    CodeDocument doc = vbDocument(nestedIf);
    EXPECT_FALSE(folding::collapseBlock(doc.lines(), 1, 34)) << "never on the first line";
    EXPECT_FALSE(folding::collapseBlock(doc.lines(), 8, 34)) << "never on the last line";
    EXPECT_TRUE(hiddenLines(doc.lines()).isEmpty());
}

TEST(Folding, ColorLevelAndLogicalCollapse)
{
    CodeDocument doc = vbDocument(nestedIf);
    LineStore &lines = doc.lines();
    folding::collapseFromLevel(lines, 35);
    EXPECT_EQ(hiddenLines(lines), QList<int>{4});
    EXPECT_TRUE(isHead(lines, 3));

    // Repeated folds set the flags with Or: the last line never carries into the mark bit.
    for (int i = 0; i < 4; ++i)
        folding::collapseFromLevel(lines, 35);
    EXPECT_EQ(lines.attribute(8), OuterLevel | attr::AfterRun);
    EXPECT_FALSE(lines.isMarked(8));

    CodeDocument logical = vbDocument(nestedIf);
    folding::collapseLogical(logical.lines());
    EXPECT_EQ(hiddenLines(logical.lines()), (QList<int>{4, 6})) << "keyword lines stay inside blocks";
    EXPECT_TRUE(isHead(logical.lines(), 3));
    EXPECT_TRUE(isHead(logical.lines(), 5));
}

TEST(Folding, CollapseSelectedLinesNeverHidesTheEnds)
{
    CodeDocument doc = vbDocument(nestedIf);
    LineStore &lines = doc.lines();
    for (int j : {1, 4, 5, 6, 8})
        lines.setAttribute(j, lines.attribute(j) | attr::Marked);
    folding::collapseSelected(lines);
    EXPECT_EQ(hiddenLines(lines), (QList<int>{4, 5, 6}));
    EXPECT_TRUE(isHead(lines, 3));
    for (int j = 1; j <= lines.count(); ++j)
        EXPECT_FALSE(lines.isMarked(j)) << "line " << j;
    EXPECT_FALSE(lines.isHidden(1));
    EXPECT_FALSE(lines.isHidden(8));
}

TEST(Folding, ExpandShowsTheRunAndKeepsNestedRuns)
{
    CodeDocument doc = vbDocument(nestedIf);
    LineStore &lines = doc.lines();
    // Line 2 heads a run whose line 4 heads a nested run of line 5.
    lines.setAttribute(2, lines.level(2) | attr::CollapsedHead);
    lines.setAttribute(3, lines.level(3) | attr::Hidden);
    lines.setAttribute(4, lines.level(4) | attr::Hidden | attr::CollapsedHead);
    lines.setAttribute(5, lines.level(5) | attr::Hidden);
    lines.setAttribute(6, lines.level(6) | attr::AfterRun);
    EXPECT_TRUE(folding::canExpand(lines, 2));
    EXPECT_FALSE(folding::canExpand(lines, 1));
    EXPECT_TRUE(folding::expand(lines, 2));
    EXPECT_EQ(hiddenLines(lines), QList<int>{5}) << "the nested run stays folded";
    EXPECT_EQ(lines.attribute(2), lines.level(2)) << "the head loses its mark";
    EXPECT_TRUE(isHead(lines, 4));

    EXPECT_TRUE(folding::expand(lines, 4));
    EXPECT_TRUE(hiddenLines(lines).isEmpty());
    EXPECT_EQ(lines.attribute(6), lines.level(6)) << "the after-run bit goes with the last run";

    EXPECT_FALSE(folding::expand(lines, 8)) << "nothing after the last line";
}

TEST(Folding, ResetShowsEverythingWithoutMarks)
{
    CodeDocument doc = vbDocument(nestedIf);
    LineStore &lines = doc.lines();
    folding::collapseBlock(lines, 4, 35);
    lines.setAttribute(7, lines.attribute(7) | attr::Marked);
    folding::reset(lines);
    for (int j = 1; j <= lines.count(); ++j)
        EXPECT_EQ(lines.attribute(j), lines.level(j)) << "line " << j;
}

TEST(Folding, TreeNodesOpenOneLevelAndCloseTheSubtree)
{
    CodeDocument doc;
    doc.addTreeItem(QStringLiteral("Root"), 33, false);
    doc.addTreeItem(QStringLiteral("Child"), 34, false);
    doc.addTreeItem(QStringLiteral("Grandchild"), 35, true);
    doc.addTreeItem(QStringLiteral("Other child"), 34, false);
    LineStore &lines = doc.lines();

    EXPECT_TRUE(folding::toggleNode(lines, 1));
    EXPECT_EQ(hiddenLines(lines), (QList<int>{2, 3, 4})) << "closing hides the whole subtree";
    EXPECT_TRUE(folding::toggleNode(lines, 1));
    EXPECT_EQ(hiddenLines(lines), QList<int>{3}) << "opening shows direct children only";
    EXPECT_TRUE(folding::toggleNode(lines, 2));
    EXPECT_TRUE(hiddenLines(lines).isEmpty());
    EXPECT_FALSE(folding::toggleNode(lines, 4)) << "the last line has no children";
}

TEST(Folding, PointerWalkCountsMarkersBeforeThePointer)
{
    const CodeDocument doc = vbDocument({"If a Then"});
    const QString stored = doc.lines().text(1);   // ⟨K⟩If⟨O⟩ a ⟨C⟩⟨K⟩Then⟨O⟩
    const auto width = [](const QString &t) { return double(t.size() * 10); };
    struct Case {
        double x;
        int level;
        QChar under;
    };
    const Case cases[] = {{5, 33, u'I'}, {35, 34, u'a'}, {55, 33, u'T'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        const folding::PointerSpot spot = folding::pointerSpot(stored, 33, width, 0, c.x);
        EXPECT_EQ(spot.level, c.level);
        ASSERT_FALSE(spot.pastEnd);
        EXPECT_EQ(stored[spot.index], c.under);
    }
    EXPECT_TRUE(folding::pointerSpot(stored, 33, width, 0, 500).pastEnd);
}
