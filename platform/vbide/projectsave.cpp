// Saving projects as one whole: every file is planned, compared with what is on disk, and
// written beside its target before the first one replaces its original.
#include "codemodule.h"
#include "companion.h"
#include "designer.h"
#include "projectfiles.h"
#include "projectfolders.h"
#include "projectnames.h"
#include "vbe.h"
#include "vbproject.h"

#include <save/atomicwrite.h>
#include <save/filelocks.h>
#include <runtime/paths.h>
#include <save/signalhold.h>
#include <runtime/textcodec.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace vbide {
namespace {

// A path as a key that equals every spelling of the same file on a Windows disk.
QString fileKey(const QString &path) { return QDir::cleanPath(path).toCaseFolded(); }

// The files the projects of a save already have a claim on: each one a line of their
// files names and each component's file.
QSet<QString> claimedFiles(const std::vector<VBProject *> &projects)
{
    QSet<QString> claimed;
    for (VBProject *project : projects) {
        const QString folder = vb::folderPart(project->FileName());
        for (const ProjectLine &line : project->lines) {
            if (const QString written = componentLinePath(line.key, line.raw.text); !written.isEmpty())
                claimed.insert(fileKey(namedFilePath(folder, written)));
        }
        for (int i = 1; i <= project->VBComponents().Count(); ++i) {
            if (const QString &file = project->VBComponents().Item(i)->fileName; !file.isEmpty())
                claimed.insert(fileKey(file));
        }
    }
    return claimed;
}

// The file of a component saved for the first time: its name and its kind's extension, or
// the name with 1, 2, ... after it when a file of that name (in any case) is in the folder
// or claimed by a project of the save, so that no file of the user's is written over and
// two projects in one folder do not get one new file. A designer's name also leaves a
// stray binary companion (.frx, ...) of that name alone.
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

// What the planning of one save shares across its projects.
struct SaveSession {
    explicit SaveSession(const std::vector<VBProject *> &saved)
        : projects(saved), named(saved.empty() ? nullptr : saved.front()->VBE(), saved.empty() ? nullptr : saved.front())
    {
    }
    const std::vector<VBProject *> &projects;
    NamedFiles named;
    FolderIndex files;
    std::optional<QSet<QString>> claimed;
};

// What a save writes for one component.
struct ComponentSave {
    VBComponent *component = nullptr;
    QString file; // the file it has, or the new one it gets
    std::optional<CompanionWrite> companion;
    QString identity;          // of file (projectfolders.h)
    QString companionIdentity; // of the companion's target
};

ComponentSave componentSave(VBComponent &c, const QString &file, std::optional<CompanionWrite> companion)
{
    ComponentSave s{&c, file, std::move(companion), fileIdentity(file), {}};
    if (s.companion)
        s.companionIdentity = fileIdentity(s.companion->target);
    return s;
}

struct ProjectSave {
    VBProject *project = nullptr;
    std::vector<ComponentSave> components;
    bool projectFile = false;
    QString identity; // of the project file, when it is written
};

// Who writes a file, for messages: "Project1 - modMain"; a project that shares its name
// with another open one by its file ("CodeViewer.vbp - modMain").
QString writerOf(const VBComponent &c)
{
    const VBProject *p = c.project();
    if (!p)
        return c.Name();
    VBE *vbe = p->VBE();
    return (vbe ? distinctProjectName(vbe->VBProjects(), *p) : p->Name()) + QLatin1String(" - ") + c.Name();
}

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

// A companion is written only inside the project's folders, never through a link out of
// them, and never into another file the projects name.
void checkCompanionTarget(const std::optional<CompanionWrite> &companion, ProjectFolders &folders, NamedFiles &named,
                          const VBProject *project)
{
    if (!companion)
        return;
    if (const QString why = refusedCompanionFile(companion->target, folders, named, project); !why.isEmpty())
        vb::raiseError(75, QStringLiteral("cannot write \"%1\" (it %2)").arg(companion->target, why));
}

// Where the name leads now when it is a link that led elsewhere (or was none) when the
// file was read or written there; "".
QString newLink(const QString &file, const QString &ledWhenRead)
{
    const QString now = linkLeadsTo(file);
    return now == ledWhenRead ? QString() : now;
}

// A file that another one took the place of since it was read (a link made from a shell)
// is written only where its companion would be: not through a link out of the project's
// folders, nor into another file the projects name.
void checkStillItsFile(const QString &file, const std::optional<vb::FileStamp> &had, const QString &ledWhenRead,
                       ProjectFolders &folders, NamedFiles &named, const VBProject *project)
{
    if (sameFileAsRead(file, had))
        return;
    const QString out = newLink(file, ledWhenRead).isEmpty() ? QString() : folders.linkLeadingOut(file);
    QString why;
    if (!out.isEmpty())
        why = linkLeadingOutReason(out);
    else if (const QString other = named.otherFileReason(file, project, had); !other.isEmpty())
        why = QStringLiteral("it ") + other;
    if (!why.isEmpty())
        vb::raiseError(75, QStringLiteral("cannot write \"%1\" (%2)").arg(file, why));
}

ProjectSave planProject(VBProject &project, bool rewriteAll, SaveSession &session)
{
    checkProjectPlace(project);
    ProjectSave plan{&project, {}, rewriteAll || project.isDirty(), {}};
    const QString folder = vb::folderPart(project.FileName());
    ProjectFolders folders(&project);
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        VBComponent *c = project.VBComponents().Item(i);
        if (!savesComponentFile(*c, rewriteAll))
            continue;
        QString file = c->fileName;
        if (file.isEmpty()) {
            if (!session.claimed)
                session.claimed = claimedFiles(session.projects);
            file = newComponentFile(folder, *c, session.files, *session.claimed);
            plan.projectFile = true;
        } else {
            checkStillItsFile(file, c->fileStamp, c->fileLink, folders, session.named, &project);
        }
        plan.components.push_back(componentSave(*c, file, companionWrite(*c, file)));
        checkCompanionTarget(plan.components.back().companion, folders, session.named, &project);
    }
    if (plan.projectFile) {
        checkStillItsFile(project.FileName(), project.fileStamp, project.fileLink, folders, session.named, &project);
        plan.identity = fileIdentity(project.FileName());
    }
    return plan;
}

// A file two components name (a module two projects of a group share) is written by the
// ones with changes: one that has none, or took them back, would put its older text back.
void leaveOutUnchangedNames(std::vector<ProjectSave> &plans)
{
    QHash<QString, int> names;
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components)
            ++names[s.identity];
    }
    QSet<QString> changed;
    QSet<const VBComponent *> unchanged;
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components) {
            if (names.value(s.identity) < 2)
                continue;
            if (s.component->holdsItsFilesText())
                unchanged.insert(s.component);
            else
                changed.insert(s.identity);
        }
    }
    for (ProjectSave &plan : plans) {
        std::erase_if(plan.components,
                      [&](const ComponentSave &s) { return unchanged.contains(s.component) && changed.contains(s.identity); });
    }
}

// Every file the save writes, by the names it has in the projects.
QStringList targetsOf(const std::vector<ProjectSave> &plans)
{
    QStringList targets;
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components) {
            targets << s.file;
            if (s.companion)
                targets << s.companion->target;
        }
        if (plan.projectFile)
            targets << plan.project->FileName();
    }
    return targets;
}

const QLatin1String NowAFolder(" (now a folder)");

// Adds the path (with "(deleted)" when it is gone, "(now a folder)" when a folder took
// its name, or where it leads when it became a link) when the file is no longer as this
// session last read or wrote it.
void noteChanged(const QString &path, const std::optional<vb::FileStamp> &had, QStringList &changed,
                 const QString &ledWhenRead = {})
{
    if (!had || !vb::changedSince(path, *had))
        return;
    QString shown = path;
    const QFileInfo info(path);
    if (!info.exists())
        shown += QStringLiteral(" (deleted)");
    else if (info.isDir() && !info.isSymLink())
        shown += NowAFolder;
    else if (const QString to = newLink(path, ledWhenRead); !to.isEmpty())
        shown += QStringLiteral(" (now a link to \"%1\")").arg(to);
    if (!changed.contains(shown))
        changed << shown;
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
                noteChanged(s.file, c.fileStamp, changed, c.fileLink);
        }
        if (plan.projectFile)
            noteChanged(plan.project->FileName(), plan.project->fileStamp, changed, plan.project->fileLink);
    }
    return changed;
}

// The files changed elsewhere that the caller is to be asked about; raises when no answer
// could write over them, or there is nobody to ask.
QStringList changedToAsk(const std::vector<ProjectSave> &plans, const SaveOptions &options)
{
    const QStringList changed = changedElsewhere(plans);
    if (changed.isEmpty())
        return {};
    // No answer could write over a folder: the save is refused, not asked about.
    QStringList folders;
    std::copy_if(changed.cbegin(), changed.cend(), std::back_inserter(folders),
                 [](const QString &file) { return file.endsWith(NowAFolder); });
    if (!folders.isEmpty())
        vb::raiseError(75, QStringLiteral("a folder now has the name of a file to save: %1")
                               .arg(folders.join(QLatin1String(", "))));
    if (!options.overwriteChanged)
        vb::raiseError(75, QStringLiteral("changed on disk since they were read or saved: %1")
                               .arg(changed.join(QLatin1String(", "))));
    return changed;
}

// What the files a save writes are on disk at one moment, and which of them were changed
// elsewhere: an answer to write over them holds only while neither is otherwise.
struct AskedAbout {
    QStringList changed;
    QHash<QString, vb::FileStamp> stamps;
    friend bool operator==(const AskedAbout &, const AskedAbout &) = default;
};

AskedAbout askedAbout(const std::vector<ProjectSave> &plans, const QStringList &changed)
{
    AskedAbout now{changed, {}};
    for (const QString &file : targetsOf(plans))
        now.stamps.insert(file, vb::fileStampOf(file));
    return now;
}

// While a save waits for a project's record that another program's save holds, the wait
// is said of the file both saves write: the first of this save's files that the other
// holds locked (the project file until one is).
class RecordWait final : public vb::LockWaiter {
public:
    explicit RecordWait(const std::vector<ProjectSave> &plans) : m_outer(vb::installedLockWaiter())
    {
        for (const ProjectSave &plan : plans)
            m_records << plan.project->FileName();
        m_files = targetsOf(plans);
        // Without a waiter of the caller's the save waits as it would.
        if (m_outer)
            m_installed.emplace(*this);
    }
    bool waiting(const QString &file, std::chrono::milliseconds waited) override
    {
        if (m_found.isEmpty() && m_records.contains(file) && waited >= m_lookedAt + kLookEvery) {
            m_lookedAt = waited;
            const auto held = std::find_if(m_files.cbegin(), m_files.cend(), vb::lockedElsewhere);
            if (held != m_files.cend())
                m_found = *held;
        }
        return m_outer->waiting(m_found.isEmpty() ? file : m_found, waited);
    }
    void taken() override
    {
        m_found.clear();
        m_lookedAt = -kLookEvery;
        m_outer->taken();
    }

private:
    static constexpr std::chrono::milliseconds kLookEvery{100};
    vb::LockWaiter *m_outer;
    QStringList m_records;
    QStringList m_files;
    QString m_found;
    std::chrono::milliseconds m_lookedAt{-kLookEvery};
    std::optional<vb::ScopedLockWaiter> m_installed;
};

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

// Two components that name one file would give it different texts.
[[noreturn]] void raiseDifferentTexts(const QString &path, const QString &writer, const QString &otherWriter)
{
    const QString shown = QFileInfo(path).canonicalFilePath();
    vb::raiseError(75, QStringLiteral("\"%1\" is one file that %2 and %3 change, and their texts "
                                      "differ; make the two the same (or take back the changes of one) "
                                      "and save again")
                           .arg(shown.isEmpty() ? path : shown, writer, otherWriter));
}

// A file the save writes that a component of an open project outside the save names too
// (a module two projects of a group share, a project saved as it is removed): when that
// component has changes of its own and another text, the save would write over them, so
// it saves nothing, naming both. One with no changes takes the text written.
void checkNamesOutsideTheSave(const std::vector<ProjectSave> &plans, const std::vector<VBProject *> &saved)
{
    VBE *vbe = saved.empty() ? nullptr : saved.front()->VBE();
    if (!vbe || vbe->VBProjects().Count() <= int(saved.size()))
        return;
    QHash<QString, const ComponentSave *> written;
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components)
            written.insert(s.identity, &s);
    }
    for (int i = 1; i <= vbe->VBProjects().Count() && !written.isEmpty(); ++i) {
        VBProject *other = vbe->VBProjects().Item(i);
        if (std::find(saved.begin(), saved.end(), other) != saved.end())
            continue;
        for (int j = 1; j <= other->VBComponents().Count(); ++j) {
            VBComponent &c = *other->VBComponents().Item(j);
            if (c.fileName.isEmpty() || c.holdsItsFilesText())
                continue;
            const ComponentSave *s = written.value(fileIdentity(c.fileName));
            if (s && componentFileBytes(c) != componentFileBytes(*s->component))
                raiseDifferentTexts(s->file, writerOf(*s->component), writerOf(c));
        }
    }
}

// Where the stamp of each staged file goes once it is written.
using StampSlot = std::optional<vb::FileStamp> *;

// The files a save stages, each once: two names of one file (a module two projects of a
// group share, a link) are one file, written once when every name gives it the same
// bytes; names that would give it different bytes save nothing.
class Staging {
public:
    // shared: the identities more than one name of the save gives.
    explicit Staging(QSet<QString> shared = {}, const vb::FileWriteCalls &calls = vb::systemWriteCalls())
        : batch(calls), m_shared(std::move(shared))
    {
    }

    // identity: of path (projectfolders.h).
    void stage(const QString &path, const QString &identity, const QByteArray &bytes, StampSlot slot,
               const QString &writer)
    {
        if (const auto it = m_staged.constFind(identity); it != m_staged.cend()) {
            if (it->bytes != bytes)
                raiseDifferentTexts(path, it->writer, writer);
            stampSlots[it->index].push_back(slot);
            return;
        }
        batch.stage(path, bytes);
        m_staged.insert(identity, {stampSlots.size(), m_shared.contains(identity) ? std::optional(bytes) : std::nullopt, writer});
        stampSlots.push_back({slot});
    }

    vb::FileBatch batch;
    std::vector<std::vector<StampSlot>> stampSlots; // of each staged file, in order

private:
    struct Staged {
        size_t index;
        std::optional<QByteArray> bytes; // kept for a file with more than one name
        QString writer;
    };
    QSet<QString> m_shared;
    QHash<QString, Staged> m_staged;
};

// What a save writes, the next open reads: a file the reader would take for binary data
// is not written.
QByteArray readableText(const QString &path, QByteArray bytes)
{
    if (const qsizetype at = bytes.indexOf(char(kBinaryMark)); at >= 0)
        vb::raiseError(75, QStringLiteral("\"%1\" would hold a NUL character (Chr(0)) at line %2, and a file "
                                          "with one does not load; take it out and save again")
                               .arg(QFileInfo(path).fileName())
                               .arg(bytes.left(at).count('\n') + 1));
    return bytes;
}

// Stages the component's companion (first: the component's references follow it) and file.
void stageComponent(const ComponentSave &s, Staging &staging)
{
    VBComponent &c = *s.component;
    if (s.companion) {
        staging.stage(s.companion->target, s.companionIdentity, s.companion->bytes, &c.companion.stamp, writerOf(c));
        applyCompanionWrite(c, *s.companion);
    }
    staging.stage(s.file, s.identity, readableText(s.file, componentFileBytes(c)), &c.fileStamp, writerOf(c));
}

void stageProject(ProjectSave &plan, Staging &staging, SessionUndo &undo)
{
    VBProject &project = *plan.project;
    undo.keep(project);
    for (ComponentSave &s : plan.components) {
        VBComponent &c = *s.component;
        undo.keep(c, s.companion.has_value());
        if (c.fileName.isEmpty()) {
            c.fileName = s.file;
            project.markComponentLineChanged(&c);
        }
    }
    // The project file first: the record of a save cut off later names no file that the
    // project's text on the disk (or its new text beside it) does not.
    if (plan.projectFile)
        staging.stage(project.FileName(), plan.identity, readableText(project.FileName(), projectFileBytes(project)),
                      &project.fileStamp, project.Name());
    for (ComponentSave &s : plan.components)
        stageComponent(s, staging);
}

// The identities that more than one file of the save has.
QSet<QString> sharedIdentities(const std::vector<ProjectSave> &plans)
{
    QSet<QString> seen;
    QSet<QString> shared;
    auto count = [&](const QString &identity) {
        if (seen.contains(identity))
            shared.insert(identity);
        seen.insert(identity);
    };
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components) {
            count(s.identity);
            if (s.companion)
                count(s.companionIdentity);
        }
        if (plan.projectFile)
            count(plan.identity);
    }
    return shared;
}

// Puts the staged files in their originals' places and gives each its stamp. A failure
// puts the session back; a file that holds its new bytes all the same (an original that
// could not be put back) keeps the stamp it was written with, so that no later save takes
// the project's own write for another program's.
void commit(Staging &staging, SessionUndo &undo)
{
    std::vector<vb::FileStamp> stamps;
    try {
        stamps = staging.batch.commit();
    } catch (const vb::VbError &e) {
        undo.restore();
        const std::vector<std::optional<vb::FileStamp>> written = staging.batch.written();
        for (size_t i = 0; i < staging.stampSlots.size() && i < written.size(); ++i) {
            if (!written[i])
                continue;
            for (StampSlot slot : staging.stampSlots[i])
                *slot = written[i];
        }
        vb::raiseError(e.number(), (staging.batch.untouched() ? QStringLiteral("Nothing was saved: ")
                                                              : QStringLiteral("Saved only in part: "))
                                       + e.description());
    }
    for (size_t i = 0; i < staging.stampSlots.size() && i < stamps.size(); ++i) {
        for (StampSlot slot : staging.stampSlots[i])
            *slot = stamps[i];
    }
}

// The components of other projects that may hold a copy of a component's file: those of
// its name (a copy takes its name from the file). Made only when several projects are
// open, since one project never holds two components of one name.
class Copies {
public:
    explicit Copies(const std::vector<VBProject *> &saved)
    {
        VBE *vbe = saved.empty() ? nullptr : saved.front()->VBE();
        if (!vbe || vbe->VBProjects().Count() < 2)
            return;
        for (int i = 1; i <= vbe->VBProjects().Count(); ++i) {
            VBComponents &components = vbe->VBProjects().Item(i)->VBComponents();
            for (int j = 1; j <= components.Count(); ++j)
                m_byName.insert(components.Item(j)->Name().toCaseFolded(), components.Item(j));
        }
    }
    QList<VBComponent *> of(const VBComponent &c) const { return m_byName.values(c.Name().toCaseFolded()); }

private:
    QMultiHash<QString, VBComponent *> m_byName;
};

// Whether the component's file is the one `stamp` describes.
bool isFileOf(const VBComponent &c, const std::optional<vb::FileStamp> &stamp)
{
    if (c.fileName.isEmpty() || !stamp || !stamp->exists)
        return false;
    const vb::FileStamp now = vb::fileStampOf(c.fileName);
    return now.exists && now.device == stamp->device && now.inode == stamp->inode;
}

// Whether a copy's binary companion is the one `from` wrote (or neither has one).
bool sameCompanion(const VBComponent &copy, const VBComponent &from)
{
    if (from.companionFile.isEmpty() || copy.companionFile.isEmpty())
        return from.companionFile.isEmpty() && copy.companionFile.isEmpty();
    return fileIdentity(copy.companionFile) == fileIdentity(from.companionFile);
}

// The copy's header, designer and code become those of `bytes`, the text `from` wrote.
void takeText(VBComponent &copy, const VBComponent &from, const QByteArray &bytes)
{
    if (Designer *designer = copy.Designer()) {
        QList<LoadMessage> messages;
        const std::unique_ptr<VBComponent> read =
            componentFromText(*copy.Collection(), vb::decode1252(bytes), copy.Type(), messages, copy.fileName);
        if (!read || !read->Designer() || !designer->takeTextOf(*read->Designer()))
            return;
        copy.companion = from.companion;
    }
    copy.prefix = from.prefix;
    copy.suffix = from.suffix;
    copy.eol = from.eol;
    copy.endsWithEol = from.endsWithEol;
    if (CodeModule *code = copy.CodeModule()) {
        code->setDefaultEol(from.eol);
        if (componentFileBytes(copy) != bytes)
            code->setCodeLines(const_cast<VBComponent &>(from).CodeModule()->codeLines());
    }
}

// Another project's copy of a file written from this one (a module or form two projects of
// a group share) takes the text written (and its windows show it), so that its next save
// neither takes the file for another program's change nor puts the older text back. A copy
// with changes of its own keeps them; it is brought up to date when its text is the one
// written (a save refuses one with another text).
void takeTextWritten(VBComponent &from, const Copies &copies, const QSet<const VBComponent *> &written)
{
    const QList<VBComponent *> others = copies.of(from);
    if (others.size() < 2)
        return; // from alone
    const QByteArray bytes = componentFileBytes(from);
    for (VBComponent *copy : others) {
        if (written.contains(copy) || copy->Type() != from.Type() || !isFileOf(*copy, from.fileStamp)
            || !sameCompanion(*copy, from))
            continue;
        if (componentFileBytes(*copy) != bytes) {
            if (!copy->holdsItsFilesText())
                continue;
            takeText(*copy, from, bytes);
            if (componentFileBytes(*copy) != bytes)
                continue;
        }
        copy->fileStamp = from.fileStamp;
        if (!copy->companionFile.isEmpty())
            copy->companion.stamp = from.companion.stamp;
        copy->setDirty(false);
    }
}

// The session takes the text its file now holds: characters Windows-1252 has no byte for
// were written as "?".
void takeWrittenText(VBComponent &c)
{
    auto written = [](const QString &text) { return vb::decode1252(vb::encode1252(text)); };
    if (CodeModule *code = c.CodeModule()) {
        QString line;
        for (int i = 0; i < code->CountOfLines(); ++i) {
            if (code->fits1252At(size_t(i)))
                continue;
            code->textInto(size_t(i), line);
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
    SaveSession session(projects);
    std::optional<Staging> staging;
    try {
        for (VBProject *project : projects)
            plans.push_back(planProject(*project, options.rewriteAll, session));
        leaveOutUnchangedNames(plans);
        checkNamesOutsideTheSave(plans, projects);
        // No lock is held while a question waits for the user: after the answer the locks
        // are taken again and the files looked at again, and what changed meanwhile is asked
        // about anew.
        std::optional<AskedAbout> answered;
        for (;;) {
            staging.emplace(sharedIdentities(plans), options.writeCalls);
            // Each project's record, where the next open of the project looks, is locked until
            // the save ends: a save of the same files by another program ends first, and what
            // it wrote is found below.
            {
                RecordWait named(plans);
                for (const ProjectSave &plan : plans)
                    staging->batch.recordBeside(plan.project->FileName(), filesNamedBy);
            }
            // So is each file it writes, whatever name another program's save reaches it by
            // (a link, a second hard link, another project naming the same module).
            staging->batch.lockFiles(targetsOf(plans));
            const QStringList changed = changedToAsk(plans, options);
            if (changed.isEmpty() || (answered && *answered == askedAbout(plans, changed)))
                break;
            answered = askedAbout(plans, changed);
            staging.reset();
            if (!options.overwriteChanged(changed)) {
                result.cancelled = true;
                return result;
            }
        }
        for (ProjectSave &plan : plans)
            stageProject(plan, *staging, undo);
        // On the disk before the last look at stopRequested: a Ctrl+C meanwhile saves nothing.
        staging->batch.flush();
    } catch (const vb::VbError &e) {
        undo.restore();
        vb::raiseError(e.number(), QStringLiteral("Nothing was saved: ") + e.description());
    }
    // Held from before the last look at stopRequested: a Ctrl+C comes either before it (and
    // nothing is saved) or while the files are replaced (and waits until they all are).
    const vb::SignalHold hold;
    if (options.stopRequested && options.stopRequested()) {
        undo.restore();
        staging.reset(); // what it wrote beside the files goes before a held signal acts
        result.stopped = true;
        return result;
    }
    commit(*staging, undo);
    result.afterwards = staging->batch.afterwards();
    QSet<QString> named; // each file once, however many components name it
    QSet<const VBComponent *> written;
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components) {
            takeWrittenText(*s.component);
            s.component->setDirty(false);
            written.insert(s.component);
            if (!named.contains(s.identity))
                result.written << s.file;
            named.insert(s.identity);
        }
        if (plan.projectFile) {
            markProjectFileWritten(*plan.project);
            result.written << plan.project->FileName();
        }
    }
    const Copies copies(projects);
    for (const ProjectSave &plan : plans) {
        for (const ComponentSave &s : plan.components)
            takeTextWritten(*s.component, copies, written);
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
    const ComponentSave save = componentSave(*this, vb::resolvePath(file), companionWrite(*this, file));
    VBProject *p = project();
    ProjectFolders folders(p);
    folders.addFile(file);
    NamedFiles named(p ? p->VBE() : nullptr, p);
    checkCompanionTarget(save.companion, folders, named, p);
    SessionUndo undo;
    undo.keep(*this, save.companion.has_value());
    Staging staging;
    try {
        stageComponent(save, staging);
    } catch (const vb::VbError &) {
        undo.restore();
        throw;
    }
    commit(staging, undo);
    fileName = file;
    fileLink = linkLeadsTo(file);
    takeWrittenText(*this);
    setDirty(false);
    if (p)
        p->markComponentLineChanged(this);
    if (const QStringList after = staging.batch.afterwards(); !after.isEmpty())
        vb::raiseError(75, QStringLiteral("Saved, but %1").arg(after.join(QStringLiteral("; "))));
}

} // namespace vbide
