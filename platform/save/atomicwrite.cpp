#include "atomicwrite.h"

#include "batchentry.h"
#include "fileattributes.h"
#include "fileflush.h"
#include "filelocks.h"
#include <runtime/paths.h>
#include <runtime/sandbox.h>
#include "saverecord.h"
#include "saverecovery.h"
#include "sidefile.h"
#include "signalhold.h"
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {
namespace {

// The status of the file at the target, links followed; false when there is none.
bool statusOf(const QString &target, struct stat &info)
{
    return ::stat(QFile::encodeName(target).constData(), &info) == 0;
}

// `info`: the target's status, when it exists.
void checkWritable(const QString &target, bool exists, const struct stat &info)
{
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        raiseWriteError(76, target, QStringLiteral("the folder does not exist"));
    if (!exists)
        return;
    if (S_ISDIR(info.st_mode))
        raiseWriteError(75, target, QStringLiteral("a folder has this name"));
    if (!(info.st_mode & S_IWUSR))
        raiseWriteError(75, target, QStringLiteral("the file is read-only"));
    if (const int refused = writeRefusal(target); refused == EACCES)
        raiseWriteError(75, target, QStringLiteral("the file is read-only: this user may not write it"));
    else if (refused != 0)
        raiseWriteError(75, target, refused);
    if (!S_ISREG(info.st_mode))
        raiseWriteError(75, target, QStringLiteral("it is not a regular file"));
}

// The file a symbolic link points at is the one written, as an editor does.
QString writtenPath(const QString &target)
{
    const QFileInfo info(target);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : target;
}

bool isSymbolicLink(const QString &path, struct stat &info)
{
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Why a save keeps no record, and what the user can do about it.
QString noRecord(const QString &problem)
{
    return QStringLiteral("no record of the save can be kept in the state folder \"%1\": %2; set XDG_STATE_HOME to a "
                          "folder of this user's where it can be made")
        .arg(stateFolder(false), problem);
}

// Why a write of the bytes to the side file failed; 0 when it did not. The attributes
// are given after the bytes: a write clears a set-user bit. The flush comes later, with
// the batch's other files (flushTogether).
int writeUnflushed(SideFile &file, const QByteArray &bytes, const FileWriteCalls &calls,
                   const std::function<void()> &afterBytes)
{
    const int error = writeAll(calls, file.fd(), bytes);
    if (error == 0 && afterBytes)
        afterBytes();
    // The disk may start on the bytes while the next files are written; the flush waits.
    if (error == 0)
        ::sync_file_range(file.fd(), 0, 0, SYNC_FILE_RANGE_WRITE);
    return error;
}

// Why the original of an entry could not be read for its sum.
QString unreadReason(const BatchEntry &e)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(e.target).constData(), &info) != 0 || info.st_ino != e.old)
        return QStringLiteral("another program replaced or removed it while it was saved");
    return QStringLiteral("it cannot be read");
}

// The file's stamp as it is at the target when the target holds what the batch wrote.
FileStamp stampAtTarget(const BatchEntry &e, const FileStamp &written)
{
    FileStamp now = fileStampOf(e.target);
    const ino_t expected = e.kind == EntryKind::InPlace ? e.old : e.freshId;
    if (!now.exists || now.inode != quint64(expected))
        return written;
    now.content = written.content;
    return now;
}

} // namespace

int exchangeNames(const char *first, const char *second)
{
    return ::renameat2(AT_FDCWD, first, AT_FDCWD, second, RENAME_EXCHANGE);
}

// A file open without a name (/proc/self/fd/N) is reached through its link; any other name
// is linked as it is, a symbolic link included.
int linkNames(const char *from, const char *to)
{
    const bool openFile = std::strncmp(from, "/proc/self/fd/", 14) == 0;
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, openFile ? AT_SYMLINK_FOLLOW : 0);
}

struct FileBatch::Impl {
    // A file staged: written beside its target (with the copy of the original's text where
    // the new text goes in place) and flushed in its group; the record learns of it, and
    // it gets its name, only once it is on the disk.
    struct Unflushed {
        BatchEntry entry;
        std::unique_ptr<SideFile> fresh;
        QByteArray bytes; // the new bytes, until they are written and their sums made
        qsizetype freshSize = 0;
        size_t freshHash = 0;
        bool readsOriginal = false; // an original whose sum the record keeps
        std::optional<QByteArray> original;
        QString sideFolder;
        std::optional<FileAttributes> attributes;
        std::unique_ptr<SideFile> oldCopy;
        qsizetype oldSize = 0;
    };
    // So many files are written before they are flushed together; each holds a
    // descriptor until then.
    static constexpr size_t kFlushGroup = 64;

    // A group of files on its way to the disk: written, summed and flushed on a thread of
    // their own while the next files are staged. So many groups are on their way at once.
    static constexpr size_t kGroupsOnTheirWay = 3;
    struct OnItsWay {
        std::vector<Unflushed> group;
        QString inPlaceRefused; // why a file found to go in place may not (no record kept)
        std::vector<FlushedFile> files;
        std::exception_ptr failed;
        std::thread worker;
        OnItsWay() = default;
        OnItsWay(const OnItsWay &) = delete;
        OnItsWay &operator=(const OnItsWay &) = delete;
        ~OnItsWay() { join(); }
        void join()
        {
            if (worker.joinable())
                worker.join();
        }
    };

    FileWriteCalls calls;
    SaveRecord record;
    FileLocks locks;
    bool recordPlaced = false; // a caller named where the record lies
    QStringList anchors;       // the files a caller named it for, as given and with links resolved
    QString unrecorded;        // why a lone write keeps no record
    std::vector<BatchEntry> entries;
    std::vector<FileStamp> stamps; // of the new bytes as written
    std::vector<std::optional<FileStamp>> written;
    bool untouched = true;
    std::vector<Unflushed> unflushed;
    std::deque<std::unique_ptr<OnItsWay>> onTheirWay; // last: gone before the files they flush

    explicit Impl(const FileWriteCalls &c) : calls(c), record(c) {}

    bool isAnchor(const QString &target) const { return anchors.contains(target); }

    void append(const QByteArray &line, const QString &target)
    {
        if (const int error = record.append(line); error != 0)
            raiseWriteError(75, record.place().isEmpty() ? target : record.place(), systemReason(error));
    }

    // The new bytes in a file beside the target; the entry's kind becomes InPlace when that
    // file could not have the original's attributes.
    void writeFresh(Unflushed &u) const
    {
        BatchEntry &e = u.entry;
        const std::optional<FileAttributes> &attributes = u.attributes;
        // A file new to its name (or taking a link's place) gets the mode new files get.
        u.fresh = std::make_unique<SideFile>(u.sideFolder, e.target, "tmp",
                                             e.kind == EntryKind::Create || !attributes ? 0666 : 0600);
        auto give = [&] {
            if (e.kind == EntryKind::Replace && attributes && !giveAttributes(u.fresh->fd(), *attributes))
                e.kind = EntryKind::InPlace;
        };
        if (const int error = writeUnflushed(*u.fresh, u.bytes, calls, give); error != 0)
            raiseWriteError(75, e.target, systemReason(error));
        u.freshSize = u.bytes.size();
    }

    // A copy of the original's bytes (read with its sum), for a file whose text goes in place.
    void writeOldCopy(Unflushed &u) const
    {
        BatchEntry &e = u.entry;
        u.oldCopy = std::make_unique<SideFile>(u.sideFolder, e.target, "old", 0600);
        // Never more open than the original: a copy that cannot have its owner stays private.
        auto give = [&] {
            if (u.attributes)
                giveAttributes(u.oldCopy->fd(), *u.attributes);
        };
        if (const int error = writeUnflushed(*u.oldCopy, *u.original, calls, give); error != 0)
            raiseWriteError(75, e.target, systemReason(error));
        e.asideSum = e.oldSum;
        u.oldSize = u.original->size();
    }

    // The file's new bytes beside it, the sums the record keeps (its original read, both
    // texts hashed) and, for a file whose text goes in place, the copy of its original.
    void writeFile(Unflushed &u, const QString &inPlaceRefused) const
    {
        writeFresh(u);
        if (!inPlaceRefused.isEmpty() && u.entry.kind == EntryKind::InPlace)
            raiseWriteError(75, u.entry.target, inPlaceRefused);
        if (u.readsOriginal) {
            u.original = bytesOf(u.entry.target, u.entry.old);
            if (!u.original)
                raiseWriteError(75, u.entry.target, unreadReason(u.entry));
            u.entry.oldSum = contentSum(*u.original);
        }
        u.entry.freshSum = contentSum(u.bytes);
        u.freshHash = contentHash(u.bytes);
        u.bytes.clear();
        if (u.entry.kind == EntryKind::InPlace)
            writeOldCopy(u);
        u.original.reset();
    }

    // Every file staged and not yet written sets off for the disk, once there is room on
    // the way: on a thread of their own, the files are written in order (the first that
    // cannot be stops the rest) and then flushed together.
    void sendUnflushed()
    {
        if (unflushed.empty())
            return;
        while (onTheirWay.size() >= kGroupsOnTheirWay)
            arriveFirst();
        auto way = std::make_unique<OnItsWay>();
        way->group = std::move(unflushed);
        unflushed.clear();
        if (!unrecorded.isEmpty())
            way->inPlaceRefused = noRecord(unrecorded) + QStringLiteral(" (its text goes into the file itself)");
        OnItsWay &w = *way;
        auto work = [&w, this] {
            try {
                for (Unflushed &u : w.group) {
                    writeFile(u, w.inPlaceRefused);
                    w.files.push_back({u.fresh->fd(), u.freshSize});
                    if (u.oldCopy)
                        w.files.push_back({u.oldCopy->fd(), u.oldSize});
                }
                flushTogether(calls, w.files);
            } catch (...) {
                w.failed = std::current_exception();
            }
        };
        try {
            w.worker = std::thread(work);
        } catch (const std::system_error &) {
            work(); // no thread to be had: this one does it
        }
        onTheirWay.push_back(std::move(way));
    }

    // The first group on its way, once on the disk: in the order staged, each file becomes
    // an entry of the batch, the record learning of it and of its side files' names before
    // they are given. A file that could not be written, read or flushed raises, naming the
    // file: nothing of the group is named, and it goes.
    void arriveFirst()
    {
        const std::unique_ptr<OnItsWay> way = std::move(onTheirWay.front());
        onTheirWay.pop_front();
        way->join();
        if (way->failed)
            std::rethrow_exception(way->failed);
        const std::vector<FlushedFile> &files = way->files;
        size_t at = 0;
        for (const Unflushed &u : way->group) {
            for (size_t i = at; i < at + (u.oldCopy ? 2 : 1); ++i) {
                if (files[i].error != 0)
                    raiseWriteError(75, u.entry.target, systemReason(files[i].error));
            }
            at += u.oldCopy ? 2 : 1;
        }
        at = 0;
        for (const Unflushed &u : way->group) {
            FileStamp stamp = fileStampOf(files[at].written);
            stamp.content = u.freshHash;
            at += u.oldCopy ? 2 : 1;
            append(entryLine(entries.size(), u.entry), u.entry.target);
            entries.push_back(u.entry);
            stamps.push_back(stamp);
            name(*u.fresh, &BatchEntry::fresh, &BatchEntry::freshId, freshLine);
            if (u.oldCopy)
                name(*u.oldCopy, &BatchEntry::aside, &BatchEntry::asideId, asideLine);
        }
    }

    // Every file written is on the disk and an entry of the batch.
    void flushUnflushed()
    {
        sendUnflushed();
        while (!onTheirWay.empty())
            arriveFirst();
    }

    // Names the side file of the last entry, the record learning the name first.
    void name(SideFile &side, QString BatchEntry::*path, ino_t BatchEntry::*inode,
              QByteArray (*line)(size_t, const BatchEntry &))
    {
        BatchEntry &staged = entries.back();
        const int error = side.name([&](const QString &name) {
            staged.*path = name;
            staged.*inode = side.inode();
            append(line(entries.size() - 1, staged), staged.target);
        });
        side.handOver();
        if (error != 0)
            raiseWriteError(75, staged.target, systemReason(error));
    }

    int asideNamed(const BatchEntry &e)
    {
        const size_t index = size_t(&e - entries.data());
        if (const int error = record.append(asideLine(index, e)); error != 0)
            return error;
        return record.sync();
    }

    QStringList folders() const
    {
        QStringList folders;
        for (const BatchEntry &e : entries) {
            for (const QString &path : {e.target, e.fresh, e.aside}) {
                if (const QString folder = QFileInfo(path).absolutePath(); !path.isEmpty() && !folders.contains(folder))
                    folders << folder;
            }
        }
        return folders;
    }

    // Every folder's entries on the disk; the OS's error number, 0 when flushed, with the
    // folder that failed in `failedAt`.
    int syncFolders(QString *failedAt = nullptr) const
    {
        int first = 0;
        for (const QString &folder : folders()) {
            if (const int error = syncFolder(calls, folder); error != 0 && first == 0) {
                first = error;
                if (failedAt)
                    *failedAt = folder;
            }
        }
        return first;
    }

    // The record and every new file's name on the disk before the first original is
    // replaced, a lone write's too: a power loss after its swap leaves nothing beside the
    // file that no record names. `failed`: what could not be flushed, in words.
    int makeDurable(QString &failed)
    {
        QString at;
        if (const int error = record.sync(&at); error != 0) {
            failed = isRecordPlace(at) ? QStringLiteral("cannot write the save's record \"%1\"").arg(at)
                                       : QStringLiteral("cannot flush the folder \"%1\" to the disk").arg(at);
            return error;
        }
        if (const int error = syncFolders(&at); error != 0) {
            failed = QStringLiteral("cannot flush the folder \"%1\" to the disk").arg(at);
            return error;
        }
        return 0;
    }

    // Every original back, in the reverse order; what could not be put back. A file
    // another program changed meanwhile is left as it is, with the texts the batch had for it.
    QString rollBack(std::vector<Keep> &keep)
    {
        record.append(kUndoLine);
        QString problems;
        for (size_t i = entries.size(); i-- > 0;) {
            BatchEntry &e = entries[i];
            const Holding now = holding(e);
            if (now == Holding::Old)
                continue;
            if (now == Holding::Changed) {
                keep[i] = Keep::Both;
                problems += QStringLiteral("; \"%1\" holds what another program wrote there meanwhile and is left as it is").arg(e.target);
                if (const QString fresh = newTextKeptAt(e); !fresh.isEmpty())
                    problems += QStringLiteral(" (the text this save wrote for it is kept as \"%1\")").arg(fresh);
                continue;
            }
            if (const int error = backward(e, calls); error != 0) {
                keep[i] = Keep::OldText;
                problems += QStringLiteral("; the old \"%1\" could not be put back (%2)").arg(e.target, stepFailure(e, error));
                if (const QString kept = oldTextKeptAt(e); !kept.isEmpty())
                    problems += QStringLiteral(": it is kept as \"%1\"").arg(kept);
            }
        }
        written.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            const Holding now = holding(entries[i]);
            // A file another program wrote holds nothing of this save's.
            untouched = untouched && (now == Holding::Old || now == Holding::Changed);
            written.push_back(now == Holding::New ? std::optional<FileStamp>(stampAtTarget(entries[i], stamps[i])) : std::nullopt);
        }
        return problems;
    }

    // What the batch made beside its targets goes, then the record. The files of different
    // entries go together: each entry's own files go in their order. A file whose removal
    // the system refused is named in `afterwards`, and the record stays (saying the save
    // ended) for the next settling to remove it.
    void end(const std::vector<Keep> &keep, NewTextKnown known = NewTextKnown::AsMade)
    {
        onTheirWay.clear();
        std::vector<QStringList> failed(entries.size());
        eachTogether(entries.size(), [&](size_t i) { clearAway(entries[i], calls, keep[i], known, &failed[i]); });
        QStringList left;
        for (const QStringList &f : failed)
            left += f;
        entries.clear();
        const QString settler = recordPlaced ? QStringLiteral("the next open of the project")
                                             : QStringLiteral("the next start of Tolvan or tolvan-script");
        if (left.isEmpty()) {
            QString at;
            if (const int error = record.remove(&at); error != 0)
                afterwards << QStringLiteral("its record \"%1\" could not be removed (%2); %3 removes it")
                                  .arg(at, systemReason(error), settler);
        } else {
            afterwards << QStringLiteral("%1 it made beside the files could not be removed: %2; %3 removes %4")
                              .arg(left.size() == 1 ? QStringLiteral("a file") : QStringLiteral("%1 files").arg(left.size()),
                                   left.join(QStringLiteral(", ")), settler,
                                   left.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
            if (record.append(kEndLine) == 0)
                record.sync();
            record.leave();
        }
        locks.release();
    }

    [[noreturn]] void fail(const QString &target, const QString &reason, const QString &advice = {})
    {
        failWith(QStringLiteral("cannot write \"") + target + QStringLiteral("\" (") + reason + u')' + advice);
    }

    // `what`: the step that failed, in words.
    [[noreturn]] void failWith(const QString &what)
    {
        onTheirWay.clear();
        std::vector<Keep> keep(entries.size(), Keep::Nothing);
        const QString problems = rollBack(keep);
        syncFolders();
        end(keep);
        QString text = errorText(75) + QStringLiteral(": ") + what + problems;
        for (const QString &after : afterwards)
            text += QStringLiteral("; ") + after;
        raiseError(75, text);
    }

    QStringList afterwards; // what went wrong after every file was replaced
};

FileBatch::FileBatch(const FileWriteCalls &calls) : d(std::make_unique<Impl>(calls)) {}

FileBatch::~FileBatch()
{
    d->onTheirWay.clear();
    if (!d->entries.empty())
        d->end(std::vector<Keep>(d->entries.size(), Keep::Nothing));
}

bool FileBatch::empty() const { return d->entries.empty() && d->unflushed.empty() && d->onTheirWay.empty(); }

std::vector<std::optional<FileStamp>> FileBatch::written() const { return d->written; }

bool FileBatch::untouched() const { return d->untouched; }

QStringList FileBatch::afterwards() const { return d->afterwards; }

void FileBatch::recordBeside(const QString &file, const NamedFiles &named)
{
    d->recordPlaced = true;
    d->anchors << file;
    if (const QString real = QFileInfo(file).canonicalFilePath(); !real.isEmpty())
        d->anchors << real;
    // The project file is named as the save's, not as a file it cannot write.
    if (const QString problem = stateFolderProblem(true); !problem.isEmpty())
        raiseError(75, errorText(75) + QStringLiteral(": a save of \"%1\" keeps a record of its steps, and %2").arg(file, noRecord(problem)));
    const QString found = d->record.keepFor(file, [&](RecordFile &r) { return settleCutOffSave(r, named, d->calls); });
    if (!found.isEmpty())
        raiseError(75, QStringLiteral("%1: %2 Look at the files again before saving over them.").arg(file, found));
}

void FileBatch::lockFiles(const QStringList &files) { d->locks.take(files); }

void FileBatch::stage(const QString &path, const QByteArray &bytes, LinkAtName link)
{
    struct stat old {};
    bool replacesLink = link == LinkAtName::Replaced && isSymbolicLink(path, old);
    const QString target = replacesLink ? path : writtenPath(path);
    checkPathAllowed(target);
    bool exists = replacesLink || statusOf(target, old);
    if (!replacesLink)
        checkWritable(target, exists, old);
    else if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        raiseWriteError(76, target, QStringLiteral("the folder does not exist"));
    if (!d->unrecorded.isEmpty())
        raiseWriteError(75, target, noRecord(d->unrecorded));
    // A lone write settles quietly what a cut-off write of the same file left, which may
    // have put the file back. Where no record can be kept it goes ahead all the same: a
    // rename replaces the file whole.
    const QString noState = d->record.isOpen() ? QString() : stateFolderProblem(true);
    if (!noState.isEmpty())
        d->unrecorded = noState;
    else if (!d->record.isOpen()) {
        // The record's first lines name this file as its anchor.
        // What a settling left is looked at anew: the link put back, or the file that took its place.
        if (!d->record.keepFor(target, [this](RecordFile &r) { return settleCutOffSave(r, {}, d->calls); }).isEmpty()) {
            replacesLink = replacesLink && isSymbolicLink(target, old);
            exists = replacesLink || statusOf(target, old);
        }
    }
    // A batch no project is named for may write only the files it names itself.
    else if (!d->recordPlaced)
        d->append(anchorLine(target), target);
    d->locks.take({target});
    const QString folder = QFileInfo(target).absolutePath();
    const bool folderWritable = writeRefusal(folder, true) == 0;
    if (replacesLink && !folderWritable)
        raiseWriteError(75, target, QStringLiteral("it is a link, and its folder may not be written"));
    const std::optional<FileAttributes> attributes = exists && !replacesLink ? attributesOf(target) : std::nullopt;
    BatchEntry e;
    e.target = target;
    e.old = exists ? old.st_ino : 0;
    if (replacesLink && exists)
        e.oldSum = linkSum(target);
    e.kind = !exists                                                     ? EntryKind::Create
             : replacesLink                                              ? EntryKind::Replace
             : old.st_nlink > 1 || !folderWritable || !attributes ? EntryKind::InPlace
                                                                  : EntryKind::Replace;
    // Written in place, a file is not whole at every moment: only a record makes that safe.
    // (So is one found to go in place only when its new file could not have the original's
    // attributes, as it is written.)
    if (!d->unrecorded.isEmpty() && e.kind == EntryKind::InPlace)
        raiseWriteError(75, target, noRecord(d->unrecorded) + QStringLiteral(" (its text goes into the file itself)"));
    Impl::Unflushed u;
    u.entry = e;
    u.bytes = bytes;
    // An undo puts back only the bytes the record knows the sum of (of a link taken away,
    // the sum of where it leads).
    u.readsOriginal = exists && !replacesLink;
    u.sideFolder = folderWritable || !exists ? folder : stateFolder(true);
    u.attributes = attributes;
    d->unflushed.push_back(std::move(u));
    if (d->unflushed.size() >= Impl::kFlushGroup)
        d->sendUnflushed();
}

void FileBatch::flush() { d->flushUnflushed(); }

std::vector<FileStamp> FileBatch::commit()
{
    const SignalHold hold;
    d->written.clear();
    d->untouched = true;
    d->flushUnflushed();
    if (d->entries.empty())
        return {};
    d->afterwards.clear();
    QString failed;
    int error = d->record.append(kCommitLine);
    if (error != 0)
        failed = QStringLiteral("cannot write the save's record \"%1\"").arg(d->record.place());
    else
        error = d->makeDurable(failed);
    if (error != 0)
        d->failWith(failed + QStringLiteral(" (") + systemReason(error) + u')');
    // Renames first: a file changed in place is the slowest to put back. The files the
    // record is kept for (a project's file, staged first so that the record names it before
    // the files its new text names) take their new text last: until then they name only
    // files that are there.
    for (const bool inPlace : {false, true}) {
        for (const bool anchor : {false, true}) {
            for (BatchEntry &e : d->entries) {
                if ((e.kind == EntryKind::InPlace) != inPlace || d->isAnchor(e.target) != anchor)
                    continue;
                const auto asideNamed = [this](const BatchEntry &a) { return d->asideNamed(a); };
                if (const int failed = forward(e, d->calls, asideNamed, NewTextKnown::AsMade); failed != 0)
                    d->fail(QString(e.target), stepFailure(e, failed), refusedChangeAdvice(failed));
            }
        }
    }
    QString folder;
    if (const int unflushed = d->syncFolders(&folder); unflushed != 0)
        d->afterwards << QStringLiteral("the disk did not confirm that every file was replaced: the folder \"%1\" could "
                                        "not be flushed (%2)")
                             .arg(folder, systemReason(unflushed));
    std::vector<FileStamp> stamps;
    for (size_t i = 0; i < d->entries.size(); ++i)
        stamps.push_back(stampAtTarget(d->entries[i], d->stamps[i]));
    d->end(std::vector<Keep>(d->entries.size(), Keep::Nothing));
    return stamps;
}

void sayAfterwards(const FileBatch &batch, const QString &path)
{
    if (const QStringList after = batch.afterwards(); !after.isEmpty())
        raiseError(75, errorText(75) + QStringLiteral(": \"%1\" was written, but ").arg(path) + after.join(QStringLiteral("; ")));
}

namespace {

void writeTarget(const QString &resolved, const QByteArray &bytes, const FileWriteCalls &calls)
{
    FileBatch batch(calls);
    batch.stage(resolved, bytes);
    batch.commit();
    sayAfterwards(batch, resolved);
}

} // namespace

FileWriteCalls systemWriteCalls() { return {::write, ::fsync}; }

void writeFileAtomic(const QString &path, const QByteArray &bytes, const FileWriteCalls &calls)
{
    writeTarget(resolvePath(path), bytes, calls);
}

void writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    writeFileAtomic(path, bytes, systemWriteCalls());
}

void writeResolvedFileAtomic(const QString &path, const QByteArray &bytes)
{
    writeTarget(path, bytes, systemWriteCalls());
}

void writeNameAtomic(const QString &path, const QByteArray &bytes)
{
    FileBatch batch;
    batch.stage(resolvePath(path), bytes, LinkAtName::Replaced);
    batch.commit();
    sayAfterwards(batch, path);
}

} // namespace vb
