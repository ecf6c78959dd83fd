// Saves of a project that a kill or a power loss cut off: their records lie in the user's
// state folder, one for each project file a save wrote (save/saverecord.h), so a group
// is looked at project by project. A record may name no file but its project file, the
// files that names and their companions.
#include "filelines.h"
#include "folderindex.h"
#include "projectfiles.h"

#include <runtime/paths.h>
#include <runtime/sandbox.h>
#include <runtime/textfile.h>
#include <save/batchentry.h>
#include <save/saverecovery.h>
#include <runtime/settings.h>
#include <runtime/textcodec.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace vbide {
namespace {

// The project files a path opens: itself, or the projects a group names.
QStringList projectFilesOf(const QString &path)
{
    const QString resolved = vb::resolvePath(path);
    if (QFileInfo(resolved).suffix().compare(QLatin1String("vbg"), Qt::CaseInsensitive) != 0)
        return {resolved};
    const vb::FileRead read = vb::readRegularFile(resolved);
    QStringList projects;
    if (read.error != 0)
        return projects;
    const FileLines lines(vb::decode1252(read.bytes));
    for (size_t i = 1; i < lines.size(); ++i) {
        const QString named = groupLinePath(lines.text(i));
        if (!named.isEmpty() && !named.contains(QChar(0)))
            projects << namedFilePath(vb::folderPart(resolved), named);
    }
    projects.removeDuplicates();
    return projects;
}

QList<LoadMessage> said(const QString &path, QStringList (*look)(const QString &))
{
    QList<LoadMessage> messages;
    for (const QString &project : projectFilesOf(path)) {
        for (const QString &text : look(project))
            messages.append({project, 0, text});
    }
    return messages;
}

QStringList finish(const QString &anchor) { return vb::finishCutOffSaves(anchor, filesNamedBy); }

QStringList describe(const QString &anchor) { return vb::describeCutOffSaves(anchor, filesNamedBy); }

bool isProjectFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("vbp"), Qt::CaseInsensitive) == 0;
}

// The project file is read as an open reads it, through a link too; a text a save made
// beside it only as the regular file at its own name, never through a link.
std::optional<QByteArray> projectText(const QString &anchor, const QString &text)
{
    if (text == anchor) {
        vb::FileRead read = vb::readRegularFile(text);
        return read.error == 0 ? std::optional<QByteArray>(std::move(read.bytes)) : std::nullopt;
    }
    struct stat info {};
    if (!vb::pathAllowed(text) || ::lstat(QFile::encodeName(text).constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_size > vb::kMaxReadSize)
        return std::nullopt;
    return vb::bytesOf(text, info.st_ino);
}

// A project's own saves are settled when it is opened, where their texts are said.
bool notAProject(const QString &anchor) { return !isProjectFile(anchor); }

} // namespace

QStringList filesNamedBy(const QString &anchor, const QString &text)
{
    if (!isProjectFile(anchor))
        return {};
    const std::optional<QByteArray> bytes = projectText(anchor, text);
    if (!bytes)
        return {};
    const FileLines lines(vb::decode1252(*bytes));
    const QString folder = vb::folderPart(anchor);
    FolderIndex folders; // each folder listed once, however many forms it holds
    QStringList named;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QString line = lines.text(i);
        if (line.startsWith(u'['))
            break; // the sections after the project's own lines name no file
        const QString path = componentLinePath(line.left(line.indexOf(u'=')).trimmed(), line);
        if (path.isEmpty() || path.contains(QChar(0)))
            continue;
        const QString file = namedFilePath(folder, path);
        named << file;
        if (const QString companion = companionNameOf(file); !companion.isEmpty())
            named << companion << companionFileOf(file, folders);
    }
    named.removeAll(QString());
    return named;
}

QStringList finishEveryCutOffWrite()
{
    vb::clearLeftSettingsCopies();
    return vb::finishEveryCutOffSave(filesNamedBy, notAProject);
}

QStringList everyCutOffWrite() { return vb::describeEveryCutOffSave(filesNamedBy, notAProject); }

QList<LoadMessage> finishCutOffSaves(const QString &projectOrGroup)
{
    return said(projectOrGroup, finish);
}

QList<LoadMessage> cutOffSaves(const QString &projectOrGroup)
{
    return said(projectOrGroup, describe);
}

QList<LoadMessage> notSaidAgain(const QList<LoadMessage> &settled, const QList<LoadMessage> &loadMessages)
{
    QList<LoadMessage> kept;
    for (const LoadMessage &m : settled) {
        // The load names a project file as the group names it: the text tells.
        const bool again = std::any_of(loadMessages.cbegin(), loadMessages.cend(),
                                       [&m](const LoadMessage &l) { return l.text == m.text; });
        if (!again)
            kept << m;
    }
    return kept;
}

} // namespace vbide
