#pragma once
// Reading and writing VB6 project files (.vbp, .vbg) and component files
// (.bas, .cls, .frm, .ctl, .pag, .dob, .dsr; Windows-1252, any line ends).
//
// Loading never writes. A problem (missing file, unbalanced Begin/End, truncated header,
// binary data) adds a LoadMessage naming the file and line to VBE::loadMessages; the
// component is left out and the rest of the project loads; its project-file line is kept.
// Saving writes only changed files, all of them or none (each to a temporary file beside
// it, then every one put in its original's place, every original put back when a step
// fails), and keeps every line it did not change.
#include <vbide/folderindex.h>
#include <vbide/vbe.h>

#include <save/atomicwrite.h>
#include <runtime/textfile.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vbide {

// The character no component or project file may hold: the reader takes a file with it
// for binary data, not Visual Basic source, and leaves it out of the project.
inline constexpr char16_t kBinaryMark = 0;
inline bool holdsBinaryMark(QStringView text) { return text.contains(QChar(kBinaryMark)); }

// Deeper nesting of controls in a designer block is refused: no real form
// comes near it, and the designer's own walks recurse per level.
inline constexpr int kMaxControlNesting = 1000;

// Opens a .vbp or .vbg into vbe (added to its projects). Returns false when nothing could be
// loaded; the reason is in vbe.loadMessages. A save of a project that a kill or a power
// loss cut off is named there, and left as it is.
bool loadProjectOrGroup(VBE &vbe, const QString &path);
// Finishes or undoes each save of the project, or of the group's projects, that a kill or
// a power loss cut off (runtime/saverecovery.h), before the project is opened: one message
// per save, on its project file, saying what was found and done.
QList<LoadMessage> finishCutOffSaves(const QString &projectOrGroup);
// The same, only naming them.
QList<LoadMessage> cutOffSaves(const QString &projectOrGroup);
// Settles every lone write of this user that a kill cut off (records in the user's state
// folder; a project's saves are settled when it is opened), and clears away the copies a
// killed use of the settings left, as a program does when it starts; one text each.
QStringList finishEveryCutOffWrite();
// The same, only naming them.
QStringList everyCutOffWrite();
// The files a project file names (its components and their binary companions), read from
// `text`: the anchor itself, or a copy of its text a save made beside it (read only as the
// regular file at that name, never through a link). Nothing for a file that is no project file.
QStringList filesNamedBy(const QString &anchor, const QString &text);
// Of what finishCutOffSaves said, what the load that followed did not say again: a save
// still running in another program is left to the load's own message, said once.
QList<LoadMessage> notSaidAgain(const QList<LoadMessage> &settled, const QList<LoadMessage> &loadMessages);
// Loads one project file; nullptr when it cannot be read at all.
VBProject *loadProject(VBE &vbe, const QString &path);
// The same within a load of several projects (a group) that lists each folder once.
VBProject *loadProject(VBE &vbe, const QString &path, FolderIndex &folders);
// Reads one component file into a new component of `components` (not appended).
std::unique_ptr<VBComponent> loadComponent(VBComponents &components, const QString &path,
                                           ComponentType typeHint, QList<LoadMessage> &messages);

// Reads a file the project names, at most vb::kMaxReadSize bytes of a regular
// file, with its stamp. A failure adds a message at (file, line) in the user's words
// and gives nothing; `shown` is the name the project file used.
std::optional<vb::FileRead> readNamedFile(const QString &path, const QString &shown, const QString &file,
                                        int line, QList<LoadMessage> &messages);
// A component from the bytes of its file (path: where they came from).
std::unique_ptr<VBComponent> componentFromBytes(VBComponents &components, const QString &path,
                                                const QByteArray &bytes, ComponentType typeHint,
                                                QList<LoadMessage> &messages);
// The same within a load that lists each folder once.
std::unique_ptr<VBComponent> componentFromBytes(VBComponents &components, const QString &path,
                                                const QByteArray &bytes, ComponentType typeHint,
                                                QList<LoadMessage> &messages, FolderIndex &folders);
// Parses component file text (as read, decoded) into a new component.
std::unique_ptr<VBComponent> componentFromText(VBComponents &components, QString text,
                                               ComponentType typeHint, QList<LoadMessage> &messages,
                                               const QString &fileName = {});
// The project-file key of a component kind ("Module", "Form", ...).
QString projectFileKey(ComponentType type);
// Adds the project-file line of a new component.
void addProjectLine(VBProject &project, VBComponent *component);

// The path a component line of a project file names, as written ("" for other lines);
// key is the line's key.
QString componentLinePath(const QString &key, const QString &text);
// The path a Project= or StartupProject= line of a group file names, as written.
QString groupLinePath(const QString &text);
// Whether a group file's line names the startup project (StartupProject=).
bool isStartupLine(const QString &text);
// The file a path written in a project or group file names, resolved against folder.
QString namedFilePath(const QString &folder, const QString &relative);
// The bytes of a file a project names; raises 53 or 75 with the path and the reason.
QByteArray fileBytesOf(const QString &path);
// The same with the file's stamp.
vb::FileRead namedFileRead(const QString &path);
// The project notes file of a project file: its ".vbp" (any case) replaced by ".tvd"; ""
// for a file of another kind.
QString notesFileOf(const QString &projectFile);
// The binary companion of a designer file (.frx for .frm, ...); "" when it has none.
QString companionFileOf(const QString &fileName);
// The name a designer file's companion has or would have; "" for a file of another kind.
QString companionNameOf(const QString &fileName);
QString companionFileOf(const QString &fileName, FolderIndex &folders);

// The bytes of a component's file / a project's file as the model now has them; edit may
// change the text of each line of the project file.
using ProjectLineEdit = std::function<QString(const ProjectLine &line, const QString &text)>;
QByteArray componentFileBytes(const VBComponent &component);
QByteArray projectFileBytes(const VBProject &project, const ProjectLineEdit &edit = {});

// Adds a copy of source, as the model now has it, to source's project under a new name;
// the copy and its companion are written at fileName (and beside it) by the next save.
// Raises 380 for a name that is not an identifier or is in use.
VBComponent *addComponentCopy(VBComponent &source, const QString &name, const QString &fileName);

// Whether saveProject writes the component's file: it has one and it changed or was never
// saved (with rewriteAll, every component that has one).
bool savesComponentFile(const VBComponent &component, bool rewriteAll = false);
// After the project file was written from the model: its lines are as written.
void markProjectFileWritten(VBProject &project);

struct SaveOptions {
    bool rewriteAll = false; // every component file, not only the changed ones
    // Asked with the files the save would write that another program changed (or
    // deleted: "(deleted)" after the path) since this session read or wrote them; true
    // writes over them, false saves nothing. Without it such a save is refused.
    std::function<bool(const QStringList &files)> overwriteChanged;
    // Looked at once every file is written beside its target and flushed, just before the first one
    // replaces its original: true saves nothing (SaveResult::stopped). Ctrl+C after that
    // look waits until every file is replaced.
    std::function<bool()> stopRequested;
    vb::FileWriteCalls writeCalls = vb::systemWriteCalls(); // a test makes a step fail or end the process
};
struct SaveResult {
    bool cancelled = false; // overwriteChanged said no: nothing was written
    bool stopped = false;   // stopRequested said yes: nothing was written
    QStringList written;    // the component and project files written, in order, each once
    // What failed after every file was replaced (FileBatch::afterwards): the files hold
    // their new text, but the disk did not confirm it or something made beside them is left.
    QStringList afterwards;
};
// Saves changed files of the projects as one: every file to write (component files, the
// binary companions with records to add, project files) is checked and written beside its
// target before the first one replaces its original. A save never makes a project's
// folder. Each file is written once: components of several projects that name one file
// (two names of one file are one) write it once when they give it the same bytes, and a
// save that would give it different ones is refused, naming both. A file that cannot be
// written, a project's folder or file that is gone, a file that now leads out of the
// project's folders or into another file the projects name, or a file changed elsewhere
// with no overwriteChanged raises with "Nothing was saved: " and the reason; disk and
// session are then as they were.
SaveResult saveProjects(const std::vector<VBProject *> &projects, const SaveOptions &options = {});
void saveProject(VBProject &project, bool rewriteAll = false);
// Writes a copy of every open project, and of the group file when a group is open, below
// folder (regenerating every component with rewriteAll, else only changed ones; a relative
// folder is taken from the current one). Files keep their paths relative to the group's (or
// the one project's) folder; a file outside it goes below "_outside" (one level per "..")
// and the copied project and group files name it there. A file a project names that did
// not load is copied byte for byte with its companion. Everything is planned first: two
// files meant for one path raise 58, and a copy that would write over a file the projects
// read raises 75, and so does one that would write over any file already in the target
// (naming the first one), before anything is written. Every file is written beside its
// target before the first one takes its place; a copy that fails takes away the files and
// folders it made. A binary companion that is a link out of the project's folders is not
// copied. Returns one note per file copied as it is, missing or left behind.
QStringList saveCopy(VBE &vbe, const QString &folder, bool rewriteAll);
// The same for one project, laid out from its own folder.
QStringList saveProjectCopy(VBProject &project, const QString &folder, bool rewriteAll);

} // namespace vbide
