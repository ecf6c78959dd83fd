#include "dialogdriver.h"
#include "shopproject.h"

#include <tools/frmpaste.h>

#include <qtprinters.h>
#include <scriptedprompts.h>

using namespace toolstest;

namespace {

class PasteDialog : public ::testing::Test {
protected:
    ShopProject shop;
    tools::frmPaste f;

    void TearDown() override { f.Unload(); }

    void open(const QString &target, const QString &record, const std::function<void()> &act)
    {
        f.txtName.setText(target);
        whileShown(f, [&] { f.Display(shop.component(target), record); }, act);
    }
    // Chooses a choice and a target candidate.
    void choose(const QString &choice, const QString &target = {})
    {
        clickRow(f.lstAdd, rowOf(f.lstAdd, choice));
        if (!target.isEmpty())
            clickRow(f.lstView, rowOf(f.lstView, target));
    }
    QString property(const QString &form, const QString &control, const QString &name)
    {
        vbide::VBControl *c = shop.control(form, control);
        return c ? c->propertyValue(name).toString() : QStringLiteral("<no control>");
    }
};

} // namespace

TEST_F(PasteDialog, RefusesTextsThatAreNoRecordSilently)
{
    testsupport::ScriptedPrompts prompts; // any message fails the test
    for (const char *text : {"+frmSource{}", "x", "{a,}", "+Form1{Label  lblA,}", "+modMain{Label  lblA,}",
                             "MENU{}", "MENU{&File,mnuFile"}) {
        SCOPED_TRACE(text);
        open("frmTarget", text, [] { ADD_FAILURE() << "the dialog showed"; });
        EXPECT_FALSE(f.Visible());
    }
}

TEST_F(PasteDialog, TargetWithoutDesigner)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open("modMain", "+frmSource{Label  lblA,}", [] { ADD_FAILURE() << "the dialog showed"; });
    EXPECT_EQ(prompts.texts(), QStringList{"This Module doesn't have a designer."});
}

TEST_F(PasteDialog, PastesCheckedPropertiesOnTheChosenControl)
{
    QStringList choices, candidates, done;
    bool captionChecked = true;
    open("frmTarget", "+frmSource{CommandButton  cmdOK,}[ cmdOK.Caption=0,]", [&] {
        choices = items(f.lstAdd);
        choose("CommandButton  cmdOK");
        candidates = items(f.lstView);
        captionChecked = f.lstProp.Selected(rowOf(f.lstProp, "Caption = Open (F3)"));
        EXPECT_FALSE(f.cmdAdd.Enabled()) << "Paste-> waits for a target";
        choose("CommandButton  cmdOK", "CommandButton  cmdNew");
        EXPECT_TRUE(f.cmdAdd.Enabled());
        click(f.cmdAdd);
        done = items(f.lstDone);
        EXPECT_EQ(f.lstAdd.ListCount(), 0);
        EXPECT_FALSE(f.cmdAdd.Enabled());
        click(f.CancelButton);
    });
    EXPECT_EQ(choices, QStringList{"CommandButton  cmdOK"});
    EXPECT_EQ(candidates, (QStringList{"CommandButton  cmdLabel", "CommandButton  cmdNew"}));
    EXPECT_FALSE(captionChecked) << "the record's exclusion unchecks the line";
    EXPECT_EQ(done, QStringList{"CommandButton  cmdOK"});
    EXPECT_TRUE(shop.component("frmTarget")->isDirty());

    shop.saveAndReopen();
    EXPECT_EQ(property("frmTarget", "cmdNew", "Height"), "400");
    EXPECT_EQ(property("frmTarget", "cmdNew", "Caption"), "New") << "the unchecked caption stays";
    EXPECT_EQ(property("frmTarget", "cmdNew", "Top"), "2400") << "position is never copied";
    const QString file = shop.fileText("frmTarget.frm");
    EXPECT_TRUE(file.contains("      Height          =   400\r\n")) << file.toStdString();
    EXPECT_FALSE(file.contains("BackColor")) << "values the target already has are not written";
    EXPECT_FALSE(shop.fileText("frmSource.frm").isEmpty());
}

TEST_F(PasteDialog, AddCreatesAControlLikeTheSource)
{
    open("frmTarget", "+frmSource{Label  lblA,}", [&] {
        choose("Label  lblA");
        EXPECT_TRUE(f.cmdInsert.Enabled());
        click(f.cmdInsert);
        click(f.CancelButton);
    });
    shop.saveAndReopen();
    vbide::VBControl *added = shop.control("frmTarget", "lblA");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ClassName(), "Label");
    EXPECT_EQ(added->propertyValue("Caption").toString(), "Name:");
    EXPECT_EQ(added->propertyValue("Height").toString(), "255");
    EXPECT_EQ(added->propertyValue("Width").toString(), "975");
}

TEST_F(PasteDialog, AddOnSeveralEntriesCreatesEach)
{
    QStringList done;
    open("frmTarget", "+frmSource{Label  lblA,TextBox  txtA,Events of cmdOK,}", [&] {
        clickRow(f.lstAdd, 0);
        clickRow(f.lstAdd, 1, Qt::ControlModifier);
        EXPECT_FALSE(f.cmdAdd.Enabled()) << "Paste-> is for one entry";
        click(f.cmdInsert);
        done = items(f.lstDone);
        EXPECT_EQ(items(f.lstAdd), QStringList{"Events of cmdOK"});
        EXPECT_TRUE(f.Enabled()) << "the window takes input again";
        click(f.CancelButton);
    });
    EXPECT_EQ(done, (QStringList{"Label  lblA", "TextBox  txtA"}));
    EXPECT_EQ(property("frmTarget", "txtA", "Text"), "hello");
    EXPECT_EQ(property("frmTarget", "lblA", "Caption"), "Name:");
}

TEST_F(PasteDialog, AddOfANameInUseLeavesTheTargetAsItWas)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    const std::size_t before = shop.designer("frmSource").allControls().size();
    open("frmSource", "+frmSource{Label  lblA,}", [&] {
        // On one designer "Add ->" is hidden; call it as the loop would.
        EXPECT_FALSE(f.cmdInsert.Visible());
        click(f.CancelButton);
    });
    EXPECT_EQ(shop.designer("frmSource").allControls().size(), before);

    vbide::VBControl *clash = shop.designer("frmTarget").VBControls().Add("TextBox");
    clash->setName("lblA");
    const std::size_t targetBefore = shop.designer("frmTarget").allControls().size();
    open("frmTarget", "+frmSource{Label  lblA,}", [&] {
        choose("Label  lblA");
        click(f.cmdInsert);
        click(f.CancelButton);
    });
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains("lblA")) << prompts.texts().first().toStdString();
    EXPECT_EQ(shop.designer("frmTarget").allControls().size(), targetBefore) << "the new control is removed again";
}

TEST_F(PasteDialog, SameDesignerCandidates)
{
    QStringList labelCandidates, eventCandidates;
    open("frmSource", "+frmSource{Label  lblA,Events of cmdOK,}", [&] {
        EXPECT_FALSE(f.cmdInsert.Visible());
        choose("Label  lblA");
        labelCandidates = items(f.lstView);
        choose("Events of cmdOK");
        eventCandidates = items(f.lstView);
        click(f.CancelButton);
    });
    EXPECT_TRUE(labelCandidates.isEmpty()) << "the source itself is no candidate";
    EXPECT_TRUE(eventCandidates.isEmpty());
}

TEST_F(PasteDialog, CandidatesAreASubstringTestOfTheClass)
{
    QStringList candidates;
    open("frmTarget", "+frmSource{Label  lblA,}", [&] {
        choose("Label  lblA");
        candidates = items(f.lstView);
        click(f.CancelButton);
    });
    EXPECT_EQ(candidates, (QStringList{"CommandButton  cmdLabel", "Label  lblB"}));
}

TEST_F(PasteDialog, PasteReplacesHandlersAndAddKeepsThem)
{
    const QString clickCopy = "Private Sub cmdNew_Click()\r\n    MsgBox \"Private Sub X()\"\r\n"
                              "    ' resend sub-total\r\n    Unload Me\r\nEnd Sub";
    const QString focusCopy = "Private Sub cmdNew_GotFocus() ' focus\r\n    Me.Caption = \"cmdOK\"\r\nEnd Sub";
    const QString oldClick = "Private Sub cmdNew_Click()\r\n    Debug.Print \"old\"\r\nEnd Sub";
    // A replaced procedure's copy takes its place; a new one is appended after an empty line.
    struct Case { const char *what; bool add; QString code; };
    const Case cases[] = {
        {"Paste-> replaces", false, "Option Explicit\r\n\r\n" + clickCopy + "\r\n\r\n" + focusCopy},
        {"Add -> keeps the existing procedure", true, "Option Explicit\r\n\r\n" + oldClick + "\r\n\r\n" + focusCopy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ShopProject fresh;
        testsupport::ScriptedPrompts prompts;
        if (!c.add)
            prompts.answer(vb::vbYes); // the old procedure holds code
        tools::frmPaste paste;
        paste.txtName.setText("frmTarget");
        bool insertBeforeTarget = true;
        whileShown(paste, [&] { paste.Display(fresh.component("frmTarget"), "+frmSource{Events of cmdOK,}"); }, [&] {
            clickRow(paste.lstAdd, 0);
            insertBeforeTarget = paste.cmdInsert.Enabled();
            clickRow(paste.lstView, rowOf(paste.lstView, "CommandButton  cmdNew"));
            click(c.add ? paste.cmdInsert : paste.cmdAdd);
            EXPECT_EQ(paste.lstAdd.ListCount(), 0);
            click(paste.CancelButton);
        });
        paste.Unload();
        EXPECT_FALSE(insertBeforeTarget) << "Add -> waits for a target";
        EXPECT_EQ(fresh.code("frmTarget"), c.code);
        fresh.saveAndReopen();
        EXPECT_EQ(fresh.code("frmTarget"), c.code) << "as saved";
    }
}

TEST_F(PasteDialog, HandlerOfANameWithUnderscoreAndOneLineProcedure)
{
    open("frmTarget", "+frmSource{Events of cmd_Go,}", [&] {
        choose("Events of cmd_Go", "CommandButton  cmdLabel");
        click(f.cmdAdd);
        click(f.CancelButton);
    });
    EXPECT_EQ(shop.code("frmTarget"), "Option Explicit\r\n\r\nPrivate Sub cmdNew_Click()\r\n    Debug.Print \"old\"\r\n"
                                      "End Sub\r\n\r\nPrivate Sub cmdLabel_Click(): Beep: End Sub");
}

TEST_F(PasteDialog, SourceLookedUpBeforeTheTargetLosesAnything)
{
    const QString before = shop.code("frmTarget");
    open("frmTarget", "+frmSource{Events of cmdOK,}", [&] {
        choose("Events of cmdOK", "CommandButton  cmdNew");
        // The source procedure goes away while the dialog shows it.
        vbide::CodeModule *source = shop.component("frmSource")->CodeModule();
        source->ReplaceLine(4, "Private Sub cmdOK_Gone()"); // was cmdOK_Click
        click(f.cmdAdd);
        click(f.CancelButton);
    });
    EXPECT_TRUE(shop.code("frmTarget").contains("Debug.Print \"old\"")) << "the old procedure stays";
    EXPECT_TRUE(shop.code("frmTarget").contains("Private Sub cmdNew_GotFocus()"));
}

TEST_F(PasteDialog, MenuBlocks)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    open("frmTarget", "MENU{\r\n&File,mnuTop\r\n&Open,mnuTop.mnuOpen2\r\n}", [&] {
        EXPECT_EQ(f.cmdInsert.Caption(), "Add All");
        click(f.cmdInsert);
    });
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(prompts.texts(), QStringList{"Menu Created"});
    EXPECT_EQ(prompts.records().first().buttons, vb::vbInformation);
    shop.saveAndReopen();
    vbide::VBControl *top = shop.control("frmTarget", "mnuTop");
    vbide::VBControl *open2 = shop.control("frmTarget", "mnuOpen2");
    ASSERT_TRUE(top && open2);
    EXPECT_EQ(top->propertyValue("Caption").toString(), "&File");
    EXPECT_EQ(open2->Container(), top);
    EXPECT_EQ(open2->propertyValue("Caption").toString(), "&Open");
}

TEST_F(PasteDialog, MenuBlockInTheWrongOrderCreatesNothing)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    const std::size_t before = shop.designer("frmTarget").allControls().size();
    open("frmTarget", "MENU{\r\n&Help,mnuHelp\r\n&Open,mnuTop.mnuOpen2\r\n&File,mnuTop\r\n}", [&] {
        click(f.cmdInsert);
        click(f.CancelButton);
    });
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_NE(prompts.texts().first(), "Menu Created");
    EXPECT_EQ(shop.designer("frmTarget").allControls().size(), before);
}

TEST_F(PasteDialog, MenuBlockOnOneLineOffersNothing)
{
    open("frmTarget", "MENU{&File,mnuFile}", [&] {
        EXPECT_EQ(f.lstAdd.ListCount(), 0);
        EXPECT_FALSE(f.cmdInsert.Enabled());
        click(f.CancelButton);
    });
}

TEST_F(PasteDialog, CloseBoxWaitsWhileAddRuns)
{
    bool shownAfterLoop = false;
    QStringList done;
    open("frmTarget", "+frmSource{Label  lblA,TextBox  txtA,}", [&] {
        clickRow(f.lstAdd, 0);
        clickRow(f.lstAdd, 1, Qt::ControlModifier);
        // The loop lets pending events run; a close request among them must wait.
        QTimer::singleShot(0, [&] { f.window()->close(); });
        click(f.cmdInsert);
        shownAfterLoop = f.Visible();
        done = items(f.lstDone);
        click(f.CancelButton);
    });
    EXPECT_TRUE(shownAfterLoop);
    EXPECT_EQ(done, (QStringList{"Label  lblA", "TextBox  txtA"}));
    EXPECT_FALSE(f.Visible());
}

TEST_F(PasteDialog, EscapeCancels)
{
    bool closedByEscape = false;
    open("frmTarget", "+frmSource{Label  lblA,}", [&] {
        choose("Label  lblA");
        QTest::keyClick(f.txtFrom.widget(), Qt::Key_Escape);
        closedByEscape = !f.Visible();
    });
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(f.strResult, "");
}

namespace {

// A dialog form with a control array of separator lines, as VB6 writes it.
const char *accountForm()
{
    return R"frm(VERSION 5.00
Begin VB.Form frmAccount 
   BorderStyle     =   3  'Fixed Dialog
   Caption         =   "Account"
   ClientHeight    =   3195
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   ShowInTaskbar   =   0   'False
   StartUpPosition =   1  'CenterOwner
   Begin VB.CommandButton cmdOK 
      Caption         =   "OK"
      Default         =   -1  'True
      Height          =   375
      Left            =   3360
      TabIndex        =   0
      Top             =   2640
      Width           =   1095
   End
   Begin VB.Line LineSep 
      BorderColor     =   &H00FFFFFF&
      Index           =   2
      X1              =   120
      X2              =   4560
      Y1              =   2475
      Y2              =   2475
   End
   Begin VB.Line LineSep 
      BorderColor     =   &H00808080&
      Index           =   1
      X1              =   120
      X2              =   4560
      Y1              =   2460
      Y2              =   2460
   End
   Begin VB.Line LineSep 
      BorderColor     =   &H00808080&
      BorderWidth     =   2
      Index           =   0
      X1              =   105
      X2              =   4575
      Y1              =   1200
      Y2              =   1200
   End
End
Attribute VB_Name = "frmAccount"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
)frm";
}

const char *taskForm()
{
    return R"frm(VERSION 5.00
Begin VB.Form frmTask 
   Caption         =   "Task"
   ClientHeight    =   3195
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.TextBox txtTask 
      Height          =   315
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   4455
   End
End
Attribute VB_Name = "frmTask"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
)frm";
}

} // namespace

// "Add ->" of one element of a control array of Lines: the new Line holds the source's
// ends and colour, as a Line is written, and no box (Height, Left, Top, Width); the
// form loads again.
TEST(PasteDialogLine, AddOfALineKeepsItsEndsAndWritesNoBox)
{
    DiskProject project({{"Tasks.vbp", "Type=Exe\nForm=frmAccount.frm\nForm=frmTask.frm\nName=\"Tasks\"\n"},
                         {"frmAccount.frm", accountForm()},
                         {"frmTask.frm", taskForm()}});
    tools::frmPaste f;
    f.txtName.setText(QStringLiteral("frmTask"));
    whileShown(f, [&] { f.Display(project.component(QStringLiteral("frmTask")), QStringLiteral("+frmAccount{Line  LineSep(2),}")); },
               [&] {
                   clickRow(f.lstAdd, rowOf(f.lstAdd, QStringLiteral("Line  LineSep(2)")));
                   EXPECT_TRUE(f.cmdInsert.Enabled());
                   click(f.cmdInsert);
                   click(f.CancelButton);
               });
    f.Unload();
    project.saveAndReopen();
    const QString file = project.fileText(QStringLiteral("frmTask.frm"));
    const qsizetype at = file.indexOf(QLatin1String("   Begin VB.Line LineSep \r\n"));
    ASSERT_GE(at, 0) << file.toStdString();
    const QString block = file.mid(at, file.indexOf(QLatin1String("   End\r\n"), at) + 8 - at);
    EXPECT_EQ(block, QStringLiteral("   Begin VB.Line LineSep \r\n"
                                    "      BorderColor     =   &H00FFFFFF&\r\n"
                                    "      X1              =   120\r\n"
                                    "      X2              =   4560\r\n"
                                    "      Y1              =   2475\r\n"
                                    "      Y2              =   2475\r\n"
                                    "   End\r\n"));
    vbide::VBControl *line = project.control(QStringLiteral("frmTask"), QStringLiteral("LineSep"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->propertyValue(QStringLiteral("Y2")).toString(), QStringLiteral("2475"));
}
