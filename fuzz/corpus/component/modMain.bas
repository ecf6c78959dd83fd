Attribute VB_Name = "modMain"
'---------------------------------------------------------------
' modMain: start-up and shared helpers of the sample project.
' (c) Tolvan sample, café © 2026
'---------------------------------------------------------------
Option Explicit

Public Declare Function GetTickCount Lib "kernel32" () As Long
Private Declare Sub Sleep Lib "kernel32" (ByVal dwMilliseconds As Long)

Public Const APP_TITLE As String = "Sample"
Private Const MAX_ITEMS As Long = 100

Public Enum CustomerKind
    ckPrivate = 0
    ckCompany = 1
    ckGovernment = 2
End Enum

Public Type ItemRecord
    Name As String
    Amount As Currency
    Kind As CustomerKind
End Type

Public gCustomers As Collection
Private mStarted As Long

' Entry point: load the data, then show the main form.
Public Sub Main()
    mStarted = GetTickCount
    Set gCustomers = New Collection
    LoadDefaults
    frmMain.Show
End Sub

Private Sub LoadDefaults()
    Dim c As clsCustomer
    Dim i As Long
    For i = 1 To 3
        Set c = New clsCustomer
        c.Name = "Customer " & i
        c.Kind = ckPrivate
        gCustomers.Add c, c.Name
    Next i
End Sub

'Returns the time since start-up in milliseconds.
Public Function Elapsed() As Long
    Elapsed = GetTickCount - mStarted
End Function

Public Function FormatAmount(ByVal Amount As Currency, _
                             Optional ByVal WithSign As Boolean = False) As String
    Dim s As String
    s = Format$(Amount, "#,##0.00")
    If WithSign And Amount > 0 Then s = "+" & s
    FormatAmount = s
End Function

Public Sub Pause(ByVal Milliseconds As Long)
    Dim t As Long
    t = GetTickCount
    Do While GetTickCount - t < Milliseconds
        DoEvents
    Loop
End Sub

' Counts the items of a kind.
Public Function CountOfKind(ByVal Kind As CustomerKind) As Long
    Dim c As clsCustomer
    For Each c In gCustomers
        If c.Kind = Kind Then CountOfKind = CountOfKind + 1
    Next
End Function

' Keep the last procedure's tail: comments after End belong to it.
