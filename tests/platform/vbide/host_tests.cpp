// The host window on the offscreen platform: explorer, code windows editing through the
// code module, designer selection, command bars, the Add-Ins menu and a screenshot.
#include <vbide/addin.h>
#include <vbide/host/codeeditor.h>
#include <vbide/host/designerview.h>
#include <vbide/host/idewindow.h>
#include <vbide/projectfiles.h>

#include "hostfixture.h"

#include <scriptedprompts.h>
#include <tempdir.h>

#include <QFileInfo>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vbide;

using namespace hosttest;

TEST(HostWindow, OpensTheSampleWithExplorerAndWindows)
{
    Host h;
    EXPECT_FALSE(anyDirty(h.vbe));
    QTreeWidget *tree = h.window.projectExplorer();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Sample (Sample.vbp)"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Forms"));
    EXPECT_EQ(h.window.workspace()->subWindowList().size(), 2);
    ASSERT_NE(h.vbe.ActiveCodePane(), nullptr);
    EXPECT_EQ(h.vbe.ActiveCodePane()->CodeModule()->Name(), QStringLiteral("modMain"));
    EXPECT_EQ(h.window.standardBar()->objectName(), QStringLiteral("Standard"));
    EXPECT_EQ(h.window.addInsMenu()->actions().value(0)->text(), QStringLiteral("&Add-In Manager..."));

    const QImage shot = h.window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString file = QStringLiteral(TOLVAN_BUILD_DIR "/vbide-host-screenshot.png");
    EXPECT_TRUE(shot.save(file));
    // The explorer and the code window are both on the picture.
    const QRect explorer(tree->mapTo(&h.window, QPoint(0, 0)), tree->size());
    const auto *sub = h.window.workspace()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    const QRect code(sub->widget()->mapTo(&h.window, QPoint(0, 0)), sub->widget()->size());
    EXPECT_TRUE(shot.rect().contains(explorer));
    EXPECT_TRUE(shot.rect().intersects(code));
    EXPECT_FALSE(explorer.intersects(code));
}

TEST(HostWindow, CodeWindowEditsGoThroughTheModule)
{
    Host h;
    CodePane *pane = h.vbe.ActiveCodePane();
    CodeModule *module = pane->CodeModule();
    auto *editor = contentOf<CodeEditor>(h.window.workspace()->activeSubWindow());
    ASSERT_NE(editor, nullptr);
    const int lines = module->CountOfLines();

    QTextCursor c(editor->document()->findBlockByNumber(4)); // line 5: "Option Explicit"
    editor->setTextCursor(c);
    QTest::keyClicks(editor, QStringLiteral("' x"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(module->CountOfLines(), lines + 1);
    EXPECT_EQ(module->Lines(5, 2), QStringLiteral("' x\r\nOption Explicit"));
    EXPECT_TRUE(module->isDirty());
    int sl, sc, el, ec;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(sl, 6);
    EXPECT_EQ(sc, 1);

    // Changes made through the object model show in the editor, and SetSelection moves it.
    module->ReplaceLine(1, QStringLiteral("' first"));
    EXPECT_EQ(editor->document()->firstBlock().text(), QStringLiteral("' first"));
    pane->SetSelection(2, 3, 2, 6);
    EXPECT_EQ(editor->textCursor().selectedText(), module->Lines(2, 1).mid(2, 3));
}

TEST(HostWindow, DesignerClickSelectsAControl)
{
    Host h;
    VBComponent *form = h.vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("frmMain"));
    form->DesignerWindow()->SetFocus();
    auto *view = contentOf<DesignerView>(h.window.workspace()->activeSubWindow());
    ASSERT_NE(view, nullptr);
    VBControl *option = form->Designer()->VBControls().Item(QStringLiteral("optKind"), 1);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->controlRect(option).center());
    ASSERT_EQ(form->Designer()->SelectedVBControls().size(), 1u);
    EXPECT_EQ(form->Designer()->SelectedVBControls().front(), option);
    // Below the command buttons the form itself is hit.
    const VBControl *button = form->Designer()->VBControls().Item(QStringLiteral("cmdAction"), 0);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->controlRect(button).bottomLeft() + QPoint(2, 30));
    EXPECT_TRUE(form->Designer()->SelectedVBControls().empty());
}

TEST(HostWindow, CommandBarButtonsAndAddInsMenuFollowTheModel)
{
    Host h;
    CommandBarControl *button = h.vbe.CommandBars()(QStringLiteral("Standard"))->Controls().Add();
    button->setCaption(QStringLiteral("Probe"));
    CommandBarControl *item = h.vbe.CommandBars()(QStringLiteral("Add-Ins"))->Controls().Add();
    item->setCaption(QStringLiteral("&Probe item"));
    int clicks = 0;
    QObject::connect(h.vbe.Events().CommandBarEvents(button), &CommandBarEvents::Click,
                     [&](CommandBarControl *, bool &, bool &) { ++clicks; });
    QCoreApplication::processEvents();
    QAction *action = nullptr;
    for (QAction *a : h.window.standardBar()->actions()) {
        if (a->text() == QLatin1String("Probe"))
            action = a;
    }
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(clicks, 1);
    QStringList menu;
    for (QAction *a : h.window.addInsMenu()->actions())
        menu << a->text();
    EXPECT_TRUE(menu.contains(QStringLiteral("&Probe item")));
    button->Delete();
    QCoreApplication::processEvents();
    for (QAction *a : h.window.standardBar()->actions())
        EXPECT_NE(a->text(), QStringLiteral("Probe"));
}

TEST(HostWindow, RunModeAndImmediateWindow)
{
    Host h;
    QStringList events;
    QObject::connect(h.vbe.Events().VBBuildEvents(), &VBBuildEvents::EnterRunMode, [&] { events << "run"; });
    QObject::connect(h.vbe.Events().VBBuildEvents(), &VBBuildEvents::EnterDesignMode, [&] { events << "design"; });
    EXPECT_TRUE(h.window.windowTitle().endsWith(QLatin1String("[design]")));
    QTest::keyClick(&h.window, Qt::Key_F5);
    EXPECT_TRUE(h.window.windowTitle().endsWith(QLatin1String("[run]")));
    h.vbe.endRun();
    EXPECT_EQ(events, QStringList({"run", "design"}));
    h.window.printImmediate(QStringLiteral("hello"));
    EXPECT_EQ(h.window.immediateWindow()->toPlainText(), QStringLiteral("hello"));
    h.window.clearImmediate();
    EXPECT_TRUE(h.window.immediateWindow()->toPlainText().isEmpty());
}

TEST(HostWindow, CodeWindowsOpenInsideTheWorkspaceWithTheTargetLineInView)
{
    Host h;
    h.window.resize(1000, 700);
    QCoreApplication::processEvents();
    CodeModule *files = h.vbe.ActiveVBProject()->VBComponents().Item(QStringLiteral("modFiles"))->CodeModule();
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("' line %1 ").arg(i) + QString(i % 7 == 0 ? 200 : 10, u'x');
    files->InsertLines(files->CountOfLines() + 1, lines.join(QStringLiteral("\r\n")));
    const QRect area = h.window.workspace()->viewport()->rect();
    for (const char *name : {"clsCustomer", "frmAbout", "ucStatus", "modFiles"}) {
        SCOPED_TRACE(name);
        VBComponent *c = h.vbe.ActiveVBProject()->VBComponents().Item(QString::fromLatin1(name));
        CodePane *pane = c->CodeModule()->CodePane();
        const int target = c->CodeModule()->CountOfLines() - 3;
        pane->SetSelection(target, 1, target, 1);
        pane->Show();
        QCoreApplication::processEvents();
        QMdiSubWindow *sub = h.window.workspace()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(area.contains(sub->geometry())) << "window at " << sub->geometry().x() << "," << sub->geometry().y();
        auto *editor = contentOf<CodeEditor>(sub);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->textCursor().blockNumber() + 1, target);
        const QRect line = editor->cursorRect().adjusted(0, 0, 0, 0);
        EXPECT_TRUE(editor->viewport()->rect().contains(line))
            << "line at " << line.top() << ".." << line.bottom() << " of " << editor->viewport()->height();
    }
}

namespace {

QByteArray formWith(const QByteArray &controls)
{
    return "VERSION 5.00\r\nBegin VB.Form frmStack \r\n   ClientHeight    =   3600\r\n   ClientWidth     =   4800\r\n"
           + controls + "End\r\nAttribute VB_Name = \"frmStack\"\r\n";
}

QByteArray control(const char *kind, const char *name, int left, int top, int width, int height)
{
    return QStringLiteral("   Begin VB.%1 %2 \r\n      Height          =   %3\r\n      Left            =   %4\r\n"
                          "      Top             =   %5\r\n      Width           =   %6\r\n   End\r\n")
        .arg(QLatin1String(kind), QLatin1String(name))
        .arg(height)
        .arg(left)
        .arg(top)
        .arg(width)
        .toLatin1();
}

// The surface of a form holding these controls.
QImage designerImage(const QByteArray &controls)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("frmStack.frm"), formWith(controls));
    dir.write(QStringLiteral("P.vbp"), "Type=Exe\r\nForm=frmStack.frm\r\nName=\"P\"\r\n");
    VBE vbe;
    EXPECT_TRUE(loadProjectOrGroup(vbe, dir.file(QStringLiteral("P.vbp"))));
    DesignerView view(vbe.ActiveVBProject()->VBComponents().Item(1)->Designer());
    view.resize(view.sizeHint());
    return view.grab().toImage();
}

} // namespace

TEST(HostWindow, DesignerNamesStayInsideTheirControlAndUnderTheOnesOnTop)
{
    // Two pages stacked on each other show only the top one's name (the first in the
    // file); a low label shows its name as far as a tall one does.
    const QImage stacked = designerImage(control("PictureBox", "picPage0", 120, 120, 3000, 1500)
                                         + control("PictureBox", "picPage1", 120, 120, 3000, 1500)
                                         + control("PictureBox", "picPage2", 120, 120, 3000, 1500)
                                         + control("Label", "lblName", 120, 1800, 1500, 195));
    const QImage single = designerImage(control("PictureBox", "picPage0", 120, 120, 3000, 1500)
                                        + control("Label", "lblName", 120, 1800, 1500, 600));
    const QRect page(8, 8, 200, 100);
    EXPECT_EQ(stacked.copy(page), single.copy(page));
    const QRect lowLabel(9, 121, 98, 11); // inside the outline of the 13-pixel label
    EXPECT_EQ(stacked.copy(lowLabel), single.copy(lowLabel));
}

// File > Open: a file that is not a project leaves the open project as it was, and the
// user hears why; unsaved changes are offered for saving first, and Cancel keeps them.
TEST(HostWindow, OpenKeepsTheProjectForAFileThatDoesNotOpenAndAsksBeforeDroppingChanges)
{
    testsupport::TempDir dir;
    const QString notes = dir.write(QStringLiteral("notes.txt"), "just some notes\r\n");
    Host h;
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        EXPECT_FALSE(h.window.openProjectAsked(notes));
        ASSERT_EQ(prompts.records().size(), 1);
        EXPECT_EQ(prompts.texts().value(0), notes + QStringLiteral(": The file is not a project file (no Type= line)"));
    }
    ASSERT_EQ(h.vbe.VBProjects().Count(), 1);
    EXPECT_EQ(h.vbe.ActiveVBProject()->Name(), QStringLiteral("Sample"));
    EXPECT_EQ(h.window.projectExplorer()->topLevelItemCount(), 1);
    EXPECT_TRUE(h.window.immediateWindow()->toPlainText().contains(QStringLiteral("not a project file")));

    CodeModule *code = h.vbe.ActiveCodePane()->CodeModule();
    const int lines = code->CountOfLines();
    code->InsertLines(1, QStringLiteral("' an unsaved change"));
    // The question names the project, its file and the changed file.
    const QString question = QStringLiteral("Save changes to the project?\n\nSample (%1): %2")
                                 .arg(kSampleVbp, QFileInfo(code->Parent()->fileName).fileName());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbCancel);
        EXPECT_FALSE(h.window.openProjectAsked(kSampleVbp));
        EXPECT_EQ(prompts.texts(), QStringList{question});
        EXPECT_EQ(h.vbe.ActiveCodePane()->CodeModule()->CountOfLines(), lines + 1) << "Cancel keeps the change";
    }
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbNo);
        EXPECT_TRUE(h.window.openProjectAsked(kSampleVbp));
        EXPECT_EQ(prompts.texts(), QStringList{question});
        EXPECT_FALSE(anyDirty(h.vbe)) << "No lets the change go";
    }
}
