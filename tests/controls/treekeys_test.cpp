// A tree's keys: Right and Left, keypad + and -, open and close the current
// node or move to its first child or its parent; + of the main keys still
// opens the quick search.
#include "viewdriver.h"

#include <controls/markup.h>
#include <scriptedprompts.h>

#include <gtest/gtest.h>

using controls::CodeView;
using testsupport::ScriptedPrompts;
using testsupport::ViewWindow;

namespace {

// Root, A (closed, two children), B (a leaf).
struct TreeView {
    ViewWindow w{10};
    CodeView &v = *w.view;
    TreeView()
    {
        v.sGrid(QStringLiteral("TREE"));
        v.AddTreeItem(QStringLiteral("Root"), controls::OuterLevel, false);
        v.AddTreeItem(QStringLiteral("A"), controls::OuterLevel + 1, false);
        v.AddTreeItem(QStringLiteral("A1"), controls::OuterLevel + 2, true);
        v.AddTreeItem(QStringLiteral("A2"), controls::OuterLevel + 2, true);
        v.AddTreeItem(QStringLiteral("B"), controls::OuterLevel + 1, false);
        v.SetStrPos(2);
    }
    bool shown(int line) const { return !controls::isHiddenAttr(v.lineAttribute(line)); }
    bool aOpen() const { return shown(3) && shown(4); }
};

struct KeyCase {
    const char *name;
    bool startOpen;
    int startLine;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool openAfter;
    int lineAfter;
};

TEST(TreeKeys, OpenCloseAndMove)
{
    const KeyCase cases[] = {
        {"Right opens", false, 2, Qt::Key_Right, Qt::NoModifier, true, 2},
        {"Right on an open node goes to its child", true, 2, Qt::Key_Right, Qt::NoModifier, true, 3},
        {"Right on a leaf stays", true, 3, Qt::Key_Right, Qt::NoModifier, true, 3},
        {"Left closes", true, 2, Qt::Key_Left, Qt::NoModifier, false, 2},
        {"Left on a closed node goes to its parent", false, 2, Qt::Key_Left, Qt::NoModifier, false, 1},
        {"Left on a leaf goes to its parent", true, 4, Qt::Key_Left, Qt::NoModifier, true, 2},
        {"Left on the top line stays", false, 1, Qt::Key_Left, Qt::NoModifier, false, 1},
        {"keypad + opens", false, 2, Qt::Key_Plus, Qt::KeypadModifier, true, 2},
        {"keypad + on an open node stays", true, 2, Qt::Key_Plus, Qt::KeypadModifier, true, 2},
        {"keypad - closes", true, 2, Qt::Key_Minus, Qt::KeypadModifier, false, 2},
        {"keypad - on a leaf stays", true, 3, Qt::Key_Minus, Qt::KeypadModifier, true, 3},
    };
    for (const KeyCase &c : cases) {
        TreeView t;
        if (c.startOpen)
            t.w.key(Qt::Key_Right);
        t.v.SetStrPos(c.startLine);
        ScriptedPrompts prompts;
        t.w.key(c.key, c.mods);
        EXPECT_EQ(t.aOpen(), c.openAfter) << c.name;
        EXPECT_EQ(t.v.ListIndex(), c.lineAfter) << c.name;
        EXPECT_TRUE(prompts.records().isEmpty()) << c.name << ": no quick search";
    }
}

// Closing hides the whole subtree; opening again shows the children only.
TEST(TreeKeys, ClosingHidesTheSubtree)
{
    TreeView t;
    t.v.Clear();
    t.v.AddTreeItem(QStringLiteral("A"), controls::OuterLevel + 1, false);
    t.v.AddTreeItem(QStringLiteral("A1"), controls::OuterLevel + 2, false);
    t.v.AddTreeItem(QStringLiteral("A1a"), controls::OuterLevel + 3, false);
    t.v.SetStrPos(1);
    t.w.key(Qt::Key_Left);
    EXPECT_FALSE(t.shown(2));
    EXPECT_FALSE(t.shown(3));
    t.w.key(Qt::Key_Right);
    EXPECT_TRUE(t.shown(2));
    EXPECT_FALSE(t.shown(3));
}

// The main keys' + asks for a quick search in a tree too, and the keypad's
// + does in a view that is no tree.
TEST(TreeKeys, PlusOfTheOtherKeysStillSearches)
{
    TreeView t;
    ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    t.w.key(Qt::Key_Plus);
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].defaultText, QStringLiteral("+"));
    EXPECT_FALSE(t.aOpen());

    ViewWindow w(10);
    w.view->setText(QStringLiteral("a\r\nb\r\nc"));
    prompts.answer(vb::vbCancel);
    w.key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(prompts.records().size(), 2);
    w.key(Qt::Key_Right);
    EXPECT_EQ(w.view->ListIndex(), 1) << "Right is no move in plain code";
}

} // namespace
