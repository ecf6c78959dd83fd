#pragma once
// A project group file (.vbg) as the session holds it: its lines as read, the project each
// line loaded, and the projects removed and added since. A removal changes the group, as
// the IDE has it: the next save writes the file without the removed projects' lines; a
// project opened into the group gets a Project= line after the last project line. Every
// other line is written as it was read.
#include <vbide/codemodule.h>

#include <save/filestamp.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vbide {

class VBProject;
class VBProjects;

struct GroupFile {
    std::vector<RawLine> lines;
    std::vector<const VBProject *> projectOf; // of each line: the project it loaded, else nullptr
    std::vector<bool> dropped;                // of each line: its project was removed since
    QStringList removed;                      // the projects removed since, by name
    std::vector<const VBProject *> added;     // the projects added since, each with a line of its own
    std::optional<vb::FileStamp> stamp;       // as read or written

    // Changes to write: a project was removed or added since the file was read or written.
    bool changed() const { return !removed.isEmpty() || !added.empty(); }
    // The line that loaded the project goes at the next save (a project added since
    // takes its line with it and leaves no change).
    void projectRemoved(const VBProject &project);
    // The project, opened while the group at groupFileName is open, gets a Project= line
    // (its path relative to the group's folder, with "\") unless a line kept names its
    // file already, under any name.
    void projectAdded(const VBProject &project, const QString &groupFileName);
    // The names of the projects added since, as they are now.
    QStringList addedNames() const;
};

// The group file's bytes as the session has it: without the lines of removed projects;
// when the startup project went, the project that starts now is named startup instead.
QByteArray groupFileBytes(const VBProjects &projects);
// The group file when it has changes to write and was changed on disk since it was read
// or written ("(deleted)" after it when it is gone); "" otherwise.
QString groupChangedOnDisk(const VBProjects &projects);
// Writes the group file whole when it has changes (the file alone: its projects' files are
// saved by saveProjects) and returns its path, else ""; raises 75 with the reason, leaving
// the file and the session's group as they were. A group whose every project was removed
// is not written (a group file names at least one project): that raises 75 too.
QString saveGroupFile(VBProjects &projects);

} // namespace vbide
