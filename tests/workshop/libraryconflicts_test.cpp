// The library file changed by another program while the workshop has it
// open: saving an edited item, and the item commands, write what the user
// was told, and nothing outside what they change.
#include <workshop/frmlib.h>
#include <workshop/frmmwopt.h>
#include <workshop/wizardlibrary.h>

#include <controls/tvbutton.h>
#include <runtime/app.h>
#include <runtime/sandbox.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>

namespace {

const QString CrLf = QStringLiteral("\r\n");

QByteArray crlf(const QStringList &lines)
{
    return (lines.join(CrLf) + CrLf).toLatin1();
}

const QStringList Library = {"+Tools", "++Make form{MAKE}!", "+Dialog{DLG}!", "+Other{OTHER}", "",
                             "{MAKE}", "CODE{", "made", "}",
                             "{DLG}", "dialog text",
                             "{OTHER}", "other text"};

QByteArray replaced(QByteArray bytes, const char *what, const char *with)
{
    return bytes.replace(what, with);
}

// The shown modal window's editor and its button of that caption.
QPlainTextEdit *modalEditor()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return nullptr;
    for (QPlainTextEdit *edit : modal->findChildren<QPlainTextEdit *>())
        if (edit->isVisible())
            return edit;
    return nullptr;
}

void clickModalButton(const QString &caption)
{
    QWidget *modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    for (QPushButton *button : modal->findChildren<QPushButton *>())
        if (button->text() == caption && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button " << caption.toStdString();
}

// Prompts during which another program writes the library: `meanwhile` runs
// as the prompt numbered `at` (from 1) is shown, before it is answered.
class PromptsMeanwhile : public testsupport::ScriptedPrompts {
public:
    int at = 1;
    std::function<void()> meanwhile;
    int message(const vb::Prompt &prompt) override
    {
        shown();
        return ScriptedPrompts::message(prompt);
    }
    QString input(const vb::Prompt &prompt) override
    {
        shown();
        return ScriptedPrompts::input(prompt);
    }

private:
    void shown()
    {
        if (++m_count == at && meanwhile)
            meanwhile();
    }
    int m_count = 0;
};

// The add-in folder lies in a folder of the test's own, beside another
// folder that a link may lead to.
class LibraryConflicts : public ::testing::Test {
protected:
    testsupport::TempDir root;
    vb::FileSandbox sandbox{root.path()};
    std::unique_ptr<workshop::frmLib> f;
    QString previousPath;

    void SetUp() override
    {
        previousPath = vb::App::Path();
        vb::App::setPath(root.file("addin/"));
        QDir().mkpath(root.file("addin/WorkShop"));
        QDir().mkpath(root.file("elsewhere"));
    }
    void TearDown() override
    {
        if (f && f->isLoaded())
            f->Unload();
        f.reset();
        vb::App::setPath(previousPath);
    }
    QString libraryPath() const { return root.file("addin/LibCode.txt"); }
    QByteArray library() const { return root.read("addin/LibCode.txt"); }
    void open(const QByteArray &bytes)
    {
        if (f && f->isLoaded())
            f->Unload();
        root.write("addin/LibCode.txt", bytes);
        f = std::make_unique<workshop::frmLib>();
        f->Display(nullptr);
    }
    int lineOf(const QString &caption)
    {
        for (int i = 1; i <= f->ucTit.ListCount(); ++i)
            if (f->ucTit.List(i).startsWith(caption))
                return i;
        return 0;
    }
    void choose(const QString &caption)
    {
        ASSERT_GT(lineOf(caption), 0) << caption.toStdString();
        f->ucTit.SetStrPos(lineOf(caption));
    }
    void close()
    {
        QTest::mousePress(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(f->cmdCancel.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    }
};

} // namespace

// An item is edited while another program changes the library; Close, Yes.
TEST_F(LibraryConflicts, SavingAnItemIntoAChangedLibrary)
{
    const QByteArray read = crlf(Library);
    const QByteArray mine = replaced(read, "other text", "my text");
    const QByteArray outside = "outside text\r\n";
    const QString overwriteAsRead = "Overwrite replaces the file as it is now with the library as the workshop read "
                                    "it, with your edit";
    QByteArray gone = replaced(replaced(read, "+Other{OTHER}\r\n", ""), "{OTHER}\r\nother text\r\n", "");
    gone.replace("dialog text", "their dialog");
    const QByteArray sameKeyBefore =
        replaced(replaced(read, "{DLG}\r\n", "{OTHER}\r\ntheir other\r\n{DLG}\r\n"), "+Tools\r\n", "+Theirs{OTHER}\r\n+Tools\r\n");
    struct Case {
        const char *what;
        std::function<void()> meanwhile;
        QList<int> answers; // after Yes to "Save changes?"
        QStringList said;   // in the prompt after "Save changes?"
        QByteArray want;    // LibCode.txt afterwards, read through its name
        bool editing;       // the editor stays with the text
    };
    const Case cases[] = {
        {"replaced by a link out of the add-in folder",
         [&] {
             root.write("elsewhere/LibCode.txt", outside);
             QFile::remove(libraryPath());
             QFile::link(root.file("elsewhere/LibCode.txt"), libraryPath());
         },
         {vb::vbOK},
         {"is a link to \"" + QFileInfo(root.file("elsewhere")).canonicalFilePath() + "/LibCode.txt\"",
          "outside the add-in's folder", "not written"},
         outside, true},
        {"emptied", [&] { root.write("addin/LibCode.txt", ""); }, {vb::vbOK},
         {"The wizard library is empty on disk now", overwriteAsRead}, mine, false},
        {"cut short", [&] { root.write("addin/LibCode.txt", read.left(read.indexOf("dialog"))); }, {vb::vbOK},
         {"cut short", overwriteAsRead}, mine, false},
        {"cut short, then Cancel", [&] { root.write("addin/LibCode.txt", read.left(read.indexOf("dialog"))); },
         {vb::vbCancel}, {"cut short"}, read.left(read.indexOf("dialog")), true},
        {"the item deleted, another one changed", [&] { root.write("addin/LibCode.txt", gone); }, {vb::vbOK},
         {"the item you edited, {OTHER}, is no longer in it", "adds the item again as you edited it, with its index entry"},
         replaced(replaced(gone, "+Dialog{DLG}!\r\n", "+Dialog{DLG}!\r\n+Other{OTHER}\r\n"), "their dialog\r\n",
                  "their dialog\r\n{OTHER}\r\nmy text\r\n"),
         false},
        {"an item of the same key added before it", [&] { root.write("addin/LibCode.txt", sameKeyBefore); }, {}, {},
         replaced(sameKeyBefore, "other text", "my text"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(read);
        choose("Other");
        f->ucTit_QuickReminder(2);
        ASSERT_EQ(f->txtEdit.Text(), "other text\r\n");
        c.meanwhile();
        f->txtEdit.setText("my text\r\n");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbYes);
        for (int answer : c.answers)
            prompts.answer(answer);
        close();
        ASSERT_EQ(prompts.records().size(), 1 + c.answers.size());
        for (const QString &said : c.said)
            EXPECT_TRUE(prompts.records()[1].text.contains(said)) << prompts.records()[1].text.toStdString();
        EXPECT_EQ(library(), c.want);
        EXPECT_EQ(f->inEditMode(), c.editing);
        if (c.editing)
            EXPECT_EQ(f->txtEdit.Text(), "my text\r\n");
        if (!c.editing)
            EXPECT_GT(lineOf("Other"), 0) << "the tree lists the item";
        QFile::remove(libraryPath());
    }
    EXPECT_EQ(root.read("elsewhere/LibCode.txt"), outside) << "nothing written through the link";
}

// Add, Rename and Delete change their own lines only: other items keep their
// LF and lone CR line ends, and the file its missing final line end.
TEST_F(LibraryConflicts, ItemCommandsKeepEveryOtherByte)
{
    const QByteArray mixed = "+Tools\r\n++Make form{MAKE}!\r\n+Dialog{DLG}!\r\n+Other{OTHER}\r\n\r\n"
                             "{MAKE}\r\nCODE{\r\nmade\r\n}\r\n{DLG}\ndialog\nlf lines\n{OTHER}\r\nother\rlone cr";
    struct Case {
        const char *what;
        int code;
        std::function<void(testsupport::ScriptedPrompts &)> answers;
        QByteArray want;
    };
    const Case cases[] = {
        {"rename", 6, [](auto &p) { p.answerInput("Renamed"); }, replaced(mixed, "+Other{", "+Renamed{")},
        {"delete", 4, [](auto &p) { p.answer(vb::vbYes); },
         replaced(replaced(mixed, "+Other{OTHER}\r\n", ""), "{OTHER}\r\nother\rlone cr", "")},
        {"add", 3, [](auto &) {},
         replaced(mixed, "+Other{OTHER}\r\n", "+New{NEW}!\r\n+Other{OTHER}\r\n")
             + "\r\n\r\n{NEW}\r\nEXEC{\r\nFile:new.txt\r\n}\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(mixed);
        choose("Other");
        testsupport::ScriptedPrompts prompts;
        c.answers(prompts);
        if (c.code == 3) {
            QTimer::singleShot(0, [&] {
                workshop::frmMWOpt &o = f->mwOpt;
                QTest::keyClicks(o.txtName.widget(), "new");
                o.txtCap.setText("New");
                o.optOver.setValue(true);
                QTest::mouseClick(o.cmdOk.widget(), Qt::LeftButton);
            });
        }
        f->ucTit_QuickReminder(c.code);
        EXPECT_EQ(library(), c.want);
    }
}

// Edit Script on an index entry whose item the library lacks says so and
// opens nothing.
TEST_F(LibraryConflicts, AnEntryWithoutItsItemOpensNothing)
{
    QStringList lines = Library;
    lines.insert(lines.indexOf("+Other{OTHER}"), "+Ghost{GHOST}");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK); // the damage named when the library opens
    open(crlf(lines));
    ASSERT_EQ(prompts.records().size(), 1);
    choose("Ghost");
    prompts.answer(vb::vbOK);
    f->ucTit_QuickReminder(2);
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_TRUE(prompts.records()[1].text.startsWith("\"Ghost\" has no text in the wizard library"))
        << prompts.records()[1].text.toStdString();
    EXPECT_TRUE(prompts.records()[1].text.contains("{GHOST}"));
    EXPECT_FALSE(f->inEditMode());
    EXPECT_EQ(crlf(lines), library());
}

// A new script closed with Cancel or an empty name at the name prompt goes to
// temp.txt of the WorkShop folder, the former temp.txt to temp.bak; a name
// that gives no file is refused with a message and asked again.
TEST_F(LibraryConflicts, ANewScriptClosedWithoutANameGoesToTemp)
{
    struct Case {
        const char *what;
        QStringList answers; // to the name prompt, in turn
    };
    const Case cases[] = {
        {"Cancel", {""}},
        {"blanks", {"   "}},
        {"a name that gives no file, then Cancel", {"$NOWHERE+mine.txt", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(crlf(Library));
        root.write("addin/WorkShop/temp.txt", "older script");
        root.write("addin/WorkShop/temp.bak", "oldest");
        f->ucTit_QuickReminder(1); // Develop New Script: temp.txt
        f->txtEdit.setText("CODE{\r\nunsaved\r\n}");
        testsupport::ScriptedPrompts prompts;
        for (const QString &answer : c.answers) {
            prompts.answerInput(answer);
            if (answer.startsWith('$'))
                prompts.answer(vb::vbOK);
        }
        close();
        EXPECT_EQ(prompts.pending(), 0);
        if (c.answers.size() > 1) {
            ASSERT_EQ(prompts.records().size(), 3);
            EXPECT_TRUE(prompts.records()[1].text.contains("This name does not give a file"))
                << prompts.records()[1].text.toStdString();
        }
        EXPECT_EQ(root.read("addin/WorkShop/temp.txt"), "CODE{\r\nunsaved\r\n}");
        EXPECT_EQ(root.read("addin/WorkShop/temp.bak"), "older script");
        EXPECT_FALSE(f->inEditMode());
        EXPECT_EQ(crlf(Library), library());
    }
}

// The whole-library edit: a line typed, another program changes the file, OK,
// Cancel to the question: the edit window comes back with the typed text, and
// nothing is written; OK again and Overwrite write it.
TEST_F(LibraryConflicts, WholeLibraryEditCancelGoesBackToTheTypedText)
{
    const QByteArray read = crlf(Library);
    const QByteArray theirs = replaced(read, "dialog text", "their dialog");
    open(read);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel).answer(vb::vbOK);
    QStringList shown;
    QByteArray afterCancel;
    std::function<void()> act = [&] {
        QPlainTextEdit *edit = modalEditor();
        if (!edit) {
            ADD_FAILURE() << "the edit window is not shown";
            return;
        }
        shown << edit->toPlainText();
        if (shown.size() == 1) {
            edit->moveCursor(QTextCursor::End);
            QTest::keyClicks(edit, "typed line");
            shown.last() = edit->toPlainText();
            root.write("addin/LibCode.txt", theirs);
            QTimer::singleShot(0, act);
        } else {
            afterCancel = library();
        }
        clickModalButton("OK");
    };
    QTimer::singleShot(0, act);
    f->ucTit_QuickReminder(0);
    ASSERT_EQ(shown.size(), 2) << "Cancel goes back to the edit window";
    EXPECT_EQ(shown[1], shown[0]) << "with the text as typed";
    EXPECT_TRUE(shown[0].endsWith("other text\ntyped line"));
    EXPECT_EQ(afterCancel, theirs) << "Cancel writes nothing";
    ASSERT_EQ(prompts.records().size(), 2);
    for (const auto &record : prompts.records())
        EXPECT_TRUE(record.text.contains("changed on disk")) << record.text.toStdString();
    EXPECT_EQ(library(), read + "typed line");
    EXPECT_GT(lineOf("Other"), 0);
}

namespace {

const QStringList WithCommon = Library + QStringList{"{COMMON}", "$COMPANY=Acme", "}"};

// Fills the item options dialog once it shows: name "new", caption "New",
// over the entry; `meanwhile` runs before OK.
void addThroughTheDialog(workshop::frmLib &f, const std::function<void()> &meanwhile)
{
    QTimer::singleShot(0, [&f, meanwhile] {
        workshop::frmMWOpt &o = f.mwOpt;
        QTest::keyClicks(o.txtName.widget(), "new");
        o.txtCap.setText("New");
        o.optOver.setValue(true);
        if (meanwhile)
            meanwhile();
        QTest::mouseClick(o.cmdOk.widget(), Qt::LeftButton);
    });
}

} // namespace

// Add and Rename write into the library as another program left it while
// their dialog was open: a change outside their own lines stays, with no
// question. A change to their own line (the entry moved a level down) is
// shown and asked about; OK applies the command to the line as it is now.
TEST_F(LibraryConflicts, AddAndRenameApplyToTheFileAsItIsNow)
{
    const QByteArray read = crlf(WithCommon);
    const QByteArray company = replaced(read, "$COMPANY=Acme", "$COMPANY=Their firm");
    const QByteArray moved = replaced(read, "+Other{OTHER}", "++Other{OTHER}");
    const QByteArray added = "\r\n{NEW}\r\nEXEC{\r\nFile:new.txt\r\n}\r\n";
    struct Case {
        const char *what;
        int code;
        QByteArray theirs; // written while the dialog is open
        QList<int> answers; // to questions after the dialog
        QByteArray want;
    };
    const Case cases[] = {
        {"add, another item changed", 3, company, {},
         replaced(company, "+Other{OTHER}", "+New{NEW}!\r\n+Other{OTHER}") + added},
        {"rename, another item changed", 6, company, {}, replaced(company, "+Other{", "+Renamed{")},
        {"add, its entry moved, OK", 3, moved, {vb::vbOK},
         replaced(moved, "++Other{OTHER}", "++New{NEW}!\r\n++Other{OTHER}") + added},
        {"rename, its entry moved, OK", 6, moved, {vb::vbOK}, replaced(moved, "++Other{", "++Renamed{")},
        {"rename, its entry moved, Cancel", 6, moved, {vb::vbCancel}, moved},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(read);
        choose("Other");
        PromptsMeanwhile prompts;
        const auto write = [&] { root.write("addin/LibCode.txt", c.theirs); };
        if (c.code == 3) {
            addThroughTheDialog(*f, write);
        } else {
            prompts.meanwhile = write;
            prompts.answerInput("Renamed");
        }
        for (int answer : c.answers)
            prompts.answer(answer);
        f->ucTit_QuickReminder(c.code);
        EXPECT_EQ(prompts.pending(), 0);
        if (!c.answers.isEmpty()) {
            const auto &asked = prompts.records().last();
            EXPECT_TRUE(asked.text.contains("Another program changed the entry \"Other\"")) << asked.text.toStdString();
            EXPECT_TRUE(asked.text.contains("++Other{OTHER}")) << asked.text.toStdString();
            EXPECT_EQ(asked.captions.value(1), "Cancel");
        }
        EXPECT_EQ(library(), c.want);
    }
}

// Delete of an item that another program added a line to after the workshop
// read the library: the line is named and the user chooses. While that is
// asked, the other program changes another item; that change stays.
TEST_F(LibraryConflicts, DeleteNamesWhatAnotherProgramAddedToTheItem)
{
    const QByteArray read = crlf(WithCommon);
    const QByteArray fresh = replaced(read, "other text\r\n", "other text\r\nfresh line\r\n");
    const QByteArray theirs = replaced(fresh, "$COMPANY=Acme", "$COMPANY=Their firm");
    const QByteArray deleted = replaced(replaced(theirs, "+Other{OTHER}\r\n", ""),
                                        "{OTHER}\r\nother text\r\nfresh line\r\n", "");
    for (const int answer : {vb::vbCancel, vb::vbOK}) {
        SCOPED_TRACE(answer == vb::vbOK ? "Delete" : "Cancel");
        open(read);
        root.write("addin/LibCode.txt", fresh);
        choose("Other");
        PromptsMeanwhile prompts;
        prompts.at = 2;
        prompts.meanwhile = [&] { root.write("addin/LibCode.txt", theirs); };
        prompts.answer(vb::vbYes).answer(answer);
        f->ucTit_QuickReminder(4);
        ASSERT_EQ(prompts.records().size(), 2);
        const QString asked = prompts.records()[1].text;
        EXPECT_TRUE(asked.contains("Another program changed the item {OTHER}")) << asked.toStdString();
        EXPECT_TRUE(asked.contains("Lines it added:\r\n    fresh line")) << asked.toStdString();
        EXPECT_EQ(prompts.records()[1].captions, QStringList({"&Delete", "Cancel"}));
        EXPECT_EQ(library(), answer == vb::vbOK ? deleted : theirs);
    }
}

// Add on an entry that another program's cut took out of the file says that
// the entry is no longer there, and opens no dialog.
TEST_F(LibraryConflicts, AddOnAnEntryTheFileNoLongerHolds)
{
    const QByteArray read = crlf(Library);
    const QByteArray cut = read.left(read.indexOf("+Other"));
    open(read);
    root.write("addin/LibCode.txt", cut);
    choose("Other");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f->ucTit_QuickReminder(3);
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].contains("\"Other\" is not in the library file as it is now"))
        << prompts.texts()[0].toStdString();
    EXPECT_EQ(library(), cut);
}

// Two items of one key and an item no entry lists are named once at open with
// the other damage; Delete of the entry says that the second item stays.
TEST_F(LibraryConflicts, TwoItemsOfOneKeyAreNamedAndDeleteSaysWhatStays)
{
    QStringList lines = Library;
    lines.insert(lines.indexOf("+Other{OTHER}"), "+Dup one{DUP}");
    lines << "{DUP}" << "first dup" << "{LOOSE}" << "loose text" << "{DUP}" << "second dup";
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open(crlf(lines));
    ASSERT_EQ(prompts.records().size(), 1);
    const QString damage = prompts.texts()[0];
    EXPECT_TRUE(damage.contains("only the first is shown, edited and run):\r\n    Dup one {DUP} (2 items)"))
        << damage.toStdString();
    EXPECT_TRUE(damage.contains("Items that no index entry lists (not in the tree):\r\n    {LOOSE}"))
        << damage.toStdString();
    choose("Dup one");
    prompts.answer(vb::vbYes).answer(vb::vbOK);
    f->ucTit_QuickReminder(4);
    ASSERT_EQ(prompts.records().size(), 3);
    const QString asked = prompts.texts()[2];
    EXPECT_TRUE(asked.contains("The library file holds 2 items of the key {DUP}: the first goes, the one after it "
                               "stays in the file."))
        << asked.toStdString();
    EXPECT_EQ(prompts.records()[2].captions, QStringList({"&Delete", "Cancel"}));
    QStringList left = lines;
    left.removeOne("+Dup one{DUP}");
    left.remove(left.indexOf("first dup") - 1, 2);
    EXPECT_EQ(library(), crlf(left));
}

// Edit Script (and the raw edit) on a key that two items bear opens the first,
// as a run does, and says so and that the other stays out of reach; a key of
// one item opens without a word.
TEST_F(LibraryConflicts, EditOfAKeyOfTwoItemsSaysWhichOpens)
{
    QStringList lines = Library;
    lines.insert(lines.indexOf("+Other{OTHER}"), "+Dup one{DUP}");
    lines << "{DUP}" << "first dup" << "{DUP}" << "second dup";
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open(crlf(lines));
    ASSERT_EQ(prompts.records().size(), 1) << "the damage at open";
    for (const int command : {2, 5}) {
        SCOPED_TRACE(command);
        choose("Dup one");
        prompts.answer(vb::vbOK);
        f->ucTit_QuickReminder(command);
        ASSERT_EQ(prompts.records().size(), command == 2 ? 2 : 3);
        EXPECT_EQ(prompts.texts().last(),
                  "The library file holds 2 items of the key {DUP}; \"Dup one\" opens the first of them. The one "
                  "after it is reached only with \"Edit Ruzuzi Didaze menu\".");
        ASSERT_TRUE(f->inEditMode());
        EXPECT_TRUE(f->txtEdit.Text().startsWith("first dup")) << f->txtEdit.Text().toStdString();
        close();
        ASSERT_FALSE(f->inEditMode());
    }
    choose("Other");
    f->ucTit_QuickReminder(2);
    EXPECT_EQ(prompts.records().size(), 3);
    EXPECT_TRUE(f->inEditMode());
    EXPECT_EQ(library(), crlf(lines));
}

// The whole-library edit with a real change: the lines that still stand keep
// their own line ends (lone CR and LF in an item nobody touched included), a
// typed or changed line takes the file's usual one.
TEST_F(LibraryConflicts, WholeLibraryEditKeepsTheLineEndsOfUntouchedLines)
{
    const QByteArray crlfFile = replaced(crlf(Library), "dialog text\r\n", "dialog text\rsecond\nthird\r\n");
    const QByteArray lfFile =
        replaced(replaced(crlf(Library), "\r\n", "\n"), "dialog text\n", "dialog text\rsecond\r\nthird\n");
    struct Case {
        const char *what;
        QByteArray file;
        QString after; // the cursor goes after this text
        QList<std::variant<QString, Qt::Key>> keys;
        QByteArray want;
    };
    const Case cases[] = {
        {"a line typed at the end", crlfFile, "other text\n", {QString("typed line")}, crlfFile + "typed line"},
        {"a line of another item changed", crlfFile, "made", {QString("X")}, replaced(crlfFile, "made\r\n", "madeX\r\n")},
        {"a line typed in an LF library", lfFile, "other text", {Qt::Key_Return, QString("new")},
         replaced(lfFile, "other text\n", "other text\nnew\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScriptedPrompts prompts;
        open(c.file);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QPlainTextEdit *edit = modalEditor();
            if (!edit) {
                ADD_FAILURE() << "the edit window is not shown";
                return;
            }
            shown = true;
            const qsizetype at = edit->toPlainText().indexOf(c.after);
            ASSERT_GE(at, 0) << edit->toPlainText().toStdString();
            QTextCursor cursor = edit->textCursor();
            cursor.setPosition(int(at + c.after.size()));
            edit->setTextCursor(cursor);
            for (const auto &key : c.keys) {
                if (const QString *text = std::get_if<QString>(&key))
                    QTest::keyClicks(edit, *text);
                else
                    QTest::keyClick(edit, std::get<Qt::Key>(key));
            }
            clickModalButton("OK");
        });
        f->ucTit_QuickReminder(0);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
        EXPECT_EQ(library(), c.want);
    }
}

// A library that is a link out of the add-in's folder is named and not read:
// the tree holds the fixed entry alone, the whole-library edit does not open,
// and nothing is written through it. A link within the folder is read.
TEST_F(LibraryConflicts, ALibraryLinkedFromOutsideTheFolderIsNotRead)
{
    const QByteArray text = crlf(Library);
    struct Case {
        const char *what;
        QString target; // under the test's folder
        bool read;
    };
    const Case cases[] = {
        {"a link out of the add-in folder", "elsewhere/LibCode.txt", false},
        {"a link to a folder beside it whose name begins alike", "addin-copy/LibCode.txt", false},
        {"a link within the add-in folder", "addin/WorkShop/library.txt", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (f && f->isLoaded())
            f->Unload();
        QDir().mkpath(QFileInfo(root.file(c.target)).path());
        root.write(c.target, text);
        QFile::remove(libraryPath());
        ASSERT_TRUE(QFile::link(root.file(c.target), libraryPath()));
        const QString target = QFileInfo(root.file(c.target)).canonicalFilePath();
        testsupport::ScriptedPrompts prompts;
        if (!c.read)
            prompts.answer(vb::vbOK).answer(vb::vbOK);
        f = std::make_unique<workshop::frmLib>();
        f->Display(nullptr);
        workshop::WizardLibrary library(root.file("addin/"));
        if (c.read) {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
            EXPECT_GT(lineOf("Other"), 0);
            EXPECT_EQ(library.readLibraryLines().size(), Library.size());
            continue;
        }
        ASSERT_EQ(prompts.texts().size(), 1);
        const QString said = prompts.texts()[0];
        EXPECT_TRUE(said.startsWith("The wizard library cannot be read; it is left as it is.")) << said.toStdString();
        EXPECT_TRUE(said.contains("\"" + QFileInfo(libraryPath()).absoluteFilePath() + "\" (it is a link to \"" + target
                                  + "\", outside the add-in's folder)"))
            << said.toStdString();
        EXPECT_EQ(f->ucTit.ListCount(), 1) << "the fixed entry alone";
        EXPECT_TRUE(library.readLibraryLines().isEmpty()) << "nor read for a run or the chooser";
        EXPECT_FALSE(library.readFile().error.isEmpty());

        bool editShown = false;
        QTimer watch; // goes with this case when no edit window showed
        watch.setSingleShot(true);
        watch.callOnTimeout([&] {
            if (modalEditor()) {
                editShown = true;
                clickModalButton("Cancel");
            }
        });
        watch.start(0);
        f->ucTit_QuickReminder(0);
        EXPECT_FALSE(editShown) << "the whole-library edit does not open";
        ASSERT_EQ(prompts.texts().size(), 2);
        EXPECT_TRUE(prompts.texts()[1].contains("it is a link to")) << prompts.texts()[1].toStdString();
        EXPECT_TRUE(QFileInfo(libraryPath()).isSymLink());
        EXPECT_EQ(root.read(c.target), text);
    }
}
