#pragma once
// Fixture projects for the map's tests, written to a temporary folder and
// loaded through the IDE stand-in.
//
// "Shop": Form1 (a form with two UC1 controls), Form10, Class1, Module1,
// UC1 (a user control) and a related document, with known calls:
// recursion (Helper), callers in the same form, uses through a variable, a
// With block, a standard-module global and a user control.
//
// "Editor": names as real code writes them: calls as arguments and before a
// comma, members that begin alike, a Global of a class, and the same local
// variable name in a module's procedure and a form's.
//
// "Viewer": a code browser as its author wrote it: two members of one name on
// one line, names in another letter case, an array of forms, and a variable
// declared and then set with New.
//
// "Docs": an MDI editor that keeps its documents in a module's public array
// of forms and one more form in a plain public variable.
#include <map/treeline.h>
#include <tempdir.h>

#include <vbide/projectfiles.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <qtprinters.h>

#include <QStringList>
#include <gtest/gtest.h>

namespace maptest {

// Tree lines as the view's List gives them: without the locator markers.
inline QStringList listed(const map::TreeLines &lines)
{
    QStringList out;
    for (const map::TreeLine &line : lines)
        out << QString(line.text).remove(QChar(2)).remove(QChar(3));
    return out;
}

inline QByteArray crlf(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

inline QStringList formHeader(const QString &name, const QStringList &controls = {})
{
    QStringList lines{QStringLiteral("VERSION 5.00"), QStringLiteral("Begin VB.Form ") + name,
                      QStringLiteral("   Caption         =   \"") + name + u'"'};
    lines << controls;
    lines << QStringLiteral("End") << QStringLiteral("Attribute VB_Name = \"") + name + u'"'
          << QStringLiteral("Attribute VB_GlobalNameSpace = False")
          << QStringLiteral("Attribute VB_Creatable = False")
          << QStringLiteral("Attribute VB_PredeclaredId = True")
          << QStringLiteral("Attribute VB_Exposed = False");
    return lines;
}

inline QStringList classHeader(const QString &name)
{
    return {QStringLiteral("VERSION 1.0 CLASS"), QStringLiteral("BEGIN"),
            QStringLiteral("  MultiUse = -1  'True"), QStringLiteral("END"),
            QStringLiteral("Attribute VB_Name = \"") + name + u'"',
            QStringLiteral("Attribute VB_GlobalNameSpace = False"),
            QStringLiteral("Attribute VB_Creatable = True"),
            QStringLiteral("Attribute VB_PredeclaredId = False"),
            QStringLiteral("Attribute VB_Exposed = False")};
}

inline QStringList userControlHeader(const QString &name)
{
    return {QStringLiteral("VERSION 5.00"), QStringLiteral("Begin VB.UserControl ") + name,
            QStringLiteral("   ClientHeight    =   375"), QStringLiteral("End"),
            QStringLiteral("Attribute VB_Name = \"") + name + u'"',
            QStringLiteral("Attribute VB_GlobalNameSpace = False"),
            QStringLiteral("Attribute VB_Creatable = True"),
            QStringLiteral("Attribute VB_PredeclaredId = False"),
            QStringLiteral("Attribute VB_Exposed = False")};
}

inline const QStringList form1Code{
    "Option Explicit",                          // 1
    "Public Total As Long, Count As Integer",   // 2
    "Public WithEvents btn As CommandButton",   // 3
    "",                                         // 4
    "Public Sub DoIt()",                        // 5
    "    Run",                                  // 6
    "End Sub",                                  // 7
    "",                                         // 8
    "Private Sub Run()",                        // 9
    "    Helper 1",                             // 10
    "End Sub",                                  // 11
    "",                                         // 12
    "Private Sub Helper(x As Long)",            // 13
    "    If x > 0 Then Helper x - 1",           // 14
    "End Sub",                                  // 15
    "",                                         // 16
    "Private Sub Command1_Click()",             // 17
    "    Run",                                  // 18
    "    Run: Run",                             // 19
    "    DoIt",                                 // 20
    "    obj.Helper",                           // 21
    "End Sub",                                  // 22
    "",                                         // 23
    "Private Sub Form_Load()",                  // 24
    "    Helper(2)",                            // 25
    "    Form10.Show",                          // 26
    "End Sub",                                  // 27
    "",                                         // 28
    "Public Property Get Caption() As String",  // 29
    "End Property",                             // 30
};

inline const QStringList form10Code{
    "Public Sub Refresh()", // 1
    "End Sub",              // 2
};

inline const QStringList class1Code{
    "Option Explicit",               // 1
    "Private m As Form10",           // 2
    "",                              // 3
    "Public Sub Work()",             // 4
    "    Dim f As Form1",            // 5
    "    Form1.Show",                // 6
    "    f.DoIt ' run it",           // 7
    "    With Form10",               // 8
    "        .Refresh",              // 9
    "    End With",                  // 10
    "    gF.Total = 1",              // 11
    "End Sub",                       // 12
    "",                              // 13
    "Public Sub Other()",            // 14
    "    f.DoIt",                    // 15
    "End Sub",                       // 16
};

inline const QStringList module1Code{
    "Attribute VB_Name = \"Module1\"",
    "Public gF As Form1",              // 1
    "Public Function Util() As Long",  // 2
    "End Function",                    // 3
};

inline const QStringList uc1Code{
    "Public Sub Blink()", // 1
    "    Form1.Total",    // 2
    "End Sub",            // 3
};

inline const QStringList editorCode{
    "Option Explicit",                                      // 1
    "Private Direct As cDirect",                            // 2
    "",                                                     // 3
    "Public Function GetCurrentLine() As Long",             // 4
    "    GetCurrentLine = Direct.GetLine(0)",               // 5
    "End Function",                                         // 6
    "Public Function GetLineText(ByVal n As Long) As String", // 7
    "End Function",                                         // 8
    "Public Sub MarkLine(ByVal n As Long, ByVal k As Long)", // 9
    "End Sub",                                              // 10
    "Public Sub ShowLine()",                                // 11
    "    MsgBox GetLineText(GetCurrentLine)",               // 12 an argument
    "End Sub",                                              // 13
    "Public Sub DropMark()",                                // 14
    "    MarkLine GetCurrentLine, 2",                       // 15 before a comma
    "End Sub",                                              // 16
    "Public Sub NextLine()",                                // 17
    "    MarkLine GetCurrentLine + 1, 0",                   // 18
    "End Sub",                                              // 19
    "Public Sub Bounds()",                                  // 20
    "    n = -GetCurrentLine",                              // 21
    "End Sub",                                              // 22
    "Public Sub Counts()",                                  // 23
    "    n = GetCurrentLineCount",                          // 24 a longer name
    "    n = ed.GetCurrentLine",                            // 25 another object's member
    "    MsgBox \"GetCurrentLine, please\"",                // 26
    "    ' GetCurrentLine(1)",                              // 27
    "    n = cDirectCount ' see cDirect",                   // 28
    "End Sub",                                              // 29
    "Public Sub Keys()",                                    // 30
    "    Direct.ClearKeys",                                 // 31 not Clear
    "    Direct.SetSelBack 1",                              // 32 not SetSel
    "    n = Direct.GetLineCount",                          // 33 not GetLine
    "    Direct.Clear",                                     // 34
    "    Direct.SetSel 0, n: x = -Direct.GetLine(1)",       // 35
    "End Sub",                                              // 36
};

inline const QStringList directCode{
    "Option Explicit",                                    // 1
    "Public Sub Clear()",                                 // 2
    "End Sub",                                            // 3
    "Public Sub SetSel(ByVal a As Long, ByVal b As Long)", // 4
    "End Sub",                                            // 5
    "Public Function GetLine(ByVal n As Long) As String", // 6
    "End Function",                                       // 7
    "Public Function GetLineCount() As Long",             // 8
    "End Function",                                       // 9
};

inline const QStringList mainModuleCode{
    "Attribute VB_Name = \"modMain\"",
    "Option Explicit",                    // 1
    "Global gDb As New cDatabase",        // 2
    "Global Const APP_NAME = \"Ed\"",     // 3
    "Global gTitle As String",            // 4
    "",                                   // 5
    "Public Sub Main()",                  // 6
    "    Dim sTmp As cList",              // 7 local, no global
    "    Set sTmp = New cList",           // 8
    "    sTmp.Add APP_NAME",              // 9
    "    frmMain.Show",                   // 10
    "End Sub",                            // 11
};

inline const QStringList databaseCode{
    "Option Explicit",                     // 1
    "Public Sub Query(ByVal s As String)", // 2
    "End Sub",                             // 3
    "Public Function Rows() As Long",      // 4
    "End Function",                        // 5
};

inline const QStringList listCode{
    "Option Explicit",                   // 1
    "Public Sub Add(ByVal s As String)", // 2
    "End Sub",                           // 3
};

inline const QStringList mainFormCode{
    "Option Explicit",                          // 1
    "Private Sub Form_Load()",                  // 2
    "    gDb.Query \"SELECT 1\"",                // 3
    "    Caption = gTitle & gDb.Rows",          // 4
    "    If gDb.Rows > 0 Then gDb.Query \"x\"",  // 5
    "    Dim sTmp As cList",                    // 6
    "    Set sTmp = New cList",                 // 7
    "    sTmp.Add \"x\"",                       // 8
    "End Sub",                                  // 9
};

inline const QStringList viewerCode{
    "Option Explicit",                                        // 1
    "Public Sub pResize()",                                   // 2
    "End Sub",                                                // 3
    "Public Sub LoadVBP(ByVal sFile As String)",              // 4
    "End Sub",                                                // 5
    "Public Property Let ShowTextEditor(ByVal b As Boolean)", // 6
    "End Property",                                           // 7
    "Private Sub Form_Resize()",                              // 8
    "    presize",                                            // 9 a call in another case
    "End Sub",                                                // 10
};

inline const QStringList optionsCode{
    "Option Explicit",                    // 1
    "Public ShowTextEditor As Boolean",   // 2
};

inline const QStringList browserCode{
    "Option Explicit",                                      // 1
    "Private moForms() As frmViewer",                       // 2
    "Private mChildCount As Long",                          // 3
    "Private xOptions As cOptions",                         // 4
    "",                                                     // 5
    "Private Sub mnuOpen_Click()",                          // 6
    "    mChildCount = mChildCount + 1",                    // 7
    "    ReDim Preserve moForms(mChildCount)",              // 8
    "    Set moForms(mChildCount) = New frmViewer",         // 9
    "    moForms(mChildCount).LoadVBP \"a.vbp\"",           // 10
    "End Sub",                                              // 11
    "Private Sub mnuView_Click()",                          // 12
    "    Dim PMenu As frmViewer",                           // 13
    "    Dim xF As frmViewer",                              // 14
    "    Set xF = New frmViewer",                           // 15
    "    xF.pResize",                                       // 16
    "    PMenu.ShowTextEditor = xOptions.ShowTextEditor",   // 17
    "End Sub",                                              // 18
    "Private Sub mnuAbout_Click()",                         // 19
    "    frmAbout.show vbModal",                            // 20
    "    With frmGoto",                                     // 21
    "        .show",                                        // 22
    "    End With",                                         // 23
    "    frmviewer.pResize",                                // 24
    "End Sub",                                              // 25
};

inline const QStringList docModuleCode{
    "Attribute VB_Name = \"modDoc\"",
    "Option Explicit",                       // 1
    "Public Document() As New frmDoc",       // 2
    "Public dnum As Integer",                // 3
    "Public gDoc As frmDoc ' the last one",  // 4
};

inline const QStringList docFormCode{
    "Option Explicit",                               // 1
    "Public Changed As Boolean",                     // 2
    "",                                              // 3
    "Public Sub SetCheck(ByVal Index As Integer)",   // 4
    "    mnuOpt(Index).Checked = True",              // 5
    "End Sub",                                       // 6
};

inline const QStringList docMainCode{
    "Option Explicit",                               // 1
    "",                                              // 2
    "Private Sub mnuFileNew_Click()",                // 3
    "    dnum = dnum + 1",                           // 4
    "    ReDim Preserve Document(dnum)",             // 5
    "    Document(dnum).Changed = False",            // 6
    "    Document(dnum).Show",                       // 7
    "End Sub",                                       // 8
    "",                                              // 9
    "Private Sub mnuOpt_Click(Index As Integer)",    // 10
    "    Document(dnum).SetCheck Index",             // 11
    "    Document(dnum).SetCheck Index: Document(dnum).Changed = True", // 12
    "End Sub",                                       // 13
};

inline const QStringList docPrinterCode{
    "Option Explicit",                  // 1
    "Public Sub PrintIt()",             // 2
    "    If gDoc.Changed Then Exit Sub", // 3
    "    gDoc.SetCheck 0",              // 4
    "End Sub",                          // 5
};

class MapFixture : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    vbide::VBE vbe;

    vbide::VBProject *project() { return vbe.ActiveVBProject(); }
    vbide::VBComponents &components() { return project()->VBComponents(); }

    // Writes the Shop project and loads it.
    void loadShop()
    {
        QStringList form1 = formHeader(QStringLiteral("Form1"),
                                       {"   Begin Shop.UC1 Stat1", "      Left = 0", "   End",
                                        "   Begin VB.Frame Frame1", "      Begin Shop.UC1 Stat2",
                                        "         Left = 100", "      End", "   End",
                                        "   Begin VB.CommandButton Command1", "   End"});
        dir.write(QStringLiteral("Form1.frm"), crlf(form1 + form1Code));
        dir.write(QStringLiteral("Form10.frm"), crlf(formHeader(QStringLiteral("Form10")) + form10Code));
        dir.write(QStringLiteral("Class1.cls"), crlf(classHeader(QStringLiteral("Class1")) + class1Code));
        dir.write(QStringLiteral("Module1.bas"), crlf(module1Code));
        dir.write(QStringLiteral("UC1.ctl"), crlf(userControlHeader(QStringLiteral("UC1")) + uc1Code));
        dir.write(QStringLiteral("readme.txt"), "notes\r\n");
        load({"Type=Exe", "Form=Form1.frm", "Form=Form10.frm", "Class=Class1; Class1.cls",
              "Module=Module1; Module1.bas", "UserControl=UC1.ctl", "RelatedDoc=readme.txt",
              "Name=\"Shop\""});
    }

    // Writes the Editor project and loads it.
    void loadEditor()
    {
        dir.write(QStringLiteral("frmMain.frm"), crlf(formHeader(QStringLiteral("frmMain")) + mainFormCode));
        dir.write(QStringLiteral("cEditor.cls"), crlf(classHeader(QStringLiteral("cEditor")) + editorCode));
        dir.write(QStringLiteral("cDirect.cls"), crlf(classHeader(QStringLiteral("cDirect")) + directCode));
        dir.write(QStringLiteral("modMain.bas"), crlf(mainModuleCode));
        dir.write(QStringLiteral("cDatabase.cls"), crlf(classHeader(QStringLiteral("cDatabase")) + databaseCode));
        dir.write(QStringLiteral("cList.cls"), crlf(classHeader(QStringLiteral("cList")) + listCode));
        load({"Type=Exe", "Form=frmMain.frm", "Class=cEditor; cEditor.cls", "Class=cDirect; cDirect.cls",
              "Module=modMain; modMain.bas", "Class=cDatabase; cDatabase.cls", "Class=cList; cList.cls",
              "Name=\"Editor\""},
             QStringLiteral("Editor.vbp"));
    }

    // Writes the Viewer project and loads it.
    void loadViewer()
    {
        dir.write(QStringLiteral("frmBrowser.frm"), crlf(formHeader(QStringLiteral("frmBrowser")) + browserCode));
        dir.write(QStringLiteral("frmViewer.frm"), crlf(formHeader(QStringLiteral("frmViewer")) + viewerCode));
        dir.write(QStringLiteral("frmAbout.frm"), crlf(formHeader(QStringLiteral("frmAbout"))));
        dir.write(QStringLiteral("frmGoto.frm"), crlf(formHeader(QStringLiteral("frmGoto"))));
        dir.write(QStringLiteral("cOptions.cls"), crlf(classHeader(QStringLiteral("cOptions")) + optionsCode));
        load({"Type=Exe", "Form=frmBrowser.frm", "Form=frmViewer.frm", "Form=frmAbout.frm", "Form=frmGoto.frm",
              "Class=cOptions; cOptions.cls", "Name=\"Viewer\""},
             QStringLiteral("Viewer.vbp"));
    }

    // Writes the Docs project and loads it.
    void loadDocs()
    {
        dir.write(QStringLiteral("modDoc.bas"), crlf(docModuleCode));
        dir.write(QStringLiteral("frmDoc.frm"),
                  crlf(formHeader(QStringLiteral("frmDoc"),
                                  {"   ClientHeight    =   3195", "   MDIChild        =   -1  'True",
                                   "   Begin VB.Menu mnuOpt", "      Caption         =   \"Wrap\"",
                                   "      Index           =   0", "   End"})
                       + docFormCode));
        dir.write(QStringLiteral("frmMain.frm"),
                  crlf(formHeader(QStringLiteral("frmMain"),
                                  {"   Begin VB.Menu mnuFileNew", "      Caption         =   \"&New\"", "   End"})
                       + docMainCode));
        dir.write(QStringLiteral("cPrinter.cls"), crlf(classHeader(QStringLiteral("cPrinter")) + docPrinterCode));
        load({"Type=Exe", "Module=modDoc; modDoc.bas", "Form=frmDoc.frm", "Form=frmMain.frm",
              "Class=cPrinter; cPrinter.cls", "Name=\"Docs\""},
             QStringLiteral("Docs.vbp"));
    }

    void load(const QStringList &vbpLines, const QString &file = QStringLiteral("Shop.vbp"))
    {
        const QString path = dir.write(file, crlf(vbpLines));
        const bool loaded = vbide::loadProjectOrGroup(vbe, path);
        for (const vbide::LoadMessage &message : vbe.loadMessages)
            ADD_FAILURE() << message.toString().toStdString();
        ASSERT_TRUE(loaded);
    }
};

} // namespace maptest
