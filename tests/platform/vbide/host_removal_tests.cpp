// A project of a group removed while its code windows are open, as a wizard's
// REMOVE("ACTIVEVBPROJECT") removes it: the windows that close with it activate one
// another, yet nothing of it stays active or selected; and its unsaved text is asked
// about as closing asks (Cancel keeps the project, Yes saves its files first).
#include <vbide/host/codeeditor.h>

#include "hostfixture.h"

#include <groupprojects.h>
#include <scriptedprompts.h>
#include <vberrorof.h>

#include <QCoreApplication>
#include <QStatusBar>

using namespace vbide;
using namespace hosttest;

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

struct GroupHost {
    testsupport::TempDir dir;
    Host h{testsupport::writeRemovalGroup(dir)};

    VBProject *project(const char *name) { return h.vbe.VBProjects().Item(QString::fromLatin1(name)); }
    // The component's code window, the caret at its end.
    CodeEditor *openCode(const char *projectName, const char *component)
    {
        project(projectName)->VBComponents().Item(QString::fromLatin1(component))->CodeModule()->CodePane()->Show();
        auto *editor = contentOf<CodeEditor>(h.activeSub());
        EXPECT_NE(editor, nullptr);
        if (editor) {
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        }
        return editor;
    }
    QStringList windowTitles() const
    {
        QStringList titles;
        for (QMdiSubWindow *sub : h.window.workspace()->subWindowList())
            titles << sub->windowTitle();
        return titles;
    }
};

} // namespace

TEST(HostRemoval, NothingOfARemovedProjectStaysActiveOrSelected)
{
    testsupport::ScriptedPrompts prompts; // nothing unsaved: no question
    GroupHost g;
    VBProject *a = g.project("ProjA");
    VBProject *b = g.project("ProjB");
    g.openCode("ProjA", "Shared");
    g.openCode("ProjA", "Mod1");
    ASSERT_EQ(g.h.vbe.ActiveVBProject(), a);

    g.h.vbe.VBProjects().Remove(a);
    settle();

    ASSERT_EQ(g.h.vbe.VBProjects().Count(), 1);
    EXPECT_EQ(g.h.vbe.ActiveVBProject(), b) << "the active project is the one left";
    VBComponent *selected = g.h.vbe.selectedComponent();
    EXPECT_TRUE(!selected || b->VBComponents().indexOf(selected) > 0);
    CodePane *pane = g.h.vbe.ActiveCodePane();
    EXPECT_TRUE(!pane || b->VBComponents().indexOf(pane->CodeModule()->Parent()) > 0);
    EXPECT_EQ(g.windowTitles(), QStringList{"ProjB - Mod1 (Code)"});
    EXPECT_EQ(prompts.texts(), QStringList());
}

// The answer to the question, what the removal does and what Shared.bas holds after.
TEST(HostRemoval, RemovingAProjectAsksAboutItsUnsavedText)
{
    struct Case {
        const char *what;
        int answer;
        bool removed;
        bool saved;
    };
    const Case cases[] = {
        {"Cancel keeps the project and its text", vb::vbCancel, false, false},
        {"No removes it without its text", vb::vbNo, true, false},
        {"Yes saves its files, then removes it", vb::vbYes, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScriptedPrompts prompts;
        GroupHost g;
        VBProject *a = g.project("ProjA");
        CodeEditor *shared = g.openCode("ProjA", "Shared");
        ASSERT_NE(shared, nullptr);
        QTest::keyClick(shared, Qt::Key_Return);
        QTest::keyClicks(shared, QStringLiteral("' unsaved in A"));
        ASSERT_EQ(g.h.vbe.ActiveVBProject(), a);

        prompts.answer(c.answer);
        const vb::VbError error = testsupport::raisedError([&] { g.h.vbe.VBProjects().Remove(a); });
        settle();

        ASSERT_EQ(prompts.texts().size(), 1);
        const QString question = prompts.texts().constFirst();
        EXPECT_TRUE(question.contains(QStringLiteral("ProjA"))) << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("Shared.bas"))) << question.toStdString();
        EXPECT_FALSE(question.contains(QStringLiteral("Mod1.bas"))) << "Mod1 has no change";
        EXPECT_EQ(g.h.vbe.VBProjects().Count(), c.removed ? 1 : 2);
        EXPECT_EQ(error.number(), c.removed ? 0 : 5);
        if (!c.removed) {
            EXPECT_EQ(error.description(), QStringLiteral("ProjA was not removed: its unsaved changes are kept."));
            EXPECT_TRUE(shared->toPlainText().contains(QStringLiteral("' unsaved in A")));
        }
        const QByteArray onDisk = g.dir.read(QStringLiteral("common/Shared.bas"));
        EXPECT_EQ(onDisk.contains("' unsaved in A\r\n"), c.saved);
        EXPECT_TRUE(onDisk.contains("gro\xDF\r\n")) << "the file stays Windows-1252";
        if (c.saved) {
            EXPECT_EQ(g.h.window.statusBar()->currentMessage(), QStringLiteral("Saved Shared.bas."));
        }
    }
}
