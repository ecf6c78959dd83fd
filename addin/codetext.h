#pragma once
// Shared code-text helpers of the add-in module (its shared variables are in
// sharedstate.h).
//
// Code lines are read through a LineReader: it returns line n (1-based) of a
// code module and throws (vb::VbError or any std::exception) for a line
// outside the module, as CodeModule.Lines does.
#include <addin/sharedstate.h>

#include <QString>
#include <functional>

namespace vbide {
class CodeModule;
class VBComponent;
class VBE;
} // namespace vbide

namespace addin {

using LineReader = std::function<QString(int line)>;

// Code and comment of a VB line. A comment starts at an apostrophe outside a
// string literal or at a Rem statement (first on the line or after ":"), and a
// comment line ending in " _" carries the comment on to the next line. String
// literals are "..." with "" for a quote inside.

// Position (0-based) where the line's comment starts; -1 when it has none.
qsizetype commentStart(QStringView line);
// The line without its comment; string literals stay as they are.
QString withoutComment(const QString &line);
// The line's code: string literals blanked (their quotes stay, so positions
// hold) and the comment cut off. Names that stand only in comments and
// literals are not in it.
QString codePart(const QString &line);
// Whether line `line` belongs to a comment carried on from the lines above;
// false when they cannot be read.
bool continuesComment(const LineReader &lines, int line);
// codePart of line `line`, "" when the whole line is a carried-on comment.
// Throws as the reader does for a line outside the module.
QString codeOfLine(const LineReader &lines, int line);
QString codeOfLine(const vbide::CodeModule &module, int line);

// Object of the nearest line whose code holds "With " at or above `line` (60 lines at
// most, never above line 1), or "" when there is none or reading fails.
QString GetWithObject(const LineReader &lines, int line);
// The same over a component's code module ("" without one).
QString GetWithObject(vbide::VBComponent *component, int line);

// Reduces every run of blanks (code 32 only) to one blank; `s` is changed too.
QString CollapseSpaces(QString &s);

// Notes file of a project file: ".VBP" (any case) replaced by ".tvd"; else "".
QString ProjectDataFileName(const QString &projectFileName);

// The same for the active project; `activeProjectFileName` may throw (no
// active project), which gives "".
QString GetProjectDataFileName(const std::function<QString()> &activeProjectFileName);
QString GetProjectDataFileName(const vbide::VBE *vbe);

// VBE.ActiveVBProject.FileName; raises 91 when there is no active project.
QString activeProjectFileName(const vbide::VBE *vbe);

} // namespace addin
