// The context menu's text work: the word under the pointer, With and Me.
// completion, Goto Procedure's object resolution, declarations, labels,
// Go Up/Down, Format Code's indent and the Uncomment rule.
#include <controls/codedocument.h>
#include <controls/markup.h>
#include <controls/menuword.h>

#include "vbdocument.h"

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace controls;

using testsupport::vbDocument;

TEST(MenuWord, WordAroundThePointer)
{
    struct Case {
        const char *stored;
        const char *under;   // the character under the pointer (first occurrence)
        bool sql;
        const char *word;
        const char *delimiter;
    };
    const Case cases[] = {
        {"x = txtCode.Text & y", "T", false, "txtCode.Text", " "},
        {"x = txtCode.Text & y", "C", false, "txtCode", "."},
        {"a.b.c = 1", "c", false, "b.c", " "},      // one full stop passed going left
        {"Call arr(1)", "r", false, "arr", "("},
        {"SELECT @id FROM t", "i", true, "@id", " "},
        {"SELECT @id FROM t", "i", false, "id", " "},
        {"\x02With/+\\ lbl", "l", false, "lbl", " "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        const menuword::Word w = menuword::wordAt(stored, stored.indexOf(QLatin1String(c.under)), c.sql);
        EXPECT_EQ(w.text, QString::fromLatin1(c.word));
        EXPECT_EQ(w.delimiter, QString::fromLatin1(c.delimiter));
    }
    EXPECT_TRUE(menuword::wordAt(QStringLiteral("abc"), 5, false).text.isEmpty());
}

TEST(MenuWord, WithAndMeCompletion)
{
    const CodeDocument doc = vbDocument({"Private Sub Form_Load()", "With lblTitle ' the caption",
                                         ".Caption = \"x\"", "End With", "With frm: .Show: End With"});
    const LineStore &lines = doc.lines();
    EXPECT_EQ(menuword::completed(QStringLiteral(".Caption"), lines, 3), QStringLiteral("lblTitle.Caption"));
    EXPECT_EQ(menuword::completed(QStringLiteral(".Show"), lines, 5), QStringLiteral("frm.Show"));
    EXPECT_EQ(menuword::completed(QStringLiteral(".Caption"), lines, 1), QStringLiteral(".Caption"))
        << "no With line above";
    EXPECT_EQ(menuword::completed(QStringLiteral("Me.Caption"), lines, 3), QStringLiteral("Caption"));
    EXPECT_EQ(menuword::memberOf(QStringLiteral("txtCode.Text")), QStringLiteral("Text"));
    EXPECT_EQ(menuword::memberOf(QStringLiteral("Text")), QStringLiteral("Text"));
}

TEST(MenuWord, ProcedureWordResolvesTheObjectsClass)
{
    const CodeDocument doc = vbDocument({"Dim obj As New clsThing, n As Long", "Set other = New clsOther",
                                         "Set alias = obj", "Private Sub A()"});
    const LineStore &lines = doc.lines();
    EXPECT_EQ(menuword::procedureWord(QStringLiteral("obj.Run"), lines, 4), QStringLiteral("CLSTHING.Run"));
    EXPECT_EQ(menuword::procedureWord(QStringLiteral("other.Run"), lines, 4), QStringLiteral("CLSOTHER.Run"));
    EXPECT_EQ(menuword::procedureWord(QStringLiteral("alias.Run"), lines, 4), QStringLiteral("OBJ.Run"));
    EXPECT_EQ(menuword::procedureWord(QStringLiteral("txt.Text"), lines, 4), QStringLiteral("TXT.Text"));
    EXPECT_EQ(menuword::procedureWord(QStringLiteral("Me.Hide"), lines, 4), QStringLiteral("Hide"));
    EXPECT_EQ(menuword::procedureWord(QStringLiteral("Helper"), lines, 4), QStringLiteral("Helper"));
}

TEST(MenuWord, DeclarationsAboveTheCurrentLine)
{
    const CodeDocument doc = vbDocument({"Option Explicit", "Dim arr() As Long", "Const MAX_ITEMS = 3",
                                         "Private Sub A(ByVal count As Long)", "x = arr(1) + MAX_ITEMS",
                                         "Dim later As String"});
    const LineStore &lines = doc.lines();
    EXPECT_EQ(menuword::findDeclaration(QStringLiteral("arr"), QStringLiteral("("), lines, 5).line, 2);
    EXPECT_EQ(menuword::findDeclaration(QStringLiteral("arr"), QStringLiteral(" "), lines, 5).line, 0)
        << "without the parenthesis the array declaration does not match";
    EXPECT_EQ(menuword::findDeclaration(QStringLiteral("MAX_ITEMS"), {}, lines, 5).line, 3);
    EXPECT_EQ(menuword::findDeclaration(QStringLiteral("count"), {}, lines, 5).line, 4);
    const menuword::Declaration missing = menuword::findDeclaration(QStringLiteral("later.x"), {}, lines, 5);
    EXPECT_EQ(missing.line, 0) << "only lines above the current one";
    EXPECT_EQ(missing.key, QStringLiteral(" LATER"));
}

TEST(MenuWord, LabelsAndBlockBoundaries)
{
    CodeDocument doc = vbDocument({"Private Sub A()", "On Error GoTo Fail", "If a Then", "x = 1",
                                   "End If", "Exit Sub", "Fail:", "End Sub"});
    LineStore &lines = doc.lines();
    EXPECT_EQ(menuword::labelLine(QStringLiteral("fail"), lines), 7);
    lines.setAttribute(7, lines.level(7) | attr::Hidden);
    EXPECT_EQ(menuword::labelLine(QStringLiteral("fail"), lines), 0) << "hidden lines are stepped over";

    EXPECT_EQ(menuword::blockBoundary(lines, 4, 34, true), 5) << "End If closes the block";
    EXPECT_EQ(menuword::blockBoundary(lines, 4, 34, false), 3);
    EXPECT_EQ(menuword::blockBoundary(lines, 6, 33, true), 8) << "nothing further: the last line";
    EXPECT_EQ(menuword::blockBoundary(lines, 2, 33, false), 1) << "nothing further: line 1";
}

TEST(MenuWord, IndentAndUncomment)
{
    EXPECT_EQ(menuword::indentUnits(QStringLiteral("/-\\\x02End If/-\\/+\\"), 35), 1);
    EXPECT_EQ(menuword::indentUnits(QStringLiteral("x = 1"), 44), 0);
    EXPECT_EQ(menuword::indentUnits(QStringLiteral("/-\\x"), 44), 0) << "never below 0";
    EXPECT_EQ(menuword::indentUnits(QStringLiteral("/+\\x"), 34), 2);

    struct Case {
        const char *plain;
        bool changed;
        const char *out;
    };
    const Case cases[] = {
        {"'x = 1", true, "x = 1"},     {"  'Call Go", true, "Call Go"}, {"'-x", false, ""},
        {"'", true, ""},               {"'.Caption = 1", true, ".Caption = 1"},
        {"x = 1 ' note", false, ""},   {"'1 + 2", true, "1 + 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.plain);
        QString out;
        EXPECT_EQ(menuword::uncommented(QString::fromLatin1(c.plain), out), c.changed);
        if (c.changed) {
            EXPECT_EQ(out, QString::fromLatin1(c.out));
        }
    }
}

// Uncomment takes back what Comment did ("'" before the line's text) for every
// kind of code line, continued lines of a long string included.
TEST(MenuWord, UncommentTakesBackComment)
{
    const char *const code[] = {
        "Public Const SQL_ITEMS As String = \"SELECT Name, Price \" & _",
        "    \"FROM Items \" & _",
        "\"WHERE Price > 0\"",
        "    \"it's \"\"quoted\"\"\" & vbCrLf",
        "    (nLeft + nWidth) \\ 2, _",
        "    [Default] = 0",
        "10  x = 1",
        "    100, 200, _",
        "    0.5 * nScale",
        "    .Caption = \"it's\"",
        "    &H10 Or nMask",
        "    + 1",
        "If a Then x = 1 ' note",
        "' a note",
        "    ",
        "",
        "\tx = 2",
        "#Const debugmsg = 0",
        "   #If debugmsg = 1 Then",
        "   #Else",
        "   #End If",
        "#ElseIf Win16 Then",
    };
    for (const char *line : code) {
        SCOPED_TRACE(line);
        const QString original = QString::fromLatin1(line);
        QString back;
        EXPECT_TRUE(menuword::uncommented(u'\'' + original, back));
        EXPECT_EQ(back, original);
    }
}

// Notes that begin with a mark stay notes.
TEST(MenuWord, UncommentLeavesMarkedNotesAlone)
{
    for (const char *line : {"'-z", "'--- Section ---", "'*****", "'=====", "'/ path", "'~ end", "  '! done",
                             "'###", "'### Public interface ###", "'# 1"}) {
        SCOPED_TRACE(line);
        QString out = QStringLiteral("unchanged");
        EXPECT_FALSE(menuword::uncommented(QString::fromLatin1(line), out));
        EXPECT_EQ(out, QStringLiteral("unchanged"));
    }
}

// A line that continues a commented line ending in " _" is code, whatever it
// begins with.
TEST(MenuWord, ContinuedCommentedLinesAreCode)
{
    struct Case {
        const char *line;
        bool continues;
    };
    const Case cases[] = {
        {"'Public Function InstallHook( _", true}, {"'      ByVal lpfn As Long _", true},
        {"  '   x = a + _  ", true},                {"'x = a_", false},
        {"'x = 1", false},                          {"x = a + _", false},
        {"'_", false},                              {"'\t_", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(menuword::continuesComment(QString::fromLatin1(c.line)), c.continues);
    }
    QString out;
    EXPECT_FALSE(menuword::uncommented(QStringLiteral("'   ) As Boolean"), out));
    EXPECT_TRUE(menuword::uncommented(QStringLiteral("'   ) As Boolean"), out, true));
    EXPECT_EQ(out, QStringLiteral("   ) As Boolean"));
    EXPECT_TRUE(menuword::uncommented(QStringLiteral("'      - 0"), out, true));
    EXPECT_EQ(out, QStringLiteral("      - 0"));
    EXPECT_FALSE(menuword::uncommented(QStringLiteral("x = 1"), out, true)) << "no apostrophe: nothing to take away";
}
