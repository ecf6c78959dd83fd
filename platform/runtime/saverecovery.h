#pragma once
// Saves that a kill or a power loss cut off (saverecord.h), settled by the next open of
// their files. A save cut off before it replaced its first file is cleared away: every
// file keeps its old text. One cut off while it replaced them is finished: every file
// gets the new text it had written and flushed; where a step cannot be done, or the save
// was putting its originals back when it was cut off, it is undone instead. Either way
// the files it made beside its targets go and one text says what was found and done. A
// file another program changed since is left as it is, with the texts the save had for
// it kept beside it and named. A record that a running save holds is left alone.
#include "atomicwrite.h"

#include <QString>
#include <QStringList>

namespace vb {

class RecordFile;

// What the records of cut-off saves anchored at the file say, one text each; nothing is
// changed.
QStringList describeCutOffSaves(const QString &anchor);
// Settles each of them; one text each, saying what it found and did.
QStringList finishCutOffSaves(const QString &anchor, const FileWriteCalls &calls = systemWriteCalls());
// Settles the record held open, with its other copies.
QString settleCutOffSave(RecordFile &record, const FileWriteCalls &calls);

} // namespace vb
