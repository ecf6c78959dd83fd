#include "saverecord.h"

#include "fileattributes.h"
#include "filelocks.h"
#include "sidefile.h"
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vb {
namespace {

constexpr char kHeader[] = "tolvan save record 2";
constexpr char kSuffix[] = ".tolvan-save";
constexpr int kHashLength = 24;

QByteArray encoded(const QString &path) { return QFile::encodeName(path).toPercentEncoding("/"); }
QString decoded(const QByteArray &field) { return QFile::decodeName(QByteArray::fromPercentEncoding(field)); }

const char *kindName(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Replace:
        return "replace";
    case EntryKind::Create:
        return "create";
    case EntryKind::InPlace:
        return "inplace";
    }
    return "replace";
}

std::optional<EntryKind> kindNamed(const QByteArray &name)
{
    for (const EntryKind kind : {EntryKind::Replace, EntryKind::Create, EntryKind::InPlace}) {
        if (name == kindName(kind))
            return kind;
    }
    return std::nullopt;
}

ino_t inodeField(const QByteArray &field) { return ino_t(field.toULongLong()); }

// A side file's line: "new|aside INDEX PATH INODE [SUM]".
bool takeSideLine(BatchEntry &e, const QList<QByteArray> &f)
{
    const bool fresh = f[0] == "new";
    if ((!fresh && f[0] != "aside") || f.size() > 5)
        return false;
    (fresh ? e.fresh : e.aside) = decoded(f[2]);
    (fresh ? e.freshId : e.asideId) = inodeField(f[3]);
    (fresh ? e.freshSum : e.asideSum) = f.size() == 5 ? f[4] : QByteArray();
    return true;
}

// Takes one line of a record into it; false when the line is not one a record has.
bool takeLine(RecordText &record, const QList<QByteArray> &f)
{
    if (f.size() == 1 && f[0] == "commit")
        return record.committed = true;
    if (f.size() == 1 && f[0] == "undo")
        return record.undoing = true;
    if (f.size() == 1 && f[0] == "end")
        return record.ended = true;
    if (f.size() == 2 && f[0] == "pid")
        return (record.pid = f[1].toLongLong()) > 0;
    if (f.size() == 2 && f[0] == "settle") {
        record.settlers << f[1].toLongLong();
        return record.settlers.last() > 0 && record.settlers.size() <= kMaxRecordAnchors;
    }
    if (f.size() == 2 && f[0] == "anchor") {
        record.anchors << decoded(f[1]);
        return true;
    }
    if (f.size() < 4)
        return false;
    const size_t index = size_t(f[1].toULongLong());
    if (f[0] == "file" && (f.size() == 5 || f.size() == 6) && index == record.entries.size()) {
        const std::optional<EntryKind> kind = kindNamed(f[2]);
        if (!kind)
            return false;
        BatchEntry e;
        e.kind = *kind;
        e.target = decoded(f[3]);
        e.old = inodeField(f[4]);
        e.oldSum = f.size() == 6 ? f[5] : QByteArray();
        record.entries.push_back(e);
        return true;
    }
    return index < record.entries.size() && takeSideLine(record.entries[index], f);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

bool sameFolder(const QByteArray &a, const QByteArray &b)
{
    struct stat x {};
    struct stat y {};
    return ::stat(a.constData(), &x) == 0 && ::stat(b.constData(), &y) == 0 && x.st_dev == y.st_dev
           && x.st_ino == y.st_ino;
}

// Whether path is where a save puts a file it makes beside the target: a side name of
// the target's (sidefile.h), in the target's folder or the user's state folder.
bool besideItsTarget(const QString &path, const QString &target, const char *tag)
{
    if (path.isEmpty())
        return true;
    const QByteArray side = QFile::encodeName(path);
    const QByteArray of = QFile::encodeName(target);
    const QByteArray folder = folderOf(side);
    return isSideFileName(side.mid(side.lastIndexOf('/') + 1), of.mid(of.lastIndexOf('/') + 1), tag)
           && (sameFolder(folder, folderOf(of)) || sameFolder(folder, QFile::encodeName(stateFolder(false))));
}

// A NUL ends a name for the system: a path holding one names another file than it says.
bool hasNul(const QString &path) { return path.contains(QChar(0)); }

QString placeOf(const QString &path) { return filePlace(path); }

// Adds the places of the files a text names (and where each leads) to the set.
void addNamed(QSet<QString> &places, const NamedFiles &named, const QString &anchor, const QString &text)
{
    for (const QString &file : named(anchor, text)) {
        places.insert(placeOf(file));
        if (const QString real = QFileInfo(file).canonicalFilePath(); !real.isEmpty())
            places.insert(placeOf(real));
    }
}

// The texts a save made beside an anchor that may name its files: its new text, and its
// original (after a swap at the new text's name) or the copy of it, each only as the record
// gives it (holdsWhatWasWritten). A name holding anything else (a link, another file, other
// bytes) names nothing.
QStringList checkedTexts(const BatchEntry &e)
{
    QStringList texts;
    if (holdsWhatWasWritten(e.fresh, e.freshId, e.freshSum)
        || (e.kind == EntryKind::Replace && holdsWhatWasWritten(e.fresh, e.old, e.oldSum)))
        texts << e.fresh;
    const bool copy = e.kind == EntryKind::InPlace;
    if (e.kind != EntryKind::Create && holdsWhatWasWritten(e.aside, copy ? e.asideId : e.old, copy ? e.asideSum : e.oldSum))
        texts << e.aside;
    return texts;
}

// The targets a save anchored at the record's anchors can have: the anchors and what each
// names, in its text on the disk and in the checked texts a save made beside it. Each text
// is read once, and each entry's place is found once.
QSet<QString> possibleTargets(const RecordText &record, const NamedFiles &named)
{
    QSet<QString> anchorPlaces;
    for (const QString &anchor : record.anchors)
        anchorPlaces.insert(placeOf(anchor));
    QHash<QString, QStringList> textsAt; // by an anchor's place: the texts a save made for it
    for (const BatchEntry &e : record.entries) {
        if (const QString place = placeOf(e.target); named && anchorPlaces.contains(place))
            textsAt[place] << checkedTexts(e);
    }
    QSet<QString> targets;
    for (const QString &anchor : record.anchors) {
        const QString place = placeOf(anchor);
        targets.insert(place);
        QStringList texts = QStringList{anchor} + textsAt.value(place);
        texts.removeDuplicates();
        for (const QString &text : texts) {
            if (!text.isEmpty() && named)
                addNamed(targets, named, anchor, text);
        }
    }
    return targets;
}

bool sideFilesFit(const BatchEntry &e)
{
    return !e.target.isEmpty() && !hasNul(e.target) && !hasNul(e.fresh) && !hasNul(e.aside)
           && besideItsTarget(e.fresh, e.target, "tmp") && besideItsTarget(e.aside, e.target, "old");
}

// Why the record is not one this save can have written; "" when it can be.
QString checked(const RecordText &record, const QString &place, const NamedFiles &named, qsizetype size)
{
    const bool atItsPlace = std::any_of(record.anchors.begin(), record.anchors.end(), [&](const QString &anchor) {
        return !hasNul(anchor) && recordPlace(anchor) == place;
    });
    if (!atItsPlace)
        return QStringLiteral("it does not lie where a save of the files it names keeps its record");
    if (!std::all_of(record.entries.begin(), record.entries.end(), sideFilesFit))
        return QStringLiteral("it names a file that no save makes beside the file it writes");
    // Every record alike, committed or not: its settling removes what it names beside its
    // targets, so a target no save of its anchors writes is refused before any step. A save
    // writes its project file first, so a file a project names only in its new text comes
    // after that text.
    const QSet<QString> targets = possibleTargets(record, named);
    for (const BatchEntry &e : record.entries) {
        if (targets.contains(placeOf(e.target)))
            continue;
        if (record.anchors.size() == 1 && targets.size() == 1)
            return QStringLiteral("it names \"%1\", but was kept for \"%2\" alone").arg(e.target, record.anchors.first());
        return QStringLiteral("it names \"%1\", which its project does not name").arg(e.target);
    }
    if (size > recordBound(std::max<qsizetype>(targets.size(), qsizetype(record.entries.size()))))
        return QStringLiteral("it is larger (%1 bytes) than a save of these files writes").arg(size);
    return {};
}

// Why the record's lines cannot be a save's, before any file they name is looked at; ""
// when they can. Its anchors are taken once each, and no more than a save has.
QString malformed(RecordText &record)
{
    record.anchors.removeDuplicates();
    if (record.anchors.isEmpty())
        return QStringLiteral("it names no file its save was anchored at");
    if (record.anchors.size() > kMaxRecordAnchors)
        return QStringLiteral("it names %1 files its save was anchored at, more than a save has (%2)")
            .arg(record.anchors.size())
            .arg(kMaxRecordAnchors);
    if (record.committed && record.entries.empty())
        return QStringLiteral("it says its save replaced files but names none");
    // A save writes each file once, and keeps the sum of every text a step may put in a
    // file's place.
    QSet<QString> targets;
    for (const BatchEntry &e : record.entries) {
        if (targets.contains(e.target))
            return QStringLiteral("it names \"%1\" twice").arg(e.target);
        targets.insert(e.target);
        const bool sums = (e.fresh.isEmpty() || !e.freshSum.isEmpty()) && (e.kind == EntryKind::Create || !e.oldSum.isEmpty())
                          && (e.kind != EntryKind::InPlace || e.aside.isEmpty() || !e.asideSum.isEmpty());
        if (!sums)
            return QStringLiteral("it does not hold the sum of every text it would put in the place of \"%1\"").arg(e.target);
    }
    return {};
}

// A record is made 0600 with one name; any other mode, or a second name (a link from
// elsewhere), is no record a save of this user's made.
bool ourOwn(const struct stat &info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0600 && info.st_nlink == 1;
}

// Why a record's file is not one this user's save made; "" when it is.
QString notOurs(const struct stat &info)
{
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("it is not a regular file");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("it is open to other users (mode %1)").arg(info.st_mode & 0777, 4, 8, QChar(u'0'));
    if ((info.st_mode & 07777) != 0600)
        return QStringLiteral("its mode is %1, not the 0600 a save gives its record").arg(info.st_mode & 07777, 4, 8, QChar(u'0'));
    if (info.st_nlink != 1)
        return QStringLiteral("it has another name too (%1 hard links)").arg(qulonglong(info.st_nlink));
    return {};
}

// The record's name beside the anchor in older versions; a long name was cut and told
// apart by a hash of it.
QByteArray besideName(const QByteArray &name)
{
    const QByteArray whole = "." + name + kSuffix;
    if (whole.size() <= kNameMax)
        return whole;
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(12);
    return nameWithin("." + name, "~" + hash + kSuffix);
}

// Makes the folder (0700) when missing; the system's reason when it could not, else 0.
int makeFolder(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Makes the folder and those above it that are missing; the first reason one could not be
// made, else 0.
int makeFolders(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    struct stat info {};
    if (parent != path && ::lstat(QFile::encodeName(parent).constData(), &info) != 0) {
        if (const int error = makeFolders(parent); error != 0)
            return error;
    }
    return makeFolder(QFile::encodeName(path));
}

// Why the folder may not hold this user's records; "" when it may. `made`: why making it
// failed, the reason a missing folder is told by.
QString folderProblem(const QString &folder, int made = 0)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("\"%1\" cannot be made (%2)").arg(folder, systemReason(made != 0 ? made : errno));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("\"%1\" is a link").arg(folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("\"%1\" is not a folder").arg(folder);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("\"%1\" belongs to another user").arg(folder);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("\"%1\" is open to other users (mode %2)").arg(folder).arg(info.st_mode & 0777, 4, 8, QChar(u'0'));
    return {};
}

} // namespace

QString filePlace(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

std::optional<QSet<QString>> namedByOldTexts(const RecordText &record, const NamedFiles &named)
{
    QSet<QString> places;
    if (!named)
        return places;
    QHash<QString, const BatchEntry *> entryAt;
    for (const BatchEntry &e : record.entries)
        entryAt.insert(placeOf(e.target), &e);
    for (const QString &anchor : record.anchors) {
        const BatchEntry *e = entryAt.value(placeOf(anchor));
        QString text = anchor; // one the save did not write holds its old text
        if (e && e->kind == EntryKind::Create)
            continue; // a new project file named nothing before
        if (e && holding(*e) != Holding::Old) {
            if (!oldTextFits(*e))
                return std::nullopt;
            text = oldTextKeptAt(*e);
        }
        addNamed(places, named, anchor, text);
    }
    return places;
}

QByteArray recordHeader() { return QByteArray(kHeader) + "\npid " + QByteArray::number(qint64(::getpid())) + '\n'; }

QByteArray anchorLine(const QString &anchor) { return "anchor " + encoded(anchor) + '\n'; }

QByteArray entryLine(size_t index, const BatchEntry &e)
{
    return "file " + QByteArray::number(quint64(index)) + ' ' + kindName(e.kind) + ' ' + encoded(e.target) + ' '
           + QByteArray::number(quint64(e.old)) + (e.oldSum.isEmpty() ? QByteArray() : QByteArray(" ") + e.oldSum) + '\n';
}

QByteArray freshLine(size_t index, const BatchEntry &e)
{
    return "new " + QByteArray::number(quint64(index)) + ' ' + encoded(e.fresh) + ' '
           + QByteArray::number(quint64(e.freshId)) + (e.freshSum.isEmpty() ? QByteArray() : QByteArray(" ") + e.freshSum) + '\n';
}

QByteArray asideLine(size_t index, const BatchEntry &e)
{
    return "aside " + QByteArray::number(quint64(index)) + ' ' + encoded(e.aside) + ' '
           + QByteArray::number(quint64(e.asideId)) + (e.asideSum.isEmpty() ? QByteArray() : QByteArray(" ") + e.asideSum) + '\n';
}

QByteArray settleLine() { return "settle " + QByteArray::number(qint64(::getpid())) + '\n'; }

bool beginsLikeARecord(const QByteArray &text)
{
    return QByteArray(QByteArray(kHeader) + '\n').startsWith(text);
}

qint64 recordBound(qsizetype files)
{
    // A few lines a file, each naming up to three paths, with room for long names.
    constexpr qint64 kPerFile = 8 << 10;
    return std::min<qint64>(kRecordCap, kPerFile * (qint64(files) + 2));
}

std::optional<RecordText> parseRecord(const QByteArray &text, const QString &place, const NamedFiles &named,
                                      QString *why)
{
    auto refused = [why](const QString &reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.size() > kRecordCap)
        return refused(QStringLiteral("it is larger (%1 bytes) than any save's record").arg(text.size()));
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // what follows the last line end: a line cut off, or nothing
    if (lines.isEmpty() || lines.first() != kHeader)
        return refused(QStringLiteral("it is not a save record this version writes"));
    RecordText record;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (takeLine(record, lines[i].split(' ')))
            continue;
        if (record.settlers.size() > kMaxRecordAnchors)
            return refused(QStringLiteral("it names more runs that began to settle it than there can have been (%1)")
                               .arg(record.settlers.size()));
        return refused(QStringLiteral("its line %1 is not one a save record has").arg(i + 1));
    }
    // Cut off before it named its anchor: nothing to act on.
    if (record.anchors.isEmpty() && record.entries.empty() && !record.committed && !record.undoing)
        return record;
    if (const QString reason = malformed(record); !reason.isEmpty())
        return refused(reason);
    if (const QString reason = checked(record, place, named, text.size()); !reason.isEmpty())
        return refused(reason);
    return record;
}

namespace {

QString stateBase()
{
    const QString base = qEnvironmentVariable("XDG_STATE_HOME");
    return base.startsWith(u'/') ? base : QDir::homePath() + QStringLiteral("/.local/state");
}

// Makes the state folder and the two above it when missing; why each could not be made.
std::pair<int, int> makeStateFolder(const QString &folder)
{
    const int base = makeFolders(stateBase());
    const int tolvan = makeFolder(QFile::encodeName(QFileInfo(folder).absolutePath()));
    return {base != 0 ? base : tolvan, makeFolder(QFile::encodeName(folder))};
}

} // namespace

QString stateFolder(bool make)
{
    const QString folder = stateBase() + QStringLiteral("/Tolvan/saves");
    if (make)
        makeStateFolder(folder);
    return folder;
}

QString stateFolderProblem(bool make)
{
    const QString folder = stateFolder(false);
    const auto [tolvan, saves] = make ? makeStateFolder(folder) : std::pair{0, 0};
    if (const QString problem = folderProblem(QFileInfo(folder).absolutePath(), tolvan); !problem.isEmpty())
        return problem;
    return folderProblem(folder, saves);
}

QString recordPlace(const QString &anchor)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(placeOf(anchor)), QCryptographicHash::Sha256);
    return stateFolder(false) + u'/' + QString::fromLatin1(hash.toHex().left(kHashLength)) + QLatin1String(kSuffix);
}

bool isRecordPlace(const QString &path)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{%1}\\%2$").arg(kHashLength).arg(QLatin1String(kSuffix)));
    const QString folder = stateFolder(false) + u'/';
    return path.startsWith(folder) && form.match(path.mid(folder.size())).hasMatch();
}

QString oldRecordBeside(const QString &anchor)
{
    const QFileInfo info(anchor);
    return info.absolutePath() + u'/' + QFile::decodeName(besideName(QFile::encodeName(info.fileName())));
}

QStringList recordsInStateFolder()
{
    if (!stateFolderProblem(false).isEmpty())
        return {};
    QStringList places;
    const QString folder = stateFolder(false);
    // Anything at a record's place (a folder too) is looked at, to be set aside.
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (const QString place = folder + u'/' + name; isRecordPlace(place))
            places << place;
    }
    return places;
}

QString setRecordAside(const QString &place)
{
    if (!isRecordPlace(place))
        return {};
    for (int n = 1; n < 100; ++n) {
        const QString aside = place + (n == 1 ? QStringLiteral(".left") : QStringLiteral(".left%1").arg(n));
        const QByteArray to = QFile::encodeName(aside);
        struct stat info {};
        if (::lstat(to.constData(), &info) == 0)
            continue;
        return ::rename(QFile::encodeName(place).constData(), to.constData()) == 0 ? aside : QString();
    }
    return {};
}

RecordFile::Opened RecordFile::openExisting(const QString &path, bool change, std::unique_ptr<RecordFile> &file,
                                            QString *why)
{
    const QByteArray name = QFile::encodeName(path);
    // A pipe in its place would block an open without O_NONBLOCK.
    const int fd = ::open(name.constData(), (change ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP && why)
            *why = QStringLiteral("it is a link");
        else if (errno == EISDIR && why)
            *why = QStringLiteral("it is a folder");
        else if (errno != ENOENT && why)
            *why = systemReason(errno);
        return errno == ENOENT ? Opened::Missing : errno == ELOOP || errno == EISDIR ? Opened::NotOurs : Opened::Failed;
    }
    file.reset(new RecordFile(path, fd));
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !ourOwn(held)) {
        if (why)
            *why = notOurs(held);
        file.reset();
        return Opened::NotOurs;
    }
    if (::flock(fd, (change ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        file.reset();
        return errno == EWOULDBLOCK ? Opened::Busy : Opened::Failed;
    }
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        file.reset(); // removed while it was being opened: its save ended
        return Opened::Missing;
    }
    return Opened::Done;
}

RecordFile::Opened RecordFile::openForSave(const QString &path, std::unique_ptr<RecordFile> &file, int &error,
                                           QString *why, const QString &savedFile)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            if (why)
                *why = errno == ELOOP ? QStringLiteral("it is a link") : systemReason(errno);
            return errno == ELOOP ? Opened::NotOurs : Opened::Failed;
        }
        file.reset(new RecordFile(path, fd));
        struct stat held {};
        // One just made has the mode the umask left it: a record is 0600.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_size == 0 && held.st_uid == ::geteuid()
            && held.st_nlink == 1 && (held.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) == 0)
            ::fstat(fd, &held);
        if (::fstat(fd, &held) != 0 || !ourOwn(held)) {
            if (why)
                *why = notOurs(held);
            file.reset();
            return Opened::NotOurs;
        }
        // Another process saving the same files is waited for as the installed waiter says.
        if ((error = lockWaitingFor(fd, savedFile.isEmpty() ? path : savedFile)) != 0) {
            file.reset();
            return error == EWOULDBLOCK ? Opened::Busy : Opened::Failed;
        }
        struct stat named {};
        if (::lstat(name.constData(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            return Opened::Done;
        file.reset(); // the save before this one removed it meanwhile: a new one is made
    }
    error = EAGAIN;
    return Opened::Failed;
}

RecordFile::~RecordFile() { ::close(m_fd); }

std::optional<QByteArray> RecordFile::text(qint64 limit, QString *why) const
{
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || info.st_size > limit) {
        if (why)
            *why = QStringLiteral("it is larger (%1 bytes) than any save's record").arg(qint64(info.st_size));
        return std::nullopt;
    }
    QByteArray text;
    const int error = ::lseek(m_fd, 0, SEEK_SET) == 0 ? readOpenFile(m_fd, text, info.st_size, limit) : errno;
    if (error != 0) {
        if (why)
            *why = error == EFBIG ? QStringLiteral("it grew past the size of any save's record") : systemReason(error);
        return std::nullopt;
    }
    return text;
}

bool RecordFile::empty() const
{
    struct stat info {};
    return ::fstat(m_fd, &info) == 0 && info.st_size == 0;
}

int RecordFile::clear(const FileWriteCalls &calls)
{
    return calls.ftruncate(m_fd, 0) == 0 ? 0 : errno;
}

int RecordFile::append(const FileWriteCalls &calls, const QByteArray &line)
{
    if (::lseek(m_fd, 0, SEEK_END) < 0)
        return errno;
    return writeAll(calls, m_fd, line);
}

int RecordFile::remove(const FileWriteCalls &calls)
{
    return calls.unlink(QFile::encodeName(m_path).constData()) == 0 ? 0 : errno;
}

QString SaveRecord::keepFor(const QString &anchor, const Settle &settle)
{
    const QString place = recordPlace(anchor);
    for (const auto &copy : m_copies) {
        if (copy->path() == place)
            return {};
    }
    if (qsizetype(m_copies.size()) >= kMaxRecordAnchors)
        raiseWriteError(75, anchor, QStringLiteral("a save keeps its record for %1 files at most").arg(kMaxRecordAnchors));
    if (const QString problem = stateFolderProblem(true); !problem.isEmpty())
        raiseWriteError(75, anchor, QStringLiteral("no record of the save can be kept: ") + problem);
    int error = 0;
    QString why;
    std::unique_ptr<RecordFile> file;
    QString found;
    RecordFile::Opened opened = RecordFile::openForSave(place, file, error, &why, anchor);
    // A record a cut-off save left is settled and removed (or, when it cannot be taken,
    // set aside); this save makes its own.
    if (opened == RecordFile::Opened::Done && !file->empty()) {
        found = settle(*file);
        file.reset();
        opened = RecordFile::openForSave(place, file, error, &why, anchor);
    }
    if (opened == RecordFile::Opened::Busy)
        raiseError(75, errorText(75) + QStringLiteral(": another program is saving \"%1\" now; nothing was written").arg(anchor));
    if (opened == RecordFile::Opened::NotOurs)
        raiseWriteError(75, anchor, QStringLiteral("the record \"%1\" is not this user's own: %2").arg(place, why));
    if (opened == RecordFile::Opened::Done) {
        if (m_text.isEmpty())
            m_text = recordHeader();
        // The header and the anchor in one write: a kill leaves a record that names its
        // anchor, or one that has not begun.
        const QByteArray line = anchorLine(anchor);
        if ((error = file->clear(m_calls)) == 0 && (error = file->append(m_calls, m_text + line)) == 0) {
            for (const auto &copy : m_copies) {
                if ((error = copy->append(m_calls, line)) != 0)
                    break;
            }
        }
        if (error == 0) {
            m_text += line;
            m_copies.push_back(std::move(file));
            return found;
        }
        file->remove(m_calls);
    }
    raiseError(75, errorText(75) + QStringLiteral(": cannot write the save's record \"%1\" for \"%2\" (%3)")
                       .arg(place, anchor, systemReason(error ? error : EACCES)));
}

int SaveRecord::append(const QByteArray &line)
{
    m_text += line;
    for (const auto &copy : m_copies) {
        if (const int error = copy->append(m_calls, line); error != 0)
            return error;
    }
    return 0;
}

int SaveRecord::sync(QString *failedAt)
{
    for (const auto &copy : m_copies) {
        int error = m_calls.fsync(copy->fd()) == 0 ? 0 : errno;
        QString at = copy->path();
        if (error == 0) {
            at = QFileInfo(copy->path()).absolutePath();
            error = syncFolder(m_calls, at);
        }
        if (error != 0) {
            if (failedAt)
                *failedAt = at;
            return error;
        }
    }
    return 0;
}

void SaveRecord::leave()
{
    m_copies.clear();
    m_text.clear();
}

int SaveRecord::remove(QString *failedAt)
{
    int first = 0;
    for (const auto &copy : m_copies) {
        const int error = copy->remove(m_calls);
        if (error == 0)
            continue;
        // A copy left behind says that its save ended: the next settling finds nothing to do.
        if (copy->append(m_calls, kEndLine) == 0)
            m_calls.fsync(copy->fd());
        if (first == 0 && failedAt)
            *failedAt = copy->path();
        first = first != 0 ? first : error;
    }
    m_copies.clear();
    m_text.clear();
    return first;
}

int syncFolder(const FileWriteCalls &calls, const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0; // a folder this user may not read (only write) cannot be flushed by itself
    const int error = calls.fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace vb
