// Two projects of a group that bear one name, or hold files of one name: the host's
// window titles, its Window menu and what a save says tell them apart by their project
// files, as the add-in's own lists do.
#include "hostfixture.h"

#include <groupprojects.h>

#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbproject.h>

#include <QStatusBar>
#include <QTreeWidget>

using namespace vbide;
using namespace hosttest;

namespace {

QMdiSubWindow *showCode(Host &h, int project, const char *component)
{
    h.vbe.VBProjects().Item(project)->VBComponents().Item(QString::fromLatin1(component))->CodeModule()->CodePane()->Show();
    return h.activeSub();
}

QStringList windowMenu(Host &h)
{
    QMenu *menu = menuNamed(h.window, QStringLiteral("&Window"));
    QStringList listed;
    if (!menu)
        return listed;
    Q_EMIT menu->aboutToShow();
    for (QAction *a : menu->actions())
        if (a->isCheckable())
            listed << a->text().section(u' ', 1);
    return listed;
}

} // namespace

TEST(HostNames, WindowsOfTwoProjectsOfOneNameNameTheirProjectFiles)
{
    testsupport::TempDir dir;
    Host h(testsupport::writeSameNameGroup(dir));
    QMdiSubWindow *v6 = showCode(h, 1, "mMain");
    QMdiSubWindow *v5 = showCode(h, 2, "mMain");
    ASSERT_NE(v6, v5);
    EXPECT_EQ(v6->windowTitle(), QStringLiteral("codeviewer.vbp - mMain (Code)"));
    EXPECT_EQ(v5->windowTitle(), QStringLiteral("vb5codeviewer.vbp - mMain (Code)"));
    const QStringList listed = windowMenu(h);
    EXPECT_TRUE(listed.contains(QStringLiteral("codeviewer.vbp - mMain (Code)"))) << listed.join(u'|').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("vb5codeviewer.vbp - mMain (Code)"))) << listed.join(u'|').toStdString();
    EXPECT_EQ(h.vbe.VBProjects().Item(1)->VBComponents().Item(QStringLiteral("mMain"))->CodeModule()->CodePane()->Window()->Caption(),
              QStringLiteral("CodeViewer - mMain (Code)"))
        << "the object model's caption stays as the IDE gives it";

    // An unsaved window keeps its mark beside the project file's name.
    h.vbe.VBProjects().Item(2)->VBComponents().Item(QStringLiteral("mMain"))->CodeModule()->InsertLines(1, "' changed");
    EXPECT_EQ(v5->windowTitle(), QStringLiteral("vb5codeviewer.vbp - mMain (Code) *"));

    // Once the other project is gone, the name tells the project apart again.
    h.vbe.VBProjects().closeProject(h.vbe.VBProjects().Item(2));
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_EQ(v6->windowTitle(), QStringLiteral("CodeViewer - mMain (Code)"));
}

// A save names the project of each file whose name a file of another project bears too;
// a file two projects share is one file, named alone.
TEST(HostNames, SaveNamesTheProjectOfAFileNameTwoProjectsHold)
{
    {
        testsupport::TempDir dir;
        Host h(testsupport::writeSameNameGroup(dir));
        h.vbe.VBProjects().Item(2)->VBComponents().Item(QStringLiteral("mMain"))->CodeModule()->InsertLines(1, "' v5");
        EXPECT_TRUE(h.window.saveAll());
        EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved mMain.bas (vb5codeviewer.vbp)."));
    }
    testsupport::TempDir dir;
    Host h(testsupport::writeRemovalGroup(dir));
    VBProject *a = h.vbe.VBProjects().Item(1);
    a->VBComponents().Item(QStringLiteral("Mod1"))->CodeModule()->InsertLines(1, "' A");
    a->VBComponents().Item(QStringLiteral("Shared"))->CodeModule()->InsertLines(1, "' both");
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved Mod1.bas (ProjA), Shared.bas."));
}

// A project opened into the IDE and then renamed (as a wizard's CREATE does) shows its
// new name in the explorer, not the one its file gave it.
TEST(HostNames, TheExplorerShowsAProjectRenamedAfterItOpened)
{
    testsupport::TempDir dir;
    Host h(testsupport::writeRemovalGroup(dir));
    VBProject *opened = h.vbe.VBProjects().AddFromFile(testsupport::writeGroupProject(dir, QStringLiteral("ProjC"), "ProjC"));
    QApplication::processEvents();
    opened->setName(QStringLiteral("pAgain"));
    QTest::qWait(0);
    QApplication::processEvents();
    QStringList tops;
    QTreeWidget *tree = h.window.projectExplorer();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tops << tree->topLevelItem(i)->text(0);
    EXPECT_TRUE(tops.contains(QStringLiteral("pAgain (ProjC.vbp)"))) << tops.join(u'|').toStdString();
    EXPECT_FALSE(tops.contains(QStringLiteral("ProjC (ProjC.vbp)"))) << tops.join(u'|').toStdString();
}
