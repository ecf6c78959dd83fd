#include "workshopfixture.h"

#include <workshop/frmlib.h>
#include <controls/codeview.h>
#include <controls/markup.h>
#include <script/engine.h>
#include <workshop/frmmwopt.h>
#include <workshop/libraryitems.h>
#include <workshop/wizardlibrary.h>

#include <runtime/app.h>
#include <qtprinters.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using workshop::frmLib;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Gap(200, u' ');

QByteArray crlf(const QStringList &lines)
{
    return lines.join(CrLf).toLatin1() + "\r\n";
}

const QStringList Library = {
    "+Tools", "+Make form{MAKE}!", "+Notes{NOTES}", "+Quoted{QUOTE}", "+Other{OTHER}!", "",
    "{MAKE}", "CODE{", "made", "}",
    "{NOTES}", "File:notes.txt",
    "{QUOTE}", "Find:quote", "see {NOTES} here", "second",
    "{OTHER}", "File:missing.txt"};

class Workshop : public workshoptest::WorkshopWindowTest {
protected:
    void SetUp() override
    {
        dir.write("WorkShop/notes.txt", "note text\r\nline 2");
        openLibrary(crlf(Library));
    }
    // Makes the tree line holding `caption` current; its line number.
    int choose(const QString &caption)
    {
        for (int i = 1; i <= f->ucTit.ListCount(); ++i)
            if (f->ucTit.List(i).startsWith(caption)) {
                f->ucTit.SetStrPos(i);
                return i;
            }
        ADD_FAILURE() << "no tree line " << caption.toStdString();
        return 0;
    }
    void doubleClickTree(const QString &caption)
    {
        choose(caption);
        f->ucTit.onDblClick();
    }
    void click(forms::Control &c) { QTest::mouseClick(c.widget(), Qt::LeftButton); }
    void click(controls::TvButton &b)
    {
        QTest::mousePress(b.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(b.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    }
    QByteArray library() const { return dir.read("LibCode.txt"); }
};

} // namespace

TEST_F(Workshop, DisplayLoadsTheTreeOnce)
{
    EXPECT_EQ(f->iBone, 1);
    EXPECT_EQ(f->Caption(), "Ruzuzi Didaze Workshop");
    EXPECT_EQ(f->ucTit.List(1), "     Using QBColor function");
    EXPECT_EQ(f->ucTit.List(2), "Tools");
    EXPECT_EQ(f->ucTit.ListCount(), 6);
    EXPECT_EQ(f->cmdTitle.Caption(), "  Refresh");
    EXPECT_FALSE(f->inEditMode());
    f->Unload();
    EXPECT_EQ(f->iBone, 0);
}

TEST_F(Workshop, DoubleClickShowsBodiesAndFiles)
{
    doubleClickTree("Quoted");
    EXPECT_EQ(f->ucCode.Text(), "see {NOTES} here\r\nsecond\r\n") << "FIND: line dropped";
    doubleClickTree("Notes");
    EXPECT_EQ(f->ucCode.Text(), "note text\r\nline 2\r\n");
    EXPECT_EQ(f->editTarget(), dir.file("WorkShop/notes.txt"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbNo);
    doubleClickTree("Make form");
    EXPECT_EQ(prompts.texts(), QStringList{"Execute template dialog"});
    EXPECT_EQ(f->ucCode.Text(), "CODE{\r\nmade\r\n}\r\n") << "No shows the body";
}

TEST_F(Workshop, FileItemNamingAMissingFileCreatesIt)
{
    testsupport::ScriptedPrompts prompts;
    doubleClickTree("Other");
    EXPECT_TRUE(dir.exists("WorkShop/missing.txt"));
    EXPECT_EQ(f->ucCode.Text(), "");
    EXPECT_EQ(f->editTarget(), dir.file("WorkShop/missing.txt"));
}

TEST_F(Workshop, FileItemNamingAPatternOrChr0CreatesNothing)
{
    for (const QString &name : QStringList{"*.txt", "a?.txt", QStringLiteral("a") + QChar(0) + "b.txt"}) {
        SCOPED_TRACE(name.toStdString());
        testsupport::ScriptedPrompts prompts;
        if (name.contains(QChar(0)))
            prompts.answer(vb::vbOK); // its item is named as damage when the library opens
        openLibrary(crlf({"+Tools", "+Bad{BAD}", "", "{BAD}", "File:" + name}));
        doubleClickTree("Bad");
        EXPECT_EQ(QDir(dir.file("WorkShop")).entryList(QDir::Files), QStringList{"notes.txt"});
    }
}

TEST_F(Workshop, ExecutableItemRunsOnYes)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    doubleClickTree("Make form");
    EXPECT_EQ(f->ucCode.Text().trimmed(), "made") << "the run's output";
}

TEST_F(Workshop, LinksInTheCodeViewOpen)
{
    QStringList opened;
    f->openLink = [&](const QString &t) { opened << t; };
    f->ucCode.setText("<HREF=/tmp/a.txt>\r\n<HREF=>\r\ntext");
    for (int line : {1, 2, 3}) {
        f->ucCode.SetStrPos(line);
        f->ucCode.onDblClick();
    }
    EXPECT_EQ(opened, QStringList{"/tmp/a.txt"});
}

TEST_F(Workshop, EditedItemIsSplicedBackIntoTheLibrary)
{
    choose("Quoted");
    f->ucTit_QuickReminder(2);
    ASSERT_TRUE(f->inEditMode());
    EXPECT_EQ(f->txtEdit.Text(), "see {NOTES} here\r\nsecond");
    EXPECT_EQ(f->cmdTitle.Caption(), "Run");
    EXPECT_TRUE(f->cmdgSave.Visible());
    f->txtEdit.setText("changed text");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    click(f->cmdCancel);
    EXPECT_FALSE(f->inEditMode());
    EXPECT_EQ(prompts.texts(), QStringList{"Save changes?"});
    QStringList expected = Library;
    expected.replace(expected.indexOf("see {NOTES} here"), "changed text");
    expected.removeAll("second");
    EXPECT_EQ(library(), crlf(expected)) << "the FIND: line stays";
    EXPECT_EQ(f->ucTit.ListCount(), 6);
}

namespace {

// Items whose lines carry their own indentation, a key line written by hand
// with blanks and lower case, and a blank-only line.
const QStringList Indented = {
    "+Props{PROPS}!", "+Plain{PLAIN}", "+Last{LAST}", "",
    "{PROPS}", "CODE{", "Public Property Get Foo()", "    Foo = m_Foo", "End Property", "}",
    "  { plain }  ", "Find:plain", "  first line", "\tsecond line", "   ", "third",
    "{LAST}", "    only line"};

// Accepts the modal text result dialog as it stands; its text is kept.
void acceptResultDialog(QString &shown)
{
    QTimer::singleShot(0, [&shown] {
        auto *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        for (auto *edit : modal->findChildren<QPlainTextEdit *>())
            if (edit->isVisible())
                shown = edit->toPlainText();
        for (auto *button : modal->findChildren<QPushButton *>())
            if (button->text() == "OK")
                QTest::mouseClick(button, Qt::LeftButton);
    });
}

} // namespace

TEST_F(Workshop, UnchangedLibraryEditLeavesTheFileByteIdentical)
{
    struct Case { const char *what; QByteArray file; };
    const Case cases[] = {
        {"indented lines", crlf(Indented)},
        {"no line end after the last line", crlf(Indented).chopped(2)},
        {"lone LF line ends", crlf(Indented).replace("\r\n", "\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("LibCode.txt", c.file);
        f->Unload();
        f->Display(nullptr);
        QString shown;
        acceptResultDialog(shown);
        f->ucTit_QuickReminder(0);
        EXPECT_TRUE(shown.contains("\n    Foo = m_Foo\n")) << "the dialog shows the lines as they stand";
        EXPECT_EQ(library(), c.file);
        EXPECT_EQ(f->ucTit.ListCount(), 4);
    }
}

// A UTF-8 byte-order mark before the first line: the tree shows the first
// entry where it belongs, the library editor shows no trace of the mark, and
// an item command finds its entry and keeps the mark.
TEST_F(Workshop, ByteOrderMarkIsReadPastAndKept)
{
    const QByteArray mark = "\xEF\xBB\xBF";
    dir.write("LibCode.txt", mark + crlf(Library));
    f->Unload();
    f->Display(nullptr);
    EXPECT_EQ(f->ucTit.List(2), "Tools");
    EXPECT_FALSE(controls::isHiddenAttr(f->ucTit.view()->lineAttribute(2)));
    QString shown;
    acceptResultDialog(shown);
    f->ucTit_QuickReminder(0);
    EXPECT_TRUE(shown.startsWith("+Tools\n")) << shown.toStdString();
    EXPECT_EQ(library(), mark + crlf(Library)) << "accepted unchanged: not written";
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("Renamed notes");
    choose("Notes");
    f->ucTit_QuickReminder(6);
    QStringList expected = Library;
    expected.replace(expected.indexOf("+Notes{NOTES}"), "+Renamed notes{NOTES}");
    EXPECT_EQ(library(), mark + crlf(expected));
}

TEST_F(Workshop, EditingOneItemLeavesTheOthersAlone)
{
    dir.write("LibCode.txt", crlf(Indented));
    f->Unload();
    f->Display(nullptr);
    choose("Plain");
    f->ucTit_QuickReminder(2);
    ASSERT_TRUE(f->inEditMode());
    EXPECT_EQ(f->txtEdit.Text(), "  first line\r\n\tsecond line\r\n   \r\nthird") << "the item's own indentation";
    f->txtEdit.setText(f->txtEdit.Text() + "\r\n  added line");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    click(f->cmdCancel);
    ASSERT_EQ(prompts.texts(), QStringList{"Save changes?"});
    QStringList expected = Indented;
    expected.insert(expected.indexOf("third") + 1, "  added line");
    EXPECT_EQ(library(), crlf(expected));

    // A second edit of another item starts from the saved text.
    choose("Last");
    f->ucTit_QuickReminder(2);
    EXPECT_EQ(f->txtEdit.Text(), "    only line\r\n");
    f->txtEdit.setText("    changed line\r\n");
    prompts.answer(vb::vbYes);
    click(f->cmdCancel);
    expected.replace(expected.indexOf("    only line"), "    changed line");
    EXPECT_EQ(library(), crlf(expected));
}

TEST_F(Workshop, ItemRunFromTheTreeKeepsItsIndentation)
{
    dir.write("LibCode.txt", crlf(Indented));
    f->Unload();
    f->Display(nullptr);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    doubleClickTree("Props");
    EXPECT_TRUE(f->ucCode.Text().contains("\r\n    Foo = m_Foo\r\n")) << f->ucCode.Text().toStdString();
}

TEST_F(Workshop, EditButtonsTakeMouseClicks)
{
    f->ucTit_QuickReminder(1);
    ASSERT_TRUE(f->inEditMode());
    f->openEditor("CODE{\r\nclicked\r\n}", 1, -1, dir.file("WorkShop/clicked.txt"));
    forms::CommandButton *buttons[] = {&f->cmdgRun, &f->cmdgSave, &f->cmdHelp, &f->cmdView, &f->cmdFont, &f->cmdFunc};
    for (forms::CommandButton *b : buttons) {
        SCOPED_TRACE(b->Name().toStdString());
        QWidget *w = b->widget();
        ASSERT_TRUE(w->isVisible());
        const QPoint centre = w->rect().center();
        QWidget *top = w->window();
        EXPECT_EQ(top->childAt(w->mapTo(top, centre)), w) << "nothing lies over the button";
        EXPECT_EQ(QApplication::widgetAt(w->mapToGlobal(centre)), w);
    }
    QTest::mouseClick(f->cmdgSave.widget(), Qt::LeftButton);
    EXPECT_EQ(dir.read("WorkShop/clicked.txt"), "CODE{\r\nclicked\r\n}") << "Save wrote the file";
    const double size = f->txtEdit.FontSize();
    QTest::mouseClick(f->cmdFont.widget(), Qt::LeftButton);
    EXPECT_NE(f->txtEdit.FontSize(), size);
}

TEST_F(Workshop, UnchangedOrShortEditorSavesWithoutAQuestion)
{
    choose("Quoted");
    f->ucTit_QuickReminder(2);
    click(f->cmdCancel); // unchanged
    EXPECT_FALSE(f->inEditMode());
    choose("Quoted");
    f->ucTit_QuickReminder(2);
    f->txtEdit.setText("short");
    click(f->cmdCancel);
    EXPECT_FALSE(f->inEditMode());
    EXPECT_EQ(library(), crlf(Library));
}

TEST_F(Workshop, NewScriptSavesAsTempAndKeepsTheFormerAsBak)
{
    dir.write("WorkShop/temp.txt", "older script");
    dir.write("WorkShop/temp.bak", "oldest");
    f->ucTit_QuickReminder(1);
    EXPECT_EQ(f->txtEdit.Text(), "older script");
    f->txtEdit.setText("CODE{\r\nnew script\r\n}");
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("*.txt"); // the name offered: temp.txt
    click(f->cmdCancel);
    EXPECT_EQ(prompts.records().at(0).title, "Save result");
    EXPECT_EQ(dir.read("WorkShop/temp.txt"), "CODE{\r\nnew script\r\n}");
    EXPECT_EQ(dir.read("WorkShop/temp.bak"), "older script");
}

TEST_F(Workshop, NewScriptAsksForANameUntilItIsFree)
{
    f->ucTit_QuickReminder(1);
    EXPECT_EQ(f->txtEdit.Text(), "Form{\r\n}\r\nCode{\r\n}") << "the template";
    f->openEditor(QString(), 0, 0, {}); // a script with no target
    f->txtEdit.setText("CODE{\r\nmine\r\n}");
    dir.write("WorkShop/taken.txt", "keep");
    dir.write("WorkShop/temp.txt", "was temp");
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("taken.txt").answer(vb::vbOK).answerInput("*.txt");
    click(f->cmdCancel);
    ASSERT_EQ(prompts.records().size(), 3);
    EXPECT_TRUE(prompts.records().at(1).text.endsWith("This File already exists. Input another name."));
    EXPECT_EQ(dir.read("WorkShop/taken.txt"), "keep");
    EXPECT_EQ(dir.read("WorkShop/temp.txt"), "CODE{\r\nmine\r\n}");
    EXPECT_EQ(dir.read("WorkShop/temp.bak"), "was temp");
    EXPECT_FALSE(f->inEditMode());
}

TEST_F(Workshop, FailedSaveKeepsTheEditorAndTheOldFile)
{
    choose("Quoted");
    f->ucTit_QuickReminder(2);
    f->txtEdit.setText("my valuable edit");
    // A folder where the library file was: the write cannot replace it.
    QFile::remove(dir.file("LibCode.txt"));
    QDir().mkpath(dir.file("LibCode.txt"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes).answer(vb::vbOK);
    click(f->cmdCancel);
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_TRUE(f->inEditMode());
    EXPECT_EQ(f->txtEdit.Text(), "my valuable edit");
    EXPECT_TRUE(f->isModified());
    EXPECT_TRUE(QFileInfo(dir.file("LibCode.txt")).isDir());
}

TEST_F(Workshop, DeleteAndRenameActOnTheEntryShown)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    choose("Make form");
    f->ucTit_QuickReminder(4);
    QStringList expected = Library;
    for (const char *gone : {"+Make form{MAKE}!", "{MAKE}", "CODE{", "made", "}"})
        expected.removeOne(gone);
    EXPECT_EQ(library(), crlf(expected));
    EXPECT_EQ(f->ucTit.ListCount(), 5) << "reloaded";
    prompts.answerInput("Renamed notes");
    choose("Notes");
    f->ucTit_QuickReminder(6);
    expected.replace(expected.indexOf("+Notes{NOTES}"), "+Renamed notes{NOTES}");
    EXPECT_EQ(library(), crlf(expected));
    prompts.answer(vb::vbOK);
    choose("Tools");
    f->ucTit_QuickReminder(6);
    EXPECT_EQ(prompts.texts().last(), "Item not found. Can not complete renaming") << "a heading has no key";
    prompts.answer(vb::vbYes).answer(vb::vbOK);
    f->ucTit_QuickReminder(4);
    EXPECT_EQ(prompts.texts().last(), "Item not found. Can not complete deletion");
    EXPECT_EQ(library(), crlf(expected));
}

TEST_F(Workshop, AddThroughTheOptionsDialog)
{
    choose("Notes");
    QTimer::singleShot(0, [&] {
        workshop::frmMWOpt &o = f->mwOpt;
        QTest::keyClicks(o.txtName.widget(), "new");
        EXPECT_EQ(o.txtFile.Text(), "new.txt") << "the file follows the name";
        o.txtCap.setText("New {item}");
        EXPECT_EQ(o.txtCap.Text(), "New item") << "pasted braces are refused";
        o.optUnder.setValue(true);
        EXPECT_TRUE(o.cmdOk.Enabled());
        QTest::mouseClick(o.cmdOk.widget(), Qt::LeftButton);
    });
    f->ucTit_QuickReminder(3);
    QStringList expected = Library;
    expected.insert(expected.indexOf("+Notes{NOTES}") + 1, "+New item{NEW}!");
    expected << "" << "{NEW}" << "EXEC{" << "File:new.txt" << "}";
    EXPECT_EQ(library(), crlf(expected));
    EXPECT_FALSE(f->mwOpt.isLoaded());
}

TEST_F(Workshop, AddWithTheFixedEntryIsRefused)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f->ucTit.SetStrPos(1);
    f->ucTit_QuickReminder(3);
    EXPECT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(library(), crlf(Library));
}

TEST(ItemOptions, RefusedCharactersTypedOrPasted)
{
    workshop::frmMWOpt o;
    o.Load();
    QTest::keyClicks(o.txtName.widget(), "a{b c");
    EXPECT_EQ(o.txtName.Text(), "abc");
    o.txtName.setText("x+y!");
    EXPECT_EQ(o.txtName.Text(), "xy");
    QTest::keyClicks(o.txtFile.widget(), "z");
    const QString file = o.txtFile.Text();
    o.txtName.setText("other");
    EXPECT_EQ(o.txtFile.Text(), file) << "typing in the file box stops the automatic name";
    o.Unload();
}

TEST_F(Workshop, BrowseSearchNarrowsTheTreeAndRefreshRestoresIt)
{
    f->txtSearch.setText("q");
    QTest::keyClick(f->txtSearch.widget(), Qt::Key_Return);
    EXPECT_EQ(f->ucTit.ListCount(), 6) << "one character does nothing";
    f->txtSearch.setText(" quote ");
    QTest::keyClick(f->txtSearch.widget(), Qt::Key_Return);
    ASSERT_EQ(f->ucTit.ListCount(), 1) << "a word only the FIND: line holds";
    EXPECT_TRUE(f->ucTit.List(1).startsWith("Quoted"));
    f->txtSearch.setText("{notes}");
    QTest::keyClick(f->txtSearch.widget(), Qt::Key_Return);
    EXPECT_EQ(f->ucTit.ListCount(), 1) << "the narrowed tree is searched again";
    click(f->cmdTitle);
    EXPECT_EQ(f->ucTit.ListCount(), 6);
}

TEST_F(Workshop, ItemCommandsActOnTheEntryASearchLeft)
{
    const auto narrow = [&] {
        f->txtSearch.setText("quote");
        QTest::keyClick(f->txtSearch.widget(), Qt::Key_Return);
        ASSERT_EQ(f->ucTit.ListCount(), 1);
        ASSERT_EQ(f->ucTit.ListIndex(), 1);
    };
    testsupport::ScriptedPrompts prompts;
    narrow();
    f->ucTit_QuickReminder(2);
    EXPECT_EQ(f->txtEdit.Text(), "see {NOTES} here\r\nsecond") << "Edit Script";
    click(f->cmdCancel);

    narrow();
    prompts.answerInput("Quoted again");
    f->ucTit_QuickReminder(6);
    QStringList expected = Library;
    expected.replace(expected.indexOf("+Quoted{QUOTE}"), "+Quoted again{QUOTE}");
    EXPECT_EQ(library(), crlf(expected)) << "Rename";

    narrow();
    prompts.answer(vb::vbYes);
    f->ucTit_QuickReminder(4);
    for (const char *gone : {"+Quoted again{QUOTE}", "{QUOTE}", "Find:quote", "see {NOTES} here", "second"})
        expected.removeOne(gone);
    EXPECT_EQ(library(), crlf(expected)) << "Delete";
    EXPECT_EQ(prompts.texts(), (QStringList{"Type SubString for Quick Search", "Do you realy want to delete the Item?"}));
}

TEST(WorkshopText, EditorSearchAndHelpWords)
{
    using workshop::EditorHit;
    EXPECT_EQ(workshop::searchEditor("a = b\r\nMsgBox b: msgbox c\r\nend msgbox123456789", "msgbox"),
              (QList<EditorHit>{{"MsgBox b: msgbox c", 8}, {"end msgbox1234", 28}}));
    EXPECT_EQ(workshop::searchEditor("text", ""), QList<EditorHit>{});
    struct Case { QString text; int caret; QString word; };
    const Case cases[] = {
        {"x = MSGBOX(", 11, "MSGBOX"},
        {"call Alpha2beta here", 9, "ALPHA2BETA"},
        {"first second", 5, "FIRST"},
        {"", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(workshop::helpWordAt(c.text, c.caret), c.word) << c.text.toStdString();
    EXPECT_EQ(workshop::topicLine("intro\r\n[msgbox] shows\r\n", "MsgBox"), 2);
    EXPECT_EQ(workshop::topicLine("intro", "X"), 0);
}

TEST_F(Workshop, EditorSearchListsHitsAndJumps)
{
    f->openEditor("one\r\ntwo words\r\nthree words", 1, -1, dir.file("x.txt"));
    f->txtSearch.setText("words");
    QTest::keyClick(f->txtSearch.widget(), Qt::Key_Return);
    ASSERT_TRUE(f->lstFind.Visible());
    EXPECT_EQ(f->lstFind.ListCount(), 2);
    f->lstFind.setListIndex(1);
    QTest::keyClick(f->lstFind.widget(), Qt::Key_Return);
    EXPECT_FALSE(f->lstFind.Visible());
    EXPECT_EQ(f->txtEdit.SelStart(), 16);
    EXPECT_EQ(f->txtEdit.SelText(), "t");
}

TEST_F(Workshop, F1OpensTheHelpAtTheTopic)
{
    dir.write("WorkShop/ruzavar.txt", "Help\r\nline\r\n[MSGBOX]\r\nShows a box\r\n");
    f->openEditor("MSGBOX(\"hi\")", 1, -1, dir.file("x.txt"));
    f->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    f->txtEdit.SetFocus();
    f->txtEdit.setSelStart(7);
    QTest::keyClick(f->txtEdit.widget(), Qt::Key_F1);
    EXPECT_EQ(f->ucCode.ListIndex(), 3);
    EXPECT_TRUE(f->ucCode.Text().startsWith("Help"));
    EXPECT_EQ(f->sHelpTopicPending(), "");
}

TEST_F(Workshop, SplitterMakesThePaneShortOrTall)
{
    const double bottom = f->ucTit.Top() + f->ucTit.Height();
    const double x = f->ucTit.Left() + 500;
    f->Form_MouseMove(0, 0, x, bottom + 40);
    EXPECT_EQ(f->MousePointer(), 7) << "the sizing pointer over the band";
    f->Form_MouseMove(1, 0, x, bottom + 40);   // the step's start
    f->Form_MouseMove(1, 0, x, bottom + 41);   // down by any amount
    // The code views keep whole rows: their heights come out a little under.
    EXPECT_NEAR(f->ucTit.Height(), 5700, 150);
    EXPECT_NEAR(f->ucCode.Top(), f->ucTit.Top() + f->ucTit.Height() + 100, 15);
    EXPECT_NEAR(f->ucCode.Top() + f->ucCode.Height(), f->ScaleHeight() - 550, 150);
    f->Form_MouseMove(1, 0, x, bottom + 40);
    f->Form_MouseMove(1, 0, x, bottom + 30);   // up
    EXPECT_NEAR(f->ucTit.Height(), 1000, 150);
    f->Form_MouseMove(0, 0, 10, 10);
    EXPECT_EQ(f->MousePointer(), 0);
}

TEST_F(Workshop, CloseAsksYesNoOrCancel)
{
    struct Case { const char *what; int answer; bool editing; bool saved; };
    const Case cases[] = {
        {"Yes saves", vb::vbYes, false, true},
        {"No drops the edit", vb::vbNo, false, false},
        {"Cancel keeps editing", vb::vbCancel, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("LibCode.txt", crlf(Library));
        f->Unload();
        f->Display(nullptr);
        choose("Quoted");
        f->ucTit_QuickReminder(2);
        f->txtEdit.setText("an edit of six");
        testsupport::ScriptedPrompts prompts;
        prompts.answer(c.answer);
        click(f->cmdCancel);
        EXPECT_EQ(f->inEditMode(), c.editing);
        EXPECT_EQ(library().contains("an edit of six"), c.saved);
        if (c.editing) {
            EXPECT_EQ(f->txtEdit.Text(), "an edit of six");
            prompts.answer(vb::vbNo);
            click(f->cmdCancel);
        }
    }
}

TEST_F(Workshop, EscapeInTheTreeHidesAndFreesWizardStarts)
{
    f->ucTit.onEscapeClicked();
    EXPECT_EQ(f->iBone, 0);
}

namespace {

// Scripts reach the window's editor: PUTCODE, GETCODE(, GETSELSTART(, SETSELSTART, SCRIPTFILE.
TEST_F(Workshop, ScriptsReachTheEditor)
{
    script::Engine &engine = f->engine();
    engine.runPieces({"PUTCODE(\"one\" & vbCrLf & \"two\")\nSCRIPTFILE(\"" + dir.file("x.txt") + "\")"});
    EXPECT_EQ(f->txtEdit.Text(), "one\r\ntwo");
    EXPECT_EQ(f->editTarget(), dir.file("x.txt"));
    EXPECT_EQ(f->editStart(), 1);
    EXPECT_EQ(f->editLength(), -1);
    engine.runPieces({"SETSELSTART(5)"});
    EXPECT_EQ(f->txtEdit.SelStart(), 5);
    EXPECT_TRUE(engine.state().bStop) << "SETSELSTART ends the run";
    engine.state().bStop = false;
    engine.EvaluateExpression("GETCODE() & \"|\" & GETSELSTART()");
    EXPECT_EQ(engine.resultText(), "one\r\ntwo|5");
}

} // namespace

// Develop New Script covers both panes with the editor; Close brings the code
// view back under the tree, down to the window's margin as before (no band
// under it). The view keeps whole rows: its edge may move by less than one.
TEST_F(Workshop, BrowseModeAfterANewScriptHasTheCodeViewAsBefore)
{
    f->window()->show();
    QCoreApplication::processEvents();
    const QRect before = f->ucCode.widget()->geometry();
    f->ucTit_QuickReminder(1);
    ASSERT_TRUE(f->inEditMode());
    click(f->cmdCancel); // the unchanged template: nothing to save
    ASSERT_FALSE(f->inEditMode());
    QCoreApplication::processEvents();
    const QRect after = f->ucCode.widget()->geometry();
    const int row = f->ucCode.view()->rowHeight();
    EXPECT_TRUE(f->ucCode.Visible());
    EXPECT_EQ(after.left(), before.left());
    EXPECT_EQ(after.width(), before.width());
    EXPECT_LE(std::abs(after.top() - before.top()), 7) << "100 twips under the tree";
    EXPECT_LT(std::abs(after.bottom() - before.bottom()), row)
        << "bottom " << after.bottom() << " was " << before.bottom();
}

// A library longer than the tree's page: deleting its last item leaves the
// new last entry current on a full page, not three lines at the top.
TEST_F(Workshop, DeletingTheLastItemKeepsTheTreePageFull)
{
    QStringList many;
    QStringList bodies;
    for (int i = 1; i <= 40; ++i) {
        many << QStringLiteral("+Item %1{K%1}").arg(i);
        bodies << QStringLiteral("{K%1}").arg(i) << QStringLiteral("text %1").arg(i);
    }
    f->Unload();
    openLibrary(crlf(many + QStringList{""} + bodies));
    f->window()->show();
    QCoreApplication::processEvents();
    controls::CodeView *tree = f->ucTit.view();
    ASSERT_TRUE(tree);
    const int page = tree->pageRows();
    ASSERT_LT(page, 40) << "the test needs a tree longer than its page";
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    choose("Item 40");
    f->ucTit_QuickReminder(4);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->ucTit.ListCount(), 40) << "the fixed entry and 39 items";
    EXPECT_EQ(f->ucTit.ListIndex(), 40);
    EXPECT_TRUE(f->ucTit.List(40).startsWith("Item 39"));
    EXPECT_EQ(tree->topLine(), 40 - page + 1) << "the last entry on the last row";
    EXPECT_EQ(tree->currentRow(), page);
}
