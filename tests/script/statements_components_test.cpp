// Components and designers through the script on the fixture project.
#include "projectfixture.h"

#include <vbide/commoncontrols.h>

#include <gtest/gtest.h>

#include <optional>

using scripttest::ProjectFixture;

namespace {

QStringList controlNames(vbide::VBComponent &form)
{
    QStringList out;
    for (vbide::VBControl *c : form.Designer()->allControls())
        out << c->Name() + (c->Container() && c->Container() != form.Designer()->root()
                                ? "@" + c->Container()->Name() : QString());
    return out;
}

const QStringList kControls = {"Command1", "Text1", "Text1", "Label1", "Frame1", "Toolbar1", "ImageList1"};

} // namespace

TEST(ComponentBuiltins, ListsAndReads)
{
    struct Case {
        QString select;
        QString expression;
        QString value;
        std::optional<QString> box = {};
    };
    const Case cases[] = {
        {"Module1", "COMPONENTS(\"\")", "Form.Form1|StdModule.Module1|ClassModule.Class1|"},
        {"Module1", "COMPONENTS(\"ME\")", "StdModule.Module1|"},
        {"Form1", "COMPONENTS(\"me\")", "Form.Form1|"},
        {"Module1", "COMPONENTS(\"module\")", "StdModule.Module1|ClassModule.Class1|"},
        {"Module1", "COMPONENTS(\"zzz\")", ""},
        {"Module1", "COMPONENTS()", "", "Variable  is not found"},
        {"Module1", "Form1.CONTROLS",
         "CommandButton.Command1|TextBox.Text1!0|TextBox.Text1!1|Label.Label1|Frame.Frame1|Toolbar.Toolbar1|"
         "ImageList.ImageList1|"},
        {"Module1", "Module1.CONTROLS", ""},
        {"Form1", "ME.Caption", "Main"},
        {"Form1", "Command1.Caption", "OK"},
        {"Form1", "Text1!1.Text", "one"},
        {"Form1", "Text1.Text", "zero"},
        {"Module1", "Form1.Caption", "Main"},
        {"Form1", "Command1.Enabled", "True"},
        {"Form1", "Nope.Caption", "", "Nope.Caption"},
        {"Form1", "GETPROP(\"Nope\")", ""},
        {"Form1", "GETPROP(\"Class1\" & CHR(2) & \"X\")", ""},
        {"Module1", "GETSELECTION(\"Module1\")", "1|1|1|1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        ProjectFixture f;
        f.select(c.select);
        EXPECT_EQ(f.eval(c.expression), c.value);
        EXPECT_EQ(f.box.messages(), c.box ? QStringList{*c.box} : QStringList());
    }
}

TEST(ComponentBuiltins, PropertiesOfAControl)
{
    ProjectFixture f;
    f.select("Form1");
    const QString props = f.eval("GETPROP(\"Text1!1\")");
    EXPECT_TRUE(props.startsWith("Alignment.0|")) << props.toStdString();
    EXPECT_TRUE(props.contains("|Text.one|"));
    EXPECT_FALSE(props.contains("Name."));
    EXPECT_EQ(f.eval("GETPROP(\"Form1\" & CHR(2) & \"Text1!1\")"), props);
    f.run("CREATE(\"VB.ListBox\", \"lstItems\")");
    const QString list = f.eval("GETPROP(\"lstItems\")");
    EXPECT_TRUE(list.contains("|List.List|")) << list.toStdString();
    EXPECT_FALSE(list.contains("Name."));
    f.component("Module1").CodeModule()->CodePane()->SetSelection(3, 1, 3, 10);
    EXPECT_EQ(f.eval("GETSELECTION(\"module1\")"), "3|1|3|10");
    f.select("Module1");
    EXPECT_EQ(f.eval("GETSELECTION(Me)"), "3|1|3|10");
}

TEST(ComponentStatements, PropertyWrites)
{
    ProjectFixture f;
    f.select("Form1");
    f.run("Command1.Caption = \"Go\"\nCommand1.Enabled = False\nME.Caption = \"New\"\nText1!1.Text = 5\n"
          "DIM P\nP = \"Caption\"\nLabel1.Q = \"x\"\nLabel1.P = \"Via variable\"");
    vbide::Designer *d = f.component("Form1").Designer();
    EXPECT_EQ(d->VBControls().Item("Command1")->propertyValue("Caption").toString(), "Go");
    EXPECT_EQ(d->VBControls().Item("Command1")->propertyValue("Enabled").toString(), "False");
    EXPECT_EQ(d->root()->propertyValue("Caption").toString(), "New");
    EXPECT_EQ(d->VBControls().Item("Text1", 1)->propertyValue("Text").toString(), "5");
    EXPECT_EQ(d->VBControls().Item("Label1")->propertyValue("Caption").toString(), "Via variable");
    EXPECT_TRUE(f.box.texts.isEmpty()) << f.box.texts.join('|').toStdString();
    EXPECT_TRUE(f.component("Form1").isDirty());

    f.run("Nope.Caption = \"x\"");
    EXPECT_EQ(f.box.messages(), QStringList{"Nope.Caption"});
}

TEST(ComponentStatements, CreateAndRemove)
{
    struct Case {
        QString script;
        QStringList controls;
        std::optional<QString> box = {};
    };
    const Case cases[] = {
        {"CREATE(\"CommandButton\", \"cmdGo\")", kControls + QStringList{"cmdGo"}},
        {"CREATE(\"VB.Label\", \"Frame1.lblA\")",
         {"Command1", "Text1", "Text1", "Label1", "Frame1", "lblA@Frame1", "Toolbar1", "ImageList1"}},
        {"CREATE(\"VB.TextBox\", \"Label1\")", kControls, "VB.TextBox"},
        {"CREATE(\"VB.TextBox\", \"bad name\")", kControls, "VB.TextBox"},
        {"CREATE(\"Gadget\", \"g1\")", kControls, "VB.Gadget"},
        {"REMOVE(\"Label1\")", {"Command1", "Text1", "Text1", "Frame1", "Toolbar1", "ImageList1"}},
        {"REMOVE(\"Nope\")", kControls, "Invalid procedure call or argument"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        ProjectFixture f;
        f.select("Form1");
        f.run(c.script);
        EXPECT_EQ(controlNames(f.component("Form1")), c.controls);
        EXPECT_EQ(f.box.messages(), c.box ? QStringList{*c.box} : QStringList());
    }
}

TEST(ComponentStatements, CreateComponentsAndRemoveTheProject)
{
    ProjectFixture f;
    f.run("CREATE(\"VBMDIFORM\", \"MDI1\")\nCREATE(\"stdmodule\", \"basTools\")\nCREATE(\"CLASSMODULE\", \"Module1\")");
    EXPECT_EQ(f.project().VBComponents().Count(), 5);
    EXPECT_EQ(f.component("MDI1").Type(), vbide::ComponentType::VBMDIForm);
    EXPECT_EQ(f.component("basTools").Type(), vbide::ComponentType::StdModule);
    EXPECT_EQ(f.box.messages(), QStringList{"CLASSMODULE"}); // the name is taken: nothing is left behind
    EXPECT_EQ(f.eval("COMPONENTS(\"MDI\")"), "MDIForm.MDI1|");

    f.run("REMOVE(\"activevbproject\")");
    EXPECT_EQ(f.vbe.VBProjects().Count(), 0);
}

TEST(ComponentBuiltins, AddToolbarButtons)
{
    ProjectFixture f;
    f.select("Form1");
    vbide::VBControl *toolbar = f.component("Form1").Designer()->VBControls().Item("Toolbar1");
    EXPECT_EQ(f.eval("ADD(\"Toolbar1\",1)"), "False");
    EXPECT_TRUE(vbide::toolbarButtons(*toolbar).empty());
    EXPECT_EQ(f.eval("ADD(\"Toolbar1\",1,\"k\",\"Cap\",0,\"ImageList1\")"), "True");
    EXPECT_EQ(toolbar->propertyValue("ImageList").toString(), "ImageList1");
    EXPECT_EQ(f.eval("ADD(\"Form1.Toolbar1\",2,\"s\")"), "True");
    const std::vector<vbide::ToolbarButton> buttons = vbide::toolbarButtons(*toolbar);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], (vbide::ToolbarButton{"k", "Cap", "", 0, 1}));
    EXPECT_EQ(buttons[1], (vbide::ToolbarButton{"", "", "", 0, 2})); // the last item names the list: dropped
    EXPECT_EQ(f.eval("ADD(\"Label1\",1)"), "True");
    EXPECT_EQ(f.eval("ADD(\"Nope\",1)"), "False");
    EXPECT_EQ(f.box.messages(), QStringList{"Nope"});
    EXPECT_EQ(f.eval("SETPICTURE(\"Nope.Picture\",\"a.bmp\")"), "False");
}

// A resource file and a related document hold no code: COMPONENTS( leaves
// them out, and a query that names one says why it has no answer.
TEST(ComponentBuiltins, ResourceFilesAndRelatedDocumentsAreLeftOut)
{
    ProjectFixture f;
    f.dir.write("Fixture.res", QByteArray("\0\0\0\0", 4));
    f.dir.write("notes.txt", "notes");
    f.dir.write("WithRes.vbp", scripttest::crlfText("Type=Exe\nForm=Form1.frm\nResFile32=\"Fixture.res\"\n"
                                                   "Module=Module1; Module1.bas\nRelatedDoc=notes.txt\nName=\"Res\"\n"));
    vbide::VBE vbe;
    ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, f.dir.file("WithRes.vbp")));
    f.engine.hooks().ide = [&vbe] { return &vbe; };
    const QString res = vbe.ActiveVBProject()->VBComponents().Item(2)->Name();
    ASSERT_EQ(vbe.ActiveVBProject()->VBComponents().Item(2)->Type(), vbide::ComponentType::ResFile);
    EXPECT_EQ(f.eval("COMPONENTS(\"\")"), "Form.Form1|StdModule.Module1|");
    for (const QString query : {"FINDLINE(%1,1,\"x\")", "DECLARATION(%1)", "PROCLINES(%1,\"Foo\")"}) {
        SCOPED_TRACE(query.toStdString());
        f.box.texts.clear();
        EXPECT_EQ(f.eval(query.arg("\"" + res + "\"")), "0");
        ASSERT_EQ(f.box.texts.size(), 1);
        EXPECT_TRUE(f.box.texts[0].startsWith(res + "\r\nThe component has no code"))
            << f.box.texts[0].toStdString();
    }
    f.box.texts.clear();
    EXPECT_EQ(f.eval("CODELINES(\"" + res + "\")"), "0");
    EXPECT_TRUE(f.box.texts.isEmpty());
}
