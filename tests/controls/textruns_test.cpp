// How stored lines fall apart for drawing: level runs, run kinds, tree item
// texts and grid cells.
#include <controls/textruns.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace controls;

namespace {
const QString K = QString(QChar(2));
const QString O = QStringLiteral("/+\\");
const QString C = QStringLiteral("/-\\");
} // namespace

TEST(TextRuns, TextBeforeAMarkerTakesTheLevelBeforeIt)
{
    const LevelRuns r = splitLevelRuns(u' ' + K + "If" + O + " cond", 33, 1);
    ASSERT_EQ(r.runs.size(), 1);
    EXPECT_EQ(r.runs[0].text, u' ' + K + "If");
    EXPECT_EQ(r.runs[0].level, 33);
    EXPECT_EQ(r.rest, QStringLiteral(" cond"));
    EXPECT_EQ(r.finalLevel, 34);
}

TEST(TextRuns, HorizontalOffsetSkipsAcrossRuns)
{
    struct Case {
        int skip;
        QStringList runs;
        QString rest;
    };
    // Drawn text " ab/+\cd": the leading blank counts.
    const Case cases[] = {
        {1, {" ab"}, "cd"},
        {3, {"b"}, "cd"},
        {4, {}, "cd"},   // whole first run skipped; the rest starts at its first character
        {5, {}, "d"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.skip);
        const LevelRuns r = splitLevelRuns(QStringLiteral(" ab") + O + "cd", 33, c.skip);
        QStringList got;
        for (const LevelRun &run : r.runs)
            got.append(run.text);
        EXPECT_EQ(got, c.runs);
        EXPECT_EQ(r.rest.mid(r.restSkip - 1), c.rest);
    }
}

TEST(TextRuns, RunKinds)
{
    struct Case {
        const char *what;
        QString txt;
        DisplayMode mode;
        RunType type;
        qsizetype at;
    };
    const Case cases[] = {
        {"heading", " ::Section", DisplayMode::VisualBasic, RunType::Heading, 0},
        {"heading needs position 2", "x::Section", DisplayMode::VisualBasic, RunType::Plain, 0},
        {"link", " <href=x>Cap", DisplayMode::Plain, RunType::Link, 9},
        {"link without >", " <HREF=x Cap", DisplayMode::Plain, RunType::Plain, 0},
        {"keyword", " a" + K + "If", DisplayMode::VisualBasic, RunType::Keyword, 2},
        {"keyword before comment", " " + K + "x 'c", DisplayMode::VisualBasic, RunType::Keyword, 1},
        {"VB comment", " x = 1 ' c", DisplayMode::VisualBasic, RunType::Comment, 7},
        {"apostrophe in literal at 4+", " x = \"it's\"", DisplayMode::VisualBasic, RunType::Plain, 0},
        {"apostrophe at 3 always comments", " ' \"x\"", DisplayMode::VisualBasic, RunType::Comment, 1},
        {"no comments in text mode", " x ' c", DisplayMode::Text, RunType::Plain, 0},
        {"Rem line", " REM For x", DisplayMode::VisualBasic, RunType::Comment, 1},
        {"Rem after a colon", " x = 1: rem c", DisplayMode::VisualBasic, RunType::Comment, 8},
        {"Rem before an apostrophe", " Rem it's", DisplayMode::VisualBasic, RunType::Comment, 1},
        {"Rem alone, plain mode", " rem", DisplayMode::Plain, RunType::Comment, 1},
        {"a word beginning Rem is code", " Remark = 1", DisplayMode::VisualBasic, RunType::Plain, 0},
        {"Rem in a literal", " x = \"a: Rem b\"", DisplayMode::VisualBasic, RunType::Plain, 0},
        {"Rem inside a statement", " x = a Rem", DisplayMode::VisualBasic, RunType::Plain, 0},
        {"no Rem comments in text mode", " Rem x", DisplayMode::Text, RunType::Plain, 0},
        {"SQL line comment", " x -- c", DisplayMode::Sql, RunType::Comment, 3},
        {"SQL block comment", " x /* c", DisplayMode::Sql, RunType::Comment, 3},
        {"SQL continuation", " " + QString(QChar(6)) + "c", DisplayMode::Sql, RunType::Comment, 1},
        {"SQL apostrophe is no comment", " 'x'", DisplayMode::Sql, RunType::Plain, 0},
        {"icon", " " + QString(QChar(4)) + "12" + QChar(4) + "Name", DisplayMode::Plain, RunType::Icon, 0},
        {"empty icon number", " " + QString(QChar(4)) + QChar(4) + "Name", DisplayMode::Plain, RunType::Plain, 0},
        {"icon text with apostrophe is a comment", " " + QString(QChar(4)) + "1" + QChar(4) + "it's",
         DisplayMode::Plain, RunType::Comment, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RunKind kind = classifyRun(c.txt, c.mode);
        EXPECT_EQ(kind.type, c.type);
        if (c.type != RunType::Plain && c.type != RunType::Heading && c.type != RunType::Icon) {
            EXPECT_EQ(kind.at, c.at);
        }
    }
    const RunKind icon = classifyRun(" " + QString(QChar(4)) + "*" + QChar(4) + "Name", DisplayMode::Plain);
    EXPECT_EQ(icon.icon.number, QStringLiteral("*"));
    EXPECT_EQ(headingText(QStringLiteral(" ::  Section ")),
              QString(40, u' ') + "Section" + QString(125, u' '));
    EXPECT_EQ(commentText(QStringLiteral(" x 'c"), classifyRun(QStringLiteral(" x 'c"), DisplayMode::VisualBasic)),
              QStringLiteral(" x  'c"));
    const QString sql = " " + QString(QChar(6)) + "c";
    EXPECT_EQ(commentText(sql, classifyRun(sql, DisplayMode::Sql)), QStringLiteral("  c"));
}

TEST(TextRuns, TreeItems)
{
    const QString c3 = QString(QChar(3));
    struct Case {
        const char *what;
        QString stored;
        int level;
        QString text;
        int nodeIndent;
    };
    const Case cases[] = {
        {"locator hidden, box kept", c3 + "(12!)" + K + "Name", 34, QString(13, u' ') + K + "Name", 12},
        {"Chr(3) without locator: no box", c3 + "Name", 34, QString(13, u' ') + "Name", 0},
        {"hidden prefix in brackets", c3 + "(x)Name", 34, QString(13, u' ') + "Name", 0},
        {"no closing bracket", c3 + "(Name", 33, " (Name", 0},
        {"plain item double-struck", "Name", 35, QString(25, u' ') + K + " Name", 24},
        {"icon tag removed", "Item[ICON=x] tail", 33, " " + K + " Item tail", 0},
        {"icon tag any case", "Item[icon=x]", 33, " " + K + " Item", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TreeItemText got = treeItemText(u' ' + c.stored, c.stored, c.level);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.nodeIndent, c.nodeIndent);
    }
}

TEST(TextRuns, GridCells)
{
    struct Case {
        const char *what;
        QString t;
        QString layout;
        QList<QPair<QString, int>> want;
    };
    const Case cases[] = {
        {"positions then shared last column", " a|b|c|d", "|2000,4000",
         {{" a", -1}, {"b", 2000}, {"c|d", 4000}}},
        {"fewer cells than columns", " a|b", "|2000,4000", {{" a", -1}, {"b", 2000}}},
        {"trailing separator", " a|", "|2000", {{" a", -1}}},
        {"other separator", " a;b", ";100", {{" a", -1}, {"b", 100}}},
        {"no layout: one cell", " a|b", "", {{" a|b", -1}}},
        {"bad position reads as 0", " a|b", "|x", {{" a", -1}, {"b", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QPair<QString, int>> got;
        for (const GridCell &cell : gridCells(c.t, c.layout))
            got.append({cell.text, cell.columnTwips});
        EXPECT_EQ(got, c.want);
    }
}
