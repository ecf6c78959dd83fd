#include "saverecovery.h"

#include "batchentry.h"
#include "saverecord.h"
#include "signalhold.h"
#include "sidefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// How far the save got, as its files show it.
QString phase(const RecordText &r, const Census &before)
{
    const int total = int(r.entries.size());
    if (!r.committed)
        return QStringLiteral("before it replaced any file");
    if (r.undoing)
        return QStringLiteral("while it put its %1 back after a step failed").arg(files(total));
    return QStringLiteral("after %1 of its %2 held their new text").arg(before.fresh).arg(files(total));
}

QString opening(const RecordText &r) { return QStringLiteral("A save was cut off (process %1) ").arg(r.pid); }

// The state the files are left in.
QString outcome(const Census &after, int total)
{
    if (after.fresh == total)
        return QStringLiteral("every file holds its new text");
    if (after.old == total)
        return QStringLiteral("every file holds its old text");
    return QStringLiteral("%1 hold their new text, %2 their old").arg(after.fresh).arg(after.old);
}

// The other copies of the record (a save of several projects keeps one beside each), each
// locked; false when another process holds one. A copy holds the same lines, one of the
// two perhaps a few further on: a place holding anything else is no copy and is left.
bool holdCopies(const RecordText &r, const QString &held, const QByteArray &text,
                std::vector<std::unique_ptr<RecordFile>> &copies)
{
    for (const QString &place : r.places) {
        if (place == held)
            continue;
        std::unique_ptr<RecordFile> copy;
        const RecordFile::Opened opened = RecordFile::openExisting(place, true, copy);
        if (opened == RecordFile::Opened::Busy)
            return false;
        if (opened != RecordFile::Opened::Done)
            continue;
        const QByteArray other = copy->text();
        if (!other.isEmpty() && (other.startsWith(text) || text.startsWith(other)))
            copies.push_back(std::move(copy));
    }
    return true;
}

struct Settling {
    RecordText &record;
    RecordFile &file;
    const FileWriteCalls &calls;
    QString failed;     // the step that stopped the finishing, in words
    QStringList problems;
    std::vector<Keep> keep;

    int asideNamed(const BatchEntry &e)
    {
        const size_t index = size_t(&e - record.entries.data());
        if (const int error = file.append(calls, asideLine(index, e)); error != 0)
            return error;
        return calls.fsync(file.fd()) == 0 ? 0 : errno;
    }

    bool finish()
    {
        for (BatchEntry &e : record.entries) {
            if (holding(e) == Holding::Changed)
                continue;
            if (const int error = forward(e, calls, [this](const BatchEntry &a) { return asideNamed(a); }); error != 0) {
                failed = QStringLiteral("%1: %2").arg(quoted(e.target), systemReason(error));
                file.append(calls, kUndoLine);
                return false;
            }
        }
        return true;
    }

    void undo()
    {
        for (size_t i = record.entries.size(); i-- > 0;) {
            BatchEntry &e = record.entries[i];
            if (keep[i] == Keep::Both)
                continue;
            if (const int error = backward(e, calls); error != 0) {
                keep[i] = Keep::OldText;
                const QString kept = oldTextKeptAt(e);
                problems << QStringLiteral("%1 could not be put back (%2)%3")
                                .arg(quoted(e.target), systemReason(error),
                                     kept.isEmpty() ? QString() : QStringLiteral(": its old text is kept as ") + quoted(kept));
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

QString settled(RecordText &r, RecordFile &file, const FileWriteCalls &calls)
{
    const SignalHold hold;
    const Census before = census(r.entries);
    if (!r.committed && before.beside == 0)
        return {};
    Settling s{r, file, calls, {}, {}, {}};
    s.leaveChanged();
    const bool forth = r.committed && !r.undoing && s.finish();
    if (!forth)
        s.undo();
    const int removed = s.clearAwayAll();
    const Census after = census(r.entries);
    QString done = !r.committed ? QStringLiteral("It was cleared away")
                   : forth      ? QStringLiteral("It was finished")
                   : s.failed.isEmpty() ? QStringLiteral("It was undone")
                                        : QStringLiteral("It could not be finished (%1) and was undone").arg(s.failed);
    QString text = opening(r) + phase(r, before) + QStringLiteral(". ") + done + QStringLiteral(": ")
                   + outcome(after, int(r.entries.size()));
    if (removed > 0)
        text += QStringLiteral("; %1 it had made beside them %2 removed").arg(files(removed), removed == 1 ? "was" : "were");
    for (const QString &problem : s.problems)
        text += QStringLiteral("; ") + problem;
    return text + u'.';
}

QString described(const RecordText &r, const QString &path)
{
    const Census now = census(r.entries);
    if (!r.committed && now.beside == 0)
        return {};
    QString text = opening(r) + phase(r, now) + QStringLiteral("; %1 it made %2 beside them (record %3)")
                                                      .arg(files(now.beside), now.beside == 1 ? "lies" : "lie", quoted(path));
    if (now.changed > 0)
        text += QStringLiteral("; %1 changed by another program since").arg(files(now.changed));
    return text + QStringLiteral(". Opening the project in Tolvan or tolvan-script %1 it.")
                      .arg(r.committed ? QStringLiteral("finishes") : QStringLiteral("clears"));
}

QString running(const QString &path)
{
    QFile file(path);
    const std::optional<RecordText> r = file.open(QIODevice::ReadOnly) ? parseRecord(file.read(1 << 16)) : std::nullopt;
    return QStringLiteral("A save of these files is running in another program (%1record %2); it is left alone.")
        .arg(r ? QStringLiteral("process %1, ").arg(r->pid) : QString(), quoted(path));
}

} // namespace

QString settleCutOffSave(RecordFile &record, const FileWriteCalls &calls)
{
    const QByteArray text = record.text();
    std::optional<RecordText> r = parseRecord(text);
    if (!r) {
        // Only what a save cut off while it wrote the record's first line looks so.
        if (beginsLikeARecord(text))
            record.remove(calls);
        return {};
    }
    std::vector<std::unique_ptr<RecordFile>> copies;
    if (!holdCopies(*r, record.path(), text, copies))
        return running(record.path());
    const QString said = settled(*r, record, calls);
    for (const auto &copy : copies)
        copy->remove(calls);
    record.remove(calls);
    return said;
}

namespace {

// What `take` says of each record beside the anchor, each opened for a change or to be read.
QStringList eachRecord(const QString &anchor, bool change, const std::function<QString(RecordFile &)> &take)
{
    QStringList said;
    for (const QString &place : recordPlaces(anchor)) {
        std::unique_ptr<RecordFile> file;
        const RecordFile::Opened opened = RecordFile::openExisting(place, change, file);
        if (opened == RecordFile::Opened::Busy)
            said << running(place);
        if (opened != RecordFile::Opened::Done)
            continue;
        if (const QString text = take(*file); !text.isEmpty())
            said << text;
    }
    return said;
}

} // namespace

QStringList describeCutOffSaves(const QString &anchor)
{
    return eachRecord(anchor, false, [](RecordFile &file) {
        const std::optional<RecordText> r = parseRecord(file.text());
        return r ? described(*r, file.path()) : QString();
    });
}

QStringList finishCutOffSaves(const QString &anchor, const FileWriteCalls &calls)
{
    return eachRecord(anchor, true, [&calls](RecordFile &file) { return settleCutOffSave(file, calls); });
}

} // namespace vb
