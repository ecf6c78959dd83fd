#pragma once
// The project notes file beside the project file (".tvd"): task notes with
// their done marks, a notepad and the procedure template, in Windows-1252 with
// CR LF line ends (the lines of a file with others keep theirs). A UTF-8
// byte-order mark an editor put before the first line is no part of it and is
// written back where it stood.
//
//   0,first note
//   1,a done note                     in CodeModule = Module1, 004 Private Sub Go()
//   [NotePad Section]
//   notepad lines
//   [Procedure Template]
//   template lines
//
// Texts inside are VB texts: lines joined by CR LF. Lines before the notepad that are no
// notes (typed by hand, written by another tool) are kept and written back where they stood.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tools {

inline constexpr char16_t NotePadMarker[] = u"[NotePad Section]";
inline constexpr char16_t TemplateMarker[] = u"[Procedure Template]";

struct Note {
    QString text;
    bool done = false;
    friend bool operator==(const Note &, const Note &) = default;
};

// A line among the notes that is no note, kept as it was: it follows the note with
// the index `after` (-1: it comes before the first note).
struct KeptLine {
    int after = -1;
    QString text;
    friend bool operator==(const KeptLine &, const KeptLine &) = default;
};

struct NotesContent {
    QList<Note> notes;
    QString notePad;
    QString procTemplate;
    QList<KeptLine> kept = {}; // in file order
    friend bool operator==(const NotesContent &, const NotesContent &) = default;
};

// Reads the lines of a notes file. A note line begins "0," or "1,"; other
// lines before the notepad are kept; the notepad marker on a line
// of its own ends the notes; the template marker on a line of its own switches
// to the template and is dropped. A line that only mentions a marker is text.
// A section's text is its lines joined by CR LF: the line end of its last
// line is the file's, not the text's, so a text reads back as it was written.
NotesContent parseNotes(const QStringList &lines);

// The kept lines placed among the notes as they are now: `origins` holds, for
// each note in list order, its index among the notes as read (-1 for a note
// added since). A line follows the last note still there that stood before it.
// The notes keep their order, so the origins that are not -1 ascend.
QList<KeptLine> keptAmongNotes(const QList<KeptLine> &kept, const QList<int> &origins);

// A notepad or template text as it is written: a text of nothing but blanks and
// line ends is not written at all (""); any other text is written as it is.
QString sectionText(const QString &text);

// The file's text: each note "1," or "0," plus its text, each kept line after
// its note (a line after a note no longer there after the last), then the
// sections whose texts are written (a marker line, then the text), every line
// ended by CR LF.
QString formatNotes(const NotesContent &content);

// The file's new text over its text as it is (`written`): `written` itself when
// it reads as `content`; else the notes part made anew, its lines that stand
// in `written` keeping their line ends there and the others taking its usual
// one, and each section whose text did not change as it stands in `written`,
// marker line and line ends included.
QString notesFileText(const NotesContent &content, const QString &written);

// The notes file as read: a missing file gives no notes (notes files are
// optional); a file that is there but cannot be read (a folder, a device or
// pipe, too large, no permission) gives no notes and says why in `unreadable`.
struct NotesRead {
    NotesContent content;
    QString unreadable;
    QStringList lines = {}; // the file's lines as read
    QString text = {};      // the file's text as read, line ends included
    bool byteOrderMark = false; // the file begins with one (not in `text`)
};
NotesRead readNotesFile(const QString &path);

// What another program changed in the notes file since it was read, from the
// file's lines then (`asRead`) and now. When it only added lines among the
// notes, `kept` holds the lines among the notes that are no notes as read
// (`KeptLine::after` counts the notes as read) with the added ones where they
// stand, so a save writes them back there. Otherwise `added`, `removed` and
// `moved` name the lines it added, took away and put elsewhere among the
// others, for the question, and `keptOverwriting` holds the lines among the
// notes that a save writing over the change keeps: those that are no notes as
// read, and those it added among the notes, each where it stands.
struct NotesChange {
    std::optional<QList<KeptLine>> kept;
    QStringList added;
    QStringList removed;
    QStringList moved = {};
    QList<KeptLine> keptOverwriting = {};
};
NotesChange notesChangedSince(const QStringList &asRead, const QStringList &now);
// The question before a save writes over such a change.
QString notesChangeQuestion(const QString &path, const NotesChange &change);

// A notepad or template line that the reader would take for the template
// marker (it trims to it): in the notepad it would start the template, in the
// template it would be dropped. `position` is where the line starts in its text.
struct MarkerClash {
    bool inTemplate = false;
    qsizetype position = 0;
    QString line;
};
std::optional<MarkerClash> markerClash(const NotesContent &content);
// What the user is told of such a line: which one it is and what to do.
QString markerClashMessage(const MarkerClash &clash);

// Writes the file whole (temporary file, then rename). Raises VB error 75
// with the reason when it cannot be written, and before writing anything when
// a character has no Windows-1252 byte (it names the character) or a line
// would read back as a marker (it names the line). The text is notesFileText
// over `written` (the file's text as it is): what did not change keeps its
// bytes, and a new line ends as the file's first line does (CR LF for a new file).
// `byteOrderMark` puts the mark the file began with before it again.
void writeNotesFile(const QString &path, const NotesContent &content, const QString &written = {},
                    bool byteOrderMark = false);

// The procedure template as the declarations dialog reads it: every line after
// the first line that is the template marker, each followed by CR LF (a later
// marker line stays in the text). "" when the file or the marker is missing, or
// when the file cannot be read.
QString readProcedureTemplate(const QString &path);

} // namespace tools
