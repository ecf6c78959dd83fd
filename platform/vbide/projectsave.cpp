// Saving projects as one whole: every file is planned, compared with what is on disk, and
// written beside its target before the first one replaces its original.
#include "codemodule.h"
#include "companion.h"
#include "designer.h"
#include "projectfiles.h"
#include "projectfolders.h"
#include "vbproject.h"

#include <runtime/atomicwrite.h>
#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace vbide {
namespace {

// A path as a key that equals every spelling of the same file on a Windows disk.
QString fileKey(const QString &path) { return QDir::cleanPath(path).toCaseFolded(); }

// The files a project already has a claim on: each one a line of its file names and each
// component's file.
QSet<QString> claimedFiles(VBProject &project, const QString &folder)
{
    QSet<QString> claimed;
    for (const ProjectLine &line : project.lines) {
        if (const QString written = componentLinePath(line.key, line.raw.text); !written.isEmpty())
            claimed.insert(fileKey(namedFilePath(folder, written)));
    }
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        if (const QString &file = project.VBComponents().Item(i)->fileName; !file.isEmpty())
            claimed.insert(fileKey(file));
    }
    return claimed;
}

// The file of a component saved for the first time: its name and its kind's extension, or
// the name with 1, 2, ... after it when a file of that name (in any case) is in the folder
// or claimed by the project, so that no file of the user's is written over. A designer's
// name also leaves a stray binary companion (.frx, ...) of that name alone.
QString newComponentFile(const QString &folder, const VBComponent &c, FolderIndex &files, QSet<QString> &claimed)
{
    const QString ext = fileExtension(c.Type());
    for (int n = 0;; ++n) {
        const QString name = c.Name() + (n == 0 ? QString() : QString::number(n)) + ext;
        const QString path = vb::joinPath(folder, name);
        if (files.find(folder, name).isEmpty() && companionFileOf(path, files).isEmpty()
            && !claimed.contains(fileKey(path))) {
            claimed.insert(fileKey(path));
            return path;
        }
    }
}

// What a save writes for one component.
struct ComponentSave {
    VBComponent *component = nullptr;
    QString file; // the file it has, or the new one it gets
    std::optional<CompanionWrite> companion;
};

struct ProjectSave {
    VBProject *project = nullptr;
    std::vector<ComponentSave> components;
    bool projectFile = false;
};

// A save never makes a project's folder or file anew: a project whose folder was deleted
// would come back holding only the files that changed.
void checkProjectPlace(const VBProject &project)
{
    if (project.FileName().isEmpty())
        vb::raiseError(75, QStringLiteral("the project has no file name yet"));
    const QString folder = QFileInfo(project.FileName()).absolutePath();
    if (!QFileInfo(folder).isDir())
        vb::raiseError(76, QStringLiteral("the project's folder \"%1\" no longer exists").arg(folder));
    if (project.fileStamp && !QFileInfo::exists(project.FileName()))
        vb::raiseError(53, QStringLiteral("the project file \"%1\" no longer exists").arg(project.FileName()));
}

// A companion is written only inside the project's folders, never through a link out of them.
void checkCompanionTarget(const std::optional<CompanionWrite> &companion, ProjectFolders &folders)
{
    if (!companion)
        return;
    if (const QString out = folders.linkLeadingOut(companion->target); !out.isEmpty())
        vb::raiseError(75, QStringLiteral("cannot write \"%1\" (%2)").arg(companion->target, linkLeadingOutReason(out)));
}

ProjectSave planProject(VBProject &project, bool rewriteAll)
{
    checkProjectPlace(project);
    ProjectSave plan{&project, {}, rewriteAll || project.isDirty()};
    const QString folder = vb::folderPart(project.FileName());
    FolderIndex files;
    ProjectFolders folders(&project);
    std::optional<QSet<QString>> claimed;
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        VBComponent *c = project.VBComponents().Item(i);
        if (!savesComponentFile(*c, rewriteAll))
            continue;
        QString file = c->fileName;
        if (file.isEmpty()) {
            if (!claimed)
                claimed = claimedFiles(project, folder);
            file = newComponentFile(folder, *c, files, *claimed);
            plan.projectFile = true;
        }
        plan.components.push_back({c, file, companionWrite(*c, file)});
        checkCompanionTarget(plan.components.back().companion, folders);
    }
    return plan;
}

// Adds the path (with "(deleted)" when it is gone) when the file is no longer as this
// session last read or wrote it.
void noteChanged(const QString &path, const std::optional<vb::FileStamp> &had, QStringList &changed)
{
    if (!had || !vb::changedSince(path, *had))
        return;
    changed << (QFileInfo::exists(path) ? path : path + QStringLiteral(" (deleted)"));
}

QStringList changedElsewhere(const std::vector<ProjectSave> &plans)
{
    QStringList changed;
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components) {
            const VBComponent &c = *s.component;
            if (s.companion && s.companion->target == c.companionFile)
                noteChanged(s.companion->target, c.companion.stamp, changed);
            if (s.file == c.fileName)
                noteChanged(s.file, c.fileStamp, changed);
        }
        if (plan.projectFile)
            noteChanged(plan.project->FileName(), plan.project->fileStamp, changed);
    }
    return changed;
}

// What a save changes in the session before its files are on disk, put back when it
// fails: a new component's file name and project line, a companion's place and bytes
// and the designer lines that refer to it.
class SessionUndo {
public:
    void keep(VBProject &project)
    {
        std::vector<bool> changed;
        for (const ProjectLine &line : project.lines)
            changed.push_back(line.changed);
        m_projects.push_back({&project, std::move(changed)});
    }
    void keep(VBComponent &c, bool withDesignerLines)
    {
        ComponentState state{&c, c.fileName, c.companionFile, c.companionSource, c.companion, {}};
        if (withDesignerLines)
            state.lines = designerLines(c);
        m_components.push_back(std::move(state));
    }
    void restore()
    {
        for (ComponentState &s : m_components) {
            s.component->fileName = s.fileName;
            s.component->companionFile = s.companionFile;
            s.component->companionSource = s.companionSource;
            s.component->companion = s.companion;
            for (ItemText &text : s.lines) {
                text.item->raw = text.raw;
                text.item->value = text.value;
                text.item->changed = text.changed;
                text.item->blockLines = text.blockLines;
            }
        }
        for (const ProjectState &s : m_projects) {
            for (size_t i = 0; i < s.changed.size() && i < s.project->lines.size(); ++i)
                s.project->lines[i].changed = s.changed[i];
        }
    }

private:
    struct ItemText {
        DesignerItem *item;
        RawLine raw;
        QString value;
        bool changed;
        std::vector<RawLine> blockLines;
    };
    struct ComponentState {
        VBComponent *component;
        QString fileName;
        QString companionFile;
        QString companionSource;
        CompanionState companion;
        std::vector<ItemText> lines;
    };
    struct ProjectState {
        VBProject *project;
        std::vector<bool> changed;
    };

    static std::vector<ItemText> designerLines(VBComponent &c)
    {
        std::vector<ItemText> lines;
        for (VBControl *control : designerObjects(c)) {
            for (DesignerItem &item : control->items) {
                if (item.kind != DesignerItem::Kind::Control)
                    lines.push_back({&item, item.raw, item.value, item.changed, item.blockLines});
            }
        }
        return lines;
    }

    std::vector<ComponentState> m_components;
    std::vector<ProjectState> m_projects;
};

// Where the stamp of each staged file goes once it is written.
using StampSlot = std::optional<vb::FileStamp> *;

// Stages the component's companion (first: the component's references follow it) and file.
void stageComponent(VBComponent &c, const std::optional<CompanionWrite> &companion, const QString &file,
                    vb::FileBatch &batch, std::vector<StampSlot> &stampSlots)
{
    if (companion) {
        batch.stage(companion->target, companion->bytes);
        applyCompanionWrite(c, *companion);
        stampSlots.push_back(&c.companion.stamp);
    }
    batch.stage(file, componentFileBytes(c));
    stampSlots.push_back(&c.fileStamp);
}

void stageProject(ProjectSave &plan, vb::FileBatch &batch, std::vector<StampSlot> &stampSlots, SessionUndo &undo)
{
    VBProject &project = *plan.project;
    batch.recordBeside(project.FileName()); // where the next open of the project looks
    undo.keep(project);
    for (ComponentSave &s : plan.components) {
        VBComponent &c = *s.component;
        undo.keep(c, s.companion.has_value());
        if (c.fileName.isEmpty()) {
            c.fileName = s.file;
            project.markComponentLineChanged(&c);
        }
        stageComponent(c, s.companion, s.file, batch, stampSlots);
    }
    if (plan.projectFile) {
        batch.stage(project.FileName(), projectFileBytes(project));
        stampSlots.push_back(&project.fileStamp);
    }
}

// Puts the staged files in their originals' places and gives each its stamp. A failure
// puts the session back; a file that holds its new bytes all the same (an original that
// could not be put back) keeps the stamp it was written with, so that no later save takes
// the project's own write for another program's.
void commit(vb::FileBatch &batch, const std::vector<StampSlot> &stampSlots, SessionUndo &undo)
{
    std::vector<vb::FileStamp> stamps;
    try {
        stamps = batch.commit();
    } catch (const vb::VbError &e) {
        undo.restore();
        const std::vector<std::optional<vb::FileStamp>> written = batch.written();
        for (size_t i = 0; i < stampSlots.size() && i < written.size(); ++i) {
            if (written[i])
                *stampSlots[i] = written[i];
        }
        vb::raiseError(e.number(), (batch.untouched() ? QStringLiteral("Nothing was saved: ") : QStringLiteral("Saved only in part: "))
                                       + e.description());
    }
    for (size_t i = 0; i < stampSlots.size() && i < stamps.size(); ++i)
        *stampSlots[i] = stamps[i];
}

// The session takes the text its file now holds: characters Windows-1252 has no byte for
// were written as "?".
void takeWrittenText(VBComponent &c)
{
    auto written = [](const QString &text) { return vb::decode1252(vb::encode1252(text)); };
    if (CodeModule *code = c.CodeModule()) {
        QString line;
        for (int i = 0; i < code->CountOfLines(); ++i) {
            code->textInto(size_t(i), line);
            if (!vb::fits1252(line))
                code->ReplaceLine(i + 1, written(line));
        }
    }
    for (VBControl *control : designerObjects(c)) {
        for (DesignerItem &item : control->items) {
            if (item.kind == DesignerItem::Kind::Property && !vb::fits1252(item.value)) {
                item.value = written(item.value);
                item.raw.text = written(item.raw.text);
            }
        }
    }
}

} // namespace

SaveResult saveProjects(const std::vector<VBProject *> &projects, const SaveOptions &options)
{
    SaveResult result;
    std::vector<ProjectSave> plans;
    SessionUndo undo;
    vb::FileBatch batch(options.writeCalls);
    std::vector<StampSlot> stampSlots;
    try {
        for (VBProject *project : projects)
            plans.push_back(planProject(*project, options.rewriteAll));
        if (const QStringList changed = changedElsewhere(plans); !changed.isEmpty()) {
            if (!options.overwriteChanged)
                vb::raiseError(75, QStringLiteral("changed on disk since they were read or saved: %1")
                                       .arg(changed.join(QLatin1String(", "))));
            if (!options.overwriteChanged(changed)) {
                result.cancelled = true;
                return result;
            }
        }
        for (ProjectSave &plan : plans)
            stageProject(plan, batch, stampSlots, undo);
    } catch (const vb::VbError &e) {
        undo.restore();
        vb::raiseError(e.number(), QStringLiteral("Nothing was saved: ") + e.description());
    }
    commit(batch, stampSlots, undo);
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components) {
            takeWrittenText(*s.component);
            s.component->setDirty(false);
            result.written << s.file;
        }
        if (plan.projectFile) {
            markProjectFileWritten(*plan.project);
            result.written << plan.project->FileName();
        }
    }
    return result;
}

void saveProject(VBProject &project, bool rewriteAll)
{
    SaveOptions options;
    options.rewriteAll = rewriteAll;
    saveProjects({&project}, options);
}

// The file the add-in names is written whatever is there: it asked for that file.
void VBComponent::SaveAs(const QString &newFileName)
{
    const QString file = QFileInfo(newFileName).absoluteFilePath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    const std::optional<CompanionWrite> companion = companionWrite(*this, file);
    ProjectFolders folders(project());
    folders.addFile(file);
    checkCompanionTarget(companion, folders);
    SessionUndo undo;
    undo.keep(*this, companion.has_value());
    vb::FileBatch batch;
    std::vector<StampSlot> stampSlots;
    try {
        stageComponent(*this, companion, vb::resolvePath(file), batch, stampSlots);
    } catch (const vb::VbError &) {
        undo.restore();
        throw;
    }
    commit(batch, stampSlots, undo);
    fileName = file;
    takeWrittenText(*this);
    setDirty(false);
    if (VBProject *p = project())
        p->markComponentLineChanged(this);
}

} // namespace vbide
