#pragma once
// The record a batch write keeps while it replaces files (atomicwrite.h): each file it
// writes, where the new and the old text lie, and how far it got. Records lie only in the
// user's private state folder ($XDG_STATE_HOME/Tolvan/saves, 0700, this user's), each
// named by a hash of the file it is anchored at (a project's file, or the one file of a
// lone write): nothing that lies beside a project is ever read as a record. The save
// holds a lock on every copy while it lasts and removes them at its end: a record no
// process holds a lock on was left by a save that a kill or a power loss cut off, and the
// next open of the project (or the next start of a program, saverecovery.h) settles it.
// A record is taken only when it is a regular file of this user, open to no one else, of
// a size that fits its save, and names no file but its anchors, the files they name and
// what the save made beside them.
#include "batchentry.h"
#include "atomicwrite.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vb {

struct RecordText {
    qint64 pid = 0;
    QStringList anchors; // a copy of the record lies at each one's recordPlace
    std::vector<BatchEntry> entries;
    bool committed = false; // every new file was written and flushed; the replacing began
    bool undoing = false;   // a step failed and the originals were being put back
    bool ended = false;     // the save ended, but files it made beside its targets could not be removed
    QList<qint64> settlers; // the processes that began to settle it after it was cut off
};

// The record's text as lines: what each line adds. Paths are written percent-encoded.
QByteArray recordHeader();
QByteArray anchorLine(const QString &anchor);
QByteArray entryLine(size_t index, const BatchEntry &e);
QByteArray freshLine(size_t index, const BatchEntry &e);
QByteArray asideLine(size_t index, const BatchEntry &e);
// Written by a process that begins to change files to settle a cut-off save: a record
// that holds it after that process ended tells that the settling was cut off too.
QByteArray settleLine();
inline constexpr char kCommitLine[] = "commit\n";
inline constexpr char kUndoLine[] = "undo\n";
// The save ended, and the record stays for what it could not remove beside its files.
inline constexpr char kEndLine[] = "end\n";
// Whether the text is a record's first line, or the beginning of one: what a save cut off
// as it began its record left.
bool beginsLikeARecord(const QByteArray &text);

// The one reader of a record's bytes, found at `place`: the record, or nothing with why.
// It is taken only when it lies at the place of one of its anchors, is no larger than a
// save of their files writes (recordBound), and each target is an anchor or a file that
// `named` gives for one, each file made beside a target a side name of it (sidefile.h) in
// its folder or the state folder. A last line cut off is left out.
std::optional<RecordText> parseRecord(const QByteArray &text, const QString &place, const NamedFiles &named,
                                      QString *why = nullptr);
// A file's name with its folder's links resolved: two names of one place compare equal.
QString filePlace(const QString &path);
// The files the anchors' old texts name, by place (filePlace): what lay there for a save of
// them before it began, and so no file it made. An anchor's old text is the anchor while it
// holds it, else the copy beside it as the record gives it (holdsWhatWasWritten); nothing
// when one is neither.
std::optional<QSet<QString>> namedByOldTexts(const RecordText &record, const NamedFiles &named);

// The most bytes a record of a save of so many files holds.
qint64 recordBound(qsizetype files);
inline constexpr qint64 kRecordCap = 4 << 20;
// The most files one save keeps its record at (a project file each, or a lone write's
// file): a record naming more was written by no save.
inline constexpr qsizetype kMaxRecordAnchors = 100;

// Where the record of a batch anchored at the file lies: in the user's state folder,
// named by a hash of the file's full path (its folder's links resolved).
QString recordPlace(const QString &anchor);
// Whether path is a record's place in the state folder (the name form recordPlace gives).
bool isRecordPlace(const QString &path);
// The name an older save gave its record beside the anchor; never read, only named.
QString oldRecordBeside(const QString &anchor);
// The user's folder for records and copies of files whose own folder may not be written.
QString stateFolder(bool make);
// Why the state folder may not hold records (another user's, open to others, a link); ""
// when it is this user's own. Made, 0700, when `make` and missing.
QString stateFolderProblem(bool make);
// The state folder's records, as their places.
QStringList recordsInStateFolder();
// Moves a record that cannot be taken out of its place, to a name no one looks at again;
// that name, or "" when it could not be moved.
QString setRecordAside(const QString &place);

// One copy of a record, open and locked.
class RecordFile {
public:
    enum class Opened { Done, Missing, Busy, NotOurs, Failed };
    // An existing record, opened without blocking or following a link, locked for this
    // process alone (shared when only read); Busy when a save that is still running
    // holds it; NotOurs, with why, when it is no regular file of this user's alone.
    static Opened openExisting(const QString &path, bool change, std::unique_ptr<RecordFile> &file,
                               QString *why = nullptr);
    // A record to write, made when missing; waits for a save of the same files by another
    // process to end as the installed LockWaiter says (filelocks.h), naming savedFile.
    // `error` gets the OS's reason for Failed.
    static Opened openForSave(const QString &path, std::unique_ptr<RecordFile> &file, int &error,
                              QString *why = nullptr, const QString &savedFile = {});
    ~RecordFile();
    RecordFile(const RecordFile &) = delete;
    RecordFile &operator=(const RecordFile &) = delete;

    const QString &path() const { return m_path; }
    int fd() const { return m_fd; }
    // The whole text; nothing, with why, when the file is larger than limit bytes.
    std::optional<QByteArray> text(qint64 limit, QString *why = nullptr) const;
    bool empty() const;
    // Empties the record (a new save begins in it).
    int clear(const FileWriteCalls &calls);
    int append(const FileWriteCalls &calls, const QByteArray &line);
    // Removes the record's name; the lock goes with the descriptor. The OS's error number,
    // 0 when removed.
    int remove(const FileWriteCalls &calls);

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

    // Keeps a copy at the anchor's place, raising 75 when none can be kept. A record found
    // there that a cut-off save left is handed to `settle` first, which says what it did.
    using Settle = std::function<QString(RecordFile &)>;
    QString keepFor(const QString &anchor, const Settle &settle);
    bool isOpen() const { return !m_copies.empty(); }
    // Each line in every copy; the OS's error number, 0 when written.
    int append(const QByteArray &line);
    // Every copy and its folder on the disk; the OS's error number, 0 when flushed, with
    // the record or folder that failed in `failedAt`.
    int sync(QString *failedAt = nullptr);
    // Removes every copy; the OS's error number, 0 when removed, with the first copy that
    // could not be in `failedAt` (it is told that its save ended, and left).
    int remove(QString *failedAt = nullptr);
    // Closes the copies and leaves them in place: the next settling finds them.
    void leave();
    // Where its first copy lies; "" when it has none.
    QString place() const { return m_copies.empty() ? QString() : m_copies.front()->path(); }

private:
    FileWriteCalls m_calls;
    QByteArray m_text;
    std::vector<std::unique_ptr<RecordFile>> m_copies;
};

// Flushes a folder's entries to the disk (a new or renamed name in it); the OS's error
// number, 0 when flushed.
int syncFolder(const FileWriteCalls &calls, const QString &folder);

} // namespace vb
