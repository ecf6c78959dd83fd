VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form frmGrid 
   Caption         =   "Grid"
   ClientHeight    =   3195
   Begin VB.Frame fraOuter 
      Height          =   2000
      Begin VB.TextBox txtName 
         Index           =   0
         BeginProperty Font 
            Name            =   "MS Sans Serif"
            Size            =   8.25
         EndProperty
      End
      Begin VB.TextBox txtName 
         Index           =   1
      End
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuExit 
         Caption         =   "E&xit"
      End
   End
End
Attribute VB_Name = "frmGrid"
Attribute VB_GlobalNameSpace = False
Option Explicit
Dim m_Count As Long
Attribute m_Count.VB_VarUserMemId = 0

Private Sub mnuExit_Click()
    Unload Me
End Sub
