// The code window as a user types in it: undo steps that end at a save and at a caret
// move, Tab and Enter as the IDE has them, and a save that names the characters the
// files' code page cannot hold before it writes them as "?".
#include <vbide/host/codeeditor.h>

#include "hostfixture.h"

#include <scriptedprompts.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTextBlock>

using namespace vbide;
using namespace hosttest;

namespace {

void putCaret(CodeEditor *editor, int line, int column)
{
    QTextCursor c(editor->document()->findBlockByNumber(line));
    c.setPosition(c.block().position() + column);
    editor->setTextCursor(c);
}

void endOfLine(CodeEditor *editor, int line)
{
    putCaret(editor, line, int(editor->document()->findBlockByNumber(line).text().size()));
}

// Text typed as a keyboard or an input method delivers it (QTest's key clicks take ASCII only).
void typeText(QWidget *editor, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &press);
    }
}

QStringList editorLines(const CodeEditor *editor)
{
    QStringList lines;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

} // namespace

TEST(HostEditor, UndoStopsAtASaveAndAtACaretMove)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    CodeModule *module = h.vbe.ActiveCodePane()->CodeModule();
    ASSERT_EQ(module->Name(), QStringLiteral("modMain"));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    const QString line = module->Lines(5, 1);
    ASSERT_EQ(line, QStringLiteral("Option Explicit"));

    // Typed, saved, the caret moved away and back, typed again: one undo takes back the
    // typing after the save only, and editor, module and file agree.
    endOfLine(editor, 4);
    QTest::keyClicks(editor, QStringLiteral(" ' AAA"));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dir.read(QStringLiteral("Sample/modMain.bas")).contains("Option Explicit ' AAA\r\n"));
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("BBB"));
    EXPECT_EQ(module->Lines(5, 1), line + QStringLiteral(" ' AAABBB"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editorLines(editor).value(4), line + QStringLiteral(" ' AAA"));
    EXPECT_EQ(module->Lines(5, 1), line + QStringLiteral(" ' AAA"));

    // Without a save, a caret move alone ends the step.
    QTest::keyClicks(editor, QStringLiteral("X"));
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClicks(editor, QStringLiteral("Y"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(module->Lines(5, 1), line + QStringLiteral(" ' AAAX"));
    // Typing on without a move stays one step.
    QTest::keyClicks(editor, QStringLiteral("PQR"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(module->Lines(5, 1), line + QStringLiteral(" ' AAAX"));
}

TEST(HostEditor, TabGoesToTheNextStopAndEnterKeepsTheIndentation)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    CodeModule *module = editor->pane()->CodeModule();
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    };
    struct Case {
        const char *what;
        QStringList lines;
        int line, column;          // the caret
        int anchorLine = -1;       // a selection from here (-1: none)
        std::vector<Key> keys;
        QStringList want;
        int wantLine, wantColumn;
    };
    const Case cases[] = {
        {"Tab at a line's start: four blanks", {"x = 1"}, 0, 0, -1, {{Qt::Key_Tab}}, {"    x = 1"}, 0, 4},
        {"Tab: to the next stop", {"ab"}, 0, 2, -1, {{Qt::Key_Tab}}, {"ab  "}, 0, 4},
        {"Tab at a stop: a whole stop", {"abcd"}, 0, 4, -1, {{Qt::Key_Tab}}, {"abcd    "}, 0, 8},
        {"Enter keeps the indentation", {"    If a Then"}, 0, 13, -1, {{Qt::Key_Return}}, {"    If a Then", "    "}, 1, 4},
        {"Shift+Enter is Enter", {"  x"}, 0, 3, -1, {{Qt::Key_Return, Qt::ShiftModifier}}, {"  x", "  "}, 1, 2},
        {"Tab over lines indents them", {"a", "b"}, 1, 1, 0, {{Qt::Key_Tab}}, {"    a", "    b"}, 1, 5},
        {"Shift+Tab takes a stop back", {"      a", "  b"}, 1, 3, 0, {{Qt::Key_Backtab, Qt::ShiftModifier}},
         {"  a", "b"}, 1, 1},
        {"Shift+Tab on the caret's line", {"        c"}, 0, 9, -1, {{Qt::Key_Backtab, Qt::ShiftModifier}},
         {"    c"}, 0, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        module->DeleteLines(1, module->CountOfLines());
        module->InsertLines(1, c.lines.join(QStringLiteral("\r\n")));
        putCaret(editor, c.line, c.column);
        if (c.anchorLine >= 0) {
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(editor->document()->findBlockByNumber(c.anchorLine).position());
            cursor.setPosition(editor->textCursor().position(), QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
        }
        for (const Key &k : c.keys)
            QTest::keyClick(editor, k.key, k.mods);
        EXPECT_EQ(editorLines(editor), c.want);
        EXPECT_EQ(module->Lines(1, module->CountOfLines()), c.want.join(QStringLiteral("\r\n")));
        EXPECT_EQ(editor->textCursor().blockNumber(), c.wantLine);
        EXPECT_EQ(editor->textCursor().positionInBlock(), c.wantColumn);
    }
}

TEST(HostEditor, SaveNamesWhatTheCodePageCannotHoldAndCancelWritesNothing)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    const QByteArray before = dir.read(QStringLiteral("Sample/modMain.bas"));
    endOfLine(editor, 4);
    QTest::keyClick(editor, Qt::Key_Return);
    typeText(editor, QStringLiteral("' caf\u00e9"));
    QTest::keyClick(editor, Qt::Key_Return);
    typeText(editor, QStringLiteral("' \u03a9\u4e2d"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbCancel);
        EXPECT_FALSE(h.window.saveAll());
        ASSERT_EQ(prompts.texts().size(), 1);
        const QString question = prompts.texts().front();
        EXPECT_TRUE(question.contains(QStringLiteral("modMain.bas, line 7: ' \u03a9\u4e2d"))) << question.toStdString();
        EXPECT_FALSE(question.contains(QStringLiteral("caf"))) << "a line the code page holds is not named";
        EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), before);
        EXPECT_TRUE(h.vbe.ActiveCodePane()->CodeModule()->isDirty());
        EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Not saved."));
    }
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        EXPECT_TRUE(h.window.saveAll());
        // Still a Windows-1252 file: the two characters become "?".
        const QByteArray after = dir.read(QStringLiteral("Sample/modMain.bas"));
        EXPECT_TRUE(after.contains("' caf\xe9\r\n' ??\r\n"));
    }
}
