#include <tools/notesfile.h>

#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <tempdir.h>
#include <vberrorof.h>
#include <qtprinters.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using tools::Note;
using tools::NotesContent;

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

TEST(NotesFile, ReadsNotesAndSections)
{
    struct Case { const char *what; QStringList lines; NotesContent want; };
    const Case cases[] = {
        {"only \"0,\" and \"1,\" begin a note; other lines, with a comma or not, are kept",
         {"10,abc", "0,a,b", ",x", "abc", "1,", "TODO, fix this", "See also: a, b and c", "12,twelve"},
         {{{"a,b", false}, {"", true}},
          {},
          {},
          {{-1, "10,abc"}, {0, ",x"}, {0, "abc"}, {1, "TODO, fix this"}, {1, "See also: a, b and c"}, {1, "12,twelve"}}}},
        {"kept lines before the first note", {"", "typed", "0,n"}, {{{"n", false}}, {}, {}, {{-1, ""}, {-1, "typed"}}}},
        {"notepad then template",
         {"0,n", "[NotePad Section]", "pad", "[Procedure Template]", "Sub A()", "End Sub"},
         {{{"n", false}}, "pad", "Sub A()\r\nEnd Sub"}},
        {"the template marker on a line of its own in the notes phase starts the template",
         {"0,n", " [Procedure Template] ", "Sub A()"},
         {{{"n", false}}, {}, "Sub A()"}},
        {"a line that only mentions a marker is no marker",
         {"0,n", "x [Procedure Template] y", "0,see [NotePad Section]", "[NotePad Section]",
          "pad [Procedure Template] line", "more"},
         {{{"n", false}, {"see [NotePad Section]", false}}, "pad [Procedure Template] line\r\nmore", {},
          {{0, "x [Procedure Template] y"}}}},
        {"markers are case-sensitive", {"0,a", "[notepad section]"}, {{{"a", false}}, {}, {}, {{0, "[notepad section]"}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::parseNotes(c.lines), c.want);
    }
}

// Lines that are no notes, as another tool or a hand edit leaves them, survive a save.
TEST(NotesFile, LinesThatAreNoNotesAreWrittenBackWhereTheyStood)
{
    const QByteArray binary = QByteArray("\x80\x81\x8d\x9f\xa0\xc4\xdf\xe9\xff", 9);
    const QByteArray file = QByteArray("0,first note\r\ntyped without comma\r\n,starts with a comma\r\n1,done note\r\n") + binary +
                            "\r\n[NotePad Section]\r\npad text\r\n";
    const NotesContent content = tools::parseNotes(vb::splitLines(vb::decode1252(file)));
    EXPECT_EQ(content.notes, (QList<Note>{{"first note", false}, {"done note", true}}));
    EXPECT_EQ(content.kept.size(), 3);
    EXPECT_EQ(vb::encode1252(tools::formatNotes(content)), file) << "byte for byte";

    NotesContent edited = content;
    edited.notes = {{"done note", true}, {"new note", false}};
    edited.kept = tools::keptAmongNotes(content.kept, {1, -1});
    EXPECT_EQ(vb::encode1252(tools::formatNotes(edited)),
              QByteArray("typed without comma\r\n,starts with a comma\r\n1,done note\r\n") + binary +
                  "\r\n0,new note\r\n[NotePad Section]\r\npad text\r\n")
        << "the first note deleted, one added";
}

TEST(NotesFile, KeptLinesFollowTheNotesThatStay)
{
    const QList<tools::KeptLine> kept = {{-1, "top"}, {0, "after 0"}, {2, "after 2"}, {3, "after 3"}};
    struct Case { const char *what; QList<int> origins; QList<int> want; };
    const Case cases[] = {
        {"nothing changed", {0, 1, 2, 3}, {-1, 0, 2, 3}},
        {"a note added at the end", {0, 1, 2, 3, -1}, {-1, 0, 2, 3}},
        {"notes 0 and 2 deleted", {1, 3}, {-1, -1, 0, 1}},
        {"every note deleted, one added", {-1}, {-1, -1, -1, -1}},
        {"the last notes deleted", {0, 1}, {-1, 0, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QList<int> after;
        for (const tools::KeptLine &line : tools::keptAmongNotes(kept, c.origins))
            after << line.after;
        EXPECT_EQ(after, c.want);
    }
}

// A notepad or template text reads back as it was written, whatever line
// ends it ends with; one of blanks and line ends alone is not written.
TEST(NotesFile, SectionsReadBackAsWritten)
{
    struct Case { const char *what; QString text; QString readBack; };
    const Case cases[] = {
        {"no final line end", "Note", "Note"},
        {"one final line end", "Note\r\n", "Note\r\n"},
        {"two final line ends", "Note\r\n\r\n", "Note\r\n\r\n"},
        {"an empty first line", "\r\nNote", "\r\nNote"},
        {"a short text is written too", "abc", "abc"},
        {"blanks and line ends alone are not written", " \r\n\r\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool inTemplate : {false, true}) {
            NotesContent content{{{"n", false}}, {}, {}};
            (inTemplate ? content.procTemplate : content.notePad) = c.text;
            const NotesContent back = tools::parseNotes(vb::splitLines(tools::formatNotes(content)));
            EXPECT_EQ(inTemplate ? back.procTemplate : back.notePad, c.readBack);
        }
    }
}

// A notes file read and written with nothing changed is the same bytes; a
// change rewrites only what changed: a done mark only its line, a note added
// only its line, a notepad edited only the notepad.
TEST(NotesFile, WritingBackChangesOnlyWhatChanged)
{
    const QByteArray issue = "0,first\r\n1,second\r\n[NotePad Section]\r\ncall Anna\r\nlast np\r\n"
                             "[Procedure Template]\r\nPrivate Sub Foo()\r\nEnd Sub\r\n";
    const QList<QByteArray> files = {
        issue,
        QByteArray(issue).replace("\r\n", "\n"),
        issue.chopped(2), // no final line end
        QByteArray(issue).replace("last np\r\n", "last np\r\n\r\n\r\n"),
        QByteArray(issue).replace("[Procedure Template]", "  [Procedure Template] "),
        QByteArray(issue).replace("call Anna\r\nlast np\r\n", ""), // a notepad marker with no lines
        QByteArray(issue).replace("call Anna\r\nlast np\r\n", "  \r\n"), // a notepad of blanks
        issue + "[Procedure Template]\r\nmore\r\n", // a second marker, dropped when read
        "0,first\r\n1,second\r\n[Procedure Template]\r\nSub A()\r\n[NotePad Section]\r\n",
        "0,first\r\n1,second\r\n",
    };
    for (const QByteArray &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString text = vb::decode1252(file);
        const NotesContent read = tools::parseNotes(vb::splitLines(text));
        EXPECT_EQ(vb::encode1252(tools::notesFileText(read, text)), file) << "nothing changed";

        NotesContent ticked = read;
        ticked.notes[0].done = true;
        EXPECT_EQ(vb::encode1252(tools::notesFileText(ticked, text)), QByteArray(file).replace("0,first", "1,first"))
            << "a done mark ticked";

        NotesContent added = read;
        added.notes.append({"third", false});
        const QByteArray end = file.contains("\r\n") ? "\r\n" : "\n";
        const QByteArray second = "1,second" + end;
        const QByteArray withThird = second + "0,third" + end;
        EXPECT_EQ(vb::encode1252(tools::notesFileText(added, text)), QByteArray(file).replace(second, withThird))
            << "a note added";
    }
    NotesContent edited = tools::parseNotes(vb::splitLines(vb::decode1252(issue)));
    edited.notePad.replace("call Anna", "call Bert");
    EXPECT_EQ(vb::encode1252(tools::notesFileText(edited, vb::decode1252(issue))),
              QByteArray(issue).replace("call Anna", "call Bert"));
}

TEST(NotesFile, WritesWholeFileInWindows1252WithCrLf)
{
    testsupport::TempDir dir;
    const QString path = dir.file("Proj.tvd");
    NotesContent content{{{QStringLiteral("caf\u00e9"), false}, {"done", true}},
                         QStringLiteral("pad line"), QStringLiteral("Sub A()\r\nEnd Sub")};
    tools::writeNotesFile(path, content);
    EXPECT_EQ(dir.read("Proj.tvd"), QByteArray("0,caf\xe9\r\n1,done\r\n[NotePad Section]\r\npad line\r\n"
                                               "[Procedure Template]\r\nSub A()\r\nEnd Sub\r\n"));
    EXPECT_EQ(tools::readNotesFile(path).content.notes, content.notes);

    tools::writeNotesFile(path, NotesContent{});
    EXPECT_EQ(dir.read("Proj.tvd"), QByteArray()) << "an empty window writes an empty file";
}

// A UTF-8 byte-order mark that an editor put before the first line: the first
// note is listed, and a save writes the mark back where it stood, the rest
// changed only where the notes changed. The template reader reads past it too.
TEST(NotesFile, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    testsupport::TempDir dir;
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray text = "0,first note\r\n1,stra\xdf" "e\r\n[NotePad Section]\r\npad\r\n";
    const QString path = dir.write("P.tvd", mark + text);
    const tools::NotesRead read = tools::readNotesFile(path);
    EXPECT_TRUE(read.byteOrderMark);
    EXPECT_EQ(read.content.notes, (QList<Note>{{"first note", false}, {QStringLiteral("stra\u00dfe"), true}}));
    EXPECT_TRUE(read.content.kept.isEmpty()) << "the first line is a note";
    EXPECT_EQ(read.lines.value(0), "0,first note");

    tools::writeNotesFile(path, read.content, read.text, read.byteOrderMark);
    EXPECT_EQ(dir.read("P.tvd"), mark + text) << "written back unchanged";
    NotesContent ticked = read.content;
    ticked.notes[0].done = true;
    tools::writeNotesFile(path, ticked, read.text, read.byteOrderMark);
    EXPECT_EQ(dir.read("P.tvd"), mark + QByteArray(text).replace("0,first", "1,first"));

    dir.write("T.tvd", mark + "[Procedure Template]\r\nSub A()\r\n");
    EXPECT_EQ(tools::readProcedureTemplate(dir.file("T.tvd")), "Sub A()\r\n");
}

TEST(NotesFile, ReadsAnyLineEnd)
{
    testsupport::TempDir dir;
    const QString path = dir.write("P.tvd", "0,a\n1,b\r[NotePad Section]\r\npad\n");
    const NotesContent content = tools::readNotesFile(path).content;
    EXPECT_EQ(content.notes, (QList<Note>{{"a", false}, {"b", true}}));
    EXPECT_EQ(content.notePad, "pad");
}

TEST(NotesFile, AFileThatCannotBeReadSaysWhy)
{
    testsupport::TempDir dir;
    QFile::link("/dev/zero", dir.file("zero.tvd"));
    QDir(dir.path()).mkdir("folder.tvd");
    struct Case { const char *what; QString path; const char *why; };
    const Case cases[] = {
        {"missing: optional, nothing to say", dir.file("none.tvd"), ""},
        {"a link to a device", dir.file("zero.tvd"), "not a regular file"},
        {"a folder", dir.file("folder.tvd"), "folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const tools::NotesRead read = tools::readNotesFile(c.path);
        EXPECT_EQ(read.content, NotesContent{});
        EXPECT_EQ(read.unreadable.isEmpty(), QByteArray(c.why).isEmpty());
        EXPECT_TRUE(read.unreadable.contains(QLatin1String(c.why))) << read.unreadable.toStdString();
    }
}

TEST(NotesFile, UnsavableCharacterKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const QString path = dir.write("P.tvd", "0,old\r\n");
    NotesContent content{{{QStringLiteral("snow \u2603"), false}}, {}, {}};
    try {
        tools::writeNotesFile(path, content);
        ADD_FAILURE() << "the write went through";
    } catch (const vb::VbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("\u2603")));
    }
    EXPECT_EQ(dir.read("P.tvd"), QByteArray("0,old\r\n"));
}

TEST(NotesFile, FailedWriteKeepsTheOldFileAndReports)
{
    testsupport::TempDir dir;
    const QString path = dir.file("missing/P.tvd");
    EXPECT_NE(testsupport::errorOf([&] { tools::writeNotesFile(path, NotesContent{{{"a", false}}, {}, {}}); }), 0);
    EXPECT_FALSE(dir.exists("missing/P.tvd"));
}

TEST(NotesFile, ProcedureTemplateReader)
{
    testsupport::TempDir dir;
    struct Case { const char *what; QByteArray file; QString want; };
    const Case cases[] = {
        {"lines after the marker", "0,a\r\n[Procedure Template]\r\nSub A()\r\nEnd Sub\r\n", "Sub A()\r\nEnd Sub\r\n"},
        {"a later marker line stays", "[Procedure Template]\r\nx\r\n[Procedure Template]\r\n",
         "x\r\n[Procedure Template]\r\n"},
        {"no marker", "0,a\r\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::readProcedureTemplate(dir.write("T.tvd", c.file)), c.want);
    }
    EXPECT_EQ(tools::readProcedureTemplate(dir.file("none.tvd")), "");
    EXPECT_EQ(tools::readProcedureTemplate(""), "");
}

// A notepad or template line that would read back as the template marker is
// refused by name before anything is written; lines that read back as they
// are go through unchanged.
TEST(NotesFile, MarkerLinesInTheTextsAreRefusedOrKept)
{
    testsupport::TempDir dir;
    struct Case { const char *what; QString pad; QString tmpl; QString refused; };
    const Case cases[] = {
        {"the template marker in the notepad", "pad\r\n[Procedure Template]\r\nafter the marker\r\nlast line\r\n\r\n", "",
         "The notepad line \"[Procedure Template]\""},
        {"with blanks around it", "pad\r\n  [Procedure Template] \r\nafter\r\n\r\n", "Sub A()\r\nEnd Sub\r\n\r\n",
         "The notepad line \"  [Procedure Template] \""},
        {"the template marker in the template", "", "Sub A()\r\n[Procedure Template]\r\nEnd Sub\r\n\r\n",
         "The procedure template line \"[Procedure Template]\""},
        {"the notepad marker in both reads back as text",
         "pad\r\n[NotePad Section]\r\nmore\r\n\r\n", "Sub A()\r\n [NotePad Section]\r\nEnd Sub\r\n\r\n", ""},
        {"a line that only mentions the marker", "see [Procedure Template] below\r\n\r\n", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.write("P.tvd", "0,old\r\n");
        const NotesContent content{{{"n", false}}, c.pad, c.tmpl};
        QString refusal;
        try {
            tools::writeNotesFile(path, content);
        } catch (const vb::VbError &e) {
            refusal = e.description();
        }
        if (!c.refused.isEmpty()) {
            EXPECT_TRUE(refusal.startsWith(c.refused)) << refusal.toStdString();
            EXPECT_EQ(dir.read("P.tvd"), QByteArray("0,old\r\n")) << "nothing written";
            continue;
        }
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(tools::readNotesFile(path).content, content) << "read back as typed";
        EXPECT_EQ(tools::readProcedureTemplate(path), c.tmpl.isEmpty() ? QString() : c.tmpl + CrLf)
            << "the declarations dialog reads the template alone, each line with its line end";
    }
}

// Lines another program added among the notes are kept where they stand; any
// other change of its is named for the question.
TEST(NotesFile, AnotherProgramsChanges)
{
    using tools::KeptLine;
    const QStringList read = {"0,one", "by hand", "1,two", "[NotePad Section]", "pad"};
    struct Case {
        const char *what;
        QStringList now;
        std::optional<QList<KeptLine>> kept;
        QStringList added, removed;
        QStringList moved = {};
    };
    const Case cases[] = {
        {"a note put first", {"0,other program note", "0,one", "by hand", "1,two", "[NotePad Section]", "pad"},
         QList<KeptLine>{{-1, "0,other program note"}, {0, "by hand"}}, {}, {}},
        {"lines between and after the notes",
         {"0,one", "by hand", "0,x", "1,two", "0,y", "[NotePad Section]", "pad"},
         QList<KeptLine>{{0, "by hand"}, {0, "0,x"}, {1, "0,y"}}, {}, {}},
        {"a note taken away", {"0,one", "by hand", "[NotePad Section]", "pad"}, std::nullopt, {}, {"1,two"}},
        {"a note changed", {"0,one", "by hand", "1,two!", "[NotePad Section]", "pad"}, std::nullopt, {"1,two!"},
         {"1,two"}},
        {"a note added and the notepad changed",
         {"0,new", "0,one", "by hand", "1,two", "[NotePad Section]", "pad 2"}, std::nullopt, {"0,new", "pad 2"},
         {"pad"}},
        {"the file removed", {}, std::nullopt, {}, read},
        {"a note taken away and another moved", {"1,two", "0,one", "[NotePad Section]", "pad"}, std::nullopt, {},
         {"by hand"}, {"1,two"}},
        {"a note moved and one added", {"1,two", "0,one", "by hand", "0,new", "[NotePad Section]", "pad"},
         std::nullopt, {"0,new"}, {}, {"1,two"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const tools::NotesChange change = tools::notesChangedSince(read, c.now);
        EXPECT_EQ(change.kept, c.kept);
        EXPECT_EQ(change.added, c.added);
        EXPECT_EQ(change.removed, c.removed);
        EXPECT_EQ(change.moved, c.moved);
    }
    // What a save that writes over the change keeps among the notes: the lines
    // that are no notes as read, and the lines it added where they stand.
    struct Overwriting { const char *what; QStringList now; QList<KeptLine> kept; };
    const Overwriting overwriting[] = {
        {"a note taken away and one added", {"0,one", "by hand", "0,external added", "[NotePad Section]", "pad"},
         {{0, "by hand"}, {0, "0,external added"}}},
        {"a line by hand taken away and a note put first", {"0,new", "0,one", "1,two", "[NotePad Section]", "pad"},
         {{-1, "0,new"}, {0, "by hand"}}},
        {"a note changed: its new text stays beside the old", {"0,one", "by hand", "1,two!", "[NotePad Section]", "pad"},
         {{0, "by hand"}, {0, "1,two!"}}},
        {"a note moved and one added", {"1,two", "0,one", "by hand", "0,new", "[NotePad Section]", "pad"},
         {{0, "by hand"}, {0, "0,new"}}},
        {"the notepad changed", {"0,one", "by hand", "1,two", "[NotePad Section]", "pad 2"}, {{0, "by hand"}}},
        {"a note ticked and one unticked: the window's marks stand, no note twice",
         {"1,one", "by hand", "0,two", "[NotePad Section]", "pad"}, {{0, "by hand"}}},
    };
    for (const Overwriting &c : overwriting) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tools::notesChangedSince(read, c.now).keptOverwriting, c.kept);
    }

    const tools::NotesChange removed = tools::notesChangedSince(read, {"0,one", "[NotePad Section]", "pad"});
    const QString question = tools::notesChangeQuestion("/p/Proj.tvd", removed);
    EXPECT_TRUE(question.contains("\"/p/Proj.tvd\" was changed by another program")) << question.toStdString();
    EXPECT_TRUE(question.contains("removed or changed:\r\n    by hand\r\n    1,two")) << question.toStdString();
    const QString moved = tools::notesChangeQuestion(
        "/p/Proj.tvd", tools::notesChangedSince(read, {"1,two", "0,one", "[NotePad Section]", "pad"}));
    EXPECT_TRUE(moved.contains("removed or changed:\r\n    by hand\r\n\r\nLines it moved:\r\n    1,two"))
        << moved.toStdString();
}
