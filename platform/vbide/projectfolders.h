#pragma once
// The folders a project's own files live in: the project file's and those of every file
// the project file names, each as named and where a link leads. A designer's binary
// companion (.frx, .ctx, ...) is never named by the user, so one that is a link leading
// out of these folders is neither read nor written: no wizard reads another file through
// it and no save writes into one. Files the project file names are read and written
// wherever they are.
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vbide {

class VBComponent;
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
    void addFolderOf(const QString &file, QSet<QString> &seen);

    const VBProject *m_project;
    QStringList m_added;
    std::optional<QSet<QString>> m_folders; // canonical paths
};

// Why the companion at path is not read or written, for messages: "it is a link to ...".
QString linkLeadingOutReason(const QString &target);

// Marks the companion of each component that is a link leading out of the project's
// folders as neither read nor written, with a message naming the link.
void refuseCompanionsLeadingOut(VBProject &project, QList<LoadMessage> &messages);
// The same for one component of the project.
void refuseCompanionLeadingOut(VBComponent &component, ProjectFolders &folders, QList<LoadMessage> &messages);

} // namespace vbide
