#pragma once
// A designer component's binary companion (.frx, .ctx, .pgx, .dox) as the session holds
// it: read once, when a record is first wanted or added; records added go to its end and
// reach the file when the component is written.
//
// Like VB, a record is never rewritten in place: a property given a new picture gets a
// new record at the end, so every other offset stays valid and a companion without added
// records is never written. A record added in this session and replaced before saving is
// taken out again, so saving adds one record per property changed.
#include "companionspace.h"

#include <save/filestamp.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vbide {

class VBComponent;

struct CompanionState {
    std::optional<QByteArray> bytes; // the file's bytes, then the records added since
    qint64 onDisk = 0;               // how many of `bytes` the file holds
    QString referenceName;           // the file name references use; "" until needed
    std::optional<vb::FileStamp> stamp; // the file as `bytes` were read or written
    QString refused; // why the file is neither read nor written ("" when it may be)
};

// Why the companion's file may not be read: "" when it may. A link that leads out of the
// project's folders, or a second name of a file the projects name, is refused
// (projectfolders.h).
QString companionRefusal(const VBComponent &component);
// The companion's bytes as the session has them ("" when the component has none yet);
// the first call reads the file and raises 53 or 75 when it cannot or may not.
const QByteArray &companionBytes(VBComponent &component);
// The file name references to the companion use: the companion's own, else one after
// the component's file (or its name) with its kind's extension (Form1.frx, Panel.ctx).
QString companionReferenceName(VBComponent &component);
// Appends a record; gives its offset.
qint64 appendCompanionRecord(VBComponent &component, const QByteArray &record);
// Takes out a record added in this session; the records after it and their references
// move up. False (and nothing changes) for an offset that is not such a record.
bool dropAddedRecord(VBComponent &component, qint64 offset);
// The same for a record of a framing of its own, `size` bytes long.
bool dropAddedRecord(VBComponent &component, qint64 offset, qint64 size);
bool hasAddedRecords(const VBComponent &component);

// The companion a save of the component to componentFile writes, when it has records to
// add or moves with the component: beside that file and named after it, with every byte it
// held and the added records after them, less the records nothing points to any more
// (companionspace.h). A file already there that the component did not own keeps its bytes
// (`ahead` of them) before the records.
struct CompanionWrite {
    QString target;
    QByteArray bytes;
    qint64 ahead = 0;
    QString oldName; // the name references used before
    std::vector<ByteRange> removed; // taken out of the bytes the session held
};
// Nothing when the save leaves the companion as it is. Reads what it needs (raising 53 or
// 75 when it cannot) and changes nothing.
std::optional<CompanionWrite> companionWrite(VBComponent &component, const QString &componentFile);
// The component as it is with the companion written: references follow its name and
// offsets, and the session holds its bytes as on disk. Called before the component's own
// bytes are made, since they hold the references.
void applyCompanionWrite(VBComponent &component, const CompanionWrite &write);
// Whether the component has a companion, on disk or still to be written.
bool hasCompanion(const VBComponent &component);
// The bytes a copy of the companion holds (read from the file unless the session holds
// them); raises 53 or 75 when the file cannot be read.
QByteArray companionCopyBytes(const VBComponent &component);
// Where the companion of a component written to componentFile lies.
QString companionPathFor(const VBComponent &component, const QString &componentFile);
// The companion path that goes with a component file name: its folder and base name with
// the companion's extension.
QString companionFileFor(const QString &fileName, const QString &companion);
// Gives the component a new companion path; the designer's references into the companion
// ("name.frx":offset) follow its new name.
void retargetCompanion(VBComponent &component, const QString &newCompanion);

} // namespace vbide
