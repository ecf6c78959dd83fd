#include "projectfolders.h"

#include "projectfiles.h"
#include "vbcomponent.h"
#include "vbproject.h"

#include <runtime/paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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

// Whether the name may give a file that has other names too: a link, or a file with
// more than one hard link.
bool mayHaveOtherNames(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISLNK(info.st_mode) || info.st_nlink > 1;
}

QString leadsOut(const QString &target)
{
    return QStringLiteral("is a link to \"%1\", outside the project's folders").arg(target);
}

} // namespace

ProjectFolders::ProjectFolders(const VBProject *project) : m_project(project) {}

void ProjectFolders::addFile(const QString &file)
{
    m_added << file;
    m_folders.reset();
}

void ProjectFolders::addFolderOf(const QString &file, QSet<QString> &seen, bool followLink)
{
    const QFileInfo info(file);
    if (const QString folder = info.absolutePath(); !seen.contains(folder)) {
        seen.insert(folder);
        if (const QString canonical = canonicalFolder(folder); !canonical.isEmpty())
            m_folders->insert(canonical);
    }
    // A named file that is a link brings the folder it leads to.
    if (followLink && info.isSymLink() && info.exists())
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
    addFolderOf(projectFile, seen, linkLeadsTo(projectFile) == m_project->fileLink);
    const QString folder = vb::folderPart(projectFile);
    for (const ProjectLine &line : m_project->lines) {
        if (const VBComponent *c = line.component; c && !c->fileName.isEmpty())
            addFolderOf(c->fileName, seen, linkLeadsTo(c->fileName) == c->fileLink);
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

QString fileIdentity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return QStringLiteral("%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
    const QFileInfo name(path);
    if (name.isSymLink())
        return linkTarget(name);
    const QString folder = canonicalFolder(name.absolutePath());
    return folder.isEmpty() ? QDir::cleanPath(name.absoluteFilePath()) : folder + u'/' + name.fileName();
}

QString linkLeadsTo(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? linkTarget(info) : QString();
}

bool sameFileAsRead(const QString &path, const std::optional<vb::FileStamp> &had)
{
    if (!had || !had->exists)
        return true;
    const vb::FileStamp now = vb::fileStampOf(path);
    return !now.exists || (now.device == had->device && now.inode == had->inode);
}

NamedFiles::NamedFiles(VBE *vbe, const VBProject *project) : m_vbe(vbe), m_project(project) {}

void NamedFiles::add(const QString &path, const VBProject *project, VBComponent *component,
                     const std::optional<vb::FileStamp> *stamp)
{
    m_names->insert(fileIdentity(path), {path, project, component, stamp});
}

void NamedFiles::addProject(const VBProject &project)
{
    if (project.FileName().isEmpty())
        return;
    add(project.FileName(), &project, nullptr, &project.fileStamp);
    const QString folder = vb::folderPart(project.FileName());
    for (const ProjectLine &line : project.lines) {
        if (line.component && !line.component->fileName.isEmpty())
            add(line.component->fileName, &project, line.component, &line.component->fileStamp);
        else if (const QString written = componentLinePath(line.key, line.raw.text); !written.isEmpty())
            add(namedFilePath(folder, written), &project, nullptr, nullptr);
    }
}

void NamedFiles::list()
{
    if (m_names)
        return;
    m_names.emplace();
    bool projectListed = false;
    if (m_vbe) {
        VBProjects &projects = m_vbe->VBProjects();
        if (!projects.groupFileName.isEmpty())
            add(projects.groupFileName, nullptr, nullptr, nullptr);
        for (int i = 1; i <= projects.Count(); ++i) {
            addProject(*projects.Item(i));
            projectListed = projectListed || projects.Item(i) == m_project;
        }
    }
    if (m_project && !projectListed)
        addProject(*m_project);
}

QList<NamedFiles::Name> NamedFiles::names(const QString &identity)
{
    if (!m_names)
        list();
    return m_names->values(identity);
}

QString NamedFiles::otherFileReason(const QString &path, const VBProject *own, const std::optional<vb::FileStamp> &had)
{
    const QString self = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Two names that gave one file when each was read still name one file.
    auto sameAsHad = [&had](const Name &n) {
        const std::optional<vb::FileStamp> *stamp = n.stamp;
        return had && had->exists && stamp && *stamp && (*stamp)->exists && (*stamp)->device == had->device
               && (*stamp)->inode == had->inode;
    };
    std::optional<Name> other;
    for (const Name &n : names(fileIdentity(path))) {
        if (QDir::cleanPath(n.path) != self && !sameAsHad(n) && (!other || n.project == own))
            other = n;
    }
    if (!other)
        return {};
    const QString whose = !other->project      ? QStringLiteral("the project group's file")
                          : other->project == own ? QStringLiteral("a file the project names")
                                                  : QStringLiteral("a file the project \"%1\" names").arg(other->project->Name());
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("is a link to \"%1\", %2").arg(linkTarget(info), whose);
    return QStringLiteral("is another name of \"%1\", %2").arg(other->path, whose);
}

QString linkLeadingOutReason(const QString &target)
{
    return QStringLiteral("it ") + leadsOut(target);
}

QString refusedCompanionFile(const QString &path, ProjectFolders &folders, NamedFiles &named, const VBProject *own)
{
    if (const QString target = folders.linkLeadingOut(path); !target.isEmpty())
        return leadsOut(target);
    return mayHaveOtherNames(path) ? named.otherFileReason(path, own) : QString();
}

void refuseCompanionLeadingOut(VBComponent &component, ProjectFolders &folders, NamedFiles &named,
                               QList<LoadMessage> &messages)
{
    if (component.companionFile.isEmpty())
        return;
    const QString why = refusedCompanionFile(component.companionFile, folders, named, component.project());
    if (why.isEmpty())
        return;
    component.companion.refused = QStringLiteral("it ") + why;
    messages.append({component.fileName, 0,
                     QStringLiteral("The binary file \"%1\" %2; it is neither read nor written")
                         .arg(QFileInfo(component.companionFile).fileName(), why)});
}

void refuseCompanionsLeadingOut(VBProject &project, QList<LoadMessage> &messages)
{
    ProjectFolders folders(&project);
    NamedFiles named(project.VBE(), &project);
    for (int i = 1; i <= project.VBComponents().Count(); ++i)
        refuseCompanionLeadingOut(*project.VBComponents().Item(i), folders, named, messages);
}

} // namespace vbide
