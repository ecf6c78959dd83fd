// What the question before a save names: each line that would be saved with "?" for
// characters Windows-1252 cannot hold, by the line the saved file holds it at and the
// code window's line.
#include "hostfixture.h"

#include <vbide/host/savecheck.h>
#include <vbide/vbproject.h>

#include <runtime/prompts.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <groupprojects.h>
#include <scriptedprompts.h>
#include <vberrorof.h>

#include <QStatusBar>

#include <QRegularExpression>

#include <algorithm>

using namespace vbide;

namespace {

struct Named {
    int fileLine = 0;
    int codeLine = 0;
};

// "line 230 (code line 81)".
Named linesOf(const QString &where)
{
    static const QRegularExpression form(QStringLiteral("^line (\\d+) \\(code line (\\d+)\\)$"));
    const QRegularExpressionMatch m = form.match(where);
    EXPECT_TRUE(m.hasMatch()) << where.toStdString();
    return {m.captured(1).toInt(), m.captured(2).toInt()};
}

} // namespace

// A form's designer block (nested controls, a BeginProperty block) and a class's header
// come before its code, and attribute lines the code window hides lie within it: the
// line named is the one the saved file holds the text at.
TEST(SaveCheck, AnUnstorableLineIsNamedByItsLineInTheFileAndInTheCode)
{
    testsupport::TempDir dir;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, hosttest::copySample(dir)));
    VBComponents &components = vbe.ActiveVBProject()->VBComponents();
    const QStringList names = {"frmMain", "clsCustomer", "modMain"};
    for (const QString &name : names) {
        CodeModule *code = components.Item(name)->CodeModule();
        code->InsertLines(code->CountOfLines() + 1, QStringLiteral("' last \u03a9"));
        code->InsertLines(2, QStringLiteral("' second \u4e2d"));
    }
    const std::vector<UnstorableLine> lines = unstorableLines(vbe);
    ASSERT_EQ(lines.size(), 6u);
    saveProjects({vbe.ActiveVBProject()});
    for (const UnstorableLine &line : lines) {
        SCOPED_TRACE(QString(line.file + u' ' + line.where).toStdString());
        const Named at = linesOf(line.where);
        const QStringList saved = vb::readLines(dir.file(QStringLiteral("Sample/") + line.file));
        ASSERT_TRUE(at.fileLine >= 1 && at.fileLine <= saved.size());
        const QString text = saved[at.fileLine - 1];
        EXPECT_TRUE(text == QStringLiteral("' last ?") || text == QStringLiteral("' second ?")) << text.toStdString();
        EXPECT_EQ(text, line.text.left(line.text.size() - 1) + u'?');
        const QString component = line.file.section(u'.', 0, 0);
        EXPECT_EQ(components.Item(component)->CodeModule()->Lines(at.codeLine, 1), text);
    }
    const auto second = std::find_if(lines.begin(), lines.end(), [](const UnstorableLine &line) {
        return line.file == QStringLiteral("frmMain.frm") && line.text.startsWith(QStringLiteral("' second"));
    });
    ASSERT_NE(second, lines.end());
    EXPECT_EQ(second->where, QStringLiteral("line 171 (code line 2)")) << "frmMain's code starts at line 170";
}

// The list in the question and on the runner's error stream: the first ten lines and
// how many more.
TEST(SaveCheck, TheListShowsTenLinesAndCountsTheRest)
{
    std::vector<UnstorableLine> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back({QStringLiteral("modMain.bas"), QStringLiteral("line %1 (code line %2)").arg(i + 1).arg(i),
                         QStringLiteral("' \u03a9"), QStringLiteral("modMain")});
    const QStringList list = unstorableList(lines).split(u'\n');
    ASSERT_EQ(list.size(), 11);
    EXPECT_EQ(list.front(), QStringLiteral("modMain.bas, line 2 (code line 1): ' \u03a9"));
    EXPECT_EQ(list.back(), QStringLiteral("... and 2 more"));
    EXPECT_TRUE(unstorableQuestion(lines).contains(unstorableList(lines)));
}

// A NUL makes a file the reader takes for binary data: a line or a designer text that
// holds one is named (file, component, line) and nothing is saved, neither from the
// IDE's Save, which says so in a box, nor by saveProjects itself.
TEST(SaveCheck, ANulIsRefusedByFileComponentAndLineAndNothingIsSaved)
{
    testsupport::TempDir dir;
    hosttest::Host h(hosttest::copySample(dir));
    VBComponents &components = h.vbe.ActiveVBProject()->VBComponents();
    const QString nul = QStringLiteral("' nul ") + QChar(0) + QStringLiteral(" end");
    components.Item(QStringLiteral("modMain"))->CodeModule()->InsertLines(2, nul);
    const QByteArray modMain = dir.read(QStringLiteral("Sample/modMain.bas"));
    const QByteArray frmAbout = dir.read(QStringLiteral("Sample/frmAbout.frm"));
    VBControl *caption = components.Item(QStringLiteral("frmAbout"))->Designer()->root();
    caption->Properties().Item(QStringLiteral("Caption"))->setValue(QString(QStringLiteral("About") + QChar(0)));

    const std::vector<UnstorableLine> lines = unreadableLines(h.vbe);
    ASSERT_EQ(lines.size(), 2u);
    const QString list = unreadableList(lines);
    EXPECT_TRUE(list.contains(QStringLiteral("frmAbout.frm, component frmAbout, frmAbout.Caption: \"About<NUL>\"")))
        << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("modMain.bas, component modMain, line 3 (code line 2): ' nul <NUL> end")))
        << list.toStdString();
    EXPECT_TRUE(unstorableLines(h.vbe).empty()) << "NUL is no question of the code page";

    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        EXPECT_FALSE(h.window.saveAll());
        EXPECT_EQ(prompts.texts(), QStringList{unreadableMessage(lines)});
        EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Not saved: a line holds NUL (Chr(0))."));
    }
    const vb::VbError refused = testsupport::raisedError([&] { saveProject(*h.vbe.ActiveVBProject()); });
    EXPECT_EQ(refused.number(), 75);
    EXPECT_TRUE(refused.description().startsWith(QStringLiteral("Nothing was saved: \"")))
        << refused.description().toStdString();
    EXPECT_TRUE(refused.description().contains(QStringLiteral("NUL"))) << refused.description().toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), modMain);
    EXPECT_EQ(dir.read(QStringLiteral("Sample/frmAbout.frm")), frmAbout);

    // Taken out, the lines save and load again.
    components.Item(QStringLiteral("modMain"))->CodeModule()->DeleteLines(2, 1);
    caption->Properties().Item(QStringLiteral("Caption"))->setValue(QStringLiteral("About"));
    testsupport::ScriptedPrompts none;
    EXPECT_TRUE(h.window.saveAll());
    VBE reopened;
    ASSERT_TRUE(loadProjectOrGroup(reopened, dir.file(QStringLiteral("Sample/Sample.vbp"))));
    for (const LoadMessage &m : reopened.loadMessages)
        EXPECT_FALSE(m.text.contains(QLatin1String("binary"))) << m.toString().toStdString();
    EXPECT_EQ(reopened.ActiveVBProject()->VBComponents().Count(), components.Count());
}

// In a group, whose projects may each have a module of one name, the component is
// named with its project.
TEST(SaveCheck, ANulInAGroupNamesTheProjectToo)
{
    testsupport::TempDir dir;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, testsupport::writeRemovalGroup(dir)));
    CodeModule *code = vbe.VBProjects().Item(QStringLiteral("ProjB"))->VBComponents().Item(QStringLiteral("Mod1"))->CodeModule();
    code->InsertLines(1, QString(QStringLiteral("' a") + QChar(0)));
    EXPECT_EQ(unreadableList(unreadableLines(vbe)),
              QStringLiteral("Mod1.bas, component ProjB - Mod1, line 2 (code line 1): ' a<NUL>"));
}

// Two projects of one name are told apart by their project files, as their windows are.
TEST(SaveCheck, ANulInAProjectOfASharedNameNamesItsProjectFile)
{
    testsupport::TempDir dir;
    VBE vbe;
    ASSERT_TRUE(loadProjectOrGroup(vbe, testsupport::writeSameNameGroup(dir)));
    CodeModule *code = vbe.VBProjects().Item(2)->VBComponents().Item(QStringLiteral("mMain"))->CodeModule();
    code->InsertLines(1, QString(QStringLiteral("' a") + QChar(0)));
    EXPECT_EQ(unreadableList(unreadableLines(vbe)),
              QStringLiteral("mMain.bas, component vb5codeviewer.vbp - mMain, line 2 (code line 1): ' a<NUL>"));
}
