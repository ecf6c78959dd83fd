// Project and component files that would crash, block or mislead the reader: deep
// designer nesting, names of pipes, devices and folders, misplaced header lines.
#include <vbide/projectfiles.h>
#include <vbide/vbproject.h>

#include <runtime/textcodec.h>

#include <qtmessages.h>
#include <tempdir.h>

#include <QDir>

#include <qtprinters.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vbide;

namespace {

// A form whose controls sit inside each other, depth levels deep.
QString nestedForm(int depth)
{
    QString text = QStringLiteral("VERSION 5.00\r\nBegin VB.Form F \r\n");
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("Begin VB.Frame Fr%1 \r\n").arg(i);
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("End\r\n");
    return text + QStringLiteral("End\r\nAttribute VB_Name = \"F\"\r\n");
}

QStringList messageTexts(const QList<LoadMessage> &messages, const QString &folder)
{
    QStringList out;
    for (const LoadMessage &m : messages)
        out << LoadMessage{QDir(folder).relativeFilePath(m.file), m.line, m.text}.toString();
    return out;
}

} // namespace

TEST(HostileFiles, DeepDesignerNestingIsReadWithoutRecursionUpToItsBound)
{
    VBE vbe;
    VBProject project(&vbe);
    {
        QList<LoadMessage> messages;
        const QString text = nestedForm(kMaxControlNesting - 1); // the form itself is one level
        auto c = componentFromText(project.VBComponents(), text, ComponentType::VBForm, messages, QStringLiteral("F.frm"));
        ASSERT_TRUE(c) << messageTexts(messages, {}).join(u'\n').toStdString();
        EXPECT_EQ(c->Designer()->allControls().size(), size_t(kMaxControlNesting - 1));
        EXPECT_EQ(componentFileBytes(*c), vb::encode1252(text));
    }
    for (int depth : {kMaxControlNesting, 100000}) {
        SCOPED_TRACE(depth);
        QList<LoadMessage> messages;
        auto c = componentFromText(project.VBComponents(), nestedForm(depth), ComponentType::VBForm, messages,
                                   QStringLiteral("F.frm"));
        EXPECT_FALSE(c);
        // Line 2 holds the form, line 3 the first Frame: the refused Begin is the 1001st.
        EXPECT_EQ(messageTexts(messages, {}),
                  QStringList({QStringLiteral("F.frm(%1): Controls are nested more than 1000 levels deep")
                                   .arg(kMaxControlNesting + 2)}));
    }
}

TEST(HostileFiles, ProjectLinesNamingWhatIsNotAFileAreReportedAtTheirLine)
{
    testsupport::TempDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("Pipe.bas")).constData(), 0600), 0);
    QDir().mkpath(dir.file("Forms"));
    dir.write("Good.bas", "Attribute VB_Name = \"Good\"\r\n");
    dir.write("P.vbp", "Type=Exe\r\nModule=Pipe; Pipe.bas\r\nModule=Zero; /dev/zero\r\nForm=Forms\r\n"
                       "Module=Good; Good.bas\r\nForm=Gone.frm\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    EXPECT_EQ(vbe.ActiveVBProject()->VBComponents().Count(), 1);
    EXPECT_EQ(messageTexts(vbe.loadMessages, dir.path()),
              QStringList({"P.vbp(2): Cannot read the file 'Pipe.bas': it is not a regular file",
                           "P.vbp(3): Cannot read the file '/dev/zero': it is not a regular file",
                           "P.vbp(4): Cannot read the file 'Forms': it is a folder",
                           "P.vbp(6): File not found: 'Gone.frm'"}));
}

// A group line naming a project with Chr(0) in its name names no file: the system would
// cut the name there. It is reported as not found, and Qt is never handed the name.
TEST(HostileFiles, AGroupLineNamingAProjectWithChr0FindsNoFile)
{
    testsupport::TempDir dir;
    dir.write("p.vbp", "Type=Exe\r\nName=\"P\"\r\n");
    dir.write("G.vbg", QByteArray("VBGROUP 5.0\r\nStartupProject=p") + '\0' + "x.vbp\r\n");
    testsupport::QtMessages qt;
    VBE vbe;
    EXPECT_FALSE(loadProjectOrGroup(vbe, dir.file("G.vbg")));
    EXPECT_EQ(vbe.VBProjects().Count(), 0) << "not the project the name would be cut to";
    ASSERT_EQ(vbe.loadMessages.size(), 1);
    EXPECT_TRUE(vbe.loadMessages[0].text.startsWith("File not found")) << vbe.loadMessages[0].text.toStdString();
    EXPECT_EQ(qt.messages(), QStringList());
}

TEST(HostileFiles, HeaderFaultsNameTheirOwnLine)
{
    testsupport::TempDir dir;
    dir.write("NoName.cls", "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\nOption Explicit\r\nSub A()\r\nEnd Sub\r\n");
    dir.write("Empty.vbg", "VBGROUP 5.0\r\nStartupProject\r\n");
    dir.write("P.vbp", "Type=Exe\r\nClass=NoName; NoName.cls\r\nName=\"First\"\r\nName=\"Not a name\"\r\n");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("P.vbp")));
    EXPECT_EQ(vbe.ActiveVBProject()->Name(), QStringLiteral("First"));
    EXPECT_FALSE(loadProjectOrGroup(vbe, dir.file("Empty.vbg")));
    EXPECT_EQ(messageTexts(vbe.loadMessages, dir.path()),
              QStringList({"NoName.cls(5): The file header is incomplete: no Attribute VB_Name",
                           "Empty.vbg: The project group names no project"}));
}

TEST(HostileFiles, LinesAfterTheDesignerBlockKeepTheirPlace)
{
    // A header line after the designer block stays where it was, so that an
    // unchanged file writes back byte for byte.
    const QString text = QStringLiteral("VERSION 5.00\r\nBegin VB.Form F \r\nEnd\r\nObject = \"x\"\r\n"
                                        "Attribute VB_Name = \"F\"\r\nSub A()\r\nEnd Sub\r\n");
    VBE vbe;
    VBProject project(&vbe);
    QList<LoadMessage> messages;
    auto c = componentFromText(project.VBComponents(), text, ComponentType::VBForm, messages, QStringLiteral("F.frm"));
    ASSERT_TRUE(c);
    EXPECT_EQ(componentFileBytes(*c), vb::encode1252(text));
}
