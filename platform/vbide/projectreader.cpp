// Reading project files (.vbp) and project groups (.vbg).
#include "filelines.h"
#include "projectfiles.h"
#include "projectfolders.h"

#include <runtime/paths.h>
#include <runtime/textcodec.h>

#include <QFileInfo>

namespace vbide {
namespace {

struct ComponentKey {
    const char *key;
    ComponentType type;
    bool named; // "Key=Name; path"
};

constexpr ComponentKey kComponentKeys[] = {
    {"Form", ComponentType::VBForm, false},
    {"Module", ComponentType::StdModule, true},
    {"Class", ComponentType::ClassModule, true},
    {"UserControl", ComponentType::UserControl, false},
    {"PropertyPage", ComponentType::PropPage, false},
    {"UserDocument", ComponentType::DocObject, false},
    {"Designer", ComponentType::ActiveXDesigner, false},
    {"ResFile32", ComponentType::ResFile, false},
    {"RelatedDoc", ComponentType::RelatedDocument, false},
};

const ComponentKey *componentKey(const QString &key)
{
    for (const ComponentKey &k : kComponentKeys) {
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

// The file a project line names, resolved against the project's folder.
QString componentPath(const QString &folder, const QString &relative)
{
    const QString path = vb::isFullPath(relative) ? relative : vb::joinPath(folder, relative);
    return vb::resolvePath(path);
}

// The path as a component line writes it: after "Name;" for modules and
// classes, without quotes.
QString pathOfValue(const ComponentKey &key, const QString &value)
{
    QString file = value;
    if (key.named) {
        const qsizetype semi = value.indexOf(u';');
        file = semi < 0 ? value : value.mid(semi + 1);
    }
    return unquoted(file.trimmed());
}

void loadComponentLine(VBE &vbe, VBProject &project, ProjectLine &line, const ComponentKey &key,
                       const QString &value, int lineNumber, FolderIndex &folders)
{
    const QString folder = vb::folderPart(project.FileName());
    const QString file = pathOfValue(key, value);
    const QString path = componentPath(folder, file);
    const std::optional<vb::FileRead> read = readNamedFile(path, file, project.FileName(), lineNumber, vbe.loadMessages);
    if (!read)
        return;
    auto component = componentFromBytes(project.VBComponents(), path, read->bytes, key.type, vbe.loadMessages, folders);
    if (!component)
        return;
    component->fileStamp = read->stamp;
    component->fileLink = linkLeadsTo(path);
    if (project.VBComponents().find(component->Name())) {
        vbe.loadMessages.append({project.FileName(), lineNumber,
                                 QStringLiteral("The name '%1' is already in use").arg(component->Name())});
        return;
    }
    line.component = component.get();
    project.VBComponents().append(std::move(component));
}

} // namespace

QString componentLinePath(const QString &key, const QString &text)
{
    const ComponentKey *k = componentKey(key);
    const qsizetype eq = text.indexOf(u'=');
    return k && eq > 0 ? pathOfValue(*k, text.mid(eq + 1)) : QString();
}

QString groupLinePath(const QString &text)
{
    const qsizetype eq = text.indexOf(u'=');
    const QString key = text.left(eq).trimmed();
    if (eq <= 0 || (key.compare(QLatin1String("Project"), Qt::CaseInsensitive) != 0 && !isStartupLine(text)))
        return {};
    return unquoted(text.mid(eq + 1));
}

bool isStartupLine(const QString &text)
{
    const qsizetype eq = text.indexOf(u'=');
    return eq > 0 && text.left(eq).trimmed().compare(QLatin1String("StartupProject"), Qt::CaseInsensitive) == 0;
}

QString namedFilePath(const QString &folder, const QString &relative)
{
    return componentPath(folder, relative);
}

QString notesFileOf(const QString &projectFile)
{
    if (projectFile.size() <= 4 || !projectFile.endsWith(QLatin1String(".vbp"), Qt::CaseInsensitive))
        return {};
    return projectFile.chopped(4) + QLatin1String(".tvd");
}

VBProject *loadProject(VBE &vbe, const QString &path)
{
    FolderIndex folders;
    return loadProject(vbe, path, folders);
}

VBProject *loadProject(VBE &vbe, const QString &path, FolderIndex &folders)
{
    vbe.loadMessages += cutOffSaves(path);
    const std::optional<vb::FileRead> read = readNamedFile(path, path, path, 0, vbe.loadMessages);
    if (!read)
        return nullptr;
    const QByteArray &bytes = read->bytes;
    if (bytes.contains(char(kBinaryMark))) {
        vbe.loadMessages.append({path, 1, QStringLiteral("The file is not a project file (binary data)")});
        return nullptr;
    }
    auto project = std::make_unique<VBProject>(&vbe);
    project->setFileName(QFileInfo(path).absoluteFilePath());
    project->fileStamp = read->stamp;
    project->fileLink = linkLeadsTo(path);
    const FileLines raw(vb::decode1252(bytes));
    if (!raw.empty() && raw.eol(0) != LineEnd::None)
        project->eol = raw.eol(0);
    bool inSection = false;
    bool sawType = false;
    project->lines.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        ProjectLine line;
        line.raw = raw.raw(i);
        const QString text = line.raw.text;
        const qsizetype eq = text.indexOf(u'=');
        if (text.startsWith(u'['))
            inSection = true;
        else if (eq > 0 && !inSection)
            line.key = text.left(eq).trimmed();
        project->lines.push_back(std::move(line));
        ProjectLine &added = project->lines.back();
        const QString value = eq > 0 ? text.mid(eq + 1) : QString();
        if (added.key.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            sawType = true;
        else if (added.key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && project->Name().isEmpty())
            project->setName(unquoted(value)); // the first Name line holds; later ones stay as they are
        else if (const ComponentKey *key = componentKey(added.key))
            loadComponentLine(vbe, *project, added, *key, value, int(i) + 1, folders);
    }
    if (!sawType) {
        vbe.loadMessages.append({path, 0, QStringLiteral("The file is not a project file (no Type= line)")});
        return nullptr;
    }
    if (project->Name().isEmpty())
        project->setName(QFileInfo(path).completeBaseName());
    refuseCompanionsLeadingOut(*project, vbe.loadMessages);
    project->setDirty(false);
    VBProject *p = project.get();
    vbe.VBProjects().append(std::move(project));
    return p;
}

bool loadProjectOrGroup(VBE &vbe, const QString &path)
{
    const QString resolved = vb::resolvePath(path);
    if (QFileInfo(resolved).isDir()) {
        vbe.loadMessages.append({resolved, 0, QStringLiteral("This is a folder, not a project (.vbp) or group (.vbg) file")});
        return false;
    }
    if (QFileInfo(resolved).suffix().compare(QLatin1String("vbg"), Qt::CaseInsensitive) != 0)
        return loadProject(vbe, resolved) != nullptr;
    const std::optional<vb::FileRead> read = readNamedFile(resolved, resolved, resolved, 0, vbe.loadMessages);
    if (!read)
        return false;
    const FileLines lines(vb::decode1252(read->bytes));
    if (lines.empty() || !lines.view(0).startsWith(QLatin1String("VBGROUP"), Qt::CaseInsensitive)) {
        vbe.loadMessages.append({resolved, 1, QStringLiteral("The file is not a project group (no VBGROUP line)")});
        return false;
    }
    vbe.VBProjects().groupFileName = QFileInfo(resolved).absoluteFilePath();
    GroupFile &group = vbe.VBProjects().group;
    group = {};
    group.stamp = read->stamp;
    for (size_t i = 0; i < lines.size(); ++i)
        group.lines.push_back(lines.raw(i));
    group.projectOf.assign(lines.size(), nullptr);
    group.dropped.assign(lines.size(), false);
    const qsizetype messagesBefore = vbe.loadMessages.size();
    bool any = false;
    VBProject *startup = nullptr;
    FolderIndex folders;
    for (size_t i = 1; i < lines.size(); ++i) {
        const QString text = lines.text(i);
        const QString named = groupLinePath(text);
        if (named.isEmpty())
            continue;
        const QString projectPath = componentPath(vb::folderPart(resolved), named);
        // A name holding Chr(0) names no file (and is not handed to Qt).
        if (projectPath.contains(QChar(0)) || !QFileInfo::exists(projectPath)) {
            vbe.loadMessages.append({resolved, int(i) + 1, QStringLiteral("File not found: '%1'").arg(named)});
            continue;
        }
        VBProject *project = loadProject(vbe, projectPath, folders);
        group.projectOf[i] = project;
        if (project && isStartupLine(text) && !startup)
            startup = project;
        any = project != nullptr || any;
    }
    if (!any && vbe.loadMessages.size() == messagesBefore)
        vbe.loadMessages.append({resolved, 0, QStringLiteral("The project group names no project")});
    // The projects keep the file's order; the startup one, wherever it stands, is active.
    if (startup) {
        vbe.VBProjects().setStartProject(startup);
        vbe.setActiveVBProject(startup);
    }
    return any;
}

} // namespace vbide
