#include <addin/codetext.h>

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A code module stand-in: lines 1..n, an error outside them.
addin::LineReader moduleOf(const QStringList &lines)
{
    return [lines](int n) -> QString {
        if (n < 1 || n > lines.size())
            throw std::out_of_range("line outside the module");
        return lines.at(n - 1);
    };
}

struct WithCase {
    const char *what;
    QStringList lines;
    int start;
    QString want;
};

TEST(GetWithObject, FindsTheNearestWithLine)
{
    const QString forty(40, QLatin1Char('x'));
    const QString thirtyNine(39, QLatin1Char('y'));
    const WithCase cases[] = {
        {"object then colon and statement", {"With txtName: .Text = \"\""}, 1, "txtName"},
        {"object without blanks", {"    With Me.Text1", "  .Caption = 1"}, 2, "Me.Text1"},
        {"comment holding With is ignored",
         {"With lstA", "' With lstB here", ".Clear"}, 3, "lstA"},
        {"End With before a comment gives empty", {"With a", "End With ' note", "x"}, 3, ""},
        {"With inside a string is cut by the quote rule",
         {"With q", "s = \"it's With z\""}, 2, "q"},
        {"identifier ending in With matches", {"Dim sWith As String"}, 1, "As"},
        {"lower-case with does not match", {"with lower"}, 1, ""},
        {"40-character object keeps the appended blank", {"With " + forty}, 1, forty + " "},
        {"39-character object comes back bare", {"With " + thirtyNine}, 1, thirtyNine},
        {"object cut before its comment", {"With rs'records"}, 1, "rs"},
        {"start line zero", {"With a"}, 0, ""},
        {"start line beyond the module", {"With a"}, 5, ""},
    };
    for (const WithCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addin::GetWithObject(moduleOf(c.lines), c.start), c.want);
    }
}

TEST(GetWithObject, LooksAtMostSixtyLinesUp)
{
    QStringList lines{"With far"};
    for (int i = 0; i < 59; ++i)
        lines << "x = 1";
    // Line 60 sees line 1 (60 lines in all); line 61 does not.
    lines << "y = 2";
    EXPECT_EQ(addin::GetWithObject(moduleOf(lines), 60), "far");
    EXPECT_EQ(addin::GetWithObject(moduleOf(lines), 61), "");
}

TEST(GetWithObject, CallerLineIsNotChanged)
{
    int line = 3;
    addin::GetWithObject(moduleOf({"With a", "b", "c"}), line);
    EXPECT_EQ(line, 3);
}

TEST(CodePart, LeavesOutCommentsAndLiterals)
{
    struct Case { const char *what; QString line; QString code; };
    const Case cases[] = {
        {"apostrophe comment", "x = 1 ' find it", "x = 1 "},
        {"whole-line comment", "' find char", ""},
        {"literal blanked, quotes stay", "MsgBox \"Find\"", "MsgBox \"    \""},
        {"apostrophe inside a literal", "s = \"it's\": Find s", "s = \"    \": Find s"},
        {"doubled quotes inside a literal", "s = \"a \"\"b\"\" c\" ' x", "s = \"         \" "},
        {"Rem statement", "    Rem Find it", "    "},
        {"Rem in any case after a colon", "x = 1: rEM Find", "x = 1: "},
        {"Rem alone", "Rem", ""},
        {"Rem with a tab", "Rem\tFind", ""},
        {"Remove is no Rem", "Remove: Find", "Remove: Find"},
        {"Rem inside a word", "x = NoRem Find", "x = NoRem Find"},
        {"Rem inside a literal", "x = \": Rem\": Find", "x = \"     \": Find"},
        {"unclosed literal runs to the end", "x = \"ab 'c", "x = \"     "},
        {"no comment", "Find a, b", "Find a, b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addin::codePart(c.line), c.code);
        EXPECT_EQ(addin::withoutComment(c.line).size(), c.code.size()) << "the same cut, literals kept";
    }
}

TEST(CodePart, CommentsCarriedOnByContinuations)
{
    const addin::LineReader lines = moduleOf({
        "x = 1 ' a note _",   // 1
        "  Find this _",      // 2 comment
        "  and this",         // 3 comment
        "y = Find(a, _",      // 4 code continued
        "  b)",               // 5 code
        "Rem note _",         // 6
        "  Find",             // 7 comment
        "s = \"' _\"",        // 8 an apostrophe in a literal
        "Find",               // 9 code
        "z = 1 ' _ not at the end", // 10
        "Find",               // 11 code
    });
    const QString want[] = {"x = 1 ", "", "", "y = Find(a, _", "  b)", "", "", "s = \"   \"", "Find", "z = 1 ", "Find"};
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(addin::codeOfLine(lines, n), want[n - 1]);
    }
    EXPECT_THROW(addin::codeOfLine(lines, 12), std::out_of_range);
    EXPECT_FALSE(addin::continuesComment(lines, 1));
}

TEST(CollapseSpaces, ReducesRunsOfBlanks)
{
    struct Case { const char *what; QString in; QString want; };
    const Case cases[] = {
        {"five blanks", "a     b", "a b"},
        {"single blank stays", "a b", "a b"},
        {"no blanks", "abc", "abc"},
        {"empty", "", ""},
        {"several runs", "  a  b    c ", " a b c "},
        {"tabs stay", "a\t\tb", "a\t\tb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString s = c.in;
        EXPECT_EQ(addin::CollapseSpaces(s), c.want);
        EXPECT_EQ(s, c.want) << "the caller's variable is collapsed too";
    }
}

TEST(ProjectDataFileName, ReplacesTheProjectExtension)
{
    struct Case { const char *what; QString in; QString want; };
    const Case cases[] = {
        {"upper case", "/p/App.VBP", "/p/App.tvd"},
        {"mixed case", "/p/App.Vbp", "/p/App.tvd"},
        {"unsaved project", "", ""},
        {"other extension", "/p/App.mak", ""},
        {"only the extension", ".vbp", ""},
        {"five characters", "a.vbp", "a.tvd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(addin::ProjectDataFileName(c.in), c.want);
    }
}

TEST(ProjectDataFileName, NoActiveProjectGivesEmpty)
{
    EXPECT_EQ(addin::GetProjectDataFileName([]() -> QString {
                  throw std::runtime_error("no active project");
              }),
              "");
    EXPECT_EQ(addin::GetProjectDataFileName([] { return QString("/x/P.vbp"); }), "/x/P.tvd");
}

} // namespace

#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>

namespace {

TEST(CodeTextOnTheIde, WithObjectFromACodeModule)
{
    vbide::VBE vbe;
    auto project = std::make_unique<vbide::VBProject>(&vbe);
    vbide::VBComponent *module = project->VBComponents().Add(vbide::ComponentType::StdModule);
    module->CodeModule()->InsertLines(1, "Sub A()\r\nWith Text1\r\n.Text = 1\r\nEnd With\r\nEnd Sub");
    vbe.VBProjects().append(std::move(project));
    EXPECT_EQ(addin::GetWithObject(module, 3), "Text1");
    EXPECT_EQ(addin::GetWithObject(module, 4), "Text1") << "End With at the line end has no blank after it";
    EXPECT_EQ(addin::GetWithObject(module, 9), "") << "a line beyond the module";
    EXPECT_EQ(addin::GetWithObject(static_cast<vbide::VBComponent *>(nullptr), 1), "");
}

TEST(CodeTextOnTheIde, NotesFileOfTheActiveProject)
{
    vbide::VBE vbe;
    EXPECT_EQ(addin::GetProjectDataFileName(&vbe), "") << "no project";
    auto project = std::make_unique<vbide::VBProject>(&vbe);
    project->setFileName("/p/Sample.VBP");
    vbe.VBProjects().append(std::move(project));
    EXPECT_EQ(addin::GetProjectDataFileName(&vbe), "/p/Sample.tvd");
}

} // namespace
