#pragma once
// The project notes file beside the project file (".tvd"): task notes with
// their done marks, a notepad and the procedure template, in Windows-1252 with
// CR LF line ends.
//
//   0,first note
//   1,a done note                     in CodeModule = Module1, 004 Private Sub Go()
//   [NotePad Section]
//   notepad lines
//   [Procedure Template]
//   template lines
//
// Texts inside are VB texts: lines joined by CR LF.
#include <QList>
#include <QString>
#include <QStringList>

namespace tools {

inline constexpr char16_t NotePadMarker[] = u"[NotePad Section]";
inline constexpr char16_t TemplateMarker[] = u"[Procedure Template]";

struct Note {
    QString text;
    bool done = false;
    friend bool operator==(const Note &, const Note &) = default;
};

struct NotesContent {
    QList<Note> notes;
    QString notePad;
    QString procTemplate;
    friend bool operator==(const NotesContent &, const NotesContent &) = default;
};

// Reads the lines of a notes file. A note line needs a comma at position 2 or
// later; a line holding the notepad marker ends the notes; a line holding the
// template marker anywhere switches to the template and is dropped.
NotesContent parseNotes(const QStringList &lines);

// A notepad or template text as it is written: texts of 3 characters or fewer
// are not written at all (""); a text ending in two CR LF loses the last one.
QString trimmedSection(const QString &text);

// The file's text: each note "1," or "0," plus its text, then the sections
// whose trimmed texts are not empty, every line ended by CR LF.
QString formatNotes(const NotesContent &content);

// The notes file as read: a missing file gives no notes (notes files are
// optional); a file that is there but cannot be read (a folder, a device or
// pipe, too large, no permission) gives no notes and says why in `unreadable`.
struct NotesRead {
    NotesContent content;
    QString unreadable;
};
NotesRead readNotesFile(const QString &path);

// Writes the file whole (temporary file, then rename). Raises VB error 75
// with the reason when it cannot be written, and before writing anything when
// a character has no Windows-1252 byte (it names the character).
void writeNotesFile(const QString &path, const NotesContent &content);

// The procedure template as the declarations dialog reads it: every line after
// the first line holding the template marker, each followed by CR LF (a later
// marker line stays in the text). "" when the file or the marker is missing, or
// when the file cannot be read.
QString readProcedureTemplate(const QString &path);

} // namespace tools
