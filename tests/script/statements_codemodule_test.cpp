// The code-module built-ins and statements on the fixture project; Module1 is
// selected and holds: Option Explicit | (blank) | Sub Foo() | x = 1 | End Sub.
#include "projectfixture.h"

#include <gtest/gtest.h>

#include <optional>

using scripttest::ProjectFixture;

namespace {

const QString kModule = "Option Explicit||Sub Foo()|  x = 1|End Sub";
const QString CRLF = "\r\n";

} // namespace

TEST(CodeModuleBuiltins, Queries)
{
    struct Case {
        QString expression;
        QString value;
        std::optional<QString> box = {};
    };
    const Case cases[] = {
        {"FINDLINE(Me,1,\"End*\")", "5"},
        {"FINDLINE(\"module1\",1,\"x = #\")", "4"},
        {"FINDLINE(Me,1,\"zzz\")", "0"},
        {"FINDLINE(Me,5,\"Sub*\")", "5"},
        {"FINDLINE(Me,1)", "0"},
        {"FINDLINE(\"Nope\",1,\"x\")", "0", "The active project has no component named Nope."},
        {"DECLARATION(\"Nope\")", "0", "The active project has no component named Nope."},
        {"DECLARATION(Me)", "1"},
        {"PROCLINES(Me,\"Foo\")", "3|3"},
        {"PROCLINES(Me,\"foo\")", "3|3"},
        {"PROCLINES(Me,4)", "Foo"},
        {"PROCLINES(Me,\"Nope\")", "0"},
        {"PROCLINES(Me)", "0", "There is not the name of procedure."},
        {"CODELINES(Me)", "5"},
        {"CODELINES(\"Form1\")", "5"},
        {"CODELINES(\"NoSuch\")", "0"},
        {"READCODE(Me)", "Option Explicit" + CRLF + CRLF + "Sub Foo()" + CRLF + "  x = 1" + CRLF + "End Sub"},
        {"READCODE(Me,3)", "Sub Foo()" + CRLF + "  x = 1" + CRLF + "End Sub"},
        {"READCODE(Me,4,4)", "  x = 1"},
        {"READCODE(Me,0,0)", "Option Explicit" + CRLF + CRLF + "Sub Foo()" + CRLF + "  x = 1" + CRLF + "End Sub"},
        {"READCODE(Me,0,1)", "Option Explicit"},
        {"READCODE(\"Form1\",3,4)", "Private Sub Command1_Click()" + CRLF + "    Unload Me"},
        {"READCODE(\"Typo\",4,4)", "", "The active project has no component named Typo. Nothing was read."},
        {"READCODE(Me,9)", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        ProjectFixture f;
        EXPECT_EQ(f.eval(c.expression), c.value);
        EXPECT_EQ(f.box.messages(), c.box ? QStringList{*c.box} : QStringList());
        EXPECT_EQ(f.lines("Module1"), kModule);
    }
}

TEST(CodeModuleStatements, ChangeTheModule)
{
    struct Case {
        QString script;
        QString lines; // Module1 afterwards
        std::optional<QString> box = {};
    };
    const Case cases[] = {
        {"DELETECODE(Me,4,4)", "Option Explicit||Sub Foo()|End Sub"},
        {"DELETECODE(Me,3)", "Option Explicit|"},
        {"DELETECODE(Me,4,0)", kModule, "DeleteCode: the last line (0) is before the first line (4)."},
        {"DELETECODE(Me,4,9)", kModule, "Invalid procedure call or argument"},
        {"DELETECODE(\"Nope\",1,1)", kModule, "The active project has no component named Nope. Nothing was deleted."},
        {"REPLACELINE(Me,4)", "Option Explicit||Sub Foo()||End Sub"},
        {"REPLACELINE(Me)", "||Sub Foo()|  x = 1|End Sub"},
        {"REPLACELINE(Me,2,\"' two\")", "Option Explicit|' two|Sub Foo()|  x = 1|End Sub"},
        {"REPLACELINE(\"Nope\",2,\"' two\")", kModule, "The active project has no component named Nope. No line was replaced."},
        {"INSERTCODE(Me,\"'c\",0)", kModule + "|'c"},
        {"INSERTCODE(\"module1\",\"'a\" & vbCrLf & \"'b\",2)", "Option Explicit|'a|'b||Sub Foo()|  x = 1|End Sub"},
        {"INSERTCODE(Me,\"'c\")", kModule, "Syntax error. Use InsertCode(Me,Str,nLin) syntax"},
        {"INSERTCODE(\"Nope\",\"'c\",1)", kModule, "The active project has no component named Nope. Nothing was inserted."},
        {"INSERTCODE(\"\",\"'c\",0)", kModule + "|'c"},
        {"INSERTCODE(Me,\"'c\",9)", kModule, "Subscript out of range"},
        {"RESULT = \"A\"\nWRITE()", kModule + "||A"},
        {"RESULT = \"A\"\nWRITE(\"Module1\",1)", "|A|" + kModule},
        {"RESULT = \"A\"\nWRITE(\"Nope\")", kModule, "The active project has no component named Nope. Nothing was written."},
        {"RESULT = \"A\"\nWRITE(\"Module1x\",2)", kModule,
         "The active project has no component named Module1x. Nothing was written."},
        {"RESULT = \"A\"\nWRITE(Me,2)", "Option Explicit||A||Sub Foo()|  x = 1|End Sub"},
        {"REPLACE(\"X = 1\", \"  y = 2\")", "Option Explicit||Sub Foo()|  y = 2|End Sub"},
        {"REPLACE(\"zzz\", \"  y = 2\")", kModule},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        ProjectFixture f;
        f.run(c.script);
        EXPECT_EQ(f.lines("Module1"), c.lines);
        EXPECT_EQ(f.box.messages(), c.box ? QStringList{*c.box} : QStringList());
        EXPECT_EQ(f.component("Module1").isDirty(), c.lines != kModule);
        EXPECT_FALSE(f.component("Form1").isDirty());
    }
}

TEST(CodeModuleStatements, MeWithNothingSelectedSaysSo)
{
    ProjectFixture f;
    f.vbe.setSelectedVBComponent(nullptr);
    f.run("REPLACELINE(Me,1,\"' x\")\nDELETECODE(Me,1,1)\nINSERTCODE(Me,\"' x\",1)\nWRITE()");
    EXPECT_EQ(f.box.messages(), (QStringList{"No component is selected. No line was replaced.",
                                             "No component is selected. Nothing was deleted.",
                                             "No component is selected. Nothing was inserted.",
                                             "No component is selected. Nothing was written."}));
    EXPECT_EQ(f.lines("Module1"), kModule);
}

TEST(CodeModuleStatements, GoCodeLineEndsTheRun)
{
    ProjectFixture f;
    f.run("GOCODELINE(4)\n=\"after\"");
    vbide::CodePane *pane = f.component("Module1").CodeModule()->CodePane();
    EXPECT_EQ(pane->selection(), (vbide::CodeSelection{4, 1, 4, 1}));
    EXPECT_EQ(f.vbe.ActiveCodePane(), pane);
    EXPECT_EQ(f.engine.state().sOutput, "");

    ProjectFixture g;
    g.run("GOCODELINE(\"Nope\",3)\n=\"after\"");
    EXPECT_EQ(g.engine.state().sOutput, "after");
    EXPECT_TRUE(g.box.texts.isEmpty());
}

TEST(CodeModuleStatements, OpenShowsTheDesigner)
{
    ProjectFixture f;
    f.run("OPEN(\"form1\")");
    ASSERT_NE(f.vbe.ActiveWindow(), nullptr);
    EXPECT_EQ(f.vbe.ActiveWindow(), f.component("Form1").DesignerWindow());
    f.run("OPEN(\"Module1\")");
    EXPECT_EQ(f.box.messages().size(), 1);
    f.run("OPEN(\"Nope\")");
    EXPECT_EQ(f.box.messages().value(1), "The active project has no component named Nope.");
}
