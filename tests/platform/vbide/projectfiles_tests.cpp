// Project files: loading every kind, byte-identical regeneration, saving changes, bad files.
#include <vbide/projectfiles.h>

#include <runtime/vberror.h>

#include <folderfiles.h>
#include <tempdir.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>
#include <crlftext.h>

using namespace vbide;
using testsupport::crlf;
using testsupport::folderContents;

namespace {

// The sample project in the source tree is read-only here. Tests that save first copy it with
// copySample.
const QString kSample = QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample");

// Copies the sample project into a temporary folder.
QString copySample(const testsupport::TempDir &dir)
{
    // Without the Subdirectories flag, only the sample's top-level files are copied.
    QDirIterator it(kSample, QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile f(it.filePath());
        // EXPECT, not ASSERT: gtest's ASSERT macros need a void function. A failed open is
        // recorded and the file is written empty.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        dir.write(it.fileName(), f.readAll());
    }
    // The result is the full path of the copied project file, ready for loadProjectOrGroup.
    return dir.file(QStringLiteral("Sample.vbp"));
}

} // namespace

TEST(ProjectFiles, SampleLoadsEveryKind)
{
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, kSample + QStringLiteral("/Sample.vbp")));
    EXPECT_TRUE(vbe.loadMessages.isEmpty());
    VBProject *p = vbe.ActiveVBProject();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name(), QStringLiteral("Sample"));
    // Positions are 1-based and follow the project file's order.
    struct Case { int position; const char *name; ComponentType type; };
    const Case cases[] = {
        {1, "frmMain", ComponentType::VBForm},      {2, "modMain", ComponentType::StdModule},
        {3, "clsCustomer", ComponentType::ClassModule}, {4, "frmAbout", ComponentType::VBForm},
        {5, "ucStatus", ComponentType::UserControl}, {6, "modFiles", ComponentType::StdModule},
        {7, "readme.txt", ComponentType::RelatedDocument},
    };
    ASSERT_EQ(p->VBComponents().Count(), 7);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(p->VBComponents().Item(c.position)->Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(p->VBComponents().Item(c.position)->Type(), c.type);
        // Item by name ignores case: the upper-case name returns the same object as the position.
        EXPECT_EQ(p->VBComponents().Item(QString::fromLatin1(c.name).toUpper()), p->VBComponents().Item(c.position));
    }
    VBComponent *main = p->VBComponents().Item(QStringLiteral("frmMain"));
    // FileNames(1) is the form file and FileNames(2) its binary companion, both as full paths.
    EXPECT_EQ(main->FileNames(1), kSample + QStringLiteral("/frmMain.frm"));
    EXPECT_EQ(main->FileNames(2), kSample + QStringLiteral("/frmMain.frx"));
    EXPECT_EQ(main->DesignerID(), QStringLiteral("VB.Form"));
    EXPECT_EQ(main->CodeModule()->Lines(1, 1), QStringLiteral("Option Explicit"));
}

TEST(ProjectFiles, DesignerControlsMenusArraysAndBlocks)
{
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, kSample + QStringLiteral("/Sample.vbp")));
    VBComponent *main = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain"));
    VBControls &controls = main->Designer()->VBControls();
    EXPECT_EQ(controls.Count(), 22);
    // Item with a second argument picks a member of a control array by index. It also finds
    // controls nested in frames and menus.
    VBControl *option = controls.Item(QStringLiteral("optKind"), 1);
    EXPECT_EQ(option->ClassName(), QStringLiteral("OptionButton"));
    EXPECT_EQ(option->ProgId(), QStringLiteral("VB.OptionButton"));
    EXPECT_EQ(option->Index(), 1);
    EXPECT_EQ(option->Container()->Name(), QStringLiteral("fraKind"));
    EXPECT_EQ(option->Properties().Item(QStringLiteral("Caption"))->Value().toString(), QStringLiteral("Company"));
    EXPECT_EQ(controls.Item(QStringLiteral("optKind"), 0)->propertyValue(QStringLiteral("Value")).type(),
              vb::Variant::VarType::Boolean);
    // A control outside any array has Index -1.
    EXPECT_EQ(controls.Item(QStringLiteral("lstCustomers"))->Index(), -1);
    EXPECT_EQ(controls.Item(QStringLiteral("fraKind"))->ContainedVBControls().size(), 3u);
    VBControl *sortBy = controls.Item(QStringLiteral("mnuEditSortBy"), 1);
    EXPECT_EQ(sortBy->ClassName(), QStringLiteral("Menu"));
    // A submenu's container is its parent menu, the same as a control's container is its frame.
    EXPECT_EQ(sortBy->Container()->Name(), QStringLiteral("mnuEditSort"));
    VBControl *label = controls.Item(QStringLiteral("lblCustomers"));
    EXPECT_TRUE(label->hasProperty(QStringLiteral("Font")));
    EXPECT_EQ(label->twips(QStringLiteral("Width")), 3495);
    VBControl *status = controls.Item(QStringLiteral("ucStatus1"));
    EXPECT_EQ(status->ClassName(), QStringLiteral("ucStatus"));
    // A user control from the project itself gets a ProgId made of the project name and its class.
    EXPECT_EQ(status->ProgId(), QStringLiteral("Sample.ucStatus"));
    // A reference into the binary companion is kept as written.
    EXPECT_EQ(controls.Item(QStringLiteral("txtNotes"))->propertyText(QStringLiteral("Text")),
              QStringLiteral("\"frmMain.frx\":0000"));
    // propertyText keeps the companion reference as written, while Value reads the record it
    // points to.
    EXPECT_EQ(controls.Item(QStringLiteral("txtNotes"))->Properties().Item(QStringLiteral("Text"))->Value(),
              vb::Variant(QStringLiteral("Notes about the customer.\r\nSecond line.")))
        << "its value is the text that record holds";
    EXPECT_EQ(main->Properties().Item(QStringLiteral("Caption"))->Value().toString(), QStringLiteral("Sample"));
    // Name is always property 1 of the form's list.
    EXPECT_EQ(main->Properties().Item(1)->Name(), QStringLiteral("Name"));
}

TEST(ProjectFiles, SampleRewriteIsByteIdentical)
{
    testsupport::TempDir out;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, kSample + QStringLiteral("/Sample.vbp")));
    // With rewrite true, every file is regenerated from the loaded model rather than copied.
    saveProjectCopy(*vbe.ActiveVBProject(), out.path(), true);
    const auto written = folderContents(out.path());
    const auto source = folderContents(kSample);
    for (auto it = source.begin(); it != source.end(); ++it) {
        // .gitattributes sits in the sample folder but is not a project file, so it is not
        // written.
        if (it.key() == QLatin1String(".gitattributes"))
            continue;
        SCOPED_TRACE(it.key().toStdString());
        // Only source files are checked, so extra written files would not fail the test. ASSERT
        // stops at the first missing file.
        ASSERT_TRUE(written.contains(it.key()));
        EXPECT_EQ(written.value(it.key()), it.value());
    }
}

TEST(ProjectFiles, OddLineEndsAndMissingFinalLineEndSurvive)
{
    struct Case { const char *what; QByteArray bytes; int lines; };
    // Line counts exclude the hidden VB_Name line. In "mixed", a lone CR also ends a line, giving
    // Sub A(), End Sub and ' x: 3 lines.
    const Case cases[] = {
        {"LF only", "Attribute VB_Name = \"M\"\nSub A()\nEnd Sub\n", 2},
        {"no final line end", "Attribute VB_Name = \"M\"\r\nSub A()\r\nEnd Sub", 2},
        {"mixed", "Attribute VB_Name = \"M\"\r\nSub A()\nEnd Sub\r' x\r\n", 3},
        {"1252 bytes", "Attribute VB_Name = \"M\"\r\n' caf\xe9 \x80 \x81\r\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        dir.write("P.vbp", crlf("Type=Exe\nModule=M; M.bas\nName=\"P\"\n"));
        dir.write("M.bas", c.bytes);
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
        VBComponent *m = vbe.ActiveVBProject()->VBComponents().Item(1);
        EXPECT_EQ(m->CodeModule()->CountOfLines(), c.lines);
        // Regeneration of an unchanged module gives back its exact bytes, whatever its line ends.
        EXPECT_EQ(componentFileBytes(*m), c.bytes);
        m->CodeModule()->InsertLines(m->CodeModule()->CountOfLines() + 1, QStringLiteral("' added"));
        // Dropping the last byte lets the check hold whether the final line end is kept, changed
        // or added. For "no final line end" it drops the 'b' of End Sub.
        EXPECT_TRUE(componentFileBytes(*m).startsWith(c.bytes.left(c.bytes.size() - 1)));
        EXPECT_TRUE(componentFileBytes(*m).contains("' added"));
    }
}

TEST(ProjectFiles, ChangedCaptionSavesOnlyThatLine)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    const auto before = folderContents(dir.path());
    {
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
        VBComponent *main = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain"));
        // The new caption holds quotes, which the file must write doubled.
        main->Properties().Item(QStringLiteral("Caption"))->setValue(QStringLiteral("New \"Sample\""));
        EXPECT_TRUE(main->isDirty());
        saveProject(*vbe.ActiveVBProject());
        EXPECT_FALSE(main->isDirty());
    }
    const auto after = folderContents(dir.path());
    for (auto it = before.begin(); it != before.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        if (it.key() == QLatin1String("frmMain.frm")) {
            QByteArray expected = it.value();
            // Only the form's Caption line changes, with each quote doubled inside the quoted
            // value.
            expected.replace("   Caption         =   \"Sample\"\r\n",
                             "   Caption         =   \"New \"\"Sample\"\"\"\r\n");
            // This guards that the replace matched; otherwise the comparison would test nothing.
            EXPECT_NE(expected, it.value());
            EXPECT_EQ(after.value(it.key()), expected);
        } else {
            EXPECT_EQ(after.value(it.key()), it.value());
        }
    }
    // Reloading reads the doubled quotes back as single ones and keeps all 22 controls.
    VBE again;
    ASSERT_TRUE(loadProjectOrGroup(again, vbp));
    VBComponent *main = again.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain"));
    EXPECT_EQ(main->Properties().Item(QStringLiteral("Caption"))->Value().toString(), QStringLiteral("New \"Sample\""));
    EXPECT_EQ(main->Designer()->VBControls().Count(), 22);
}

TEST(ProjectFiles, AddedAndRemovedControlsSaveAndReload)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    {
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
        Designer *d = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmAbout"))->Designer();
        // Add with a bare class name gives the first free default name and the intrinsic ProgId.
        VBControl *text = d->VBControls().Add(QStringLiteral("TextBox"));
        EXPECT_EQ(text->Name(), QStringLiteral("Text1"));
        EXPECT_EQ(text->ProgId(), QStringLiteral("VB.TextBox"));
        text->setPropertyValue(QStringLiteral("Text"), QStringLiteral("hello"));
        // Add also takes a ProgId. A control passed as the second argument becomes the container,
        // so Menu2 goes under Menu1.
        VBControl *menu = d->VBControls().Add(QStringLiteral("VB.Menu"));
        d->VBControls().Add(QStringLiteral("Menu"), menu)->setPropertyValue(QStringLiteral("Caption"), QStringLiteral("&Child"));
        d->VBControls().Remove(d->VBControls().Item(QStringLiteral("picLogo")));
        // An unknown class raises instead of adding a control.
        EXPECT_THROW(d->VBControls().Add(QStringLiteral("NoSuchClass")), vb::VbError);
        saveProject(*vbe.ActiveVBProject());
    }
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
    EXPECT_TRUE(vbe.loadMessages.isEmpty());
    Designer *d = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmAbout"))->Designer();
    QStringList names;
    for (VBControl *c : d->allControls())
        names << c->Name();
    // The new control lies on top, so the file lists it first, as VB6 writes it;
    // new menus follow the others.
    EXPECT_EQ(names, QStringList({"Text1", "cmdOK", "lblVersion", "Menu1", "Menu2"}));
    EXPECT_EQ(d->VBControls().Item(QStringLiteral("Text1"))->propertyText(QStringLiteral("Text")), QStringLiteral("hello"));
    EXPECT_EQ(d->VBControls().Item(QStringLiteral("Menu2"))->Container()->Name(), QStringLiteral("Menu1"));
    // Adding and removing controls leaves the code module at its 9 lines.
    EXPECT_EQ(vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmAbout"))->CodeModule()->CountOfLines(), 9);
}

TEST(ProjectFiles, HiddenAttributeLinesStayWithTheirLine)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
    VBComponent *cls = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("clsCustomer"));
    CodeModule *code = cls->CodeModule();
    // No Attribute line shows in the code text, yet the file keeps them.
    EXPECT_FALSE(code->Lines(1, code->CountOfLines()).contains(QLatin1String("Attribute")));
    const int body = code->ProcBodyLine(QStringLiteral("Name"), ProcKind::Get);
    code->ReplaceLine(body, QStringLiteral("Public Property Get Name() As String ' renamed"));
    code->InsertLines(body, QStringLiteral("' inserted above"));
    const QByteArray bytes = componentFileBytes(*cls);
    // The attribute lines follow the declaration they were under, below the inserted comment. They
    // travel with their line, not with a line number.
    EXPECT_TRUE(bytes.contains(crlf("' inserted above\nPublic Property Get Name() As String ' renamed\n"
                                    "Attribute Name.VB_Description = \"The customer's name\"\n"
                                    "Attribute Name.VB_UserMemId = 0\n    Name = mName\n")));
}

TEST(ProjectFiles, OnlyAttributeStatementsAreHidden)
{
    struct Case { const char *what; const char *line; bool hidden; };
    const Case cases[] = {
        {"a Type member named Attribute", "    Attribute As String", false},
        {"the same member unindented", "Attribute As String", false},
        {"assignment to a variable named Attribute", "Attribute = 5", false},
        {"a member of an object named Attribute", "Attribute.Value = 5", false},
        {"a name without =", "Attribute Name", false},
        {"a member attribute", "Attribute Name.VB_UserMemId = 0", true},
        {"a member attribute without blanks", "Attribute Name.VB_UserMemId=0", true},
        {"a module attribute", "Attribute VB_Description = \"x\"", true},
        {"an indented attribute", "    Attribute Name.VB_UserMemId = 0", true},
        {"an attribute after a tab and a no-break space", "\t\xa0" "Attribute Name.VB_UserMemId = 0", true},
        {"an attribute in lower case", "attribute Name.VB_UserMemId = 0", true},
        {"an attribute of three parts", "Attribute Caption.VB_ProcData.VB_Invoke_Property = \"PropertyPage1\"", true},
        {"four parts without blanks", "Attribute A.B.C.D=1", true},
        {"a dotted name ending in a dot", "Attribute A.B. = 1", false},
        {"a dotted name without =", "Attribute A.B.C", false},
        {"a member of an object named Attribute, two levels", "Attribute.Value.X = 5", false},
        {"another word beginning with A", "    Attributes Name.VB_UserMemId = 0", false},
        {"a line of blanks", "    ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        dir.write("P.vbp", crlf("Type=Exe\nModule=M; M.bas\nName=\"P\"\n"));
        // Each line sits inside a Type block, where the non-attribute variants read as plausible
        // member declarations.
        const QByteArray bytes = crlf("Attribute VB_Name = \"M\"\nPrivate Type T\n") + c.line
                                 + crlf("\nEnd Type\n");
        dir.write("M.bas", bytes);
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
        CodeModule *m = vbe.ActiveVBProject()->VBComponents().Item(1)->CodeModule();
        // A hidden line drops the count from 3 to 2, leaving Private Type T and End Type. A line
        // is hidden only as "Attribute", a name of dot-separated parts, then "=".
        EXPECT_EQ(m->CountOfLines(), c.hidden ? 2 : 3);
        EXPECT_EQ(m->Lines(m->CountOfLines(), 1), QStringLiteral("End Type")) << "later lines keep their place";
        if (!c.hidden) {
            EXPECT_EQ(m->Lines(2, 1), QLatin1String(c.line));
        }
        // Hidden or not, the file comes back byte for byte.
        EXPECT_EQ(componentFileBytes(*vbe.ActiveVBProject()->VBComponents().Item(1)), bytes);
    }
}

TEST(ProjectFiles, ComponentsAddRenameRemoveUpdateTheProjectFile)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    // The module's VB_Name (modExtra) differs from its file name, so the project line must name
    // both.
    dir.write("Extra.bas", crlf("Attribute VB_Name = \"modExtra\"\nSub X()\nEnd Sub\n"));
    {
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
        VBComponents &items = vbe.ActiveVBProject()->VBComponents();
        // A new component gets the first free default name and has no file until it is saved. It
        // is appended after the sample's 7, as item 8.
        VBComponent *added = items.Add(ComponentType::ClassModule);
        EXPECT_EQ(added->Name(), QStringLiteral("Class1"));
        EXPECT_EQ(added->FileNames(1), QString());
        EXPECT_EQ(items.Item(8), added);
        EXPECT_EQ(items.AddFile(dir.file("Extra.bas"))->Name(), QStringLiteral("modExtra"));
        // Adding a file already in the project raises. So does a name taken by another component
        // or one that starts with a digit.
        EXPECT_THROW(items.AddFile(dir.file("Extra.bas")), vb::VbError);
        EXPECT_THROW(items.Item(QStringLiteral("modFiles"))->setName(QStringLiteral("modMain")), vb::VbError);
        EXPECT_THROW(items.Item(QStringLiteral("modFiles"))->setName(QStringLiteral("1bad")), vb::VbError);
        // A rename through the Name property changes the name but keeps the file modFiles.bas.
        items.Item(QStringLiteral("modFiles"))->Properties().Item(QStringLiteral("Name"))->setValue(QStringLiteral("modDisk"));
        items.Remove(items.Item(QStringLiteral("frmAbout")));
        saveProject(*vbe.ActiveVBProject());
    }
    QFile f(vbp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("\r\nModule=modDisk; modFiles.bas\r\n"));
    EXPECT_FALSE(text.contains("frmAbout"));
    // New components follow the existing lines, before Startup=, in the order they were added.
    EXPECT_TRUE(text.contains("\r\nClass=Class1; Class1.cls\r\nModule=modExtra; Extra.bas\r\nStartup="));
    EXPECT_TRUE(dir.read("modFiles.bas").startsWith("Attribute VB_Name = \"modDisk\"\r\n"));
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
    EXPECT_TRUE(vbe.loadMessages.isEmpty());
    // 7 + 2 added - 1 removed = 8. Class1 is item 7 because removing frmAbout moved the later ones
    // up.
    EXPECT_EQ(vbe.ActiveVBProject()->VBComponents().Count(), 8);
    EXPECT_EQ(vbe.ActiveVBProject()->VBComponents().Item(7)->Name(), QStringLiteral("Class1"));
}

TEST(ProjectFiles, ANewComponentNeverTakesTheNameOfAnotherFile)
{
    struct Case {
        const char *what;
        QStringList others;   // files in the folder besides the project's
        const char *lines;    // component lines of the project file
        const char *want;
    };
    // A taken file name gets a number appended to the component name: Helper, then Helper1, then
    // Helper2. Names compare without regard to case, and a file the project names counts even if
    // it didn't load.
    const Case cases[] = {
        {"a free name", {}, "", "Helper.bas"},
        {"a file of that name", {"Helper.bas"}, "", "Helper1.bas"},
        {"the name in capitals", {"HELPER.BAS"}, "", "Helper1.bas"},
        {"the next name taken too", {"helper.bas", "HELPER1.bas"}, "", "Helper2.bas"},
        {"a file the project names that did not load", {}, "Module=Old; helper.BAS\n", "Helper1.bas"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        dir.write("P.vbp", crlf(QByteArray(QByteArray("Type=Exe\n") + c.lines + "Name=\"P\"\n").constData()));
        for (const QString &other : c.others)
            dir.write(other, "not part of the project");
        {
            VBE vbe;
            // The result isn't asserted: in the last case the named module is missing, but the
            // project must still load.
            loadProjectOrGroup(vbe, dir.file("P.vbp"));
            VBProject *p = vbe.ActiveVBProject();
            ASSERT_NE(p, nullptr);
            VBComponent *added = p->VBComponents().Add(ComponentType::StdModule);
            added->setName(QStringLiteral("Helper"));
            added->CodeModule()->InsertLines(1, QStringLiteral("Sub X()\r\nEnd Sub"));
            saveProject(*p);
            // The file is chosen during saveProject, as a full path in the project's folder.
            EXPECT_EQ(added->FileNames(1), dir.file(QLatin1String(c.want)));
        }
        for (const QString &other : c.others)
            EXPECT_EQ(dir.read(other), QByteArray("not part of the project")) << other.toStdString();
        EXPECT_TRUE(dir.read(QLatin1String(c.want)).startsWith("Attribute VB_Name = \"Helper\"\r\n"));
        EXPECT_TRUE(dir.read("P.vbp").contains(QByteArray("\r\nModule=Helper; " + QByteArray(c.want) + "\r\n")));
    }
}

TEST(ProjectFiles, NewComponentsOfOneSaveTakeDifferentFiles)
{
    testsupport::TempDir dir;
    dir.write("P.vbp", crlf("Type=Exe\nName=\"P\"\n"));
    dir.write("Helper.bas", "not part of the project");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    VBComponents &items = vbe.ActiveVBProject()->VBComponents();
    VBComponent *first = items.Add(ComponentType::StdModule);
    first->setName(QStringLiteral("Helper"));
    VBComponent *second = items.Add(ComponentType::StdModule);
    second->setName(QStringLiteral("Helper1"));
    saveProject(*vbe.ActiveVBProject());
    // Helper.bas exists, so first gets Helper1.bas. second, named Helper1, then finds Helper1.bas
    // claimed within the same save and appends to its full name: Helper11.bas.
    EXPECT_EQ(first->FileNames(1), dir.file("Helper1.bas"));
    EXPECT_EQ(second->FileNames(1), dir.file("Helper11.bas"));
    EXPECT_EQ(dir.read("Helper.bas"), QByteArray("not part of the project"));
    EXPECT_TRUE(dir.read("Helper11.bas").startsWith("Attribute VB_Name = \"Helper1\"\r\n"));
}

TEST(ProjectFiles, ANewFormLeavesAStrayCompanionOfItsNameAlone)
{
    testsupport::TempDir dir;
    dir.write("P.vbp", crlf("Type=Exe\nName=\"P\"\n"));
    dir.write("FORM1.FRX", "not part of the project");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    VBComponent *form = vbe.ActiveVBProject()->VBComponents().Add(ComponentType::VBForm);
    ASSERT_EQ(form->Name(), QStringLiteral("Form1"));
    saveProject(*vbe.ActiveVBProject());
    // The stray FORM1.FRX would collide with Form1's companion in any case, so the form moves on
    // to Form11.frm.
    EXPECT_EQ(form->FileNames(1), dir.file("Form11.frm"));
    EXPECT_EQ(dir.read("FORM1.FRX"), QByteArray("not part of the project"));
}

TEST(ProjectFiles, MalformedFilesAreReportedAndTheRestLoads)
{
    testsupport::TempDir dir;
    dir.write("P.vbp", crlf("Type=Exe\nForm=Unbalanced.frm\nForm=Missing.frm\nModule=Good; Good.bas\n"
                            "Class=Truncated; Truncated.cls\nForm=Binary.frm\nForm=Stray.frm\nName=\"P\"\n"));
    dir.write("Unbalanced.frm", crlf("VERSION 5.00\nBegin VB.Form F1 \n   Caption = \"x\"\n"
                                     "   Begin VB.Label L \n   End\nAttribute VB_Name = \"F1\"\n"));
    dir.write("Good.bas", crlf("Attribute VB_Name = \"Good\"\nSub A()\nEnd Sub\n"));
    dir.write("Truncated.cls", crlf("VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1  'True\n"));
    static const char binary[] = "VERSION 5.00\r\n\x00\x01\x02garbage";
    dir.write("Binary.frm", QByteArray(binary, sizeof binary - 1));
    dir.write("Stray.frm", crlf("VERSION 5.00\nBegin VB.Form F2 \n   EndProperty\nEnd\n"));
    const auto before = folderContents(dir.path());
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    EXPECT_EQ(vbe.ActiveVBProject()->VBComponents().Count(), 1);
    EXPECT_EQ(vbe.ActiveVBProject()->VBComponents().Item(1)->Name(), QStringLiteral("Good"));
    QStringList messages;
    for (const LoadMessage &m : vbe.loadMessages)
        messages << QDir(dir.path()).relativeFilePath(m.file) + u':' + QString::number(m.line);
    // Each entry is a file and line, in project-file order. P.vbp:3 is the line naming the missing
    // form.
    EXPECT_EQ(messages, QStringList({"Unbalanced.frm:2", "P.vbp:3", "Truncated.cls:2", "Binary.frm:2", "Stray.frm:3"}));
    // Loading writes nothing, even with five bad files.
    EXPECT_EQ(folderContents(dir.path()), before);
    // The project file keeps the lines of what did not load.
    saveProject(*vbe.ActiveVBProject(), true);
    // Regenerating the one loaded module gives its own bytes, so the folder is unchanged.
    EXPECT_EQ(folderContents(dir.path()), before);
}

TEST(ProjectFiles, NotAProjectAndGroups)
{
    testsupport::TempDir dir;
    dir.write("a/A.vbp", crlf("Type=Exe\nModule=M; M.bas\nName=\"A\"\n"));
    dir.write("a/m.BAS", crlf("Attribute VB_Name = \"M\"\n"));
    dir.write("b/B.vbp", crlf("Type=OleDll\nName=\"B\"\n"));
    dir.write("G.vbg", crlf("VBGROUP 5.0\nStartupProject=a\\A.vbp\nProject=B\\b.VBP\nProject=c\\C.vbp\n"));
    dir.write("junk.vbp", QByteArray("hello\r\n"));
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("G.vbg")));
    ASSERT_EQ(vbe.VBProjects().Count(), 2);
    EXPECT_EQ(vbe.VBProjects().Item(1)->VBComponents().Count(), 1); // found in any case
    // Item by name ignores case, as "b" finds project B.
    EXPECT_EQ(vbe.VBProjects().Item(QStringLiteral("b"))->Name(), QStringLiteral("B"));
    ASSERT_EQ(vbe.loadMessages.size(), 1);
    EXPECT_EQ(vbe.loadMessages.first().line, 4);
    VBE other;
    // A file that isn't a project and a missing file make loadProjectOrGroup return false.
    // AddFromFile raises instead.
    EXPECT_FALSE(loadProjectOrGroup(other, dir.file("junk.vbp")));
    EXPECT_FALSE(loadProjectOrGroup(other, dir.file("none.vbp")));
    EXPECT_THROW(other.VBProjects().AddFromFile(dir.file("none.vbp")), vb::VbError);
}

// VB writes StartupProject= for the startup project wherever it stands; the projects keep
// the file's order and the startup one is active after the load.
TEST(ProjectFiles, AGroupOpensOnItsStartupProject)
{
    testsupport::TempDir dir;
    dir.write("a/A.vbp", crlf("Type=Exe\nModule=mMain; mMain.bas\nName=\"pA\"\n"));
    dir.write("a/mMain.bas", crlf("Attribute VB_Name = \"mMain\"\n"));
    dir.write("b/B.vbp", crlf("Type=Exe\nModule=mMain; mMain.bas\nName=\"pB\"\n"));
    dir.write("b/mMain.bas", crlf("Attribute VB_Name = \"mMain\"\n"));
    struct Case {
        const char *what;
        const char *group;
        const char *start; // project name; the first one when none is named
    };
    const Case cases[] = {
        {"startup second", "VBGROUP 5.0\nProject=a\\A.vbp\nStartupProject=b\\B.vbp\n", "pB"},
        {"startup first", "VBGROUP 5.0\nStartupProject=a\\A.vbp\nProject=b\\B.vbp\n", "pA"},
        {"none named", "VBGROUP 5.0\nProject=a\\A.vbp\nProject=b\\B.vbp\n", "pA"},
        {"the named one is missing", "VBGROUP 5.0\nProject=a\\A.vbp\nStartupProject=c\\C.vbp\nProject=b\\B.vbp\n",
         "pA"},
        {"any case", "VBGROUP 5.0\nProject=a\\A.vbp\nstartupproject = b\\B.vbp\n", "pB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray group = crlf(c.group);
        dir.write("G.vbg", group);
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("G.vbg")));
        ASSERT_EQ(vbe.VBProjects().Count(), 2);
        EXPECT_EQ(vbe.VBProjects().Item(1)->Name(), "pA") << "the file's order";
        EXPECT_EQ(vbe.VBProjects().Item(2)->Name(), "pB");
        EXPECT_EQ(vbe.VBProjects().StartProject()->Name(), c.start);
        EXPECT_EQ(vbe.ActiveVBProject()->Name(), c.start);
        testsupport::TempDir out;
        // Even with every file regenerated, the group file is copied as it is.
        saveCopy(vbe, out.path(), true);
        EXPECT_EQ(out.read("G.vbg"), group) << "the group file is copied as it is";
        EXPECT_EQ(dir.read("G.vbg"), group);
    }
}

TEST(ProjectFiles, IntrinsicControlsListTheirFullPropertyList)
{
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, kSample + QStringLiteral("/Sample.vbp")));
    VBControls &controls = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain"))->Designer()->VBControls();
    VBControl *button = controls.Item(QStringLiteral("cmdAction"), 2);
    Properties &props = button->Properties();
    QStringList names;
    for (int i = 1; i <= props.Count(); ++i)
        names << props.Item(i)->Name();
    // Name comes first and the rest are sorted without regard to case, as the sort below checks.
    EXPECT_EQ(names.first(), QStringLiteral("Name"));
    QStringList rest = names.mid(1);
    QStringList sorted = rest;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(rest, sorted);
    for (const char *name : {"Appearance", "Cancel", "Caption", "Default", "Index", "Style", "TabStop", "Visible"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    // A property in both the file and the class's full list appears once.
    EXPECT_EQ(names.count(QStringLiteral("Caption")), 1);
    EXPECT_EQ(props.Item(QStringLiteral("Caption"))->Value().toString(), QStringLiteral("&Remove"));
    EXPECT_EQ(props.Item(QStringLiteral("Cancel"))->Value().type(), vb::Variant::VarType::Boolean);
    EXPECT_FALSE(props.Item(QStringLiteral("Cancel"))->Value().toBool());
    EXPECT_EQ(props.Item(QStringLiteral("Index"))->Value().toLong(), 2);
    EXPECT_THROW(props.Item(QStringLiteral("NoSuchProperty")), vb::VbError);

    // Setting a property the file left out stores it in the file's syntax.
    props.Item(QStringLiteral("Default"))->setValue(true);
    // Default was already listed, so setting it keeps the count. In the file it lands between
    // Caption and Height, in order, written as -1 'True.
    EXPECT_EQ(props.Count(), names.size());
    const QByteArray bytes = componentFileBytes(*vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain")));
    EXPECT_TRUE(bytes.contains(crlf("      Caption         =   \"&Remove\"\n      Default         =   -1  'True\n"
                                    "      Height          =   375\n")));

    // Other classes list what their block stores.
    Properties &status = controls.Item(QStringLiteral("ucStatus1"))->Properties();
    // A control of another class lists only the 10 properties its block stores.
    EXPECT_EQ(status.Count(), 10);
    EXPECT_EQ(status.Item(QStringLiteral("_ExtentX"))->Value().toLong(), 12938);
}

TEST(ProjectFiles, SaveAsCarriesTheBinaryCompanion)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    {
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
        VBComponent *main = vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain"));
        // SaveAs into a new subfolder moves both names: the companion follows the form's new base
        // name.
        main->SaveAs(dir.file("forms/Main2.frm"));
        EXPECT_EQ(main->FileNames(1), dir.file("forms/Main2.frm"));
        EXPECT_EQ(main->FileNames(2), dir.file("forms/Main2.frx"));
        saveProject(*vbe.ActiveVBProject());
    }
    // The companion's bytes are copied to the new name.
    EXPECT_EQ(dir.read("forms/Main2.frx"), dir.read("frmMain.frx"));
    const QByteArray form = dir.read("forms/Main2.frm");
    // The form's reference to its companion is rewritten to the new name.
    EXPECT_TRUE(form.contains("Text            =   \"Main2.frx\":0000\r\n"));
    EXPECT_FALSE(form.contains("frmMain.frx"));
    // The project file names the form by a backslash path relative to its own folder.
    EXPECT_TRUE(dir.read("Sample.vbp").contains("\r\nForm=forms\\Main2.frm\r\n"));
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, vbp));
    EXPECT_TRUE(vbe.loadMessages.isEmpty());
    VBComponent *main = vbe.ActiveVBProject()->VBComponents().Item(1);
    EXPECT_EQ(main->Name(), QStringLiteral("frmMain"));
    EXPECT_EQ(main->FileNames(2), dir.file("forms/Main2.frx"));
}
