#include "groupfile.h"

#include "projectfiles.h"
#include "projectfolders.h"
#include "vbproject.h"

#include <save/atomicwrite.h>
#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vbide {

void GroupFile::projectRemoved(const VBProject &project)
{
    if (const auto was = std::find(added.begin(), added.end(), &project); was != added.end()) {
        added.erase(was);
        for (size_t i = projectOf.size(); i-- > 0;) {
            if (projectOf[i] != &project)
                continue;
            lines.erase(lines.begin() + qsizetype(i));
            projectOf.erase(projectOf.begin() + qsizetype(i));
            dropped.erase(dropped.begin() + qsizetype(i));
        }
        return;
    }
    for (size_t i = 0; i < projectOf.size(); ++i) {
        if (projectOf[i] != &project)
            continue;
        projectOf[i] = nullptr;
        dropped[i] = true;
    }
    removed << project.Name();
}

void GroupFile::projectAdded(const VBProject &project, const QString &groupFileName)
{
    const QString folder = vb::folderPart(groupFileName);
    const QString identity = fileIdentity(project.FileName());
    size_t after = 0; // the line the new one follows: the last project line, else the last line
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString named = groupLinePath(lines[i].text);
        if (named.isEmpty())
            continue;
        after = i + 1;
        if (dropped[i])
            continue;
        if ((projectOf[i] && fileIdentity(projectOf[i]->FileName()) == identity)
            || (!named.contains(QChar(0)) && fileIdentity(namedFilePath(folder, named)) == identity))
            return;
    }
    if (after == 0)
        after = lines.size();
    QString relative = QDir(folder).relativeFilePath(QDir::cleanPath(project.FileName()));
    relative.replace(u'/', u'\\');
    lines.insert(lines.begin() + qsizetype(after), RawLine{QLatin1String("Project=") + relative, LineEnd::CrLf});
    projectOf.insert(projectOf.begin() + qsizetype(after), &project);
    dropped.insert(dropped.begin() + qsizetype(after), false);
    added.push_back(&project);
}

QStringList GroupFile::addedNames() const
{
    QStringList names;
    for (const VBProject *project : added)
        names << project->Name();
    return names;
}

namespace {

// "StartupProject=ProjB\ProjB.vbp" for "Project=ProjB\ProjB.vbp", the rest of the line kept.
QString startupLine(const QString &text)
{
    return QLatin1String("StartupProject") + text.mid(text.indexOf(u'='));
}

// The project to name startup: when the startup project's line went and no other names
// one, the project the IDE starts now (the first one left).
const VBProject *newStartup(const VBProjects &projects)
{
    const GroupFile &group = projects.group;
    bool startupRemoved = false;
    for (size_t i = 0; i < group.lines.size(); ++i) {
        if (!isStartupLine(group.lines[i].text))
            continue;
        if (!group.dropped[i])
            return nullptr;
        startupRemoved = true;
    }
    return startupRemoved ? projects.StartProject() : nullptr;
}

// The line as the file gets it.
RawLine lineWritten(const GroupFile &group, size_t i, const VBProject *startup)
{
    RawLine line = group.lines[i];
    if (startup && group.projectOf[i] == startup)
        line.text = startupLine(line.text);
    return line;
}

struct WrittenLine {
    RawLine line;
    const VBProject *project;
};

// The lines the file gets, each with the project it names. A line followed by another
// ends, as the file's last line may not have (a project added after it).
std::vector<WrittenLine> linesWritten(const VBProjects &projects)
{
    const GroupFile &group = projects.group;
    const VBProject *startup = newStartup(projects);
    std::vector<WrittenLine> written;
    for (size_t i = 0; i < group.lines.size(); ++i) {
        if (group.dropped[i])
            continue;
        if (!written.empty())
            written.back().line.eol = lineEndOr(written.back().line.eol, LineEnd::CrLf);
        written.push_back({lineWritten(group, i, startup), group.projectOf[i]});
    }
    return written;
}

QString textOf(const std::vector<WrittenLine> &lines)
{
    QString text;
    for (const WrittenLine &written : lines) {
        text += written.line.text;
        text += lineEndText(written.line.eol);
    }
    return text;
}

} // namespace

QByteArray groupFileBytes(const VBProjects &projects)
{
    return vb::encode1252(textOf(linesWritten(projects)));
}

QString groupChangedOnDisk(const VBProjects &projects)
{
    const QString &path = projects.groupFileName;
    if (path.isEmpty() || !projects.group.changed() || !projects.group.stamp
        || !vb::changedSince(path, *projects.group.stamp))
        return {};
    return QFileInfo::exists(path) ? path : path + QStringLiteral(" (deleted)");
}

QString saveGroupFile(VBProjects &projects)
{
    GroupFile &group = projects.group;
    const QString path = projects.groupFileName;
    if (path.isEmpty() || !group.changed())
        return {};
    // A group of no project would open nothing: the file keeps the projects it names.
    if (projects.Count() == 0)
        vb::raiseError(75, QStringLiteral("%1: every project of the group was removed (%2), and a group "
                                          "file names at least one project; the file is left as it was")
                               .arg(QDir::toNativeSeparators(path), group.removed.join(QLatin1String(", "))));
    const std::vector<WrittenLine> lines = linesWritten(projects);
    const QString text = textOf(lines);
    // A project path the file's code page cannot hold would name another file.
    if (!vb::fits1252(text))
        vb::raiseError(75, QStringLiteral("%1: a project's path holds characters the group file cannot hold (Windows-1252)")
                               .arg(QDir::toNativeSeparators(path)));
    vb::FileBatch batch;
    batch.stage(vb::resolvePath(path), vb::encode1252(text));
    const std::vector<vb::FileStamp> stamps = batch.commit();
    // The file now is what the session holds.
    GroupFile written;
    written.stamp = stamps.empty() ? std::nullopt : std::optional(stamps.front());
    for (const WrittenLine &line : lines) {
        written.lines.push_back(line.line);
        written.projectOf.push_back(line.project);
        written.dropped.push_back(false);
    }
    group = std::move(written);
    vb::sayAfterwards(batch, path);
    return path;
}

} // namespace vbide
