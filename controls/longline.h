#pragma once
// Lines far wider than a window: a line longer than LongLine characters is
// drawn as its first ShownOfLongLine characters and a note; the view keeps
// the whole line for everything that reads text back.
#include <runtime/longline.h>

#include <QString>

namespace controls {

using vb::isLongLine;
using vb::LongLine;
using vb::longLineNote;
using vb::shownLine;
using vb::ShownOfLongLine;

// A text of lines (ending in LF or CR LF) as a text box shows it: each long
// line cut with the note, line ends kept.
QString shownLines(const QString &text);

// The stored text of a long line as drawn: markup kept, the first
// ShownOfLongLine characters of text, the note for a line of `length`
// characters, then (with keepLevels) the block markers that make it end at
// the level the whole stored text ends at.
QString cutStoredLine(QStringView stored, qsizetype length, bool keepLevels);

} // namespace controls
