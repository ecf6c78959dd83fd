// Typed characters on the code view, the quick search list and the inline
// line editor, driven through real keys and clicks, with the events each
// raises in order.
#include "viewdriver.h"

#include <qtprinters.h>
#include <scriptedprompts.h>

#include <QLineEdit>
#include <functional>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

using controls::CodeView;
using testsupport::MenuPicker;
using testsupport::ScriptedPrompts;
using testsupport::ViewWindow;

namespace {

const QStringList module = {
    "Option Explicit",            // 1
    "Dim mCount As Long",         // 2
    "Private Sub Go()",           // 3
    "If x Then",                  // 4
    "    Static seen As Boolean",  // 5
    "    MaxValue = 1",           // 6
    "End If",                     // 7
    "End Sub",                    // 8
};

QListWidget *quickList(CodeView &v) { return v.findChild<QListWidget *>(QStringLiteral("lbx")); }
QLineEdit *editor(CodeView &v) { return v.findChild<QLineEdit *>(QStringLiteral("txtEdit")); }

QList<int> listedLines(CodeView &v)
{
    QList<int> out;
    QListWidget *lbx = quickList(v);
    for (int i = 0; i < lbx->count(); ++i)
        out.append(lbx->item(i)->data(Qt::UserRole).toInt());
    return out;
}

struct VbView {
    ViewWindow w{12};
    CodeView &v = *w.view;
    explicit VbView(const QStringList &lines = module, const QString &grid = QStringLiteral("VB"))
    {
        v.bTitle = 2;
        v.sGrid(grid);
        v.setText(lines.join(QStringLiteral("\r\n")));
    }
};

} // namespace

TEST(QuickSearch, TypingOpensThePrefilledBox)
{
    VbView f;
    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("ma"));
    f.w.clickRow(3);
    f.w.typeChar('m');
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("Type SubString for Quick Search"));
    EXPECT_EQ(prompts.records()[0].defaultText, QStringLiteral("m")) << "the typed character is in the box";
    EXPECT_TRUE(prompts.records()[0].typedAhead) << "typing goes on after it";
    QListWidget *lbx = quickList(f.v);
    EXPECT_TRUE(lbx->isVisible());
    EXPECT_TRUE(lbx->hasFocus());
    EXPECT_EQ(listedLines(f.v), QList<int>{6}) << "any case; lines as stored";
    EXPECT_EQ(lbx->item(0)->text(), QStringLiteral("    MaxValue = 1"));
    EXPECT_GT(lbx->y(), f.v.rowHeight() * 6) << "over the lower half of the view";

    // The previous position is the line the search started from.
    f.v.surface()->setFocus();
    f.v.SetStrPos(8);
    MenuPicker picker({"mnuBeginSub", "mnuPrev"});
    f.w.clickRow(f.v.currentRow(), Qt::RightButton);
    EXPECT_EQ(f.v.ListIndex(), 3);

    // Cancel: no search, the list as it was.
    prompts.answer(vb::vbCancel);
    f.w.typeChar('q');
    EXPECT_EQ(listedLines(f.v), QList<int>{6});
    prompts.answerInput(QStringLiteral("nothing like it"));
    f.w.typeChar('n');
    EXPECT_TRUE(listedLines(f.v).isEmpty()) << "no hits empty the list";
    EXPECT_TRUE(lbx->isVisible()) << "shown even when empty";
}

TEST(QuickSearch, BlankKeyListsDeclarationsOrHeadings)
{
    VbView f;
    ScriptedPrompts prompts;
    f.v.bTitle = 0;
    f.w.typeChar(' ');
    EXPECT_EQ(listedLines(f.v), (QList<int>{2, 3, 5})) << "Var Info";
    QTest::keyClick(quickList(f.v), Qt::Key_Escape);
    EXPECT_FALSE(quickList(f.v)->isVisible());
    f.w.typeChar(' ');
    EXPECT_TRUE(quickList(f.v)->isVisible()) << "entries present: shown again";
    EXPECT_EQ(listedLines(f.v), (QList<int>{2, 3, 5}));

    VbView workshop({"::Start", "x = 1", " ::Second", "y = \"::\""});
    workshop.v.bTitle = 2;
    workshop.w.typeChar(' ');
    EXPECT_EQ(listedLines(workshop.v), (QList<int>{1, 3})) << "\"::\" at position 1 or 2 only";
    EXPECT_TRUE(prompts.records().isEmpty());
}

TEST(QuickSearch, ListClicksJumpAndKeysHide)
{
    VbView f;
    f.v.bTitle = 0;
    f.w.typeChar(' ');
    QListWidget *lbx = quickList(f.v);
    QSignalSpy clicks(&f.v, &CodeView::Click);
    const QRect second = lbx->visualItemRect(lbx->item(1));
    QTest::mouseClick(lbx->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(f.v.ListIndex(), 3);
    EXPECT_TRUE(lbx->isVisible()) << "its own click keeps it";
    EXPECT_TRUE(lbx->hasFocus());
    EXPECT_EQ(clicks.count(), 0);
    QTest::keyClick(lbx, Qt::Key_Down);
    EXPECT_EQ(f.v.ListIndex(), 5) << "moving in the list chooses too";
    QTest::keyClick(lbx, Qt::Key_Return);
    EXPECT_FALSE(lbx->isVisible());
    EXPECT_TRUE(f.v.surface()->hasFocus());

    f.w.typeChar(' ');
    QTest::mouseDClick(lbx->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_FALSE(lbx->isVisible());
    f.w.typeChar(' ');
    f.v.surface()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(lbx->isVisible()) << "hidden when it loses the focus";
}

TEST(QuickSearch, EnterAndEscapeOnTheView)
{
    VbView f;
    QSignalSpy dbl(&f.v, &CodeView::DblClick);
    QSignalSpy esc(&f.v, &CodeView::EscapeClicked);
    f.w.key(Qt::Key_Return);
    EXPECT_EQ(dbl.count(), 1);
    f.v.NoEsc = true;
    f.w.key(Qt::Key_Escape);
    EXPECT_EQ(esc.count(), 0);
    EXPECT_TRUE(f.w.window().isVisible());
    f.v.NoEsc = false;
    f.w.key(Qt::Key_Escape);
    EXPECT_EQ(esc.count(), 1);
    EXPECT_FALSE(f.w.window().isVisible()) << "the host window is hidden";
}

TEST(QuickSearch, SearchHereFromTheMenuAsksNothing)
{
    VbView f({"Private Sub Go()", "x = txtCode.Text", "y = lblText.Caption", "End Sub"});
    ScriptedPrompts prompts;
    const QFontMetricsF fm(f.v.surface()->font());
    const int x = f.v.gutterWidth() + int(fm.horizontalAdvance(QStringLiteral(" x = txtCode.Te")));
    MenuPicker picker({"mnuSearch", "mnuQFind"});
    f.w.clickRow(2, Qt::RightButton, x);
    EXPECT_EQ(listedLines(f.v), (QList<int>{2, 3})) << "TEXT in any line";
    EXPECT_TRUE(prompts.records().isEmpty());
}

// A host that answers with a box of its own takes the focus from the editor
// while the line is being written: the line still goes once.
TEST(InlineEditor, AHostThatTakesTheFocusGetsTheLineOnce)
{
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return}) {
        SCOPED_TRACE(int(key));
        VbView f;
        auto *box = new QLineEdit(&f.w.window());
        box->show();
        int raised = 0;
        QObject::connect(&f.v, &CodeView::UpdateString, [&](int, const QString &) {
            ++raised;
            box->setFocus();
            QApplication::processEvents();
        });
        f.v.SetStrPos(2);
        MenuPicker open({"mnuEdit"});
        f.w.clickRow(f.v.currentRow(), Qt::RightButton);
        QLineEdit *txt = editor(f.v);
        ASSERT_TRUE(txt->isVisible());
        txt->setText(QStringLiteral("Dim mTotal As Long"));
        QTest::keyClick(txt, key);
        QApplication::processEvents();
        EXPECT_EQ(raised, 1);
        f.v.commitEdit();
        EXPECT_EQ(raised, 1) << "nothing left open to write";
    }
}

// The quick list (Var Info) and the line editor lie over the drawing surface:
// both scroll bars stay visible and usable.
TEST(QuickSearch, ListAndEditorLeaveTheScrollBarsFree)
{
    QStringList many = module;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("Dim v%1 As Long").arg(i);
    VbView f(many);
    CodeView &v = f.v;
    v.bTitle = 0;
    ASSERT_TRUE(v.verticalBar()->isVisible());
    f.w.key(Qt::Key_Space);   // Var Info
    QListWidget *lbx = quickList(v);
    ASSERT_TRUE(lbx->isVisible());
    EXPECT_LE(lbx->geometry().right(), v.verticalBar()->geometry().left() - 1);
    if (v.horizontalBar()->isVisible()) {
        EXPECT_LE(lbx->geometry().bottom(), v.horizontalBar()->geometry().top() - 1);
    }

    v.surface()->setFocus();
    MenuPicker open({"mnuEdit"});
    f.w.clickRow(v.currentRow(), Qt::RightButton);
    QLineEdit *txt = editor(v);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_LE(txt->geometry().right(), v.verticalBar()->geometry().left() - 1);
}

TEST(InlineEditor, EditConfirmCancelAndMove)
{
    VbView f;
    CodeView &v = f.v;
    QStringList events;
    QObject::connect(&v, &CodeView::UpdateString, [&](int n, const QString &line) {
        events << QStringLiteral("UpdateString %1 %2").arg(n).arg(line);
        v.ReplaceItem(n, line);
    });
    QObject::connect(&v, &CodeView::Click, [&] { events << QStringLiteral("Click %1").arg(v.ListIndex()); });
    QLineEdit *txt = editor(v);

    v.SetStrPos(2);
    MenuPicker open({"mnuEdit"});
    f.w.clickRow(v.currentRow(), Qt::RightButton);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_TRUE(txt->hasFocus());
    EXPECT_EQ(txt->text(), QStringLiteral("Dim mCount As Long"));
    EXPECT_GT(txt->y(), v.rowHeight() * 8) << "over the bottom row";

    QTest::keyClick(txt, Qt::Key_Down);
    EXPECT_EQ(events, QStringList{"Click 3"}) << "unchanged: no event, moves on";
    EXPECT_EQ(txt->text(), QStringLiteral("Private Sub Go()"));
    events.clear();
    txt->setText(QStringLiteral("Private Sub Went()"));
    QTest::keyClick(txt, Qt::Key_Down);
    EXPECT_EQ(events, (QStringList{"UpdateString 3 Private Sub Went()", "Click 4"}));
    EXPECT_EQ(v.List(3), QStringLiteral("Private Sub Went()"));
    EXPECT_EQ(txt->text(), QStringLiteral("If x Then"));

    events.clear();
    txt->setText(QStringLiteral("If y Then"));
    QTest::keyClick(txt, Qt::Key_Up);
    EXPECT_EQ(events, (QStringList{"UpdateString 4 If y Then", "Click 3"}));

    events.clear();
    txt->setText(QStringLiteral("discarded"));
    QTest::keyClick(txt, Qt::Key_Escape);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(v.List(3), QStringLiteral("Private Sub Went()"));

    MenuPicker again({"mnuEdit"});
    f.w.clickRow(v.currentRow(), Qt::RightButton);
    txt->setText(QStringLiteral("Public Sub Went()"));
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(events, QStringList{"UpdateString 3 Public Sub Went()"});
    EXPECT_FALSE(txt->isVisible());
    EXPECT_TRUE(v.surface()->hasFocus());

    events.clear();
    MenuPicker third({"mnuEdit"});
    f.w.clickRow(v.currentRow(), Qt::RightButton);
    txt->setText(QStringLiteral("Friend Sub Went()"));
    v.surface()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(events, QStringList{"UpdateString 3 Friend Sub Went()"}) << "a focus loss writes as Enter does";
}

// Typed text is never dropped silently: whatever ends the edit other than
// Escape (the focus going to another control, the host replacing or clearing
// the view's text, a host's commit) writes a changed line once, for the line
// being edited; an unchanged line writes nothing.
TEST(InlineEditor, ChangedLineIsWrittenWhenTheEditEndsOtherwise)
{
    struct Case {
        const char *what;
        QString typed;
        std::function<void(VbView &, QLineEdit &)> end;
        QStringList want;
    };
    const Case cases[] = {
        {"focus to another control", "Dim mTotal As Long",
         [](VbView &f, QLineEdit &) {
             auto *other = new QLineEdit(&f.w.window());
             other->show();
             other->setFocus();
             QApplication::processEvents();
         },
         {"UpdateString 2 Dim mTotal As Long"}},
        {"text replaced", "Dim mTotal As Long",
         [](VbView &f, QLineEdit &) { f.v.setText(QStringLiteral("Option Explicit\r\nDim other\r\n")); },
         {"UpdateString 2 Dim mTotal As Long"}},
        {"view cleared", "Dim mTotal As Long", [](VbView &f, QLineEdit &) { f.v.Clear(); },
         {"UpdateString 2 Dim mTotal As Long"}},
        {"host commits", "Dim mTotal As Long", [](VbView &f, QLineEdit &) { f.v.commitEdit(); },
         {"UpdateString 2 Dim mTotal As Long"}},
        {"unchanged", "Dim mCount As Long", [](VbView &f, QLineEdit &) { f.v.commitEdit(); }, {}},
        {"Escape drops", "Dim mTotal As Long",
         [](VbView &, QLineEdit &txt) { QTest::keyClick(&txt, Qt::Key_Escape); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VbView f;
        QStringList events;
        QObject::connect(&f.v, &CodeView::UpdateString, [&](int n, const QString &line) {
            events << QStringLiteral("UpdateString %1 %2").arg(n).arg(line);
        });
        QLineEdit *txt = editor(f.v);
        f.v.SetStrPos(2);
        MenuPicker open({"mnuEdit"});
        f.w.clickRow(f.v.currentRow(), Qt::RightButton);
        ASSERT_TRUE(txt->isVisible());
        txt->setText(c.typed);
        c.end(f, *txt);
        EXPECT_EQ(events, c.want);
        EXPECT_FALSE(txt->isVisible());
        events.clear();
        f.v.commitEdit();
        EXPECT_TRUE(events.isEmpty()) << "written once";
    }
}
