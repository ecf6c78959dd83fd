#pragma once
// The folders a project's own files live in: the project file's and those of every file
// the project file names, each as named and where a link leads (a link that leads
// elsewhere than when its file was read counts for nothing). A designer's binary
// companion (.frx, .ctx, ...) is never named by the user, so one that is a link leading
// out of these folders, or that is another file the open projects name under a second
// name, is neither read nor written: no wizard reads another file through it and no save
// writes into one. Files the project file names are read and written wherever they are.
#include <save/filestamp.h>

#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vbide {

class VBComponent;
class VBE;
class VBProject;
struct LoadMessage;

class ProjectFolders {
public:
    // Without a project only the folders of the files added count.
    explicit ProjectFolders(const VBProject *project);
    // A file the user names (a component's new file): its folder counts too.
    void addFile(const QString &file);
    // Where a file beside one the project names leads when it is a link out of the
    // folders (even one that leads nowhere yet); "" when it is no such link. The folders
    // are listed on the first link that leaves its own folder.
    QString linkLeadingOut(const QString &path);

private:
    void list();
    void addFolderOf(const QString &file, QSet<QString> &seen, bool followLink = true);

    const VBProject *m_project;
    QStringList m_added;
    std::optional<QSet<QString>> m_folders; // canonical paths
};

// What tells one file from another: its device and inode, links followed; for a name
// with no file, the full path it leads to. Two names of one file have one identity.
QString fileIdentity(const QString &path);
// Where the link at path leads, every link on the way followed; "" when it is no link.
QString linkLeadsTo(const QString &path);
// Whether the name still gives the file that was read or written there (the same
// device and inode); true when there is nothing to compare.
bool sameFileAsRead(const QString &path, const std::optional<vb::FileStamp> &had);

// The files the open projects name: each project's file, the group file, the file of
// every component and of every component line. Listed on the first question.
class NamedFiles {
public:
    struct Name {
        QString path;
        const VBProject *project = nullptr;     // nullptr for the group file
        VBComponent *component = nullptr;       // the component read from it
        const std::optional<vb::FileStamp> *stamp = nullptr; // the file as read there
    };
    // The files of vbe's projects and of `project` (one being read, not among them yet).
    explicit NamedFiles(VBE *vbe, const VBProject *project = nullptr);
    // The names the file with this identity has.
    QList<Name> names(const QString &identity);
    // Why nothing may be written at path: it is, or leads to, another file named here
    // ("is a link to \"...\", a file the project names"); "" when it is none. `own` is
    // the project path belongs to; a name that gave the file `had` describes when it was
    // read there is no other file.
    QString otherFileReason(const QString &path, const VBProject *own,
                            const std::optional<vb::FileStamp> &had = std::nullopt);

private:
    void list();
    void add(const QString &path, const VBProject *project, VBComponent *component,
             const std::optional<vb::FileStamp> *stamp);
    void addProject(const VBProject &project);

    VBE *m_vbe;
    const VBProject *m_project;
    std::optional<QMultiHash<QString, Name>> m_names; // by identity
};

// Why the companion at path is not read or written, for messages: "it is a link to ...".
QString linkLeadingOutReason(const QString &target);

// Why a designer's binary file at path is neither read nor written: a link out of the
// project's folders, or a second name of a file the projects name ("is a link to ...",
// without "it "); "" when it may be. A file with one name that is no link needs no
// look-up of the named files.
QString refusedCompanionFile(const QString &path, ProjectFolders &folders, NamedFiles &named, const VBProject *own);

// Marks the companion of each component that is a link leading out of the project's
// folders, or another file the projects name, as neither read nor written, with a
// message naming the link.
void refuseCompanionsLeadingOut(VBProject &project, QList<LoadMessage> &messages);
// The same for one component of the project.
void refuseCompanionLeadingOut(VBComponent &component, ProjectFolders &folders, NamedFiles &named,
                               QList<LoadMessage> &messages);

} // namespace vbide
