// The library file changed by another program while the workshop has it
// open: saving an edited item, and the item commands, write what the user
// was told, and nothing outside what they change.
#include <workshop/frmlib.h>
#include <workshop/frmmwopt.h>

#include <controls/tvbutton.h>
#include <runtime/app.h>
#include <runtime/sandbox.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
// opens nothing; a script with no file closed with Cancel to the name prompt
// writes nothing and keeps the editor's text.
TEST_F(LibraryConflicts, AnEntryWithoutItsItemAndACancelledName)
{
    QStringList lines = Library;
    lines.insert(lines.indexOf("+Other{OTHER}"), "+Ghost{GHOST}");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK); // the damage named when the library opens
    open(crlf(lines));
    ASSERT_EQ(prompts.records().size(), 1);
    root.write("addin/WorkShop/temp.txt", "older script");
    root.write("addin/WorkShop/temp.bak", "oldest");
    choose("Ghost");
    prompts.answer(vb::vbOK);
    f->ucTit_QuickReminder(2);
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_TRUE(prompts.records()[1].text.startsWith("\"Ghost\" has no text in the wizard library"))
        << prompts.records()[1].text.toStdString();
    EXPECT_TRUE(prompts.records()[1].text.contains("{GHOST}"));
    EXPECT_FALSE(f->inEditMode());

    f->ucTit_QuickReminder(1); // Develop New Script: temp.txt
    f->txtEdit.setText("CODE{\r\nunsaved\r\n}");
    prompts.answerInput(""); // Cancel
    close();
    EXPECT_EQ(prompts.records().size(), 3);
    EXPECT_EQ(root.read("addin/WorkShop/temp.txt"), "older script");
    EXPECT_EQ(root.read("addin/WorkShop/temp.bak"), "oldest");
    EXPECT_TRUE(f->inEditMode());
    EXPECT_EQ(f->txtEdit.Text(), "CODE{\r\nunsaved\r\n}");
    EXPECT_EQ(crlf(lines), library());
}
