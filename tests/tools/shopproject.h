#pragma once
// A small project on disk for the code tools' tests: a source form with menus, a frame,
// control arrays, narrow and multi-line controls and handlers with and without controls; a
// target form; a user control; a module and a class. Loaded through the IDE stand-in.
#include <tempdir.h>

#include <vbide/codemodule.h>
#include <vbide/designer.h>
#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QStringList>
#include <gtest/gtest.h>
#include <crlftext.h>
#include <memory>

namespace toolstest {

using testsupport::crlf;

inline const char *sourceForm()
{
    return R"frm(VERSION 5.00
Begin VB.Form frmSource 
   Caption         =   "Source"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4800
   Begin VB.CommandButton cmdOK 
      Caption         =   "Open (F3)"
      Height          =   400
      Left            =   120
      TabIndex        =   0
      Top             =   240
      Width           =   1215
   End
   Begin VB.CommandButton cmd_Go 
      Caption         =   "Go"
      Height          =   375
      Left            =   1440
      TabIndex        =   1
      Top             =   240
      Width           =   1215
   End
   Begin VB.Label lblA 
      Caption         =   "Name:"
      Height          =   255
      Left            =   120
      TabIndex        =   2
      Top             =   840
      Width           =   975
   End
   Begin VB.TextBox txtA 
      Height          =   315
      Left            =   1200
      TabIndex        =   3
      Text            =   "hello"
      Top             =   840
      Width           =   2000
   End
   Begin VB.TextBox Text10 
      Height          =   315
      Left            =   1200
      TabIndex        =   4
      Top             =   1200
      Width           =   2000
   End
   Begin VB.Frame fraBox 
      Caption         =   "Box"
      Height          =   1215
      Left            =   120
      TabIndex        =   5
      Top             =   1560
      Width           =   2535
      Begin VB.CheckBox chkA 
         Height          =   255
         Left            =   120
         TabIndex        =   6
         Top             =   240
         Value           =   1  'Checked
         Width           =   195
      End
      Begin VB.OptionButton optKind 
         Caption         =   "One"
         Height          =   255
         Index           =   0
         Left            =   120
         TabIndex        =   7
         Top             =   600
         Value           =   -1  'True
         Width           =   975
      End
      Begin VB.OptionButton optKind 
         Caption         =   "Two"
         Height          =   255
         Index           =   1
         Left            =   1200
         TabIndex        =   8
         Top             =   600
         Width           =   975
      End
   End
   Begin VB.Line Line1 
      X1              =   120
      X2              =   4560
      Y1              =   3000
      Y2              =   3000
   End
   Begin VB.Shape shpBox 
      FillColor       =   &H000000FF&
      Height          =   495
      Left            =   3000
      Shape           =   2
      Top             =   1560
      Width           =   1215
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuOpen 
         Caption         =   "&Open"
      End
   End
End
Attribute VB_Name = "frmSource"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
Private mObj As Collection

Private Sub cmdOK_Click()
    MsgBox "Private Sub X()"
    ' resend sub-total
    Unload Me
End Sub

Private Sub cmdOK_GotFocus() ' focus
    Me.Caption = "cmdOK"
End Sub

Private Sub cmd_Go_Click(): Beep: End Sub

Private Sub Form_Load()
    cmdOK.Caption = "OK"
End Sub

Private Sub cmdOld_Click() ' gone
    Beep
End Sub

Private Sub mObj_Changed()
    Beep
End Sub

Public Sub cmdGone_Click()
End Sub

Private Sub Text1_Change()
End Sub

Private Sub DoWork(ByVal a As Long, _
    ByVal b As Long)
End Sub

Private Sub optKind_Click(Index As Integer)
    Beep
End Sub

Private Sub mnuOpen_Click()
End Sub
)frm";
}

inline const char *targetForm()
{
    return R"frm(VERSION 5.00
Begin VB.Form frmTarget 
   Caption         =   "Target"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4800
   Begin VB.CommandButton cmdNew 
      Caption         =   "New"
      Height          =   375
      Left            =   2400
      TabIndex        =   0
      Top             =   2400
      Width           =   1215
   End
   Begin VB.CommandButton cmdLabel 
      Caption         =   "Label"
      Height          =   375
      Left            =   2400
      TabIndex        =   1
      Top             =   2880
      Width           =   1215
   End
   Begin VB.Label lblB 
      Caption         =   "B"
      Height          =   255
      Left            =   120
      TabIndex        =   2
      Top             =   120
      Width           =   975
   End
End
Attribute VB_Name = "frmTarget"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdNew_Click()
    Debug.Print "old"
End Sub
)frm";
}

inline const char *userControl()
{
    return R"frm(VERSION 5.00
Begin VB.UserControl ucBox 
   ClientHeight    =   375
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   4800
   Begin VB.Label lblX 
      Caption         =   "X"
      Height          =   255
      Left            =   60
      TabIndex        =   0
      Top             =   60
      Width           =   4575
   End
End
Attribute VB_Name = "ucBox"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

Private Sub UserControl_Initialize()
End Sub

Private Sub lblX_Click()
    DO_lblXClick ' lblOld_Click is gone
    Call Go_Refresh(1): MsgBox "lblGone_Click"
End Sub

Private Sub lblOld_Click()
End Sub

Private Sub DO_lblXClick()
End Sub

Private Sub Go_Refresh(ByVal n As Long)
End Sub

Private Sub lblGone_Click()
    If n = 0 Then lblGone_Click
End Sub
)frm";
}

// A project written to a temporary folder (the first file is the .vbp, written with CR LF
// line ends like the rest) and opened in a VBE of its own.
class DiskProject {
public:
    struct File {
        QString name;
        const char *text;
    };
    explicit DiskProject(const std::vector<File> &files) : m_vbp(files.front().name)
    {
        for (const File &f : files)
            m_dir.write(f.name, crlf(f.text));
        open();
    }

    vbide::VBProject &project() { return *m_vbe->ActiveVBProject(); }
    vbide::VBComponent *component(const QString &name) { return project().VBComponents().Item(name); }
    vbide::Designer &designer(const QString &name) { return *component(name)->Designer(); }
    vbide::VBControl *control(const QString &form, const QString &name, int index = -1)
    {
        for (vbide::VBControl *c : designer(form).allControls())
            if (c->Name() == name && (index < 0 || c->Index() == index))
                return c;
        return nullptr;
    }
    QString code(const QString &name)
    {
        vbide::CodeModule *m = component(name)->CodeModule();
        return m->Lines(1, m->CountOfLines());
    }
    QString fileText(const QString &file) const { return QString::fromLatin1(m_dir.read(file)); }

    // Saves the changed files and opens the project again from disk.
    void saveAndReopen()
    {
        vbide::saveProject(project());
        open();
    }

private:
    void open()
    {
        m_vbe = std::make_unique<vbide::VBE>();
        ASSERT_TRUE(vbide::loadProjectOrGroup(*m_vbe, m_dir.file(m_vbp)));
        ASSERT_TRUE(m_vbe->loadMessages.isEmpty());
    }

    testsupport::TempDir m_dir;
    QString m_vbp;
    std::unique_ptr<vbide::VBE> m_vbe;
};

class ShopProject : public DiskProject {
public:
    ShopProject()
        : DiskProject({{"Shop.vbp", "Type=Exe\nForm=frmSource.frm\nForm=frmTarget.frm\n"
                                    "Module=modMain; modMain.bas\nClass=clsItem; clsItem.cls\n"
                                    "UserControl=ucBox.ctl\nName=\"Shop\"\n"},
                       {"frmSource.frm", sourceForm()},
                       {"frmTarget.frm", targetForm()},
                       {"ucBox.ctl", userControl()},
                       {"modMain.bas", "Attribute VB_Name = \"modMain\"\nOption Explicit\n"},
                       {"clsItem.cls", "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                       "Attribute VB_Name = \"clsItem\"\nOption Explicit\n\n"
                                       "Private Sub lblOld_Click()\nEnd Sub\n\nPublic Sub Go()\n    lblGone_Click\nEnd Sub\n"}})
    {
    }
};

} // namespace toolstest
