#pragma once
// The indentation Format Code and Print Code give a view's lines.
#include "displaymode.h"

#include <QList>
#include <QStringList>

namespace controls {

class CodeDocument;
class LineStore;

// Indent units per line (index 0 unused): the block level of each line's code
// as the analyser gives it, worked out afresh from the shown text, since a
// view that stored its lines raw (declarations, colour analysis off) carries
// no levels of its own; the members of an Enum or a Type stand one unit inside
// their header. Grid and text views keep their stored levels.
QList<int> formatIndents(const LineStore &lines, DisplayMode mode);

// The lines Print Code prints: the marked ones, else all; hidden lines never. A comment
// line as it stands, others indented anew (four blanks a unit); a tree item by its level,
// as the tree shows it, without its hidden locator.
QStringList printedLines(const CodeDocument &doc);

} // namespace controls
