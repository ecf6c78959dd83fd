#pragma once
// What a line of the map's tree points at: the recognisers of the double
// click, and the search for a code line that has moved.
//
// Line kinds are recognised at fixed positions, never by a text anywhere in
// the line, since the lines carry user code:
//   locator    "(" [-] digits "!)" text          (dependency map)
//   file line  "(" digits ")" "File:  " path      (members report)
//   use line   "(" digits ")" module " : " code  (members report)
#include <QString>
#include <functional>

namespace vbide {
class CodeModule;
}

namespace map {

enum class LineKind { Other, Locator, FileLine, UseLine };

struct LineTarget {
    LineKind kind = LineKind::Other;
    int number = 0;   // code line; a component's position for a file line
    QString module;   // use lines: the module named
    QString code;     // the code text to find again ("" when none)
};

// Reads a tree line as the double click does.
LineTarget readTreeLine(const QString &s);

enum class JumpKind { None, Code, Designer, Caller };

// Where a double click on a tree line goes.
struct TreeJump {
    JumpKind kind = JumpKind::None;
    QString component; // Code: the component named (by its code module's name)
    int position = 0;  // Designer: the component's position in the collection
    int line = 0;      // Code: the line
    QString code;      // Code: the code text to find again when it moved
};

// The jump of tree line `sel` (1-based; line 1 never jumps); `listLine(i)`
// reads line i of the tree. Caller means: look the line up in the caller tree.
TreeJump jumpOfTreeLine(const std::function<QString(int)> &listLine, int sel);

// Component name of a map header line "(0!)Name"; "" for other lines,
// placements ("(0!)Used in ...") included.
QString headerName(const QString &s);

// The line near startLine (201 lines down, then 201 up) whose trimmed text
// equals `text` once the navigator's list decorations are cut off; 0 when
// none does, startLine when reading fails.
int RelocateLine(const vbide::CodeModule &cm, int startLine, const QString &text);

} // namespace map
