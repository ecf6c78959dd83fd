#include "projectnames.h"

#include "vbcomponent.h"
#include "vbproject.h"

#include <runtime/paths.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace vbide {

namespace {

QString fileNameOf(const VBProject &project)
{
    return QFileInfo(project.FileName()).fileName();
}

bool sameName(const QString &a, const QString &b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool namesPath(const QString &text)
{
    return text.contains(u'/') || text.contains(u'\\');
}

// The files a text with a folder may name, full and clean, either separator:
// from the working folder, and a relative one also from the group file's
// folder (as the group file names its projects). Each part of a path is found
// in any case, as the project's own files are.
QStringList pathsOf(const VBProjects &projects, const QString &text)
{
    const QString path = vb::nativeSeparators(text);
    QStringList paths{QDir::cleanPath(vb::resolvePath(QFileInfo(path).absoluteFilePath()))};
    if (!vb::isFullPath(path) && !projects.groupFileName.isEmpty())
        paths << QDir::cleanPath(vb::resolvePath(vb::joinPath(vb::folderPart(projects.groupFileName), path)));
    paths.removeDuplicates();
    return paths;
}

// Whether two project files are one: the same path, or the same file by
// another name (a link).
bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (QDir::cleanPath(a) == QDir::cleanPath(b))
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The project's file and its components' files (binary companions too), clean.
QStringList projectFiles(VBProject &project)
{
    QStringList files;
    const auto add = [&files](const QString &file) {
        if (!file.isEmpty())
            files << QDir::cleanPath(file);
    };
    add(project.FileName());
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        const VBComponent &c = *project.VBComponents().Item(i);
        add(c.FileNames(1));
        add(c.companionFile);
    }
    return files;
}

} // namespace

QString projectKey(const VBProject &project)
{
    return project.FileName().isEmpty() ? project.Name() : QDir::cleanPath(project.FileName());
}

VBProject *projectOfKey(const VBProjects &projects, const QString &key)
{
    if (key.isEmpty())
        return nullptr;
    for (int i = 1; i <= projects.Count(); ++i)
        if (projects.Item(i)->FileName() == key || QDir::cleanPath(projects.Item(i)->FileName()) == key)
            return projects.Item(i);
    // A key with a folder names a file: a project of that name from another
    // file is not the one remembered.
    if (key.contains(u'/'))
        return nullptr;
    for (int i = 1; i <= projects.Count(); ++i)
        if (sameName(projects.Item(i)->Name(), key))
            return projects.Item(i);
    return nullptr;
}

bool projectNameClashes(const VBProjects &projects, const VBProject &project)
{
    for (int i = 1; i <= projects.Count(); ++i) {
        const VBProject *other = projects.Item(i);
        if (other != &project && sameName(other->Name(), project.Name()))
            return true;
    }
    return false;
}

QString distinctProjectName(const VBProjects &projects, const VBProject &project)
{
    if (!projectNameClashes(projects, project) || project.FileName().isEmpty())
        return project.Name();
    const QString file = fileNameOf(project);
    for (int i = 1; i <= projects.Count(); ++i) {
        const VBProject *other = projects.Item(i);
        if (other != &project && sameName(fileNameOf(*other), file))
            return QDir::cleanPath(project.FileName());
    }
    return file;
}

std::vector<VBProject *> projectsNamed(const VBProjects &projects, const QString &text)
{
    std::vector<VBProject *> found;
    const QStringList paths = namesPath(text) ? pathsOf(projects, text) : QStringList();
    for (int i = 1; i <= projects.Count(); ++i) {
        VBProject *p = projects.Item(i);
        const bool named = paths.isEmpty()
                               ? sameName(p->Name(), text) || sameName(fileNameOf(*p), text)
                               : std::any_of(paths.cbegin(), paths.cend(),
                                             [p](const QString &path) { return sameFile(p->FileName(), path); });
        if (named)
            found.push_back(p);
    }
    return found;
}

QStringList distinctFileNames(const VBProjects &projects, const QStringList &paths)
{
    QHash<QString, QSet<QString>> filesOfName; // lower-cased file name: clean paths
    QHash<QString, const VBProject *> owners;  // clean path: the first project with it
    for (int i = 1; i <= projects.Count(); ++i) {
        VBProject &p = *projects.Item(i);
        for (const QString &file : projectFiles(p)) {
            filesOfName[vb::fileNamePart(file).toLower()].insert(file);
            if (!owners.contains(file))
                owners.insert(file, &p);
        }
    }
    QStringList shown;
    for (const QString &path : paths) {
        const QString name = vb::fileNamePart(path);
        const VBProject *owner = owners.value(QDir::cleanPath(path));
        shown << (owner && filesOfName.value(name.toLower()).size() > 1
                      ? QStringLiteral("%1 (%2)").arg(name, distinctProjectName(projects, *owner))
                      : name);
    }
    return shown;
}

} // namespace vbide
