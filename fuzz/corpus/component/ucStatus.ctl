VERSION 5.00
Begin VB.UserControl ucStatus 
   Alignable       =   -1  'True
   ClientHeight    =   375
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   4800
   ScaleHeight     =   375
   ScaleWidth      =   4800
   Begin VB.Label lblText 
      Caption         =   "Ready"
      Height          =   255
      Left            =   60
      TabIndex        =   0
      Top             =   60
      Width           =   4575
   End
End
Attribute VB_Name = "ucStatus"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

Public Event Click()

Private Sub UserControl_Resize()
    lblText.Width = ScaleWidth - 120
End Sub

Private Sub lblText_Click()
    RaiseEvent Click
End Sub

Public Property Get Caption() As String
Attribute Caption.VB_UserMemId = -518
    Caption = lblText.Caption
End Property

Public Property Let Caption(ByVal Value As String)
    lblText.Caption = Value
    PropertyChanged "Caption"
End Property

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    lblText.Caption = PropBag.ReadProperty("Caption", "Ready")
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    PropBag.WriteProperty "Caption", lblText.Caption, "Ready"
End Sub
