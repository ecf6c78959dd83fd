// A form's binary file that is a link leading out of the project's folders is neither read
// nor written: the form loads with a message naming the link, a text kept there is refused,
// and a save that would write it saves nothing. Links that stay within the project's
// folders, and files the project names in other folders, work as before.
#include <vbide/designer.h>
#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <frxproject.h>
#include <vberrorof.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vbide;
using namespace testsupport;

namespace {

const QByteArray kPrecious = "precious, not a form's binary file\n";

struct Opened {
    VBE vbe;
    explicit Opened(const QString &vbp) { EXPECT_TRUE(loadProjectOrGroup(vbe, vbp)); }
    VBProject &project() { return *vbe.ActiveVBProject(); }
    VBComponent &form(const char *name) { return *project().VBComponents().Item(QLatin1String(name)); }
    Property &property(const char *formName, const char *control, const char *name)
    {
        return *form(formName).Designer()->VBControls().Item(QLatin1String(control))->Properties().Item(QLatin1String(name));
    }
};

bool link(const QString &target, const QString &linkPath)
{
    QFile::remove(linkPath);
    return QFile::link(target, linkPath);
}

} // namespace

TEST(CompanionLink, LeadingOutOfTheProjectItIsNeitherReadNorWritten)
{
    FrxProject files;
    TempDir elsewhere;
    const QString victim = elsewhere.write("victim.txt", kPrecious);
    const QString frx = files.dir().file("frmAbout.frx");
    ASSERT_TRUE(link(victim, frx));
    Opened a(files.vbp());

    ASSERT_EQ(a.vbe.loadMessages.size(), 1);
    const QString said = a.vbe.loadMessages.constFirst().toString();
    EXPECT_TRUE(said.startsWith(files.dir().file("frmAbout.frm"))) << said.toStdString();
    EXPECT_TRUE(said.contains("\"frmAbout.frx\" is a link to \"" + victim + "\", outside the project's folders"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("neither read nor written")) << said.toStdString();

    const vb::VbError read = raisedError([&] { a.property("frmAbout", "lblTitle", "Caption").Value(); });
    EXPECT_EQ(read.number(), 75);
    EXPECT_TRUE(read.description().contains(victim)) << read.what();
    const vb::VbError written =
        raisedError([&] { a.property("frmAbout", "txtShort", "Text").setValue(QStringLiteral("two\r\nlines")); });
    EXPECT_EQ(written.number(), 75);
    EXPECT_TRUE(written.description().contains("outside the project's folders")) << written.what();

    // The form's own file is the user's: it still saves, the linked file untouched.
    a.form("frmAbout").CodeModule()->InsertLines(1, QStringLiteral("' typed"));
    saveProject(a.project());
    EXPECT_TRUE(files.dir().read("frmAbout.frm").contains("' typed\r\n"));
    EXPECT_TRUE(files.dir().read("frmAbout.frm").contains(QByteArray("Text            =   \"frmAbout.frx\":").append(files.shortText.toLatin1())));
    EXPECT_EQ(elsewhere.read("victim.txt"), kPrecious);
    EXPECT_TRUE(QFileInfo(frx).isSymLink());

    // A copy leaves it behind and says so.
    TempDir out;
    const QStringList notes = saveCopy(a.vbe, out.path(), false);
    EXPECT_EQ(notes, QStringList({"Not copied (it is a link to \"" + victim + "\", outside the project's folders): " + frx}));
    EXPECT_FALSE(out.exists("frmAbout.frx"));
}

// A link made after the project was read: a form that had no binary file would get its
// first one written through it, and one that had a binary file would have it read.
TEST(CompanionLink, ALinkMadeAfterTheLoadIsNotWrittenThrough)
{
    FrxProject files;
    TempDir elsewhere;
    const QString victim = elsewhere.write("victim.txt", kPrecious);
    Opened a(files.vbp());
    ASSERT_TRUE(a.vbe.loadMessages.isEmpty());
    a.property("frmMain", "txtNotes", "Text").setValue(QStringLiteral("two\r\nlines"));
    const QByteArray main = files.dir().read("frmMain.frm");
    ASSERT_TRUE(link(victim, files.dir().file("frmMain.frx")));
    ASSERT_TRUE(link(victim, files.dir().file("frmAbout.frx")));

    const vb::VbError e = raisedError([&] { saveProject(a.project()); });
    EXPECT_EQ(e.number(), 75);
    EXPECT_TRUE(e.description().startsWith("Nothing was saved")) << e.what();
    EXPECT_TRUE(e.description().contains(files.dir().file("frmMain.frx"))) << e.what();
    EXPECT_TRUE(e.description().contains("outside the project's folders")) << e.what();
    EXPECT_EQ(files.dir().read("frmMain.frm"), main);
    EXPECT_EQ(elsewhere.read("victim.txt"), kPrecious);

    const vb::VbError read = raisedError([&] { a.property("frmAbout", "lblTitle", "Caption").Value(); });
    EXPECT_EQ(read.number(), 75);
    EXPECT_TRUE(read.description().contains(victim)) << read.what();
}

// Within the project's folders a link is followed as before: to a file beside the form, or
// into a folder that holds a file the project names.
TEST(CompanionLink, WithinTheProjectsFoldersItIsReadAndWrittenThrough)
{
    struct Case {
        const char *what;
        const char *real; // where the binary file really is, below the project's folder
    };
    for (const Case &c : {Case{"beside the form", "frmAbout.bin"}, Case{"in a folder the project names", "shared/frmAbout.frx"}}) {
        SCOPED_TRACE(c.what);
        FrxProject files;
        const QString real = files.dir().write(QLatin1String(c.real), files.aboutFrx);
        files.dir().write("shared/modShared.bas", "Attribute VB_Name = \"modShared\"\r\n");
        files.dir().write("Frx.vbp", files.dir().read("Frx.vbp") + "Module=modShared; shared\\modShared.bas\r\n");
        ASSERT_TRUE(link(real, files.dir().file("frmAbout.frx")));
        Opened a(files.vbp());
        EXPECT_TRUE(a.vbe.loadMessages.isEmpty());
        EXPECT_EQ(a.property("frmAbout", "lblTitle", "Caption").Value().toString(), frxTitle());
        a.property("frmAbout", "txtShort", "Text").setValue(QStringLiteral("two\r\nlines"));
        saveProject(a.project());
        EXPECT_TRUE(QFileInfo(files.dir().file("frmAbout.frx")).isSymLink());
        EXPECT_EQ(files.dir().read(QLatin1String(c.real)), files.aboutFrx + frxShort(QStringLiteral("two\r\nlines")));
    }
}
