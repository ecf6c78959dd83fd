#pragma once
// Lines far wider than a window: a line longer than LongLine characters is
// drawn as its first ShownOfLongLine characters and a note; the view keeps
// the whole line for everything that reads text back.
#include <QString>

namespace controls {

inline constexpr qsizetype LongLine = 10000;
inline constexpr qsizetype ShownOfLongLine = 1000;

inline bool isLongLine(QStringView line) { return line.size() > LongLine; }

// What follows the shown start of a line of `length` characters.
QString longLineNote(qsizetype length);

// A line as a label or list shows it: long lines cut with the note.
QString shownLine(const QString &line);
// A text of lines (ending in LF or CR LF) as a text box shows it: each long
// line cut with the note, line ends kept.
QString shownLines(const QString &text);

// The stored text of a long line as drawn: markup kept, the first
// ShownOfLongLine characters of text, the note for a line of `length`
// characters, then (with keepLevels) the block markers that make it end at
// the level the whole stored text ends at.
QString cutStoredLine(QStringView stored, qsizetype length, bool keepLevels);

} // namespace controls
