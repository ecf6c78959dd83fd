/*
 * Builds a VB-style project on disk and loads it into the IDE object model for script tests. The
 * constructor writes the four sources with CRLF line endings into a temporary directory, loads the
 * project file, and points the engine's IDE hook at this fixture's VBE so that scripts see the
 * project. Module1 is then selected. The helpers look up components by name, read a module's text
 * as one line, and evaluate a single expression through the engine.
 */
#pragma once
// An engine on a small project loaded into the IDE stand-in: Module1 (five
// lines), Class1, and Form1 with Command1, the array Text1(0)/Text1(1),
// Label1, Frame1, Toolbar1 (no image list) and ImageList1.
#include "enginefixture.h"

#include <vbide/projectfiles.h>
#include <vbide/vbe.h>

#include <tempdir.h>

#include <gtest/gtest.h>

namespace scripttest {

// Turns the LF line ends of the raw literals into CRLF before the sources are written, so "a\nb"
// becomes "a\r\nb".
inline QByteArray crlfText(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

inline const char *kFixtureForm = R"(VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form Form1 
   Caption         =   "Main"
   ClientHeight    =   3195
   ClientWidth     =   4680
   Begin VB.CommandButton Command1 
      Caption         =   "OK"
      Height          =   375
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   1215
   End
   Begin VB.TextBox Text1 
      Height          =   285
      Index           =   0
      Left            =   120
      TabIndex        =   1
      Text            =   "zero"
      Top             =   600
      Width           =   1215
   End
   Begin VB.TextBox Text1 
      Height          =   285
      Index           =   1
      Left            =   120
      TabIndex        =   2
      Text            =   "one"
      Top             =   960
      Width           =   1215
   End
   Begin VB.Label Label1 
      Caption         =   "Name"
      Height          =   255
      Left            =   1440
      TabIndex        =   3
      Top             =   120
      Width           =   1215
   End
   Begin VB.Frame Frame1 
      Caption         =   "Group"
      Height          =   975
      Left            =   1440
      TabIndex        =   4
      Top             =   600
      Width           =   1935
   End
   Begin MSComctlLib.Toolbar Toolbar1 
      Height          =   420
      Left            =   0
      TabIndex        =   5
      Top             =   2400
      Width           =   4680
   End
   Begin MSComctlLib.ImageList ImageList1 
      Left            =   3600
      Top             =   120
   End
End
Attribute VB_Name = "Form1"
Option Explicit

Private Sub Command1_Click()
    Unload Me
End Sub
)";

inline const char *kFixtureModule = R"(Attribute VB_Name = "Module1"
Option Explicit

Sub Foo()
  x = 1
End Sub
)";

inline const char *kFixtureClass = R"(VERSION 1.0 CLASS
BEGIN
  MultiUse = -1  'True
END
Attribute VB_Name = "Class1"
Option Explicit
)";

// Refers to the three sources by the same file names that the constructor writes, so each name
// here must match its write call.
inline const char *kFixtureProject = R"(Type=Exe
Form=Form1.frm
Module=Module1; Module1.bas
Class=Class1; Class1.cls
Name="Fixture"
)";

struct ProjectFixture : EngineFixture {
    // Declared before vbe, so the files are created before the project is loaded and are removed
    // only after vbe is destroyed.
    testsupport::TempDir dir;
    vbide::VBE vbe;

    ProjectFixture()
    {
        // Every file must exist before loadProjectOrGroup runs below, because the project file
        // names the other three.
        dir.write("Form1.frm", crlfText(kFixtureForm));
        dir.write("Module1.bas", crlfText(kFixtureModule));
        dir.write("Class1.cls", crlfText(kFixtureClass));
        dir.write("Fixture.vbp", crlfText(kFixtureProject));
        // A failed load is recorded as a test failure, but construction still goes on.
        EXPECT_TRUE(vbide::loadProjectOrGroup(vbe, dir.file("Fixture.vbp")));
        // The hook captures this, so scripts run by the engine reach the project loaded here
        // rather than any other IDE.
        engine.hooks().ide = [this] { return &vbe; };
        // Makes Module1 the selected component by default, so a test only calls select when it
        // needs a different one.
        select("Module1");
    }

    // Dereferences the active project without a check, so it relies on the load above having
    // succeeded.
    vbide::VBProject &project() { return *vbe.ActiveVBProject(); }
    vbide::VBComponent &component(const QString &name) { return *project().VBComponents().Item(name); }
    void select(const QString &name) { vbe.setSelectedVBComponent(&component(name)); }
    // The module's lines, joined by "|".
    QString lines(const QString &name)
    {
        vbide::CodeModule *m = component(name).CodeModule();
        // Reads from the first line through CountOfLines, then joins the lines, so a two-line
        // module "a", "b" gives "a|b".
        return m->Lines(1, m->CountOfLines()).replace("\r\n", "|");
    }
    // The value of one expression (no error box expected unless the caller looks).
    QString eval(const QString &expression)
    {
        // The result is read back as text, so callers compare the engine's output rather than a
        // typed value.
        engine.EvaluateExpression(expression);
        return engine.resultText();
    }
};

} // namespace scripttest
