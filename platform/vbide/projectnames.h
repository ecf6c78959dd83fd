#pragma once
// How one open project is told apart from the others. Two projects of a group
// may bear one name (two project files that say the same Name=); their files
// tell them apart then.
#include <QString>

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
// by the project file's path (as given, or relative to the working folder).
std::vector<VBProject *> projectsNamed(const VBProjects &projects, const QString &text);

} // namespace vbide
