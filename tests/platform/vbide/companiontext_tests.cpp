// Texts a form keeps in its binary file ($"F.frx":0000 and "F.frx":0000): read with the
// framing of their kind, written back as VB writes them, every other byte kept.
#include <vbide/designer.h>
#include <vbide/pictureproperties.h>
#include <vbide/picturerecord.h>
#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <frxproject.h>
#include <testimages.h>
#include <vberrorof.h>

#include <gtest/gtest.h>

using namespace vbide;
using namespace testsupport;

namespace {

class CompanionTexts : public ::testing::Test {
protected:
    FrxProject files;
    std::unique_ptr<VBE> vbe;

    void SetUp() override { open(); }
    void open()
    {
        vbe = std::make_unique<VBE>();
        ASSERT_TRUE(loadProjectOrGroup(*vbe, files.vbp()));
    }
    VBComponent &form(const char *name) { return *vbe->ActiveVBProject()->VBComponents().Item(QLatin1String(name)); }
    VBControl &control(const char *formName, const char *name, int index = -1)
    {
        return *form(formName).Designer()->VBControls().Item(QLatin1String(name), index);
    }
    vb::Variant value(const char *formName, const char *name, const char *property)
    {
        return control(formName, name).Properties().Item(QLatin1String(property))->Value();
    }
    void set(const char *formName, const char *name, const char *property, const QString &text)
    {
        control(formName, name).Properties().Item(QLatin1String(property))->setValue(text);
    }
    QString fileText(const char *file) const { return QString::fromLatin1(files.dir().read(QLatin1String(file))); }
};

} // namespace

TEST_F(CompanionTexts, ReadWithTheFramingOfTheirKind)
{
    struct Case { const char *what; const char *control; const char *property; QString want; };
    const Case cases[] = {
        {"$ with a 4-byte length, over 254 bytes", "lblLicence", "Caption", frxLicence()},
        {"$ with a 4-byte length, short", "lblTitle", "Caption", frxTitle()},
        {"$ ToolTipText", "lblTitle", "ToolTipText", frxTip()},
        {"Text with a 1-byte length", "txtShort", "Text", frxShortText()},
        {"Text with FF and a 2-byte length", "txtLong", "Text", frxLongText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const vb::Variant v = value("frmAbout", c.control, c.property);
        EXPECT_TRUE(v.isString());
        EXPECT_EQ(v.toString(), c.want);
    }
    EXPECT_EQ(control("frmAbout", "lblLicence").propertyValue("Caption").toString(), frxLicence());
    EXPECT_EQ(frxLongText().size(), 564);
    EXPECT_EQ(value("frmAbout", "cboKind", "List").toString(), "\"frmAbout.frx\":" + files.list)
        << "a plain reference on another property is no text";
}

TEST_F(CompanionTexts, RecordsOutsideTheFileAreRefusedAndKept)
{
    struct Case { const char *control; const char *property; const char *offset; };
    for (const Case &c : {Case{"lblLost", "Caption", "7FFF"}, Case{"txtCut", "Text", nullptr}}) {
        SCOPED_TRACE(c.control);
        const vb::VbError e = raisedError([&] { value("frmAbout", c.control, c.property); });
        EXPECT_EQ(e.number(), 321);
        EXPECT_TRUE(e.description().contains("frmAbout.frx")) << e.description().toStdString();
        if (c.offset) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.offset))) << e.description().toStdString();
        }
    }
    // A save of the changed form keeps the references and every byte of the binary file.
    set("frmAbout", "lblPlain", "Caption", QStringLiteral("Changed"));
    saveProject(*vbe->ActiveVBProject());
    EXPECT_TRUE(fileText("frmAbout.frm").contains("   Caption         =   $\"frmAbout.frx\":7FFF\r\n"));
    EXPECT_EQ(files.dir().read("frmAbout.frx"), files.aboutFrx);
}

TEST_F(CompanionTexts, UnchangedFormsSaveByteIdentical)
{
    const QByteArray before = files.dir().read("frmAbout.frm");
    value("frmAbout", "lblLicence", "Caption"); // reading changes nothing
    value("frmAbout", "txtLong", "Text");
    errorOf([&] { value("frmAbout", "lblLost", "Caption"); });
    form("frmAbout").Designer()->setDirty(true);
    saveProject(*vbe->ActiveVBProject());
    EXPECT_EQ(files.dir().read("frmAbout.frm"), before);
    EXPECT_EQ(files.dir().read("frmAbout.frx"), files.aboutFrx);
}

// Short one-line texts stay on the line; a line break or a long text makes a record at the
// end of the form's own binary file, framed for its property, the line naming it.
TEST_F(CompanionTexts, WrittenAsVBWritesThem)
{
    set("frmHelp", "lblHelp", "Caption", QStringLiteral("Short \"quoted\" Größe"));
    set("frmHelp", "txtHelp", "Text", frxShortText());
    set("frmMain", "lblInfo", "Caption", frxTitle());
    set("frmMain", "txtNotes", "Text", frxLongText());
    set("frmMain", "lblPart", "ToolTipText", QString(300, u'x'));
    saveProject(*vbe->ActiveVBProject());

    const QString help = fileText("frmHelp.frm");
    EXPECT_TRUE(help.contains(QStringLiteral("   Caption         =   \"Short \"\"quoted\"\" Größe\"\r\n"))) << help.toStdString();
    // The caption's old text, which nothing points to any more, stays: only old pictures
    // are sure enough to leave out.
    EXPECT_TRUE(help.contains("   Text            =   \"frmHelp.frx\":" + frxOffset(files.helpFrx.size()) + "\r\n"));
    EXPECT_EQ(files.dir().read("frmHelp.frx"), files.helpFrx + frxShort(frxShortText()))
        << "the record follows every byte the file held";

    const QString main = fileText("frmMain.frm");
    const QByteArray mainFrx = files.dir().read("frmMain.frx");
    const QByteArray title = frxLong(frxTitle());
    const QByteArray notes = frxShort(frxLongText());
    EXPECT_EQ(mainFrx, title + notes + frxLong(QString(300, u'x'))) << "made for the form that had none";
    EXPECT_TRUE(main.contains("   Caption         =   $\"frmMain.frx\":0000\r\n")) << main.toStdString();
    EXPECT_TRUE(main.contains("   Text            =   \"frmMain.frx\":" + frxOffset(title.size()) + "\r\n"));
    EXPECT_TRUE(main.contains("   ToolTipText     =   $\"frmMain.frx\":" + frxOffset(title.size() + notes.size())));
    EXPECT_EQ(notes.left(3), QByteArray("\xFF\x34\x02", 3));

    open();
    EXPECT_EQ(value("frmMain", "lblInfo", "Caption").toString(), frxTitle());
    EXPECT_EQ(value("frmMain", "txtNotes", "Text").toString(), frxLongText());
    EXPECT_EQ(value("frmHelp", "txtHelp", "Text").toString(), frxShortText());
}

// A one-line text longer than VB writes on a property line goes to the binary file.
TEST_F(CompanionTexts, LongOneLineTextsGoToTheBinaryFile)
{
    set("frmHelp", "lblHelp", "Caption", QString(126, u'a'));
    set("frmMain", "lblInfo", "Caption", QString(127, u'b'));
    set("frmMain", "lblPart", "ToolTipText", QString(247, u'c'));
    saveProject(*vbe->ActiveVBProject());

    EXPECT_TRUE(fileText("frmHelp.frm").contains("   Caption         =   \"" + QString(126, u'a') + "\"\r\n"))
        << "126 characters stay on the line";
    EXPECT_EQ(files.dir().read("frmHelp.frx"), files.helpFrx);
    const QString main = fileText("frmMain.frm");
    const QByteArray caption = frxLong(QString(127, u'b'));
    EXPECT_TRUE(main.contains("   Caption         =   $\"frmMain.frx\":0000\r\n")) << main.toStdString();
    EXPECT_TRUE(main.contains("   ToolTipText     =   $\"frmMain.frx\":" + frxOffset(caption.size()) + "\r\n"));
    EXPECT_EQ(files.dir().read("frmMain.frx"), caption + frxLong(QString(247, u'c')));

    open();
    EXPECT_EQ(value("frmMain", "lblPart", "ToolTipText").toString(), QString(247, u'c'));
}

// A text set again before a save replaces its record; a picture record taken out before a
// text record moves the text's reference with it.
TEST_F(CompanionTexts, RecordsAddedAgainReplaceTheirOwn)
{
    set("frmHelp", "txtHelp", "Text", QStringLiteral("first\r\ntext"));
    set("frmHelp", "txtHelp", "Text", QStringLiteral("second\r\ntext"));
    set("frmHelp", "lblHelp", "ToolTipText", QStringLiteral("tip\r\ntext"));
    set("frmHelp", "txtHelp", "Text", QStringLiteral("one line"));
    EXPECT_EQ(value("frmHelp", "lblHelp", "ToolTipText").toString(), "tip\r\ntext");
    EXPECT_EQ(value("frmHelp", "txtHelp", "Text").toString(), "one line");
    saveProject(*vbe->ActiveVBProject());
    EXPECT_EQ(files.dir().read("frmHelp.frx"), files.helpFrx + frxLong(QStringLiteral("tip\r\ntext")));
    open();
    EXPECT_EQ(value("frmHelp", "lblHelp", "ToolTipText").toString(), "tip\r\ntext");
    EXPECT_EQ(value("frmHelp", "txtHelp", "Text").toString(), "one line");
    EXPECT_EQ(value("frmHelp", "lblHelp", "Caption").toString(), "Help\r\ntext");
}

TEST_F(CompanionTexts, TextReferenceFollowsAPictureRecordTakenOut)
{
    VBComponent &main = form("frmMain");
    VBControl &root = *main.Designer()->root();
    const QByteArray gif = tinyGif();
    setPicture(main, root, QStringLiteral("Picture"), gif);
    set("frmMain", "lblInfo", "Caption", frxTitle());
    setPicture(main, root, QStringLiteral("Picture"), gif + gif); // the first record is taken out
    EXPECT_EQ(value("frmMain", "lblInfo", "Caption").toString(), frxTitle());
    saveProject(*vbe->ActiveVBProject());
    open();
    EXPECT_EQ(value("frmMain", "lblInfo", "Caption").toString(), frxTitle());
}
