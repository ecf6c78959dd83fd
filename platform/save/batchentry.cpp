#include "batchentry.h"

#include "atomicwrite.h"
#include "sha256.h"
#include "sidefile.h"
#include <runtime/textfile.h>

#include <QFile>

#include <array>
#include <cerrno>
#include <climits>
#include <limits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {
namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The inode a name holds (a link itself, not what it points at); 0 for none.
ino_t inodeAt(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || ::lstat(native(path).constData(), &info) != 0)
        return 0;
    return info.st_ino;
}

qsizetype commonPrefix(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

qsizetype commonSuffix(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

// Whether text is `from` with its start written over by `to` and cut off before the
// truncation: to's first k bytes and from's bytes from k on.
bool halfWritten(const QByteArray &text, const QByteArray &from, const QByteArray &to)
{
    if (text.size() > from.size())
        return text.size() <= to.size() && to.startsWith(text);
    if (text.size() < from.size())
        return false;
    return from.size() - commonSuffix(text, from) <= commonPrefix(text, to);
}

// The bytes of a file the batch made (or the original it set aside): a regular file of
// this user's with no other name, the inode given. A second name would make a step copy or
// move another file into the target's place.
bool isMadeFile(const QString &path, ino_t inode)
{
    struct stat info {};
    // The superuser's saves give a new file the original's owner.
    return !path.isEmpty() && ::lstat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
           && info.st_nlink == 1 && (info.st_uid == ::geteuid() || ::geteuid() == 0) && info.st_ino == inode;
}

std::optional<QByteArray> madeBytesOf(const QString &path, ino_t inode)
{
    if (!isMadeFile(path, inode))
        return std::nullopt;
    return bytesOf(path, inode);
}

} // namespace

bool holdsWhatWasWritten(const QString &path, ino_t inode, const QByteArray &sum)
{
    if (sum.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = madeBytesOf(path, inode);
    return bytes && contentSum(*bytes) == sum;
}

namespace {

// Whether the name holds the link a write replaced: a link of this user's with no other
// name, the inode given, leading where it led (its sum).
bool isReplacedLink(const QString &path, ino_t inode, const QByteArray &sum)
{
    struct stat info {};
    return !path.isEmpty() && !sum.isEmpty() && ::lstat(native(path).constData(), &info) == 0 && S_ISLNK(info.st_mode)
           && info.st_nlink == 1 && (info.st_uid == ::geteuid() || ::geteuid() == 0) && info.st_ino == inode
           && linkSum(path) == sum;
}

// Whether the name holds the original as the record knows it: its bytes, or the link it was.
bool holdsOriginal(const QString &path, ino_t inode, const QByteArray &sum)
{
    return holdsWhatWasWritten(path, inode, sum) || isReplacedLink(path, inode, sum);
}

// The texts of a file written in place: at the target, the new one and the old one's copy.
struct InPlaceTexts {
    std::optional<QByteArray> text;
    std::optional<QByteArray> now;
    std::optional<QByteArray> was;
};

Holding holdingInPlace(const BatchEntry &e, InPlaceTexts &texts)
{
    if (inodeAt(e.target) != e.old)
        return Holding::Changed;
    texts = {bytesOf(e.target, e.old), madeBytesOf(e.fresh, e.freshId), madeBytesOf(e.aside, e.asideId)};
    // A copy that does not hold the bytes the record knows is no text of this batch.
    if (texts.now && (e.freshSum.isEmpty() || contentSum(*texts.now) != e.freshSum))
        texts.now.reset();
    if (texts.was && (e.asideSum.isEmpty() || contentSum(*texts.was) != e.asideSum))
        texts.was.reset();
    const auto &[text, now, was] = texts;
    if (!text)
        return Holding::Changed;
    // The target is told by the sums the record keeps: the copies beside it may be gone
    // (never made, or cleared away) while it holds either text whole.
    const QByteArray sum = contentSum(*text);
    if (!e.freshSum.isEmpty() && sum == e.freshSum)
        return Holding::New;
    // Nothing is written in place before the copy of the old text is made.
    if (e.asideId == 0)
        return Holding::Old;
    const QByteArray &oldSum = e.asideSum.isEmpty() ? e.oldSum : e.asideSum;
    if (!oldSum.isEmpty() && sum == oldSum)
        return Holding::Old;
    if (now && was && (halfWritten(*text, *was, *now) || halfWritten(*text, *now, *was)))
        return Holding::Between;
    return Holding::Changed;
}

bool cannotSwap(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool cannotLink(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK; }

// The original linked (or, where the file system has no links, moved) to a free name
// beside it that the record knows first.
int setAside(BatchEntry &e, const FileWriteCalls &calls, const AsideNamed &asideNamed)
{
    const QByteArray stem = native(e.target).split('/').last();
    const QByteArray folder = native(e.target).left(native(e.target).lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        e.aside = QFile::decodeName(folder + sideFileName(stem, "old"));
        if (const int error = asideNamed(e); error != 0)
            return error;
        const QByteArray aside = native(e.aside);
        if (calls.link(native(e.target).constData(), aside.constData()) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        if (!cannotLink(errno))
            return errno;
        struct stat info {};
        if (::lstat(aside.constData(), &info) == 0)
            continue;
        return calls.rename(native(e.target).constData(), aside.constData()) == 0 ? 0 : errno;
    }
    return EEXIST;
}

// Where the original lies now: at the target, or kept beside it; "" when nowhere.
QString originalAt(const BatchEntry &e)
{
    return e.old != 0 && inodeAt(e.target) == e.old ? e.target : oldTextKeptAt(e);
}

// Why the new file may not take the original's place by its rights: a save gives it the
// original's mode, owner and group (or writes the text in place), so a file with other
// ones is none it made. "" when they match.
QString rightsProblem(const BatchEntry &e)
{
    const QString original = originalAt(e);
    struct stat was {};
    struct stat now {};
    if (original.isEmpty() || ::lstat(native(original).constData(), &was) != 0)
        return QStringLiteral("its original is no longer a regular file");
    // A link a write replaces: the new file is one new to the name, as a write makes it.
    if (S_ISLNK(was.st_mode) && !e.oldSum.isEmpty() && linkSum(original) == e.oldSum)
        return {};
    if (!S_ISREG(was.st_mode))
        return QStringLiteral("its original is no longer a regular file");
    if (::lstat(native(e.fresh).constData(), &now) != 0)
        return QStringLiteral("the new text the save wrote for it is no longer beside it");
    if ((now.st_mode & 07777) != (was.st_mode & 07777))
        return QStringLiteral("the new file beside it, \"%1\", has mode %2, not the file's %3")
            .arg(e.fresh)
            .arg(now.st_mode & 07777, 4, 8, QChar(u'0'))
            .arg(was.st_mode & 07777, 4, 8, QChar(u'0'));
    if (now.st_uid != was.st_uid || now.st_gid != was.st_gid)
        return QStringLiteral("the new file beside it, \"%1\", has another owner or group than the file").arg(e.fresh);
    return {};
}

int forwardReplace(BatchEntry &e, const FileWriteCalls &calls, const AsideNamed &asideNamed, NewTextKnown known)
{
    for (int step = 0; step < 4; ++step) {
        const ino_t target = inodeAt(e.target);
        if (target == e.freshId)
            return 0;
        if (known == NewTextKnown::AsMade ? !isMadeFile(e.fresh, e.freshId)
                                          : !newTextFits(e) || !rightsProblem(e).isEmpty())
            return ESTALE;
        const bool keptAside = inodeAt(e.aside) == e.old;
        if ((target == e.old || target == 0) && keptAside) {
            if (calls.rename(native(e.fresh).constData(), native(e.target).constData()) != 0)
                return errno;
        } else if (target == e.old) {
            if (calls.exchange(native(e.fresh).constData(), native(e.target).constData()) == 0)
                continue;
            if (!cannotSwap(errno))
                return errno;
            if (const int error = setAside(e, calls, asideNamed); error != 0)
                return error;
        } else {
            return ESTALE;
        }
    }
    return ESTALE;
}

int backwardReplace(BatchEntry &e, const FileWriteCalls &calls)
{
    for (int step = 0; step < 3; ++step) {
        const ino_t target = inodeAt(e.target);
        if (target == e.old)
            return 0;
        if (target != e.freshId && target != 0)
            return ESTALE;
        const QString kept = oldTextKeptAt(e);
        if (kept.isEmpty() || !oldTextFits(e))
            return ESTALE;
        // After a swap the names swap back, the new file kept until the batch ends.
        if (kept == e.fresh && target == e.freshId) {
            if (calls.exchange(native(kept).constData(), native(e.target).constData()) == 0)
                continue;
            if (!cannotSwap(errno))
                return errno;
        }
        if (calls.rename(native(kept).constData(), native(e.target).constData()) != 0)
            return errno;
    }
    return ESTALE;
}

int forwardCreate(BatchEntry &e, const FileWriteCalls &calls)
{
    const ino_t target = inodeAt(e.target);
    if (target == e.freshId)
        return 0;
    if (target != 0 || inodeAt(e.fresh) != e.freshId || !newTextFits(e))
        return ESTALE;
    return calls.rename(native(e.fresh).constData(), native(e.target).constData()) == 0 ? 0 : errno;
}

int backwardCreate(BatchEntry &e, const FileWriteCalls &calls)
{
    const ino_t target = inodeAt(e.target);
    if (target == 0)
        return 0;
    // The file it made goes only while it holds what was written to it.
    if (target != e.freshId || !holdsWhatWasWritten(e.target, e.freshId, e.freshSum))
        return ESTALE;
    return calls.unlink(native(e.target).constData()) == 0 ? 0 : errno;
}

// The target's text replaced by the bytes, flushed and checked, its mode kept.
int overwrite(const BatchEntry &e, const QByteArray &bytes, const FileWriteCalls &calls)
{
    const int fd = ::open(native(e.target).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat before {};
    struct stat written {};
    int error = ::fstat(fd, &before) == 0 && before.st_ino == e.old ? 0 : ESTALE;
    if (error == 0 && ::lseek(fd, 0, SEEK_SET) != 0)
        error = errno;
    if (error == 0)
        error = writeAll(calls, fd, bytes);
    if (error == 0 && calls.ftruncate(fd, off_t(bytes.size())) != 0)
        error = errno;
    // A write by a user without the right to keep them clears the set-user and set-group bits.
    if (error == 0 && ::fstat(fd, &written) == 0 && written.st_mode != before.st_mode)
        ::fchmod(fd, before.st_mode & 07777);
    if (error == 0)
        error = flushAndCheck(calls, fd, bytes.size(), written);
    ::close(fd);
    return error;
}

// Takes the target to its new text (done: New) or its old one.
int rewriteInPlace(BatchEntry &e, const FileWriteCalls &calls, Holding done)
{
    InPlaceTexts texts;
    const Holding now = holdingInPlace(e, texts);
    if (now == done)
        return 0;
    const std::optional<QByteArray> &bytes = done == Holding::New ? texts.now : texts.was;
    if (now == Holding::Changed || !bytes)
        return ESTALE;
    return overwrite(e, *bytes, calls);
}

} // namespace

QByteArray contentSum(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size()) + '-'
           + sha256(bytes).toHex();
}

QByteArray linkSum(const QString &path)
{
    QByteArray leadsTo(PATH_MAX, '\0');
    const ssize_t n = ::readlink(native(path).constData(), leadsTo.data(), size_t(leadsTo.size()));
    if (n < 0 || n >= leadsTo.size())
        return {};
    leadsTo.truncate(n);
    return "link-" + contentSum(leadsTo);
}

std::optional<QByteArray> bytesOf(const QString &path, ino_t inode)
{
    if (path.isEmpty())
        return std::nullopt;
    // Not blocking: a pipe put in the file's place would wait for a writer.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<QByteArray> bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_ino == inode) {
        bytes.emplace();
        if (readOpenFile(fd, *bytes, info.st_size, std::numeric_limits<int>::max()) != 0)
            bytes.reset();
    }
    ::close(fd);
    return bytes;
}

bool newTextFits(const BatchEntry &e)
{
    if (e.kind == EntryKind::InPlace)
        return holdsWhatWasWritten(e.fresh, e.freshId, e.freshSum);
    return inodeAt(e.fresh) == e.freshId && holdsWhatWasWritten(e.fresh, e.freshId, e.freshSum);
}

bool oldTextFits(const BatchEntry &e)
{
    switch (e.kind) {
    case EntryKind::Create:
        return false;
    case EntryKind::InPlace:
        return holdsWhatWasWritten(e.aside, e.asideId, e.asideSum);
    case EntryKind::Replace:
        break;
    }
    const QString kept = oldTextKeptAt(e);
    return !kept.isEmpty() && holdsOriginal(kept, e.old, e.oldSum);
}

Holding holding(const BatchEntry &e)
{
    const ino_t target = inodeAt(e.target);
    switch (e.kind) {
    case EntryKind::InPlace: {
        InPlaceTexts texts;
        return holdingInPlace(e, texts);
    }
    case EntryKind::Create:
        return target == 0 ? Holding::Old : target == e.freshId ? Holding::New : Holding::Changed;
    case EntryKind::Replace:
        break;
    }
    if (target == e.freshId)
        return Holding::New;
    if (target == e.old)
        return Holding::Old;
    return target == 0 && !oldTextKeptAt(e).isEmpty() ? Holding::Between : Holding::Changed;
}

int forward(BatchEntry &e, const FileWriteCalls &calls, const AsideNamed &asideNamed, NewTextKnown known)
{
    switch (e.kind) {
    case EntryKind::Replace:
        return forwardReplace(e, calls, asideNamed, known);
    case EntryKind::Create:
        return forwardCreate(e, calls);
    case EntryKind::InPlace:
        return rewriteInPlace(e, calls, Holding::New);
    }
    return ESTALE;
}

int backward(BatchEntry &e, const FileWriteCalls &calls)
{
    switch (e.kind) {
    case EntryKind::Replace:
        return backwardReplace(e, calls);
    case EntryKind::Create:
        return backwardCreate(e, calls);
    case EntryKind::InPlace:
        return rewriteInPlace(e, calls, Holding::Old);
    }
    return ESTALE;
}

int forwardBlocked(const BatchEntry &e)
{
    switch (e.kind) {
    case EntryKind::Replace: {
        const ino_t target = inodeAt(e.target);
        if (target == e.freshId)
            return 0;
        if (!newTextFits(e) || !rightsProblem(e).isEmpty())
            return ESTALE;
        // Swapped with the original, or put where the original was set aside from.
        return target == e.old || (target == 0 && inodeAt(e.aside) == e.old) ? 0 : ESTALE;
    }
    case EntryKind::Create: {
        const ino_t target = inodeAt(e.target);
        return target == e.freshId || (target == 0 && newTextFits(e)) ? 0 : ESTALE;
    }
    case EntryKind::InPlace: {
        InPlaceTexts texts;
        const Holding now = holdingInPlace(e, texts);
        return now == Holding::New || (now != Holding::Changed && texts.now) ? 0 : ESTALE;
    }
    }
    return ESTALE;
}

QString oldTextKeptAt(const BatchEntry &e)
{
    switch (e.kind) {
    case EntryKind::Create:
        return {};
    case EntryKind::InPlace:
        return inodeAt(e.aside) == e.asideId && e.asideId != 0 ? e.aside : QString();
    case EntryKind::Replace:
        break;
    }
    if (inodeAt(e.fresh) == e.old)
        return e.fresh;
    return inodeAt(e.aside) == e.old ? e.aside : QString();
}

QString newTextKeptAt(const BatchEntry &e)
{
    return inodeAt(e.fresh) == e.freshId && inodeAt(e.target) != e.freshId ? e.fresh : QString();
}

int clearAway(const BatchEntry &e, const FileWriteCalls &calls, Keep keep, NewTextKnown known, QStringList *failed)
{
    int removed = 0;
    const ino_t oldCopy = e.kind == EntryKind::InPlace ? e.asideId : e.old;
    // The text the target does not hold goes first: a file written in place is told by the
    // texts beside it until the last one goes.
    const bool holdsNew = e.kind == EntryKind::InPlace && holding(e) == Holding::New;
    const std::array<QString, 2> order = holdsNew ? std::array{e.aside, e.fresh} : std::array{e.fresh, e.aside};
    for (const QString &path : order) {
        const ino_t there = inodeAt(path);
        if (path == e.target || there == 0 || (there != e.freshId && there != oldCopy))
            continue;
        const bool isOld = there == oldCopy;
        if (keep == Keep::Both || (isOld && keep == Keep::OldText))
            continue;
        // A file goes only while it holds the bytes the record knows: what the batch wrote,
        // or the original's. Only the save that swapped the original aside itself knows it
        // by its inode alone.
        const bool original = e.kind != EntryKind::InPlace && there == e.old;
        const QByteArray &sum = there == e.freshId ? e.freshSum : original ? e.oldSum : e.asideSum;
        if (!(original && known == NewTextKnown::AsMade)
            && !(original ? holdsOriginal(path, there, sum) : holdsWhatWasWritten(path, there, sum)))
            continue;
        if (calls.unlink(native(path).constData()) == 0)
            ++removed;
        else if (failed)
            *failed << QStringLiteral("\"%1\" (%2)").arg(path, systemReason(errno));
    }
    return removed;
}

namespace {

// Why the file beside the target that a step would take its text from is not the one the
// batch left there; `what` names it ("the new file").
QString sideProblem(const QString &what, const QString &gone, const QString &path, ino_t inode, const QByteArray &sum)
{
    struct stat info {};
    if (path.isEmpty() || ::lstat(native(path).constData(), &info) != 0)
        return gone;
    const QString named = QStringLiteral("%1 beside it, \"%2\",").arg(what, path);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a link now").arg(named);
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is a folder now").arg(named);
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 is no regular file now").arg(named);
    if (info.st_ino != inode)
        return QStringLiteral("%1 is another file now").arg(named);
    if (info.st_nlink != 1)
        return QStringLiteral("%1 has another name now (a hard link)").arg(named);
    if (info.st_uid != ::geteuid() && ::geteuid() != 0)
        return QStringLiteral("%1 belongs to another user").arg(named);
    if (!holdsWhatWasWritten(path, inode, sum))
        return QStringLiteral("%1 holds other bytes than the save wrote").arg(named);
    return {};
}

} // namespace

QString stepFailure(const BatchEntry &e, int error)
{
    const Holding now = holding(e);
    if (now == Holding::Changed)
        return QStringLiteral("it was changed by another program since");
    if (error == ESTALE || error == ENOENT) {
        if (now != Holding::New) {
            QString why = sideProblem(QStringLiteral("the new file"),
                                     QStringLiteral("the new text the save wrote for it is no longer beside it"), e.fresh, e.freshId, e.freshSum);
            if (why.isEmpty() && e.kind == EntryKind::Replace)
                why = rightsProblem(e);
            if (!why.isEmpty())
                return why;
        }
        if (now != Holding::Old && e.kind != EntryKind::Create) {
            const QString kept = e.kind == EntryKind::InPlace ? e.aside : oldTextKeptAt(e);
            if (kept.isEmpty())
                return QStringLiteral("its old text is no longer beside it");
            const ino_t inode = e.kind == EntryKind::InPlace ? e.asideId : e.old;
            const QByteArray &sum = e.kind == EntryKind::InPlace ? e.asideSum : e.oldSum;
            if (const QString why = sideProblem(QStringLiteral("the copy of its old text"),
                                                  QStringLiteral("its old text is no longer beside it"), kept, inode, sum); !why.isEmpty())
                return why;
        }
    }
    return systemReason(error);
}

int filesBeside(const BatchEntry &e)
{
    int count = 0;
    const ino_t oldCopy = e.kind == EntryKind::InPlace ? e.asideId : e.old;
    for (const QString &path : {e.fresh, e.aside}) {
        const ino_t there = inodeAt(path);
        count += path != e.target && there != 0 && (there == e.freshId || there == oldCopy);
    }
    return count;
}

} // namespace vb
