#pragma once
// Saves that a kill or a power loss cut off (saverecord.h), settled by the next open of
// their files. A save cut off before it replaced its first file is cleared away: every
// file keeps its old text. One cut off while it replaced them is finished: every file
// gets the new text it had written and flushed; where a step cannot be done, or the save
// was putting its originals back when it was cut off, it is undone instead. Either way
// the files it made beside its targets go and one text says what was found and done; an
// undo removes a file the save created only where the record shows the save put it there. A
// file another program changed since is left as it is, with the texts the save had for
// it kept beside it and named. A record that a running save holds is left alone; one that
// cannot be taken (saverecord.h) is named once, with why, and nothing it names is touched.
#include "atomicwrite.h"
#include "saverecord.h"

#include <QString>
#include <QStringList>

namespace vb {

class RecordFile;

// What the record of a cut-off save anchored at the file says, one text each; nothing is
// changed. `named`: the files a project file names (saverecord.h); without it a record
// may name no file but its anchors.
QStringList describeCutOffSaves(const QString &anchor, const NamedFiles &named = {});
// Settles it; one text each, saying what it found and did.
QStringList finishCutOffSaves(const QString &anchor, const NamedFiles &named = {},
                              const FileWriteCalls &calls = systemWriteCalls());
// Settles the record held open, with its other copies.
QString settleCutOffSave(RecordFile &record, const NamedFiles &named, const FileWriteCalls &calls);
// Every record this user's cut-off saves and writes left in the state folder whose
// anchors are all `taken`, described or settled, one text each, headed by its anchor. A
// record that cannot be taken is named (and, when settling, set aside) whatever its anchors.
using AnchorFilter = std::function<bool(const QString &anchor)>;
QStringList describeEveryCutOffSave(const NamedFiles &named, const AnchorFilter &taken);
QStringList finishEveryCutOffSave(const NamedFiles &named, const AnchorFilter &taken,
                                  const FileWriteCalls &calls = systemWriteCalls());

} // namespace vb
