#include "browserproject.h"
#include "dialogdriver.h"

#include <tools/frmpaste.h>

#include <qtprinters.h>
#include <scriptedprompts.h>

using namespace toolstest;

namespace {

const QString arrayClick = "Private Sub cmdPath_Click(Index As Integer)\r\n"
                           "    Dim sPath As String\r\n"
                           "    Select Case Index\r\n"
                           "    Case 0: sPath = \"\\\"\r\n"
                           "    Case Else: sPath = cmdPath(Index).Caption\r\n"
                           "    End Select\r\n"
                           "    MsgBox sPath\r\n"
                           "End Sub\r\n";
const QString copiedClick = "Private Sub cmdPath_Click(Index As Integer)\r\n    Unload Me\r\nEnd Sub";
const QString copiedMouseDown = "Private Sub cmdPath_MouseDown(Index As Integer, Button As Integer, Shift As Integer, "
                                "X As Single, Y As Single)\r\n"
                                "    If Button = vbRightButton Then PopupMenu mnuReport\r\nEnd Sub";

// Pastes ("Paste->", or "Add ->" with add) the record's only choice onto one target.
void pasteOnto(tools::frmPaste &f, DiskProject &project, const QString &target, const QString &record,
               const QString &onto, bool add = false)
{
    f.txtName.setText(target);
    whileShown(f, [&] { f.Display(project.component(target), record); }, [&] {
        clickRow(f.lstAdd, 0);
        clickRow(f.lstView, rowOf(f.lstView, onto));
        click(add ? f.cmdInsert : f.cmdAdd);
        click(f.CancelButton);
    });
}

class HandlerPaste : public ::testing::Test {
protected:
    BrowserProject browser;
    tools::frmPaste f;

    void TearDown() override { f.Unload(); }

    void paste(const QString &target, const QString &record, const QString &onto, bool add = false)
    {
        pasteOnto(f, browser, target, record, onto, add);
    }
};

} // namespace

TEST_F(HandlerPaste, ReplacingAnArrayHandlerAsksFirst)
{
    const QString before = browser.code("frmBrowse");
    // The copy takes the old handler's place, between the same blank lines.
    QString replaced = before;
    replaced.replace(arrayClick, copiedClick + "\r\n");
    struct Case { const char *what; int answer; QString code; };
    const Case cases[] = {
        {"No keeps the array's handler", vb::vbNo, before + "\r\n\r\n" + copiedMouseDown},
        {"Yes replaces it, with the array's Index", vb::vbYes,
         replaced + "\r\n\r\n" + copiedMouseDown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BrowserProject fresh;
        testsupport::ScriptedPrompts prompts;
        prompts.answer(c.answer);
        tools::frmPaste paste;
        pasteOnto(paste, fresh, "frmBrowse", "+frmReport{Events of cmdOK,}", "CommandButton  cmdPath(1)");
        paste.Unload();
        ASSERT_EQ(prompts.records().size(), 1);
        const QString question = prompts.records().front().text;
        EXPECT_TRUE(question.contains("cmdPath_Click") && question.contains("8 lines")) << question.toStdString();
        EXPECT_TRUE(question.contains("array cmdPath")) << question.toStdString();
        EXPECT_EQ(prompts.records().front().buttons, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2);
        EXPECT_EQ(fresh.code("frmBrowse"), c.code);
        fresh.saveAndReopen();
        EXPECT_EQ(fresh.code("frmBrowse"), c.code) << "as saved";
        EXPECT_FALSE(fresh.fileText("frmBrowse.frm").contains("cmdPath_Click()"));
        EXPECT_TRUE(fresh.fileText("frmBrowse.frm").contains(QStringLiteral("Caption         =   \"Stra") + QChar(0xDF)));
    }
}

// The handler a copy replaces carries attribute lines (a description, as the
// Procedure Attributes dialog writes it): they stay with the copy, after its header,
// and are written so; the code shown holds none of them.
TEST_F(HandlerPaste, AReplacedHandlerKeepsItsAttributeLines)
{
    const QString attribute = "Attribute cmdPath_Click.VB_Description = \"Opens the folder\"";
    static const std::string form = QString::fromLatin1(toolstest::browseForm())
                                        .replace("Private Sub cmdPath_Click(Index As Integer)\n",
                                                 "Private Sub cmdPath_Click(Index As Integer)\n" + attribute + "\n")
                                        .toStdString();
    DiskProject project({{"Browser.vbp", "Type=Exe\nForm=frmBrowse.frm\nForm=frmReport.frm\n"
                                         "Class=IReportForm; IReportForm.cls\nClass=VBProject; VBProject.cls\n"
                                         "Startup=\"frmBrowse\"\nName=\"Browser\"\n"},
                         {"frmBrowse.frm", form.c_str()},
                         {"frmReport.frm", toolstest::reportForm()},
                         {"IReportForm.cls", "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                             "Attribute VB_Name = \"IReportForm\"\nOption Explicit\n\n"
                                             "Public Sub Init()\nEnd Sub\n\nPublic Sub ZOrder()\nEnd Sub\n"},
                         {"VBProject.cls", "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                           "Attribute VB_Name = \"VBProject\"\nOption Explicit\n"
                                           "Public Event MembersAndRTFArrays()\n"}});
    const QString replaced = project.code("frmBrowse").replace(arrayClick, copiedClick + "\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes);
    pasteOnto(f, project, "frmBrowse", "+frmReport{Events of cmdOK,}", "CommandButton  cmdPath(1)");
    EXPECT_EQ(project.code("frmBrowse"), replaced + "\r\n\r\n" + copiedMouseDown);
    project.saveAndReopen();
    EXPECT_EQ(project.code("frmBrowse"), replaced + "\r\n\r\n" + copiedMouseDown);
    EXPECT_TRUE(project.fileText("frmBrowse.frm")
                    .contains("Private Sub cmdPath_Click(Index As Integer)\r\n" + attribute + "\r\n    Unload Me\r\n"
                              "End Sub\r\n\r\nPrivate Sub IReportForm_Init()"))
        << project.fileText("frmBrowse.frm").toStdString();
}

TEST_F(HandlerPaste, AddGivesTheArrayIndexAndKeepsItsHandlerWithoutAQuestion)
{
    testsupport::ScriptedPrompts prompts; // any message fails the test
    const QString before = browser.code("frmBrowse");
    paste("frmBrowse", "+frmReport{Events of cmdOK,}", "CommandButton  cmdPath(2)", true);
    EXPECT_EQ(browser.code("frmBrowse"), before + "\r\n\r\n" + copiedMouseDown);
}

TEST_F(HandlerPaste, ArrayHandlerOntoASingleControlLosesTheIndexAndSaysItsCodeStillUsesIt)
{
    // cmdClose_Click is an empty stub: replaced without a question.
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    paste("frmReport", "+frmBrowse{Events of cmdPath,}", "CommandButton  cmdClose");
    ASSERT_EQ(prompts.records().size(), 1) << "the copy that still uses Index is named";
    const QString note = prompts.records().front().text;
    EXPECT_TRUE(note.contains("cmdClose_Click") && note.contains("Index") && note.contains("cmdPath"))
        << note.toStdString();
    EXPECT_EQ(prompts.records().front().buttons & 0x70, vb::vbExclamation);
    QString copy = arrayClick;
    copy.replace("Private Sub cmdPath_Click(Index As Integer)", "Private Sub cmdClose_Click()");
    EXPECT_EQ(browser.code("frmReport"),
              "Option Explicit\r\n\r\nPrivate Sub cmdOK_Click()\r\n    Unload Me\r\nEnd Sub\r\n\r\n"
              "Private Sub cmdOK_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)\r\n"
              "    If Button = vbRightButton Then PopupMenu mnuReport\r\nEnd Sub\r\n\r\n" + copy.chopped(2))
        << "the copy stands where the stub stood";
}
