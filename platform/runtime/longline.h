#pragma once
// Lines far wider than a window: a line longer than LongLine characters is
// shown as its first ShownOfLongLine characters and a note; whoever shows it
// keeps the whole line for everything that reads or saves text.
#include <QString>

namespace vb {

inline constexpr qsizetype LongLine = 10000;
inline constexpr qsizetype ShownOfLongLine = 1000;

inline bool isLongLine(QStringView line) { return line.size() > LongLine; }

// What follows the shown start of a line of `length` characters.
QString longLineNote(qsizetype length);

// A line as it is shown: a long line cut, with the note.
QString shownLine(const QString &line);

} // namespace vb
