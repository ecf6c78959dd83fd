VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Sample"
   ClientHeight    =   5415
   ClientLeft      =   165
   ClientTop       =   855
   ClientWidth     =   7335
   LinkTopic       =   "Form1"
   ScaleHeight     =   5415
   ScaleWidth      =   7335
   StartUpPosition =   3  'Windows Default
   Begin Sample.ucStatus ucStatus1 
      Align           =   2  'Align Bottom
      Height          =   375
      Left            =   0
      TabIndex        =   10
      Top             =   5040
      Width           =   7335
      _ExtentX        =   12938
      _ExtentY        =   661
      Caption         =   "Ready"
   End
   Begin VB.TextBox txtNotes 
      Height          =   1215
      Left            =   3840
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      TabIndex        =   9
      Text            =   "frmMain.frx":0000
      Top             =   2880
      Width           =   3255
   End
   Begin VB.ComboBox cboKind 
      Height          =   315
      ItemData        =   "frmMain.frx":0028
      Left            =   3840
      List            =   "frmMain.frx":0036
      Style           =   2  'Dropdown List
      TabIndex        =   8
      Top             =   2400
      Width           =   3255
   End
   Begin VB.ListBox lstCustomers 
      Height          =   2205
      Left            =   120
      TabIndex        =   7
      Top             =   480
      Width           =   3495
   End
   Begin VB.Frame fraKind 
      Caption         =   "Kind"
      Height          =   1695
      Left            =   3840
      TabIndex        =   3
      Top             =   480
      Width           =   3255
      Begin VB.OptionButton optKind 
         Caption         =   "Government"
         Height          =   255
         Index           =   2
         Left            =   240
         TabIndex        =   6
         Top             =   1200
         Width           =   2775
      End
      Begin VB.OptionButton optKind 
         Caption         =   "Company"
         Height          =   255
         Index           =   1
         Left            =   240
         TabIndex        =   5
         Top             =   840
         Width           =   2775
      End
      Begin VB.OptionButton optKind 
         Caption         =   "Private"
         Height          =   255
         Index           =   0
         Left            =   240
         TabIndex        =   4
         Top             =   480
         Value           =   -1  'True
         Width           =   2775
      End
   End
   Begin VB.CommandButton cmdAction 
      Caption         =   "&Remove"
      Height          =   375
      Index           =   2
      Left            =   2520
      TabIndex        =   2
      Top             =   2880
      Width           =   1095
   End
   Begin VB.CommandButton cmdAction 
      Caption         =   "&Edit"
      Height          =   375
      Index           =   1
      Left            =   1320
      TabIndex        =   1
      Top             =   2880
      Width           =   1095
   End
   Begin VB.CommandButton cmdAction 
      Caption         =   "&Add"
      Height          =   375
      Index           =   0
      Left            =   120
      TabIndex        =   0
      Top             =   2880
      Width           =   1095
   End
   Begin VB.Label lblCustomers 
      Caption         =   "Customers:"
      BeginProperty Font 
         Name            =   "MS Sans Serif"
         Size            =   8.25
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   120
      TabIndex        =   11
      Top             =   120
      Width           =   3495
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuFileNew 
         Caption         =   "&New"
         Shortcut        =   ^N
      End
      Begin VB.Menu mnuFileSep1 
         Caption         =   "-"
      End
      Begin VB.Menu mnuFileExit 
         Caption         =   "E&xit"
      End
   End
   Begin VB.Menu mnuEdit 
      Caption         =   "&Edit"
      Begin VB.Menu mnuEditSort 
         Caption         =   "&Sort"
         Begin VB.Menu mnuEditSortBy 
            Caption         =   "By &Name"
            Checked         =   -1  'True
            Index           =   0
         End
         Begin VB.Menu mnuEditSortBy 
            Caption         =   "By &Kind"
            Index           =   1
         End
      End
   End
   Begin VB.Menu mnuHelp 
      Caption         =   "&Help"
      Begin VB.Menu mnuHelpAbout 
         Caption         =   "&About..."
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private mSortByKind As Boolean

Private Sub Form_Load()
    Caption = APP_TITLE
    cboKind.ListIndex = 0
    FillList
End Sub

Private Sub Form_Resize()
    If WindowState = vbMinimized Then Exit Sub
    lstCustomers.Height = ScaleHeight - lstCustomers.Top - 1200
End Sub

' Fills the customer list from the shared collection.
Private Sub FillList()
    Dim c As clsCustomer
    lstCustomers.Clear
    For Each c In gCustomers
        lstCustomers.AddItem c.Name
    Next
    ucStatus1.Caption = lstCustomers.ListCount & " customers"
End Sub

Private Sub cmdAction_Click(Index As Integer)
    Select Case Index
    Case 0
        AddCustomer
    Case 1
        EditCustomer
    Case 2
        RemoveCustomer
    End Select
End Sub

Private Sub AddCustomer()
    Dim c As New clsCustomer
    c.Name = InputBox("Name:", APP_TITLE)
    If Len(c.Name) = 0 Then Exit Sub
    gCustomers.Add c, c.Name
    FillList
End Sub

Private Sub EditCustomer()
    If lstCustomers.ListIndex < 0 Then Exit Sub
    txtNotes.Text = gCustomers(lstCustomers.ListIndex + 1).Describe
End Sub

Private Sub RemoveCustomer()
    If lstCustomers.ListIndex < 0 Then Exit Sub
    gCustomers.Remove lstCustomers.ListIndex + 1
    FillList
End Sub

Private Sub optKind_Click(Index As Integer)
    cboKind.ListIndex = Index
End Sub

Private Sub mnuFileExit_Click()
    Unload Me
End Sub

Private Sub mnuFileNew_Click()
    Set gCustomers = New Collection
    FillList
End Sub

Private Sub mnuEditSortBy_Click(Index As Integer)
    mSortByKind = (Index = 1)
    mnuEditSortBy(0).Checked = Not mSortByKind
    mnuEditSortBy(1).Checked = mSortByKind
End Sub

Private Sub mnuHelpAbout_Click()
    frmAbout.Show vbModal, Me
End Sub
