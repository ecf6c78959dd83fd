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
#include <QDir>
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

// The removal's "Yes" saves as Save does: Shared.bas, which both projects name, typed
// differently in the window of each, is refused naming both; nothing is written, both
// windows keep their text, and the project stays.
TEST(HostRemoval, YesRefusesASharedFileTheOtherProjectChangedDifferently)
{
    testsupport::ScriptedPrompts prompts;
    GroupHost g;
    VBProject *a = g.project("ProjA");
    CodeEditor *inB = g.openCode("ProjB", "Shared");
    CodeEditor *inA = g.openCode("ProjA", "Shared");
    ASSERT_TRUE(inA && inB);
    QTest::keyClick(inB, Qt::Key_Return);
    QTest::keyClicks(inB, QStringLiteral("' EDIT_SHARED_B"));
    QTest::keyClick(inA, Qt::Key_Return);
    QTest::keyClicks(inA, QStringLiteral("' EDIT_SHARED_A"));
    CodeEditor *mod = g.openCode("ProjA", "Mod1");
    QTest::keyClick(mod, Qt::Key_Return);
    QTest::keyClicks(mod, QStringLiteral("' own line of A"));
    ASSERT_EQ(g.h.vbe.ActiveVBProject(), a);
    const QByteArray shared = g.dir.read(QStringLiteral("common/Shared.bas"));
    const QByteArray mod1 = g.dir.read(QStringLiteral("ProjA/Mod1.bas"));

    prompts.answer(vb::vbYes); // save ProjA's files first
    prompts.answer(vb::vbOK);  // the refusal
    const vb::VbError error = testsupport::raisedError([&] { g.h.vbe.VBProjects().Remove(a); });
    settle();

    ASSERT_EQ(prompts.texts().size(), 2) << prompts.texts().join(u'\n').toStdString();
    const QString refusal = prompts.texts().at(1);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Nothing was saved: "))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("ProjA - Shared"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("ProjB - Shared"))) << refusal.toStdString();
    EXPECT_EQ(error.number(), 5) << "the project stays";
    EXPECT_EQ(g.h.vbe.VBProjects().Count(), 2);
    EXPECT_EQ(g.dir.read(QStringLiteral("common/Shared.bas")), shared);
    EXPECT_EQ(g.dir.read(QStringLiteral("ProjA/Mod1.bas")), mod1) << "nothing of the save is written";
    EXPECT_TRUE(inA->toPlainText().contains(QStringLiteral("' EDIT_SHARED_A")));
    EXPECT_TRUE(inB->toPlainText().contains(QStringLiteral("' EDIT_SHARED_B")));
    for (const char *title : {"ProjA - Shared (Code) *", "ProjB - Shared (Code) *"})
        EXPECT_TRUE(g.windowTitles().contains(QLatin1String(title))) << g.windowTitles().join(u',').toStdString();
}

// A removal changes the group: the exit question names the group file, and Save writes
// it without the removed project's line, every other line as it was; when the startup
// project went, the project that starts now is named startup.
TEST(HostRemoval, TheGroupFileIsSavedWithoutTheRemovedProject)
{
    struct Case {
        const char *what;
        const char *removed;
        QByteArray saved;
    };
    const Case cases[] = {
        {"a project", "ProjA", "VBGROUP 5.0\r\nStartupProject=ProjB\\ProjB.vbp\r\n"},
        {"the startup project", "ProjB", "VBGROUP 5.0\r\nStartupProject=ProjA\\ProjA.vbp\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GroupHost g;
        const QString group = g.h.vbe.VBProjects().groupFileName;
        const QByteArray before = g.dir.read(QStringLiteral("G.vbg"));
        {
            testsupport::ScriptedPrompts none; // nothing unsaved: no question
            g.h.vbe.VBProjects().Remove(g.project(c.removed));
            settle();
        }
        EXPECT_EQ(g.dir.read(QStringLiteral("G.vbg")), before) << "the removal itself writes nothing";
        {
            testsupport::ScriptedPrompts prompts;
            prompts.answer(vb::vbCancel);
            EXPECT_FALSE(g.h.window.close());
            EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Save changes to the project?\n\n"
                                                                  "The group G.vbg (%1): %2 removed")
                                                       .arg(QDir::toNativeSeparators(group), QLatin1String(c.removed))});
        }
        testsupport::ScriptedPrompts none;
        EXPECT_TRUE(g.h.window.saveAll());
        EXPECT_EQ(g.h.window.statusBar()->currentMessage(), QStringLiteral("Saved G.vbg."));
        EXPECT_EQ(g.dir.read(QStringLiteral("G.vbg")), c.saved);
        EXPECT_TRUE(g.h.window.close()) << "nothing is left to ask about";
        VBE reopened;
        ASSERT_TRUE(loadProjectOrGroup(reopened, group));
        EXPECT_EQ(reopened.VBProjects().Count(), 1);
        EXPECT_NE(reopened.VBProjects().Item(1)->Name(), QLatin1String(c.removed));
    }
}

// A project an add-in opens into the group changes the group: the exit question names the
// group file and the project, and Save writes the group with the project's line added,
// every other line as it was; the group opens again with three projects.
TEST(HostGroupAddition, TheGroupFileIsSavedWithTheAddedProject)
{
    GroupHost g;
    const QString group = g.h.vbe.VBProjects().groupFileName;
    const QByteArray before = g.dir.read(QStringLiteral("G.vbg"));
    {
        testsupport::ScriptedPrompts none;
        g.h.vbe.VBProjects().AddFromFile(testsupport::writeGroupProject(g.dir, QStringLiteral("ProjC"), "ProjC"));
        settle();
    }
    EXPECT_EQ(g.dir.read(QStringLiteral("G.vbg")), before) << "opening the project writes nothing";
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbCancel);
        EXPECT_FALSE(g.h.window.close());
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Save changes to the project?\n\n"
                                                              "The group G.vbg (%1): ProjC added")
                                                   .arg(QDir::toNativeSeparators(group))});
    }
    testsupport::ScriptedPrompts none;
    EXPECT_TRUE(g.h.window.saveAll());
    EXPECT_EQ(g.h.window.statusBar()->currentMessage(), QStringLiteral("Saved G.vbg."));
    EXPECT_EQ(g.dir.read(QStringLiteral("G.vbg")), before + "Project=ProjC\\ProjC.vbp\r\n");
    EXPECT_TRUE(g.h.window.close()) << "nothing is left to ask about";
    VBE reopened;
    ASSERT_TRUE(loadProjectOrGroup(reopened, group));
    ASSERT_EQ(reopened.VBProjects().Count(), 3);
    EXPECT_EQ(reopened.VBProjects().Item(3)->Name(), QLatin1String("ProjC"));
}

// Both at once: the question names what was added and what was removed.
TEST(HostGroupAddition, TheExitQuestionNamesAdditionsAndRemovals)
{
    GroupHost g;
    {
        testsupport::ScriptedPrompts none;
        g.h.vbe.VBProjects().AddFromFile(testsupport::writeGroupProject(g.dir, QStringLiteral("ProjC"), "ProjC"));
        g.h.vbe.VBProjects().Remove(g.project("ProjA"));
        settle();
    }
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    EXPECT_FALSE(g.h.window.close());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Save changes to the project?\n\n"
                                                          "The group G.vbg (%1): ProjC added; ProjA removed")
                                               .arg(QDir::toNativeSeparators(g.h.vbe.VBProjects().groupFileName))});
}

// Every project of the group removed: Save says the group file is not written and why
// (it keeps naming the projects), the file stays as it was, and the exit question still
// names the group; No lets the IDE close.
TEST(HostRemoval, SavingAGroupWhoseEveryProjectWasRemovedSaysItIsNotWritten)
{
    GroupHost g;
    const QString group = g.h.vbe.VBProjects().groupFileName;
    const QByteArray before = g.dir.read(QStringLiteral("G.vbg"));
    {
        testsupport::ScriptedPrompts none;
        g.h.vbe.VBProjects().Remove(g.project("ProjB"));
        g.h.vbe.VBProjects().Remove(g.project("ProjA"));
        settle();
    }
    const QString said = QStringLiteral("The group file was not saved: %1: every "
                                        "project of the group was removed (ProjB, ProjA), and a group file names at "
                                        "least one project; the file is left as it was")
                             .arg(QDir::toNativeSeparators(group));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        EXPECT_FALSE(g.h.window.saveAll());
        EXPECT_EQ(prompts.texts(), QStringList{said});
        EXPECT_EQ(g.h.window.statusBar()->currentMessage(), said);
    }
    EXPECT_EQ(g.dir.read(QStringLiteral("G.vbg")), before);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbNo);
    EXPECT_TRUE(g.h.window.close());
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Save changes to the project?\n\n"
                                                          "The group G.vbg (%1): ProjB, ProjA removed")
                                               .arg(QDir::toNativeSeparators(group))});
    EXPECT_EQ(g.dir.read(QStringLiteral("G.vbg")), before);
}
