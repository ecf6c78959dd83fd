// Picture properties of designer objects: set, stored in the binary companion as VB
// stores them, read back after a save, and every other byte of both files kept.
#include <vbide/companionlist.h>
#include <vbide/companiontext.h>
#include <vbide/designerpicture.h>
#include <vbide/pictureproperties.h>
#include <vbide/picturerecord.h>
#include <vbide/projectfiles.h>

#include <tempdir.h>
#include <testimages.h>
#include <vberrorof.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QImage>

#include <gtest/gtest.h>
#include <crlftext.h>

using namespace vbide;
using testsupport::crlf;
using testsupport::errorOf;
using testsupport::imageFile;
using testsupport::tinyGif;

namespace {

const char *kMain = R"(VERSION 5.00
Object = "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0"; "MSCOMCTL.OCX"
Begin VB.Form frmMain 
   Caption         =   "Main"
   ClientHeight    =   3195
   ClientWidth     =   4680
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   Begin VB.CommandButton cmdGo 
      Caption         =   "Go"
      Height          =   495
      Left            =   120
      Style           =   1  'Graphical
      TabIndex        =   0
      Top             =   120
      Width           =   1215
   End
   Begin VB.CommandButton cmdPlain 
      Caption         =   "Plain"
      Height          =   495
      Left            =   1440
      TabIndex        =   1
      Top             =   120
      Width           =   1215
   End
   Begin VB.PictureBox picLogo 
      Height          =   615
      Left            =   120
      ScaleHeight     =   555
      ScaleWidth      =   555
      TabIndex        =   2
      Top             =   720
      Width           =   615
   End
   Begin VB.Image imgMark 
      Height          =   495
      Left            =   840
      Top             =   720
      Width           =   495
   End
   Begin VB.Label lblName 
      Caption         =   "Name"
      Height          =   255
      Left            =   1440
      TabIndex        =   3
      Top             =   720
      Width           =   1215
   End
   Begin VB.ComboBox cboKind 
      Height          =   315
      Left            =   120
      List            =   "Main.frx":0000
      TabIndex        =   4
      Top             =   1440
      Width           =   2055
   End
   Begin VB.Timer tmrTick 
      Left            =   2400
      Top             =   1440
   End
End
Attribute VB_Name = "frmMain"
Option Explicit
)";

const char *kOther = R"(VERSION 5.00
Begin VB.Form frmOther 
   Caption         =   "Other"
   ClientHeight    =   3195
   ClientWidth     =   4680
   Begin VB.Image imgOne 
      Height          =   495
      Left            =   120
      Top             =   120
      Width           =   495
   End
End
Attribute VB_Name = "frmOther"
Option Explicit
)";

const char *kPanel = R"(VERSION 5.00
Begin VB.UserControl ucPanel 
   ClientHeight    =   375
   ClientWidth     =   4800
   ScaleHeight     =   375
   ScaleWidth      =   4800
End
Attribute VB_Name = "ucPanel"
Option Explicit
)";

// The combo box's two list items, the one record the companion holds at first.
const QByteArray kListRecord("\x02\x00\x03\x00One\x03\x00Two", 12);

QByteArray le32(quint32 v)
{
    const char bytes[] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    return QByteArray(bytes, 4);
}

struct Project {
    testsupport::TempDir dir;
    VBE vbe;

    Project()
    {
        dir.write("P.vbp", crlf("Type=Exe\nForm=Main.frm\nForm=Other.frm\nUserControl=Panel.ctl\nName=\"P\"\n"));
        dir.write("Main.frm", crlf(kMain));
        dir.write("Main.frx", kListRecord);
        dir.write("Other.frm", crlf(kOther));
        dir.write("Panel.ctl", crlf(kPanel));
        load();
    }
    void load()
    {
        if (VBProject *open = vbe.ActiveVBProject())
            vbe.VBProjects().Remove(open);
        EXPECT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
        EXPECT_TRUE(vbe.loadMessages.isEmpty());
    }
    VBComponent &component(const char *name) { return *vbe.ActiveVBProject()->VBComponents().Item(name); }
    VBControl &control(const char *form, const char *name)
    {
        VBComponent &c = component(form);
        return QLatin1String(name) == c.Name() ? *c.Designer()->root()
                                               : *c.Designer()->VBControls().Item(QString::fromLatin1(name));
    }
    void save() { saveProject(*vbe.ActiveVBProject()); }
};

} // namespace

TEST(PictureRecords, LayoutReferencesAndReading)
{
    const QByteArray image("IMAGE", 5);
    EXPECT_EQ(pictureRecord(image), le32(13) + QByteArray("lt\0\0", 4) + le32(5) + image);
    EXPECT_EQ(pictureRecord({}), QByteArray("\x08\0\0\0lt\0\0\0\0\0\0", 12)) << "an empty picture";
    const QByteArray object = pictureObjectRecord(image);
    EXPECT_EQ(object.size(), 28 + 5);
    EXPECT_EQ(object.left(4), le32(29));
    EXPECT_EQ(object.mid(4, 16).toHex(), "0452e30b918fce119de300aa004bb851") << "the picture class id";
    EXPECT_EQ(object.mid(20), QByteArray("lt\0\0", 4) + le32(5) + image);

    const QByteArray companion = kListRecord + pictureRecord(image) + object + pictureRecord({});
    EXPECT_EQ(imageInRecord(companion, 12), image);
    EXPECT_EQ(imageInRecord(companion, 12 + 17), image);
    EXPECT_EQ(imageInRecord(companion, 12 + 17 + 33), QByteArray(""));
    EXPECT_EQ(recordSize(companion, 12), 17);
    for (qint64 offset : {0, 1, 13, 200, -4}) {
        SCOPED_TRACE(offset);
        EXPECT_FALSE(imageInRecord(companion, offset)) << "no picture record starts there";
    }
    EXPECT_FALSE(imageInRecord(pictureRecord(image).chopped(1), 0)) << "a cut record";

    EXPECT_EQ(companionReference("Form1.frx", 0x123), "\"Form1.frx\":0123");
    EXPECT_EQ(companionReference("Form1.frx", 0x1F503), "\"Form1.frx\":1F503");
    const auto ref = parseCompanionReference(u"\"Main.frx\":0C3A");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->fileName, "Main.frx");
    EXPECT_EQ(ref->offset, 0xC3A);
    for (const char *text : {"", "\"Main.frx\"", "$\"Main.frx\":0000", "Main.frx:0000", "\"Main.frx\":00G0"})
        EXPECT_FALSE(parseCompanionReference(QString::fromLatin1(text))) << text;
}

TEST(DesignerPictures, SavedAndReopenedTheyAreTheSamePictures)
{
    Project p;
    struct Case {
        const char *form;
        const char *control;
        const char *property;
        QByteArray image;
        const char *line; // the property line written
    };
    const QByteArray bmp = imageFile("bmp", qRgb(200, 0, 0));
    const QByteArray gif = tinyGif();
    const QByteArray ico = imageFile("ico", qRgb(0, 0, 200), 16, 16);
    const QByteArray jpg = imageFile("jpg", qRgb(90, 90, 90), 8, 2);
    const Case cases[] = {
        {"frmMain", "frmMain", "Picture", bmp, "   Picture         =   \"Main.frx\":000C\r\n"},
        {"frmMain", "frmMain", "icon", ico, "   Icon            =   \"Main.frx\":"},
        {"frmMain", "cmdGo", "Picture", gif, "      Picture         =   \"Main.frx\":"},
        {"frmMain", "cmdGo", "DownPicture", bmp, "      DownPicture     =   \"Main.frx\":"},
        {"frmMain", "picLogo", "Picture", jpg, "      Picture         =   \"Main.frx\":"},
        {"frmMain", "imgMark", "Picture", ico, "      Picture         =   \"Main.frx\":"},
        {"frmMain", "lblName", "MouseIcon", ico, "      MouseIcon       =   \"Main.frx\":"},
        {"frmMain", "cmdPlain", "DragIcon", ico, "      DragIcon        =   \"Main.frx\":"},
    };
    for (const Case &c : cases)
        setPicture(p.component(c.form), p.control(c.form, c.control), QString::fromLatin1(c.property), c.image);
    EXPECT_FALSE(shownPicture(p.component("frmMain"), p.control("frmMain", "cmdGo")).isNull());
    p.save();

    const QByteArray frx = p.dir.read("Main.frx");
    EXPECT_TRUE(frx.startsWith(kListRecord)) << "the records already there keep their bytes";
    const QByteArray frm = p.dir.read("Main.frm");
    p.load();
    qint64 expectedOffset = kListRecord.size();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.property);
        EXPECT_TRUE(frm.contains(c.line));
        const VBControl &control = p.control(c.form, c.control);
        const QString name = pictureProperty(control, QString::fromLatin1(c.property));
        EXPECT_EQ(pictureData(p.component(c.form), control, name), c.image);
        // Each record: the length of what follows, "lt\0\0", the image's length, the image.
        EXPECT_EQ(control.propertyText(name), companionReference("Main.frx", expectedOffset));
        EXPECT_EQ(frx.mid(expectedOffset, 12 + c.image.size()), pictureRecord(c.image));
        expectedOffset += 12 + c.image.size();
    }
    EXPECT_EQ(frx.size(), expectedOffset);
    EXPECT_EQ(companionList(p.component("frmMain"), p.control("frmMain", "cboKind")).items,
              QStringList({"One", "Two"}));
    // What the designer shows: the form's, graphical button's, picture box's and image's Picture.
    VBComponent &main = p.component("frmMain");
    EXPECT_EQ(shownPicture(main, p.control("frmMain", "frmMain")), QImage::fromData(bmp));
    EXPECT_EQ(shownPicture(main, p.control("frmMain", "cmdGo")).size(), QSize(1, 1));
    EXPECT_EQ(shownPicture(main, p.control("frmMain", "picLogo")).size(), QSize(8, 2));
    EXPECT_EQ(shownPicture(p.control("frmMain", "picLogo")).size(), QSize(8, 2)) << "the control finds its component";
    EXPECT_EQ(shownPicture(main, p.control("frmMain", "imgMark")).size(), QSize(16, 16));
    EXPECT_TRUE(shownPicture(main, p.control("frmMain", "lblName")).isNull());
    EXPECT_TRUE(shownPicture(main, p.control("frmMain", "cmdPlain")).isNull()) << "not graphical";
}

TEST(DesignerPictures, SettingAgainAppendsOneRecordAndPointsAtIt)
{
    Project p;
    VBComponent &main = p.component("frmMain");
    const QByteArray first = imageFile("bmp", qRgb(1, 2, 3));
    const QByteArray second = tinyGif();
    const QByteArray third = imageFile("bmp", qRgb(7, 8, 9), 6, 6);
    // Before a save, a replaced record is taken out and the records after it move up.
    QSignalSpy redrawn(main.Designer(), &Designer::controlsChanged);
    setPicture(main, p.control("frmMain", "imgMark"), "Picture", first);
    setPicture(main, p.control("frmMain", "picLogo"), "Picture", third);
    setPicture(main, p.control("frmMain", "imgMark"), "Picture", second);
    EXPECT_EQ(redrawn.count(), 3) << "the designer's windows draw each picture";
    p.save();
    QByteArray frx = p.dir.read("Main.frx");
    EXPECT_EQ(frx, kListRecord + pictureRecord(third) + pictureRecord(second));
    EXPECT_EQ(p.control("frmMain", "picLogo").propertyText("Picture"), companionReference("Main.frx", 12));

    // After it, a new record is appended, and the one on disk that nothing points to any
    // more is left out of the file the save writes.
    p.load();
    VBComponent &reloaded = p.component("frmMain");
    EXPECT_EQ(pictureData(reloaded, p.control("frmMain", "imgMark"), "Picture"), second);
    setPicture(reloaded, p.control("frmMain", "imgMark"), "Picture", first);
    p.save();
    const QByteArray after = p.dir.read("Main.frx");
    EXPECT_EQ(after, kListRecord + pictureRecord(third) + pictureRecord(first));
    p.load();
    EXPECT_EQ(pictureData(p.component("frmMain"), p.control("frmMain", "imgMark"), "Picture"), first);
    EXPECT_EQ(pictureData(p.component("frmMain"), p.control("frmMain", "picLogo"), "Picture"), third);
}

// A binary file VB wrote (a List, an ItemData, a "$" text, a picture), holding a record
// left by an earlier save that nothing points to: once a picture is given anew and the form
// saved, neither old picture is in the file; every other record keeps its bytes, and the
// references after a removed record (the "$" text's too) move up with it.
TEST(DesignerPictures, RecordsNothingPointsToAreLeftOutWhenTheBinaryFileIsWritten)
{
    const QByteArray list("\x02\x00\x03\x00One\x04\x00Zwei", 13);
    const QByteArray itemData("\x02\x00\x07\x00\x00\x00\x09\x00\x00\x00", 10);
    const QByteArray shown = pictureRecord(imageFile("bmp", qRgb(1, 2, 3)));
    const QByteArray lost = pictureRecord(imageFile("bmp", qRgb(4, 5, 6), 3, 3));
    const QByteArray text = QByteArray("Stra\xDF" "e 1\r\nZeile 2");
    const QByteArray caption = le32(quint32(text.size())) + text;
    const QByteArray frx = itemData + list + shown + lost + caption;
    const auto hex = [](qint64 offset) { return QString::number(offset, 16).toUpper().rightJustified(4, u'0'); };
    const auto form = [&](qint64 itemDataAt, qint64 listAt, qint64 pictureAt, qint64 captionAt) {
        return QStringLiteral(
                        "VERSION 5.00\nBegin VB.Form frmMain \n   Caption         =   \"Main\"\n   ClientHeight    =   3195\n"
                        "   ClientWidth     =   4680\n   Begin VB.ComboBox cboKind \n      Height          =   315\n"
                        "      ItemData        =   \"Main.frx\":%1\n      Left            =   120\n"
                        "      List            =   \"Main.frx\":%2\n      TabIndex        =   0\n      Top             =   120\n"
                        "      Width           =   2055\n   End\n   Begin VB.Image imgMark \n      Height          =   495\n"
                        "      Left            =   840\n      Picture         =   \"Main.frx\":%3\n      Top             =   720\n"
                        "      Width           =   495\n   End\n   Begin VB.Label lblName \n"
                        "      Caption         =   $\"Main.frx\":%4\n      Height          =   255\n      Left            =   1440\n"
                        "      TabIndex        =   1\n      Top             =   720\n      Width           =   1215\n   End\n"
                        "End\nAttribute VB_Name = \"frmMain\"\nOption Explicit\n")
                        .arg(hex(itemDataAt), hex(listAt), hex(pictureAt), hex(captionAt))
                   .toLatin1()
                   .replace("\n", "\r\n");
    };
    testsupport::TempDir dir;
    dir.write("P.vbp", crlf("Type=Exe\nForm=Main.frm\nName=\"P\"\n"));
    const qint64 captionAt = itemData.size() + list.size() + shown.size() + lost.size();
    dir.write("Main.frm", form(0, itemData.size(), itemData.size() + list.size(), captionAt));
    dir.write("Main.frx", frx);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    VBComponent &main = *vbe.ActiveVBProject()->VBComponents().Item("frmMain");
    const QByteArray image = tinyGif();
    setPicture(main, *main.Designer()->VBControls().Item("imgMark"), "Picture", image);
    saveProject(*vbe.ActiveVBProject());

    const qint64 kept = itemData.size() + list.size();
    EXPECT_EQ(dir.read("Main.frx"), itemData + list + caption + pictureRecord(image));
    EXPECT_EQ(dir.read("Main.frm"), form(0, itemData.size(), kept + caption.size(), kept));
    VBE reopened;
    ASSERT_TRUE(loadProjectOrGroup(reopened, dir.file("P.vbp")));
    VBComponent &again = *reopened.ActiveVBProject()->VBComponents().Item("frmMain");
    VBControls &controls = again.Designer()->VBControls();
    EXPECT_EQ(pictureData(again, *controls.Item("imgMark"), "Picture"), image);
    EXPECT_EQ(companionList(again, *controls.Item("cboKind")).items, QStringList({"One", "Zwei"}));
    EXPECT_EQ(referencedText(again, "Caption", controls.Item("lblName")->propertyText("Caption")),
              QStringLiteral("Stra\u00DFe 1\r\nZeile 2"));
}

// Where it is not sure how long a record is (the Palette's framing is not known here),
// every byte up to the next record another reference points to stays: here the old picture.
TEST(DesignerPictures, BytesAfterARecordOfUnknownFramingStay)
{
    const QByteArray blob("\x05\x00\x00\x00" "ABCDE" "old", 12);
    const QByteArray shown = pictureRecord(imageFile("bmp", qRgb(1, 2, 3)));
    testsupport::TempDir dir;
    dir.write("P.vbp", crlf("Type=Exe\nForm=Main.frm\nName=\"P\"\n"));
    dir.write("Main.frm", crlf(
        "VERSION 5.00\nBegin VB.Form frmMain \n   Caption         =   \"Main\"\n   ClientHeight    =   3195\n"
        "   ClientWidth     =   4680\n   Palette         =   \"Main.frx\":0000\n   Picture         =   \"Main.frx\":000C\n"
        "End\nAttribute VB_Name = \"frmMain\"\nOption Explicit\n"));
    dir.write("Main.frx", blob + shown);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    VBComponent &main = *vbe.ActiveVBProject()->VBComponents().Item("frmMain");
    const QByteArray image = tinyGif();
    setPicture(main, *main.Designer()->root(), "Picture", image);
    saveProject(*vbe.ActiveVBProject());
    EXPECT_EQ(dir.read("Main.frx"), blob + shown + pictureRecord(image));
    const QString line = "   Picture         =   \"Main.frx\":"
                         + QString::number(blob.size() + shown.size(), 16).toUpper().rightJustified(4, u'0') + "\r\n";
    EXPECT_TRUE(dir.read("Main.frm").contains(line.toLatin1()));
}

// A List whose record holds more than its framing as read here says (a writer's extra
// word after the items): the unreferenced bytes after it begin with that word, not with a
// picture record, so they all stay, the old pictures with them.
TEST(DesignerPictures, UnreferencedBytesThatAreNotWholePicturesStay)
{
    const QByteArray list("\x01\x00\x03\x00One" "XY", 9);
    const QByteArray lost = pictureRecord(imageFile("bmp", qRgb(4, 5, 6), 3, 3));
    const QByteArray shown = pictureRecord(imageFile("bmp", qRgb(1, 2, 3)));
    const QByteArray frx = list + lost + shown;
    testsupport::TempDir dir;
    dir.write("P.vbp", crlf("Type=Exe\nForm=Main.frm\nName=\"P\"\n"));
    dir.write("Main.frm", QStringLiteral(
        "VERSION 5.00\nBegin VB.Form frmMain \n   Caption         =   \"Main\"\n   ClientHeight    =   3195\n"
        "   ClientWidth     =   4680\n   Begin VB.ListBox lstKind \n      Height          =   315\n"
        "      List            =   \"Main.frx\":0000\n      Left            =   120\n      TabIndex        =   0\n"
        "      Top             =   120\n      Width           =   2055\n   End\n   Begin VB.Image imgMark \n"
        "      Height          =   495\n      Left            =   840\n      Picture         =   \"Main.frx\":%1\n"
        "      Top             =   720\n      Width           =   495\n   End\nEnd\nAttribute VB_Name = \"frmMain\"\n"
        "Option Explicit\n").arg(QString::number(list.size() + lost.size(), 16).toUpper().rightJustified(4, u'0'))
        .toLatin1().replace("\n", "\r\n"));
    dir.write("Main.frx", frx);
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    VBComponent &main = *vbe.ActiveVBProject()->VBComponents().Item("frmMain");
    const QByteArray image = tinyGif();
    setPicture(main, *main.Designer()->VBControls().Item("imgMark"), "Picture", image);
    saveProject(*vbe.ActiveVBProject());
    EXPECT_EQ(dir.read("Main.frx"), frx + pictureRecord(image));
    EXPECT_TRUE(dir.read("Main.frm").contains("      List            =   \"Main.frx\":0000\r\n"));
}

TEST(DesignerPictures, AComponentWithoutBinaryFileGetsOneNamedAfterIt)
{
    Project p;
    const QByteArray image = imageFile("bmp", qRgb(10, 20, 30));
    setPicture(p.component("frmOther"), p.control("frmOther", "imgOne"), "Picture", image);
    setPicture(p.component("ucPanel"), p.control("ucPanel", "ucPanel"), "Picture", {});
    EXPECT_FALSE(p.dir.exists("Other.frx")) << "nothing is written before the save";
    p.save();
    EXPECT_EQ(p.dir.read("Other.frx"), pictureRecord(image));
    EXPECT_EQ(p.dir.read("Panel.ctx"), QByteArray("\x08\0\0\0lt\0\0\0\0\0\0", 12)) << "an empty picture";
    EXPECT_TRUE(p.dir.read("Other.frm").contains("      Picture         =   \"Other.frx\":0000\r\n"));
    EXPECT_TRUE(p.dir.read("Panel.ctl").contains("   Picture         =   \"Panel.ctx\":0000\r\n"));
    p.load();
    EXPECT_EQ(p.component("frmOther").FileNames(2), p.dir.file("Other.frx"));
    EXPECT_EQ(pictureData(p.component("frmOther"), p.control("frmOther", "imgOne"), "Picture"), image);
    EXPECT_EQ(pictureData(p.component("ucPanel"), p.control("ucPanel", "ucPanel"), "Picture"), QByteArray(""));
}

TEST(DesignerPictures, ANewComponentsBinaryFileFollowsTheFileItIsSavedAs)
{
    Project p;
    const QByteArray image = imageFile("bmp", qRgb(1, 1, 1));
    VBComponents &components = p.vbe.ActiveVBProject()->VBComponents();
    VBComponent *added = components.Add(ComponentType::VBForm);
    setPicture(*added, *added->Designer()->root(), "Picture", image);
    p.save();
    const QString companion = QFileInfo(added->fileName).completeBaseName() + ".frx";
    EXPECT_EQ(p.dir.read(companion), pictureRecord(image));
    EXPECT_TRUE(p.dir.read(QFileInfo(added->fileName).fileName()).contains(companionReference(companion, 0).toLatin1()));

    // Saved under another name, the companion goes along and the references follow it.
    setPicture(*added, *added->Designer()->root(), "Icon", image);
    added->SaveAs(p.dir.file("Moved.frm"));
    EXPECT_EQ(p.dir.read("Moved.frx"), pictureRecord(image) + pictureRecord(image));
    EXPECT_EQ(p.dir.read(companion), pictureRecord(image)) << "the old file stays as it was";
    QByteArray frm = p.dir.read("Moved.frm");
    const QString icon = companionReference("Moved.frx", pictureRecord(image).size());
    EXPECT_TRUE(frm.contains(("   Icon            =   " + icon + "\r\n").toLatin1())) << frm.toStdString();
    EXPECT_TRUE(frm.contains("   Picture         =   \"Moved.frx\":0000\r\n")) << frm.toStdString();

    // A stray file where a new companion goes keeps its bytes ahead of the records.
    VBComponent *second = components.Add(ComponentType::VBForm);
    setPicture(*second, *second->Designer()->root(), "Picture", image);
    p.dir.write("Stray.frx", "STRAY");
    second->SaveAs(p.dir.file("Stray.frm"));
    EXPECT_EQ(p.dir.read("Stray.frx"), QByteArray("STRAY") + pictureRecord(image));
    frm = p.dir.read("Stray.frm");
    EXPECT_TRUE(frm.contains("   Picture         =   \"Stray.frx\":0005\r\n")) << frm.toStdString();
    EXPECT_EQ(pictureData(*second, *second->Designer()->root(), "Picture"), image);
}

TEST(DesignerPictures, ACopyOfAComponentTakesItsPicturesIntoABinaryFileOfItsOwn)
{
    Project p;
    const QByteArray image = imageFile("bmp", qRgb(10, 20, 30));
    // Pictures not saved yet: one on a form with a binary file, one on a form without.
    setPicture(p.component("frmMain"), p.control("frmMain", "imgMark"), "Picture", image);
    setPicture(p.component("frmOther"), p.control("frmOther", "imgOne"), "Picture", image);
    addComponentCopy(p.component("frmMain"), "frmMain2", p.dir.file("Main2.frm"));
    addComponentCopy(p.component("frmOther"), "frmOther2", p.dir.file("Other2.frm"));
    EXPECT_FALSE(p.dir.exists("Main2.frx")) << "nothing is written before the save";
    p.save();
    EXPECT_EQ(p.dir.read("Main2.frx"), kListRecord + pictureRecord(image));
    EXPECT_EQ(p.dir.read("Main.frx"), kListRecord + pictureRecord(image));
    EXPECT_EQ(p.dir.read("Other2.frx"), pictureRecord(image));
    EXPECT_TRUE(p.dir.read("Other2.frm").contains("      Picture         =   \"Other2.frx\":0000\r\n"));
    p.load();
    EXPECT_EQ(pictureData(p.component("frmMain2"), p.control("frmMain2", "imgMark"), "Picture"), image);
    EXPECT_EQ(pictureData(p.component("frmOther2"), p.control("frmOther2", "imgOne"), "Picture"), image);
    EXPECT_EQ(companionList(p.component("frmMain2"), p.control("frmMain2", "cboKind")).items,
              QStringList({"One", "Two"}));
}

TEST(DesignerPictures, AnUnchangedProjectWithPicturesSavesByteIdentical)
{
    Project p;
    setPicture(p.component("frmMain"), p.control("frmMain", "imgMark"), "Picture", imageFile("bmp", qRgb(5, 5, 5)));
    setPicture(p.component("frmOther"), p.control("frmOther", "imgOne"), "Picture", tinyGif());
    p.save();
    QMap<QString, QByteArray> before;
    for (const char *name : {"P.vbp", "Main.frm", "Main.frx", "Other.frm", "Other.frx", "Panel.ctl"})
        before.insert(name, p.dir.read(name));
    p.load();
    // Drawing the pictures reads the companion; it writes nothing.
    EXPECT_FALSE(shownPicture(p.component("frmMain"), p.control("frmMain", "imgMark")).isNull());
    saveProject(*p.vbe.ActiveVBProject(), true);
    saveProjectCopy(*p.vbe.ActiveVBProject(), p.dir.file("copy"), true);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(p.dir.read(it.key()), it.value());
        EXPECT_EQ(p.dir.read("copy/" + it.key()), it.value());
    }
}

TEST(DesignerPictures, ACopyTakesTheUnsavedPicturesAndLeavesTheProjectAlone)
{
    Project p;
    const QByteArray image = imageFile("bmp", qRgb(9, 9, 9));
    setPicture(p.component("frmMain"), p.control("frmMain", "imgMark"), "Picture", image);
    setPicture(p.component("frmOther"), p.control("frmOther", "imgOne"), "Picture", image);
    saveProjectCopy(*p.vbe.ActiveVBProject(), p.dir.file("copy"), false);
    EXPECT_EQ(p.dir.read("Main.frx"), kListRecord);
    EXPECT_FALSE(p.dir.exists("Other.frx"));
    EXPECT_EQ(p.dir.read("copy/Main.frx"), kListRecord + pictureRecord(image));
    EXPECT_EQ(p.dir.read("copy/Other.frx"), pictureRecord(image));
    VBE copy;
    ASSERT_TRUE(loadProjectOrGroup(copy, p.dir.file("copy/P.vbp")));
    VBComponent *other = copy.ActiveVBProject()->VBComponents().Item("frmOther");
    EXPECT_EQ(pictureData(*other, *other->Designer()->VBControls().Item("imgOne"), "Picture"), image);
}

TEST(DesignerPictures, WhatTakesNoPictureIsRefusedAndNothingChanges)
{
    Project p;
    VBComponent &main = p.component("frmMain");
    const QByteArray image = imageFile("bmp", qRgb(1, 1, 1));
    struct Case {
        const char *control;
        const char *property;
        int error;
    };
    const Case cases[] = {
        {"lblName", "Picture", 438},  {"tmrTick", "Picture", 438},  {"cmdGo", "Caption", 380},
        {"picLogo", "BackColor", 380}, {"cmdGo", "Nope", 438},     {"frmMain", "DragIcon", 438},
        {"imgMark", "DownPicture", 438},
    };
    QSignalSpy redrawn(main.Designer(), &Designer::controlsChanged);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.property);
        EXPECT_EQ(errorOf([&] { setPicture(main, p.control("frmMain", c.control), c.property, image); }), c.error);
    }
    EXPECT_FALSE(main.isDirty());
    EXPECT_EQ(redrawn.count(), 0);
    EXPECT_FALSE(hasAddedRecords(main));
    EXPECT_EQ(componentFileBytes(main), crlf(kMain));
}

TEST(DesignerPictures, AMissingBinaryFileThatTheFormNamesIsNotReplaced)
{
    Project p;
    p.dir.write("Lost.frm", QByteArray(kMain).replace("Main.frx", "Lost.frx").replace("frmMain", "frmLost").replace("\n", "\r\n"));
    p.dir.write("P.vbp", crlf("Type=Exe\nForm=Lost.frm\nName=\"P\"\n"));
    p.load();
    VBComponent &lost = p.component("frmLost");
    EXPECT_EQ(errorOf([&] { setPicture(lost, p.control("frmLost", "imgMark"), "Picture", "x"); }), 53);
    EXPECT_FALSE(lost.isDirty());
    EXPECT_FALSE(pictureData(lost, p.control("frmLost", "cboKind"), "List"));
}
