// The code window as a user types in it: undo steps that end at a save and at a caret
// move, Tab and Enter as the IDE has them, a save that names the characters the files'
// code page cannot hold before it writes them as "?" (and then shows the "?"), lines
// too long to show (copied whole, never with their note), and an undo history that
// outlives changes from outside and refused edits.
#include <vbide/designer.h>
#include <vbide/host/codeeditor.h>

#include "hostfixture.h"

#include <scriptedprompts.h>
#include <save/filestamp.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBlock>

#include <functional>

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

// The module's whole text replaced by the lines.
void setModuleLines(CodeModule *module, const QStringList &lines)
{
    module->DeleteLines(1, module->CountOfLines());
    module->InsertLines(1, lines.join(QStringLiteral("\r\n")));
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

// Typed, (saved,) undone and redone back to the text the file holds: the window has no
// "*", closing asks nothing and Save writes nothing.
TEST(HostEditor, TextTakenBackToTheFilesLeavesNothingToSave)
{
    struct Case {
        const char *name;
        bool saveFirst;
        Qt::Key redo;
        Qt::KeyboardModifiers redoModifiers;
    };
    const Case cases[] = {
        {"saved, undone, redone with Ctrl+Shift+Z", true, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {"typed and undone, never saved", false, Qt::Key_unknown, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const QString vbp = copySample(dir);
        Host h(vbp);
        auto *editor = contentOf<CodeEditor>(h.activeSub());
        ASSERT_NE(editor, nullptr);
        CodeModule *module = editor->pane()->CodeModule();
        editor->setFocus();
        endOfLine(editor, 4);
        QTest::keyClicks(editor, QStringLiteral(" ' AAA"));
        if (c.saveFirst)
            QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        const QByteArray file = dir.read(QStringLiteral("Sample/modMain.bas"));
        const QString saved = module->Lines(1, module->CountOfLines());
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(h.activeSub()->windowTitle().endsWith(QLatin1String(" *")), c.saveFirst);
        if (c.saveFirst) {
            EXPECT_TRUE(module->Parent()->isDirty());
            QTest::keyClick(editor, c.redo, c.redoModifiers);
            EXPECT_EQ(module->Lines(1, module->CountOfLines()), saved);
        }
        EXPECT_FALSE(h.activeSub()->windowTitle().endsWith(QLatin1String(" *")));
        EXPECT_FALSE(module->Parent()->isDirty());

        const vb::FileStamp before = vb::fileStampOf(dir.file(QStringLiteral("Sample/modMain.bas")));
        {
            testsupport::ScriptedPrompts none; // any question fails the test
            EXPECT_TRUE(h.window.saveAll());
            EXPECT_EQ(h.window.statusBar()->currentMessage(),
                      QStringLiteral("Nothing to save: no file has changed since it was saved."));
            EXPECT_TRUE(h.window.close()) << "closing asks nothing";
        }
        EXPECT_EQ(vb::fileStampOf(dir.file(QStringLiteral("Sample/modMain.bas"))), before) << "the file is not written";
        EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), file);
    }
}


// Ctrl+Y cuts the caret's line, line end and all, as VB6's code window does; Ctrl+Z puts it back.
TEST(HostEditor, CtrlYCutsTheCaretsLine)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    CodeModule *module = editor->pane()->CodeModule();
    const int count = module->CountOfLines();
    const QString line5 = module->Lines(5, 1);
    const QString line6 = module->Lines(6, 1);
    editor->setFocus();
    endOfLine(editor, 4); // the module's line 5
    QApplication::clipboard()->clear();
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(module->CountOfLines(), count - 1);
    EXPECT_EQ(module->Lines(5, 1), line6);
    EXPECT_EQ(QApplication::clipboard()->text(), line5 + u'\n');
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(module->CountOfLines(), count);
    EXPECT_EQ(module->Lines(5, 1), line5);
    EXPECT_FALSE(module->Parent()->isDirty());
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
        setModuleLines(module, c.lines);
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
        EXPECT_EQ(prompts.records().front().captions, QStringList({"&Save anyway", "Cancel"}));
        EXPECT_TRUE(question.contains(QStringLiteral("modMain.bas, line 8 (code line 7): ' \u03a9\u4e2d")))
            << question.toStdString();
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
    // The editor and the module hold what was written, and a later save has nothing to ask.
    EXPECT_EQ(editorLines(editor).mid(5, 2), QStringList({"' caf\u00e9", "' ??"}));
    EXPECT_EQ(h.vbe.ActiveCodePane()->CodeModule()->Lines(6, 2), QStringLiteral("' caf\u00e9\r\n' ??"));
    EXPECT_FALSE(h.vbe.ActiveCodePane()->CodeModule()->isDirty());
    EXPECT_FALSE(h.activeSub()->windowTitle().endsWith(QLatin1String(" *")));
    endOfLine(editor, 0);
    QTest::keyClicks(editor, QStringLiteral(" "));
    testsupport::ScriptedPrompts none;
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_TRUE(none.texts().isEmpty());
}

// A designer's text that the code page cannot hold is, once saved, what the file holds.
TEST(HostEditor, ADesignerTextSavedAnywayIsWhatTheFileHolds)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    VBControl *form = h.component("frmAbout")->Designer()->root();
    form->setPropertyText(QStringLiteral("Caption"), QStringLiteral("\"About \u03a9\""));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_TRUE(dir.read(QStringLiteral("Sample/frmAbout.frm")).contains("\"About ?\""));
    EXPECT_EQ(form->propertyText(QStringLiteral("Caption")), QStringLiteral("About ?"));
    h.component("frmAbout")->CodeModule()->InsertLines(1, QStringLiteral("' more"));
    testsupport::ScriptedPrompts none;
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_TRUE(none.texts().isEmpty());
}

namespace {

// A module whose third line is far too long to show: a constant of 20,000 characters.
QString longLine()
{
    return QStringLiteral("Const BLOB = \"") + QString(20000, u'x') + QStringLiteral("\"");
}

QString writeLongLineProject(const testsupport::TempDir &dir)
{
    dir.write(QStringLiteral("Long/modLong.bas"), "Attribute VB_Name = \"modLong\"\r\nOption Explicit\r\n' short\r\n"
                                                  + longLine().toLatin1()
                                                  + "\r\nSub A()\r\nEnd Sub\r\n");
    return dir.write(QStringLiteral("Long/Long.vbp"), "Type=Exe\r\nModule=modLong; modLong.bas\r\nName=\"Long\"\r\n");
}

} // namespace

// A line too long to show is cut to its start and a note; an edit that touches it is taken
// back, and edits elsewhere reach the module line for line, the long line kept whole.
TEST(HostEditor, ALongLineIsShownCutAndKeptWhole)
{
    testsupport::TempDir dir;
    Host h(writeLongLineProject(dir));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    CodeModule *module = editor->pane()->CodeModule();
    const QStringList original{"Option Explicit", "' short", longLine(), "Sub A()", "End Sub"};
    ASSERT_EQ(module->Lines(1, 5), original.join(QStringLiteral("\r\n")));
    const QString shown = editorLines(editor).value(2);
    EXPECT_EQ(shown, longLine().left(1000)
                         + QStringLiteral(" \u2026 [line of 20015 characters, too long to show or edit here; kept whole]"));
    EXPECT_EQ(editorLines(editor).value(3), QStringLiteral("Sub A()"));

    struct Key {
        Qt::Key key;
        QString text = {}; // typed instead of the key when not empty
    };
    struct Case {
        const char *what;
        int line, column; // the caret
        std::vector<Key> keys;
        QStringList want; // the module afterwards; empty: unchanged, the edit refused
    };
    const QString L = longLine();
    const Case cases[] = {
        {"typing below the long line", 3, 7, {{Qt::Key_unknown, "'x"}}, {"Option Explicit", "' short", L, "Sub A()'x", "End Sub"}},
        {"typing above it", 1, 7, {{Qt::Key_unknown, "!"}}, {"Option Explicit", "' short!", L, "Sub A()", "End Sub"}},
        {"a new line above", 0, 15, {{Qt::Key_Return}, {Qt::Key_unknown, "Dim a"}},
         {"Option Explicit", "Dim a", "' short", L, "Sub A()", "End Sub"}},
        {"a line joined above", 1, 0, {{Qt::Key_Backspace}}, {"Option Explicit' short", L, "Sub A()", "End Sub"}},
        {"a new line after it", 2, 0, {{Qt::Key_End}, {Qt::Key_Return}, {Qt::Key_unknown, "'y"}},
         {"Option Explicit", "' short", L, "'y", "Sub A()", "End Sub"}},
        {"typing inside it", 2, 5, {{Qt::Key_unknown, "Q"}}, {}},
        {"deleting inside it", 2, 5, {{Qt::Key_Delete}}, {}},
        {"Enter inside it", 2, 5, {{Qt::Key_Return}}, {}},
        {"the next line joined onto it", 3, 0, {{Qt::Key_Backspace}}, {}},
        {"it joined onto the line above", 2, 0, {{Qt::Key_Backspace}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setModuleLines(module, original);
        h.window.statusBar()->clearMessage();
        editor->setFocus();
        putCaret(editor, c.line, c.column);
        for (const Key &k : c.keys)
            k.text.isEmpty() ? QTest::keyClick(editor, k.key) : typeText(editor, k.text);
        QApplication::processEvents();
        const QStringList want = c.want.isEmpty() ? original : c.want;
        EXPECT_EQ(module->Lines(1, module->CountOfLines()), want.join(QStringLiteral("\r\n")));
        QStringList wantShown;
        for (const QString &line : want)
            wantShown << CodeEditor::shownText(line);
        EXPECT_EQ(editorLines(editor), wantShown);
        const QString message = h.window.statusBar()->currentMessage();
        if (c.want.isEmpty())
            EXPECT_EQ(message, QStringLiteral("Line 3 is too long to edit here; it is kept as it is."));
        else
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    }

    // Saved whole after an edit elsewhere.
    setModuleLines(module, original);
    putCaret(editor, 3, 7);
    typeText(editor, QStringLiteral("'z"));
    EXPECT_TRUE(h.window.saveAll());
    const QByteArray file = dir.read(QStringLiteral("Long/modLong.bas"));
    const QByteArray whole = QByteArray("' short\r\n") + L.toLatin1() + QByteArray("\r\nSub A()'z\r\n");
    EXPECT_TRUE(file.contains(whole)) << file.size();
}

namespace {

void selectLines(CodeEditor *editor, int line, int count)
{
    putCaret(editor, line, 0);
    for (int i = 0; i < count; ++i)
        QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
}

void selectInLine(CodeEditor *editor, int line, int from, int to)
{
    QTextCursor c(editor->document()->findBlockByNumber(line));
    const int start = c.block().position();
    c.setPosition(start + from);
    c.setPosition(start + to, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

} // namespace

// What leaves the editor is the module's text: a long line the selection takes in comes
// whole (the note stands for its hidden rest), and pasted back it is saved whole.
TEST(HostEditor, CopyingALongLineTakesItWholeAndNeverItsNote)
{
    testsupport::TempDir dir;
    Host h(writeLongLineProject(dir));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    CodeModule *module = editor->pane()->CodeModule();
    const QString L = longLine();
    const QString before = module->Lines(1, module->CountOfLines());
    editor->setFocus();

    struct Case {
        const char *what;
        std::function<void()> select;
        QString want;
    };
    const Case cases[] = {
        {"the lines around it", [&] { selectLines(editor, 1, 2); }, QStringLiteral("' short\n") + L + u'\n'},
        {"inside its shown start", [&] { selectInLine(editor, 2, 5, 20); }, L.mid(5, 15)},
        {"from its shown start into the note", [&] { selectInLine(editor, 2, 500, 1010); }, L.mid(500)},
        {"everything", [&] { QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier); },
         QString(before).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::clipboard()->clear();
        c.select();
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->text(), c.want);
        EXPECT_FALSE(copied->html().contains(u'\u2026')) << "no note in any form";
    }

    // Cut of the same lines is refused, and puts no note on the clipboard either.
    selectLines(editor, 1, 2);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(h.window.statusBar()->currentMessage(),
              QStringLiteral("Line 3 is too long to edit here; it is kept as it is."));
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), before);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("' short\n") + L + u'\n');

    // Pasted after the last line and saved: the file has the line twice, whole.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(h.window.saveAll());
    const QByteArray file = dir.read(QStringLiteral("Long/modLong.bas"));
    EXPECT_EQ(file.count(L.toLatin1()), 2);
    EXPECT_TRUE(file.endsWith(QByteArray("End Sub\r\n' short\r\n" + L.toLatin1() + "\r\n\r\n")))
        << file.right(40).toStdString();
    EXPECT_FALSE(file.contains("too long to show"));
}

// Ctrl+Z goes on taking back the user's edits after a save that wrote "?", after a change
// made from outside, and after an edit on a long line was refused; a refused undo is
// redone, and the text a window opened with is no step.
TEST(HostEditor, TheUndoHistoryOutlivesSavesOutsideChangesAndRefusedEdits)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    CodeModule *module = editor->pane()->CodeModule();
    const QString original = module->Lines(1, module->CountOfLines());
    editor->setFocus();
    auto undo = [editor] { QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier); };

    undo();
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), original) << "the loaded text is no undo step";
    EXPECT_EQ(editorLines(editor).join(QStringLiteral("\r\n")), original);

    // Typed, saved anyway: the first undo takes back the "?", the next the typing.
    endOfLine(editor, 4);
    typeText(editor, QStringLiteral(" ' \u03a9"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        ASSERT_TRUE(h.window.saveAll());
    }
    EXPECT_EQ(editorLines(editor).value(4), QStringLiteral("Option Explicit ' ?"));
    undo();
    EXPECT_EQ(module->Lines(5, 1), QStringLiteral("Option Explicit ' \u03a9"));
    EXPECT_TRUE(h.activeSub()->windowTitle().endsWith(QLatin1String(" *")));
    undo();
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), original);

    // Changed from outside, a line broken, changed from outside again (two lines in one
    // go): each is a step of its own.
    module->InsertLines(1, QStringLiteral("' zero"));
    putCaret(editor, 5, 6);
    QTest::keyClick(editor, Qt::Key_Return);
    module->InsertLines(1, QStringLiteral("' one\r\n' two"));
    EXPECT_EQ(editorLines(editor).mid(0, 3), QStringList({"' one", "' two", "' zero"}));
    undo();
    EXPECT_EQ(module->Lines(1, 1), QStringLiteral("' zero"));
    EXPECT_EQ(module->Lines(6, 2), QStringLiteral("Option\r\n Explicit"));
    undo();
    EXPECT_EQ(module->Lines(6, 1), QStringLiteral("Option Explicit"));
    undo();
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), original);
}

TEST(HostEditor, TheUndoHistoryOutlivesARefusedEditOnALongLine)
{
    testsupport::TempDir dir;
    Host h(writeLongLineProject(dir));
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    CodeModule *module = editor->pane()->CodeModule();
    const QString original = module->Lines(1, module->CountOfLines());
    const QString refused = QStringLiteral("Line 3 is too long to edit here; it is kept as it is.");
    editor->setFocus();
    auto press = [editor](Qt::Key key, Qt::KeyboardModifiers mods) {
        QTest::keyClick(editor, key, mods);
        QApplication::processEvents();
    };

    endOfLine(editor, 1);
    typeText(editor, QStringLiteral(" typed"));
    putCaret(editor, 2, 5);
    typeText(editor, QStringLiteral("Q"));
    QApplication::processEvents();
    EXPECT_EQ(h.window.statusBar()->currentMessage(), refused);
    EXPECT_EQ(module->Lines(2, 1), QStringLiteral("' short typed"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), original);
    EXPECT_EQ(editorLines(editor).value(1), QStringLiteral("' short"));
    // Redone and undone again: the typing only.
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(module->Lines(2, 1), QStringLiteral("' short typed"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), original);

    // A long line put in from outside cannot be undone here: the undo is refused and
    // redone, the line kept whole.
    module->InsertLines(1, longLine());
    h.window.statusBar()->clearMessage();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.window.statusBar()->currentMessage(),
              QStringLiteral("Line 1 is too long to edit here; it is kept as it is."));
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), longLine() + QStringLiteral("\r\n") + original);
    EXPECT_EQ(editorLines(editor).value(0), CodeEditor::shownText(longLine()));
}

// A NUL in a line, which a save refuses by its line, takes a column and shows as a mark,
// as does one an add-in puts in later; the text keeps the character, and a line without
// one is drawn as before.
TEST(HostEditor, AControlCharacterTakesAColumnAndShowsAMark)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    CodeModule *module = h.vbe.ActiveCodePane()->CodeModule();
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    h.window.show();
    const QString withNul = QStringLiteral("' a") + QChar(0) + QStringLiteral("b");
    module->InsertLines(1, withNul);
    module->InsertLines(2, QStringLiteral("' ab"));
    QCoreApplication::processEvents();
    ASSERT_EQ(editorLines(editor).mid(0, 2), (QStringList{withNul, QStringLiteral("' ab")}));
    EXPECT_EQ(module->Lines(1, 1), withNul) << "the text keeps its NUL";

    const auto xAt = [&](int line, int column) {
        QTextCursor c(editor->document()->findBlockByNumber(line));
        c.setPosition(c.block().position() + column);
        return editor->cursorRect(c).left();
    };
    const int column = xAt(1, 3) - xAt(1, 2);
    ASSERT_GT(column, 0);
    EXPECT_NEAR(xAt(0, 4) - xAt(0, 3), column, 1) << "the NUL takes one column";
    EXPECT_NEAR(xAt(0, 5), xAt(1, 4) + column, 1) << "the text after it moves one column on";

    editor->viewport()->repaint();
    const QImage shown = editor->viewport()->grab().toImage();
    const QRect cell = editor->cursorRect([&] {
        QTextCursor c(editor->document()->findBlockByNumber(0));
        c.setPosition(c.block().position() + 3);
        return c;
    }());
    const QPoint middle(cell.left() + column / 2, cell.center().y());
    const QColor mark = shown.pixelColor(middle * shown.devicePixelRatio());
    EXPECT_GT(mark.red(), 150) << "a mark where the NUL stands";
    EXPECT_LT(mark.green(), 60);
    const QColor plain = shown.pixelColor(QPoint(middle.x(), editor->cursorRect([&] {
        QTextCursor c(editor->document()->findBlockByNumber(1));
        c.setPosition(c.block().position() + 3);
        return c;
    }()).center().y()) * shown.devicePixelRatio());
    EXPECT_FALSE(plain.red() > 150 && plain.green() < 60) << "no mark on a line without one";
}
