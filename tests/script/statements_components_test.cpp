// Components and designers through the script on the fixture project.
#include "projectfixture.h"

#include <vbide/commoncontrols.h>
#include <vbide/pictureproperties.h>
#include <vbide/picturerecord.h>

#include <frxproject.h>
#include <testimages.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using scripttest::ProjectFixture;
using testsupport::imageFile;
using testsupport::tinyGif;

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
        {"CREATE(\"CommandButton\", \"cmdGo\")", QStringList{"cmdGo"} + kControls},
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

// CREATE of a project file as a VB6 wizard writes the path (backslashes, any
// case) opens it, makes it the active project and names it; the project it
// was run on keeps its name.
TEST(ComponentStatements, CreateOpensAProjectFileAsAWizardWritesItsPath)
{
    const auto windows = [](QString path) { return path.replace(u'/', u'\\'); };
    struct Case { const char *what; std::function<QString(const QString &)> path; };
    const Case cases[] = {
        {"backslashes throughout", [&](const QString &p) { return windows(p); }},
        {"a backslash before the file name", [](const QString &p) { return QString(p).replace("/P2.vbp", "\\P2.vbp"); }},
        {"another letter case", [&](const QString &p) { return windows(p).replace("Pinnable\\P2.vbp", "PINNABLE\\p2.VBP"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProjectFixture f;
        f.dir.write("Pinnable/Mod2.bas", scripttest::crlfText("Attribute VB_Name = \"Mod2\"\nOption Explicit\n"));
        const QString file = f.dir.write("Pinnable/P2.vbp", scripttest::crlfText("Type=Exe\nModule=Mod2; Mod2.bas\nName=\"P2\"\n"));
        f.run(QStringLiteral("CREATE(\"%1\", \"pPinAgain\")").arg(c.path(file)));
        EXPECT_EQ(f.box.texts, QStringList());
        ASSERT_EQ(f.vbe.VBProjects().Count(), 2);
        EXPECT_EQ(f.vbe.ActiveVBProject(), f.vbe.VBProjects().Item(2)) << "the project opened is active";
        EXPECT_EQ(f.vbe.ActiveVBProject()->FileName(), file);
        EXPECT_EQ(f.vbe.ActiveVBProject()->Name(), "pPinAgain");
        EXPECT_EQ(f.vbe.VBProjects().Item(1)->Name(), "Fixture");
    }
}

// CREATE of a project file that is open already (by any spelling of its path)
// says so and neither opens nor renames anything; a path with a drive letter,
// which names no folder here, and a file that is not there are said too.
TEST(ComponentStatements, CreateOfAnOpenOrMissingProjectIsSaid)
{
    struct Case { const char *what; QString path; const char *said; };
    const Case cases[] = {
        {"the open project", "%1/Fixture.vbp", "The project \"Fixture\" of this file is already open"},
        {"the open project, backslashes and capitals", "%2\\FIXTURE.VBP", "is already open: it is neither opened again nor renamed"},
        {"a drive letter", "Z:%2\\Fixture.vbp", "the drive letter \"Z:\" names no folder on this system"},
        {"no such file", "%1/Gone.vbp", "File not found"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProjectFixture f;
        const QString folder = f.dir.path().chopped(1);
        const QString path = QString(c.path).arg(folder, QString(folder).replace(u'/', u'\\'));
        f.select("Form1");
        f.run(QStringLiteral("CREATE(\"%1\", \"Other\")").arg(path));
        ASSERT_EQ(f.box.texts.size(), 1);
        EXPECT_TRUE(f.box.texts[0].contains(QLatin1String(c.said))) << f.box.texts[0].toStdString();
        EXPECT_EQ(f.vbe.VBProjects().Count(), 1);
        EXPECT_EQ(f.project().Name(), "Fixture");
        EXPECT_FALSE(f.project().isDirty());
    }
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

namespace {

QString quotedArgs(const QString &target, const QString &file)
{
    return "SETPICTURE(\"" + target + "\",\"" + file + "\")";
}

} // namespace

TEST(ComponentBuiltins, SetPictureStoresThePictureOnTheSelectedDesigner)
{
    ProjectFixture f;
    f.select("Form1");
    const QByteArray bmp = imageFile("bmp", qRgb(200, 10, 10));
    const QByteArray gif = tinyGif();
    EXPECT_EQ(f.eval(quotedArgs("command1.picture", f.dir.write("face.bmp", bmp))), "True");
    EXPECT_EQ(f.eval(quotedArgs("Text1!1.MouseIcon", f.dir.write("face.gif", gif))), "True");
    EXPECT_TRUE(f.box.texts.isEmpty());
    vbide::VBComponent &form = f.component("Form1");
    vbide::VBControl *command = form.Designer()->VBControls().Item("Command1");
    EXPECT_EQ(command->propertyText("Picture"), "\"Form1.frx\":0000");
    vbide::saveProject(f.project());
    EXPECT_EQ(f.dir.read("Form1.frx"), vbide::pictureRecord(bmp) + vbide::pictureRecord(gif));

    vbide::VBE reopened;
    ASSERT_TRUE(vbide::loadProjectOrGroup(reopened, f.dir.file("Fixture.vbp")));
    vbide::VBComponent *again = reopened.ActiveVBProject()->VBComponents().Item("Form1");
    EXPECT_EQ(vbide::pictureData(*again, *again->Designer()->VBControls().Item("Command1"), "Picture"), bmp);
    EXPECT_EQ(vbide::pictureData(*again, *again->Designer()->VBControls().Item("Text1", 1), "MouseIcon"), gif);
    EXPECT_FALSE(vbide::pictureData(*again, *again->Designer()->VBControls().Item("Text1", 0), "MouseIcon"));
}

TEST(ComponentBuiltins, SetPictureAnswersFalseAndChangesNothing)
{
    ProjectFixture f;
    const QString bmp = f.dir.write("face.bmp", imageFile("bmp", qRgb(1, 2, 3)));
    const QString text = f.dir.write("notes.bmp", "just text");
    const QString png = f.dir.write("face.png", imageFile("png", qRgb(1, 2, 3)));
    struct Case {
        const char *what;
        const char *select;
        QString target;
        QString file;
    };
    const Case cases[] = {
        {"no such control", "Form1", "Nope.Picture", bmp},
        {"a property that takes no picture", "Form1", "Command1.Caption", bmp},
        {"no such property", "Form1", "Command1.Nope", bmp},
        {"a label has no picture", "Form1", "Label1.Picture", bmp},
        {"a text file", "Form1", "Command1.Picture", text},
        {"a format VB does not read", "Form1", "Command1.Picture", png},
        {"a missing file", "Form1", "Command1.Picture", f.dir.file("missing.bmp")},
        {"no dot", "Form1", "Command1Picture", bmp},
        {"the form is not one of its controls", "Form1", "Form1.Picture", bmp},
        {"no designer selected", "Module1", "Command1.Picture", bmp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        f.select(c.select);
        EXPECT_EQ(f.eval(quotedArgs(c.target, c.file)), "False");
    }
    vbide::VBComponent &form = f.component("Form1");
    EXPECT_FALSE(form.isDirty());
    EXPECT_EQ(vbide::componentFileBytes(form), scripttest::crlfText(scripttest::kFixtureForm));
    EXPECT_TRUE(f.box.texts.isEmpty()) << "SETPICTURE shows no message";
    vbide::saveProject(f.project());
    EXPECT_FALSE(f.dir.exists("Form1.frx"));
}

TEST(ComponentBuiltins, AddPutsImagesOnAnImageListThatKeepsThemThroughASave)
{
    ProjectFixture f;
    f.select("Form1");
    const QByteArray open = imageFile("bmp", qRgb(0, 0, 200), 16, 16);
    const QByteArray save = tinyGif();
    const QString openFile = f.dir.write("open.bmp", open);
    EXPECT_EQ(f.eval("ADD(\"ImageList1\",1,\"open\",\"" + openFile + "\")"), "True");
    EXPECT_EQ(f.eval("ADD(\"Form1.ImageList1\",1,\"save\",\"" + f.dir.write("save.gif", save) + "\")"), "True");
    EXPECT_TRUE(f.box.texts.isEmpty());
    // A used key and a file that is no picture: the box, "False", nothing added.
    EXPECT_EQ(f.eval("ADD(\"ImageList1\",3,\"OPEN\",\"" + openFile + "\")"), "False");
    EXPECT_EQ(f.eval("ADD(\"ImageList1\",3,\"x\",\"" + f.dir.write("x.bmp", "text") + "\")"), "False");
    EXPECT_EQ(f.box.messages(), QStringList({"ImageList1", "ImageList1"}));
    EXPECT_TRUE(f.box.texts[0].contains("Key is not unique in collection")) << f.box.texts[0].toStdString();
    vbide::saveProject(f.project());

    vbide::VBE reopened;
    ASSERT_TRUE(vbide::loadProjectOrGroup(reopened, f.dir.file("Fixture.vbp")));
    vbide::VBComponent *form = reopened.ActiveVBProject()->VBComponents().Item("Form1");
    const vbide::VBControl &list = *form->Designer()->VBControls().Item("ImageList1");
    const std::vector<vbide::ListImage> images = vbide::listImages(list);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].key, "save");
    EXPECT_EQ(images[1].key, "open");
    EXPECT_EQ(vbide::referencedPicture(*form, images[0].picture), save);
    EXPECT_EQ(vbide::referencedPicture(*form, images[1].picture), open);
    EXPECT_EQ(list.propertyText("ImageWidth"), "16");
    EXPECT_EQ(list.propertyText("ImageHeight"), "16");
    EXPECT_EQ(f.dir.read("Form1.frx"), vbide::pictureObjectRecord(open) + vbide::pictureObjectRecord(save));
}

// GETPROP and a property read answer the texts a form keeps in its binary file; one whose
// record is lost answers "" and the list goes on.
TEST(ComponentBuiltins, TextsKeptInTheBinaryFile)
{
    using namespace testsupport;
    scripttest::EngineFixture f;
    FrxProject files;
    vbide::VBE vbe;
    ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, files.vbp()));
    f.engine.hooks().ide = [&] { return &vbe; };
    const auto eval = [&](const QString &expression) {
        f.engine.EvaluateExpression(expression);
        return f.engine.resultText();
    };
    const QString title = eval(QStringLiteral("GETPROP(\"frmAbout\" & CHR(2) & \"lblTitle\")"));
    EXPECT_TRUE(title.contains("|Caption." + frxTitle() + "|")) << title.toStdString();
    EXPECT_TRUE(title.contains("|ToolTipText." + frxTip() + "|")) << title.toStdString();
    EXPECT_TRUE(eval(QStringLiteral("GETPROP(\"frmAbout\" & CHR(2) & \"txtLong\")")).contains("|Text." + frxLongText() + "|"));
    const QString lost = eval(QStringLiteral("GETPROP(\"frmAbout\" & CHR(2) & \"lblLost\")"));
    EXPECT_TRUE(lost.contains("|Caption.|")) << lost.toStdString();
    EXPECT_TRUE(lost.contains("|Width.1455|"));
    vbe.setSelectedVBComponent(vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmAbout")));
    EXPECT_EQ(eval(QStringLiteral("txtShort.Text")), frxShortText());
    EXPECT_TRUE(f.box.messages().isEmpty());
}

TEST(ComponentBuiltins, TheSamplesNotesAreText)
{
    scripttest::EngineFixture f;
    vbide::VBE vbe;
    ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp")));
    f.engine.hooks().ide = [&] { return &vbe; };
    f.engine.EvaluateExpression(QStringLiteral("GETPROP(\"frmMain\" & CHR(2) & \"txtNotes\")"));
    const QString props = f.engine.resultText();
    EXPECT_TRUE(props.contains("|Text.Notes about the customer.\r\nSecond line.|")) << props.toStdString();
}
