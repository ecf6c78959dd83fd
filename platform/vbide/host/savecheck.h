#pragma once
// What a save of the open projects would write, looked at before it writes: the files
// (changed components, components never saved, changed project files), the lines that
// hold characters Windows-1252 has no byte for, which the file would get as "?", and the
// lines that hold NUL, which would make the file unreadable and are refused; and the
// question before writing over files that changed on disk.
#include <QString>
#include <QStringList>
#include <vector>

namespace vbide {

class VBComponent;
class VBE;
class VBProject;

struct UnstorableLine {
    QString file;  // the component's file name ("modMain.bas"), or its name before a first save
    // "line 14 (code line 12)": the file's line as the save writes it, and the code
    // window's; or "cmdGo.Caption" of the designer
    QString where;
    QString text;
    QString component; // the component's name ("Project1 - modMain" when several projects are open)
    friend bool operator==(const UnstorableLine &, const UnstorableLine &) = default;
};

// The components a save of the project writes.
std::vector<VBComponent *> componentsToWrite(VBProject &project);
// Their lines with characters the file's code page cannot hold.
std::vector<UnstorableLine> unstorableLines(VBE &vbe);
std::vector<UnstorableLine> unstorableLines(const std::vector<VBProject *> &projects);
// Their lines with a character that would make the file unreadable (NUL: the reader
// takes the file for binary data and leaves the component out).
std::vector<UnstorableLine> unreadableLines(VBE &vbe);
std::vector<UnstorableLine> unreadableLines(const std::vector<VBProject *> &projects);
// Such lines, one "file, component name, where: text" each (NUL shown as "<NUL>").
QString unreadableList(const std::vector<UnstorableLine> &lines);
// Why nothing is saved while such lines are there.
QString unreadableMessage(const std::vector<UnstorableLine> &lines);
// Shows that message when there are such lines; true when it did (nothing may be saved).
bool unreadableRefused(const std::vector<UnstorableLine> &lines);
// The files a save of the project would write, by name ("Module1.bas", the project
// file's), or a component's name before its first save: what its removal would drop.
QStringList unsavedFiles(VBProject &project);
// The question put before a project with unsaved files is removed.
QString removalQuestion(VBProject &project, const QStringList &files);
// The lines, one "file, where: text" each, the first ten and how many more.
QString unstorableList(const std::vector<UnstorableLine> &lines);
// The question put before such a save: which lines, and that Cancel writes nothing.
QString unstorableQuestion(const std::vector<UnstorableLine> &lines);
// Asks that question, with buttons "Save anyway" and "Cancel" (Cancel the default);
// true when there are no such lines or the answer is to save.
bool saveAnywayAnswered(const std::vector<UnstorableLine> &lines);
// The question put before unsaved changes would be dropped (the IDE closing, another
// project opened): "Save changes to the project?", then, one line a project, the
// project with its project file and its changed files, and the group file when a
// project was removed from the group.
QString saveChangesQuestion(VBE &vbe);
// The question put before a save writes over files changed on disk since this session
// read or saved them (another instance, an editor, a shell).
QString changedOnDiskQuestion(const QStringList &files);

} // namespace vbide
