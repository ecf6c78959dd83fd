#include "copydialogfixture.h"

#include <tools/formtemplate.h>

#include <runtime/clipboard.h>
#include <runtime/strings.h>

#include <qtprinters.h>
#include <scriptedprompts.h>

#include <QFile>

using namespace toolstest;

namespace {

const QString createdMessage = "Template was created succesfully. Use 'Paste' operation to use the result";

class FormTemplate : public CopyDialog {
protected:
    // Makes the template with the dialog's button, after the filter when one is given.
    QString createTemplate(const QString &component, const QString &filterText = {})
    {
        open(component, [&] {
            if (!filterText.isEmpty())
                filter(filterText);
            click(f.cmdTempl);
            click(f.CancelButton);
        });
        return vb::Clipboard::GetText();
    }
    vbide::VBControl *add(vbide::Designer &d, const char *className, const char *name,
                          std::initializer_list<std::pair<const char *, vb::Variant>> properties)
    {
        vbide::VBControl *c = d.VBControls().Add(QString::fromLatin1(className));
        c->setName(QString::fromLatin1(name));
        for (const auto &[property, value] : properties)
            c->setPropertyValue(QString::fromLatin1(property), value);
        return c;
    }
};

} // namespace

TEST_F(FormTemplate, WholeFormInListOrder)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    const QString text = createTemplate("frmSource");
    EXPECT_EQ(prompts.texts(), QStringList{createdMessage});
    EXPECT_EQ(text.split("\r\n"),
              (QStringList{"FORM{",
                           "CheckBox  Name=chkA ,Default=True, Len=201, X=120, Y=240",
                           "BUTTON  Name=cmd_Go ,?=Go, Len=1215, X=1440, Y=240",
                           "BUTTON  Name=cmdOK ,?=Open (F3), Len=1215, X=120, Y=240",
                           "Label  Name=lblA ,?=Name:, X=120, Y=840",
                           "Line Y=3000",
                           "OptionButton  Name=optKind ,?=One ,Default=True, Len=975, X=120, Y=600",
                           "OptionButton  Name=optKind ,?=Two, Len=975, X=1200, Y=600",
                           "Shape  Name=shpBox ,Shape=2 ,Color=&HFF ,Height=495, Len=1215, X=3000, Y=1560",
                           "TextBox  Name=Text10, Len=2000, X=1200, Y=1200",
                           "TextBox  Name=txtA ,Default=hello, Len=2000, X=1200, Y=840",
                           "}", ""}))
        << "the check box of 195 twips is written 201 wide, so that it is not read as characters";
}

TEST_F(FormTemplate, FilterNarrowsTheTemplate)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    EXPECT_EQ(createTemplate("frmSource", "opt"),
              "FORM{\r\nOptionButton  Name=optKind ,?=One ,Default=True, Len=975, X=120, Y=600\r\n"
              "OptionButton  Name=optKind ,?=Two, Len=975, X=1200, Y=600\r\n}\r\n");
}

TEST_F(FormTemplate, NoSupportedControlLeavesTheClipboard)
{
    vb::Clipboard::SetText("kept");
    vbide::VBComponent *blank = shop.project().VBComponents().Add(vbide::ComponentType::VBForm);
    blank->setName("frmBlank");
    add(*blank->Designer(), "Frame", "fraOnly", {});
    testsupport::ScriptedPrompts prompts; // no message expected
    EXPECT_EQ(createTemplate("frmBlank"), "kept");
}

TEST_F(FormTemplate, ControlLines)
{
    vbide::VBComponent *blank = shop.project().VBComponents().Add(vbide::ComponentType::VBForm);
    vbide::Designer &d = *blank->Designer();
    struct Case { const char *what; vbide::VBControl *control; QString line; };
    const Case cases[] = {
        {"the button example",
         add(d, "CommandButton", "cmdOK", {{"Caption", "OK"}, {"Left", 120}, {"Top", 240}, {"Width", 1215}}),
         "BUTTON  Name=cmdOK ,?=OK, Len=1215, X=120, Y=240"},
        {"an empty text writes no default",
         add(d, "TextBox", "txtEmpty", {{"Text", ""}, {"Left", 0}, {"Top", 0}, {"Width", 900}}),
         "TextBox  Name=txtEmpty, Len=900, X=0, Y=0"},
        {"line breaks of a text as Chr(3)",
         add(d, "TextBox", "txtLines", {{"Text", "a\r\nb"}, {"Left", 0}, {"Top", 0}, {"Width", 900}}),
         "TextBox  Name=txtLines ,Default=a" + vb::Chr(3) + "b, Len=900, X=0, Y=0"},
        {"a caption's line break as a blank, its comma unchanged",
         add(d, "Label", "lblTwo", {{"Caption", "a,\r\nb"}, {"Left", 10}, {"Top", 20}}),
         "Label  Name=lblTwo ,?=a, b, X=10, Y=20"},
        {"grayed check box is set",
         add(d, "CheckBox", "chkGray", {{"Caption", "G"}, {"Value", 2}, {"Left", 0}, {"Top", 0}, {"Width", 1500}}),
         "CheckBox  Name=chkGray ,?=G ,Default=True, Len=1500, X=0, Y=0"},
        {"palette-range colour",
         add(d, "Shape", "shpSmall", {{"FillColor", 12}, {"Shape", 0}, {"Height", 100}, {"Left", 0}, {"Top", 0}, {"Width", 100}}),
         "Shape  Name=shpSmall ,Shape=0 ,Color=&HC ,Height=100, Len=100, X=0, Y=0"},
        {"combo box without list items", add(d, "ComboBox", "cboA", {{"Left", 5}, {"Top", 6}}),
         "ComboBox  Name=cboA, X=5, Y=6"},
        {"other classes write nothing", add(d, "ListBox", "lstA", {}), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::templateLine(*c.control, c.control->ClassName(), c.control->Name()), c.line);
    }

    vbide::VBControl *combo = add(d, "ComboBox", "cboList", {{"Left", 1}, {"Top", 2}});
    QStringList many;
    for (int i = 1; i <= 25; ++i)
        many << QString::number(i);
    struct ListCase { const char *what; QStringList items; QString list; };
    const ListCase lists[] = {
        {"25 items write 21", many, " ,List=1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21"},
        {"an empty third item ends the list", {"a", "b", "", "d"}, " ,List=a|b"},
    };
    for (const ListCase &c : lists) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::templateLine(*combo, "ComboBox", "cboList", c.items), "ComboBox  Name=cboList, X=1, Y=2" + c.list);
    }
}

TEST(FormTemplateFile, ComboItemsFromTheBinaryCompanion)
{
    vbide::VBE vbe;
    ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp")));
    vbide::VBComponent *form = vbe.ActiveVBProject()->VBComponents().Item("frmMain");
    EXPECT_EQ(tools::formTemplate(*form, {"ComboBox  cboKind"}).text,
              "FORM{\r\nComboBox  Name=cboKind, X=3840, Y=2400 ,List=Private|Company|Government\r\n}\r\n");
}

TEST(FormTemplateFile, UnreadableStoredListIsLeftOutAndNamed)
{
    struct Case { const char *what; const char *offset; bool linkToZero; const char *why; };
    const Case cases[] = {
        {"an offset near 2^63", "7FFFFFFFFFFFFFFF", false, "7FFFFFFFFFFFFFFF lies outside"},
        {"a companion that links to /dev/zero", "0000", true, "it is a link to \"/dev/zero\", outside the project's folders"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        dir.write("P.vbp", "Type=Exe\r\nForm=F.frm\r\n");
        dir.write("F.frm", QByteArray("VERSION 5.00\r\nBegin VB.Form F \r\n   Begin VB.ComboBox cbo \r\n"
                                      "      Left            =   120\r\n      List            =   \"F.frx\":")
                               + c.offset + "\r\n      Top             =   240\r\n   End\r\nEnd\r\n"
                               "Attribute VB_Name = \"F\"\r\n");
        dir.write("F.frx", QByteArray("\x01\x00\x03\x00one", 7));
        vbide::VBE vbe;
        ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, dir.file("P.vbp")));
        vbide::VBComponent *form = vbe.ActiveVBProject()->VBComponents().Item("F");
        if (c.linkToZero)
            ASSERT_TRUE(QFile::remove(form->companionFile) && QFile::link("/dev/zero", form->companionFile));

        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        tools::frmEdit f;
        f.txtName.setText("F");
        whileShown(f, [&] { f.Display(form); }, [&] {
            click(f.cmdTempl);
            click(f.CancelButton);
        });
        f.Unload();
        EXPECT_EQ(vb::Clipboard::GetText(), "FORM{\r\nComboBox  Name=cbo, X=120, Y=240\r\n}\r\n");
        ASSERT_EQ(prompts.texts().size(), 1);
        const QString message = prompts.texts().at(0);
        EXPECT_TRUE(message.startsWith(createdMessage));
        EXPECT_TRUE(message.contains("cbo.List")) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.why))) << message.toStdString();
    }
}
