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
class VBComponent;
class VBE;
} // namespace vbide

namespace addin {

using LineReader = std::function<QString(int line)>;

// Object of the nearest line holding "With " at or above `line` (60 lines at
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
