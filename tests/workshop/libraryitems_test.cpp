#include <workshop/libraryedit.h>
#include <workshop/libraryfile.h>
#include <workshop/libraryitems.h>
#include <workshop/resulttext.h>

#include <longcapitals.h>

#include <qtprinters.h>

#include <gtest/gtest.h>

using namespace workshop;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Gap(200, u' ');

QString crlf(const QStringList &lines) { return lines.join(CrLf); }
// A library file's text: the lines, each ended by CR LF.
QString file(const QStringList &lines) { return crlf(lines) + CrLf; }

} // namespace

TEST(LibraryItems, KeyOfTreeLine)
{
    struct Case { QString title; QString key; bool executable; };
    const Case cases[] = {
        {"Caption" + Gap + "{MET2}!", "{MET2}", true},
        {"Caption" + Gap + "{ K }", "{K}", false},
        {"     Using QBColor function", "", false},
        {"Group heading", "", false},
        {"Caption" + Gap + "{}", "", false},
        {"short{K}", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.simplified().toStdString());
        const auto k = keyOfTitle(c.title);
        EXPECT_EQ(k ? k->key : QString(), c.key);
        if (k) {
            EXPECT_EQ(k->executable, c.executable);
        }
    }
}

TEST(LibraryItems, BodyOfAWholeKeyLine)
{
    const QString code = crlf({"", "{A}", "x = \"{B}\"", "{B}", "body b", "line 2", "{C}", "{D}", "last", ""});
    struct Case { const char *what; QString key; QString body; };
    const Case cases[] = {
        {"a body line quoting a key is not its key line", "{B}", "body b\r\nline 2"},
        {"a key line followed by a key line shows the next", "{C}", "{D}\r\nlast\r\n"},
        {"first item", "{A}", "x = \"{B}\""},
        {"missing", "{X}", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto body = findBody(code, c.key);
        EXPECT_EQ(body ? body->text : QString(), c.body);
        if (body) {
            EXPECT_EQ(code.mid(body->start - 1, body->length), c.body);
        }
    }
}

TEST(LibraryItems, BodyKinds)
{
    EXPECT_EQ(withoutFindLine("find:a,b\r\nCODE{"), "CODE{");
    EXPECT_EQ(findLineLength("FIND:a\r\nx"), 8);
    EXPECT_EQ(findLineLength("x"), 0);
    for (const QString &body : {QString("CODE{\r\n}"), QString("exec{"), QString("Form{"), QString()})
        EXPECT_TRUE(runsAsScript(body)) << body.toStdString();
    EXPECT_FALSE(runsAsScript("File:a.txt"));
    EXPECT_EQ(fileOfBody("File: wiz.txt \r\nmore").value_or("-"), "wiz.txt");
    EXPECT_EQ(fileOfBody("  FILE:$PATH+x.txt").value_or("-"), "$PATH+x.txt");
    EXPECT_FALSE(fileOfBody(QString(30, u'x') + "FILE:late"));
    EXPECT_EQ(linkTarget("<href=/tmp/a.txt>"), "/tmp/a.txt");
    EXPECT_EQ(linkTarget("<HREF=>"), "");
    EXPECT_EQ(linkTarget("text"), "");
}

TEST(LibraryItems, EditorLines)
{
    const QString text = "one\r\ntwo\r\nthree";
    EXPECT_EQ(lineStart(text, 1), 0);
    EXPECT_EQ(lineStart(text, 3), 10);
    EXPECT_EQ(lineStart(text, 4), -1);
    EXPECT_EQ(lineAt(text, 0), 1);
    EXPECT_EQ(lineAt(text, 6), 2);
    EXPECT_EQ(spliceItem("abcdef", 3, 2, "XYZ"), "abXYZef");
}

namespace {

const QStringList library = {"+Tools", "++Make form{MAKE}!", "++Notes{NOTES}", "+Other{OTHER}", "",
                             "{MAKE}", "EXEC{", "File:make.txt", "}", "{NOTES}", "File:notes.txt", "{OTHER}",
                             "text"};

} // namespace

TEST(LibraryEdit, FindsTheEntryByItsTreeText)
{
    EXPECT_EQ(indexLineCount(library), 4);
    EXPECT_EQ(indexLineOfTitle(library, "Notes" + Gap + "{NOTES}"), 2);
    EXPECT_EQ(indexLineOfTitle(library, "Tools"), 0);
    EXPECT_EQ(indexLineOfTitle(library, "Gone"), -1);
    EXPECT_EQ(indexLineOfTitle({"+A", "+A", ""}, "A"), -2);
    EXPECT_TRUE(keyInIndex(library, "{NOTES}"));
    EXPECT_FALSE(keyInIndex(library, "{NEW}"));
}

TEST(LibraryEdit, AddDeleteRename)
{
    const QString tail = crlf(library.mid(4)) + CrLf;
    EXPECT_EQ(addItem(file(library), 2, {" new ", "New one", "new.txt", true, true}).value_or("-"),
              crlf({"+Tools", "++Make form{MAKE}!", "++New one{NEW}!", "++Notes{NOTES}", "+Other{OTHER}"}) + CrLf
                  + tail + "\r\n{NEW}\r\nEXEC{\r\nFile:new.txt\r\n}\r\n");
    EXPECT_EQ(addItem(file(library), 3, {"x", "Under", "x.txt", false, false}).value_or("-"),
              crlf(library.mid(0, 4)) + "\r\n+Under{X}\r\n" + tail + "\r\n{X}\r\nFile:x.txt\r\n");
    EXPECT_EQ(addItem(file(library), -1, {"x", "None", "x.txt", false, true}).value_or("-"),
              crlf(library) + "\r\n\r\n{X}\r\nFile:x.txt\r\n")
        << "no entry: no index line, the body is still appended";
    EXPECT_EQ(deleteItem(file(library), 1).value_or("-"),
              crlf({"+Tools", "++Notes{NOTES}", "+Other{OTHER}", "", "{NOTES}", "File:notes.txt", "{OTHER}", "text"}) + CrLf);
    EXPECT_FALSE(deleteItem(file(library), 0)) << "a group heading has no item";
    EXPECT_EQ(renameItem(file(library), 3, "Renamed").value_or("-"),
              crlf({"+Tools", "++Make form{MAKE}!", "++Notes{NOTES}", "+Renamed{OTHER}"}) + CrLf + tail);
    EXPECT_FALSE(renameItem(file(library), 3, "R")) << "a one-character caption changes nothing";
    EXPECT_FALSE(addItem(file({"+A{A}", ""}), 0, {"b", "B", "b.txt", false, true})) << "no line after the separator";
    EXPECT_EQ(captionOfIndexLine("++Make form{MAKE}!"), "Make form");
}

TEST(LibraryItems, LettersWithLongCapitalsKeepPositionsAndKeys)
{
    for (const QString &l : LongCapitalLetters) {
        SCOPED_TRACE(l.toStdString());
        // Searches report the lines of the hits in the text as it stands.
        const QString text = l + l + "\r\nx = " + l + "\r\nfind me";
        EXPECT_EQ(searchEditor(text, "FIND"), (QList<EditorHit>{{"find me", 12}}));
        EXPECT_EQ(searchEditor(text, l), (QList<EditorHit>{{l + l, 1}, {"x = " + l, 5}}));
        EXPECT_EQ(searchLines(text, "find"), (QList<SearchHit>{{"find me", 12}}));
        // A common definition's value starts right after its "=".
        const QString common = "\r\n{COMMON}\r\n$Gr" + l + "e=/lib/\r\n}\r\n";
        EXPECT_EQ(commonDefinition(common, "$GR" + l + "E"), QString("/lib/"));
        // A new item's key keeps the letter as it is.
        const QString added = addItem(file(library), 3, {"gr" + l + "e", "Size", "s.txt", false, false}).value_or("-");
        EXPECT_TRUE(added.contains("\r\n+Size{GR" + l + "E}\r\n")) << added.toStdString();
    }
}

TEST(LibraryEdit, DeletesTheLastItemOfTheLibrary)
{
    struct Case { const char *what; QStringList lines; int entry; QString want; };
    const Case cases[] = {
        {"the only item", {"+Only{ONLY}!", "", "{ONLY}", "EXEC{", "}"}, 0, "\r\n"},
        {"the only item under a heading", {"+Tools", "++Only{ONLY}", "", "{ONLY}", "text"}, 1, "+Tools\r\n\r\n"},
        {"the last of two", {"+A{A}", "+B{B}", "", "{A}", "a", "{B}", "b"}, 1, "+A{A}\r\n\r\n{A}\r\na\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(deleteItem(file(c.lines), c.entry).value_or("-"), c.want);
    }
    EXPECT_FALSE(deleteItem(file({"+Only{ONLY}", ""}), 0)) << "nothing after the separator: nothing is written";
}
