// The code view driven through real key, mouse and wheel events: moving
// and paging, Home/End, marking with Shift and the gutter, dragging with its
// start delay and auto-scroll, tree nodes, clicks and double clicks, the
// consumed keys, focus loss, and the positioning members.
#include "viewdriver.h"

#include <controls/markup.h>

#include <qtprinters.h>
#include <scriptedprompts.h>

#include <runtime/clipboard.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using controls::CodeView;
using testsupport::ViewWindow;

namespace {

QString numbered(int count, const QString &prefix = QStringLiteral("line "))
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(prefix + QString::number(i));
    return out.join(QStringLiteral("\r\n"));
}

QList<int> marked(const CodeView &view)
{
    QList<int> out;
    const QStringList value = view.getValue().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : value)
        out.append(line.section(u' ', 1).toInt());
    return view.getValue().endsWith(QStringLiteral("\r\n")) ? out : QList<int>{};
}

// A tree: root, a child with a hidden grandchild, a second child.
void fillTree(CodeView &view)
{
    view.sGrid(QStringLiteral("TREE"));
    view.AddItem(QStringLiteral("Root"));
    view.AddItem(QStringLiteral("+Child"));
    view.AddItem(QStringLiteral("++Grandchild"));
    view.AddItem(QStringLiteral("+Other"));
}

} // namespace

TEST(CodeViewKeys, ArrowsPagesHomeAndEnd)
{
    ViewWindow w(20);
    CodeView &v = *w.view;
    v.setText(numbered(100));
    QSignalSpy clicks(&v, &CodeView::Click);
    ASSERT_EQ(v.pageRows(), 20);

    w.key(Qt::Key_Down, Qt::NoModifier, 3);
    EXPECT_EQ(v.ListIndex(), 4);
    EXPECT_EQ(v.currentRow(), 4);
    EXPECT_EQ(clicks.count(), 3) << "every keyboard move raises Click";
    w.key(Qt::Key_Up);
    EXPECT_EQ(v.ListIndex(), 3);

    w.key(Qt::Key_Home);
    EXPECT_EQ(v.ListIndex(), 1);
    w.key(Qt::Key_PageDown);
    EXPECT_EQ(v.topLine(), 20);
    EXPECT_EQ(v.ListIndex(), 20);
    w.key(Qt::Key_PageUp);
    EXPECT_EQ(v.topLine(), 2);
    EXPECT_EQ(v.ListIndex(), 2);
    EXPECT_EQ(v.verticalBar()->value(), 1);

    w.key(Qt::Key_End);
    EXPECT_EQ(v.topLine(), 99) << "the last two lines head the page";
    EXPECT_EQ(v.ListIndex(), 99);
    w.key(Qt::Key_Down);
    EXPECT_EQ(v.ListIndex(), 100);
    w.key(Qt::Key_Down);
    EXPECT_EQ(v.ListIndex(), 100) << "nothing after the last line";
    w.key(Qt::Key_PageDown);
    EXPECT_EQ(v.ListIndex(), 100);

    // Moving down off the page's last whole row scrolls one line.
    w.key(Qt::Key_Home);
    w.key(Qt::Key_Down, Qt::NoModifier, 19);
    EXPECT_EQ(v.ListIndex(), 20);
    EXPECT_EQ(v.topLine(), 2);
    EXPECT_EQ(v.currentRow(), 19);
    w.key(Qt::Key_Home);
    w.key(Qt::Key_Up);
    EXPECT_EQ(v.ListIndex(), 1) << "nothing above line 1";
}

TEST(CodeViewKeys, HomeAndEndOnShortViews)
{
    ViewWindow w(20);
    CodeView &v = *w.view;
    v.setText(QStringLiteral("only"));
    w.key(Qt::Key_Home);
    w.key(Qt::Key_End);
    EXPECT_EQ(v.ListIndex(), 1);

    v.setText(numbered(10));
    v.SetStrPos(6);
    w.key(Qt::Key_End);
    EXPECT_EQ(v.topLine(), 9);
    EXPECT_EQ(v.ListIndex(), 9);
    w.key(Qt::Key_Home);
    EXPECT_EQ(v.topLine(), 1);
    EXPECT_EQ(v.ListIndex(), 1);
    EXPECT_EQ(v.currentRow(), 1);
}

TEST(CodeViewKeys, ShiftArrowsMarkTheLineLeft)
{
    ViewWindow w(20);
    CodeView &v = *w.view;
    v.setText(numbered(30));
    v.SetStrPos(5);
    w.key(Qt::Key_Down, Qt::ShiftModifier, 3);
    EXPECT_EQ(marked(v), (QList<int>{5, 6, 7}));
    EXPECT_EQ(v.ListIndex(), 8);
    w.key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(marked(v), (QList<int>{5, 6, 7, 8}));
    EXPECT_EQ(v.ListIndex(), 7);
    w.key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(marked(v), (QList<int>{5, 6, 8}));
    EXPECT_EQ(v.ListIndex(), 6);
}

TEST(CodeViewKeys, ConsumedKeysRaiseNoKeyPress)
{
    ViewWindow w;
    CodeView &v = *w.view;
    v.setText(numbered(5));
    testsupport::ScriptedPrompts prompts;   // an input box would fail the test
    QSignalSpy dbl(&v, &CodeView::DblClick);
    QSignalSpy tab(&v, &CodeView::CtrlTab);
    QSignalSpy clip(&v, &CodeView::ClipBook);

    w.key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(dbl.count(), 1);
    w.key(Qt::Key_Return);
    EXPECT_EQ(dbl.count(), 2) << "Enter raises DblClick through KeyPress";
    w.key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tab.count(), 1);
    w.key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tab.count(), 1) << "Ctrl alone";

    w.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(marked(v), (QList<int>{1, 2, 3, 4, 5}));
    w.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clip.count(), 1);
    EXPECT_EQ(vb::Clipboard::GetText(), numbered(5) + QStringLiteral("\r\n"));
    EXPECT_TRUE(marked(v).isEmpty()) << "copying unmarks";
    w.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(prompts.records().isEmpty());
}

TEST(CodeViewKeys, DownNeverPassesACollapsedTail)
{
    ViewWindow w;
    CodeView &v = *w.view;
    fillTree(v);
    v.AddItem(QStringLiteral("++Hidden last"));
    v.SetStrPos(4);
    QSignalSpy clicks(&v, &CodeView::Click);
    w.key(Qt::Key_Down);
    EXPECT_EQ(v.ListIndex(), 4);
    EXPECT_LE(v.ListIndex(), v.ListCount());
    EXPECT_EQ(clicks.count(), 0);
    w.key(Qt::Key_Up);
    EXPECT_EQ(v.ListIndex(), 2) << "the hidden grandchild is stepped over";
}

TEST(CodeViewKeys, PageDownIntoACollapsedTailStopsAtTheLastVisibleLine)
{
    ViewWindow w(20);
    CodeView &v = *w.view;
    v.sGrid(QStringLiteral("TREE"));
    v.AddItem(QStringLiteral("Root"));
    for (int i = 2; i <= 19; ++i)
        v.AddItem(QStringLiteral("+Item ") + QString::number(i));
    for (int i = 20; i <= 40; ++i)
        v.AddItem(QStringLiteral("++Hidden ") + QString::number(i));
    v.SetStrPos(1);
    w.key(Qt::Key_PageDown);
    EXPECT_EQ(v.ListIndex(), 19);
    EXPECT_EQ(v.topLine(), 19);
    w.key(Qt::Key_PageDown);
    EXPECT_EQ(v.ListIndex(), 19) << "nothing further";
}

TEST(CodeViewPositioning, SetStrPosAndGoHome)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    v.setText(numbered(40));
    QSignalSpy clicks(&v, &CodeView::Click);
    v.SetStrPos(30);
    EXPECT_EQ(v.ListIndex(), 30);
    EXPECT_EQ(v.currentRow(), 3);
    EXPECT_EQ(v.verticalBar()->value(), 27);
    v.SetStrPos(1);
    EXPECT_EQ(v.ListIndex(), 1);
    EXPECT_EQ(v.verticalBar()->value(), 27) << "only GoHome resets the bar";
    v.SetStrPos(30);
    v.GoHome();
    EXPECT_EQ(v.verticalBar()->value(), 0);
    EXPECT_EQ(clicks.count(), 0) << "positioning from code raises no Click";
    v.SetStrPos(0);
    v.SetStrPos(41);
    EXPECT_EQ(v.ListIndex(), 1);

    // Hidden lines above the target.
    v.sGrid(QStringLiteral("TREE"));
    v.Clear();
    v.AddTreeItem(QStringLiteral("1"), 33, false);
    v.AddTreeItem(QStringLiteral("2"), 34, true);
    for (int i = 3; i <= 6; ++i)
        v.AddTreeItem(QString::number(i), 33, false);
    v.SetStrPos(3);
    EXPECT_EQ(v.ListIndex(), 3);
    EXPECT_EQ(v.currentRow(), 2);
}

TEST(CodeViewWheel, ScrollsThreeLinesPerNotch)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    v.setText(numbered(50));
    v.SetStrPos(20);
    const int top = v.topLine();
    w.wheel(-1);
    EXPECT_EQ(v.topLine(), top + 3);
    EXPECT_EQ(v.ListIndex(), v.topLine()) << "the current line stays on the page, as with the bar";
    w.wheel(2);
    EXPECT_EQ(v.topLine(), top - 3);
    w.wheel(40);
    EXPECT_EQ(v.topLine(), 1);
}

TEST(CodeViewMouse, ClicksAndDoubleClicks)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    v.setText(numbered(30));
    QStringList events;
    QObject::connect(&v, &CodeView::UcClick, [&] { events << QStringLiteral("UcClick"); });
    QObject::connect(&v, &CodeView::Click, [&] { events << QStringLiteral("Click %1").arg(v.ListIndex()); });
    QObject::connect(&v, &CodeView::DblClick, [&] { events << QStringLiteral("DblClick %1").arg(v.ListIndex()); });
    w.clickRow(4);
    EXPECT_EQ(v.ListIndex(), 4);
    EXPECT_EQ(events, (QStringList{"UcClick", "Click 4"}));
    events.clear();
    w.clickRow(6);
    QTest::mouseDClick(w.surface(), Qt::LeftButton, Qt::NoModifier, w.rowPoint(6));
    EXPECT_EQ(events, (QStringList{"UcClick", "Click 6", "DblClick 6"})) << "no Click after the double click";
    events.clear();
    w.clickRow(9, Qt::LeftButton);
    EXPECT_EQ(v.ListIndex(), 9);

    v.setText(numbered(3));
    w.clickRow(8);
    EXPECT_EQ(v.ListIndex(), 1) << "a click below the last line moves nothing";
}

TEST(CodeViewMouse, GutterClickMarksWithoutDragging)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    v.setText(numbered(20));
    w.clickRow(3, Qt::LeftButton, 2);
    EXPECT_EQ(v.ListIndex(), 3);
    EXPECT_EQ(marked(v), QList<int>{3});
    w.clickRow(3, Qt::LeftButton, 2);
    EXPECT_TRUE(marked(v).isEmpty());

    // No drag starts from the gutter, even after the delay.
    w.press(w.rowPoint(2, 2));
    QTest::qWait(320);
    w.dragTo(w.rowPoint(5));
    w.release(w.rowPoint(5));
    EXPECT_EQ(v.ListIndex(), 2);

    v.NoSelection = true;   // a plain list: only moves
    w.clickRow(6, Qt::LeftButton, 2);
    EXPECT_EQ(v.ListIndex(), 6);
    EXPECT_EQ(marked(v), QList<int>{2});
}

TEST(CodeViewMouse, DraggingMarksAfterTheStartDelay)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    v.setText(numbered(20));
    QSignalSpy moves(&v, &CodeView::MouseMove);
    w.press(w.rowPoint(2));
    w.dragTo(w.rowPoint(5));
    EXPECT_EQ(v.ListIndex(), 2) << "nothing within 300 ms of the press";
    EXPECT_GE(moves.count(), 1);
    EXPECT_EQ(moves.last().at(0).toInt(), 1) << "Button";
    EXPECT_EQ(moves.last().at(3).toFloat(), float(w.rowPoint(5).y() * 15)) << "Y in twips";
    QTest::qWait(320);
    w.dragTo(w.rowPoint(5));
    EXPECT_EQ(v.ListIndex(), 5);
    EXPECT_EQ(marked(v), (QList<int>{2, 3, 4, 5}));
    w.dragTo(w.rowPoint(3));
    EXPECT_EQ(v.ListIndex(), 3);
    EXPECT_EQ(marked(v), (QList<int>{2})) << "dragging back unmarks, the line arrived at too";
    w.release(w.rowPoint(3));

    v.NoSelection = true;
    moves.clear();
    w.dragTo(w.rowPoint(4));
    EXPECT_EQ(moves.count(), 0) << "a plain list with NoSelection ignores movement";
}

TEST(CodeViewMouse, DragHeldBelowScrollsToTheLastLine)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    v.setText(numbered(25));
    w.press(w.rowPoint(2));
    QTest::qWait(320);
    w.dragTo(QPoint(60, w.surface()->height() + 30));
    QTRY_COMPARE_WITH_TIMEOUT(v.ListIndex(), 25, 5000);
    QTest::qWait(120);
    EXPECT_EQ(v.ListIndex(), 25);
    EXPECT_FALSE(v.findChild<QTimer *>(QStringLiteral("tmr"))->isActive()) << "stops at the last line";
    EXPECT_EQ(marked(v).size(), 24);
    w.release(QPoint(60, w.surface()->height() + 30));

    // Above the view it scrolls up; a real move inside the view stops it.
    w.press(w.rowPoint(5));
    QTest::qWait(320);
    w.dragTo(QPoint(60, -20));
    QTRY_VERIFY_WITH_TIMEOUT(v.ListIndex() < 20, 3000);
    w.dragTo(w.rowPoint(3));
    const int stopped = v.ListIndex();
    QTest::qWait(150);
    EXPECT_EQ(v.ListIndex(), stopped);
    w.release(w.rowPoint(3));
}

TEST(CodeViewMouse, TreeNodeBoxesOpenAndClose)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    fillTree(v);
    QSignalSpy ucClicks(&v, &CodeView::UcClick);
    QSignalSpy clicks(&v, &CodeView::Click);
    const QFontMetricsF fm(v.surface()->font());
    const int nodeX = v.gutterWidth() + int(fm.horizontalAdvance(QString(7, u' '))) + 4;

    w.clickRow(2, Qt::LeftButton, nodeX);
    EXPECT_EQ(v.ListIndex(), 2);
    EXPECT_EQ(v.List(3), QStringLiteral("Grandchild"));
    w.key(Qt::Key_Down);
    EXPECT_EQ(v.ListIndex(), 3) << "the grandchild shows";
    EXPECT_EQ(clicks.count(), 1) << "the keyboard move raises Click, the node click none";

    w.clickRow(1, Qt::LeftButton, nodeX);   // the root has no box
    EXPECT_EQ(v.ListIndex(), 1);
    w.clickRow(2, Qt::LeftButton, nodeX);
    w.key(Qt::Key_Down);
    EXPECT_EQ(v.ListIndex(), 4) << "closed again";
    w.clickRow(2, Qt::LeftButton, nodeX + 200);
    w.key(Qt::Key_Down);
    EXPECT_EQ(v.ListIndex(), 4) << "a click beside the box toggles nothing";
    EXPECT_EQ(ucClicks.count(), 4);
    EXPECT_EQ(clicks.count(), 3);
}

TEST(CodeViewFocus, LostFocusReportsTheCurrentLine)
{
    ViewWindow w(10);
    CodeView &v = *w.view;
    QLineEdit other(&w.window());
    other.setGeometry(0, 0, 10, 10);
    other.show();
    v.setText(numbered(5));
    v.SetStrPos(3);
    w.surface()->setFocus();
    QSignalSpy lost(&v, &CodeView::CodeLostFocus);
    other.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.first().at(0).toInt(), 3);

    v.setText(QStringLiteral("one"));
    w.surface()->setFocus();
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(lost.count(), 1) << "not for a single line";
}
