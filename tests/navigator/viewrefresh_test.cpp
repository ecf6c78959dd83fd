// The code view after something other than the view itself wrote into the
// module it shows (a code tool, a paste, a wizard, the IDE's window, a save
// that stored "?"): shown again from the module as it now is, once for many
// changed lines, with the user's line kept on its row.
#include "navigatorfixture.h"
#include "../controls/viewdriver.h"

#include <controls/longline.h>

#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <vbide/codepane.h>

#include <scriptedprompts.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using vbide::ComponentType;

namespace {

const QStringList MainLines{
    "Option Explicit",                    // 1
    "Public gCount As Long",              // 2
    "",                                   // 3
    "Public Sub Main()",                  // 4
    "    Dim total As Long",              // 5
    "    total = 1",                      // 6
    "    If total > 0 Then",              // 7
    "        total = total + 1",          // 8
    "    End If",                         // 9
    "    gCount = total",                 // 10
    "End Sub",                            // 11
    "",                                   // 12
    "Private Sub Other()",                // 13
    "    Debug.Print \"Ω\"",              // 14
    "End Sub",                            // 15
};

class ViewRefresh : public navigatortest::NavigatorFixture {
protected:
    vbide::VBProject *project = nullptr;
    vbide::CodeModule *modMain = nullptr;
    vbide::CodeModule *modOther = nullptr;

    void SetUp() override
    {
        project = addProject();
        vbe.setActiveVBProject(project);
        modMain = addComponent(project, ComponentType::StdModule, "modMain", MainLines)->CodeModule();
        modOther = addComponent(project, ComponentType::StdModule, "modOther",
                                {"Option Explicit", "Public gOther As Long", "", "Public Sub Helper()", "End Sub"})
                       ->CodeModule();
        f.VBInstance = &vbe;
        showAndActivate();
    }

    controls::CodeView &view() { return *f.txtCode.view(); }
    QStringList shown()
    {
        QStringList out;
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            out << f.txtCode.List(i);
        return out;
    }
    int viewLineOf(const QString &text)
    {
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            if (f.txtCode.List(i).trimmed() == text)
                return i;
        return 0;
    }
    void showEntryAt(const QString &entry, const QString &lineText)
    {
        choose("modMain");
        chooseEntry(entry);
        const int at = viewLineOf(lineText);
        ASSERT_GT(at, 0) << lineText.toStdString();
        f.txtCode.SetStrPos(at);
    }
    QString current() { return f.txtCode.List(f.txtCode.ListIndex()).trimmed(); }
    // Lets the event loop run what is waiting (the refresh is queued there).
    static void settle() { QApplication::processEvents(); }
    QList<int> levels()
    {
        QList<int> out;
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            out << (view().lineAttribute(i) & 0x2FF);
        return out;
    }
};

} // namespace

// Quick declarations put a Dim line under the header of the procedure shown;
// the view shows it, the user's line stays current, and commenting three
// marked lines afterwards writes exactly those three, with no refusal, the
// colours following the new text.
TEST_F(ViewRefresh, DeclarationInsertedByAToolShowsAndCommentingFollows)
{
    showEntryAt("Public Sub Main()", "total = 1");
    modMain->InsertLines(5, "    Dim nCount As Long, sName As String");
    settle();
    EXPECT_EQ(f.txtCode.List(2), "    Dim nCount As Long, sName As String");
    EXPECT_EQ(current(), "total = 1");
    EXPECT_EQ(view().topLine(), 1) << "the short procedure fills the page from its header";

    testsupport::ScriptedPrompts prompts; // no box expected
    for (const char *text : {"If total > 0 Then", "total = total + 1", "End If"})
        f.txtCode.setMarked(viewLineOf(QString::fromLatin1(text)), true);
    QApplication::setActiveWindow(f.window());
    {
        testsupport::MenuPicker comment({"mnuQv", "mnuComnt"});
        QTest::mouseClick(view().surface(), Qt::RightButton, {},
                          QPoint(view().gutterWidth() + 40, (view().currentRow() - 1) * view().rowHeight() + 3));
        ASSERT_TRUE(comment.failure().isEmpty()) << comment.failure().toStdString();
    }
    settle();
    EXPECT_EQ(modMain->Lines(8, 3), "'    If total > 0 Then\r\n'        total = total + 1\r\n'    End If");
    EXPECT_EQ(modMain->Lines(7, 1), "    total = 1");
    EXPECT_EQ(modMain->Lines(11, 1), "    gCount = total");
    const QList<int> commented = levels();
    f.lbxProc_Click(); // a fresh show of the module as it now is
    EXPECT_EQ(commented, levels()) << "every line at the level a fresh show gives it";
}

// "Save anyway" stored "?" for a character Windows-1252 has no byte for: the
// save wrote the module's line as the file holds it, and the view shows it.
TEST_F(ViewRefresh, LineRewrittenBySaveShowsAsStored)
{
    showEntryAt("Private Sub Other()", "Debug.Print \"Ω\"");
    const int row = f.txtCode.currentRow();
    modMain->ReplaceLine(14, "    Debug.Print \"?\"");
    settle();
    EXPECT_EQ(current(), "Debug.Print \"?\"");
    EXPECT_EQ(f.txtCode.currentRow(), row);
    EXPECT_FALSE(shown().join("").contains(QStringLiteral("Ω")));
}

// One refresh for a write of many lines; none for a module not shown, for the
// view's own write-back, or once the view shows something else.
TEST_F(ViewRefresh, OneRefreshPerBurstAndOnlyForTheShownText)
{
    showEntryAt("Public Sub Main()", "gCount = total");
    QSignalSpy loads(&view(), &controls::CodeView::TextDone);
    for (int i = 0; i < 50; ++i)
        modMain->InsertLines(12, QStringLiteral("' note %1").arg(i));
    settle();
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(current(), "gCount = total");

    modOther->InsertLines(3, "Public gMore As Long");
    settle();
    EXPECT_EQ(loads.count(), 1) << "another module";

    f.txtCode.SetStrPos(viewLineOf("total = 1"));
    f.txtCode.onUpdateString(f.txtCode.ListIndex(), "    total = 2");
    settle();
    EXPECT_EQ(loads.count(), 1) << "the view wrote the line and shows it already";
    EXPECT_EQ(current(), "total = 2");

    const QStringList before = shown();
    f.txtCode.Clear();
    f.txtCode.AddItem("search results");
    modMain->InsertLines(1, "' top");
    settle();
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(shown(), QStringList{"search results"});
}

// A closed navigator is not loaded again by a change to the module it showed.
TEST_F(ViewRefresh, ClosedNavigatorStaysClosed)
{
    showEntryAt("Public Sub Main()", "total = 1");
    modMain->InsertLines(1, "' before closing");
    f.Unload();
    modMain->InsertLines(1, "' after closing");
    settle();
    EXPECT_FALSE(f.isLoaded());
}

// An edit open in the view is not swept away: the refresh waits until it ends.
TEST_F(ViewRefresh, OpenEditWaitsForTheRefresh)
{
    showEntryAt("Public Sub Main()", "total = 1");
    QApplication::setActiveWindow(f.window());
    {
        testsupport::MenuPicker edit({"mnuEdit"});
        QTest::mouseClick(view().surface(), Qt::RightButton, {},
                          QPoint(view().gutterWidth() + 40, (view().currentRow() - 1) * view().rowHeight() + 3));
    }
    auto *editor = view().findChild<QLineEdit *>(QStringLiteral("txtEdit"));
    ASSERT_TRUE(editor && editor->isVisible());
    editor->setText("    total = 3");
    QSignalSpy loads(&view(), &controls::CodeView::TextDone);
    modMain->InsertLines(1, "' added above");
    settle();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(loads.count(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(modMain->Lines(7, 1), "    total = 3") << "written where the line went";
    EXPECT_TRUE(QTest::qWaitFor([&] { return loads.count() == 1; }));
    EXPECT_EQ(current(), "total = 3");
}

// The Project Globals view follows a declaration added to any standard module.
TEST_F(ViewRefresh, ProjectGlobalsFollowEveryStandardModule)
{
    choose(" Project Globals");
    f.lbxProc->setListIndex(0);
    f.txtCode.SetStrPos(viewLineOf("Public gOther As Long"));
    modOther->InsertLines(2, "Private mFirst As Long");
    settle();
    EXPECT_GT(viewLineOf("Private mFirst As Long"), 0);
    EXPECT_EQ(current(), "Public gOther As Long");
}

// A module line too long to show: the label over the view and the clip box
// show its start; the clipboard holds it whole, and commenting it writes the
// whole line back.
TEST_F(ViewRefresh, LongLineIsCutForDisplayOnly)
{
    const QString longLine = QStringLiteral("Private Const BIG = \"") + QString(30000, u'b') + u'"';
    modOther->InsertLines(1, longLine);
    choose("modOther");
    f.lbxProc->setListIndex(0);
    f.lbxProc_Click();
    EXPECT_EQ(f.txtCode.List(1), longLine);
    EXPECT_EQ(f.lblSub.Caption(), QStringLiteral(" ") + controls::shownLine(longLine));

    f.txtCode.SetStrPos(1);
    f.txtCode.setMarked(1, true);
    QApplication::setActiveWindow(f.window());
    view().surface()->setFocus();
    QTest::keyClick(view().surface(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(vb::Clipboard::GetText(), longLine + "\r\n");
    EXPECT_EQ(f.txtClip.Text(), controls::shownLine(longLine) + "\r\n");

    f.txtCode.onUpdateString(1, u'\'' + f.txtCode.List(1));   // as Comment raises it
    EXPECT_EQ(modOther->Lines(1, 1), u'\'' + longLine);
    EXPECT_EQ(f.txtCode.List(1), u'\'' + longLine);
}

// Keys typed fast into the IDE's window: one reaches the module while the view
// is drawn again for the key before (the load and TextDone let events run).
// Once the redraw is over the view shows it too.
TEST_F(ViewRefresh, ChangeWhileTheViewIsDrawnIsShownAfterwards)
{
    QStringList longLines{"Option Explicit", "Public Sub LongOne()"};
    for (int i = 1; i <= 60; ++i)
        longLines << QStringLiteral("    n = %1").arg(i);
    longLines << "End Sub";
    vbide::CodeModule *modLong = addComponent(project, ComponentType::StdModule, "modLong", longLines)->CodeModule();
    f.FillComponentList();
    QSignalSpy loads(&view(), &controls::CodeView::TextDone);
    const QString sentinel = QStringLiteral("(not drawn yet)");
    struct Case {
        const char *moment;
        std::function<bool()> inside;
    };
    const Case cases[] = {
        {"while the text loads", [&] { return f.txtCode.isLoading(); }},
        // TextDone has set the title but not yet returned to the spy.
        {"while TextDone lets events run",
         [&] { return !f.txtCode.isLoading() && f.lblSub.Caption() != sentinel && loads.isEmpty(); }},
    };
    int key = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moment);
        choose("modLong");
        chooseEntry("Public Sub LongOne()");
        f.txtCode.SetStrPos(viewLineOf(modLong->Lines(42, 1).trimmed()));
        settle();
        f.lblSub.setCaption(sentinel);
        loads.clear();
        const QString late = QStringLiteral("    n = 40 ' key %1").arg(++key);
        bool typed = false;
        QObject timers;
        std::function<void()> poll = [&] {
            if (typed)
                return;
            if (!c.inside())
                return QTimer::singleShot(0, &timers, poll);
            modLong->ReplaceLine(42, late);
            typed = true;
        };
        modLong->ReplaceLine(42, QStringLiteral("    n = 40 ' first"));
        QTimer::singleShot(0, &timers, poll);
        EXPECT_TRUE(QTest::qWaitFor([&] { return typed && loads.count() >= 2; }, 2000));
        settle();
        EXPECT_TRUE(typed) << "the redraw let no events run";
        EXPECT_GT(viewLineOf(late.trimmed()), 0) << "the view still shows the line before the last change";
        EXPECT_EQ(current(), late.trimmed());
    }
}
