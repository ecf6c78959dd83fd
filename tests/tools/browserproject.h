#pragma once
// A code browser project as VB6 writes it: frmBrowse holds a four-button control array
// cmdPath, implements the interface class IReportForm and handles a WithEvents variable;
// frmReport holds single buttons whose handlers get copied onto the array and back.
#include "shopproject.h"

namespace toolstest {

inline const char *browseForm()
{
    return R"frm(VERSION 5.00
Begin VB.Form frmBrowse 
   Caption         =   "Browse"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   6000
   Begin VB.CommandButton cmdPath 
      Caption         =   "Stra)frm" "\xDF" R"frm(e"
      Height          =   375
      Index           =   3
      Left            =   4020
      TabIndex        =   3
      Top             =   240
      Width           =   1215
   End
   Begin VB.CommandButton cmdPath 
      Caption         =   "Folder"
      Height          =   375
      Index           =   2
      Left            =   2720
      TabIndex        =   2
      Top             =   240
      Width           =   1215
   End
   Begin VB.CommandButton cmdPath 
      Caption         =   "Project"
      Height          =   375
      Index           =   1
      Left            =   1420
      TabIndex        =   1
      Top             =   240
      Width           =   1215
   End
   Begin VB.CommandButton cmdPath 
      Caption         =   "Root"
      Height          =   375
      Index           =   0
      Left            =   120
      TabIndex        =   0
      Top             =   240
      Width           =   1215
   End
End
Attribute VB_Name = "frmBrowse"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
Implements IReportForm
Private WithEvents moVBProject As VBProject

Private Sub cmdPath_Click(Index As Integer)
    Dim sPath As String
    Select Case Index
    Case 0: sPath = "\"
    Case Else: sPath = cmdPath(Index).Caption
    End Select
    MsgBox sPath
End Sub

Private Sub IReportForm_Init()
    Set moVBProject = New VBProject
End Sub

Private Sub IReportForm_ZOrder()
    Me.ZOrder
End Sub

Private Sub moVBProject_MembersAndRTFArrays()
    Debug.Print "members"
End Sub

Private Sub moVBProject_ProcessFile(ByVal sFile As String)
    Debug.Print sFile
End Sub

Private Sub cmdGone_Click()
    Beep
End Sub
)frm";
}

inline const char *reportForm()
{
    return R"frm(VERSION 5.00
Begin VB.Form frmReport 
   Caption         =   "Report"
   ClientHeight    =   3000
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4800
   Begin VB.CommandButton cmdOK 
      Caption         =   "OK"
      Height          =   375
      Left            =   120
      TabIndex        =   0
      Top             =   240
      Width           =   1215
   End
   Begin VB.CommandButton cmdClose 
      Caption         =   "Close"
      Height          =   375
      Left            =   1440
      TabIndex        =   1
      Top             =   240
      Width           =   1215
   End
End
Attribute VB_Name = "frmReport"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdOK_Click()
    Unload Me
End Sub

Private Sub cmdOK_MouseDown(Button As Integer, Shift As Integer, X As Single, Y As Single)
    If Button = vbRightButton Then PopupMenu mnuReport
End Sub

Private Sub cmdClose_Click()
End Sub
)frm";
}

class BrowserProject : public DiskProject {
public:
    BrowserProject()
        : DiskProject({{"Browser.vbp", "Type=Exe\nForm=frmBrowse.frm\nForm=frmReport.frm\n"
                                       "Class=IReportForm; IReportForm.cls\nClass=VBProject; VBProject.cls\n"
                                       "Startup=\"frmBrowse\"\nName=\"Browser\"\n"},
                       {"frmBrowse.frm", browseForm()},
                       {"frmReport.frm", reportForm()},
                       {"IReportForm.cls", "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                           "Attribute VB_Name = \"IReportForm\"\nOption Explicit\n\n"
                                           "Public Sub Init()\nEnd Sub\n\nPublic Sub ZOrder()\nEnd Sub\n"},
                       {"VBProject.cls", "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\nEND\n"
                                         "Attribute VB_Name = \"VBProject\"\nOption Explicit\n"
                                         "Public Event MembersAndRTFArrays()\n"
                                         "Public Event ProcessFile(ByVal sFile As String)\n"}})
    {
    }
};

} // namespace toolstest
