Attribute VB_Name = "modFiles"
Option Explicit

Public Function ReadAll(ByVal Path As String) As String
    Dim f As Integer
    f = FreeFile
    Open Path For Input As #f
    ReadAll = Input$(LOF(f), f)
    Close #f
End Function

Public Sub WriteAll(ByVal Path As String, ByVal Text As String)
    Dim f As Integer
    f = FreeFile
    Open Path For Output As #f
    Print #f, Text;
    Close #f
End Sub

Public Function FileExists(ByVal Path As String) As Boolean
    On Error Resume Next
    FileExists = (Dir$(Path) <> "")
End Function
