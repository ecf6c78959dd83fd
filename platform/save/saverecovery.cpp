#include "saverecovery.h"

#include "batchentry.h"
#include "filelocks.h"
#include "saverecord.h"
#include "signalhold.h"
#include "sidefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {
namespace {

struct Census {
    int fresh = 0;
    int old = 0;
    int changed = 0;
    int beside = 0;
};

Census census(const std::vector<BatchEntry> &entries)
{
    Census c;
    for (const BatchEntry &e : entries) {
        const Holding h = holding(e);
        c.fresh += h == Holding::New;
        c.old += h == Holding::Old;
        c.changed += h == Holding::Changed;
        c.beside += filesBeside(e);
    }
    return c;
}

QString files(int n) { return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n); }

QString quoted(const QString &path) { return u'"' + path + u'"'; }

// What a file holds, in words.
QString heldText(Holding h)
{
    switch (h) {
    case Holding::New:
        return QStringLiteral("its new text");
    case Holding::Old:
        return QStringLiteral("its old text");
    case Holding::Between:
        return QStringLiteral("neither text whole");
    case Holding::Changed:
        break;
    }
    return QStringLiteral("what another program wrote");
}

// How far the save got, as its files show it.
QString phase(const RecordText &r, const Census &before)
{
    const int total = int(r.entries.size());
    if (!r.committed)
        return QStringLiteral("before it replaced any file");
    if (r.undoing)
        return total == 1 ? QStringLiteral("while it put its file back after a step failed")
                          : QStringLiteral("while it put its %1 back after a step failed").arg(files(total));
    if (r.ended)
        return QStringLiteral("without removing what it had made beside its files, which the system refused");
    // A run that settled it before may have taken files further: what holds now is told,
    // not how far the save itself got.
    if (!r.settlers.isEmpty() && total > 1)
        return before.fresh == 0 ? QStringLiteral("while it replaced its files; when this run began, none of its %1 held their new text").arg(files(total))
                                 : QStringLiteral("while it replaced its files; when this run began, %1 of its %2 held their new text")
                                       .arg(before.fresh)
                                       .arg(files(total));
    if (before.fresh == 0)
        return total == 1 ? QStringLiteral("while it replaced its file")
                          : QStringLiteral("before any of its %1 held their new text").arg(files(total));
    if (total == 1)
        return before.fresh == 1 ? QStringLiteral("after its file held its new text")
                                 : QStringLiteral("while it replaced its file");
    return QStringLiteral("after %1 of its %2 held their new text").arg(before.fresh).arg(files(total));
}

QString opening(const RecordText &r)
{
    // A save that ended but could not remove what it made is not said to be cut off.
    QString text = (r.ended ? QStringLiteral("A save (process %1) ended ") : QStringLiteral("A save was cut off (process %1) ")).arg(r.pid);
    if (!r.settlers.isEmpty()) {
        QStringList pids; // each process once, however often it began
        for (const qint64 pid : r.settlers) {
            if (const QString each = QString::number(pid); !pids.contains(each))
                pids << each;
        }
        text = QStringLiteral("A save was cut off (process %1), and so %2 that began to put it right (process %3); the "
                              "save was cut off ")
                   .arg(r.pid)
                   .arg(pids.size() == 1 ? QStringLiteral("was the run") : QStringLiteral("were the runs"))
                   .arg(pids.join(QStringLiteral(", ")));
    }
    return text;
}

// The state the files are left in; a save of one file names it.
QString outcome(const Census &after, const RecordText &r)
{
    const int total = int(r.entries.size());
    if (total == 1) {
        const QString file = quoted(r.entries.front().target);
        return after.fresh == 1 ? file + QStringLiteral(" holds its new text")
               : after.old == 1 ? file + QStringLiteral(" holds its old text")
                                : file + QStringLiteral(" holds neither its old text nor its new one");
    }
    if (after.fresh == total)
        return QStringLiteral("every file holds its new text");
    if (after.old == total)
        return QStringLiteral("every file holds its old text");
    // What is nothing is left out.
    QStringList parts;
    if (after.fresh > 0)
        parts << QStringLiteral("%1 %2 new text").arg(files(after.fresh), after.fresh == 1 ? "holds its" : "hold their");
    if (after.old > 0)
        parts << QStringLiteral("%1 %2 old text").arg(files(after.old), after.old == 1 ? "holds its" : "hold their");
    const int other = total - after.fresh - after.old;
    if (other > 0)
        parts << QStringLiteral("%1 %2 neither").arg(files(other), other == 1 ? "holds" : "hold");
    return parts.join(QStringLiteral(", "));
}

// The other copies of the record (a save of several projects keeps one for each), each
// locked; false when another process holds one. A copy holds the same lines, one of the
// two perhaps a few further on: a place holding anything else is no copy and is left.
bool holdCopies(const RecordText &r, const QString &held, const QByteArray &text,
                std::vector<std::unique_ptr<RecordFile>> &copies)
{
    for (const QString &anchor : r.anchors) {
        const QString place = recordPlace(anchor);
        if (place == held)
            continue;
        std::unique_ptr<RecordFile> copy;
        const RecordFile::Opened opened = RecordFile::openExisting(place, true, copy);
        if (opened == RecordFile::Opened::Busy)
            return false;
        if (opened != RecordFile::Opened::Done)
            continue;
        const std::optional<QByteArray> other = copy->text(kRecordCap);
        if (other && !other->isEmpty() && (other->startsWith(text) || text.startsWith(*other)))
            copies.push_back(std::move(copy));
    }
    return true;
}

// When the file at the name (or, with none, the open file) was made, where the system
// keeps that; nothing where it does not, or when the name is not the inode given.
std::optional<std::pair<qint64, quint32>> madeAt(int fd, const QString &path = {}, ino_t inode = 0)
{
    struct statx info {};
    const QByteArray name = QFile::encodeName(path);
    const int flags = AT_SYMLINK_NOFOLLOW | (path.isEmpty() ? AT_EMPTY_PATH : 0);
    if (::statx(path.isEmpty() ? fd : AT_FDCWD, name.constData(), flags, STATX_BTIME | STATX_INO, &info) != 0
        || !(info.stx_mask & STATX_BTIME) || (inode != 0 && info.stx_ino != inode))
        return std::nullopt;
    return std::pair{qint64(info.stx_btime.tv_sec), quint32(info.stx_btime.tv_nsec)};
}

struct Settling {
    RecordText &record;
    RecordFile &file;
    const FileWriteCalls &calls;
    QString failed;     // the step that stopped the finishing, in words
    QStringList problems;
    std::vector<Keep> keep;
    // What the anchors' old texts name, found before any step (namedByOldTexts).
    std::optional<QSet<QString>> namedBefore;

    int asideNamed(const BatchEntry &e)
    {
        const size_t index = size_t(&e - record.entries.data());
        if (const int error = file.append(calls, asideLine(index, e)); error != 0)
            return error;
        return calls.fsync(file.fd()) == 0 ? 0 : errno;
    }

    bool finish()
    {
        // The files it was kept for last, as the save does.
        std::vector<BatchEntry *> order;
        for (const bool anchor : {false, true}) {
            for (BatchEntry &e : record.entries) {
                if (record.anchors.contains(e.target) == anchor)
                    order.push_back(&e);
            }
        }
        const auto stop = [this](const BatchEntry &e, int error) {
            failed = QStringLiteral("%1: %2").arg(quoted(e.target), stepFailure(e, error));
            file.append(calls, kUndoLine);
            return false;
        };
        // Every step's files are looked at before the first one moves: a step that cannot
        // be taken stops the finishing with nothing moved by this run.
        for (const BatchEntry *e : order) {
            if (holding(*e) == Holding::Changed)
                continue;
            if (const int error = forwardBlocked(*e); error != 0)
                return stop(*e, error);
        }
        for (BatchEntry *each : order) {
            BatchEntry &e = *each;
            if (holding(e) == Holding::Changed)
                continue;
            if (const int error = forward(e, calls, [this](const BatchEntry &a) { return asideNamed(a); }); error != 0)
                return stop(e, error);
        }
        return true;
    }

    // Why the file at a created entry's target may not be the one the save put there; ""
    // when the record shows it is: made no earlier than the record, and named by no old
    // text of a project the save was kept for.
    QString notMadeBySave(const BatchEntry &e) const
    {
        if (!namedBefore)
            return QStringLiteral("nothing shows that the save made it (the old text of its project is not to be found)");
        if (namedBefore->contains(filePlace(e.target)))
            return QStringLiteral("its project named it before the save began");
        const auto record = madeAt(file.fd());
        const auto made = madeAt(-1, e.target, e.freshId);
        if (!record || !made)
            return QStringLiteral("nothing shows that the save made it (the system does not tell when a file was made)");
        if (*made < *record)
            return QStringLiteral("it was there before the save began");
        return {};
    }

    void undo()
    {
        for (size_t i = record.entries.size(); i-- > 0;) {
            BatchEntry &e = record.entries[i];
            if (keep[i] == Keep::Both)
                continue;
            // A file is removed only where the record shows that its save put it there.
            if (e.kind == EntryKind::Create && holding(e) == Holding::New) {
                if (const QString why = notMadeBySave(e); !why.isEmpty()) {
                    keep[i] = Keep::Both;
                    // A save of one file has named it already.
                    const QString which = record.entries.size() == 1 ? QStringLiteral("it") : quoted(e.target);
                    problems << QStringLiteral("%1 holds the text the record gives as the save's, but %2, so it is left "
                                               "as it is")
                                    .arg(which, why);
                    continue;
                }
            }
            if (const int error = backward(e, calls); error != 0) {
                keep[i] = Keep::OldText;
                const QString kept = oldTextFits(e) ? oldTextKeptAt(e) : QString();
                problems << QStringLiteral("%1 could not be put back (%2) and holds %3%4")
                                .arg(quoted(e.target), stepFailure(e, error), heldText(holding(e)),
                                     kept.isEmpty() ? QString() : QStringLiteral("; its old text is kept as ") + quoted(kept));
            }
        }
    }

    // Files another program changed since stay as they are, with what the save had for them.
    void leaveChanged()
    {
        keep.assign(record.entries.size(), Keep::Nothing);
        for (size_t i = 0; i < record.entries.size(); ++i) {
            const BatchEntry &e = record.entries[i];
            if (holding(e) != Holding::Changed)
                continue;
            keep[i] = Keep::Both;
            QString text = QStringLiteral("%1 was changed by another program since and is left as it is").arg(quoted(e.target));
            if (const QString fresh = newTextKeptAt(e); !fresh.isEmpty())
                text += QStringLiteral("; the text that save wrote for it is kept as ") + quoted(fresh);
            if (const QString old = oldTextKeptAt(e); !old.isEmpty())
                text += QStringLiteral("; its old text is kept as ") + quoted(old);
            problems << text;
        }
    }

    int clearAwayAll()
    {
        QSet<QString> folders;
        for (const BatchEntry &e : record.entries)
            folders.insert(QFileInfo(e.target).absolutePath());
        for (const QString &folder : folders)
            syncFolder(calls, folder);
        int removed = 0;
        for (size_t i = 0; i < record.entries.size(); ++i)
            removed += clearAway(record.entries[i], calls, keep[i]);
        return removed;
    }
};

// What a settling did, as the files show it afterwards: a save is said to be cleared away,
// finished or undone only when every file holds the text that says.
QString whatWasDone(const RecordText &r, bool forth, const QString &failed, const Census &after)
{
    const int total = int(r.entries.size());
    const QString noneMoved = QStringLiteral("None of its files was moved");
    if (!r.committed)
        return after.old == total ? QStringLiteral("It was cleared away") : noneMoved;
    if (forth)
        return after.fresh == total ? QStringLiteral("It was finished")
               : after.fresh > 0    ? QStringLiteral("It was finished only in part")
                                    : noneMoved;
    const QString undone = after.old == total ? QStringLiteral("was undone") : QStringLiteral("was undone only in part");
    return failed.isEmpty() ? QStringLiteral("It ") + undone
                            : QStringLiteral("It could not be finished (%1) and %2").arg(failed, undone);
}

// What is said of a save that was cut off before it wrote a file: its record names only
// the files it was about to write.
QString nothingWritten(const RecordText &r)
{
    return opening(r) + QStringLiteral("before it wrote any file");
}

// What is said of a record of its header only: a save cut off before it named a file.
QString nothingNamed(const RecordText &r, const QString &path)
{
    return opening(r) + QStringLiteral("before it named any file (record %1)").arg(quoted(path));
}

// What is said of a save that ended whose record alone the system refused to remove:
// there is nothing to do but remove it.
QString recordLeft(const RecordText &r)
{
    return opening(r).trimmed() + QStringLiteral(", but its record could not be removed: ")
           + (r.entries.empty() ? QStringLiteral("it had written no file") : outcome(census(r.entries), r));
}

QString settled(RecordText &r, RecordFile &file, const NamedFiles &named, const FileWriteCalls &calls)
{
    const SignalHold hold;
    const Census before = census(r.entries);
    if (r.anchors.isEmpty())
        return nothingNamed(r, file.path()) + QStringLiteral("; no file was touched, and the record was removed.");
    if (r.ended && before.beside == 0)
        return recordLeft(r) + QStringLiteral("; the record was removed now.");
    if (!r.committed && before.beside == 0)
        return nothingWritten(r) + QStringLiteral(". Nothing of it is left; every file holds its old text.");
    // From here on files change: a kill before the record goes leaves this said.
    if (file.append(calls, settleLine()) == 0)
        calls.fsync(file.fd());
    Settling s{r, file, calls, {}, {}, {}, {}};
    if (r.committed && std::any_of(r.entries.begin(), r.entries.end(), [](const BatchEntry &e) { return e.kind == EntryKind::Create; }))
        s.namedBefore = namedByOldTexts(r, named);
    s.leaveChanged();
    const bool forth = r.committed && !r.undoing && s.finish();
    if (!forth && r.committed)
        s.undo();
    const int removed = s.clearAwayAll();
    const Census after = census(r.entries);
    QString text = opening(r) + phase(r, before) + QStringLiteral(". ") + whatWasDone(r, forth, s.failed, after)
                   + QStringLiteral(": ") + outcome(after, r);
    if (removed > 0 && r.entries.size() == 1)
        text += removed == 1 ? QStringLiteral("; the file it had made beside it was removed")
                             : QStringLiteral("; the %1 files it had made beside it were removed").arg(removed);
    else if (removed > 0)
        text += QStringLiteral("; %1 it had made beside them %2 removed").arg(files(removed), removed == 1 ? "was" : "were");
    for (const QString &problem : s.problems)
        text += QStringLiteral("; ") + problem;
    return text + u'.';
}

// Who settles a record: the open of its project, or (a lone write's) the next start of a program.
enum class Settler { Open, Start };

QString whoSettles(Settler by, const QString &verb)
{
    return (by == Settler::Open ? QStringLiteral("Opening the project in Tolvan or tolvan-script %1 it.")
                                : QStringLiteral("The next start of Tolvan or tolvan-script %1 it."))
        .arg(verb);
}

// Whether a settling of the committed record finishes it: no step failed before, and every
// step left can be taken as the files stand.
bool finishes(const RecordText &r)
{
    return !r.undoing && std::all_of(r.entries.begin(), r.entries.end(), [](const BatchEntry &e) {
               return holding(e) == Holding::Changed || forwardBlocked(e) == 0;
           });
}

QString described(const RecordText &r, const QString &path, Settler by)
{
    const Census now = census(r.entries);
    // A start settles it whatever its place: said alike by every look.
    if (r.anchors.isEmpty())
        return nothingNamed(r, path) + QStringLiteral(". ") + whoSettles(Settler::Start, QStringLiteral("removes"));
    if (r.ended && now.beside == 0)
        return recordLeft(r) + QStringLiteral(" (record %1). %2").arg(quoted(path), whoSettles(by, QStringLiteral("removes")));
    if (!r.committed && now.beside == 0)
        return nothingWritten(r) + QStringLiteral(" (record %1); every file holds its old text. %2")
                                       .arg(quoted(path), whoSettles(by, QStringLiteral("clears")));
    QString text = opening(r) + phase(r, now);
    if (now.beside > 0)
        text += QStringLiteral("; %1 it made %2 beside them").arg(files(now.beside), now.beside == 1 ? "lies" : "lie");
    text += QStringLiteral(" (record %1)").arg(quoted(path));
    if (now.changed > 0)
        text += QStringLiteral("; %1 changed by another program since").arg(files(now.changed));
    return text + QStringLiteral(". ")
           + whoSettles(by, !r.committed  ? QStringLiteral("clears")
                            : finishes(r) ? QStringLiteral("finishes")
                                          : QStringLiteral("undoes"));
}

// The record names the process that began it, not the one that settles it now: the
// process holding its lock is named.
QString running(const QString &path)
{
    const qint64 pid = lockHolder(path);
    return QStringLiteral("A save of these files is running in another program (%1record %2); it is left alone.")
        .arg(pid > 0 ? QStringLiteral("process %1, ").arg(pid) : QString(), quoted(path));
}

// What is said of a record that cannot be taken; `aside`: where it was moved, if it was.
QString leftAsItIs(const QString &path, const QString &why, const QString &aside)
{
    QString text = QStringLiteral("A save record %1 was found and left as it is, none of the files it names touched: %2.")
                       .arg(quoted(path), why);
    if (!aside.isEmpty())
        text += QStringLiteral(" It now lies at %1, where it is not looked at again.").arg(quoted(aside));
    return text;
}

} // namespace

QString settleCutOffSave(RecordFile &record, const NamedFiles &named, const FileWriteCalls &calls)
{
    QString why;
    const std::optional<QByteArray> text = record.text(kRecordCap, &why);
    std::optional<RecordText> r = text ? parseRecord(*text, record.path(), named, &why) : std::nullopt;
    if (!r) {
        // Only what a save cut off while it wrote the record's first line looks so.
        if (text && beginsLikeARecord(*text)) {
            record.remove(calls);
            return {};
        }
        return leftAsItIs(record.path(), why, setRecordAside(record.path()));
    }
    std::vector<std::unique_ptr<RecordFile>> copies;
    if (!holdCopies(*r, record.path(), *text, copies))
        return running(record.path());
    const QString said = settled(*r, record, named, calls);
    for (const auto &copy : copies)
        copy->remove(calls);
    record.remove(calls);
    return said;
}

namespace {

// What `take` says of the record at the place, opened for a change or to be read; of one
// a running save holds, only `sayRunning` says that it runs.
QString eachRecord(const QString &place, bool change, const std::function<QString(RecordFile &)> &take,
                   bool sayRunning)
{
    std::unique_ptr<RecordFile> file;
    QString why;
    switch (RecordFile::openExisting(place, change, file, &why)) {
    case RecordFile::Opened::Busy:
        return sayRunning ? running(place) : QString();
    case RecordFile::Opened::NotOurs:
        return leftAsItIs(place, why, change ? setRecordAside(place) : QString());
    case RecordFile::Opened::Done:
        return take(*file);
    case RecordFile::Opened::Missing:
    case RecordFile::Opened::Failed:
        break;
    }
    return {};
}

QString describe(RecordFile &file, const NamedFiles &named, Settler by)
{
    QString why;
    const std::optional<QByteArray> text = file.text(kRecordCap, &why);
    const std::optional<RecordText> r = text ? parseRecord(*text, file.path(), named, &why) : std::nullopt;
    if (r)
        return described(*r, file.path(), by);
    return text && beginsLikeARecord(*text) ? QString() : leftAsItIs(file.path(), why, {});
}

// A record an older version kept beside the project: what lies there came with the
// project's folder and is never read.
QStringList besideTheAnchor(const QString &anchor)
{
    const QString beside = oldRecordBeside(anchor);
    struct stat info {};
    if (::lstat(QFile::encodeName(beside).constData(), &info) != 0)
        return {};
    return {QStringLiteral("%1 lies beside the project with the name a save's record once had; records are kept only "
                           "in %2, so it is not read, and it is left as it is.")
                .arg(quoted(beside), quoted(stateFolder(false)))};
}

QStringList each(const QStringList &places, bool change, const std::function<QString(RecordFile &)> &take,
                 bool sayRunning = true)
{
    QStringList said;
    for (const QString &place : places) {
        if (const QString text = eachRecord(place, change, take, sayRunning); !text.isEmpty())
            said << text;
    }
    return said;
}

} // namespace

QStringList describeCutOffSaves(const QString &anchor, const NamedFiles &named)
{
    return besideTheAnchor(anchor)
           + each({recordPlace(anchor)}, false, [&named](RecordFile &file) { return describe(file, named, Settler::Open); });
}

QStringList finishCutOffSaves(const QString &anchor, const NamedFiles &named, const FileWriteCalls &calls)
{
    return besideTheAnchor(anchor) + each({recordPlace(anchor)}, true, [&](RecordFile &file) {
               return settleCutOffSave(file, named, calls);
           });
}

namespace {

// What `take` says of each record in the state folder whose anchors are all `taken`,
// headed by its first anchor; records that cannot be taken are said of each time. A
// record a running save holds is its program's and its files' business: nothing is said.
QStringList everyRecord(const NamedFiles &named, const AnchorFilter &taken, bool change,
                        const std::function<QString(RecordFile &)> &take)
{
    return each(recordsInStateFolder(), change, [&](RecordFile &file) {
        const std::optional<QByteArray> text = file.text(kRecordCap);
        const std::optional<RecordText> r = text ? parseRecord(*text, file.path(), named) : std::nullopt;
        if (r && !std::all_of(r->anchors.begin(), r->anchors.end(), taken))
            return QString();
        const QString said = take(file);
        return r && !said.isEmpty() && !r->anchors.isEmpty() ? r->anchors.first() + QStringLiteral(": ") + said : said;
    }, false);
}

} // namespace

QStringList describeEveryCutOffSave(const NamedFiles &named, const AnchorFilter &taken)
{
    return everyRecord(named, taken, false, [&named](RecordFile &file) { return describe(file, named, Settler::Start); });
}

QStringList finishEveryCutOffSave(const NamedFiles &named, const AnchorFilter &taken, const FileWriteCalls &calls)
{
    return everyRecord(named, taken, true, [&](RecordFile &file) { return settleCutOffSave(file, named, calls); });
}

} // namespace vb
