// Copies of open projects in another folder: planned whole, then written.
#include "companion.h"
#include "folderindex.h"
#include "projectfiles.h"
#include "projectfolders.h"

#include <save/atomicwrite.h>
#include <runtime/paths.h>
#include <runtime/textcodec.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QSet>
#include <runtime/strings.h>

namespace vbide {
namespace {

const QString kOutside = QStringLiteral("_outside/");

// The files and folders a copy makes, taken away again when it fails.
class MadeByCopy {
public:
    // Makes the folder with those above it that are missing.
    void makeFolder(const QString &folder)
    {
        if (QFileInfo(folder).isDir())
            return;
        QStringList missing;
        for (QString f = QDir::cleanPath(folder); !QFileInfo::exists(f) && f != QLatin1String("/");
             f = QFileInfo(f).absolutePath())
            missing.prepend(f);
        QDir().mkpath(folder);
        m_folders += missing;
    }
    void noteFile(const QString &path)
    {
        if (!QFileInfo::exists(path))
            m_files << path;
    }
    void takeAway() const
    {
        for (const QString &file : m_files)
            QFile::remove(file);
        for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
            QDir().rmdir(*it);
    }

private:
    QStringList m_files;
    QStringList m_folders; // outer ones first
};

// Where each file of the copy goes, and how its bytes are made.
class CopyPlan {
public:
    CopyPlan(const QString &base, const QString &folder) : m_base(base), m_folder(folder) {}

    // The copy's path of a source file: its place relative to the base, with each
    // ".." above the base turned into a folder "_outside".
    QString targetOf(const QString &source) const
    {
        QString rel = QDir::cleanPath(QDir(m_base).relativeFilePath(source));
        QString prefix;
        while (rel.startsWith(QLatin1String("../"))) {
            prefix += kOutside;
            rel.remove(0, 3);
        }
        return vb::joinPath(m_folder, prefix + rel);
    }

    // Plans one file; the same source planned twice is written once.
    void add(const QString &source, std::function<QByteArray()> bytes)
    {
        const QString target = targetOf(source);
        const QString key = vb::LCase(target); // one file on a Windows disk
        if (const auto it = m_sources.constFind(key); it != m_sources.cend()) {
            if (QDir::cleanPath(*it) == QDir::cleanPath(source))
                return;
            vb::raiseError(58, QStringLiteral("Two files would be copied to '%1': '%2' and '%3'")
                                   .arg(target, *it, source));
        }
        m_sources.insert(key, source);
        m_files.push_back({target, std::move(bytes)});
    }

    // Each target folder is resolved and listed once, not once per file, so that a file
    // already there under another case is found. A copy that would write over a file the
    // projects read, or over any file already in the target, is refused first. Every file
    // is written beside its target before the first one takes its place; a failure takes
    // away what the copy made.
    void write() const
    {
        const std::vector<QString> targets = resolvedTargets();
        refuseWritingOverSources(targets);
        refuseWritingOverTheTarget(targets);
        MadeByCopy made;
        std::optional<vb::FileBatch> batch(std::in_place);
        try {
            for (size_t i = 0; i < m_files.size(); ++i) {
                made.makeFolder(vb::folderPart(targets[i]));
                made.noteFile(targets[i]);
                batch->stage(targets[i], m_files[i].bytes());
            }
        } catch (const vb::VbError &e) {
            batch.reset(); // its temporary files first, so that the folders are empty
            made.takeAway();
            vb::raiseError(e.number(), e.description() + QStringLiteral("; nothing was copied"));
        }
        try {
            batch->commit();
        } catch (const vb::VbError &e) {
            batch.reset();
            made.takeAway();
            vb::raiseError(e.number(), e.description() + QStringLiteral("; nothing was copied"));
        }
    }

    // The path to write in a file copied to fromTarget for a file named relative to
    // fromSource's folder; "" when the written path still holds.
    QString movedPath(const QString &fromSource, const QString &written) const
    {
        const QString source = namedFilePath(vb::folderPart(fromSource), written);
        const QString fromTarget = targetOf(fromSource);
        const QString kept = QDir::cleanPath(vb::joinPath(vb::folderPart(fromTarget), vb::nativeSeparators(written)));
        const QString target = targetOf(source);
        if (kept.compare(QDir::cleanPath(target), Qt::CaseInsensitive) == 0)
            return {};
        return QDir(vb::folderPart(fromTarget)).relativeFilePath(target).replace(u'/', u'\\');
    }

    QStringList notes;

private:
    struct File {
        QString target;
        std::function<QByteArray()> bytes;
    };

    // Where each planned file is written: its folder as on disk, and a file already there
    // under another case.
    std::vector<QString> resolvedTargets() const
    {
        FolderIndex existing;
        QHash<QString, QString> folders; // as planned -> as on disk
        std::vector<QString> targets;
        targets.reserve(m_files.size());
        for (const File &file : m_files) {
            const QString planned = vb::folderPart(file.target);
            auto folder = folders.constFind(planned);
            if (folder == folders.cend())
                folder = folders.insert(planned, vb::resolvePath(planned));
            const QString exact = vb::joinPath(*folder, vb::fileNamePart(file.target));
            const QString found = QFileInfo::exists(exact) ? exact : existing.find(*folder, vb::fileNamePart(file.target));
            targets.push_back(found.isEmpty() ? exact : found);
        }
        return targets;
    }

    // A target that is one of the files the copy reads (by any path, link or case) would
    // leave the project without it.
    void refuseWritingOverSources(const std::vector<QString> &targets) const
    {
        QSet<std::pair<quint64, quint64>> sources;
        for (const QString &source : m_sources) {
            if (const vb::FileStamp s = vb::fileStampOf(source); s.exists)
                sources.insert({s.device, s.inode});
        }
        for (const QString &target : targets) {
            if (const vb::FileStamp t = vb::fileStampOf(target); t.exists && sources.contains({t.device, t.inode}))
                vb::raiseError(75, QStringLiteral("The copy would write over '%1', which the project reads; "
                                                  "nothing was copied")
                                       .arg(target));
        }
    }

    // A copy writes no file over one already in the target (in any case, or a link).
    static void refuseWritingOverTheTarget(const std::vector<QString> &targets)
    {
        for (const QString &target : targets) {
            if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
                vb::raiseError(75, QStringLiteral("The copy would write over '%1', which is already in the target "
                                                  "folder; nothing was copied")
                                       .arg(target));
        }
    }

    QString m_base;
    QString m_folder;
    QHash<QString, QString> m_sources; // lower-cased target -> source
    std::vector<File> m_files;
};

// A line's path replaced by where the copy put the file.
QString withPath(const QString &text, const QString &written, const QString &moved)
{
    if (moved.isEmpty())
        return text;
    QString line = text;
    const qsizetype at = line.lastIndexOf(written);
    return at < 0 ? line : line.replace(at, written.size(), moved);
}

// A companion the session may not read (a link out of the project) stays behind.
void planCompanion(CopyPlan &plan, VBComponent *c, const QString &file)
{
    if (!c->companion.bytes) {
        if (const QString refusal = companionRefusal(*c); !refusal.isEmpty()) {
            plan.notes << QStringLiteral("Not copied (%1): %2").arg(refusal, c->companionBytesFile());
            return;
        }
    }
    // The companion as the session has it: with the records added since it was read.
    plan.add(companionPathFor(*c, file), [c] { return companionCopyBytes(*c); });
}

void planComponents(CopyPlan &plan, VBProject &project, bool rewriteAll)
{
    for (int i = 1; i <= project.VBComponents().Count(); ++i) {
        VBComponent *c = project.VBComponents().Item(i);
        if (c->fileName.isEmpty())
            continue;
        const bool regenerate = c->Type() != ComponentType::ResFile && c->Type() != ComponentType::RelatedDocument
                                && (rewriteAll || c->isDirty());
        const QString file = c->fileName;
        if (regenerate)
            plan.add(file, [c] { return componentFileBytes(*c); });
        else
            plan.add(file, [file] { return fileBytesOf(file); });
        if (hasCompanion(*c))
            planCompanion(plan, c, file);
    }
}

// Files the project names that did not load go along as they are.
void planLeftOut(CopyPlan &plan, const VBProject &project)
{
    ProjectFolders folders(&project);
    FolderIndex listed; // each folder listed once
    for (const ProjectLine &line : project.lines) {
        const QString written = componentLinePath(line.key, line.raw.text);
        if (line.component || written.isEmpty())
            continue;
        const QString path = namedFilePath(vb::folderPart(project.FileName()), written);
        const vb::FileRead read = vb::readRegularFile(path);
        if (read.error != 0) {
            plan.notes << QStringLiteral("Not copied (%1): %2").arg(read.error == 53 ? QStringLiteral("not found") : read.reason, path);
            continue;
        }
        plan.add(path, [bytes = read.bytes] { return bytes; });
        plan.notes << QStringLiteral("Copied as it is (not loaded): %1").arg(path);
        const QString companion = companionFileOf(path, listed);
        if (companion.isEmpty())
            continue;
        if (const QString out = folders.linkLeadingOut(companion); !out.isEmpty())
            plan.notes << QStringLiteral("Not copied (%1): %2").arg(linkLeadingOutReason(out), companion);
        else
            plan.add(companion, [companion] { return fileBytesOf(companion); });
    }
}

// The project's notes file (P.tvd beside P.vbp) goes along as it is, when there is one.
void planNotes(CopyPlan &plan, const VBProject &project)
{
    const QString named = notesFileOf(project.FileName());
    const QString notes = named.isEmpty() ? QString() : vb::resolvePath(named);
    if (notes.isEmpty() || !QFileInfo::exists(notes))
        return;
    const vb::FileRead read = vb::readRegularFile(notes);
    if (read.error != 0) {
        plan.notes << QStringLiteral("Not copied (%1): %2").arg(read.reason, notes);
        return;
    }
    plan.add(notes, [bytes = read.bytes] { return bytes; });
}

void planProject(CopyPlan &plan, VBProject &project, bool rewriteAll)
{
    planComponents(plan, project, rewriteAll);
    planLeftOut(plan, project);
    planNotes(plan, project);
    const QString file = project.FileName();
    VBProject *p = &project;
    const CopyPlan *layout = &plan;
    plan.add(file, [p, layout, file] {
        return projectFileBytes(*p, [&](const ProjectLine &line, const QString &text) {
            const QString written = componentLinePath(line.key, text);
            return written.isEmpty() ? text : withPath(text, written, layout->movedPath(file, written));
        });
    });
}

void planGroup(CopyPlan &plan, const QString &group)
{
    const QByteArray bytes = fileBytesOf(group);
    QString text = vb::decode1252(bytes);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        const bool cr = line.endsWith(u'\r');
        const QString body = cr ? line.chopped(1) : line;
        const QString written = groupLinePath(body);
        if (!written.isEmpty())
            line = withPath(body, written, plan.movedPath(group, written)) + (cr ? QStringLiteral("\r") : QString());
    }
    const QByteArray copied = vb::encode1252(lines.join(u'\n'));
    plan.add(group, [copied] { return copied; });
}

// The folder as a full path, taken once from the current folder: the copy's own project
// files name their files relative to where they are.
QString fullFolder(const QString &folder)
{
    if (folder.isEmpty())
        vb::raiseError(76, QStringLiteral("No folder to copy to"));
    const QString full = QDir(vb::nativeSeparators(folder)).absolutePath();
    return full.endsWith(u'/') ? full : full + u'/';
}

} // namespace

QStringList saveCopy(VBE &vbe, const QString &folder, bool rewriteAll)
{
    VBProjects &projects = vbe.VBProjects();
    const QString group = projects.groupFileName;
    if (projects.Count() == 0)
        return {};
    const QString base = group.isEmpty() ? vb::folderPart(projects.Item(1)->FileName()) : vb::folderPart(group);
    CopyPlan plan(base, fullFolder(folder));
    for (int i = 1; i <= projects.Count(); ++i)
        planProject(plan, *projects.Item(i), rewriteAll);
    if (!group.isEmpty())
        planGroup(plan, group);
    plan.write();
    return plan.notes;
}

QStringList saveProjectCopy(VBProject &project, const QString &folder, bool rewriteAll)
{
    CopyPlan plan(vb::folderPart(project.FileName()), fullFolder(folder));
    planProject(plan, project, rewriteAll);
    plan.write();
    return plan.notes;
}

} // namespace vbide
