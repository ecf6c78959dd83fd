// Library items and wizard files run end to end: Execute finds the item,
// the runner runs it on a real engine, the output reaches the clipboard.
#include "examplewizards.h"
#include "runnerfixture.h"

#include <addin/codetext.h>
#include <vbide/projectfiles.h>
#include <vbide/vbe.h>
#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <scriptedprompts.h>

#include <tempdir.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Examples = workshoptest::ExampleAddIn;

using workshoptest::ExampleEngine;

TEST(ExecuteEndToEnd, PropertyGeneratorPutsItsCodeOnTheClipboard)
{
    ExampleEngine e;
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("Title").answerInput("String");
    vb::Clipboard::SetText("before");
    EXPECT_EQ(e.execute("{PROPGEN}"), "Good thing");
    EXPECT_EQ(vb::Clipboard::GetText(), workshoptest::PropGenOutput);
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[0].title, "Property procedures");
    EXPECT_TRUE(e.box.messages.isEmpty()) << e.box.texts.join("|").toStdString();
    EXPECT_TRUE(e.engine.state().bExit) << "a library item runs with the exit flag";
}

TEST(ExecuteEndToEnd, CancelledInputEndsTheWizardWithoutOutput)
{
    ExampleEngine e;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    vb::Clipboard::SetText("before");
    EXPECT_EQ(e.execute("{ERRHANDLER}"), "");
    EXPECT_EQ(vb::Clipboard::GetText(), "before");
}

TEST(ExecuteEndToEnd, MenuItemReturnsItsDefinition)
{
    ExampleEngine e;
    EXPECT_EQ(e.execute("{FILEMENU}"),
              "MENU{\r\n&File,mnuFile\r\n&Open...,mnuFile.mnuOpen\r\n&Save,mnuFile.mnuSave\r\n"
              "E&xit,mnuFile.mnuExit\r\n}\r\n\r\n")
        << "the runner's own CR LF stays: only blanks are trimmed";
}

TEST(ExecuteEndToEnd, WizardFileWithCommonConstants)
{
    ExampleEngine e;
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("clsOrder");
    EXPECT_EQ(e.execute(QChar(1) + Examples + "/WorkShop/Wizards/ClassSkeleton.txt"), "Good thing");
    const QString code = vb::Clipboard::GetText();
    EXPECT_TRUE(code.startsWith("' clsOrder: written by Tolvan user\r\nOption Explicit\r\n"))
        << code.toStdString();
    EXPECT_TRUE(code.contains("' release what clsOrder holds")) << code.toStdString();
    EXPECT_FALSE(e.engine.state().bExit);
}

// Every example item that asks the user, answered, and the text it leaves;
// started from the pop-up list, the word under the caret is the name offered.
TEST(ExecuteEndToEnd, ExampleItemsRunInsideTheEngine)
{
    struct Case {
        const char *key;
        QStringList answers;
        QString output;
        QString word = {};    // the pop-up list's word, none for a plain start
        QString offered = {}; // the first prompt's default text
    };
    const Case cases[] = {
        {"{PROPGEN}", {"Title", "String"}, workshoptest::PropGenOutput, {}, "Caption"},
        {"{ERRHANDLER}", {"DoWork"}, workshoptest::ErrHandlerOutput, {}, "DoWork"},
        {"{SELCASE}", {"nIndex"}, workshoptest::SelCaseOutput},
        {"{HEADER}", {"Keeps the files"}, workshoptest::headerOutput("Keeps the files")},
        {"{PROPGEN}", {"Title", "String"}, workshoptest::PropGenOutput, "Balance", "Balance"},
        {"{ERRHANDLER}", {"DoWork"}, workshoptest::ErrHandlerOutput, "Balance", "Balance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.word.toStdString());
        ExampleEngine e;
        testsupport::ScriptedPrompts prompts;
        for (const QString &answer : c.answers)
            prompts.answerInput(answer);
        vb::Clipboard::SetText("before");
        EXPECT_EQ(c.word.isEmpty() ? e.execute(c.key) : e.executeWithWord(c.key, c.word), "Good thing");
        EXPECT_EQ(vb::Clipboard::GetText(), c.output);
        if (!c.offered.isEmpty()) {
            EXPECT_EQ(prompts.records().value(0).defaultText, c.offered);
        }
        EXPECT_TRUE(e.box.messages.isEmpty()) << e.box.texts.join("|").toStdString();
    }
}

// The shipped project summary wizard on a project: the summary of the
// sample project on the clipboard, no error box.
void expectSampleSummary(const QString &projectFile)
{
    ExampleEngine e;
    vbide::VBE vbe;
    ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, projectFile));
    EXPECT_EQ(e.library.Execute(QChar(1) + Examples + "/WorkShop/Wizards/ProjectSummary.txt", &vbe, e.runner),
              "Good thing");
    EXPECT_EQ(vb::Clipboard::GetText(), workshoptest::ProjectSummaryOutput);
    EXPECT_TRUE(e.box.messages.isEmpty()) << e.box.texts.join("|").toStdString();
}

TEST(ExecuteEndToEnd, ProjectSummaryReadsTheSampleProject)
{
    expectSampleSummary(workshoptest::ExamplesDir + "/Sample/Sample.vbp");
}

// The same on a copy of the sample project with a resource file: the file
// is no component of the list, and the summary is the same.
TEST(ExecuteEndToEnd, ProjectSummaryPassesOverAResourceFile)
{
    testsupport::TempDir dir;
    for (const QString &name : QDir(workshoptest::ExamplesDir + "/Sample").entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(workshoptest::ExamplesDir + "/Sample/" + name, dir.file(name)));
    QByteArray project = dir.read("Sample.vbp");
    project.replace("Form=frmAbout.frm", "Form=frmAbout.frm\r\nResFile32=\"Sample.res\"");
    dir.write("Sample.vbp", project);
    dir.write("Sample.res", QByteArray("\0\0\0\0 \0\0\0", 8));
    expectSampleSummary(dir.file("Sample.vbp"));
}

TEST(ExecuteEndToEnd, ParameterHandOverReachesTheScript)
{
    workshoptest::RunnerFixture f;
    f.writeFile("LibCode.txt", "+P{PARAMS}!\r\n\r\n{PARAMS}\r\nCODE{\r\nGot <%=GETPARAMS()%>\r\n}\r\n");
    f.writeFile("WorkShop/w.txt", "CODE{\r\nFile <%=GETPARAMS()%>\r\n}\r\n");
    addin::sWizardParams = QChar(3) + QString("word");
    EXPECT_EQ(f.library.Execute("{PARAMS}", f.runner), "Good thing");
    EXPECT_EQ(vb::Clipboard::GetText(), "Got word\r\n");
    addin::sWizardParams = "a";
    f.library.Execute(QChar(1) + f.dir.file("WorkShop/w.txt"), f.runner);
    EXPECT_EQ(vb::Clipboard::GetText(), "File a\r\n");
    EXPECT_TRUE(addin::sWizardParams.isEmpty());
}

// SCRIPTRUN runs a wizard file on an engine of its own with the values as
// its parameters; what it leaves with PUTPARAMS comes back.
TEST(ExecuteEndToEnd, ScriptRunHandsParametersBothWays)
{
    workshoptest::RunnerFixture f;
    const QString seen = f.dir.file("seen.txt");
    f.writeFile("WorkShop/callee.txt", "CODE{\r\n<% DIM W\r\nW = WRITEFILE(\"" + seen
                                            + "\", GETPARAMS())\r\nPUTPARAMS(\"x\", \"y\") %>\r\n}\r\n");
    addin::sWizardParams.clear();
    const QString out = f.run({"CODE{", "<% SCRIPTRUN(\"callee.txt\", \"a\", \"b\") %>got <%=GETPARAMS()%>", "}"});
    EXPECT_EQ(f.dir.read("seen.txt"), QByteArray("\x01" "a\x01" "b\x01"));
    EXPECT_EQ(out, "got \x01x\x01y\x01\r\n");
    EXPECT_TRUE(addin::sWizardParams.isEmpty());
    EXPECT_TRUE(f.box.messages.isEmpty()) << f.box.texts.join("|").toStdString();
}

// A wizard that runs itself ends at the nesting bound with one box.
TEST(ExecuteEndToEnd, ScriptRunOfItselfStops)
{
    workshoptest::RunnerFixture f;
    f.writeFile("WorkShop/self.txt", "CODE{\r\n<% SCRIPTRUN(\"self.txt\") %>\r\n}\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    f.run({"CODE{", "<% SCRIPTRUN(\"self.txt\") %>after", "}"});
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.records()[0].text.startsWith("Too many nested calls"));
}

// Answered OK, the box of the nesting bound still ends every run of the
// chain: the wizard that started it stops too, as ended by an error.
TEST(ExecuteEndToEnd, ScriptRunOfItselfAnsweredOkEndsEveryRun)
{
    workshoptest::RunnerFixture f;
    f.writeFile("WorkShop/self.txt", "CODE{\r\n<% SCRIPTRUN(\"self.txt\") %>\r\n}\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    EXPECT_EQ(f.run({"CODE{", "before<% SCRIPTRUN(\"self.txt\") %>after", "}"}), "before");
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.records()[0].text.startsWith("Too many nested calls\r\nThe run ends."));
    EXPECT_EQ(prompts.records()[0].buttons & 7, vb::vbOKOnly) << "no Cancel where OK does not go on";
    EXPECT_TRUE(f.engine.state().sErrorEnd.startsWith("Too many nested calls"));
}

TEST(ExecuteEndToEnd, KeyMatchingOnARealRun)
{
    workshoptest::RunnerFixture f;
    f.writeFile("LibCode.txt", "+A{K1}!\r\n\r\n {K1}\r\nCODE{\r\none\r\n}\r\n  {K2}\r\nCODE{\r\ntwo\r\n}\r\n");
    EXPECT_EQ(f.library.Execute("{K1}", f.runner), "Good thing");
    EXPECT_EQ(f.library.Execute("{K2}", f.runner), "");
    EXPECT_EQ(f.library.Execute("{}", f.runner), "");
}

} // namespace

namespace {

TEST(ExecuteEndToEnd, StopShowsTheOutputInTheResultDialog)
{
    workshoptest::RunnerFixture f;
    QString seen;
    workshoptest::acceptResultDialog(seen);
    f.run({"CODE{", "shown", "<% STOP %>", "never", "}"});
    EXPECT_EQ(seen, "Result of Execution");
    EXPECT_EQ(f.engine.state().sOutput, "shown\r\n");
}

} // namespace
