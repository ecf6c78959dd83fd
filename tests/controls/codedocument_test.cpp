// Line store and document: levels given when lines are stored, tree items,
// text in and out, ReplaceItem's shift.
#include <controls/codedocument.h>
#include <controls/formatindent.h>
#include <controls/markup.h>

#include "vbdocument.h"

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace controls;

namespace {

QList<int> levels(const CodeDocument &doc)
{
    QList<int> out;
    for (int i = 1; i <= doc.lines().count(); ++i)
        out.append(doc.lines().level(i));
    return out;
}

using testsupport::vbDocument;

} // namespace

TEST(CodeDocument, LevelsFollowBlocksWhenStored)
{
    struct Case {
        const char *what;
        QStringList source;
        QList<int> want;
    };
    const Case cases[] = {
        {"If block", {"Sub A()", "If a Then", "x = 1", "End If", "End Sub"}, {33, 33, 34, 34, 33}},
        {"one-line If", {"If a Then b = 1", "x = 2"}, {33, 33}},
        {"nested For/Do", {"For i = 1 To 2", "Do", "x", "Loop", "Next i", "y"}, {33, 34, 35, 35, 34, 33}},
        {"Select Case", {"Select Case x", "Case 1", "a", "Case Else", "b", "End Select", "c"},
         {33, 34, 34, 34, 34, 34, 33}},
        {"While/Wend and With", {"While a", "With b", ".c = 1", "End With", "Wend", "d"},
         {33, 34, 35, 35, 34, 33}},
        {"closing below the outer level", {"End If", "x"}, {33, 32}},
        {"multi-line statement does not open", {"x = a + _", "  b", "y"}, {33, 33, 33}},
        {"comment with keywords", {"' If a Then", "x"}, {33, 33}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(levels(vbDocument(c.source)), c.want);
    }
}

TEST(CodeDocument, SqlLevelsAndCommentState)
{
    CodeDocument doc;
    doc.setGrid(QStringLiteral("sql"));
    EXPECT_EQ(doc.mode(), DisplayMode::Sql);
    for (const char *line : {"BEGIN", "SELECT (a)", "/* open", "it's */ x", "END", "y"})
        doc.addStr(QString::fromLatin1(line), {});
    EXPECT_EQ(levels(doc), (QList<int>{33, 34, 34, 34, 34, 33}));
    EXPECT_EQ(doc.lines().text(4).at(0), QChar(markup::CommentContinued));
    EXPECT_FALSE(doc.sqlState().inComment);
    EXPECT_EQ(doc.runningLevel(), 33);
}

TEST(CodeDocument, TreeItemsByPlusSigns)
{
    CodeDocument doc;
    doc.setGrid(QStringLiteral("tree"));
    EXPECT_TRUE(doc.isTree());
    doc.addItem(QStringLiteral("Name"), {});
    doc.addItem(QStringLiteral("+Name"), {});
    doc.addItem(QStringLiteral("++Name"), {});
    doc.addItem(QStringLiteral("++"), {});
    EXPECT_EQ(levels(doc), (QList<int>{33, 34, 35, 35}));
    EXPECT_FALSE(doc.lines().isHidden(2));
    EXPECT_TRUE(doc.lines().isHidden(3));
    EXPECT_EQ(doc.lines().plainText(3), QStringLiteral("Name"));
    EXPECT_EQ(doc.lines().plainText(4), QString());
    // Tree items never move the running level.
    doc.addItem(QStringLiteral("If a Then"), {});
    EXPECT_EQ(doc.lines().text(5), QStringLiteral("If a Then"));
    EXPECT_EQ(doc.lines().level(5), 33);
}

TEST(CodeDocument, AddTreeItemAndClearKeepTreeMode)
{
    CodeDocument plain;
    plain.addTreeItem(QStringLiteral("a"), 34, true);
    EXPECT_TRUE(plain.isTree());
    EXPECT_EQ(plain.lines().attribute(1), 34 | attr::Hidden);
    plain.clear();
    EXPECT_FALSE(plain.isTree()) << "tree mode from AddTreeItem ends with Clear";

    CodeDocument tree;
    tree.setGrid(QStringLiteral("tree"));
    tree.clear();
    EXPECT_TRUE(tree.isTree()) << "sGrid tree survives Clear";
}

TEST(CodeDocument, ModeZeroStoresItemsRawButAnalysesAddStr)
{
    CodeDocument doc;
    doc.addItem(QStringLiteral("If a Then"), {});
    doc.addStr(QStringLiteral("If a Then"), {});
    EXPECT_EQ(doc.lines().text(1), QStringLiteral("If a Then"));
    EXPECT_NE(doc.lines().text(2), QStringLiteral("If a Then"));
    EXPECT_EQ(doc.lines().plainText(2), QStringLiteral("If a Then"));
}

TEST(CodeDocument, GridAndTextModesStoreRaw)
{
    for (const char *mode : {"|2000,4000", "TEXT"}) {
        SCOPED_TRACE(mode);
        CodeDocument doc;
        doc.setGrid(QString::fromLatin1(mode));
        doc.addItem(QStringLiteral("If a Then"), {});
        EXPECT_EQ(doc.lines().text(1), QStringLiteral("If a Then"));
    }
    CodeDocument text;
    text.setGrid(QStringLiteral("text"));
    EXPECT_EQ(text.viewMode().layout, QString());
}

TEST(CodeDocument, TextAndValueRemoveOnlyMarkers)
{
    CodeDocument doc;
    const QString tree = QChar(3) + QStringLiteral("(12!)") + QChar(2) + QStringLiteral("Form1");
    doc.addLine(tree);
    doc.addLine(QStringLiteral("::Head"));
    doc.addLine(QChar(4) + QStringLiteral("1") + QChar(4) + QStringLiteral("<HREF=x>[ICON=a]"));
    doc.addLine(QStringLiteral("/+\\a/-\\b") + QChar(6));
    EXPECT_EQ(doc.lines().plainText(1), QStringLiteral("(12!)Form1"));
    EXPECT_EQ(doc.text(), QStringLiteral("(12!)Form1\r\n::Head\r\n") + QChar(4) + QStringLiteral("1")
                              + QChar(4) + QStringLiteral("<HREF=x>[ICON=a]\r\nab\r\n"));
    EXPECT_EQ(doc.lines().plainText(0), QString());
    EXPECT_EQ(doc.lines().plainText(5), QString());

    EXPECT_EQ(doc.value(4), QStringLiteral("ab")) << "no marks: current line, no CR LF";
    doc.lines().setAttribute(2, doc.lines().attribute(2) | attr::Marked);
    doc.lines().setAttribute(4, doc.lines().attribute(4) | attr::Marked);
    EXPECT_EQ(doc.value(1), QStringLiteral("::Head\r\nab\r\n"));
    EXPECT_EQ(CodeDocument().value(0), QString());
}

TEST(CodeDocument, ReplaceItemShiftsFollowingLevelsKeepingFlags)
{
    CodeDocument doc = vbDocument({"Sub A()", "x = 1", "y = 2", "z = 3"});
    doc.lines().setAttribute(3, doc.lines().attribute(3) | attr::Hidden);
    doc.lines().setAttribute(4, doc.lines().attribute(4) | attr::Marked);
    const LevelShift shift = doc.replaceItem(2, QStringLiteral("If a Then"), {});
    EXPECT_EQ(shift.from, 3);
    EXPECT_EQ(shift.delta, 1);
    EXPECT_EQ(levels(doc), (QList<int>{33, 33, 34, 34}));
    EXPECT_TRUE(doc.lines().isHidden(3));
    EXPECT_TRUE(doc.lines().isMarked(4));
    EXPECT_EQ(doc.runningLevel(), 34) << "the next appended line follows the shifted end";

    // Back to a plain line: the shift goes the other way.
    doc.replaceItem(2, QStringLiteral("x = 1"), {});
    EXPECT_EQ(levels(doc), (QList<int>{33, 33, 33, 33}));
}

TEST(CodeDocument, ReplaceItemEdgeCases)
{
    CodeDocument doc = vbDocument({"a", "b"});
    EXPECT_EQ(doc.replaceItem(0, QStringLiteral("If x Then"), {}).delta, 0);
    EXPECT_EQ(doc.replaceItem(3, QStringLiteral("If x Then"), {}).delta, 0);
    EXPECT_EQ(doc.lines().plainText(1), QStringLiteral("a"));

    doc.formatting = true;
    doc.replaceItem(1, QStringLiteral("If x Then"), {});
    EXPECT_EQ(levels(doc), (QList<int>{33, 33})) << "no shift while formatting";
    doc.formatting = false;

    doc.replaceItem(2, QStringLiteral("Do"), {});
    EXPECT_EQ(doc.runningLevel(), 34) << "replacing the last line sets the running level";
    EXPECT_TRUE(doc.replaceItem(2, QStringLiteral("End Sub"), {}).delta == 0);
    EXPECT_TRUE(doc.endedProcedure());
}

TEST(Markup, LevelNormalisingAndMarkers)
{
    EXPECT_EQ(normalizeLevel(-1), 201);
    EXPECT_EQ(normalizeLevel(0), 0);
    EXPECT_EQ(normalizeLevel(33), 33);
    EXPECT_EQ(levelAfterMarkers(33, u"/+\\/+\\x/-\\"), 34);
    EXPECT_EQ(levelAfterMarkers(0, u"/-\\"), -1);
    EXPECT_EQ(levelOf(201 | attr::Hidden | attr::Marked), 201);
    // The hidden test: a run or mark flag makes a hidden line count as shown.
    EXPECT_TRUE(isHiddenAttr(33 | attr::Hidden));
    EXPECT_FALSE(isHiddenAttr(33 | attr::Hidden | attr::AfterRun));
    EXPECT_FALSE(isHiddenAttr(33 | attr::Hidden | attr::Marked));
    EXPECT_FALSE(isHiddenAttr(33));
}

// The view stores lines as it draws them ("Case Else " with a blank, tabs as
// blanks); each line's own text is what the host gave, also after a replace.
TEST(CodeDocument, OwnTextIsTheGivenText)
{
    const QStringList given{"Case Else", "Next", "\tx = 1", "Do", "Loop", "x = a / b", "s = \"/+\\\"",
                            "y = 2", "If a Then", ""};
    CodeDocument doc = vbDocument(given);
    for (int j = 1; j <= doc.lines().count(); ++j) {
        SCOPED_TRACE(given[j - 1].toStdString());
        EXPECT_EQ(doc.lines().ownText(j), given[j - 1]);
        EXPECT_EQ(plainTextEquals(doc.lines().text(j), given[j - 1]), doc.lines().plainText(j) == given[j - 1]);
    }
    EXPECT_EQ(doc.lines().plainText(1), "Case Else ") << "as drawn";
    doc.replaceItem(1, QStringLiteral("Case 2"), {});
    EXPECT_EQ(doc.lines().ownText(1), "Case 2");
    doc.replaceItem(8, QStringLiteral("Next\ty"), {});
    EXPECT_EQ(doc.lines().ownText(8), "Next\ty");
    doc.clear();
    EXPECT_EQ(doc.lines().ownText(1), QString());
}

TEST(Markup, PlainTextEquals)
{
    struct Case {
        const char *stored;
        const char *given;
        bool equal;
    };
    const Case cases[] = {
        {"/-\\\x02" "Case Else/+\\ ", "Case Else ", true}, {"/-\\\x02" "Case Else/+\\ ", "Case Else", false},
        {"x = 1", "x = 1", true},                          {"x = 1", "x = 2", false},
        {"a/+\\b", "a/+\\b", false},                       {"a/+\\b", "ab", true},
        {"\x03" "(1!)\x02" "x", "(1!)x", true},            {"", "", true},
        {"ab", "abc", false},                              {"abc", "ab", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(plainTextEquals(QString::fromLatin1(c.stored), QString::fromLatin1(c.given)), c.equal);
    }
}

// Print Code prints a tree as it shows: the map's locators ("(0!)", "(12!)") stay
// hidden, hidden lines are left out, and a comment line of a code view is printed as
// it stands.
TEST(CodeDocument, PrintedLinesAreWhatTheViewShows)
{
    const QChar open(3), close(2);
    CodeDocument map;
    map.addTreeItem(open + QStringLiteral("Project: Coolbar"), 33, false);
    map.addTreeItem(open + QStringLiteral("(0!)") + close + QStringLiteral("clsCoolbarSaver"), 34, false);
    map.addTreeItem(QStringLiteral("Refers"), 35, true);
    map.addTreeItem(open + QStringLiteral("(12!)") + close + QStringLiteral("( frmMain )   Set m = frmMain"), 36, true);
    map.addTreeItem(open + QStringLiteral("(0!)") + close + QStringLiteral("Used in frmMain : cb As ucCoolbar"), 35, false);
    map.addTreeItem(QStringLiteral("Uses"), 35, false);
    EXPECT_EQ(printedLines(map), (QStringList{"Project: Coolbar", "    clsCoolbarSaver",
                                              "        Used in frmMain : cb As ucCoolbar", "        Uses"}));

    CodeDocument callers;
    callers.addTreeItem(QStringLiteral("Helper"), 33, false);
    callers.addTreeItem(QStringLiteral("Run"), 34, false);
    EXPECT_EQ(printedLines(callers), (QStringList{"Helper", "    Run"}));

    const CodeDocument code = vbDocument({"Sub A()", "x = 1", "   ' note", "End Sub"});
    EXPECT_EQ(printedLines(code), (QStringList{"Sub A()", "x = 1", "' note", "End Sub"}));
}
