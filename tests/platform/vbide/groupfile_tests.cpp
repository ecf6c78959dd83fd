// A project group file: projects opened into an open group are written to it once,
// every line read kept as it was; a single project gets no group.
#include <vbide/groupfile.h>
#include <vbide/projectfiles.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <groupprojects.h>
#include <vberrorof.h>

#include <unistd.h>

using namespace vbide;

namespace {

const QByteArray kGroup = "VBGROUP 5.0\r\nProject=ProjA\\ProjA.vbp\r\nStartupProject=ProjB\\ProjB.vbp\r\n";

struct OpenGroup {
    testsupport::TempDir dir;
    QString group;
    VBE vbe;

    // The group's two projects, the group file at groupFile holding text, and ProjC beside
    // them (not in the group).
    explicit OpenGroup(const QString &groupFile = QStringLiteral("G.vbg"), const QByteArray &text = kGroup)
    {
        testsupport::writeRemovalGroup(dir);
        testsupport::writeGroupProject(dir, QStringLiteral("ProjC"), "ProjC");
        group = dir.write(groupFile, text);
        EXPECT_TRUE(loadProjectOrGroup(vbe, group));
        EXPECT_EQ(vbe.VBProjects().Count(), 2);
    }
    VBProjects &projects() { return vbe.VBProjects(); }
    QStringList reopened() const
    {
        VBE again;
        EXPECT_TRUE(loadProjectOrGroup(again, group));
        EXPECT_TRUE(again.loadMessages.isEmpty()) << again.loadMessages.value(0).toString().toStdString();
        QStringList names;
        for (int i = 1; i <= again.VBProjects().Count(); ++i)
            names << again.VBProjects().Item(i)->Name();
        return names;
    }
};

} // namespace

// Each name given is opened with AddFromFile; the group changes only when it gains a file
// it does not list, and saving writes that file's line once, after the last project line,
// relative to the group's folder with backslashes; every other line stays byte for byte.
TEST(GroupFile, AProjectOpenedIntoTheGroupIsWrittenOnce)
{
    struct Case {
        const char *what;
        QString groupFile;
        QByteArray text;
        QStringList opened;
        QByteArray saved; // "" when the group does not change
        QStringList reopened;
    };
    const QStringList three{"ProjA", "ProjB", "ProjC"};
    const Case cases[] = {
        {"a third project", "G.vbg", kGroup, {"ProjC/ProjC.vbp"}, kGroup + "Project=ProjC\\ProjC.vbp\r\n", three},
        {"the third project under three names (a link and a second hard link)", "G.vbg", kGroup,
         {"ProjC/ProjC.vbp", "LinkC.vbp", "ProjC/Hard.vbp"}, kGroup + "Project=ProjC\\ProjC.vbp\r\n", three},
        {"a second hard link opened first", "G.vbg", kGroup, {"ProjC/Hard.vbp", "ProjC/ProjC.vbp"},
         kGroup + "Project=ProjC\\Hard.vbp\r\n", three},
        {"a project the group lists, by other names", "G.vbg", kGroup,
         {"ProjA/ProjA.vbp", "ProjA/../ProjB/ProjB.vbp", "LinkA.vbp"}, "", {"ProjA", "ProjB"}},
        {"a group in a folder beside the projects'", "grp/G.vbg",
         "VBGROUP 5.0\r\nStartupProject=..\\ProjA\\ProjA.vbp\r\nProject=..\\ProjB\\ProjB.vbp\r\n",
         {"ProjC/ProjC.vbp"},
         "VBGROUP 5.0\r\nStartupProject=..\\ProjA\\ProjA.vbp\r\nProject=..\\ProjB\\ProjB.vbp\r\n"
         "Project=..\\ProjC\\ProjC.vbp\r\n",
         three},
        {"a last line without its line end", "G.vbg", kGroup.chopped(2), {"ProjC/ProjC.vbp"},
         kGroup + "Project=ProjC\\ProjC.vbp\r\n", three},
        {"a blank line after the projects", "G.vbg", kGroup + "\r\n", {"ProjC/ProjC.vbp"},
         kGroup + "Project=ProjC\\ProjC.vbp\r\n\r\n", three},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OpenGroup g(c.groupFile, c.text);
        ASSERT_TRUE(QFile::link(g.dir.file("ProjC/ProjC.vbp"), g.dir.file("LinkC.vbp")));
        ASSERT_TRUE(QFile::link(g.dir.file("ProjA/ProjA.vbp"), g.dir.file("LinkA.vbp")));
        ASSERT_EQ(::link(QFile::encodeName(g.dir.file("ProjC/ProjC.vbp")).constData(),
                         QFile::encodeName(g.dir.file("ProjC/Hard.vbp")).constData()),
                  0);
        for (const QString &name : c.opened)
            ASSERT_NE(g.projects().AddFromFile(g.dir.file(name)), nullptr);
        EXPECT_EQ(g.projects().group.changed(), !c.saved.isEmpty());
        EXPECT_EQ(g.dir.read(c.groupFile), c.text) << "opening a project writes nothing";
        const QString written = saveGroupFile(g.projects());
        EXPECT_EQ(written, c.saved.isEmpty() ? QString() : g.group);
        EXPECT_EQ(g.dir.read(c.groupFile), c.saved.isEmpty() ? c.text : c.saved);
        EXPECT_FALSE(g.projects().group.changed()) << "the file now holds the session's group";
        EXPECT_EQ(saveGroupFile(g.projects()), QString());
        EXPECT_EQ(g.reopened(), c.reopened);
    }
}

// Removals and additions together: a project added and removed again leaves no change; a
// project removed and opened again moves to the end; removing the startup project names
// the first project left startup, whichever lines were added; a project opened after the
// last one was removed joins the emptied group and starts it.
TEST(GroupFile, RemovalsAndAdditionsMeetInOneSave)
{
    struct Case {
        const char *what;
        QStringList steps; // "+folder/file.vbp" opens it, "-Name" removes that project
        QByteArray saved;  // "" when the group does not change
    };
    const Case cases[] = {
        {"added and removed again", {"+ProjC/ProjC.vbp", "-ProjC"}, ""},
        {"removed and added again", {"-ProjA", "+ProjA/ProjA.vbp"},
         "VBGROUP 5.0\r\nStartupProject=ProjB\\ProjB.vbp\r\nProject=ProjA\\ProjA.vbp\r\n"},
        {"the startup project removed after one was added", {"+ProjC/ProjC.vbp", "-ProjB"},
         "VBGROUP 5.0\r\nStartupProject=ProjA\\ProjA.vbp\r\nProject=ProjC\\ProjC.vbp\r\n"},
        {"every project removed, then one opened: it is the group's one project",
         {"-ProjA", "-ProjB", "+ProjC/ProjC.vbp"}, "VBGROUP 5.0\r\nStartupProject=ProjC\\ProjC.vbp\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OpenGroup g;
        for (const QString &step : c.steps) {
            if (step.startsWith(u'+'))
                g.projects().AddFromFile(g.dir.file(step.mid(1)));
            else
                g.projects().Remove(g.projects().Item(step.mid(1)));
        }
        EXPECT_EQ(g.projects().group.changed(), !c.saved.isEmpty());
        EXPECT_EQ(saveGroupFile(g.projects()), c.saved.isEmpty() ? QString() : g.group);
        EXPECT_EQ(g.dir.read("G.vbg"), c.saved.isEmpty() ? kGroup : c.saved);
    }
}

// A path the group file's code page cannot hold is refused with the reason; the file and
// the session's change stay as they were.
TEST(GroupFile, APathTheFileCannotHoldIsRefused)
{
    OpenGroup g;
    g.projects().AddFromFile(testsupport::writeGroupProject(g.dir, QStringLiteral("Проект"), "ProjC"));
    const vb::VbError error = testsupport::raisedError([&] { saveGroupFile(g.projects()); });
    EXPECT_EQ(error.number(), 75);
    EXPECT_TRUE(error.description().contains("Windows-1252")) << error.description().toStdString();
    EXPECT_EQ(g.dir.read("G.vbg"), kGroup);
    EXPECT_TRUE(g.projects().group.changed());
}

// Without an open group a project opened beside another makes no group file.
TEST(GroupFile, ProjectsOpenedWithoutAGroupMakeNone)
{
    testsupport::TempDir dir;
    testsupport::writeRemovalGroup(dir);
    testsupport::writeGroupProject(dir, QStringLiteral("ProjC"), "ProjC");
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, dir.file("ProjA/ProjA.vbp")));
    vbe.VBProjects().AddFromFile(dir.file("ProjC/ProjC.vbp"));
    EXPECT_EQ(vbe.VBProjects().Count(), 2);
    EXPECT_TRUE(vbe.VBProjects().groupFileName.isEmpty());
    EXPECT_FALSE(vbe.VBProjects().group.changed());
    EXPECT_EQ(saveGroupFile(vbe.VBProjects()), QString());
    EXPECT_EQ(QDir(dir.path()).entryList({"*.vbg"}, QDir::Files), QStringList{"G.vbg"});
    EXPECT_EQ(dir.read("G.vbg"), kGroup);
}

// Every project of the group removed (one by one, also the only one of a one-project
// group): the file is not written, the refusal names it and why, and the session keeps the
// change; a project opened afterwards joins the group, which is then written naming it.
TEST(GroupFile, AGroupWhoseEveryProjectWasRemovedIsNotWritten)
{
    struct Case {
        const char *what;
        QByteArray text;
        QString removed; // as the refusal names them
    };
    const Case cases[] = {
        {"two projects", kGroup, "ProjB, ProjA"},
        {"one project", "VBGROUP 5.0\r\nStartupProject=ProjA\\ProjA.vbp\r\n", "ProjA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        testsupport::writeRemovalGroup(dir);
        const QString third = testsupport::writeGroupProject(dir, QStringLiteral("ProjC"), "ProjC");
        const QString group = dir.write("One.vbg", c.text);
        VBE vbe;
        ASSERT_TRUE(loadProjectOrGroup(vbe, group));
        while (vbe.VBProjects().Count() > 0)
            vbe.VBProjects().Remove(vbe.ActiveVBProject());
        EXPECT_TRUE(vbe.VBProjects().group.changed());
        const vb::VbError error = testsupport::raisedError([&] { saveGroupFile(vbe.VBProjects()); });
        EXPECT_EQ(error.number(), 75);
        EXPECT_EQ(error.description(), group + ": every project of the group was removed (" + c.removed
                                           + "), and a group file names at least one project; the file is left as it was");
        EXPECT_EQ(dir.read("One.vbg"), c.text);
        EXPECT_TRUE(vbe.VBProjects().group.changed()) << "still to be saved or let go";

        vbe.VBProjects().AddFromFile(third);
        EXPECT_EQ(saveGroupFile(vbe.VBProjects()), group);
        EXPECT_EQ(dir.read("One.vbg"), "VBGROUP 5.0\r\nStartupProject=ProjC\\ProjC.vbp\r\n");
    }
}
