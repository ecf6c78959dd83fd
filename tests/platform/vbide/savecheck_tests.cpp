// What the question before a save names: each line that would be saved with "?" for
// characters Windows-1252 cannot hold, by the line the saved file holds it at and the
// code window's line.
#include "hostfixture.h"

#include <vbide/host/savecheck.h>
#include <vbide/vbproject.h>

#include <runtime/textfile.h>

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
                         QStringLiteral("' \u03a9")});
    const QStringList list = unstorableList(lines).split(u'\n');
    ASSERT_EQ(list.size(), 11);
    EXPECT_EQ(list.front(), QStringLiteral("modMain.bas, line 2 (code line 1): ' \u03a9"));
    EXPECT_EQ(list.back(), QStringLiteral("... and 2 more"));
    EXPECT_TRUE(unstorableQuestion(lines).contains(unstorableList(lines)));
}
