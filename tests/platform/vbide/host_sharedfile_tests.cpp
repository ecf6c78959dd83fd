// A module two projects of a group share, typed into in two code windows and saved with
// Ctrl+S: different texts save nothing and name both windows; the same text, or a change
// in one window only, writes the file once and both windows show it as saved. A module
// whose file became a link is named with where it leads. A form both share, saved through one
// project, is taken by the other.
#include <vbide/designer.h>
#include <vbide/host/codeeditor.h>
#include <vbide/vbproject.h>

#include "hostfixture.h"

#include <scriptedprompts.h>

#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

using namespace vbide;
using namespace hosttest;

namespace {

struct SharedWindow {
    CodeEditor *editor = nullptr;
    QMdiSubWindow *sub = nullptr;
    bool unsaved() const { return sub->windowTitle().endsWith(QLatin1String(" *")); }
};

// The project's modShared (or another component) in a code window of its own, the caret at
// the window's start.
SharedWindow openShared(Host &h, int project, const QString &component = QStringLiteral("modShared"))
{
    h.vbe.VBProjects().Item(project)->VBComponents().Item(component)->CodeModule()->CodePane()->Show();
    SharedWindow w{contentOf<CodeEditor>(h.activeSub()), h.activeSub()};
    EXPECT_NE(w.editor, nullptr);
    w.editor->setFocus();
    QTest::keyClick(w.editor, Qt::Key_Home, Qt::ControlModifier);
    return w;
}

void typeLine(const SharedWindow &w, const QString &text)
{
    QTest::keyClick(w.editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(w.editor, text);
    QTest::keyClick(w.editor, Qt::Key_Return);
}

// What a shell does: the file at name goes, a link to target takes its place.
bool replaceByLink(const QString &name, const QString &target)
{
    QFile::remove(name);
    return QFile::link(target, name);
}

} // namespace

TEST(HostSharedFile, TwoWindowsOfOneModuleSaveItOnceOrNotAtAll)
{
    testsupport::TempDir dir;
    Host h(writeSharedGroup(dir));
    const QString file = QFileInfo(dir.file(QStringLiteral("shared/modShared.bas"))).canonicalFilePath();
    const SharedWindow first = openShared(h, 1);
    const SharedWindow second = openShared(h, 2);
    ASSERT_NE(first.sub, second.sub);

    typeLine(first, QStringLiteral("' one"));
    typeLine(second, QStringLiteral("' two"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        QTest::keyClick(second.editor, Qt::Key_S, Qt::ControlModifier);
        const QString said = prompts.texts().value(0);
        EXPECT_EQ(said, QStringLiteral("Nothing was saved: \"%1\" is one file that P1 - modShared and P2 - modShared "
                                       "change, and their texts differ; make the two the same (or take back the "
                                       "changes of one) and save again")
                            .arg(file));
        EXPECT_EQ(h.window.statusBar()->currentMessage(), said);
        EXPECT_EQ(dir.read(QStringLiteral("shared/modShared.bas")), kSharedModule);
        EXPECT_TRUE(first.unsaved());
        EXPECT_TRUE(second.unsaved());
    }

    // The second window takes its line back: the first one's is written, and both show it.
    for (int i = 0; i < 3 && second.unsaved(); ++i)
        QTest::keyClick(second.editor, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(second.unsaved());
    testsupport::ScriptedPrompts none; // any question fails the test
    QTest::keyClick(second.editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved modShared.bas."));
    EXPECT_TRUE(dir.read(QStringLiteral("shared/modShared.bas")).startsWith("Attribute VB_Name = \"modShared\"\r\n' one\r\n"));
    EXPECT_EQ(second.editor->toPlainText(), first.editor->toPlainText());
    EXPECT_FALSE(first.unsaved());
    EXPECT_FALSE(second.unsaved());

    // The same line typed in both: one file, one write.
    typeLine(first, QStringLiteral("' two"));
    typeLine(second, QStringLiteral("' two"));
    QTest::keyClick(first.editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved modShared.bas."));
    EXPECT_EQ(dir.read(QStringLiteral("shared/modShared.bas")).count("' two\r\n"), 1);
    EXPECT_FALSE(first.unsaved());
    EXPECT_FALSE(second.unsaved());

    // A line in the first window alone: the second shows it too, and nothing is left unsaved.
    typeLine(first, QStringLiteral("' three"));
    QTest::keyClick(first.editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved modShared.bas."));
    EXPECT_TRUE(dir.read(QStringLiteral("shared/modShared.bas")).contains("' three\r\n' two\r\n' one\r\n"));
    EXPECT_EQ(second.editor->toPlainText(), first.editor->toPlainText());
    EXPECT_FALSE(first.unsaved());
    EXPECT_FALSE(second.unsaved());
    EXPECT_FALSE(anyDirty(h.vbe));
}

// A form both projects share: typed into in P1's code window, its button's caption set in
// P2's copy (as a wizard does). The save is refused naming both; P1's typing undone, P2's
// text is written and P1's copy takes it; P1 typed into again saves without asking about
// that write and keeps the caption.
TEST(HostSharedFile, ACopyTakesTheTextTheOtherProjectSaved)
{
    testsupport::TempDir dir;
    Host h(writeSharedFormGroup(dir));
    const QString file = QFileInfo(dir.file(QStringLiteral("shared/frmShared.frm"))).canonicalFilePath();
    const SharedWindow first = openShared(h, 1, QStringLiteral("frmShared"));
    auto caption = [&](int project) -> Property & {
        return *h.vbe.VBProjects().Item(project)->VBComponents().Item(QStringLiteral("frmShared"))->Designer()->VBControls().Item(
            QStringLiteral("cmdGo"))->Properties().Item(QStringLiteral("Caption"));
    };

    typeLine(first, QStringLiteral("' typed in P1"));
    caption(2).setValue(QStringLiteral("&Start"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        QTest::keyClick(first.editor, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(prompts.texts().value(0).contains(
            QStringLiteral("\"%1\" is one file that P1 - frmShared and P2 - frmShared change").arg(file)))
            << prompts.texts().value(0).toStdString();
        EXPECT_EQ(dir.read(QStringLiteral("shared/frmShared.frm")), kSharedForm);
    }

    testsupport::ScriptedPrompts none; // any question fails the test
    for (int i = 0; i < 3 && first.unsaved(); ++i)
        QTest::keyClick(first.editor, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(first.unsaved());
    QTest::keyClick(first.editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved frmShared.frm."));
    EXPECT_TRUE(dir.read(QStringLiteral("shared/frmShared.frm")).contains("      Caption         =   \"&Start\"\r\n"));
    EXPECT_EQ(caption(1).Value().toString(), QStringLiteral("&Start"));

    typeLine(first, QStringLiteral("' typed again"));
    QTest::keyClick(first.editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Saved frmShared.frm."));
    const QByteArray written = dir.read(QStringLiteral("shared/frmShared.frm"));
    EXPECT_TRUE(written.contains("      Caption         =   \"&Start\"\r\n")) << written.toStdString();
    EXPECT_TRUE(written.endsWith("' typed again\r\nOption Explicit\r\n")) << written.toStdString();
    EXPECT_FALSE(first.unsaved());
    EXPECT_FALSE(anyDirty(h.vbe));
}

// modFiles was edited, then its file replaced by a link from a shell: one out of the
// project's folders is refused as a binary file's would be, one to a file beside it is
// asked about, naming where it leads.
TEST(HostSharedFile, AModuleThatBecameALinkIsNamedWithWhereItLeads)
{
    testsupport::TempDir dir;
    testsupport::TempDir outside;
    Host h(copySample(dir));
    h.component("modFiles")->CodeModule()->CodePane()->Show();
    auto *editor = contentOf<CodeEditor>(h.activeSub());
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("' typed "));
    const QString modFiles = dir.file(QStringLiteral("Sample/modFiles.bas"));
    const QString victim = outside.write(QStringLiteral("victim.bas"), "Attribute VB_Name = \"victim\"\r\n");
    ASSERT_TRUE(replaceByLink(modFiles, victim));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts.texts().value(0), QStringLiteral("Nothing was saved: cannot write \"%1\" (it is a link to \"%2\", "
                                                           "outside the project's folders)")
                                                .arg(modFiles, victim));
        EXPECT_EQ(outside.read(QStringLiteral("victim.bas")), "Attribute VB_Name = \"victim\"\r\n");
    }
    const QString beside = dir.write(QStringLiteral("Sample/modFiles.old"), "Attribute VB_Name = \"modFiles\"\r\n");
    ASSERT_TRUE(replaceByLink(modFiles, beside));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbCancel);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompts.texts().value(0).contains(modFiles + QStringLiteral(" (now a link to \"") + beside + u'"'))
        << prompts.texts().value(0).toStdString();
    EXPECT_EQ(prompts.records().value(0).captions, QStringList({"&Overwrite", "Cancel"}));
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Not saved."));
    EXPECT_EQ(dir.read(QStringLiteral("Sample/modFiles.old")), "Attribute VB_Name = \"modFiles\"\r\n");
}
