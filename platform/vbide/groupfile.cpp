#include "groupfile.h"

#include "projectfiles.h"
#include "vbproject.h"

#include <runtime/atomicwrite.h>
#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/vberror.h>

#include <QFileInfo>

namespace vbide {

void GroupFile::projectRemoved(const VBProject &project)
{
    for (size_t i = 0; i < projectOf.size(); ++i) {
        if (projectOf[i] != &project)
            continue;
        projectOf[i] = nullptr;
        dropped[i] = true;
    }
    removed << project.Name();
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

} // namespace

QByteArray groupFileBytes(const VBProjects &projects)
{
    const GroupFile &group = projects.group;
    const VBProject *startup = newStartup(projects);
    QString text;
    for (size_t i = 0; i < group.lines.size(); ++i) {
        if (group.dropped[i])
            continue;
        const RawLine line = lineWritten(group, i, startup);
        text += line.text;
        text += lineEndText(line.eol);
    }
    return vb::encode1252(text);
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
    vb::FileBatch batch;
    batch.stage(vb::resolvePath(path), groupFileBytes(projects));
    const std::vector<vb::FileStamp> stamps = batch.commit();
    // The file now is what the session holds.
    const VBProject *startup = newStartup(projects);
    GroupFile written;
    written.stamp = stamps.empty() ? std::nullopt : std::optional(stamps.front());
    for (size_t i = 0; i < group.lines.size(); ++i) {
        if (group.dropped[i])
            continue;
        written.lines.push_back(lineWritten(group, i, startup));
        written.projectOf.push_back(group.projectOf[i]);
        written.dropped.push_back(false);
    }
    group = std::move(written);
    return path;
}

} // namespace vbide
