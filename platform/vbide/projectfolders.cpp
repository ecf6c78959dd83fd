#include "projectfolders.h"

#include "projectfiles.h"
#include "vbcomponent.h"
#include "vbproject.h"

#include <runtime/paths.h>

#include <QFileInfo>

namespace vbide {
namespace {

QString canonicalFolder(const QString &folder) { return QFileInfo(folder).canonicalFilePath(); }

// Where a link leads, every link on the way followed; for a link that leads nowhere, the
// place it names in a folder that exists (or "" when even that folder is missing).
QString linkTarget(const QFileInfo &link)
{
    if (const QString resolved = link.canonicalFilePath(); !resolved.isEmpty())
        return resolved;
    const QFileInfo named(link.symLinkTarget());
    const QString folder = canonicalFolder(named.absolutePath());
    return folder.isEmpty() ? named.absoluteFilePath() : folder + u'/' + named.fileName();
}

} // namespace

ProjectFolders::ProjectFolders(const VBProject *project) : m_project(project) {}

void ProjectFolders::addFile(const QString &file)
{
    m_added << file;
    m_folders.reset();
}

void ProjectFolders::addFolderOf(const QString &file, QSet<QString> &seen)
{
    const QFileInfo info(file);
    if (const QString folder = info.absolutePath(); !seen.contains(folder)) {
        seen.insert(folder);
        if (const QString canonical = canonicalFolder(folder); !canonical.isEmpty())
            m_folders->insert(canonical);
    }
    // A named file that is a link brings the folder it leads to.
    if (info.isSymLink() && info.exists())
        m_folders->insert(QFileInfo(info.canonicalFilePath()).absolutePath());
}

void ProjectFolders::list()
{
    m_folders.emplace();
    QSet<QString> seen;
    for (const QString &file : m_added)
        addFolderOf(file, seen);
    if (!m_project || m_project->FileName().isEmpty())
        return;
    const QString projectFile = m_project->FileName();
    addFolderOf(projectFile, seen);
    const QString folder = vb::folderPart(projectFile);
    for (const ProjectLine &line : m_project->lines) {
        if (line.component && !line.component->fileName.isEmpty())
            addFolderOf(line.component->fileName, seen);
        else if (const QString written = componentLinePath(line.key, line.raw.text); !written.isEmpty())
            addFolderOf(namedFilePath(folder, written), seen);
    }
}

QString ProjectFolders::linkLeadingOut(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return {};
    const QString target = linkTarget(info);
    const QString folder = QFileInfo(target).absolutePath();
    // A link to a file in its own folder stays where the component's file is.
    if (folder == canonicalFolder(info.absolutePath()))
        return {};
    if (!m_folders)
        list();
    return m_folders->contains(folder) ? QString() : target;
}

QString linkLeadingOutReason(const QString &target)
{
    return QStringLiteral("it is a link to \"%1\", outside the project's folders").arg(target);
}

void refuseCompanionLeadingOut(VBComponent &component, ProjectFolders &folders, QList<LoadMessage> &messages)
{
    if (component.companionFile.isEmpty())
        return;
    const QString target = folders.linkLeadingOut(component.companionFile);
    if (target.isEmpty())
        return;
    component.companion.refused = linkLeadingOutReason(target);
    messages.append({component.fileName, 0,
                     QStringLiteral("The binary file \"%1\" is a link to \"%2\", outside the project's folders; "
                                    "it is neither read nor written")
                         .arg(QFileInfo(component.companionFile).fileName(), target)});
}

void refuseCompanionsLeadingOut(VBProject &project, QList<LoadMessage> &messages)
{
    ProjectFolders folders(&project);
    for (int i = 1; i <= project.VBComponents().Count(); ++i)
        refuseCompanionLeadingOut(*project.VBComponents().Item(i), folders, messages);
}

} // namespace vbide
