// The script help: its topics, its line ends, and F1 in the workshop editor
// opening the shipped help text at the word under the caret.
#include "examplewizards.h"
#include "runnerfixture.h"
#include "workshopfixture.h"

#include <workshop/frmlib.h>
#include <workshop/libraryitems.h>

#include <runtime/app.h>
#include <runtime/textcodec.h>
#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString ShippedHelp = workshoptest::ExampleAddIn + QStringLiteral("/WorkShop/ruzavar.txt");

QByteArray shippedHelpBytes()
{
    QFile file(ShippedHelp);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(HelpText, TopicsAreFoundWithOrWithoutASignAfterTheName)
{
    struct Case {
        const char *what;
        QString text;
        QString topic;
        int line;
    };
    const Case cases[] = {
        {"bare name, any case", "intro\r\n[msgbox] shows\r\n", "MSGBOX", 2},
        {"a function's topic", "intro\r\n\r\n[INPUTBOX(]\r\nasks\r\n", "INPUTBOX", 3},
        {"a block's topic", "[CODE{]\r\n[FILE:]\r\n", "FILE", 2},
        {"LF line ends", "a\nb\n[VBSTR(]\n", "VBSTR", 3},
        {"CR line ends", "a\rb\r[KILL]\r", "KILL", 3},
        {"mixed line ends", "a\r\nb\nc\rd\r\n[KILL]", "KILL", 5},
        {"the topic in mid-line", "a\nsee [KILL] here", "KILL", 2},
        {"a longer name is another topic", "[VBSTRX]\r\n[VBSTR(]\r\n", "VBSTR", 2},
        {"two signs are no topic", "[VBSTR((]\r\n", "VBSTR", 0},
        {"a name that only starts the topic", "[INPUTBOX(]\r\n", "INPUT", 0},
        {"missing", "intro", "X", 0},
        {"no word", "[]\r\n[(]\r\n", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::topicLine(c.text, c.topic), c.line);
    }
}

TEST(HelpText, EveryLineEndsInCrLfForTheCodeView)
{
    struct Case {
        const char *what;
        QString file;
        QString shown;
    };
    const Case cases[] = {
        {"CR LF stays", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"LF alone", "a\nb\n\nc", "a\r\nb\r\n\r\nc"},
        {"CR alone", "a\rb\r", "a\r\nb\r\n"},
        {"mixed", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::helpText(c.file), c.shown);
    }
}

TEST(HelpText, ShippedHelpEndsEveryLineInCrLf)
{
    const QByteArray bytes = shippedHelpBytes();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
}

// The words of the language that are no built-in or statement of the
// engine's tables: blocks, keywords, special names and operators.
const QStringList LanguageWords = {
    "FILE", "CODE", "FORM", "MENU", "EXEC", "COMMON", "REM", "DIM", "IF", "THEN", "ELSEIF", "ELSE",
    "SELECT", "CASE", "WHILE", "WEND", "LOOP", "FOR", "TO", "STEP", "NEXT", "CONTINUE", "EXIT", "END",
    "SUB", "CALL", "FUNCTION", "GOTO", "DEBUG", "SHOWPLAN", "STOP", "STOPEX", "ERASE", "GETPARAMS",
    "TRUE", "FALSE", "ME", "VBCRLF", "MWCANCEL", "MWNEXT", "MWFIN", "MWPREV", "RESULT", "APPNAME",
    "APPPATH", "TVPATH", "PATH", "SCRIPTNAME", "INDEX", "ITEM", "CONTROLS", "SELECTEDVBCONTROLS",
    "AND", "OR", "NOT", "+", "-", "*", "/", "\\", "&", "=", "<>", "<", ">", "<=", ">=", ",",
};

// Every built-in and statement in the engine's tables (the workshop's own
// among them) and every other word of the language has a topic in the
// shipped help, with its syntax, what it returns and an example; F1 on the
// word in the editor finds that topic.
TEST(HelpText, ShippedHelpHasATopicForEveryPartOfTheLanguage)
{
    workshoptest::RunnerFixture runner;
    QStringList names = LanguageWords;
    for (const QString &builtin : runner.engine.builtinNames())
        names << builtin.chopped(1);
    names << runner.engine.statementNames();
    ASSERT_GT(names.size(), 120);
    const QString help = workshop::helpText(vb::decode1252(shippedHelpBytes()));
    const QStringList lines = help.split(QStringLiteral("\r\n"));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const bool word = name.front().isLetter();
        const QString typed = word ? QString("x = " + name.toLower() + "(1)") : QString("x = a " + name + " b");
        const QString f1 = workshop::helpWordAt(typed, int(4 + (word ? 2 : 2 + name.size())));
        EXPECT_EQ(f1, name);
        const int line = workshop::topicLine(help, f1);
        ASSERT_GT(line, 0);
        EXPECT_TRUE(lines[line - 1].startsWith("[" + name, Qt::CaseInsensitive)) << lines[line - 1].toStdString();
        QStringList body;
        for (int i = line; i < lines.size() && !lines[i].startsWith(u'['); ++i)
            body << lines[i];
        for (const char *part : {"Syntax:", "Returns:", "Example:"})
            EXPECT_TRUE(body.join('\n').contains(QLatin1String(part))) << part;
    }
}

class WorkshopHelp : public workshoptest::WorkshopWindowTest {
protected:
    void SetUp() override { openLibrary("+Tools\r\n\r\n"); }
    // A fresh window, as each start of the workshop makes one.
    void reopen()
    {
        f->Unload();
        f = std::make_unique<workshop::frmLib>();
        f->Display(nullptr);
    }
    // F1 in the editor holding `text`, the caret at `caret`.
    void pressF1(const QString &text, int caret)
    {
        f->openEditor(text, 1, -1, dir.file("x.txt"));
        f->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
        f->txtEdit.SetFocus();
        f->txtEdit.setSelStart(caret);
        QTest::keyClick(f->txtEdit.widget(), Qt::Key_F1);
    }
};

TEST_F(WorkshopHelp, F1OpensTheShippedHelpAtTheFunctionsTopic)
{
    QByteArray lfOnly = shippedHelpBytes();
    lfOnly.replace("\r\n", "\n");
    const int lines = int(shippedHelpBytes().count("\r\n"));
    struct Case {
        const char *what;
        QByteArray help;
    };
    const Case cases[] = {{"as shipped", shippedHelpBytes()}, {"with LF line ends", lfOnly}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("WorkShop/ruzavar.txt", c.help);
        reopen();
        pressF1("x = INPUTBOX(\"Name\")\r\ny = VBSTR(x)", 13);
        EXPECT_EQ(f->ucCode.ListCount(), lines) << "one line of the view a line of the file";
        EXPECT_TRUE(f->ucCode.List(f->ucCode.ListIndex()).startsWith("[INPUTBOX(]"))
            << f->ucCode.List(f->ucCode.ListIndex()).toStdString();
        pressF1("x = INPUTBOX(\"Name\")\r\ny = VBSTR(x)", 32);
        EXPECT_TRUE(f->ucCode.List(f->ucCode.ListIndex()).startsWith("[VBSTR(]"))
            << f->ucCode.List(f->ucCode.ListIndex()).toStdString();
    }
}

} // namespace
