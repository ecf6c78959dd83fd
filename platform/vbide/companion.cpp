#include "companion.h"

#include "picturerecord.h"
#include "projectfiles.h"
#include "projectfolders.h"
#include "vbcomponent.h"
#include "vbproject.h"

#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

namespace vbide {
namespace {

QString companionExtension(ComponentType type)
{
    switch (type) {
    case ComponentType::VBForm:
    case ComponentType::VBMDIForm: return QStringLiteral("frx");
    case ComponentType::UserControl: return QStringLiteral("ctx");
    case ComponentType::PropPage: return QStringLiteral("pgx");
    case ComponentType::DocObject: return QStringLiteral("dox");
    case ComponentType::ActiveXDesigner:
    case ComponentType::MSForm: return QStringLiteral("dca");
    default: return {};
    }
}

// A file's folder and base name with another extension.
QString withExtension(const QString &fileName, const QString &ext)
{
    const QFileInfo info(fileName);
    return info.absolutePath() + u'/' + info.completeBaseName() + u'.' + ext;
}

using OffsetEdit = std::function<qint64(qint64)>;

// A reference to `name` inside a block line ("Picture = "F.frx":0000") at its new offset.
void editLineOffset(RawLine &line, const QString &name, const OffsetEdit &edit)
{
    static const QRegularExpression reference(QStringLiteral("\"([^\"]+)\":([0-9A-Fa-f]+)\\s*$"));
    const QRegularExpressionMatch m = reference.match(line.text);
    if (!m.hasMatch() || m.captured(1).compare(name, Qt::CaseInsensitive) != 0)
        return;
    const qint64 offset = m.captured(2).toLongLong(nullptr, 16);
    const qint64 moved = edit(offset);
    if (moved != offset)
        line.text.replace(m.capturedStart(), m.capturedLength(), companionReference(m.captured(1), moved));
}

// Gives each reference to `name`, in property lines and in property blocks, the offset
// edit makes of its own.
void editOffsets(VBComponent &component, const QString &name, const OffsetEdit &edit)
{
    for (VBControl *control : designerObjects(component)) {
        for (DesignerItem &item : control->items) {
            if (item.kind == DesignerItem::Kind::Block) {
                for (RawLine &line : item.blockLines)
                    editLineOffset(line, name, edit);
                continue;
            }
            auto ref = item.kind == DesignerItem::Kind::Property
                           ? parseCompanionReference(item.value, TextMarks::Taken)
                           : std::nullopt;
            if (!ref || ref->fileName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (const qint64 moved = edit(ref->offset); moved != ref->offset) {
                ref->offset = moved;
                control->setPropertyText(item.name, companionReference(*ref));
            }
        }
    }
}

// References to the companion follow its new name; each line keeps its layout.
void renameReferences(VBComponent &component, const QString &oldName, const QString &newName)
{
    if (oldName == newName)
        return;
    const QString oldRef = u'"' + oldName + u'"';
    const QString newRef = u'"' + newName + u'"';
    for (VBControl *control : designerObjects(component)) {
        for (DesignerItem &item : control->items) {
            if (item.kind == DesignerItem::Kind::Property && item.raw.text.contains(oldRef, Qt::CaseInsensitive)) {
                item.raw.text.replace(oldRef, newRef, Qt::CaseInsensitive);
                item.value.replace(oldRef, newRef, Qt::CaseInsensitive);
            }
            for (RawLine &line : item.blockLines)
                line.text.replace(oldRef, newRef, Qt::CaseInsensitive);
        }
    }
}

// Whether a line of the designer block names the file (a missing companion).
bool referencesFile(VBComponent &component, const QString &name)
{
    const QString quoted = u'"' + name + QLatin1String("\":");
    for (VBControl *control : designerObjects(component)) {
        for (const DesignerItem &item : control->items) {
            if (item.raw.text.contains(quoted, Qt::CaseInsensitive))
                return true;
            for (const RawLine &line : item.blockLines) {
                if (line.text.contains(quoted, Qt::CaseInsensitive))
                    return true;
            }
        }
    }
    return false;
}

CompanionState &loaded(VBComponent &component)
{
    CompanionState &state = component.companion;
    if (!state.bytes) {
        // Records added to a companion that the file names but that is missing would be
        // read at the offsets of the lost ones.
        if (const QString name = companionReferenceName(component);
            component.companionFile.isEmpty() && referencesFile(component, name))
            vb::raiseError(53, QStringLiteral("File not found: '%1'").arg(name));
        vb::FileRead read;
        read.bytes = QByteArray("");
        if (const QString refusal = companionRefusal(component); !refusal.isEmpty())
            vb::raiseError(75, QStringLiteral("Cannot read the file '%1': %2").arg(component.companionBytesFile(), refusal));
        if (!component.companionFile.isEmpty())
            read = namedFileRead(component.companionBytesFile());
        state.onDisk = read.bytes.size();
        state.bytes = std::move(read.bytes);
        if (component.companionSource.isEmpty() && !component.companionFile.isEmpty())
            state.stamp = read.stamp;
    }
    return state;
}

} // namespace

QString companionRefusal(const VBComponent &component)
{
    if (!component.companion.refused.isEmpty() || component.companionFile.isEmpty())
        return component.companion.refused;
    // A link made since the project was read is looked at too.
    VBProject *project = component.project();
    ProjectFolders folders(project);
    if (!component.fileName.isEmpty())
        folders.addFile(component.fileName);
    NamedFiles named(project ? project->VBE() : nullptr, project);
    const QString why = refusedCompanionFile(component.companionBytesFile(), folders, named, project);
    return why.isEmpty() ? QString() : QStringLiteral("it ") + why;
}

const QByteArray &companionBytes(VBComponent &component)
{
    return *loaded(component).bytes;
}

QString companionReferenceName(VBComponent &component)
{
    CompanionState &state = component.companion;
    if (!state.referenceName.isEmpty())
        return state.referenceName;
    if (!component.companionFile.isEmpty())
        return QFileInfo(component.companionFile).fileName();
    const QString base = component.fileName.isEmpty() ? component.Name()
                                                      : QFileInfo(component.fileName).completeBaseName();
    return base + u'.' + companionExtension(component.Type());
}

qint64 appendCompanionRecord(VBComponent &component, const QByteArray &record)
{
    const QString name = companionReferenceName(component);
    CompanionState &state = loaded(component);
    state.referenceName = name;
    const qint64 offset = state.bytes->size();
    state.bytes->append(record);
    return offset;
}

bool dropAddedRecord(VBComponent &component, qint64 offset)
{
    return dropAddedRecord(component, offset, recordSize(companionBytes(component), offset));
}

bool dropAddedRecord(VBComponent &component, qint64 offset, qint64 size)
{
    CompanionState &state = loaded(component);
    if (offset < state.onDisk || size <= 0 || offset + size > state.bytes->size())
        return false;
    state.bytes->remove(offset, size);
    editOffsets(component, companionReferenceName(component),
                [offset, size](qint64 at) { return at > offset ? at - size : at; });
    return true;
}

bool hasAddedRecords(const VBComponent &component)
{
    const CompanionState &state = component.companion;
    return state.bytes && state.bytes->size() > state.onDisk;
}

QString companionPathFor(const VBComponent &component, const QString &componentFile)
{
    if (!component.companionFile.isEmpty() && componentFile == component.fileName)
        return component.companionFile;
    const QString ext = component.companionFile.isEmpty() ? companionExtension(component.Type())
                                                          : QFileInfo(component.companionFile).suffix();
    return ext.isEmpty() ? QString() : withExtension(componentFile, ext);
}

QString companionFileFor(const QString &fileName, const QString &companion)
{
    return withExtension(fileName, QFileInfo(companion).suffix());
}

void retargetCompanion(VBComponent &component, const QString &newCompanion)
{
    const QString oldName = QFileInfo(component.companionFile).fileName();
    component.companionFile = newCompanion;
    renameReferences(component, oldName, QFileInfo(newCompanion).fileName());
}

std::optional<CompanionWrite> companionWrite(VBComponent &component, const QString &componentFile)
{
    const QString target = companionPathFor(component, componentFile);
    const bool added = hasAddedRecords(component);
    const bool copied = !component.companionSource.isEmpty(); // a copy's bytes are still elsewhere
    if (target.isEmpty() || (component.companionFile.isEmpty() && !added)
        || (!added && !copied && target == component.companionFile))
        return std::nullopt;
    CompanionWrite write{target, companionBytes(component), 0, companionReferenceName(component)};
    if (component.companionFile.isEmpty()) {
        const vb::FileRead there = vb::readRegularFile(target);
        if (there.error == 0 && !there.bytes.isEmpty()) {
            write.ahead = there.bytes.size();
            write.bytes.prepend(there.bytes);
        }
    } else {
        write.removed = unreferencedRanges(component, write.bytes, write.oldName);
        write.bytes = withoutRanges(write.bytes, write.removed);
    }
    return write;
}

void applyCompanionWrite(VBComponent &component, const CompanionWrite &write)
{
    if (write.ahead > 0)
        editOffsets(component, write.oldName, [ahead = write.ahead](qint64 at) { return at + ahead; });
    if (!write.removed.empty())
        editOffsets(component, write.oldName,
                    [&removed = write.removed](qint64 at) { return offsetWithout(at, removed); });
    renameReferences(component, write.oldName, QFileInfo(write.target).fileName());
    component.companionFile = write.target;
    component.companionSource.clear();
    component.companion = {write.bytes, write.bytes.size(), {}, std::nullopt, {}};
}

bool hasCompanion(const VBComponent &component)
{
    return !component.companionFile.isEmpty() || hasAddedRecords(component);
}

QByteArray companionCopyBytes(const VBComponent &component)
{
    if (component.companion.bytes)
        return *component.companion.bytes;
    if (const QString refusal = companionRefusal(component); !refusal.isEmpty())
        vb::raiseError(75, QStringLiteral("Cannot read the file '%1': %2").arg(component.companionBytesFile(), refusal));
    return fileBytesOf(component.companionBytesFile());
}

} // namespace vbide
