#include <navigator/plbentry.h>

#include <vbide/procscanner.h>

#include <gtest/gtest.h>

using namespace navigator;

namespace {

const QString Tail = QString(160, u' ') + QStringLiteral(" +|");

TEST(PlbEntry, TitleCounterAndTail)
{
    struct Case {
        const char *line, *title;
        long counter, component;
        QString want;
    };
    const Case cases[] = {
        {"  Sub A()", "", 0, 0, QStringLiteral("Sub A()")},
        {"Sub A()", "frmMain", 7, 0, QStringLiteral("frmMain:    007   Sub A()")},
        {"Sub A()", "frmMain", 1234, 0, QStringLiteral("frmMain:    1234   Sub A()")},
        {"Sub A()", "A current line", 0, 3, QStringLiteral("A current line:    000   Sub A()") + Tail + "3"},
        {"Sub A()", "x", 5, 2, QStringLiteral("Sub A()") + Tail + "2"},
        {"Sub A()", "  padded", 1, 0, QStringLiteral("padded:    001   Sub A()")},
        {"   ", "", 0, 5, QStringLiteral("+|5")},
        {"", "", 0, 0, QString()},
        {"Sub A()", "", 0, -1, QStringLiteral("Sub A()")},
        {"", "ab", 2, 0, QStringLiteral("ab:    002   ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(makePlbEntry(c.line, c.title, c.counter, c.component), c.want) << c.line << c.title;
}

TEST(PlbEntry, NumberReadsTheLastOfTwoMarkers)
{
    EXPECT_EQ(plbEntryNumber(makePlbEntry("Sub A()", "modMain", 12, 3)), 3);
    EXPECT_EQ(plbEntryNumber(makePlbEntry("s = \" +|7\"", "", 0, 4)), 4) << "the line holds a marker";
    EXPECT_EQ(plbEntryNumber(QStringLiteral("Sub A()")), 0);
    EXPECT_EQ(plbEntryNumber(QStringLiteral("Sub A() +|x")), 0);
}

// An entry of one of several projects names the project after its position.
TEST(PlbEntry, ProjectPartFollowsThePosition)
{
    struct Case {
        const char *what;
        QString entry;
        long number;
        QString project;
    };
    const QString entry = makePlbEntry("Sub A()", "mMain", 1, 3);
    const QString tabbed = makePlbEntry("s = 1\t' x", "", 0, 4);
    const Case cases[] = {
        {"no project", entry, 3, ""},
        {"a project", entry + plbProjectTail("pTestTabs6"), 3, "pTestTabs6"},
        {"a project without a name", entry + plbProjectTail(""), 3, ""},
        {"a Tab in the line, none in the tail", tabbed, 4, ""},
        {"a Tab in the line and a project", tabbed + plbProjectTail("pPin"), 4, "pPin"},
        {"no tail", QStringLiteral("Sub A()\tpPin"), 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plbEntryNumber(c.entry), c.number);
        EXPECT_EQ(plbEntryProject(c.entry), c.project);
    }
}

TEST(PlbEntry, HeaderTests)
{
    struct Case {
        const char *line;
        bool plain, event;
    };
    const Case cases[] = {
        {"PRIVATE SUB FORM_LOAD()", false, true},
        {"PUBLIC SUB LOAD_DATA(BYVAL N AS LONG)", false, true},
        {"PUBLIC SUB CALC(A_B AS LONG)", true, false},
        {"PUBLIC SUB NOPARENS", false, false},
        {"PUBLIC FUNCTION F()", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsPlainSubLine(c.line), c.plain) << c.line;
        EXPECT_EQ(IsEventSubLine(c.line), c.event) << c.line;
    }
}

TEST(PlbEntry, ListedLinesUnderEachFilter)
{
    using K = ProcKindOption;
    using V = VisibilityOption;
    struct Case {
        const char *line;
        K kind;
        V visibility;
        const char *name;
        bool listed;
    };
    const Case cases[] = {
        {"Private Sub Form_Load()", K::Events, V::All, "", true},
        {"Private Sub Form_Load()", K::Subs, V::All, "", false},
        {"Public Sub Load_Data(ByVal n As Long)", K::Events, V::All, "", true},
        {"Public Sub NoParens", K::All, V::All, "", true},
        {"Public Sub NoParens", K::Subs, V::All, "", false},
        {"Public Sub NoParens", K::Events, V::All, "", false},
        {"Exit Sub ' x", K::All, V::All, "", true},
        {"End Sub", K::All, V::All, "", false},
        {"Public Function GetSub (x)", K::All, V::All, "", false},
        {"Public Function Total() As Long", K::Functions, V::All, "", true},
        {"Property Get Count() As Long", K::Properties, V::All, "", true},
        {"Sub", K::All, V::All, "", false},
        {"    Static n As Long", K::All, V::Static, "", true},
        {"    x = \"Public \"", K::All, V::Public, "", true},
        {"Private Sub Form_Load()", K::All, V::Public, "", false},
        {"Private Sub Form_Load()", K::All, V::Private, "", true},
        {"Private Sub Form_Load()", K::All, V::Public, "LOAD", true},
        {"Private Function Calc(Load As Long)", K::All, V::All, "LOAD", false},
        {"Public Sub NoParensLoad", K::All, V::All, "LOAD", true},
        {"Public Sub A() ' End Sub", K::All, V::All, "", true},
        {"abc'", K::All, V::All, "", false},
        {"Sub A", K::All, V::All, "", true},
        {"    Event Changed()", K::All, V::All, "", true},
        {"x = MySub (1)", K::All, V::All, "", false},
        {"Dim Subtotal As Long", K::All, V::All, "", false},
        {"Public Sub Gr\u00F6\u00DFe()", K::All, V::All, "", true},
        {"Public Sub Gr\u00F6\u00DFe()", K::All, V::All, "GR\u00D6\u00DFE", true},
        {"Public Sub Gr\u00F6\u00DFe()", K::All, V::All, "GR\u00D6SSE", false}, // upper-casing keeps the \u00DF
        {"Public Sub Gr\u00F6\u00DFe_Click()", K::Events, V::Public, "", true},
        {"Private Property Let Wert(ByVal v As String) ' \u00E4rger", K::Properties, V::Private, "", true},
        {"Private Property Let Wert(ByVal v As String) ' \u00E4rger", K::Functions, V::Private, "", false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        ProcFilter filter{c.kind, visibilityKeyword(c.visibility, name), name};
        EXPECT_EQ(isListedLine(QString::fromUtf8(c.line), filter), c.listed)
            << c.line << " / " << int(c.kind) << int(c.visibility);
    }
}

TEST(PlbEntry, ProcedureKeyIsTheTableKey)
{
    for (const char *name : {"Work1_0", "form_load", "Gr\u00F6\u00DFe", "\uFB01x", "", "A1"}) {
        for (int kind = 0; kind < 4; ++kind) {
            const QString text = QString::fromUtf8(name);
            EXPECT_EQ(procedureKey(text, kind), vbide::ProcTable::nameKey(text, vbide::ProcKind(kind))) << name;
        }
    }
}

TEST(PlbEntry, CommentAndWordTests)
{
    EXPECT_TRUE(IsCommentLine(QStringLiteral("   ' note")));
    EXPECT_FALSE(IsCommentLine(QStringLiteral("x = 1 ' note")));
    EXPECT_FALSE(IsCommentLine(QStringLiteral("\t' tab is no blank")));
    QString line = QStringLiteral("x = y ' y again");
    EXPECT_TRUE(IsWordInLine(line, QStringLiteral("y")));
    EXPECT_EQ(line, QStringLiteral("x = y "));
    QString other = QStringLiteral("x = 1 ' Y");
    EXPECT_FALSE(IsWordInLine(other, QStringLiteral("Y")));
}

} // namespace
