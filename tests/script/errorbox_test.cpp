#include "enginefixture.h"

#include <script/records.h>

#include <scriptedprompts.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace script;

TEST(FormatStatements, Listing)
{
    struct Case {
        const char *what;
        QString records;
        QString listing;
    };
    const QString m = QString(kLabelMark);
    const Case cases[] = {
        {"empty", "", ""},
        {"If/Else chunk without jumps and internal labels",
         "0000012If x>1 Then:-100007GO _I1:::0200004y=2:-100009GOTN _I1:::0000005ELSE:" + m
             + "_I1:0200004y=3:0000007END IF:" + m + "_I1:::",
         "If x>1 Then:\r\ny=2:\r\nELSE:\r\ny=3:\r\nEND IF:\r\n"},
        {"user label", m + "MYLABEL:0200004y=2:", m + "MYLABEL:\r\ny=2:\r\n"},
        {"user GOTO stays", "-100011GOTO there:", "GOTO there:\r\n"},
        {"label without colon", "0200004y=2:" + m + "BROKEN", "y=2:\r\n Syntax Error"},
        {"record cut short", "0200010abc", "abc\r\n"},
        {"header that is no number", "0200004y=2:xx99zzzz", "y=2:\r\n"},
        {"long header", "~2,0,5;x=12:", "x=12:\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString records = c.records;
        EXPECT_EQ(formatStatements(records), c.listing);
        EXPECT_TRUE(records.size() < 2) << "the records are consumed";
    }
}

TEST(ErrorBox, TextTitleAndOkTurnsStepModeOn)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    Engine engine; // the prompt service's box
    engine.runPieces({"y=5\n=\"after\""});
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].title, "Ruzuzi Didaze");
    EXPECT_EQ(prompts.records()[0].buttons, vb::vbOKCancel);
    EXPECT_EQ(prompts.records()[0].text, "y=5: Unknown Variable\r\ny=5:\r\n=\"after\":\r\n");
    EXPECT_TRUE(engine.state().bStepMode);
    EXPECT_EQ(engine.state().sOutput, "after");
}

TEST(ErrorBox, CancelStopsTheRun)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    Engine engine;
    engine.runPieces({"y=5\n=\"after\""});
    EXPECT_TRUE(engine.state().bStop);
    EXPECT_FALSE(engine.state().bStepMode);
    EXPECT_EQ(engine.state().sOutput, "");
}

TEST(ErrorBox, OkWithExitSetKeepsStepModeOff)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    Engine engine;
    engine.state().bExit = true;
    engine.ShowScriptError("message");
    EXPECT_FALSE(engine.state().bStepMode);
    EXPECT_EQ(prompts.records()[0].text, "message\r\n");
}

TEST(ErrorBox, SecondErrorForTheSameStatementListsNothing)
{
    scripttest::EngineFixture f;
    f.engine.state().sWhere = "0200004y=2:";
    f.engine.ShowScriptError("one");
    f.engine.ShowScriptError("two");
    EXPECT_EQ(f.box.texts, (QStringList{"one\r\ny=2:\r\n", "two\r\n"}));
}

TEST(ErrorBox, TranslationErrorListsTheStatementAndTheRest)
{
    scripttest::EngineFixture f;
    f.run("x=(1\n=\"after\"");
    ASSERT_EQ(f.box.messages(), QStringList{"Brackets Error."});
    EXPECT_EQ(f.box.texts[0], "Brackets Error.\r\nx=(1:\r\n=\"after\":\r\n");
}

TEST(ErrorBox, RunErrorListsOnlyWhatFollowsItsRecord)
{
    // Each record's listing replaces the one before, long or short.
    scripttest::EngineFixture f;
    f.engine.state().bExit = true; // OK keeps step mode off
    const QString longText(70, u'x');
    f.run("Dim a\na=\"" + longText + "\"\nb=1\na=\"" + longText + "\"\nc=2");
    ASSERT_EQ(f.box.texts.size(), 2);
    EXPECT_TRUE(f.box.texts[0].startsWith("b=1: Unknown Variable\r\nb=1:\r\na=\"xxx")) << f.box.texts[0].toStdString();
    EXPECT_FALSE(f.box.texts[0].contains("c=2"));
    EXPECT_EQ(f.box.texts[1], "c=2: Unknown Variable\r\nc=2:\r\n");
}

TEST(ErrorBox, RealDialogOffscreen)
{
    QString title, text;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    PromptErrorBox box;
    EXPECT_FALSE(box.confirm("Bad" + QString(kLabelMark) + "LABEL:"));
    EXPECT_EQ(title, "Ruzuzi Didaze");
    EXPECT_EQ(text, "BadLABEL:");
}

// After an error box answered OK (step mode on), each later box lists its
// own statement first; the debugger still gets the statement and what
// follows it apart.
TEST(ErrorBox, AfterOkEachBoxListsItsFailingStatement)
{
    for (const bool debugger : {false, true}) {
        SCOPED_TRACE(debugger ? "with the debugger" : "without a debugger");
        scripttest::EngineFixture f;
        QStringList shown;
        if (debugger)
            f.engine.hooks().showDebugger = [&shown](script::Engine &engine, const QString &statement) {
                QString where = engine.state().sWhere;
                shown << statement + " | " + script::formatStatements(where);
            };
        f.run("Dim B, x, C, D\nB=LEFT(\"abc\",1,2)\nx=1\nC=zz1\nD=zz2");
        ASSERT_EQ(f.box.texts.size(), 3) << f.box.texts.join("|").replace("\r\n", "/").toStdString();
        EXPECT_TRUE(f.box.texts[0].startsWith("Bad parameters\r\nB=LEFT(")) << f.box.texts[0].toStdString();
        EXPECT_EQ(f.box.texts[1], "Variable ZZ1 is not found\r\nC=zz1:\r\nD=zz2:\r\n");
        EXPECT_EQ(f.box.texts[2], "Variable ZZ2 is not found\r\nD=zz2:\r\n");
        if (debugger) {
            EXPECT_EQ(shown, (QStringList{"x=1: | C=zz1:\r\nD=zz2:\r\n", "C=zz1: | D=zz2:\r\n", "D=zz2: | "}));
        }
    }
}
