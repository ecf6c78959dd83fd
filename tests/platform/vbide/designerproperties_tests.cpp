// A designer's controls by position, and a control's property list: the stored
// properties merged into the intrinsic class's list in name order (any case),
// values stored over defaults.
#include <vbide/designer.h>
#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <tempdir.h>

#include <gtest/gtest.h>
#include <crlftext.h>
#include <vberrorof.h>

using namespace vbide;
using testsupport::crlf;

namespace {

const char *kForm = R"(VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form F 
   Caption         =   "F"
   ClientHeight    =   3195
   Begin VB.TextBox txtA 
      tag             =   "lower"
      Text            =   "x"
      Left            =   120
      _ExtentX        =   100
      ZOrderX         =   1
      BeginProperty Font 
         Name            =   "Arial"
      EndProperty
      BACKCOLOR       =   &H00FF00FF&
      Height          =   285
      Index           =   0
      Locked          =   -1  'True
   End
   Begin MSComctlLib.Toolbar tb 
      Zed             =   1
      alpha           =   "two"
   End
   Begin VB.Frame fra 
      Caption         =   "f"
      Begin VB.CheckBox chk 
         Caption         =   "c"
      End
   End
   Begin VB.Label lbl 
      Caption         =   "l"
   End
End
Attribute VB_Name = "F"
Option Explicit
)";

QStringList namesOf(VBControl &control)
{
    QStringList names;
    Properties &properties = control.Properties();
    for (int i = 1; i <= properties.Count(); ++i)
        names << properties.Item(i)->Name();
    return names;
}

struct Fixture {
    testsupport::TempDir dir;
    VBE vbe;
    Designer *designer = nullptr;
    Fixture()
    {
        dir.write("P.vbp", crlf("Type=Exe\nForm=F.frm\nName=\"P\"\n"));
        dir.write("F.frm", crlf(kForm));
        EXPECT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
        designer = vbe.ActiveVBProject()->VBComponents().Item(1)->Designer();
    }
};

} // namespace

TEST(DesignerProperties, ControlsByPositionInFileOrderWithNestedOnes)
{
    Fixture fx;
    VBControls &controls = fx.designer->VBControls();
    ASSERT_EQ(controls.Count(), 5);
    QStringList names;
    for (int i = 1; i <= controls.Count(); ++i)
        names << controls.Item(i)->Name();
    EXPECT_EQ(names, (QStringList{"txtA", "tb", "fra", "chk", "lbl"}));
    for (int outside : {0, -1, 6})
        EXPECT_EQ(testsupport::errorOf([&] { controls.Item(outside); }), 9) << outside;
    Designer empty;
    EXPECT_EQ(empty.VBControls().Count(), 0);
    EXPECT_EQ(testsupport::errorOf([&] { empty.VBControls().Item(1); }), 9);
}

TEST(DesignerProperties, StoredNamesMergeIntoTheClassListInNameOrder)
{
    Fixture fx;
    VBControl *text = fx.designer->VBControls().Item(QStringLiteral("txtA"));
    EXPECT_EQ(namesOf(*text),
              (QStringList{"Name", "_ExtentX", "Alignment", "Appearance", "BACKCOLOR", "BorderStyle",
                           "CausesValidation", "DataField", "DataFormat", "DataMember", "DataSource", "DragIcon",
                           "DragMode", "Enabled", "Font", "ForeColor", "Height", "HelpContextID", "HideSelection",
                           "IMEMode", "Index", "Left", "LinkItem", "LinkMode", "LinkTimeout", "LinkTopic", "Locked",
                           "MaxLength", "MouseIcon", "MousePointer", "MultiLine", "OLEDragMode", "OLEDropMode",
                           "PasswordChar", "RightToLeft", "ScrollBars", "TabIndex", "TabStop", "tag", "Text",
                           "ToolTipText", "Top", "Visible", "WhatsThisHelpID", "Width", "ZOrderX"}));
    EXPECT_EQ(namesOf(*fx.designer->VBControls().Item(QStringLiteral("tb"))), (QStringList{"Name", "Zed", "alpha"}))
        << "a control of another library lists what its file stores, in file order";
    EXPECT_EQ(namesOf(*fx.designer->root()).mid(0, 8),
              (QStringList{"Name", "Appearance", "AutoRedraw", "BackColor", "BorderStyle", "Caption", "ClientHeight",
                           "ClipControls"}));
}

TEST(DesignerProperties, ValuesComeStoredOverDefaultsInAnyCase)
{
    Fixture fx;
    VBControl *text = fx.designer->VBControls().Item(QStringLiteral("txtA"));
    struct Case {
        const char *name;
        vb::Variant want;
    };
    const Case cases[] = {
        {"Tag", vb::Variant(QStringLiteral("lower"))},
        {"backcolor", vb::Variant(QStringLiteral("&H00FF00FF&"))},
        {"Locked", vb::Variant(true)},
        {"LOCKED", vb::Variant(true)},
        {"MaxLength", vb::Variant(0)},
        {"HideSelection", vb::Variant(true)},
        {"Top", vb::Variant(0)},
        {"name", vb::Variant(QStringLiteral("txtA"))},
        {"Lockedx", vb::Variant()},
        {"DragIcon", vb::Variant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const vb::Variant value = text->propertyValue(QString::fromLatin1(c.name));
        EXPECT_EQ(value.type(), c.want.type());
        EXPECT_EQ(value.toString(), c.want.toString());
    }
    EXPECT_EQ(text->Properties().Item(QStringLiteral("tag"))->Value().toString(), QStringLiteral("lower"));
    text->setPropertyValue(QStringLiteral("maxlength"), vb::Variant(12));
    EXPECT_EQ(text->Properties().Item(QStringLiteral("MaxLength"))->Value().toString(), QStringLiteral("12"))
        << "a default once stored reads its stored value";
}

TEST(DesignerProperties, FileTextsGiveTheirValues)
{
    using T = vb::Variant::VarType;
    struct Case {
        const char *text;
        T type;
        const char *shown;
    };
    const Case cases[] = {
        {"\"a\"\"b\"", T::String, "a\"b"},
        {"  \"x\"  'comment", T::String, "x"},
        {"\"it's\"", T::String, "it's"},
        {"\"\"", T::String, ""},
        {"\"", T::String, "\""},
        {"-1  'True", T::Boolean, "True"},
        {"0   'False", T::Boolean, "False"},
        {"5 'True", T::Boolean, "True"},
        {"120", T::Long, "120"},
        {" 5 ", T::Long, "5"},
        {"-0", T::Long, "0"},
        {"007", T::Long, "7"},
        {"+5", T::Long, "5"},
        {"-2147483648", T::Long, "-2147483648"},
        {"2147483648", T::Double, "2147483648"},
        {"99999999999999999999", T::Double, "1E+20"},
        {"1.5", T::Double, "1.5"},
        {"1E3", T::Double, "1000"},
        {"1 'Align Top", T::Long, "1"},
        {"&H8000000F&", T::String, "&H8000000F&"},
        {"$\"F.frx\":0000", T::String, "$\"F.frx\":0000"},
        {"'only a comment", T::String, ""},
        {"", T::String, ""},
        {"1-2", T::String, "1-2"},
        {"\u0661\u0662", T::String, "\u0661\u0662"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const vb::Variant value = valueFromFileText(QString::fromUtf8(c.text));
        EXPECT_EQ(value.type(), c.type);
        EXPECT_EQ(value.toString(), QString::fromUtf8(c.shown));
    }
}

// A value typed as text and set on a property is written as VB writes it: colours in
// hexadecimal, enumerated values with their name.
TEST(DesignerProperties, NumbersWrittenInTheFilesSpelling)
{
    Fixture fx;
    const auto line = [&](VBControl &control, const QString &name) {
        for (const DesignerItem &item : control.items) {
            if (item.kind == DesignerItem::Kind::Property && item.name.compare(name, Qt::CaseInsensitive) == 0)
                return item.raw.text.trimmed();
        }
        return QString();
    };
    VBControls &controls = fx.designer->VBControls();
    struct Case { VBControl *control; const char *property; const char *typed; const char *written; };
    const Case cases[] = {
        {controls.Item("lbl"), "Alignment", "2", "Alignment       =   2  'Center"},
        {controls.Item("lbl"), "ForeColor", "&H00000000&", "ForeColor       =   &H00000000&"},
        {controls.Item("lbl"), "BackColor", "&H8000000D&", "BackColor       =   &H8000000D&"},
        {controls.Item("txtA"), "backcolor", "&H000000FF&", "BACKCOLOR       =   &H000000FF&"},
        {controls.Item("txtA"), "ScrollBars", "2", "ScrollBars      =   2  'Vertical"},
        {controls.Item("txtA"), "MousePointer", "11", "MousePointer    =   11  'Hourglass"},
        {controls.Item("txtA"), "Locked", "False", "Locked          =   0   'False"},
        {controls.Item("chk"), "Value", "1", "Value           =   1  'Checked"},
        {controls.Item("chk"), "Alignment", "1", "Alignment       =   1  'Right Justify"},
        {fx.designer->root(), "BorderStyle", "3", "BorderStyle     =   3  'Fixed Dialog"},
        {controls.Item("lbl"), "BorderStyle", "1", "BorderStyle     =   1  'Fixed Single"},
        {controls.Item("lbl"), "Width", "1215", "Width           =   1215"},
        {controls.Item("lbl"), "Alignment", "7", "Alignment       =   7"},
        {controls.Item("tb"), "Zed", "2", "Zed             =   2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.typed);
        Property *p = c.control->Properties().Item(QLatin1String(c.property));
        p->setValue(valueForProperty(p->Value(), QLatin1String(c.typed)));
        EXPECT_EQ(line(*c.control, QLatin1String(c.property)), QLatin1String(c.written));
    }
}

// A new control stores the properties a form file gives its class where it stands: a
// Line its ends, a Timer only Left and Top, a menu its caption and no place, every other
// intrinsic class a box.
TEST(DesignerProperties, ANewControlStoresThePlaceItsClassIsWrittenWith)
{
    const QStringList box = {"Height", "Left", "Top", "Width"};
    struct Case {
        const char *className;
        QStringList stored;
    };
    const Case cases[] = {
        {"CommandButton", box}, {"TextBox", box},      {"Label", box},        {"CheckBox", box},
        {"OptionButton", box},  {"Frame", box},        {"ListBox", box},      {"ComboBox", box},
        {"PictureBox", box},    {"Image", box},        {"HScrollBar", box},   {"VScrollBar", box},
        {"DriveListBox", box},  {"DirListBox", box},   {"FileListBox", box},  {"Shape", box},
        {"Data", box},          {"OLE", box},          {"Timer", {"Left", "Top"}},
        {"Line", {"X1", "X2", "Y1", "Y2"}},             {"vb.line", {"X1", "X2", "Y1", "Y2"}},
        {"Menu", {"Caption"}},
    };
    Fixture fx;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        VBControl *added = fx.designer->VBControls().Add(QString::fromLatin1(c.className));
        QStringList stored;
        for (const DesignerItem &item : added->items) {
            if (item.kind == DesignerItem::Kind::Property)
                stored << item.name;
        }
        EXPECT_EQ(stored, c.stored);
        EXPECT_TRUE(added->ProgId().startsWith(QLatin1String("VB."))) << added->ProgId().toStdString();
    }
    EXPECT_EQ(fx.designer->VBControls().Item(QStringLiteral("Line2"))->ProgId(), QStringLiteral("VB.Line"));
}
