VERSION 5.00
Begin VB.Form frmStraße 
   Caption         =   "Straße ß ÀÿÉ"
   ClientHeight    =   3090
   ClientWidth     =   4680
   Begin VB.Label lblGröße 
      Caption         =   "Größe ß"
      Height          =   255
      Left            =   120
      Top             =   120
      Width           =   1215
   End
End
Attribute VB_Name = "frmStraße"
Private Sub Form_Load()
    Me.Caption = UCase$("ß")
End Sub
