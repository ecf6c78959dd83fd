#pragma once
// How one open project is told apart from the others. Two projects of a group
// may bear one name (two project files that say the same Name=); their files
// tell them apart then.
#include <QString>
#include <QStringList>

#include <vector>

namespace vbide {

class VBProject;
class VBProjects;

// What a project is remembered by: its project file's full path, or its name
// while it has never been saved.
QString projectKey(const VBProject &project);
// The open project a key names: the one of that file, else (a project never
// saved, or a key kept before files were) the first of that name, in any case.
// Null when none is open.
VBProject *projectOfKey(const VBProjects &projects, const QString &key);

// The name a project is shown by among the open ones: its name; where another
// bears that name too, its project file's name ("vb5codeviewer.vbp"); where
// another also has a file of that name, the file's full path.
QString distinctProjectName(const VBProjects &projects, const VBProject &project);
// Whether another open project bears the project's name.
bool projectNameClashes(const VBProjects &projects, const VBProject &project);

// The open projects a text names: by name or project file name (any case), or
// by the project file's path, either separator: full, relative to the working
// folder, or relative to the group file's folder as the group file names it.
std::vector<VBProject *> projectsNamed(const VBProjects &projects, const QString &text);

// The names files of open projects are shown by: each its file name; where
// another file of the open projects bears that name too (a project file, a
// component's file or binary companion; a file two projects share is one),
// followed by its project as distinctProjectName shows it:
// "mMain.bas (pPinTestTabs6.vbp)".
QStringList distinctFileNames(const VBProjects &projects, const QStringList &paths);

} // namespace vbide
