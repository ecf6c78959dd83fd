#include <tools/procedures.h>

#include <vbide/codemodule.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace tools;

TEST(Procedures, HeaderTest)
{
    struct Case { QString line; bool header; };
    const Case cases[] = {
        {"PRIVATE SUB X()", true}, {"END SUB", false}, {"EXIT SUB", false}, {"SUB MAIN()", true},
        {"X = 1 ' SUB Y(", false}, {"CALL MYSUB (1)", false}, {"Public Function F(a) As Long", true},
        {"Property Get P() As Long", true}, {"Friend Sub Q()", true},
        {"MsgBox \"Private Sub X()\"", false}, {"' resend sub-total", false},
        {"Private Sub cmdOK_Click(): Unload Me: End Sub", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(IsProcedureHeader(c.line), c.header);
    }
}

TEST(Procedures, NameOfAHeader)
{
    struct Case { QString line; QString name; };
    const Case cases[] = {
        {"Private Sub cmdOld_Click() ' gone", "cmdOld_Click"}, {"Public Function F_x(a) As Long", "F_x"},
        {"Property Get Value() As Long", "Value"}, {"friend property let Value(v)", "Value"},
        {"Sub Main()", "Main"}, {"End Sub", ""}, {"MsgBox \"Private Sub X()\"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(procedureName(c.line), c.name);
    }
}

TEST(Procedures, EndTest)
{
    struct Case { QString line; bool end; };
    const Case cases[] = {
        {"End Sub", true}, {"   end function  ' done", true}, {"End Property", true},
        {"x = 1: End Sub", true}, {"' End Sub", false}, {"MsgBox \"End Sub\"", false},
        {"' resend sub-total", false}, {"End If", false}, {"Exit Sub", false}, {"Appendix Sub", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(isProcedureEnd(c.line), c.end);
    }
}

TEST(Procedures, Extent)
{
    vbide::CodeModule module;
    module.InsertLines(1, "Option Explicit\r\n"                       // 1
                          "Private Sub A()\r\n"                       // 2
                          "    MsgBox \"Private Sub X()\"\r\n"        // 3
                          "    ' resend sub-total\r\n"                // 4
                          "End Sub\r\n"                               // 5
                          "\r\n"                                      // 6
                          "Private Sub B(): Beep: End Sub\r\n"        // 7
                          "Private Sub C()\r\n"                       // 8
                          "    Beep\r\n"                              // 9
                          "Private Sub D()\r\n"                       // 10
                          "    Beep");                                // 11
    EXPECT_EQ(procedureLastLine(module, 2), 5) << "quoted and commented text does not end it";
    EXPECT_EQ(procedureLastLine(module, 7), 7) << "a one-line procedure";
    EXPECT_EQ(procedureLastLine(module, 8), 9) << "no End Sub: up to the next header";
    EXPECT_EQ(procedureLastLine(module, 10), 11) << "no End Sub: up to the module's end";
    EXPECT_EQ(procedureText(module, 7), "Private Sub B(): Beep: End Sub\r\n");
    deleteProcedure(module, 2);
    EXPECT_EQ(module.Lines(1, 3), "Option Explicit\r\n\r\nPrivate Sub B(): Beep: End Sub");
}

TEST(Procedures, OrphanObjectNames)
{
    struct Case { QString line; QString object; };
    const Case cases[] = {
        {"Private Sub cmdOld_Click() ", "cmdOld"},
        {"Private Sub mObj_Changed()", "mObj"},
        {"Private  Sub   Form_Load()", "Form"},
        {"Private Sub DoWork(ByVal a As Long, _", ""},
        {"Private Sub cmdX_Click(ByVal a As Long, _", ""},
        {"Private Declare Sub Copy_Memory Lib \"kernel32\" ()", ""},
        {"Private Sub Helper()", ""},
        {"Private Sub 1x_Y()", ""},
        {"Private Function F_G()", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(handlerObjectName(c.line).value_or(QString()), c.object);
    }
    using T = vbide::ComponentType;
    EXPECT_EQ(designerKeyword(T::VBForm), " FORM");
    EXPECT_EQ(designerKeyword(T::PropPage), " PROPERTYPAGE");
    EXPECT_EQ(designerKeyword(T::DocObject), " USERDOCUMENT");
    EXPECT_EQ(designerKeyword(T::UserControl), " USERCONTROL");
    EXPECT_FALSE(designerKeyword(T::ActiveXDesigner)) << "an ActiveX designer lists no orphans";
}

TEST(Procedures, RenamedHandlers)
{
    struct Case { QString line, source, target, header; };
    const Case cases[] = {
        {"Private Sub cmd_OK_Click()", "cmd_OK", "cmdNew", "Private Sub cmdNew_Click()"},
        {"Public Sub cmdOK_Click() ' x", "cmdOK", "cmdNew", "Private Sub cmdNew_Click() ' x"},
        {"Private Sub optKind_Click(Index As Integer)", "optKind", "opt_B", "Private Sub opt_B_Click(Index As Integer)"},
        {"Private Sub AcmdOK_Click()", "cmdOK", "cmdNew", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(renamedHandlerHeader(c.line, c.source, c.target).value_or(QString()), c.header);
    }
}

TEST(Procedures, IndexParameterFitsTheTargetControl)
{
    struct Case { const char *what; QString header; bool array; QString fitted; };
    const Case cases[] = {
        {"single onto an array", "Private Sub cmdPath_Click()", true, "Private Sub cmdPath_Click(Index As Integer)"},
        {"before the other parameters", "Private Sub cmdPath_MouseDown(Button As Integer, Shift As Integer)", true,
         "Private Sub cmdPath_MouseDown(Index As Integer, Button As Integer, Shift As Integer)"},
        {"array keeps it", "Private Sub cmdPath_Click(Index As Integer)", true, "Private Sub cmdPath_Click(Index As Integer)"},
        {"array onto a single", "Private Sub cmdOK_Click(Index As Integer) ' all", false, "Private Sub cmdOK_Click() ' all"},
        {"the others stay", "Private Sub cmdOK_KeyDown(index as integer,  KeyCode As Integer, Shift As Integer)", false,
         "Private Sub cmdOK_KeyDown(KeyCode As Integer, Shift As Integer)"},
        {"ByVal index", "Private Sub cmdOK_Click(ByVal Index As Integer)", false, "Private Sub cmdOK_Click()"},
        {"a parameter named like it", "Private Sub cmdOK_Scroll(IndexOf As Integer)", false,
         "Private Sub cmdOK_Scroll(IndexOf As Integer)"},
        {"single stays single", "Private Sub cmdOK_Click()", false, "Private Sub cmdOK_Click()"},
        {"no parameter list", "Private Sub cmdOK_Click", true, "Private Sub cmdOK_Click"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withIndexParameter(c.header, c.array), c.fitted);
    }
}

TEST(Procedures, BodyUsesIndex)
{
    struct Case { const char *what; QStringList body; bool uses; };
    const Case cases[] = {
        {"a Select on Index", {"    Select Case Index", "    End Select", "End Sub"}, true},
        {"an element of the array", {"    lblInfo(Index).Tag = \"x\"", "End Sub"}, true},
        {"after a colon", {"    Beep: If index = 4 Then Beep", "End Sub"}, true},
        {"a member of another object", {"    n = lvw.SelectedItem.Index", "End Sub"}, false},
        {"a named argument", {"    Show Index:=2", "End Sub"}, false},
        {"in a string and a comment", {"    MsgBox \"Index\" ' the Index", "End Sub"}, false},
        {"part of a longer name", {"    nIndex = IndexOf(1)", "End Sub"}, false},
        {"declared by the body", {"    Dim n As Long, Index As Integer", "    Index = 3", "End Sub"}, false},
        {"a declaration that ends before it", {"    Dim n As Long: n = Index", "End Sub"}, true},
        {"no body", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::bodyUsesIndex(c.body), c.uses);
    }
}
