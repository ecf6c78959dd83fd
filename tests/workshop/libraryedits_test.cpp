// The workshop's library edits as a user meets them: the Save button on an
// item, a search without hits, a tree that keeps its open entries across
// edits, and a library file that cannot be read.
#include "workshopfixture.h"

#include <workshop/treefolds.h>

#include <workshop/frmmwopt.h>

#include <controls/codesurface.h>
#include <controls/codeview.h>
#include <controls/markup.h>
#include <runtime/textfile.h>
#include <qtprinters.h>
#include <scriptedprompts.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <variant>

using workshop::TitleEntry;

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString crlf(const QStringList &lines)
{
    return lines.join(CrLf) + CrLf;
}

const QStringList Library = {
    "+Tools", "++Make form{MAKE}!", "++Notes{NOTES}", "+Forms", "++Dialog{DLG}!", "+Other{OTHER}", "",
    "{MAKE}", "CODE{", "made", "}",
    "{NOTES}", "notes text",
    "{DLG}", "dialog text",
    "{OTHER}", "other text"};

class LibraryEdits : public workshoptest::WorkshopWindowTest {
protected:
    void SetUp() override { openLibrary(crlf(Library).toLatin1()); }

    QString library() const { return QString::fromLatin1(dir.read("LibCode.txt")); }
    int lineOf(const QString &caption)
    {
        for (int i = 1; i <= f->ucTit.ListCount(); ++i)
            if (f->ucTit.List(i).startsWith(caption))
                return i;
        ADD_FAILURE() << "no tree line " << caption.toStdString();
        return 0;
    }
    void choose(const QString &caption) { f->ucTit.SetStrPos(lineOf(caption)); }
    static void click(controls::TvButton &b)
    {
        QTest::mousePress(b.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(b.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    }
    bool shown(const QString &caption)
    {
        const int line = lineOf(caption);
        return !controls::isHiddenAttr(f->ucTit.view()->lineAttribute(line));
    }
    // A click on the node box of a top-level entry, as the user opens it.
    void openNode(const QString &caption)
    {
        controls::CodeView *view = f->ucTit.view();
        const QFontMetricsF fm(view->surface()->font());
        const int x = view->gutterWidth() + int(fm.horizontalAdvance(QString(7, u' '))) + 4;
        const int row = lineOf(caption) - view->topLine() + 1;
        const QPoint at(x, (row - 1) * view->rowHeight() + view->rowHeight() / 2);
        QTest::mouseClick(view->surface(), Qt::LeftButton, {}, at);
        ASSERT_FALSE(controls::isHiddenAttr(view->lineAttribute(lineOf(caption) + 1))) << "opened";
    }
};

} // namespace

TEST_F(LibraryEdits, DeletesTheLastItemOfALibrary)
{
    dir.write("LibCode.txt", crlf({"+Only{ONLY}!", "", "{ONLY}", "EXEC{", "}"}).toLatin1());
    f->Unload();
    f->Display(nullptr);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    choose("Only");
    f->ucTit_QuickReminder(4);
    EXPECT_EQ(prompts.texts(), QStringList{"Do you realy want to delete the Item?"});
    EXPECT_EQ(library(), "\r\n");
    EXPECT_EQ(f->ucTit.ListCount(), 1) << "the fixed entry alone";
}

TEST_F(LibraryEdits, SaveButtonWritesTheItemAndTheEditorStays)
{
    choose("Other");
    f->ucTit_QuickReminder(2);
    ASSERT_TRUE(f->inEditMode());
    f->txtEdit.setText(f->txtEdit.Text().replace("other text", "saved once"));
    QTest::mouseClick(f->cmdgSave.widget(), Qt::LeftButton);
    QStringList expected = Library;
    expected.replace(expected.indexOf("other text"), "saved once");
    EXPECT_EQ(library(), crlf(expected));
    EXPECT_TRUE(f->inEditMode());
    EXPECT_FALSE(f->isModified());
    f->txtEdit.setText(f->txtEdit.Text().replace("saved once", "saved twice\r\ntwo lines"));
    QTest::mouseClick(f->cmdgSave.widget(), Qt::LeftButton);
    expected.replace(expected.indexOf("saved once"), "saved twice");
    expected.insert(expected.indexOf("saved twice") + 1, "two lines");
    EXPECT_EQ(library(), crlf(expected)) << "the second save replaces the first";
    testsupport::ScriptedPrompts noQuestion;
    QTest::mousePress(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(f->inEditMode()) << "nothing left to save: no question";
}

TEST_F(LibraryEdits, SearchWithoutHitsSaysSoAndKeepsTheTree)
{
    f->txtSearch.setText("dialog");
    QTest::keyClick(f->txtSearch.widget(), Qt::Key_Return);
    ASSERT_EQ(f->ucTit.ListCount(), 1);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f->txtSearch.setText(" nowhere ");
    QTest::keyClick(f->txtSearch.widget(), Qt::Key_Return);
    EXPECT_EQ(prompts.texts(), QStringList{"No item holds \"nowhere\"."});
    EXPECT_EQ(f->ucTit.ListCount(), 1) << "the tree stays as it was";
}

TEST_F(LibraryEdits, EditsKeepTheOpenEntriesAndTheCurrentOne)
{
    openNode("Tools");
    openNode("Forms");
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("Notes renamed");
    choose("Notes");
    f->ucTit_QuickReminder(6);
    EXPECT_TRUE(f->ucTit.List(f->ucTit.ListIndex()).startsWith("Notes renamed")) << "Rename";
    EXPECT_TRUE(shown("Make form") && shown("Dialog"));

    prompts.answer(vb::vbYes);
    choose("Make form");
    f->ucTit_QuickReminder(4);
    EXPECT_FALSE(library().contains("MAKE")) << "Delete";
    EXPECT_TRUE(shown("Notes renamed") && shown("Dialog"));
    EXPECT_TRUE(f->ucTit.List(f->ucTit.ListIndex()).startsWith("Notes renamed"))
        << "the line that took the deleted entry's place";

    choose("Dialog");
    QTimer::singleShot(0, [&] {
        workshop::frmMWOpt &o = f->mwOpt;
        QTest::keyClicks(o.txtName.widget(), "added");
        o.txtCap.setText("Added");
        QTest::mouseClick(o.cmdOk.widget(), Qt::LeftButton);
    });
    f->ucTit_QuickReminder(3);
    EXPECT_TRUE(library().contains("{ADDED}")) << "Add";
    EXPECT_TRUE(shown("Added") && shown("Dialog") && shown("Notes renamed"));
    EXPECT_TRUE(f->ucTit.List(f->ucTit.ListIndex()).startsWith("Dialog"));
}

TEST(TreeFolds, KeptAcrossAReload)
{
    const TitleEntry fixed{"     Using QBColor function", 33, false};
    const auto e = [](const char *text, int level, bool hidden) { return TitleEntry{text, level, hidden}; };
    const QList<TitleEntry> shown = {fixed,           e("Tools", 34, false), e("Make", 35, false),
                                     e("Deep", 36, true), e("Notes", 35, false), e("Forms", 34, false),
                                     e("Dialog", 35, true)};
    const workshop::TreeFolds folds = workshop::treeFoldsOf(shown, 5);
    EXPECT_EQ(folds.open, (QSet<QString>{"Tools"}));
    EXPECT_EQ(folds.current, "Tools\nNotes");

    struct Case {
        const char *what;
        QList<TitleEntry> loaded; // as a full load gives them: deeper entries hidden
        QList<bool> hidden;
        int current;
    };
    const Case cases[] = {
        {"the same tree",
         {fixed, e("Tools", 34, false), e("Make", 35, true), e("Deep", 36, true), e("Notes", 35, true),
          e("Forms", 34, false), e("Dialog", 35, true)},
         {false, false, false, true, false, false, true}, 5},
        {"an entry deleted above the current one",
         {fixed, e("Tools", 34, false), e("Notes", 35, true), e("Forms", 34, false), e("Dialog", 35, true)},
         {false, false, false, false, true}, 3},
        {"the current entry deleted: the line that took its place",
         {fixed, e("Tools", 34, false), e("Make", 35, true), e("Deep", 36, true), e("Forms", 34, false)},
         {false, false, false, true, false}, 5},
        {"the current entry deleted at the end: the shown line above",
         {fixed, e("Tools", 34, false), e("Make", 35, true), e("Deep", 36, true)},
         {false, false, false, true}, 3},
        {"the same caption under another heading stays closed",
         {fixed, e("Forms", 34, false), e("Notes", 35, true), e("Tools", 34, false), e("Notes", 35, true)},
         {false, false, true, false, false}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<TitleEntry> entries = c.loaded;
        EXPECT_EQ(workshop::applyTreeFolds(entries, folds), c.current);
        QList<bool> hidden;
        for (const TitleEntry &entry : entries)
            hidden << entry.hidden;
        EXPECT_EQ(hidden, c.hidden);
    }

    // From a tree a search had narrowed: the entry is found by its text and
    // its parents open to show it.
    const workshop::TreeFolds narrowed = workshop::treeFoldsOf({e("Dialog", 34, false)}, 1);
    QList<TitleEntry> full = {fixed, e("Forms", 34, false), e("Dialog", 35, true), e("Tools", 34, false),
                              e("Make", 35, true)};
    EXPECT_EQ(workshop::applyTreeFolds(full, narrowed), 3);
    EXPECT_FALSE(full[2].hidden);
    EXPECT_TRUE(full[4].hidden);
}

// A library file that exists but cannot be read is never written over: the
// window says why at the load, and every command that rewrites it says so
// again and changes nothing.
TEST_F(LibraryEdits, UnreadableLibraryIsNeverWrittenOver)
{
    {
        QFile file(dir.file("LibCode.txt"));
        ASSERT_TRUE(file.resize(vb::kMaxReadSize + 1)); // sparse: its lines stay at its start
    }
    const QFileInfo before(dir.file("LibCode.txt"));
    const QString message = "The wizard library cannot be read; it is left as it is.";
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f->Unload();
    f->Display(nullptr);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith(message));
    EXPECT_TRUE(prompts.texts().first().contains("it is larger than 64 MB"));
    EXPECT_EQ(f->ucTit.ListCount(), 1) << "the fixed entry alone";

    f->ucTit.SetStrPos(1);
    struct Case {
        const char *what;
        int code;
        QList<int> answers; // before the message
    };
    const Case cases[] = {
        {"the whole library", 0, {}},
        {"Add New Item", 3, {}},
        {"Delete selected Item", 4, {vb::vbYes}},
        {"Rename Item", 6, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int answer : c.answers)
            prompts.answer(answer);
        prompts.answer(vb::vbOK);
        const qsizetype shownBefore = prompts.texts().size();
        f->ucTit_QuickReminder(c.code);
        ASSERT_EQ(prompts.texts().size(), shownBefore + 1 + c.answers.size());
        EXPECT_TRUE(prompts.texts().last().startsWith(message)) << prompts.texts().last().toStdString();
        const QFileInfo after(dir.file("LibCode.txt"));
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(after.lastModified(), before.lastModified());
    }
    EXPECT_EQ(prompts.pending(), 0);
}

// Another program (an editor, a version-control checkout) writes the library
// while an item is open in the editor: saving the item keeps what it wrote,
// twice in a row, and the tree shows its index lines.
TEST_F(LibraryEdits, SavingAnItemKeepsWhatAnotherProgramWroteMeanwhile)
{
    choose("Other");
    f->ucTit_QuickReminder(2);
    ASSERT_EQ(f->txtEdit.Text(), "other text\r\n");
    QStringList outside = Library;
    outside.replace(outside.indexOf("+Forms"), "+Form tools");
    outside.insert(outside.indexOf("notes text") + 1, "more notes");
    dir.write("LibCode.txt", crlf(outside).toLatin1());
    f->txtEdit.setText("edited once\r\n");
    QTest::mouseClick(f->cmdgSave.widget(), Qt::LeftButton);
    QStringList expected = outside;
    expected.replace(expected.indexOf("other text"), "edited once");
    EXPECT_EQ(library(), crlf(expected));
    EXPECT_TRUE(f->ucTit.List(lineOf("Form tools")).startsWith("Form tools"));

    outside = expected;
    outside.insert(outside.indexOf("dialog text"), "  dialog first");
    dir.write("LibCode.txt", crlf(outside).toLatin1());
    f->txtEdit.setText("edited twice\r\nand more\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    QTest::mousePress(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(prompts.texts(), QStringList{"Save changes?"});
    expected = outside;
    expected.replace(expected.indexOf("edited once"), "edited twice");
    expected.insert(expected.indexOf("edited twice") + 1, "and more");
    EXPECT_EQ(library(), crlf(expected));
    EXPECT_FALSE(f->inEditMode());
}

// The edited item itself was changed on disk: the user chooses. Cancel writes
// nothing and keeps the editor's text; Overwrite puts the item as edited in
// place of theirs and keeps what the other program changed elsewhere.
TEST_F(LibraryEdits, AnItemChangedOnDiskToo)
{
    QStringList outside = Library;
    outside.replace(outside.indexOf("other text"), "their text");
    outside.replace(outside.indexOf("+Forms"), "+Form tools");
    outside.insert(outside.indexOf("notes text") + 1, "their notes");
    QStringList overwritten = outside;
    overwritten.replace(overwritten.indexOf("their text"), "my text");
    struct Case {
        const char *what;
        int answer;
        QStringList file;
        bool editing;
    };
    const Case cases[] = {
        {"Cancel", vb::vbCancel, outside, true},
        {"Overwrite", vb::vbOK, overwritten, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("LibCode.txt", crlf(Library).toLatin1());
        f->Unload();
        f->Display(nullptr);
        choose("Other");
        f->ucTit_QuickReminder(2);
        dir.write("LibCode.txt", crlf(outside).toLatin1());
        f->txtEdit.setText("my text\r\n");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbYes).answer(c.answer);
        QTest::mousePress(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_EQ(prompts.records().size(), 2);
        EXPECT_TRUE(prompts.records()[1].text.startsWith("The wizard library was changed on disk"));
        EXPECT_EQ(prompts.records()[1].captions, QStringList({"&Overwrite", "Cancel"}));
        EXPECT_EQ(library(), crlf(c.file));
        EXPECT_EQ(f->inEditMode(), c.editing);
        if (c.editing) {
            EXPECT_EQ(f->txtEdit.Text(), "my text\r\n");
            EXPECT_TRUE(f->isModified());
        }
    }
}

namespace {

// Prompts that let another program write the library while the user types
// an answer.
class PromptsWhileWritten : public testsupport::ScriptedPrompts {
public:
    std::function<void()> meanwhile;
    QString input(const vb::Prompt &prompt) override
    {
        if (meanwhile)
            std::exchange(meanwhile, {})();
        return ScriptedPrompts::input(prompt);
    }
};

} // namespace

// Rename applies to the file as it is when the caption is given: an item
// another program added while the user typed stays, and nothing is asked.
TEST_F(LibraryEdits, RenameKeepsAnItemAddedMeanwhile)
{
    QStringList outside = Library;
    outside << "{LATE}" << "added meanwhile";
    QStringList renamed = outside;
    renamed.replace(renamed.indexOf("++Notes{NOTES}"), "++Renamed{NOTES}");
    PromptsWhileWritten prompts;
    prompts.meanwhile = [&] { dir.write("LibCode.txt", crlf(outside).toLatin1()); };
    prompts.answerInput("Renamed");
    openNode("Tools");
    choose("Notes");
    f->ucTit_QuickReminder(6);
    EXPECT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(library(), crlf(renamed));
}

// Rename refuses a caption that Add would not take (a "{" makes the rest of
// the line a key), says why and asks again; giving up changes nothing.
TEST_F(LibraryEdits, RenameRefusesWhatAddRefuses)
{
    dir.write("LibCode.txt", crlf(QStringList(Library).replaceInStrings("++Notes{NOTES}", "++Notes[ICON=n.ico]{NOTES}"))
                                 .toLatin1());
    f->Unload();
    f->Display(nullptr);
    const QByteArray before = dir.read("LibCode.txt");
    const QString refused = "A caption may not hold any of these characters:\r\n!{}()#':<>%|+[]&^~`";
    struct Case {
        const char *what;
        QStringList answers;
        QString line; // the index line afterwards; "" for the file unchanged
    };
    const Case cases[] = {
        {"a brace, then given up", {"For {x} loop", ""}, ""},
        {"a plus, then given up", {"Notes+more", ""}, ""},
        {"a brace, then a caption without it", {"For {x} loop", "For x loop[ICON=n.ico]"},
         "++For x loop[ICON=n.ico]{NOTES}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("LibCode.txt", before);
        testsupport::ScriptedPrompts prompts;
        prompts.answerInput(c.answers[0]).answer(vb::vbOK).answerInput(c.answers[1]);
        if (!shown("Notes"))
            openNode("Tools");
        choose("Notes");
        f->ucTit_QuickReminder(6);
        ASSERT_EQ(prompts.records().size(), 3);
        EXPECT_EQ(prompts.records()[1].text, refused);
        EXPECT_EQ(prompts.records()[2].defaultText, c.answers[0]) << "the answer to mend";
        if (c.line.isEmpty())
            EXPECT_EQ(dir.read("LibCode.txt"), before);
        else
            EXPECT_EQ(dir.read("LibCode.txt"), QByteArray(before).replace("++Notes[ICON=n.ico]{NOTES}", c.line.toLatin1()));
    }
}

// Maximised or resized, the panes fill the window; the editor too.
TEST_F(LibraryEdits, PanesFollowTheWindowSize)
{
    f->Move(0, 0, 20000 + 120, 14000 + 405);
    QApplication::processEvents();
    EXPECT_NEAR(f->ucTit.Width(), 20000 - 300, 15);
    EXPECT_NEAR(f->ucCode.Width(), 20000 - 300, 15);
    EXPECT_GT(f->ScaleHeight(), 13000);
    // The code view keeps whole rows: its bottom lies within a row of the margin.
    const auto nearBottom = [&] {
        const double gap = f->ScaleHeight() - (f->ucCode.Top() + f->ucCode.Height());
        return gap >= 90 - 15 && gap <= 90 + 400;
    };
    EXPECT_TRUE(nearBottom());
    EXPECT_NEAR(f->cmdCancel.Left() + f->cmdCancel.Width(), 20000 - 120, 15) << "Close stays at the right";
    f->ucTit_QuickReminder(1); // Develop New Script
    ASSERT_TRUE(f->inEditMode());
    f->Move(0, 0, 15000 + 120, 12000 + 405);
    QApplication::processEvents();
    EXPECT_NEAR(f->txtEdit.Width(), 15000 - 300, 15);
    EXPECT_NEAR(f->txtEdit.Height(), f->ucTit.Height() + f->ucCode.Height(), 15) << "the editor covers both panes";
    EXPECT_TRUE(nearBottom());
    testsupport::ScriptedPrompts none;
    QTest::mousePress(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
}

// A library cut short (the end of one item and the items after it lost) is
// named once when the window opens, item by item; the tree still lists what
// it can, and nothing is written.
TEST_F(LibraryEdits, DamagedLibraryIsNamedOnceWhenOpened)
{
    const QByteArray cut = crlf(Library.mid(0, Library.indexOf("made") + 1)).toLatin1();
    dir.write("LibCode.txt", cut);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f->Unload();
    f->Display(nullptr);
    ASSERT_EQ(prompts.texts().size(), 1);
    const QString message = prompts.texts().first();
    EXPECT_EQ(prompts.records().first().buttons & 0x70, vb::vbExclamation);
    for (const char *named : {"Notes {NOTES}", "Dialog {DLG}", "Other {OTHER}"})
        EXPECT_TRUE(message.contains(QStringLiteral("    ") + named)) << named << "\n" << message.toStdString();
    EXPECT_TRUE(message.contains("Cut short (a block without its closing \"}\"):\r\n    Make form {MAKE}"))
        << message.toStdString();
    EXPECT_EQ(f->ucTit.ListCount(), 7) << "every entry listed";
    click(f->cmdTitle); // Refresh
    f->Display(nullptr); // shown again while open
    EXPECT_EQ(prompts.texts().size(), 1) << "said once";
    EXPECT_EQ(dir.read("LibCode.txt"), cut);
}

// A library that is no library at all (64 KB of random bytes; text without an
// index line) is named as damage once when the window opens, and left as it is.
TEST_F(LibraryEdits, ALibraryOfNoTextIsNamedAsDamage)
{
    QByteArray random(64 * 1024, '\0');
    quint32 seed = 64;
    for (char &byte : random) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    struct Case { const char *what; QByteArray file; QStringList named; };
    const Case cases[] = {
        {"random bytes", random, {"is damaged", "control characters (NUL and the like): it is binary data, not text"}},
        {"text without an index", "{OTHER}\r\nother text\r\n", {"is damaged", "it has no index"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("LibCode.txt", c.file);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        f->Unload();
        f->Display(nullptr);
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_EQ(prompts.records().first().buttons & 0x70, vb::vbExclamation);
        for (const QString &named : c.named)
            EXPECT_TRUE(prompts.texts().first().contains(named)) << prompts.texts().first().toStdString();
        click(f->cmdTitle); // Refresh
        f->Display(nullptr);
        EXPECT_EQ(prompts.texts().size(), 1) << "said once";
        EXPECT_EQ(dir.read("LibCode.txt"), c.file);
    }
}

// An item into which another program wrote 2,000 random bytes, NULs among
// them, in a library of some 12,000 characters: named as damage once when the
// window opens, the file left as it is.
TEST_F(LibraryEdits, AnItemOfBinaryDataIsNamedOnce)
{
    QByteArray random(2000, '\0');
    quint32 seed = 7;
    for (char &byte : random) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    random.replace('{', '(');
    const QByteArray file = crlf(Library)
                                .toLatin1()
                                .replace("notes text", QByteArray("notes " + random + " text"))
                                .replace("other text\r\n", QByteArray("other text\r\n").repeated(1000));
    dir.write("LibCode.txt", file);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f->Unload();
    f->Display(nullptr);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.records().first().buttons & 0x70, vb::vbExclamation);
    const QString message = prompts.texts().first();
    EXPECT_TRUE(message.contains("Holding binary data, not text")) << message.toStdString();
    EXPECT_TRUE(message.contains("    Notes {NOTES} (")) << message.toStdString();
    EXPECT_FALSE(message.contains("{OTHER}")) << "the items of text are not named";
    click(f->cmdTitle); // Refresh
    f->Display(nullptr);
    EXPECT_EQ(prompts.texts().size(), 1) << "said once";
    EXPECT_EQ(dir.read("LibCode.txt"), file);
}

// An item saved into a library whose lines end in LF, from the start or since
// another program converted it, goes in with LF too; so does a rename. A
// conversion that reached the edited item is a change of it: asked about.
TEST_F(LibraryEdits, EditsTakeTheLineEndsTheFileHasNow)
{
    const QByteArray lf = crlf(Library).toLatin1().replace("\r\n", "\n");
    struct Case { const char *what; QByteArray atLoad; bool asked; };
    const Case cases[] = {
        {"LF from the start", lf, false},
        {"converted to LF while the item was open", crlf(Library).toLatin1(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("LibCode.txt", c.atLoad);
        f->Unload();
        f->Display(nullptr);
        choose("Other");
        f->ucTit_QuickReminder(2);
        dir.write("LibCode.txt", lf);
        f->txtEdit.setText("my text\r\nsecond line\r\n");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbYes); // Save changes?
        if (c.asked)
            prompts.answer(vb::vbOK); // Overwrite
        click(f->cmdCancel);
        ASSERT_EQ(prompts.texts().size(), c.asked ? 2 : 1);
        EXPECT_EQ(prompts.texts().at(0), "Save changes?");
        if (c.asked)
            EXPECT_TRUE(prompts.texts().at(1).contains("the item you edited included")) << prompts.texts().at(1).toStdString();
        EXPECT_EQ(dir.read("LibCode.txt"), QByteArray(lf).replace("other text\n", "my text\nsecond line\n"));
    }
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("Renamed");
    choose("Other");
    f->ucTit_QuickReminder(6);
    EXPECT_EQ(dir.read("LibCode.txt"),
              QByteArray(lf).replace("other text\n", "my text\nsecond line\n").replace("+Other{", "+Renamed{"));
}

// Another program turns the library to LF, or puts a byte-order mark into the
// edited item, while the item is edited: Save asks before it writes the
// item's untouched lines back as they were read (Cancel leaves the file as
// that program made it). A byte-order mark put before the whole file changes
// no item: the edit goes in, the mark stays.
TEST_F(LibraryEdits, LineEndsOrAMarkChangedInTheEditedItemAreAsked)
{
    QStringList lines = Library;
    lines.replace(lines.indexOf("other text"), "other text\r\nline 2\r\nline 3\r\nline 4");
    const QByteArray read = crlf(lines).toLatin1();
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case {
        const char *what;
        QByteArray theirs;
        bool asked;
        QByteArray overwritten; // after Overwrite, or the edit put in without a question
    };
    const QByteArray lfBom = QByteArray(bom + QByteArray(read).replace("\r\n", "\n"));
    const Case cases[] = {
        {"LF and a byte-order mark", lfBom, true,
         QByteArray(lfBom).replace("{OTHER}\nother text\nline 2\nline 3\nline 4\n",
                                   "{OTHER}\nother text\r\nline 2 and more\nline 3\r\nline 4\r\n")},
        {"a byte-order mark inside the item", QByteArray(read).replace("line 3", QByteArray(bom + "line 3")), true,
         QByteArray(read).replace("line 2", "line 2 and more")},
        {"a byte-order mark before the file", bom + read, false,
         QByteArray(bom + QByteArray(read).replace("line 2", "line 2 and more"))},
    };
    for (const Case &c : cases) {
        for (const int answer : {vb::vbCancel, vb::vbOK}) {
            SCOPED_TRACE(std::string(c.what) + (answer == vb::vbOK ? ", Overwrite" : ", Cancel"));
            dir.write("LibCode.txt", read);
            f->Unload();
            f->Display(nullptr);
            choose("Other");
            f->ucTit_QuickReminder(2);
            ASSERT_EQ(f->txtEdit.Text(), "other text\r\nline 2\r\nline 3\r\nline 4\r\n");
            f->txtEdit.SetFocus();
            f->txtEdit.setSelStart(int(f->txtEdit.Text().indexOf("line 2")) + 6);
            QTest::keyClicks(f->txtEdit.widget(), " and more");
            dir.write("LibCode.txt", c.theirs);
            testsupport::ScriptedPrompts prompts;
            prompts.answer(vb::vbYes); // Save changes?
            if (c.asked)
                prompts.answer(answer);
            click(f->cmdCancel);
            ASSERT_FALSE(prompts.texts().isEmpty());
            EXPECT_EQ(prompts.texts().at(0), "Save changes?");
            if (!c.asked) {
                EXPECT_EQ(prompts.texts().size(), 1);
                EXPECT_EQ(dir.read("LibCode.txt"), c.overwritten);
                break;
            }
            ASSERT_EQ(prompts.texts().size(), 2);
            EXPECT_TRUE(prompts.texts().at(1).contains("the item you edited included")) << prompts.texts().at(1).toStdString();
            EXPECT_EQ(dir.read("LibCode.txt"), answer == vb::vbOK ? c.overwritten : c.theirs);
        }
    }
}

// Delete and Rename of an entry that another program renamed meanwhile say so,
// each naming its own command and the entry, and write nothing.
TEST_F(LibraryEdits, AnEntryRenamedElsewhereIsNotFound)
{
    openNode("Tools");
    const QByteArray renamed = crlf(Library).toLatin1().replace("++Notes{NOTES}", "++Memo{NOTES}");
    dir.write("LibCode.txt", renamed);
    struct Case { const char *what; int code; QList<int> before; const char *word; };
    const Case cases[] = {
        {"Delete", 4, {vb::vbYes}, "deletion"},
        {"Rename", 6, {}, "renaming"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScriptedPrompts prompts;
        for (int answer : c.before)
            prompts.answer(answer);
        prompts.answer(vb::vbOK);
        choose("Notes");
        f->ucTit_QuickReminder(c.code);
        ASSERT_EQ(prompts.texts().size(), c.before.size() + 1);
        const QString message = prompts.texts().last();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Item not found. Can not complete ") + c.word)) << message.toStdString();
        EXPECT_TRUE(message.contains("\"Notes\" is not in the library file as it is now")) << message.toStdString();
        EXPECT_EQ(dir.read("LibCode.txt"), renamed);
    }
}

// Refresh reads only the index; Edit Script still shows the item as the file
// holds it now, so that saving it asks nothing about changes never seen.
TEST_F(LibraryEdits, EditScriptShowsTheItemAsTheFileHoldsItNow)
{
    QStringList outside = Library;
    outside.replace(outside.indexOf("other text"), "their text");
    dir.write("LibCode.txt", crlf(outside).toLatin1());
    click(f->cmdTitle); // Refresh
    choose("Other");
    f->ucTit_QuickReminder(2);
    EXPECT_EQ(f->txtEdit.Text(), "their text\r\n");
    f->txtEdit.setText("their text\r\nand mine\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    click(f->cmdCancel);
    EXPECT_EQ(prompts.texts(), QStringList{"Save changes?"}) << "no question about a change on disk";
    outside.insert(outside.indexOf("their text") + 1, "and mine");
    EXPECT_EQ(library(), crlf(outside));
}

// An item whose lines end in a lone CR and a lone LF, as other editors leave
// them: in the script editor a line changed or typed takes the file's usual
// line end and every other line keeps its own, so Z typed and erased writes
// the file back byte for byte.
TEST_F(LibraryEdits, UntouchedLinesOfAnItemKeepTheirLineEnds)
{
    const QByteArray mixed = crlf(Library).toLatin1().replace("other text\r\n", "first\rsecond\nthird\r\n");
    struct Case {
        const char *what;
        QList<std::variant<QString, Qt::Key>> keys; // typed after "second"
        QByteArray want;
    };
    const Case cases[] = {
        {"Z typed and erased", {QString("Z"), Qt::Key_Backspace}, mixed},
        {"the line changed", {QString("X")}, QByteArray(mixed).replace("second\n", "secondX\r\n")},
        {"a line typed after it", {Qt::Key_Return, QString("new")},
         QByteArray(mixed).replace("second\n", "second\nnew\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("LibCode.txt", mixed);
        f->Unload();
        f->Display(nullptr);
        choose("Other");
        f->ucTit_QuickReminder(2);
        ASSERT_EQ(f->txtEdit.Text(), "first\rsecond\nthird\r\n");
        f->txtEdit.SetFocus();
        f->txtEdit.setSelStart(int(f->txtEdit.Text().indexOf("second")) + 6);
        for (const auto &key : c.keys) {
            if (const QString *text = std::get_if<QString>(&key))
                QTest::keyClicks(f->txtEdit.widget(), *text);
            else
                QTest::keyClick(f->txtEdit.widget(), std::get<Qt::Key>(key));
        }
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbYes);
        click(f->cmdCancel);
        EXPECT_EQ(prompts.texts(), QStringList{"Save changes?"});
        EXPECT_EQ(dir.read("LibCode.txt"), c.want);
    }
}

// An LF library that another program empties while an item is edited: after
// Overwrite the edited item goes back in with LF, as every other line.
TEST_F(LibraryEdits, AnEmptiedLfLibraryComesBackLf)
{
    const QByteArray lf = crlf(Library).toLatin1().replace("\r\n", "\n");
    dir.write("LibCode.txt", lf);
    f->Unload();
    f->Display(nullptr);
    choose("Other");
    f->ucTit_QuickReminder(2);
    ASSERT_EQ(f->txtEdit.Text(), "other text\n");
    f->txtEdit.SetFocus();
    f->txtEdit.setSelStart(int(QString("other text").size()));
    QTest::keyClicks(f->txtEdit.widget(), " and more");
    dir.write("LibCode.txt", "");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes).answer(vb::vbOK); // Save changes? Overwrite
    click(f->cmdCancel);
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts()[1].contains("empty on disk")) << prompts.texts()[1].toStdString();
    EXPECT_EQ(dir.read("LibCode.txt"), QByteArray(lf).replace("other text\n", "other text and more\n"));
}
