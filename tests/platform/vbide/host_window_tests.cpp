// The IDE around the code and designer windows: View Code / View Object, the View and
// Window menus, the Open dialog's folder, the save question and the save's report, the
// Immediate pane, the unsaved mark on code windows, Run > Start, and the project tree's missing files and widths,
// how it grows, and names far too long to show.
#include <vbide/host/codeeditor.h>
#include <vbide/host/designerview.h>
#include <vbide/host/windowfit.h>

#include "hostfixture.h"

#include <immutablefile.h>
#include <sametimeedit.h>
#include <scriptedprompts.h>

#include <runtime/app.h>
#include <save/atomicwrite.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWindow>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vbide;
using namespace hosttest;

namespace {

QTreeWidgetItem *itemStartingWith(QTreeWidget *tree, const QString &text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0).startsWith(text))
            return *it;
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
    return nullptr;
}

QStringList treeTexts(QTreeWidget *tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}

// What the active sub-window shows: the component and whether it is its code.
struct Shown {
    QString component;
    bool code = false;
    friend bool operator==(const Shown &, const Shown &) = default;
};

Shown shown(Host &h)
{
    if (auto *editor = contentOf<CodeEditor>(h.activeSub()))
        return {editor->pane()->CodeModule()->Name(), true};
    if (auto *view = contentOf<DesignerView>(h.activeSub()))
        return {view->designer()->root()->Name(), false};
    return {};
}

} // namespace

TEST(HostWindow, ViewCodeAndViewObjectFromTheExplorerAndTheKeys)
{
    Host h;
    QTreeWidget *tree = h.window.projectExplorer();
    auto *buttons = h.window.findChild<QToolBar *>(QStringLiteral("ExplorerButtons"));
    ASSERT_NE(buttons, nullptr);
    QAction *viewCode = actionNamed(buttons, QStringLiteral("View &Code"));
    QAction *viewObject = actionNamed(buttons, QStringLiteral("View &Object"));
    ASSERT_TRUE(viewCode && viewObject);

    tree->setCurrentItem(itemStartingWith(tree, QStringLiteral("ucStatus")));
    viewCode->trigger();
    EXPECT_EQ(shown(h), (Shown{"ucStatus", true}));
    tree->setCurrentItem(itemStartingWith(tree, QStringLiteral("frmAbout")));
    viewObject->trigger();
    EXPECT_EQ(shown(h), (Shown{"frmAbout", false}));
    // A module has no object: the button says so by being off.
    tree->setCurrentItem(itemStartingWith(tree, QStringLiteral("modFiles")));
    EXPECT_TRUE(viewCode->isEnabled());
    EXPECT_FALSE(viewObject->isEnabled());

    // F7 and Shift+F7 act on the active window's component.
    h.activeSub()->widget()->setFocus();
    QTest::keyClick(&h.window, Qt::Key_F7);
    EXPECT_EQ(shown(h), (Shown{"frmAbout", true}));
    QTest::keyClick(&h.window, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(shown(h), (Shown{"frmAbout", false}));

    // The tree's context menu offers both.
    QStringList offered;
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            for (QAction *a : popup->actions())
                offered << a->text();
            popup->close();
        }
    });
    QTreeWidgetItem *form = itemStartingWith(tree, QStringLiteral("frmMain"));
    Q_EMIT tree->customContextMenuRequested(tree->visualItemRect(form).center());
    EXPECT_EQ(offered, QStringList({"View &Code", "View &Object"}));
    EXPECT_EQ(tree->currentItem(), form);
}

TEST(HostWindow, TheViewMenuBringsBackClosedPanes)
{
    Host h;
    QMenu *view = menuNamed(h.window, QStringLiteral("&View"));
    ASSERT_NE(view, nullptr);
    for (const char *name : {"ProjectDock", "ImmediateDock"}) {
        SCOPED_TRACE(name);
        auto *dock = h.window.findChild<QDockWidget *>(QLatin1String(name));
        ASSERT_NE(dock, nullptr);
        dock->close();
        EXPECT_FALSE(dock->isVisible());
        actionNamed(view, name == QLatin1String("ProjectDock") ? QStringLiteral("Project E&xplorer")
                                                               : QStringLiteral("&Immediate Window"))
            ->trigger();
        EXPECT_TRUE(dock->isVisible());
    }
    QStringList texts;
    for (QAction *a : view->actions())
        texts << a->text() + u' ' + a->shortcut().toString();
    EXPECT_EQ(texts, QStringList({"&Code F7", "O&bject Shift+F7", " ", "Project E&xplorer Ctrl+R",
                                  "&Immediate Window Ctrl+G"}));
}

TEST(HostWindow, TheWindowMenuListsTheOpenWindows)
{
    Host h;
    QMenu *menu = menuNamed(h.window, QStringLiteral("&Window"));
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QStringList listed;
    QAction *designer = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->isCheckable())
            listed << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        if (a->text().endsWith(QLatin1String("(Form)")))
            designer = a;
    }
    EXPECT_EQ(listed, QStringList({"&1 Sample - frmMain (Form)", "&2 Sample - modMain (Code) *"}));
    ASSERT_NE(designer, nullptr);
    designer->trigger();
    EXPECT_EQ(shown(h), (Shown{"frmMain", false}));
}

TEST(HostWindow, TheOpenDialogStartsInTheProjectsFolder)
{
    Host h;
    QString folder;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            folder = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    actionNamed(menuNamed(h.window, QStringLiteral("&File")), QStringLiteral("&Open Project..."))->trigger();
    EXPECT_EQ(folder, QFileInfo(kSampleVbp).absolutePath());
}

// A file that is not a project is refused before anything is asked; the unsaved change stays.
TEST(HostWindow, TheSaveQuestionComesOnlyForAFileThatOpens)
{
    testsupport::TempDir dir;
    const QString notes = dir.write(QStringLiteral("notes.txt"), "just some notes\r\n");
    Host h;
    CodeModule *code = h.vbe.ActiveCodePane()->CodeModule();
    code->InsertLines(1, QStringLiteral("' an unsaved change"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    EXPECT_FALSE(h.window.openProjectAsked(notes));
    EXPECT_EQ(prompts.texts(), QStringList{notes + QStringLiteral(": The file is not a project file (no Type= line)")});
    EXPECT_EQ(code->Lines(1, 1), QStringLiteral("' an unsaved change"));
    EXPECT_TRUE(code->isDirty());
}

TEST(HostWindow, SaveSaysWhatItWrote)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    h.component("frmAbout")->CodeModule()->InsertLines(1, QStringLiteral("' changed"));
    h.component("modMain")->CodeModule()->InsertLines(1, QStringLiteral("' changed"));
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved modMain.bas, frmAbout.frm."));
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_EQ(h.window.statusBar()->currentMessage(),
              QStringLiteral("Nothing to save: no file has changed since it was saved."));
    h.vbe.ActiveVBProject()->VBComponents().Add(ComponentType::StdModule);
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved Module1.bas, Sample.vbp."));
    EXPECT_TRUE(dir.exists(QStringLiteral("Sample/Module1.bas")));
}

// A second instance saved modMain meanwhile: the save names it and asks; Cancel writes
// nothing, Overwrite writes over it.
TEST(HostWindow, SaveAsksBeforeWritingOverAFileChangedElsewhere)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    {
        VBE other;
        ASSERT_TRUE(loadProjectOrGroup(other, dir.file(QStringLiteral("Sample/Sample.vbp"))));
        other.ActiveVBProject()->VBComponents().Item(QStringLiteral("modMain"))->CodeModule()->InsertLines(
            1, QStringLiteral("' the other instance's line"));
        saveProject(*other.ActiveVBProject());
    }
    const QByteArray theirs = dir.read(QStringLiteral("Sample/modMain.bas"));
    h.component("modMain")->CodeModule()->InsertLines(1, QStringLiteral("' this instance's line"));
    h.component("modFiles")->CodeModule()->InsertLines(1, QStringLiteral("' this instance's line"));
    const QByteArray files = dir.read(QStringLiteral("Sample/modFiles.bas"));

    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel).answer(vb::vbOK);
    EXPECT_FALSE(h.window.saveAll());
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().constFirst().contains(dir.file(QStringLiteral("Sample/modMain.bas"))))
        << prompts.texts().constFirst().toStdString();
    EXPECT_FALSE(prompts.texts().constFirst().contains(QStringLiteral("modFiles")));
    EXPECT_EQ(prompts.records().constFirst().captions, QStringList({"&Overwrite", "Cancel"}));
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Not saved."));
    EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), theirs);
    EXPECT_EQ(dir.read(QStringLiteral("Sample/modFiles.bas")), files);

    EXPECT_TRUE(h.window.saveAll());
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved modMain.bas, modFiles.bas."));
    EXPECT_TRUE(dir.read(QStringLiteral("Sample/modMain.bas")).contains("' this instance's line\r\n"));
}

// A save of the project by another process that changes modMain, stopped between
// writing its files beside their targets and replacing the first one; nothing when it
// could not be started.
pid_t stoppedSave(const QString &vbp)
{
    VBE other;
    EXPECT_TRUE(loadProjectOrGroup(other, vbp));
    other.ActiveVBProject()->VBComponents().Item(QStringLiteral("modMain"))->CodeModule()->InsertLines(
        1, QStringLiteral("' the other program's line"));
    const pid_t pid = ::fork();
    if (pid == 0) {
        SaveOptions options;
        options.writeCalls.exchange = [](const char *first, const char *second) {
            static bool stopped = false;
            if (!std::exchange(stopped, true))
                ::raise(SIGSTOP);
            return vb::exchangeNames(first, second);
        };
        try {
            saveProjects({other.ActiveVBProject()}, options);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
        ADD_FAILURE() << "the other save did not stop";
        return 0;
    }
    return pid;
}

// Two saves of one project at once: the IDE's save waits for the other program's to end,
// then names the file that one wrote and asks before it writes over it.
namespace {

// The IDE's save of modMain while another program's save of vbp, held at its first swap,
// is let go half a second later: the IDE's waits, then asks (answered Cancel) and writes
// nothing over the other program's text.
void saveWhileAnotherProgramSaves(Host &h, const testsupport::TempDir &dir, const QString &vbp,
                                  testsupport::ScriptedPrompts &prompts)
{
    h.component("modMain")->CodeModule()->InsertLines(1, QStringLiteral("' this instance's line"));
    const pid_t other = stoppedSave(vbp);
    ASSERT_NE(other, 0);
    std::thread resume([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::kill(other, SIGCONT);
    });
    prompts.answer(vb::vbCancel);
    EXPECT_FALSE(h.window.saveAll());
    resume.join();
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().constFirst().contains(dir.file(QStringLiteral("Sample/modMain.bas"))))
        << prompts.texts().constFirst().toStdString();
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Not saved."));
    const QByteArray modMain = dir.read(QStringLiteral("Sample/modMain.bas"));
    EXPECT_TRUE(modMain.contains("' the other program's line\r\n"));
    EXPECT_FALSE(modMain.contains("' this instance's line"));
}

} // namespace

TEST(HostWindow, ASaveThatWaitedForAnotherProgramsSaveAsksBeforeWritingOverWhatItWrote)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    testsupport::ScriptedPrompts prompts;
    saveWhileAnotherProgramSaves(h, dir, dir.file(QStringLiteral("Sample/Sample.vbp")), prompts);
}

// The same with the IDE's project opened by another name of the other save's files: a
// link to its project file, a second hard link, a second project naming its modMain.bas.
TEST(HostWindow, ASaveWaitsForAnotherProgramsSaveOfTheSameFileUnderAnotherName)
{
    struct Case {
        const char *what;
        std::function<QString(const testsupport::TempDir &, const QString &)> name;
    };
    const Case cases[] = {
        {"a symbolic link",
         [](const testsupport::TempDir &dir, const QString &) {
             const QString link = dir.file(QStringLiteral("Sample/Link.vbp"));
             EXPECT_EQ(::symlink("Sample.vbp", QFile::encodeName(link).constData()), 0);
             return link;
         }},
        {"a second hard link",
         [](const testsupport::TempDir &dir, const QString &vbp) {
             const QString hard = dir.file(QStringLiteral("Sample/Hard.vbp"));
             EXPECT_EQ(::link(QFile::encodeName(vbp).constData(), QFile::encodeName(hard).constData()), 0);
             return hard;
         }},
        {"a second project",
         [](const testsupport::TempDir &dir, const QString &) {
             return dir.write(QStringLiteral("Sample/Two.vbp"),
                              "Type=Exe\r\nModule=modMain; modMain.bas\r\nStartup=\"Sub Main\"\r\nName=\"Two\"\r\n");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const QString vbp = copySample(dir);
        Host h(c.name(dir, vbp));
        testsupport::ScriptedPrompts prompts;
        saveWhileAnotherProgramSaves(h, dir, vbp, prompts);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(prompts.records().constFirst().captions, QStringList({"&Overwrite", "Cancel"}));
        const QStringList beside = QDir(dir.file(QStringLiteral("Sample")))
                                       .entryList({QStringLiteral("*tmp*"), QStringLiteral("*old*")},
                                                  QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_EQ(beside, QStringList()) << "nothing left beside the files";
    }
}

// A file the project names that is there but cannot be read is named in a box when the
// project opens, not left to fail a later command with no word of why.
TEST(HostWindow, OpeningAProjectNamesAFileOfItThatCannotBeRead)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("Sample/modMain.bas"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file(QStringLiteral("Sample/modMain.bas"))).constData(), 0600), 0);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    Host h(vbp);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().constFirst().startsWith(vbp + QStringLiteral("(4): Cannot read the file 'modMain.bas': ")))
        << prompts.texts().constFirst().toStdString();
    EXPECT_EQ(h.window.statusBar()->currentMessage(),
              QStringLiteral("Opened Sample.vbp; a file it names cannot be read (see the Immediate window)."));
    EXPECT_EQ(h.vbe.ActiveVBProject()->VBComponents().find(QStringLiteral("modMain")), nullptr);
}

TEST(HostWindow, ASaveThatCannotWriteEveryFileSaysNothingWasSavedAndWhy)
{
    struct Case {
        const char *what;
        std::function<void(const testsupport::TempDir &)> fault;
        const char *why;
    };
    const Case cases[] = {
        {"a read-only file",
         [](const testsupport::TempDir &dir) {
             QFile::setPermissions(dir.file(QStringLiteral("Sample/clsCustomer.cls")), QFile::ReadOwner);
         },
         "clsCustomer.cls\" (the file is read-only)"},
        {"the folder deleted",
         [](const testsupport::TempDir &dir) { QDir(dir.file(QStringLiteral("Sample"))).removeRecursively(); },
         "the project's folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        Host h(copySample(dir));
        for (const char *name : {"modMain", "clsCustomer"})
            h.component(name)->CodeModule()->InsertLines(1, QStringLiteral("' changed"));
        c.fault(dir);
        const QByteArray before = dir.read(QStringLiteral("Sample/modMain.bas"));
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        EXPECT_FALSE(h.window.saveAll());
        const QString said = prompts.texts().value(0);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Nothing was saved"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.why))) << said.toStdString();
        EXPECT_TRUE(h.window.statusBar()->currentMessage().startsWith(QStringLiteral("Nothing was saved")));
        EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), before);
        EXPECT_EQ(dir.exists(QStringLiteral("Sample")), !before.isEmpty()) << "the folder is not made anew";
    }
}

// Another program edited modMain in place, kept its size and put its modification time
// back: the save still names it and asks.
TEST(HostWindow, SaveAsksAlsoAboutAnEditThatKeptTheSizeAndTheTime)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    h.component("modMain")->CodeModule()->InsertLines(1, QStringLiteral("' this instance's line"));
    ASSERT_TRUE(testsupport::editKeepingSizeAndTime(dir.file(QStringLiteral("Sample/modMain.bas"))));
    const QByteArray theirs = dir.read(QStringLiteral("Sample/modMain.bas"));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    EXPECT_FALSE(h.window.saveAll());
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().constFirst().contains(dir.file(QStringLiteral("Sample/modMain.bas"))))
        << prompts.texts().constFirst().toStdString();
    EXPECT_EQ(prompts.records().constFirst().captions, QStringList({"&Overwrite", "Cancel"}));
    EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), theirs);
}

// A save stopped at the replacing step (an immutable file) writes nothing and says so;
// once the file may be written, the next save writes every file without asking about any,
// and the code windows lose their " *".
TEST(HostWindow, AfterASaveStoppedAtTheReplacingStepTheNextOneAsksNothing)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    for (const char *name : {"modMain", "frmAbout", "modFiles", "clsCustomer"})
        h.component(name)->CodeModule()->InsertLines(1, QStringLiteral("' changed"));
    QMdiSubWindow *sub = h.activeSub();
    ASSERT_NE(contentOf<CodeEditor>(sub), nullptr);
    ASSERT_TRUE(sub->windowTitle().endsWith(QLatin1String(" *")));
    testsupport::ImmutableFile guarded(dir.file(QStringLiteral("Sample/modFiles.bas")));
    if (!guarded.made())
        GTEST_SKIP() << "cannot make a file immutable here (needs root and a file system that keeps the flag)";
    const QByteArray main = dir.read(QStringLiteral("Sample/modMain.bas"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        EXPECT_FALSE(h.window.saveAll());
        const QString said = prompts.texts().value(0);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Nothing was saved"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("modFiles.bas\" (Operation not permitted)"))) << said.toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), main);
        EXPECT_TRUE(sub->windowTitle().endsWith(QLatin1String(" *")));
    }
    guarded.release();
    testsupport::ScriptedPrompts none; // any question fails the test
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_TRUE(none.texts().isEmpty());
    EXPECT_EQ(h.window.statusBar()->currentMessage(),
              QStringLiteral("Saved modMain.bas, clsCustomer.cls, frmAbout.frm, modFiles.bas."));
    EXPECT_FALSE(sub->windowTitle().endsWith(QLatin1String(" *")));
}

TEST(HostWindow, TheImmediatePaneIsAReadOnlyOutputPane)
{
    Host h;
    QPlainTextEdit *immediate = h.window.immediateWindow();
    EXPECT_TRUE(immediate->isReadOnly());
    auto *dock = h.window.findChild<QDockWidget *>(QStringLiteral("ImmediateDock"));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Immediate (messages, read-only)"));
    const QString before = immediate->toPlainText();
    QTest::keyClicks(immediate, QStringLiteral("? 1 + 1"));
    EXPECT_EQ(immediate->toPlainText(), before);
}

// Each opened project starts the pane afresh: the earlier project's messages go.
TEST(HostWindow, TheImmediatePaneStartsEmptyWithEachOpenedProject)
{
    testsupport::TempDir dir;
    const QString first = dir.write(QStringLiteral("A/A.vbp"), "Type=Exe\r\nModule=modGone; modGone.bas\r\nName=\"A\"\r\n");
    dir.write(QStringLiteral("B/modB.bas"), "Attribute VB_Name = \"modB\"\r\n");
    const QString second = dir.write(QStringLiteral("B/B.vbp"), "Type=Exe\r\nModule=modB; modB.bas\r\nName=\"B\"\r\n");
    const QString third = dir.write(QStringLiteral("C/C.vbp"), "Type=Exe\r\nModule=modLost; modLost.bas\r\nName=\"C\"\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK).answer(vb::vbOK); // A's and C's missing modules
    Host h(first);
    QPlainTextEdit *immediate = h.window.immediateWindow();
    ASSERT_TRUE(immediate->toPlainText().contains(QStringLiteral("modGone.bas")));
    EXPECT_TRUE(h.window.openProjectAsked(second));
    EXPECT_EQ(immediate->toPlainText(), QString());
    EXPECT_TRUE(h.window.openProjectAsked(third));
    EXPECT_TRUE(immediate->toPlainText().contains(QStringLiteral("modLost.bas")));
    EXPECT_FALSE(immediate->toPlainText().contains(QStringLiteral("modGone.bas")));
}

// " *" after a code window's title while its text differs from the saved one.
TEST(HostWindow, ACodeWindowsTitleIsMarkedWhileItsTextIsUnsaved)
{
    testsupport::TempDir dir;
    Host h(copySample(dir));
    QMdiSubWindow *sub = h.activeSub();
    auto *editor = contentOf<CodeEditor>(sub);
    ASSERT_NE(editor, nullptr);
    const QString title = sub->windowTitle();
    ASSERT_FALSE(title.endsWith(QLatin1String(" *")));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("'x"));
    EXPECT_EQ(sub->windowTitle(), title + QStringLiteral(" *"));
    // Undone back to the loaded text: no mark.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sub->windowTitle(), title);
    QTest::keyClicks(editor, QStringLiteral("'y"));
    EXPECT_EQ(sub->windowTitle(), title + QStringLiteral(" *"));
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_EQ(sub->windowTitle(), title);
    // Undone past the save: differs from the saved text again.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sub->windowTitle(), title + QStringLiteral(" *"));
    // An edit by code shows too.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(sub->windowTitle(), title);
    editor->pane()->CodeModule()->InsertLines(1, QStringLiteral("' by code"));
    EXPECT_EQ(sub->windowTitle(), title + QStringLiteral(" *"));
}

// The add-in's modeless windows are kept above the host window.
TEST(HostWindow, IsTheMainWindowWhileItLives)
{
    {
        Host h{QString()};
        EXPECT_EQ(vb::App::mainWindow(), &h.window);
    }
    EXPECT_EQ(vb::App::mainWindow(), nullptr);
}

TEST(HostWindow, StartNeedsAProject)
{
    Host h{QString()};
    QAction *start = actionNamed(menuNamed(h.window, QStringLiteral("&Run")), QStringLiteral("&Start"));
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isEnabled());
    int runs = 0;
    QObject::connect(h.vbe.Events().VBBuildEvents(), &VBBuildEvents::EnterRunMode, [&] { ++runs; });
    QTest::keyClick(&h.window, Qt::Key_F5);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(h.window.windowTitle().endsWith(QLatin1String("[design]")));
    ASSERT_TRUE(h.window.openProject(kSampleVbp));
    EXPECT_TRUE(start->isEnabled());
}

TEST(HostWindow, FilesThatDidNotLoadShowInTheTree)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("P/modHere.bas"), "Attribute VB_Name = \"modHere\"\r\n");
    dir.write(QStringLiteral("P/frmBad.frm"), "VERSION 5.00\r\nBegin VB.Form frmBad \r\n   Begin VB.Label l \r\n");
    const QString vbp = dir.write(QStringLiteral("P/P.vbp"), "Type=Exe\r\nForm=frmGone.frm\r\nForm=frmBad.frm\r\n"
                                                             "Module=modHere; modHere.bas\r\nModule=modGone; sub\\modGone.bas\r\n"
                                                             "Name=\"P\"\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK); // the files not there
    Host h(vbp);
    QTreeWidget *tree = h.window.projectExplorer();
    EXPECT_EQ(treeTexts(tree), QStringList({"P (P.vbp)", "Forms", "frmGone (frmGone.frm) - missing",
                                            "frmBad (frmBad.frm) - not loaded", "Modules", "modHere (modHere.bas)",
                                            "modGone (modGone.bas) - missing"}));
    QTreeWidgetItem *gone = itemStartingWith(tree, QStringLiteral("modGone"));
    ASSERT_NE(gone, nullptr);
    const QString why = QStringLiteral("File not found: ") + dir.file(QStringLiteral("P/sub/modGone.bas"));
    EXPECT_EQ(gone->toolTip(0), why);
    Q_EMIT tree->itemActivated(gone, 0);
    EXPECT_EQ(h.window.statusBar()->currentMessage(), why);
}

// Files the project (or group) names that are not there are said in a box at the open,
// each by the line that names it, with word that the line stays; a save keeps the lines.
TEST(HostWindow, FilesAProjectNamesThatAreNotThereAreSaidAtTheOpen)
{
    const QByteArray project = "Type=Exe\r\nForm=frmGone.frm\r\nModule=modHere; modHere.bas\r\n"
                               "Module=modGone; sub\\modGone.bas\r\nName=\"P\"\r\n";
    struct Case {
        const char *what;
        QByteArray vbp;
        QByteArray vbg; // the group opened, when there is one
        QString said;
        QString status;
    };
    const Case cases[] = {
        {"two modules", project, "",
         "These files are named but not there:\n\nfrmGone.frm (line 2 of P.vbp)\nsub\\modGone.bas (line 4 of P.vbp)\n\n"
         "They were not loaded. The line that names each is kept in the project file, and a save leaves it there: "
         "put the file back and open the project again.",
         "Opened P.vbp; 2 files it names are not there (see the Immediate window)."},
        {"one module", "Type=Exe\r\nModule=modHere; modHere.bas\r\nModule=modGone; modGone.bas\r\nName=\"P\"\r\n", "",
         "This file is named but not there:\n\nmodGone.bas (line 3 of P.vbp)\n\n"
         "It was not loaded. The line that names it is kept in the project file, and a save leaves it there: "
         "put the file back and open the project again.",
         "Opened P.vbp; a file it names is not there (see the Immediate window)."},
        {"a group", project, "VBGROUP 5.0\r\nProject=Gone.vbp\r\nStartupProject=P.vbp\r\n",
         "These files are named but not there:\n\nGone.vbp (line 2 of G.vbg)\nfrmGone.frm (line 2 of P.vbp)\n"
         "sub\\modGone.bas (line 4 of P.vbp)\n\n"
         "They were not loaded. The line that names each is kept in the project or group file, and a save leaves it "
         "there: put the file back and open the project again.",
         "Opened G.vbg; 3 files it names are not there (see the Immediate window)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        dir.write(QStringLiteral("P/modHere.bas"), "Attribute VB_Name = \"modHere\"\r\n");
        const QString vbp = dir.write(QStringLiteral("P/P.vbp"), c.vbp);
        const QString opened = c.vbg.isEmpty() ? vbp : dir.write(QStringLiteral("P/G.vbg"), c.vbg);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        Host h(opened);
        ASSERT_EQ(prompts.texts(), QStringList{c.said});
        EXPECT_EQ(prompts.records().constFirst().buttons & vb::vbExclamation, vb::vbExclamation);
        EXPECT_EQ(h.window.statusBar()->currentMessage(), c.status);

        h.vbe.ActiveVBProject()->VBComponents().Add(ComponentType::StdModule);
        EXPECT_TRUE(h.window.saveAll());
        const QByteArray saved = dir.read(QStringLiteral("P/P.vbp"));
        for (const QByteArray &line : c.vbp.split('\n'))
            EXPECT_TRUE(saved.contains(line)) << line.toStdString() << " in " << saved.toStdString();
        EXPECT_TRUE(saved.contains("Module=Module1; Module1.bas\r\n")) << saved.toStdString();
    }
}

TEST(HostWindow, TreeEntriesAreNotCutShort)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("L/frmCustomerOrders.frm"),
              "VERSION 5.00\r\nBegin VB.Form frmCustomerOrders \r\nEnd\r\nAttribute VB_Name = \"frmCustomerOrders\"\r\n");
    Host h(dir.write(QStringLiteral("L/LongNames.vbp"), "Type=Exe\r\nForm=frmCustomerOrders.frm\r\nName=\"LongNames\"\r\n"));
    QCoreApplication::processEvents();
    QTreeWidget *tree = h.window.projectExplorer();
    auto whole = [tree](const char *when) {
        SCOPED_TRACE(when);
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect r = tree->visualItemRect(*it);
            const int textEnd = r.left() + tree->fontMetrics().horizontalAdvance((*it)->text(0));
            EXPECT_LE(textEnd, tree->header()->sectionSize(0)) << (*it)->text(0).toStdString();
        }
    };
    // At the window's first size the pane shows every entry; narrowed, it scrolls sideways.
    whole("first size");
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        EXPECT_LE(tree->visualItemRect(*it).right(), tree->viewport()->width()) << (*it)->text(0).toStdString();
    auto *dock = h.window.findChild<QDockWidget *>(QStringLiteral("ProjectDock"));
    h.window.resizeDocks({dock}, {80}, Qt::Horizontal);
    QCoreApplication::processEvents();
    whole("narrowed");
}

namespace {

// A project with one module, in its own folder.
QString writeSmallProject(const testsupport::TempDir &dir, const QString &name)
{
    dir.write(name + QStringLiteral("/mod") + name + QStringLiteral(".bas"),
              "Attribute VB_Name = \"mod" + name.toLatin1() + "\"\r\nOption Explicit\r\n");
    return dir.write(name + u'/' + name + QStringLiteral(".vbp"),
                     "Type=Exe\r\nModule=mod" + name.toLatin1() + "; mod" + name.toLatin1() + ".bas\r\nName=\""
                         + name.toLatin1() + "\"\r\n");
}

} // namespace

// A project added to what is open joins the tree without the tree being built anew: what
// the user collapsed stays collapsed and the chosen entry stays chosen; components added
// and renamed show once the events are handled.
TEST(HostWindow, TheTreeGrowsByWhatIsAddedAndKeepsWhatTheUserDid)
{
    testsupport::TempDir dir;
    writeSmallProject(dir, QStringLiteral("A"));
    writeSmallProject(dir, QStringLiteral("B"));
    const QString c = writeSmallProject(dir, QStringLiteral("C"));
    Host h(dir.write(QStringLiteral("G.vbg"), "VBGROUP 5.0\r\nStartupProject=A\\A.vbp\r\nProject=B\\B.vbp\r\n"));
    QTreeWidget *tree = h.window.projectExplorer();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    tree->topLevelItem(0)->setExpanded(false);
    tree->setCurrentItem(itemStartingWith(tree, QStringLiteral("modB")));

    h.vbe.VBProjects().AddFromFile(c);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->text(0), QStringLiteral("C (C.vbp)"));
    EXPECT_TRUE(tree->topLevelItem(2)->child(0)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("modB (modB.bas)"));

    VBComponents &components = h.vbe.VBProjects().Item(3)->VBComponents();
    components.Add(ComponentType::StdModule);
    components.Add(ComponentType::ClassModule)->setName(QStringLiteral("clsNew"));
    QApplication::processEvents();
    EXPECT_EQ(treeTexts(tree).mid(treeTexts(tree).indexOf(QStringLiteral("C (C.vbp)"))),
              QStringList({"C (C.vbp)", "Modules", "modC (modC.bas)", "Module1", "Class Modules", "clsNew"}));
}

// Names far wider than any window are shown cut, in the tree, the titles and the code
// window's title; the object model keeps them whole.
TEST(HostWindow, NamesFarTooLongToShowAreCutForShowing)
{
    testsupport::TempDir dir;
    const QByteArray name(200000, 'N');
    const QByteArray module = "mod" + QByteArray(100000, 'M');
    dir.write(QStringLiteral("L/modA.bas"), "Attribute VB_Name = \"" + module + "\"\r\nOption Explicit\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK); // gone.bas is not there
    Host h(dir.write(QStringLiteral("L/L.vbp"), "Type=Exe\r\nModule=" + module + "; modA.bas\r\nModule=modGone" + name
                                                     + "; gone.bas\r\nName=\"" + name + "\"\r\n"));
    const QString shownName = QString::fromLatin1(name.left(300)) + u'\u2026';
    EXPECT_EQ(h.vbe.ActiveVBProject()->Name().size(), name.size());

    QTreeWidget *tree = h.window.projectExplorer();
    const QStringList texts = treeTexts(tree);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], shownName);
    EXPECT_EQ(texts[2], QString::fromLatin1(module.left(300)) + u'\u2026');
    EXPECT_EQ(texts[3], QString::fromLatin1(QByteArray("modGone" + name).left(300)) + u'\u2026');
    EXPECT_EQ(tree->topLevelItem(0)->toolTip(0), QStringLiteral("An entry of 200008 characters, shown cut."));
    EXPECT_TRUE(h.window.windowTitle().startsWith(shownName + QStringLiteral(" - Tolvan")));
    ASSERT_NE(h.activeSub(), nullptr);
    EXPECT_EQ(h.activeSub()->windowTitle(), shownName);
    EXPECT_GT(h.vbe.ActiveCodePane()->Window()->Caption().size(), 300000);
}

// A group whose startup project is listed second: the projects keep the file's order, the
// startup one names the window, is bold in the tree and has the windows opened at start.
TEST(HostWindow, AGroupOpensOnItsStartupProject)
{
    testsupport::TempDir dir;
    for (const char *name : {"pA", "pB"}) {
        const QString folder = QString::fromLatin1(name);
        dir.write(folder + "/mMain.bas", "Attribute VB_Name = \"mMain\"\r\nSub Main()\r\nEnd Sub\r\n");
        dir.write(folder + "/" + folder + ".vbp",
                  "Type=Exe\r\nModule=mMain; mMain.bas\r\nName=\"" + QByteArray(name) + "\"\r\n");
    }
    Host h(dir.write(QStringLiteral("G.vbg"), "VBGROUP 5.0\r\nProject=pA\\pA.vbp\r\nStartupProject=pB\\pB.vbp\r\n"));
    VBProject *startup = h.vbe.VBProjects().Item(2);
    EXPECT_EQ(h.vbe.ActiveVBProject(), startup);
    EXPECT_EQ(h.window.windowTitle(), QStringLiteral("pB - Tolvan [design]"));
    QTreeWidget *tree = h.window.projectExplorer();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("pA (pA.vbp)"));
    EXPECT_FALSE(tree->topLevelItem(0)->font(0).bold());
    EXPECT_TRUE(tree->topLevelItem(1)->font(0).bold());
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pane()->CodeModule()->Parent()->project(), startup);

    // Choosing a component of the other project leaves the title and the mark alone.
    tree->setCurrentItem(itemStartingWith(tree, QStringLiteral("mMain"))); // the first project's
    EXPECT_EQ(h.vbe.ActiveVBProject(), h.vbe.VBProjects().Item(1));
    EXPECT_EQ(h.window.windowTitle(), QStringLiteral("pB - Tolvan [design]"));
    EXPECT_TRUE(tree->topLevelItem(1)->font(0).bold());

    // One project alone is not marked.
    Host single;
    EXPECT_FALSE(single.window.projectExplorer()->topLevelItem(0)->font(0).bold());
}

// The first window's geometry for a screen's available area: the size it is
// made for where that fits with the frame, else as large as the area allows,
// always inside it.
TEST(HostWindow, TheFirstWindowFitsTheAvailableArea)
{
    const QSize wanted(1100, 760);
    const QMargins frame(4, 30, 4, 4);
    struct Case { const char *what; QRect available; QRect want; };
    const Case cases[] = {
        {"1024x768", {0, 0, 1024, 768}, {4, 30, 1016, 734}},
        {"1600x1200 at a scale of 1.5", {0, 0, 1067, 800}, {4, 33, 1059, 760}},
        {"a panel above", {0, 24, 1024, 744}, {4, 54, 1016, 710}},
        {"room enough: centred at its size", {0, 0, 1920, 1080}, {410, 173, 1100, 760}},
        {"a second screen", {1920, 0, 800, 600}, {1924, 30, 792, 566}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect got = fittedWindowGeometry(wanted, c.available, frame);
        EXPECT_EQ(got, c.want);
        EXPECT_TRUE(c.available.contains(got.marginsAdded(frame)));
    }

    // The IDE's window takes that size: nothing in it needs more.
    Host h(QString{});
    h.window.fitInto(QRect(0, 0, 1024, 768));
    const QMargins used = h.window.windowHandle() && !h.window.windowHandle()->frameMargins().isNull()
                              ? h.window.windowHandle()->frameMargins()
                              : AssumedWindowFrame;
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(h.window.geometry().marginsAdded(used)))
        << h.window.geometry().width() << "x" << h.window.geometry().height();
}

// A project that does not open at the start is said as File > Open says it.
TEST(HostWindow, AProjectThatDoesNotOpenIsSaidInAMessageBox)
{
    testsupport::TempDir dir;
    const QString missing = dir.file(QStringLiteral("nothere.vbp"));
    for (const QString &path : {missing, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        Host h(QString{});
        ASSERT_FALSE(h.window.openProject(path));
        QString asked;
        {
            testsupport::ScriptedPrompts prompts;
            prompts.answer(vb::vbOK);
            h.window.sayNotOpened(path);
            ASSERT_EQ(prompts.texts().size(), 1);
            asked = prompts.texts().value(0);
        }
        EXPECT_TRUE(asked.contains(QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName()))
            << asked.toStdString();
        EXPECT_TRUE(h.window.immediateWindow()->toPlainText().contains(asked.section(u'\n', 0, 0)))
            << "the same words as in the Immediate pane";
    }
}

// Two project files of one name (Name="CodeViewer") in a group: the question
// before the changes go names each project by its file, with its changed files.
TEST(HostWindow, TheSaveQuestionNamesTheProjectsAndTheirChangedFiles)
{
    testsupport::TempDir dir;
    dir.write("common/mMain.bas", "Attribute VB_Name = \"mMain\"\r\nSub Main()\r\nEnd Sub\r\n");
    dir.write("v6/mOwn.bas", "Attribute VB_Name = \"mOwn\"\r\nSub Own()\r\nEnd Sub\r\n");
    dir.write("v6/codeviewer.vbp", "Type=Exe\r\nModule=mMain; ..\\common\\mMain.bas\r\nModule=mOwn; mOwn.bas\r\n"
                                   "Name=\"CodeViewer\"\r\n");
    dir.write("v5/vb5codeviewer.vbp", "Type=Exe\r\nModule=mMain; ..\\common\\mMain.bas\r\nName=\"CodeViewer\"\r\n");
    Host h(dir.write("G.vbg", "VBGROUP 5.0\r\nStartupProject=v6\\codeviewer.vbp\r\nProject=v5\\vb5codeviewer.vbp\r\n"));
    ASSERT_EQ(h.vbe.VBProjects().Count(), 2);
    for (int i = 1; i <= 2; ++i)
        h.vbe.VBProjects().Item(i)->VBComponents().Item(QStringLiteral("mMain"))->CodeModule()->InsertLines(
            1, QStringLiteral("' changed in %1").arg(i));
    h.vbe.VBProjects().Item(1)->VBComponents().Item(QStringLiteral("mOwn"))->CodeModule()->InsertLines(1, "' own");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    EXPECT_FALSE(h.window.close());
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Save changes to the project?\n\n"
                                         "CodeViewer (%1): mMain.bas, mOwn.bas\n"
                                         "CodeViewer (%2): mMain.bas")
                              .arg(h.vbe.VBProjects().Item(1)->FileName(), h.vbe.VBProjects().Item(2)->FileName())});
    EXPECT_TRUE(h.vbe.VBProjects().Item(1)->FileName().endsWith("v6/codeviewer.vbp"));
}
