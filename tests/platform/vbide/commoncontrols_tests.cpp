// Toolbar buttons and image-list images kept in BeginProperty blocks.
#include <vbide/commoncontrols.h>
#include <vbide/pictureproperties.h>
#include <vbide/picturerecord.h>
#include <vbide/projectfiles.h>

#include <runtime/vberror.h>

#include <tempdir.h>

#include <gtest/gtest.h>
#include <crlftext.h>
#include <vberrorof.h>

using testsupport::errorOf;

using namespace vbide;
using testsupport::crlf;

namespace {

// Holds one toolbar whose two buttons are numbered BeginProperty blocks under a Buttons block with
// NumButtons, a second toolbar with no Buttons block, and an image list whose single image points
// at offset 0000 of F.frx.
const char *kForm = R"(VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form F 
   Caption         =   "F"
   ClientHeight    =   3195
   ClientWidth     =   4680
   Begin MSComctlLib.Toolbar tbMain 
      Align           =   1  'Align Top
      Height          =   420
      Left            =   0
      TabIndex        =   0
      Top             =   0
      Width           =   4680
      ImageList       =   "imgIcons"
      _Version        =   393216
      BeginProperty Buttons {66833FE8-8583-11D1-B16A-00C0F0283628} 
         NumButtons      =   2
         BeginProperty Button1 {66833FEA-8583-11D1-B16A-00C0F0283628} 
            Key             =   "open"
            Object.ToolTipText     =   "Open"
            ImageIndex      =   1
         EndProperty
         BeginProperty Button2 {66833FEA-8583-11D1-B16A-00C0F0283628} 
            Style           =   3
         EndProperty
      EndProperty
   End
   Begin MSComctlLib.Toolbar tbEmpty 
      Height          =   420
      Left            =   0
      TabIndex        =   1
      Top             =   600
      Width           =   4680
   End
   Begin MSComctlLib.ImageList imgIcons 
      Left            =   120
      Top             =   1200
      ImageWidth      =   16
      ImageHeight     =   16
      _Version        =   393216
      BeginProperty Images {2C247F25-8591-11D1-B16A-00C0F0283628} 
         NumListImages   =   1
         BeginProperty ListImage1 {2C247F27-8591-11D1-B16A-00C0F0283628} 
            Picture         =   "F.frx":0000
            Key             =   "open"
         EndProperty
      EndProperty
   End
End
Attribute VB_Name = "F"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
)";

// Writes the project, the form with CRLF line ends and a 16-byte companion. Because the companion
// is 16 bytes long, a picture appended later lands at offset 0010.
struct Fixture {
    testsupport::TempDir dir;
    Fixture()
    {
        dir.write("P.vbp", crlf("Type=Exe\nForm=F.frm\nName=\"P\"\n"));
        dir.write("F.frm", crlf(kForm));
        dir.write("F.frx", QByteArray(16, '\x01'));
    }
    // Expects the project to load without messages and returns the designer of the first
    // component, the form.
    Designer *load(VBE &vbe)
    {
        EXPECT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
        EXPECT_TRUE(vbe.loadMessages.isEmpty());
        return vbe.ActiveVBProject()->VBComponents().Item(1)->Designer();
    }
};

} // namespace

TEST(CommonControls, ReadsButtonsAndImages)
{
    Fixture fx;
    VBE vbe;
    Designer *d = fx.load(vbe);
    VBControl *toolbar = d->VBControls().Item(QStringLiteral("tbMain"));
    EXPECT_EQ(toolbar->ClassName(), QStringLiteral("Toolbar"));
    EXPECT_EQ(toolbar->propertyText(QStringLiteral("ImageList")), QStringLiteral("imgIcons"));
    // A property absent from a button's block reads as empty or zero, so Button2, which sets only
    // Style 3, compares as {"", "", "", 3, 0}.
    EXPECT_EQ(toolbarButtons(*toolbar),
              std::vector<ToolbarButton>({{"open", "", "Open", 0, 1}, {"", "", "", 3, 0}}));
    const auto images = listImages(*d->VBControls().Item(QStringLiteral("imgIcons")));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].key, QStringLiteral("open"));
    // The picture reference keeps its quotes and offset exactly as written in the form.
    EXPECT_EQ(images[0].picture, QStringLiteral("\"F.frx\":0000"));
    // A toolbar without a Buttons block reads as having no buttons.
    EXPECT_TRUE(toolbarButtons(*d->VBControls().Item(QStringLiteral("tbEmpty"))).empty());
    // Read and written unchanged, the file keeps its bytes.
    EXPECT_EQ(componentFileBytes(*vbe.ActiveVBProject()->VBComponents().Item(1)), crlf(kForm));
}

TEST(CommonControls, AddedButtonsSaveAndReload)
{
    Fixture fx;
    {
        VBE vbe;
        Designer *d = fx.load(vbe);
        VBControl *toolbar = d->VBControls().Item(QStringLiteral("tbMain"));
        // Index 2 inserts between the two existing buttons, so the Style 3 button moves to third
        // place.
        addToolbarButton(*toolbar, 2, {"save", "", "Save", 0, 2});
        // With three buttons, index 5 raises 35600. The key "OPEN" repeats "open" when case is
        // ignored, and raises 35602.
        EXPECT_EQ(errorOf([&] { addToolbarButton(*toolbar, 5, {}); }), 35600);
        EXPECT_EQ(errorOf([&] { addToolbarButton(*toolbar, 1, {"OPEN", "", "", 0, 0}); }), 35602);
        // tbEmpty has no Buttons block yet, so adding at index 1 must create one.
        addToolbarButton(*d->VBControls().Item(QStringLiteral("tbEmpty")), 1, {"x", "Caption \"x\"", "", 1, 0});
        saveProject(*vbe.ActiveVBProject());
    }
    const QByteArray bytes = fx.dir.read("F.frm");
    // After saving, NumButtons is 3, and the moved button is written as Button3 with the file's
    // own indentation.
    EXPECT_TRUE(bytes.contains(crlf("         NumButtons      =   3\n")));
    EXPECT_TRUE(bytes.contains(crlf("         BeginProperty Button3 {66833FEA-8583-11D1-B16A-00C0F0283628} \n"
                                    "            Style           =   3\n")));
    VBE vbe;
    Designer *d = fx.load(vbe);
    EXPECT_EQ(toolbarButtons(*d->VBControls().Item(QStringLiteral("tbMain"))),
              std::vector<ToolbarButton>({{"open", "", "Open", 0, 1}, {"save", "", "Save", 0, 2}, {"", "", "", 3, 0}}));
    EXPECT_EQ(toolbarButtons(*d->VBControls().Item(QStringLiteral("tbEmpty"))),
              std::vector<ToolbarButton>({{"x", "Caption \"x\"", "", 1, 0}}));
    // Adding buttons adds no controls, so the form keeps its three.
    EXPECT_EQ(d->VBControls().Count(), 3);
}

TEST(CommonControls, AddedImagesAreStoredAsTheImageListReadsThem)
{
    Fixture fx;
    const QByteArray image("IMAGEBYTES");
    {
        VBE vbe;
        Designer *d = fx.load(vbe);
        VBComponent &form = *vbe.ActiveVBProject()->VBComponents().Item(1);
        VBControl *list = d->VBControls().Item(QStringLiteral("imgIcons"));
        // Index 1 puts the new image first. The requested 32 by 32 is not written, because the
        // list already holds images and keeps ImageWidth 16.
        addListImage(form, *list, 1, "save", image, 32, 32);
        // The list now holds two images, so index 4 raises 35600. "SAVE" repeats a key when case
        // is ignored (35602), empty picture bytes raise 481, and a control that is not an image
        // list raises 438.
        EXPECT_EQ(errorOf([&] { addListImage(form, *list, 4, "x", image, 16, 16); }), 35600);
        EXPECT_EQ(errorOf([&] { addListImage(form, *list, 1, "SAVE", image, 16, 16); }), 35602);
        EXPECT_EQ(errorOf([&] { addListImage(form, *list, 1, "x", {}, 16, 16); }), 481);
        EXPECT_EQ(errorOf([&] { addListImage(form, *d->VBControls().Item(QStringLiteral("tbMain")), 1, "x", image, 1, 1); }),
                  438);
        saveProject(*vbe.ActiveVBProject());
    }
    // The old record stays first; the new one holds the picture object as a property bag does.
    EXPECT_EQ(fx.dir.read("F.frx"), QByteArray(16, '\x01') + pictureObjectRecord(image));
    const QByteArray bytes = fx.dir.read("F.frm");
    EXPECT_TRUE(bytes.contains(crlf("      ImageWidth      =   16\n"))) << "a list with images keeps its size";
    // The new record follows the 16 old bytes, so it is referenced as 0010 and named ListImage1.
    // The old image, now ListImage2, keeps 0000.
    EXPECT_TRUE(bytes.contains(crlf("         NumListImages   =   2\n"
                                    "         BeginProperty ListImage1 {2C247F27-8591-11D1-B16A-00C0F0283628} \n"
                                    "            Picture         =   \"F.frx\":0010\n"
                                    "            Key             =   \"save\"\n"
                                    "         EndProperty\n"
                                    "         BeginProperty ListImage2 {2C247F27-8591-11D1-B16A-00C0F0283628} \n"
                                    "            Picture         =   \"F.frx\":0000\n")))
        << bytes.toStdString();
    VBE vbe;
    Designer *d = fx.load(vbe);
    const auto images = listImages(*d->VBControls().Item(QStringLiteral("imgIcons")));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].key, "save");
    // referencedPicture follows the reference back into the companion and returns exactly the
    // bytes that were added.
    EXPECT_EQ(referencedPicture(*vbe.ActiveVBProject()->VBComponents().Item(1), images[0].picture), image);
}
