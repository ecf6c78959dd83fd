#pragma once
// Reading and writing VB6 project files (.vbp, .vbg) and component files
// (.bas, .cls, .frm, .ctl, .pag, .dob, .dsr; Windows-1252, any line ends).
//
// Loading never writes. A problem (missing file, unbalanced Begin/End, truncated header,
// binary data) adds a LoadMessage naming the file and line to VBE::loadMessages; the
// component is left out and the rest of the project loads; its project-file line is kept.
// Saving writes only changed files, each whole (temporary file, then rename), and keeps
// every line it did not change.
#include <vbide/vbe.h>

#include <QString>

#include <optional>

namespace vbide {

// Deeper nesting of controls in a designer block is refused: no real form
// comes near it, and the designer's own walks recurse per level.
inline constexpr int kMaxControlNesting = 1000;

// Opens a .vbp or .vbg into vbe (added to its projects). Returns false when nothing could be
// loaded; the reason is in vbe.loadMessages.
bool loadProjectOrGroup(VBE &vbe, const QString &path);
// Loads one project file; nullptr when it cannot be read at all.
VBProject *loadProject(VBE &vbe, const QString &path);
// Reads one component file into a new component of `components` (not appended).
std::unique_ptr<VBComponent> loadComponent(VBComponents &components, const QString &path,
                                           ComponentType typeHint, QList<LoadMessage> &messages);

// Reads a file the project names, at most vb::kMaxReadSize bytes of a regular
// file. A failure adds a message at (file, line) in the user's words and gives
// nothing; `shown` is the name the project file used.
std::optional<QByteArray> readNamedFile(const QString &path, const QString &shown, const QString &file,
                                        int line, QList<LoadMessage> &messages);
// A component from the bytes of its file (path: where they came from).
std::unique_ptr<VBComponent> componentFromBytes(VBComponents &components, const QString &path,
                                                const QByteArray &bytes, ComponentType typeHint,
                                                QList<LoadMessage> &messages);
// Parses component file text (as read, decoded) into a new component.
std::unique_ptr<VBComponent> componentFromText(VBComponents &components, const QString &text,
                                               ComponentType typeHint, QList<LoadMessage> &messages,
                                               const QString &fileName = {});
// The project-file key of a component kind ("Module", "Form", ...).
QString projectFileKey(ComponentType type);
// Adds the project-file line of a new component.
void addProjectLine(VBProject &project, VBComponent *component);

// The bytes of a component's file / a project's file as the model now has them.
QByteArray componentFileBytes(const VBComponent &component);
QByteArray projectFileBytes(const VBProject &project);

// Writes changed files (all files with rewriteAll). Raises the run-time error of a failed
// write (75/76); files already written stay written.
void saveProject(VBProject &project, bool rewriteAll = false);
// Writes the project's files below folder, keeping their paths relative to the project
// file's folder (files outside it go to the folder itself).
void saveProjectCopy(VBProject &project, const QString &folder, bool rewriteAll);

} // namespace vbide
