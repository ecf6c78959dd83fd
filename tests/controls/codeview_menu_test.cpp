// The context menu through real right-clicks: the word under the pointer in
// the captions, availability in each display mode, and every command with
// the events it raises.
#include "viewdriver.h"

#include <qtprinters.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <runtime/textcodec.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QListWidget>
#include <QSignalSpy>
#include <gtest/gtest.h>

using controls::CodeView;
using testsupport::MenuPicker;
using testsupport::ViewWindow;

namespace {

const QStringList formCode = {
    "Private Sub Form_Load()",   // 1
    "x = txtCode.Text",          // 2
    "With lblTitle",             // 3
    ".Caption = \"a\"",          // 4
    "End With",                  // 5
    "Me.Caption = \"b\"",        // 6
    "If x Then",                 // 7
    "y = 1",                     // 8
    "z = 2",                     // 9
    "End If",                    // 10
    "End Sub",                   // 11
};

QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// Plays the host: each rewritten line goes into `module` and back into the view.
void writeBackInto(CodeView &v, QStringList &module)
{
    QObject::connect(&v, &CodeView::UpdateString, [&v, &module](int n, const QString &line) {
        module[n - 1] = line;
        v.ReplaceItem(n, line);
    });
}

// Pixel x inside character `index` of a line's text as the view draws it.
int charX(const CodeView &v, int line, int index)
{
    const QFontMetricsF fm(v.surface()->font());
    const QString text = v.List(line);
    return v.gutterWidth() + int(fm.horizontalAdvance(u' ' + text.left(index))
                                 + fm.horizontalAdvance(text.mid(index, 1)) / 2);
}

int wordX(const CodeView &v, int line, const QString &word)
{
    return charX(v, line, int(v.List(line).indexOf(word)) + 1);
}

bool isHidden(const CodeView &v, int line)
{
    const int a = v.lineAttribute(line);
    return (a & 0x400) != 0 && a < 0x40000;
}

QList<int> hiddenLines(const CodeView &v)
{
    QList<int> out;
    for (int j = 1; j <= v.ListCount(); ++j) {
        if (isHidden(v, j))
            out.append(j);
    }
    return out;
}

// The row a visible line is drawn on (lines above the top count nothing).
int rowOf(const CodeView &v, int line)
{
    int row = 1;
    for (int j = v.topLine(); j < line; ++j)
        row += isHidden(v, j) ? 0 : 1;
    return row;
}

// Right-clicks row `row` at pixel x and answers the menu with `path`.
void rightClick(ViewWindow &w, MenuPicker &picker, int row, int x)
{
    w.clickRow(row, Qt::RightButton, x);
    EXPECT_TRUE(picker.shown());
    EXPECT_EQ(picker.failure(), QString());
}

// Right-clicks line `line` (on whatever row shows it) and chooses `path`.
void choose(ViewWindow &w, int line, int x, const QStringList &path)
{
    MenuPicker picker(path);
    rightClick(w, picker, rowOf(*w.view, line), x);
}

struct VbView {
    ViewWindow w{14};
    CodeView &v = *w.view;
    VbView(const QStringList &lines = formCode)
    {
        v.bTitle = 2;
        v.sGrid(QStringLiteral("VB"));
        v.setText(joined(lines));
    }
};

} // namespace

TEST(CodeViewMenu, WordUnderThePointerNamesTheItems)
{
    VbView f;
    MenuPicker first;
    rightClick(f.w, first, 2, wordX(f.v, 2, QStringLiteral("Text")));
    EXPECT_EQ(f.v.ListIndex(), 2) << "the right button moves the current line too";
    EXPECT_EQ(first.item("mnuQFind").caption, QStringLiteral("Search here \"Text\""));
    EXPECT_EQ(first.item("mnuSearch").caption, QStringLiteral("Search word \"Text\""));
    EXPECT_EQ(first.item("mnuSearchWord").caption, QStringLiteral("Search word \"Text\""));
    EXPECT_EQ(first.item("mnuDeclare").caption, QStringLiteral("Goto \"Text\" Declaration"));
    EXPECT_EQ(first.item("mnuGoProc").caption, QStringLiteral("Goto Proc \"txtCode.Text\""));

    struct Case {
        int line;
        const char *under;
        const char *goProc;
    };
    const Case cases[] = {
        {4, "Caption", "Goto Proc \"lblTitle.Caption\""},
        {6, "Caption", "Goto Proc \"Caption\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        MenuPicker picker;
        rightClick(f.w, picker, c.line, wordX(f.v, c.line, QString::fromLatin1(c.under)));
        EXPECT_EQ(picker.item("mnuGoProc").caption, QString::fromLatin1(c.goProc));
    }

    MenuPicker right;
    rightClick(f.w, right, 2, 550);
    for (const char *name : {"mnuQFind", "mnuSearch", "mnuGoProc", "mnuDeclare"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(right.item(name).enabled);
    }
    EXPECT_EQ(right.item("mnuGoProc").caption, QStringLiteral("Goto Proc \"Caption\"")) << "old captions kept";

    // New text (another procedure, another project): no word of the old one stays.
    f.v.setText(joined({"Private Sub Other()", "End Sub"}));
    MenuPicker fresh;
    rightClick(f.w, fresh, 1, 550);
    const std::pair<const char *, const char *> designed[] = {
        {"mnuQFind", "Search here"}, {"mnuSearch", "Search Word"}, {"mnuSearchWord", "Search Word"},
        {"mnuGoProc", "Goto Procedure"}, {"mnuDeclare", "Goto Declaration of"}};
    for (const auto &[name, caption] : designed) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fresh.item(name).caption, QString::fromLatin1(caption));
    }
    EXPECT_FALSE(fresh.item("mnuSearch").enabled);
}

TEST(CodeViewMenu, AvailabilityInEachDisplayMode)
{
    struct Case {
        const char *grid;
        int bTitle;
        const char *menu;
        bool codeItems;
    };
    const Case cases[] = {
        {"VB", 0, "mnuPopUp", true},   {"SQL", 0, "mnuPopUp", true},  {"TEXT", 0, "mnuPopUp", true},
        {"|2000", 0, "mnuPopUp", true}, {"TREE", 0, "mnuPopUp", false}, {"TREE", 1, "mnuTitle", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grid + std::to_string(c.bTitle));
        ViewWindow w(10);
        CodeView &v = *w.view;
        v.bTitle = c.bTitle;
        v.sGrid(QString::fromLatin1(c.grid));
        v.setText(QStringLiteral("Root\r\n+Item name              {key}!\r\n+Other\r\nGoTo Done"));
        MenuPicker picker;
        rightClick(w, picker, 2, 40);
        EXPECT_EQ(picker.menuName(), QString::fromLatin1(c.menu));
        if (c.bTitle == 1) {
            EXPECT_TRUE(picker.item("mnuEditTempl").enabled) << "an item line holds {key}";
            EXPECT_TRUE(picker.item("mnuTEdit").enabled);
            MenuPicker onRoot;
            rightClick(w, onRoot, 1, 40);
            for (const char *name : {"mnuEditTempl", "mnuNewItem", "mnuDeleteItem", "mnuEditItem", "mnuRenameItem"})
                EXPECT_FALSE(onRoot.item(name).enabled) << name;
            continue;
        }
        for (const char *name : {"mnuEdit", "mnuBeginSub", "mnuVar", "mnuHistory", "mnuFormat"})
            EXPECT_EQ(picker.item(name).enabled, c.codeItems) << name;
        EXPECT_TRUE(picker.item("mnuCollap").enabled);
        EXPECT_FALSE(picker.item("mnuExpand").enabled);
        EXPECT_FALSE(picker.item("mnuPrev").enabled);
        EXPECT_FALSE(picker.item("mnuQuick").enabled);
        EXPECT_FALSE(picker.item("mnuGoto").enabled);
        EXPECT_TRUE(picker.item("mnuCopy").enabled);
        MenuPicker onGoto;
        rightClick(w, onGoto, 4, 40);
        EXPECT_EQ(onGoto.item("mnuGoto").enabled, QLatin1String(c.grid) != QLatin1String("SQL"))
            << "SQL marks GoTo up as a keyword";
        if (!c.codeItems) {
            // The code items come back for the next view.
            v.sGrid(QStringLiteral("VB"));
            v.setText(QStringLiteral("a\r\nb"));
            MenuPicker again;
            rightClick(w, again, 1, 40);
            EXPECT_TRUE(again.item("mnuEdit").enabled);
        }
    }
}

TEST(CodeViewMenu, SearchCommands)
{
    VbView f;
    QStringList events;
    QObject::connect(&f.v, &CodeView::Search, [&](const QString &wrd) { events << QStringLiteral("Search ") + wrd; });
    QObject::connect(&f.v, &CodeView::DBSearch, [&](const QString &wrd) { events << QStringLiteral("DBSearch ") + wrd; });
    const int x = wordX(f.v, 2, QStringLiteral("Text"));
    choose(f.w, 2, x, {"mnuSearch", "mnuSearchWord"});
    EXPECT_EQ(vb::Clipboard::GetText(), QStringLiteral("Text"));
    choose(f.w, 2, x, {"mnuSearch", "mnuSearchLocal"});
    choose(f.w, 2, x, {"mnuSearch", "mnuSearchAll"});
    choose(f.w, 2, x, {"mnuSearch", "mnuDBFind"});
    EXPECT_EQ(events, (QStringList{"Search Text", QStringLiteral("Search \x03Text"), QStringLiteral("Search \x02Text"),
                                   "DBSearch Text"}));
    events.clear();
    choose(f.w, 2, x, {});
    EXPECT_TRUE(events.isEmpty()) << "DBSearch only once";

    testsupport::ScriptedPrompts prompts;   // "Search here" asks nothing
    choose(f.w, 2, x, {"mnuSearch", "mnuQFind"});
    auto *lbx = f.v.findChild<QListWidget *>(QStringLiteral("lbx"));
    ASSERT_TRUE(lbx->isVisible());
    ASSERT_EQ(lbx->count(), 1);
    EXPECT_EQ(lbx->item(0)->data(Qt::UserRole).toInt(), 2);
}

TEST(CodeViewMenu, FoldingCommands)
{
    VbView f;
    testsupport::ScriptedPrompts prompts;
    CodeView &v = f.v;
    choose(f.w, 8, 40, {"mnuCollap", "mnuCollapce"});
    EXPECT_EQ(hiddenLines(v), (QList<int>{8, 9}));
    EXPECT_FALSE(isHidden(v, 7)) << "the If line heads the fold";

    choose(f.w, 7, 40, {"mnuCollap", "mnuClrCol"});
    EXPECT_TRUE(hiddenLines(v).isEmpty());

    // Pointer after the If line's opening marker: the block it opens.
    choose(f.w, 7, wordX(v, 7, QStringLiteral("x")), {"mnuCollap", "mnuCollapce"});
    EXPECT_EQ(hiddenLines(v), (QList<int>{8, 9}));
    MenuPicker onHead;
    rightClick(f.w, onHead, rowOf(v, 7), 40);
    EXPECT_TRUE(onHead.item("mnuExpand").enabled);
    choose(f.w, 7, 40, {"mnuExpand"});
    EXPECT_TRUE(hiddenLines(v).isEmpty());

    // Level 33: the probe disables "Collapse here"; the other modes say so.
    v.SetStrPos(1);
    MenuPicker probe;
    rightClick(f.w, probe, rowOf(v, 2), 40);
    EXPECT_FALSE(probe.item("mnuCollapce").enabled);
    prompts.answer(vb::vbOK);
    choose(f.w, 2, 40, {"mnuCollap", "mnuLogCol"});
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("This BlockLevel is too small"));
    EXPECT_EQ(prompts.records()[0].title, vb::App::Title());
    EXPECT_TRUE(hiddenLines(v).isEmpty());

    choose(f.w, 8, 40, {"mnuCollap", "mnuLogCol"});
    EXPECT_EQ(hiddenLines(v), (QList<int>{4, 8, 9})) << "the With body too";
    choose(f.w, 7, 40, {"mnuCollap", "mnuClrCol"});
    choose(f.w, 8, 40, {"mnuCollap", "mnuLevelCol"});
    EXPECT_EQ(hiddenLines(v), (QList<int>{4, 8, 9}));
    choose(f.w, 7, 40, {"mnuCollap", "mnuClrCol"});

    v.SetStrPos(1);
    f.w.clickRow(rowOf(v, 3), Qt::LeftButton, 2);
    f.w.clickRow(rowOf(v, 4), Qt::LeftButton, 2);
    choose(f.w, 4, 40, {"mnuCollap", "mnuColSel"});
    EXPECT_EQ(hiddenLines(v), (QList<int>{3, 4}));
    EXPECT_EQ(v.getValue(), v.List(v.ListIndex())) << "nothing stays marked";
}

TEST(CodeViewMenu, GoCommands)
{
    VbView f(QStringList(formCode) << "Sub Other()" << "On Error GoTo Fail" << "Dim arr() As Long"
                                   << "arr(1) = 2" << "Fail:" << "End Sub");
    CodeView &v = f.v;
    QStringList events;
    QObject::connect(&v, &CodeView::CodeLostFocus, [&](int n) { events << QStringLiteral("CodeLostFocus %1").arg(n); });
    QObject::connect(&v, &CodeView::GoProc, [&](const QString &w) { events << QStringLiteral("GoProc ") + w; });

    choose(f.w, 8, 40, {"mnuBeginSub", "mnuGoDown"});
    EXPECT_EQ(v.ListIndex(), 10);
    choose(f.w, v.ListIndex(), 40, {"mnuBeginSub", "mnuPrev"});
    EXPECT_EQ(v.ListIndex(), 8) << "Previous returns";
    choose(f.w, v.ListIndex(), 40, {"mnuBeginSub", "mnuGoUp"});
    EXPECT_EQ(v.ListIndex(), 7);

    v.SetStrPos(13);
    choose(f.w, v.ListIndex(), wordX(v, 13, QStringLiteral("Fail")), {"mnuBeginSub", "mnuGoto"});
    EXPECT_EQ(v.ListIndex(), 16);

    v.SetStrPos(15);
    choose(f.w, v.ListIndex(), wordX(v, 15, QStringLiteral("arr")), {"mnuBeginSub", "mnuDeclare"});
    EXPECT_EQ(v.ListIndex(), 14) << "found above: no event";
    EXPECT_TRUE(events.isEmpty());

    v.SetStrPos(2);
    choose(f.w, v.ListIndex(), wordX(v, 2, QStringLiteral("Text")), {"mnuBeginSub", "mnuGoProc"});
    choose(f.w, v.ListIndex(), wordX(v, 2, QStringLiteral("Text")), {"mnuBeginSub", "mnuDeclare"});
    EXPECT_EQ(events, (QStringList{"CodeLostFocus -2", "GoProc TXTCODE.Text", "CodeLostFocus -2", "GoProc  TXTCODE"}));
}

// Without a pointer the menu takes the line's first name after its keywords.
TEST(CodeViewMenu, ShiftF10AndTheMenuKeyOpenItOnTheCurrentLine)
{
    VbView f(QStringList(formCode) << "Sub Other()" << "Dim arr() As Long" << "arr(1) = 2"
                                   << "Call txtCode.Refresh ' arr" << "' only a comment"
                                   << "    total = Format$(arr(1))" << "End Sub");
    CodeView &v = f.v;
    struct Case {
        int line;
        Qt::Key key;
        const char *declare; // "" when the items are disabled
    };
    const Case cases[] = {
        {1, Qt::Key_F10, "Goto \"Form_Load\" Declaration"},
        {2, Qt::Key_Menu, "Goto \"txtCode\" Declaration"}, // a name of one letter is no menu word
        {6, Qt::Key_F10, "Goto \"Caption\" Declaration"},
        {7, Qt::Key_Menu, "Goto \"If\" Declaration"},       // only keywords: the first
        {13, Qt::Key_F10, "Goto \"arr\" Declaration"},
        {15, Qt::Key_Menu, "Goto \"txtCode\" Declaration"},
        {16, Qt::Key_F10, ""},
        {17, Qt::Key_Menu, "Goto \"total\" Declaration"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        v.SetStrPos(c.line);
        f.w.activate();
        MenuPicker picker;
        f.w.key(c.key, c.key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        f.w.activate();
        ASSERT_TRUE(picker.shown());
        EXPECT_EQ(v.ListIndex(), c.line) << "the keys leave the current line";
        EXPECT_EQ(picker.item("mnuDeclare").enabled, *c.declare != 0);
        if (*c.declare)
            EXPECT_EQ(picker.item("mnuDeclare").caption, QString::fromLatin1(c.declare));
        // It opens at the current line's row.
        const int rowTop = f.w.surface()->mapToGlobal(QPoint(0, (v.currentRow() - 1) * v.rowHeight())).y();
        EXPECT_GE(picker.position().y(), rowTop);
        EXPECT_LE(picker.position().y(), rowTop + v.rowHeight());
    }

    // The command runs as from the mouse: arr's declaration is two lines up.
    v.SetStrPos(14);
    MenuPicker go({"mnuBeginSub", "mnuDeclare"});
    f.w.key(Qt::Key_F10, Qt::ShiftModifier);
    f.w.activate();
    EXPECT_EQ(go.failure(), QString());
    EXPECT_EQ(v.ListIndex(), 13);

    // F10 alone opens nothing.
    MenuPicker none;
    f.w.key(Qt::Key_F10);
    QTest::qWait(30);
    EXPECT_FALSE(none.shown());
}

TEST(CodeViewMenu, SelectionCommands)
{
    VbView f;
    CodeView &v = f.v;
    QSignalSpy clip(&v, &CodeView::ClipBook);
    choose(f.w, 8, 40, {"mnuCollap", "mnuCollapce"});
    choose(f.w, 1, 40, {"mnuSelectAll"});
    EXPECT_TRUE(hiddenLines(v).isEmpty()) << "marked folded lines show";
    choose(f.w, 1, 40, {"mnuClear"});
    EXPECT_EQ(hiddenLines(v), (QList<int>{8, 9})) << "and hide again once unmarked";
    choose(f.w, 1, 40, {"mnuCollap", "mnuClrCol"});

    v.SetStrPos(1);
    f.w.clickRow(2, Qt::LeftButton, 2);
    choose(f.w, 2, 40, {"mnuCopy"});
    EXPECT_EQ(vb::Clipboard::GetText(), QStringLiteral("x = txtCode.Text\r\n"));
    f.w.clickRow(8, Qt::LeftButton, 2);
    f.w.clickRow(9, Qt::LeftButton, 2);
    choose(f.w, 9, 40, {"mnuAdd"});
    EXPECT_EQ(vb::Clipboard::GetText(), QStringLiteral("x = txtCode.Text\r\n\r\ny = 1\r\nz = 2\r\n"))
        << "one empty line between batches";
    vb::Clipboard::SetText(QStringLiteral("something else"));
    choose(f.w, 9, 40, {"mnuCopy"});
    EXPECT_EQ(vb::Clipboard::GetText(), QStringLiteral("x = txtCode.Text\r\n\r\ny = 1\r\nz = 2\r\n"))
        << "nothing marked: the kept text again";
    EXPECT_EQ(clip.count(), 3);
}

TEST(CodeViewMenu, FormatCommentAndUncomment)
{
    VbView f({"Private Sub A()", "If a Then", "x = 1", "' note", "End If", "'y = 2", "'-z", "End Sub"});
    CodeView &v = f.v;
    QList<std::pair<int, QString>> updates;
    QObject::connect(&v, &CodeView::UpdateString, [&](int n, const QString &line) {
        updates.append({n, line});
        v.ReplaceItem(n, line);
    });
    choose(f.w, 1, 40, {"mnuFormat"});
    QStringList formatted;
    for (const auto &[n, line] : updates)
        formatted << QString::number(n) + u':' + line;
    EXPECT_EQ(formatted, (QStringList{"1:Private Sub A()", "2:If a Then", "3:  x = 1", "5:End If", "8:End Sub"}));

    updates.clear();
    for (int row : {6, 7})
        f.w.clickRow(row, Qt::LeftButton, 2);
    choose(f.w, 7, 40, {"mnuQv", "mnuUncomnt"});
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0], (std::pair<int, QString>{6, "y = 2"})) << "'-z is left alone";

    updates.clear();
    f.w.clickRow(3, Qt::LeftButton, 2);
    choose(f.w, 3, 40, {"mnuQv", "mnuComnt"});
    ASSERT_EQ(updates.size(), 3);
    EXPECT_EQ(updates[0], (std::pair<int, QString>{3, "'  x = 1"}));

    // A host that fails part-way leaves no state behind.
    QObject::disconnect(&v, &CodeView::UpdateString, nullptr, nullptr);
    QObject::connect(&v, &CodeView::UpdateString, [](int, const QString &) {
        throw std::runtime_error("write-back failed");
    });
    QSignalSpy db(&v, &CodeView::DBSearch);
    choose(f.w, 1, 40, {"mnuFormat"});
    EXPECT_EQ(vb::Screen::MousePointer(), vb::vbDefault);
    choose(f.w, 1, 40, {});
    EXPECT_EQ(db.count(), 0);
    QObject::disconnect(&v, &CodeView::UpdateString, nullptr, nullptr);
    v.ReplaceItem(3, QStringLiteral("If b Then"));
    EXPECT_EQ(v.lineAttribute(4) & 0x2FF, 35) << "levels follow again: the formatting flag is off";
}

// Commenting marked lines takes their block words out: every line after them
// shows at once at the level the new text gives (as a fresh load of it does),
// and uncommenting brings the levels back.
TEST(CodeViewMenu, CommentedLinesShowAtTheirLevels)
{
    const QStringList code = {"Private Sub A()", "If a Then", "x = 1", "Else", "y = 2", "End If", "z = 3", "End Sub"};
    VbView f(code);
    CodeView &v = f.v;
    QStringList module = code;
    writeBackInto(v, module);
    const auto levels = [](CodeView &view) {
        QList<int> out;
        for (int j = 1; j <= view.ListCount(); ++j)
            out << (view.lineAttribute(j) & 0x2FF);
        return out;
    };
    for (int row : {2, 3, 4, 5})
        f.w.clickRow(row, Qt::LeftButton, 2);
    choose(f.w, 5, 40, {"mnuQv", "mnuComnt"});
    ASSERT_EQ(module.mid(1, 4), (QStringList{"'If a Then", "'x = 1", "'Else", "'y = 2"}));
    VbView fresh(module);
    EXPECT_EQ(levels(v), levels(fresh.v));

    choose(f.w, 5, 40, {"mnuQv", "mnuUncomnt"});
    ASSERT_EQ(module, code);
    VbView again(code);
    EXPECT_EQ(levels(v), levels(again.v));
}

// A long string constant continued over six lines, each continuation a
// string, and lines that begin with a bracket or a number: Comment then
// Uncomment gives every line back as it was.
TEST(CodeViewMenu, UncommentGivesBackContinuedLines)
{
    const QStringList code = {
        "Option Explicit",                                           // 1
        "Public Const SQL_ITEMS As String = \"SELECT Name, \" & _",  // 2
        "    \"Price, Stock \" & _",                                 // 3
        "    \"FROM Items \" & _",                                   // 4
        "    \"WHERE Stock > 0 \" & _",                              // 5
        "    \"AND Price < 100 \" & _",                              // 6
        "    \"ORDER BY Name\"",                                     // 7
        "Private Function Mid2(ByVal a As Long, ByVal b As Long) As Long", // 8
        "    Mid2 = _",                                              // 9
        "        (a + b) \\ 2",                                     // 10
        "10  Mid2 = Mid2 + _",                                       // 11
        "        2",                                                 // 12
        "End Function",                                              // 13
    };
    VbView f(code);
    CodeView &v = f.v;
    QStringList module = code;
    writeBackInto(v, module);
    for (int row = 2; row <= 12; ++row)
        f.w.clickRow(row, Qt::LeftButton, 2);
    choose(f.w, 5, 40, {"mnuQv", "mnuComnt"});
    for (int j = 2; j <= 12; ++j)
        EXPECT_EQ(module[j - 1], u'\'' + code[j - 1]);
    choose(f.w, 5, 40, {"mnuQv", "mnuUncomnt"});
    EXPECT_EQ(module, code);
}

// Comment then Uncomment of every line of every module of a project as VB6
// wrote it gives each file back byte for byte: directives, the lines of a
// continued header, "Case Else" and a bare "Next", "Do" or "Loop" (which the
// view shows with a blank after them), tabs, notes and Windows-1252 text.
TEST(CodeViewMenu, CommentThenUncommentGivesEveryModuleBack)
{
    const QDir project(QStringLiteral(TOLVAN_SOURCE_DIR "/tests/controls/fixtures/Hooks"));
    QFile vbp(project.filePath(QStringLiteral("Hooks.vbp")));
    ASSERT_TRUE(vbp.open(QIODevice::ReadOnly));
    QStringList files;
    for (const QString &line : vb::decode1252(vbp.readAll()).split(QStringLiteral("\r\n"))) {
        const QString key = line.section(u'=', 0, 0);
        if (key == QLatin1String("Module") || key == QLatin1String("Class") || key == QLatin1String("Form"))
            files << line.section(u'=', 1).section(u';', -1).trimmed();
    }
    ASSERT_EQ(files.size(), 3);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(project.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QStringList lines = vb::decode1252(bytes).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.takeLast(), QString());
        // The code starts after the header's last Attribute line.
        qsizetype first = 0;
        while (first < lines.size() && !lines[first].startsWith(QLatin1String("Attribute VB_")))
            ++first;
        while (first < lines.size() && lines[first].startsWith(QLatin1String("Attribute VB_")))
            ++first;
        const QStringList header = lines.mid(0, first);
        const QStringList code = lines.mid(first);
        VbView f(code);
        CodeView &v = f.v;
        ASSERT_EQ(v.ListCount(), code.size());
        QStringList module = code;
        writeBackInto(v, module);
        choose(f.w, v.topLine(), 40, {"mnuSelectAll"});
        choose(f.w, v.topLine(), 40, {"mnuQv", "mnuComnt"});
        for (qsizetype j = 0; j < code.size(); ++j)
            EXPECT_EQ(module[j], u'\'' + code[j]) << "line " << j + 1;
        choose(f.w, v.topLine(), 40, {"mnuSelectAll"});
        choose(f.w, v.topLine(), 40, {"mnuQv", "mnuUncomnt"});
        EXPECT_EQ(module, code);
        const QString written = (header + module).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        EXPECT_EQ(vb::encode1252(written), bytes);
    }
}

// Format Code writes a line as the host gave it, indented anew: no blank the
// view shows after "Case Else" or "Next", tabs inside the line kept.
TEST(CodeViewMenu, FormatWritesTheLinesOwnText)
{
    const QStringList code = {"Private Sub A(i As Long)", "Select Case i", "Case Else", "x = 1\t' note",
                              "End Select", "For i = 1 To 2", "Next", "End Sub"};
    VbView f(code);
    QStringList module = code;
    writeBackInto(f.v, module);
    choose(f.w, 1, 40, {"mnuFormat"});
    EXPECT_EQ(module, (QStringList{"Private Sub A(i As Long)", "Select Case i", "Case Else", "  x = 1\t' note",
                                   "End Select", "For i = 1 To 2", "Next", "End Sub"}));
}

TEST(CodeViewMenu, PrintColorHistoryAndLibraryItems)
{
    VbView f;
    CodeView &v = f.v;
    testsupport::TempDir dir;
    const QString pdf = dir.path() + QStringLiteral("/code.pdf");
    v.setPrintFile(pdf);
    choose(f.w, 1, 40, {"mnuPrint"});
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    v.setPrintFile(dir.path() + QStringLiteral("/missing/folder/code.pdf"));
    choose(f.w, 1, 40, {"mnuPrint"});
    EXPECT_EQ(vb::Screen::MousePointer(), vb::vbDefault) << "no hourglass left after a failed print";

    QSignalSpy color(&v, &CodeView::ColorOnOff);
    choose(f.w, 2, 40, {"mnuQv", "mnuColor"});
    EXPECT_TRUE(v.yesColor);
    MenuPicker shown;
    rightClick(f.w, shown, 2, 40);
    EXPECT_EQ(shown.item("mnuColor").caption, QStringLiteral("Set Color analyze On"));
    choose(f.w, 2, 40, {"mnuQv", "mnuColor"});
    EXPECT_FALSE(v.yesColor);
    ASSERT_EQ(color.count(), 1);
    EXPECT_EQ(color.first().at(0).toInt(), 2);

    QSignalSpy lost(&v, &CodeView::CodeLostFocus);
    choose(f.w, 3, 40, {"mnuHistory"});
    ASSERT_GE(lost.count(), 1);
    EXPECT_EQ(lost.last().at(0).toInt(), -3);

    ViewWindow lib(10);
    CodeView &tree = *lib.view;
    tree.bTitle = 1;
    tree.sGrid(QStringLiteral("TREE"));
    tree.setText(QStringLiteral("Wizards\r\n+Form wizard              {FORM1}!"));
    QSignalSpy reminders(&tree, &CodeView::QuickReminder);
    const QList<QStringList> paths = {{"mnuTEdit"}, {"mnuTemplate"}, {"mnuEditTempl"}, {"mnuItem", "mnuNewItem"},
                                      {"mnuItem", "mnuDeleteItem"}, {"mnuItem", "mnuEditItem"},
                                      {"mnuItem", "mnuRenameItem"}};
    for (const QStringList &path : paths)
        choose(lib, 2, 40, path);
    QList<int> codes;
    for (const QList<QVariant> &args : reminders)
        codes << args.at(0).toInt();
    EXPECT_EQ(codes, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
}
