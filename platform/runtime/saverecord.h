#pragma once
// The record a batch write keeps while it replaces files (atomicwrite.h): each file it
// writes, where the new and the old text lie, and how far it got. It is named
// ".NAME.tolvan-save" beside an anchor file (a project's file, or the batch's first
// file), or, where that folder may not be written, kept in the user's state folder
// ($XDG_STATE_HOME/Tolvan/saves). The save holds a lock on every copy while it lasts and
// removes them at its end: a record no process holds a lock on was left by a save that a
// kill or a power loss cut off, and the next open of the project settles it
// (saverecovery.h). Only records of this user, open to no one else, are taken, and only
// when they name no file but their targets and what the save made beside them.
#include "batchentry.h"
#include "atomicwrite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vb {

struct RecordText {
    qint64 pid = 0;
    QStringList places; // every copy of the record
    std::vector<BatchEntry> entries;
    bool committed = false; // every new file was written and flushed; the replacing began
    bool undoing = false;   // a step failed and the originals were being put back
};

// The record's text as lines: what each line adds. Paths are written percent-encoded.
QByteArray recordHeader();
QByteArray placeLine(const QString &path);
QByteArray entryLine(size_t index, const BatchEntry &e);
QByteArray freshLine(size_t index, const BatchEntry &e);
QByteArray asideLine(size_t index, const BatchEntry &e);
inline constexpr char kCommitLine[] = "commit\n";
inline constexpr char kUndoLine[] = "undo\n";
// Whether the text is a record's beginning, however short.
bool beginsLikeARecord(const QByteArray &text);
// Nothing when the text is no record, or names a file that is neither one of its targets
// nor made beside one (sidefile.h); a last line cut off is left out.
std::optional<RecordText> parseRecord(const QByteArray &text);

// Where a record of a batch anchored at the file may lie: beside it, then in the user's
// state folder.
QStringList recordPlaces(const QString &anchor);
// The user's folder for records and copies of files whose own folder may not be written.
QString stateFolder(bool make);

// One copy of a record, open and locked.
class RecordFile {
public:
    enum class Opened { Done, Missing, Busy, NotOurs, Failed };
    // An existing record, locked for this process alone (shared when only read); Busy
    // when a save that is still running holds it.
    static Opened openExisting(const QString &path, bool change, std::unique_ptr<RecordFile> &file);
    // A record to write, made when missing; waits a few seconds for a save of the same
    // files by another process to end. `error` gets the OS's reason for Failed.
    static Opened openForSave(const QString &path, std::unique_ptr<RecordFile> &file, int &error);
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const QString &path() const { return m_path; }
    int fd() const { return m_fd; }
    QByteArray text() const;
    // Empties the record (a new save begins in it).
    int clear(const FileWriteCalls &calls);
    int append(const FileWriteCalls &calls, const QByteArray &line);
    // Removes the record's name; the lock goes with the descriptor.
    void remove(const FileWriteCalls &calls);

private:
    RecordFile(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    QString m_path;
    int m_fd;
};

// The record a batch writes: a copy at each anchor's place, each line in every copy.
class SaveRecord {
public:
    explicit SaveRecord(const FileWriteCalls &calls) : m_calls(calls) {}
    ~SaveRecord() { remove(); }
    SaveRecord(const SaveRecord &) = delete;
    SaveRecord &operator=(const SaveRecord &) = delete;

    // Keeps a copy beside the anchor, raising 75 when none can be kept. A record found
    // there that a cut-off save left is handed to `settle` first, which says what it did.
    using Settle = std::function<QString(RecordFile &)>;
    QString keepBeside(const QString &anchor, const Settle &settle);
    bool isOpen() const { return !m_copies.empty(); }
    // Each line in every copy; the OS's error number, 0 when written.
    int append(const QByteArray &line);
    // Every copy and its folder on the disk.
    int sync();
    void remove();

private:
    FileWriteCalls m_calls;
    QByteArray m_text;
    std::vector<std::unique_ptr<RecordFile>> m_copies;
};

// Flushes a folder's entries to the disk (a new or renamed name in it).
void syncFolder(const FileWriteCalls &calls, const QString &folder);

} // namespace vb
