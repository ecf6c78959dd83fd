#include <tools/frmnote.h>
#include <tools/notesfile.h>

#include "toolsfixture.h"

#include <runtime/clipboard.h>
#include <pdfpages.h>
#include <qtprinters.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using toolstest::MemoryProject;
using toolstest::click;
using tools::frmNote;
using vbide::ComponentType;

namespace {

const QString RefMark = QStringLiteral("in CodeModule = ");

void pressKey(forms::Control &c, Qt::Key key)
{
    QTest::keyClick(c.widget(), key);
}

void type(forms::TextBox &box, const QString &text)
{
    QTest::keyClicks(box.widget(), text);
}

QStringList notes(const forms::ListBox &list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

// A saved project in a temporary folder, whose notes file starts with `notes`.
class NotesWindow : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<MemoryProject> p;
    frmNote f;
    bool visible = true;

    void SetUp() override { p = std::make_unique<MemoryProject>(dir.file("Proj.VBP")); }
    void TearDown() override
    {
        if (f.isLoaded())
            f.Unload();
    }
    void open(const std::function<void()> &act)
    {
        toolstest::whileShown(f, [&] { f.Display(&p->vbe, visible); }, act);
    }
    QByteArray file() const { return dir.read("Proj.tvd"); }
};

} // namespace

TEST_F(NotesWindow, NeverSavedProjectShowsOnlyTheMessage)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    p = std::make_unique<MemoryProject>();
    bool acted = false;
    open([&] { acted = true; });
    EXPECT_FALSE(acted);
    EXPECT_EQ(prompts.texts(), QStringList{"Current project is not available."});
    EXPECT_TRUE(visible);
}

// Each Enter adds a note and opens the box for the next; one Escape in the
// empty box then closes the window, asking first.
TEST_F(NotesWindow, AddLoopWithEnterEndsWithEscapeThatAsksToSave)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    open([&] {
        EXPECT_FALSE(f.txtGet.Locked()) << "no notes file: the window begins Add";
        EXPECT_EQ(f.lblHint.Caption(), "Input text and press \"Done\" button or \"Enter\"");
        for (const char *text : {"first", "second", "third"}) {
            type(f.txtGet, text);
            pressKey(f.txtGet, Qt::Key_Return);
            EXPECT_FALSE(f.txtGet.Locked()) << "the box opens again for the next note";
        }
        EXPECT_EQ(notes(f.lstNotes1), (QStringList{"first", "second", "third"}));
        EXPECT_TRUE(f.isLoaded()) << "Enter does not press OK";
        pressKey(f.txtGet, Qt::Key_Escape);
    });
    EXPECT_EQ(prompts.texts(), QStringList{"Save the changes to the project notes?"});
    EXPECT_EQ(file(), QByteArray("0,first\r\n0,second\r\n0,third\r\n"));
    EXPECT_TRUE(visible);
}

TEST_F(NotesWindow, EnterOnAnEmptyBoxAddsAnEmptyNote)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbNo);
    open([&] {
        EXPECT_FALSE(f.cmdDone.Enabled());
        pressKey(f.txtGet, Qt::Key_Return);
        EXPECT_EQ(notes(f.lstNotes1), QStringList{""});
        click(f.cmdClose);
    });
    EXPECT_FALSE(dir.exists("Proj.tvd")) << "Close answered No saves nothing";
}

TEST_F(NotesWindow, CloseAsksBeforeUnsavedNotesAreLost)
{
    const QString question = QStringLiteral("Save the changes to the project notes?");
    struct Case {
        const char *what;
        std::function<void(frmNote &)> act;
        QList<int> answers;
        QByteArray file; // "" when no file may be written
    };
    const auto addA = [](frmNote &w) {
        type(w.txtGet, "a");
        pressKey(w.txtGet, Qt::Key_Return);
    };
    const Case cases[] = {
        {"Cancel keeps the window, Yes then saves",
         [&](frmNote &w) {
             addA(w);
             click(w.cmdClose);
             EXPECT_TRUE(w.isLoaded());
             EXPECT_EQ(notes(w.lstNotes1), QStringList{"a"});
             click(w.cmdClose);
         },
         {vb::vbCancel, vb::vbYes}, "0,a\r\n"},
        {"a note typed but not yet entered is taken by Yes",
         [&](frmNote &w) {
             addA(w);
             type(w.txtGet, "half");
             click(w.cmdClose);
         },
         {vb::vbYes}, "0,a\r\n0,half\r\n"},
        {"No closes without saving", [&](frmNote &w) { addA(w); click(w.cmdClose); }, {vb::vbNo}, ""},
        {"the close box asks too", [&](frmNote &w) { addA(w); w.window()->close(); }, {vb::vbYes}, "0,a\r\n"},
        {"nothing changed: no question", [&](frmNote &w) { click(w.cmdClose); }, {}, ""},
        {"Escape in the list asks as Close does",
         [&](frmNote &w) {
             addA(w);
             w.lstNotes1.setListIndex(0); // leaves the input box
             ASSERT_TRUE(w.isLoaded());
             pressKey(w.lstNotes1, Qt::Key_Escape);
         },
         {vb::vbYes}, "0,a\r\n"},
        {"Escape with nothing changed closes at once", [&](frmNote &w) { pressKey(w.txtGet, Qt::Key_Escape); }, {},
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.file("Proj.tvd"));
        testsupport::ScriptedPrompts prompts;
        for (int answer : c.answers)
            prompts.answer(answer);
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] { c.act(window); });
        EXPECT_FALSE(window.isLoaded());
        EXPECT_EQ(prompts.texts(), QStringList(c.answers.size(), question));
        EXPECT_EQ(file(), c.file);
        EXPECT_EQ(dir.exists("Proj.tvd"), !c.file.isEmpty());
    }
}

// One Escape closes the window wherever the focus is, asking first when
// changes are pending; only a note being typed is dropped by a first Escape.
TEST_F(NotesWindow, OneEscapeClosesWhereverTheFocusIs)
{
    const QString question = QStringLiteral("Save the changes to the project notes?");
    struct Case {
        const char *what;
        std::function<void(frmNote &)> act; // leaves the focus where Escape is pressed
        QList<int> answers;
        QByteArray file;
    };
    const Case cases[] = {
        {"after Enter added a note",
         [](frmNote &w) {
             click(w.cmdAdd);
             type(w.txtGet, "added");
             pressKey(w.txtGet, Qt::Key_Return);
         },
         {vb::vbYes}, "0,one\r\n0,x\r\n0,added\r\n"},
        {"in the closed entry box",
         [](frmNote &w) {
             w.lstNotes1.setListIndex(1); // "x": too short to start an edit
             w.txtGet.SetFocus();
             EXPECT_TRUE(w.txtGet.Locked());
         },
         {}, "0,one\r\n0,x\r\n"},
        {"in the entry box editing the note, nothing typed",
         [](frmNote &w) {
             w.lstNotes1.setListIndex(0);
             w.txtGet.SetFocus();
             EXPECT_FALSE(w.txtGet.Locked());
         },
         {}, "0,one\r\n0,x\r\n"},
        {"on a button after a check mark",
         [](frmNote &w) {
             w.lstNotes1.setSelected(0, true);
             w.cmdCopy.SetFocus();
         },
         {vb::vbNo}, "0,one\r\n0,x\r\n"},
        {"in the notepad", [](frmNote &w) { w.optNote.setValue(true); }, {}, "0,one\r\n0,x\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Proj.tvd", "0,one\r\n0,x\r\n");
        testsupport::ScriptedPrompts prompts;
        for (int answer : c.answers)
            prompts.answer(answer);
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            c.act(window);
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, Qt::Key_Escape);
            if (window.isLoaded()) {
                ADD_FAILURE() << "one Escape left the window open";
                testsupport::ScriptedPrompts drop;
                drop.answer(vb::vbNo);
                window.Unload();
            }
        });
        EXPECT_EQ(prompts.texts(), QStringList(c.answers.size(), question));
        EXPECT_EQ(file(), c.file);
    }
}

// A note being typed is a change: Escape asks as Close does, and no answer
// loses the typed text without the user saying No.
TEST_F(NotesWindow, EscapeWithTypedTextAsksAsCloseDoes)
{
    const QString question = QStringLiteral("Save the changes to the project notes?");
    struct Case {
        const char *what;
        bool edit; // the selected note edited, else a note added
        int answer;
        QByteArray file;
    };
    const Case cases[] = {
        {"Add, Cancel keeps the typed text", false, vb::vbCancel, "0,one\r\n"},
        {"Add, Yes saves it", false, vb::vbYes, "0,one\r\n0,half typed\r\n"},
        {"Add, No closes without saving", false, vb::vbNo, "0,one\r\n"},
        {"Edit, Cancel keeps the typed text", true, vb::vbCancel, "0,one\r\n"},
        {"Edit, Yes saves it", true, vb::vbYes, "0,onehalf typed\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Proj.tvd", "0,one\r\n");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(c.answer);
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            if (c.edit) {
                window.txtGet.SetFocus(); // starts the edit of "one"
                window.txtGet.setSelStart(3);
            } else {
                click(window.cmdAdd);
            }
            type(window.txtGet, "half typed");
            pressKey(window.txtGet, Qt::Key_Escape);
            if (c.answer == vb::vbCancel) {
                ASSERT_TRUE(window.isLoaded());
                EXPECT_EQ(window.txtGet.Text(), c.edit ? "onehalf typed" : "half typed");
                EXPECT_FALSE(window.txtGet.Locked()) << "the box stays open for more typing";
                testsupport::ScriptedPrompts drop;
                drop.answer(vb::vbNo);
                window.Unload();
            }
        });
        EXPECT_FALSE(window.isLoaded());
        EXPECT_EQ(prompts.texts(), QStringList{question});
        EXPECT_EQ(file(), c.file);
    }
}

// A notes file as the issue found it: ticking a done mark, or adding a note,
// changes that one line and no other (no blank lines after the notepad or the
// template).
TEST_F(NotesWindow, OkChangesOnlyTheLinesThatChanged)
{
    const QByteArray read = "0,first\r\n0,second\r\n[NotePad Section]\r\ncall Anna\r\nlast np\r\n"
                            "[Procedure Template]\r\nPrivate Sub Foo()\r\nEnd Sub\r\n";
    struct Case { const char *what; std::function<void(frmNote &)> act; QByteArray want; };
    const Case cases[] = {
        {"a done mark ticked", [](frmNote &w) { w.lstNotes1.setSelected(1, true); },
         QByteArray(read).replace("0,second", "1,second")},
        {"a note added",
         [](frmNote &w) {
             click(w.cmdAdd);
             type(w.txtGet, "third");
             pressKey(w.txtGet, Qt::Key_Return);
         },
         QByteArray(read).replace("0,second\r\n", "0,second\r\n0,third\r\n")},
        {"the notepad and template looked at",
         [](frmNote &w) {
             w.lstNotes1.setSelected(0, true);
             w.optNote.setValue(true);
             w.optProc.setValue(true);
             w.optAll.setValue(true);
         },
         QByteArray(read).replace("0,first", "1,first")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Proj.tvd", read);
        testsupport::ScriptedPrompts noQuestion;
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            EXPECT_EQ(window.txtNote.Text(), "call Anna\r\nlast np");
            EXPECT_EQ(window.txtSub.Text(), "Private Sub Foo()\r\nEnd Sub");
            c.act(window);
            click(window.cmdOk);
        });
        EXPECT_FALSE(window.isLoaded());
        EXPECT_EQ(noQuestion.texts(), QStringList());
        EXPECT_EQ(file(), c.want);
    }
}

// Another program removes one note and moves another while the window is
// open: the question names both, and Cancel leaves its file as it made it.
TEST_F(NotesWindow, ANoteMovedElsewhereIsNamedToo)
{
    const QByteArray read = "0,one\r\n0,two\r\n1,three\r\n";
    const QByteArray theirs = "1,three\r\n0,one\r\n";
    for (const int answer : {vb::vbCancel, vb::vbOK}) {
        SCOPED_TRACE(answer == vb::vbOK ? "Overwrite" : "Cancel");
        dir.write("Proj.tvd", read);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(answer);
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            dir.write("Proj.tvd", theirs);
            window.lstNotes1.setSelected(0, true);
            click(window.cmdOk);
            if (window.isLoaded()) {
                testsupport::ScriptedPrompts drop;
                drop.answer(vb::vbNo);
                window.Unload();
            }
        });
        ASSERT_FALSE(prompts.texts().isEmpty());
        const QString asked = prompts.texts().at(0);
        EXPECT_TRUE(asked.contains("removed or changed:\r\n    0,two")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("Lines it moved:\r\n    1,three")) << asked.toStdString();
        EXPECT_EQ(file(), answer == vb::vbOK ? QByteArray("1,one\r\n0,two\r\n1,three\r\n") : theirs);
    }
}

// A notes file whose lines end in LF, to which another program adds a line
// while the window is open: OK writes every line that stands with its own LF,
// and the new note with the file's LF too.
TEST_F(NotesWindow, AnLfNotesFileKeepsItsLineEnds)
{
    const QByteArray read = "0,one\n1,two\n[NotePad Section]\ncall Anna\n\n";
    const QByteArray theirs = "0,one\nhand line\n1,two\n[NotePad Section]\ncall Anna\n\n";
    dir.write("Proj.tvd", read);
    testsupport::ScriptedPrompts prompts;
    open([&] {
        dir.write("Proj.tvd", theirs);
        click(f.cmdAdd);
        type(f.txtGet, "three");
        pressKey(f.txtGet, Qt::Key_Return);
        click(f.cmdOk);
    });
    EXPECT_EQ(file(), QByteArray("0,one\nhand line\n1,two\n0,three\n[NotePad Section]\ncall Anna\n\n"));
}

TEST_F(NotesWindow, GoAsksFirstAndCancelStays)
{
    vbide::CodeModule *module = p->add(ComponentType::StdModule, "Module1", {"Option Explicit", "Dim a"});
    dir.write("Proj.tvd", QByteArray("0,see") + QByteArray(21, ' ') + "in CodeModule = Module1, 002\r\n");
    p->caret(module, 1);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel).answer(vb::vbYes);
    open([&] {
        f.lstNotes1.setSelected(0, true); // marked done: a change
        f.lstNotes1.setListIndex(0);
        click(f.cmdDone); // Go
        EXPECT_TRUE(f.isLoaded()) << "Cancel: no jump";
        int sl, sc, el, ec;
        module->CodePane()->GetSelection(sl, sc, el, ec);
        EXPECT_EQ(sl, 1);
        click(f.cmdDone);
    });
    EXPECT_FALSE(visible) << "Yes saves, then Go jumps";
    EXPECT_TRUE(file().startsWith("1,see"));
    int sl, sc, el, ec;
    module->CodePane()->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(sl, 2);
}

TEST_F(NotesWindow, UnreadableNotesFileIsNeverWrittenOver)
{
    struct Case { const char *what; std::function<bool()> make; const char *why; };
    const QString path = dir.file("Proj.tvd");
    const Case cases[] = {
        {"larger than the reader takes",
         [&] {
             QFile big(path);
             return big.open(QIODevice::WriteOnly) && big.write("0,kept\r\n") > 0 && big.resize(qint64(65) << 20);
         },
         "larger than"},
        {"a link to a device", [&] { return QFile::link("/dev/zero", path); }, "outside the project's folders"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        ASSERT_TRUE(c.make());
        const QFileInfo before(path);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK).answer(vb::vbOK).answer(vb::vbNo);
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            EXPECT_EQ(window.lstNotes1.ListCount(), 0);
            type(window.txtGet, "new");
            pressKey(window.txtGet, Qt::Key_Return);
            click(window.cmdOk);
            EXPECT_TRUE(window.isLoaded()) << "OK refuses to write over the file";
            click(window.cmdClose);
        });
        ASSERT_EQ(prompts.texts().size(), 3);
        EXPECT_TRUE(prompts.texts().at(0).contains(QLatin1String(c.why))) << prompts.texts().at(0).toStdString();
        EXPECT_TRUE(prompts.texts().at(1).contains("not written over")) << prompts.texts().at(1).toStdString();
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
    }
}

TEST_F(NotesWindow, EditAndDeleteWithTheirQuestion)
{
    dir.write("Proj.tvd", "0,one\r\n1,two\r\n0,three\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    open([&] {
        EXPECT_EQ(f.txtGet.Text(), "one") << "the first note is selected";
        EXPECT_FALSE(f.cmdOk.Enabled());
        f.lstNotes1.setListIndex(1);
        f.txtGet.SetFocus(); // clicking into the box edits the shown note
        EXPECT_EQ(f.lblHint.Caption(), "Edit current line and press \"Done\" button or \"Enter\"");
        f.txtGet.setText("two, edited");
        pressKey(f.txtGet, Qt::Key_Return);
        EXPECT_EQ(notes(f.lstNotes1), (QStringList{"one", "two, edited", "three"}));
        EXPECT_TRUE(f.lstNotes1.Selected(1)) << "the done mark stays with the edited note";
        f.lstNotes1.setListIndex(2);
        click(f.cmdDel);
        EXPECT_EQ(notes(f.lstNotes1), (QStringList{"one", "two, edited"}));
        EXPECT_EQ(f.lstNotes1.ListIndex(), 1) << "the entry before the deleted last one";
        click(f.cmdOk);
    });
    EXPECT_EQ(prompts.records().at(0).title, "Attention");
    EXPECT_EQ(file(), QByteArray("0,one\r\n1,two, edited\r\n"));
}

TEST_F(NotesWindow, ReferencesAreAddedAndFollowed)
{
    QStringList code = {"Option Explicit", "Private a As Long", "Private b As Long"};
    while (code.size() < 19)
        code << "";
    code << "Private Sub Work()";
    while (code.size() < 30)
        code << "    a = a + 1";
    code << "End Sub";
    vbide::CodeModule *module = p->add(ComponentType::StdModule, "Module1", code);
    struct Case { const char *what; int caret; QString suffix; };
    const Case cases[] = {
        {"inside a procedure: distance from its header", 25, ", 005 Private Sub Work()"},
        {"in the declarations: the line", 3, ", 003"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbNo); // Go asks about the note not saved
        p->caret(module, c.caret);
        frmNote window;
        bool shown = true;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, shown); }, [&] {
            click(window.cmdAddRef);
            type(window.txtGet, "look here");
            click(window.cmdDone);
            window.lstNotes1.setListIndex(0);
            const QString note = window.lstNotes1.List(0);
            EXPECT_EQ(note, "look here" + QString(21, u' ') + RefMark + "Module1" + c.suffix);
            EXPECT_EQ(window.cmdDone.Caption(), "Go");
            p->caret(module, 1); // the caret moves away meanwhile
            click(window.cmdDone);
        });
        EXPECT_FALSE(shown) << "Go closes the window and tells the navigator to hide";
        int sl, sc, el, ec;
        module->CodePane()->GetSelection(sl, sc, el, ec);
        EXPECT_EQ(sl, c.caret);
        dir.write("Proj.tvd", "");
    }
}

TEST_F(NotesWindow, GoCaptionTurnsToDoneWhileTyping)
{
    dir.write("Proj.tvd", QByteArray("0,x") + QByteArray(21, ' ') + "in CodeModule = Gone, 010\r\n");
    open([&] {
        EXPECT_EQ(f.cmdDone.Caption(), "Go");
        click(f.cmdDone);
        EXPECT_TRUE(f.isLoaded()) << "a reference to a missing module goes nowhere";
        f.txtGet.setText(f.txtGet.Text() + "!");
        EXPECT_EQ(f.cmdDone.Caption(), "Done");
        click(f.cmdClose);
    });
    EXPECT_TRUE(visible);
}

TEST_F(NotesWindow, AddRefWithoutCodePaneDropsTheNote)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open([&] {
        click(f.cmdAddRef);
        type(f.txtGet, "ref");
        click(f.cmdDone);
        EXPECT_EQ(f.lstNotes1.ListCount(), 0);
        click(f.cmdClose);
    });
    EXPECT_EQ(prompts.texts(), QStringList{"Current CodeModule is not available. Can not save reference."});
}

TEST_F(NotesWindow, UncheckedViewMirrorsIntoTheFullList)
{
    dir.write("Proj.tvd", "0,a\r\n1,b\r\n0,c\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes).answer(vb::vbYes);
    open([&] {
        f.optUnchecked.setValue(true);
        EXPECT_EQ(&f.boundList(), &f.lstNotes2);
        EXPECT_EQ(notes(f.lstNotes2), (QStringList{"a", "c"}));
        f.lstNotes2.setSelected(1, true); // check "c"
        EXPECT_TRUE(f.lstNotes1.Selected(2));
        EXPECT_EQ(notes(f.lstNotes2), (QStringList{"a", "c"})) << "stays until the view is rebuilt";
        click(f.cmdAdd);
        type(f.txtGet, "dd");
        pressKey(f.txtGet, Qt::Key_Return);
        f.lstNotes2.SetFocus(); // a click into the list ends the Add loop
        f.lstNotes2.setListIndex(2);
        f.txtGet.SetFocus();
        f.txtGet.setText("d2");
        pressKey(f.txtGet, Qt::Key_Return);
        EXPECT_EQ(notes(f.lstNotes1), (QStringList{"a", "b", "c", "d2"})) << "only the new note changed";
        f.lstNotes2.setListIndex(0);
        click(f.cmdDel); // "a"
        EXPECT_EQ(notes(f.lstNotes1), (QStringList{"b", "c", "d2"}));
        EXPECT_EQ(notes(f.lstNotes2), (QStringList{"d2"}));
        click(f.cmdDel); // the only one left
        EXPECT_EQ(f.lstNotes2.ListCount(), 0);
        EXPECT_FALSE(f.cmdDel.Enabled());
        click(f.cmdOk);
    });
    EXPECT_EQ(file(), QByteArray("1,b\r\n1,c\r\n")) << "OK in the Unchecked view saves every note";
}

TEST_F(NotesWindow, ProcedureViewFillsTheDefaultTemplateAndCloseKeepsTheFile)
{
    const QByteArray before = "0,keep\n";
    dir.write("Proj.tvd", before);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbNo);
    open([&] {
        f.optProc.setValue(true);
        EXPECT_EQ(f.txtSub.Text(), tools::defaultProcedureTemplate());
        EXPECT_TRUE(f.cmdOk.Enabled());
        EXPECT_FALSE(f.cmdDel.Enabled());
        f.optAll.setValue(true);
        EXPECT_TRUE(f.cmdDel.Enabled()) << "Delete gets its state back";
        click(f.cmdClose);
    });
    EXPECT_EQ(prompts.texts(), QStringList{"Save the changes to the project notes?"});
    EXPECT_EQ(file(), before) << "bytes of an unsaved window stay as they were";
}

TEST_F(NotesWindow, NotepadAndTemplateAreSavedAndReadBack)
{
    open([&] {
        f.optNote.setValue(true);
        f.txtNote.setText("Call Anna\r\n\r\n");
        f.optProc.setValue(true);
        f.txtSub.setText("Sub X()\r\nEnd Sub");
        click(f.cmdOk);
    });
    EXPECT_EQ(file(), QByteArray("[NotePad Section]\r\nCall Anna\r\n\r\n\r\n[Procedure Template]\r\nSub X()\r\nEnd Sub\r\n"));
    frmNote again;
    toolstest::whileShown(again, [&] { again.Display(&p->vbe, visible); }, [&] {
        EXPECT_EQ(again.txtNote.Text(), "Call Anna\r\n\r\n") << "read back as typed";
        EXPECT_EQ(again.txtSub.Text(), "Sub X()\r\nEnd Sub");
        click(again.cmdClose);
    });
}

TEST_F(NotesWindow, FailedSaveKeepsTheWindowOpenAndSaysWhy)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK).answer(vb::vbNo);
    open([&] {
        f.txtGet.setText(QStringLiteral("snowman \u2603"));
        pressKey(f.txtGet, Qt::Key_Return);
        click(f.cmdOk);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(notes(f.lstNotes1), QStringList{QStringLiteral("snowman \u2603")});
        click(f.cmdClose);
    });
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_TRUE(prompts.records().at(0).text.contains(QStringLiteral("\u2603")));
    EXPECT_FALSE(dir.exists("Proj.tvd"));
}

TEST_F(NotesWindow, CopyPutsEachShownNoteOnALine)
{
    dir.write("Proj.tvd", "0,a\r\n1,b\r\n");
    open([&] {
        click(f.cmdCopy);
        click(f.cmdClose);
    });
    EXPECT_EQ(vb::Clipboard::GetText(), "a\r\nb\r\n");
}

TEST_F(NotesWindow, PrintBreaksPages)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists here";
    QByteArray many;
    for (int i = 1; i <= 150; ++i)
        many += "0,note " + QByteArray::number(i) + "\r\n";
    dir.write("Proj.tvd", many);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open([&] {
        click(f.cmdPrint);
        click(f.cmdClose);
    });
    ASSERT_EQ(prompts.records().size(), 1);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString pdf = QDir(documents).filePath(QStringLiteral("Project Tasks Notes.pdf"));
    EXPECT_TRUE(prompts.records().at(0).text.contains(pdf));
    EXPECT_GE(testsupport::pdfPageCount(pdf), 3);
    QFile::remove(pdf);
}

// A notes file as many editors write it, beginning with a UTF-8 byte-order
// mark: its first note is listed (no line is named as no note), and OK writes
// the mark back with the one change made. The title names the project file.
TEST_F(NotesWindow, AByteOrderMarkKeepsTheFirstNoteAndIsWrittenBack)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray text = "0,first note\r\n0,second\r\n[NotePad Section]\r\npad\r\n";
    dir.write("Proj.tvd", mark + text);
    testsupport::ScriptedPrompts noQuestion;
    open([&] {
        EXPECT_EQ(f.Caption(), "Project Tasks Notes - Proj.VBP");
        EXPECT_EQ(notes(f.lstNotes1), (QStringList{"first note", "second"}));
        EXPECT_EQ(f.txtGet.Text(), "first note") << "the first note selected";
        f.lstNotes1.setSelected(1, true);
        click(f.cmdOk);
    });
    EXPECT_EQ(noQuestion.texts(), QStringList());
    EXPECT_EQ(file(), mark + QByteArray(text).replace("0,second", "1,second"));
}

TEST_F(NotesWindow, LinesThatAreNoNotesAreKeptAndNamedOnce)
{
    const QByteArray binary = QByteArray("\x80\x81\x8d\x9f\xa0\xc4\xdf\xe9\xff", 9);
    dir.write("Proj.tvd", QByteArray("0,first note\r\ntyped without comma\r\n,starts with a comma\r\n1,done note\r\n") +
                              binary + "\r\n[NotePad Section]\r\npad text\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK).answer(vb::vbYes);
    open([&] {
        EXPECT_EQ(notes(f.lstNotes1), (QStringList{"first note", "done note"}));
        click(f.cmdAdd);
        type(f.txtGet, "new note");
        pressKey(f.txtGet, Qt::Key_Return);
        f.lstNotes1.setListIndex(0);
        click(f.cmdDel); // "first note"
        click(f.cmdOk);
    });
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts().at(0).contains("3 lines")) << prompts.texts().at(0).toStdString();
    EXPECT_EQ(prompts.records().at(0).buttons & 0x70, vb::vbInformation);
    EXPECT_EQ(file(), QByteArray("typed without comma\r\n,starts with a comma\r\n1,done note\r\n") + binary +
                          "\r\n0,new note\r\n[NotePad Section]\r\npad text\r\n");
}

TEST_F(NotesWindow, BackFromATextViewTheHintFitsTheList)
{
    dir.write("Proj.tvd", "0,one\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbNo); // the template view filled the default template
    open([&] {
        f.optNote.setValue(true);
        EXPECT_EQ(f.lblHint.Caption(), "Type information you need into the NotePad");
        f.optAll.setValue(true);
        EXPECT_EQ(f.lblHint.Caption(), "") << "idle";
        click(f.cmdAdd);
        f.optProc.setValue(true);
        f.optAll.setValue(true);
        EXPECT_EQ(f.lblHint.Caption(), "Input text and press \"Done\" button or \"Enter\"") << "the Add begun before";
        click(f.cmdClose);
    });
}

// A hand-written line with a comma is no note: it is not listed, it is named
// in the one message, and OK writes it back as it stood.
TEST_F(NotesWindow, HandWrittenLinesWithACommaAreNoNotes)
{
    const QByteArray hand = "TODO, fix this\r\n0,real note\r\nSee also: a, b and c\r\n12,twelve\r\n";
    dir.write("Proj.tvd", hand);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open([&] {
        EXPECT_EQ(notes(f.lstNotes1), QStringList{"real note"});
        f.lstNotes1.setSelected(0, true);
        click(f.cmdOk);
    });
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).contains("3 lines")) << prompts.texts().at(0).toStdString();
    EXPECT_EQ(file(), QByteArray(hand).replace("0,real note", "1,real note"));
}

// OK takes a note still in the input box, as Close's Yes does.
TEST_F(NotesWindow, OkTakesTheNoteStillBeingTyped)
{
    struct Case { const char *what; std::function<void(frmNote &)> act; QByteArray file; };
    const Case cases[] = {
        {"a new note after a check mark",
         [](frmNote &w) {
             w.lstNotes1.setSelected(0, true);
             click(w.cmdAdd);
             type(w.txtGet, "typed then OK");
         },
         "1,one\r\n0,two\r\n0,typed then OK\r\n"},
        {"an edit of the selected note",
         [](frmNote &w) {
             w.lstNotes1.setListIndex(1);
             w.txtGet.SetFocus(); // starts the edit
             w.txtGet.setText("two edited");
         },
         "0,one\r\n0,two edited\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Proj.tvd", "0,one\r\n0,two\r\n");
        testsupport::ScriptedPrompts noQuestion;
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            c.act(window);
            click(window.cmdOk);
            if (window.isLoaded()) {
                ADD_FAILURE() << "OK left the window open";
                testsupport::ScriptedPrompts drop;
                drop.answer(vb::vbNo);
                click(window.cmdClose);
            }
        });
        EXPECT_FALSE(window.isLoaded());
        EXPECT_EQ(file(), c.file);
    }
}

// A notepad line that reads as the template marker is refused by name, shown
// selected, and nothing is written; once changed, the notepad comes back as
// typed and no line of it reaches the procedure template.
TEST_F(NotesWindow, NotepadLineThatReadsAsTheMarkerIsRefused)
{
    const QString pad = "pad\r\n[Procedure Template]\r\nafter the marker\r\nlast line\r\n\r\n";
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open([&] {
        f.optNote.setValue(true);
        f.txtNote.setText(pad);
        f.optAll.setValue(true);
        click(f.cmdOk);
        ASSERT_TRUE(f.isLoaded()) << "not saved";
        EXPECT_TRUE(f.optNote.Value() && f.txtNote.Visible()) << "the notepad is shown";
        EXPECT_EQ(f.txtNote.SelStart(), 5);
        EXPECT_EQ(f.txtNote.SelLength(), 20) << "the line is selected";
        EXPECT_EQ(QApplication::focusWidget(), f.txtNote.widget()) << "Return on OK would only refuse again";
        EXPECT_FALSE(dir.exists("Proj.tvd"));
        f.txtNote.setText(QString(pad).replace("[Procedure Template]", "[Procedure Template] of Module1"));
        click(f.cmdOk);
    });
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).startsWith("The notepad line \"[Procedure Template]\" would be read back"))
        << prompts.texts().at(0).toStdString();
    EXPECT_EQ(tools::readProcedureTemplate(dir.file("Proj.tvd")), "");
    frmNote again;
    toolstest::whileShown(again, [&] { again.Display(&p->vbe, visible); }, [&] {
        EXPECT_EQ(again.txtNote.Text(), QString(pad).replace("[Procedure Template]", "[Procedure Template] of Module1"));
        EXPECT_EQ(again.txtSub.Text(), "");
        click(again.cmdClose);
    });
}

// The notes file changed by another program while the window is open: lines
// it added among the notes are kept where they stand; any other change is
// named and written over only after Overwrite.
TEST_F(NotesWindow, AnotherProgramsChangesAreKeptOrAskedAbout)
{
    const QByteArray read = "0,one\r\n1,two\r\n[NotePad Section]\r\npad\r\n";
    struct Case {
        const char *what;
        QByteArray changed;
        QList<int> answers; // the question's answer, then Close's
        QByteArray want;
        const char *named; // in the question; "" for none
    };
    const Case cases[] = {
        {"a note put first is kept", "0,other program note\r\n" + read, {},
         "0,other program note\r\n0,one\r\n1,two\r\n0,mine\r\n[NotePad Section]\r\npad\r\n", ""},
        {"a note added between is kept", "0,one\r\n0,between\r\n1,two\r\n[NotePad Section]\r\npad\r\n", {},
         "0,one\r\n0,between\r\n1,two\r\n0,mine\r\n[NotePad Section]\r\npad\r\n", ""},
        {"a note taken away, Cancel", "0,one\r\n[NotePad Section]\r\npad\r\n", {vb::vbCancel, vb::vbNo},
         "0,one\r\n[NotePad Section]\r\npad\r\n", "1,two"},
        {"a note taken away, Overwrite", "0,one\r\n[NotePad Section]\r\npad\r\n", {vb::vbOK},
         "0,one\r\n1,two\r\n0,mine\r\n[NotePad Section]\r\npad\r\n", "1,two"},
        {"the notepad changed, Cancel", "0,one\r\n1,two\r\n[NotePad Section]\r\ntheir pad\r\n", {vb::vbCancel, vb::vbNo},
         "0,one\r\n1,two\r\n[NotePad Section]\r\ntheir pad\r\n", "their pad"},
        {"a note taken away and one added, Overwrite", "0,one\r\n0,external added\r\n[NotePad Section]\r\npad\r\n",
         {vb::vbOK}, "0,one\r\n0,external added\r\n1,two\r\n0,mine\r\n[NotePad Section]\r\npad\r\n", "1,two"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Proj.tvd", read);
        testsupport::ScriptedPrompts prompts;
        for (int answer : c.answers)
            prompts.answer(answer);
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            dir.write("Proj.tvd", c.changed);
            click(window.cmdAdd);
            type(window.txtGet, "mine");
            click(window.cmdOk);
            if (window.isLoaded())
                click(window.cmdClose);
        });
        EXPECT_EQ(file(), c.want);
        if (*c.named) {
            ASSERT_FALSE(prompts.texts().isEmpty());
            EXPECT_TRUE(prompts.texts().at(0).contains("changed by another program")) << prompts.texts().at(0).toStdString();
            EXPECT_TRUE(prompts.texts().at(0).contains(QLatin1String("    ") + c.named));
        } else {
            EXPECT_EQ(prompts.texts(), QStringList());
        }
    }
}

// A notes file that is a link out of the project's folders is neither read
// nor written: when the window opens, and when it became one meanwhile.
TEST_F(NotesWindow, NotesFileLinkingOutOfTheProjectIsRefused)
{
    testsupport::TempDir outside;
    const QByteArray theirs = "0,outside note\r\n";
    const QString path = dir.file("Proj.tvd");
    for (const bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "made a link while open" : "a link when opened");
        QFile::remove(path);
        outside.write("other.tvd", theirs);
        if (!meanwhile)
            ASSERT_TRUE(QFile::link(outside.file("other.tvd"), path));
        testsupport::ScriptedPrompts prompts;
        if (!meanwhile) {
            prompts.answer(vb::vbOK); // the refusal when the window opens
        }
        prompts.answer(vb::vbOK).answer(vb::vbNo);
        frmNote window;
        toolstest::whileShown(window, [&] { window.Display(&p->vbe, visible); }, [&] {
            if (meanwhile)
                ASSERT_TRUE(QFile::link(outside.file("other.tvd"), path));
            EXPECT_EQ(window.lstNotes1.ListCount(), 0);
            type(window.txtGet, "new");
            pressKey(window.txtGet, Qt::Key_Return);
            click(window.cmdOk);
            EXPECT_TRUE(window.isLoaded()) << "OK refuses to write through the link";
            click(window.cmdClose);
        });
        EXPECT_EQ(outside.read("other.tvd"), theirs);
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        const QStringList texts = prompts.texts();
        ASSERT_FALSE(texts.isEmpty());
        const QString refusal = meanwhile ? texts.at(0) : texts.at(1);
        EXPECT_TRUE(refusal.contains(outside.file("other.tvd"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains("outside the project's folders")) << refusal.toStdString();
    }
}

namespace {

// The window opens with the focus where the user goes on: in the list, its
// current item framed, or in the box for a first note.
TEST_F(NotesWindow, OpensWithTheFocusInTheListItsFirstNoteFramed)
{
    dir.write("Proj.tvd", "0,one\r\n1,two\r\n");
    bool inList = false;
    int current = -2;
    open([&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window()));
        inList = f.lstNotes1.ownsWidget(QApplication::focusWidget());
        current = f.lstNotes1.ListIndex();
        f.cmdClose.setValue(true);
    });
    EXPECT_TRUE(inList);
    EXPECT_EQ(current, 0);
}

TEST_F(NotesWindow, OpensWithTheFocusInTheBoxForAFirstNote)
{
    bool inBox = false;
    open([&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window()));
        inBox = f.txtGet.ownsWidget(QApplication::focusWidget());
        f.cmdClose.setValue(true);
    });
    EXPECT_TRUE(inBox);
}

} // namespace
