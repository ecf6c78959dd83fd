#include "projectnames.h"

#include "vbproject.h"

#include <QDir>
#include <QFileInfo>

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

// The path a text gives, made full and clean; "" when it names no path.
QString pathOf(const QString &text)
{
    if (!text.contains(u'/'))
        return {};
    return QDir::cleanPath(QFileInfo(text).absoluteFilePath());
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
    const QString path = pathOf(text);
    for (int i = 1; i <= projects.Count(); ++i) {
        VBProject *p = projects.Item(i);
        const bool named = path.isEmpty() ? sameName(p->Name(), text) || sameName(fileNameOf(*p), text)
                                          : sameFile(p->FileName(), path);
        if (named)
            found.push_back(p);
    }
    return found;
}

} // namespace vbide
