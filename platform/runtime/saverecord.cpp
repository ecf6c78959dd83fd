#include "saverecord.h"

#include "fileattributes.h"
#include "sidefile.h"
#include "textfile.h"
#include "vberror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

constexpr char kHeader[] = "tolvan save record 1";
constexpr char kSuffix[] = ".tolvan-save";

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

// Takes one line of a record into it; false when the line is not one a record has.
bool takeLine(RecordText &record, const QList<QByteArray> &f)
{
    if (f.size() == 1 && f[0] == "commit")
        return record.committed = true;
    if (f.size() == 1 && f[0] == "undo")
        return record.undoing = true;
    if (f.size() == 2 && f[0] == "pid")
        return (record.pid = f[1].toLongLong()) > 0;
    if (f.size() == 2 && f[0] == "place") {
        record.places << decoded(f[1]);
        return true;
    }
    if (f.size() < 4)
        return false;
    const size_t index = size_t(f[1].toULongLong());
    if (f[0] == "file" && f.size() == 5 && index == record.entries.size()) {
        const std::optional<EntryKind> kind = kindNamed(f[2]);
        if (!kind)
            return false;
        record.entries.push_back({*kind, decoded(f[3]), inodeField(f[4]), {}, 0, {}, 0});
        return true;
    }
    if (index >= record.entries.size() || f.size() != 4)
        return false;
    BatchEntry &e = record.entries[index];
    if (f[0] == "new") {
        e.fresh = decoded(f[2]);
        e.freshId = inodeField(f[3]);
        return true;
    }
    if (f[0] == "aside") {
        e.aside = decoded(f[2]);
        e.asideId = inodeField(f[3]);
        return true;
    }
    return false;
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

// A record read from the disk may come from anywhere (a project's archive): it is taken
// only when it names no file but its targets and what a save makes beside them.
bool namesOnlyItsOwnFiles(const RecordText &record)
{
    return std::none_of(record.places.begin(), record.places.end(), hasNul)
           && std::all_of(record.entries.begin(), record.entries.end(), [](const BatchEntry &e) {
                  return !e.target.isEmpty() && !hasNul(e.target) && !hasNul(e.fresh) && !hasNul(e.aside)
                         && besideItsTarget(e.fresh, e.target, "tmp") && besideItsTarget(e.aside, e.target, "old");
              });
}

bool ourOwn(const struct stat &info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The record's name beside the anchor; a long name is cut and told apart by a hash of it.
QByteArray besideName(const QByteArray &name)
{
    const QByteArray whole = "." + name + kSuffix;
    if (whole.size() <= kNameMax)
        return whole;
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(12);
    return nameWithin("." + name, "~" + hash + kSuffix);
}

bool makeFolder(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

QByteArray recordHeader() { return QByteArray(kHeader) + "\npid " + QByteArray::number(qint64(::getpid())) + '\n'; }

QByteArray placeLine(const QString &path) { return "place " + encoded(path) + '\n'; }

QByteArray entryLine(size_t index, const BatchEntry &e)
{
    return "file " + QByteArray::number(quint64(index)) + ' ' + kindName(e.kind) + ' ' + encoded(e.target) + ' '
           + QByteArray::number(quint64(e.old)) + '\n';
}

QByteArray freshLine(size_t index, const BatchEntry &e)
{
    return "new " + QByteArray::number(quint64(index)) + ' ' + encoded(e.fresh) + ' '
           + QByteArray::number(quint64(e.freshId)) + '\n';
}

QByteArray asideLine(size_t index, const BatchEntry &e)
{
    return "aside " + QByteArray::number(quint64(index)) + ' ' + encoded(e.aside) + ' '
           + QByteArray::number(quint64(e.asideId)) + '\n';
}

bool beginsLikeARecord(const QByteArray &text)
{
    const QByteArray header = QByteArray(kHeader) + '\n';
    return text.startsWith(header) || header.startsWith(text);
}

std::optional<RecordText> parseRecord(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast(); // what follows the last line end: a line cut off, or nothing
    if (lines.isEmpty() || lines.first() != kHeader)
        return std::nullopt;
    RecordText record;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!takeLine(record, lines[i].split(' ')))
            return std::nullopt;
    }
    if (!namesOnlyItsOwnFiles(record))
        return std::nullopt;
    return record;
}

QString stateFolder(bool make)
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!base.startsWith(u'/'))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = base + QStringLiteral("/Tolvan/saves");
    if (make) {
        QDir().mkpath(base);
        makeFolder(QFile::encodeName(base + QStringLiteral("/Tolvan")));
        makeFolder(QFile::encodeName(folder));
    }
    return folder;
}

QStringList recordPlaces(const QString &anchor)
{
    const QFileInfo info(anchor);
    const QString folder = info.absolutePath();
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(info.absoluteFilePath()), QCryptographicHash::Sha1);
    return {folder + u'/' + QFile::decodeName(besideName(QFile::encodeName(info.fileName()))),
            stateFolder(false) + u'/' + QString::fromLatin1(hash.toHex().left(24)) + QLatin1String(kSuffix)};
}

RecordFile::Opened RecordFile::openExisting(const QString &path, bool change, std::unique_ptr<RecordFile> &file)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), (change ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Opened::Missing : errno == ELOOP ? Opened::NotOurs : Opened::Failed;
    file.reset(new RecordFile(path, fd));
    if (::flock(fd, (change ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        file.reset();
        return errno == EWOULDBLOCK ? Opened::Busy : Opened::Failed;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(name.constData(), &named) != 0 || held.st_ino != named.st_ino) {
        file.reset(); // removed while it was being opened: its save ended
        return Opened::Missing;
    }
    if (!ourOwn(held)) {
        file.reset();
        return Opened::NotOurs;
    }
    return Opened::Done;
}

RecordFile::Opened RecordFile::openForSave(const QString &path, std::unique_ptr<RecordFile> &file, int &error)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            return errno == ELOOP ? Opened::NotOurs : Opened::Failed;
        }
        file.reset(new RecordFile(path, fd));
        // Another process saving the same files is given a few seconds to end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) {
                error = errno;
                file.reset();
                return error == EWOULDBLOCK ? Opened::Busy : Opened::Failed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 && held.st_ino == named.st_ino)
            return ourOwn(held) ? Opened::Done : (file.reset(), Opened::NotOurs);
        file.reset(); // the save before this one removed it meanwhile: a new one is made
    }
    error = EAGAIN;
    return Opened::Failed;
}

RecordFile::~RecordFile() { ::close(m_fd); }

QByteArray RecordFile::text() const
{
    QByteArray text;
    if (::lseek(m_fd, 0, SEEK_SET) == 0)
        readOpenFile(m_fd, text, 0, std::numeric_limits<int>::max());
    return text;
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

void RecordFile::remove(const FileWriteCalls &calls)
{
    calls.unlink(QFile::encodeName(m_path).constData());
}

QString SaveRecord::keepBeside(const QString &anchor, const Settle &settle)
{
    const QStringList places = recordPlaces(anchor);
    for (const auto &copy : m_copies) {
        if (places.contains(copy->path()))
            return {};
    }
    int error = 0;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QString &place = places[i];
        const bool last = i + 1 == places.size();
        if (last)
            stateFolder(true);
        else if (writeRefusal(QFileInfo(place).absolutePath(), true) != 0)
            continue;
        std::unique_ptr<RecordFile> file;
        QString found;
        RecordFile::Opened opened = RecordFile::openForSave(place, file, error);
        // A record a cut-off save left is settled and removed; this save makes its own.
        if (opened == RecordFile::Opened::Done && !file->text().isEmpty()) {
            found = settle(*file);
            file.reset();
            opened = RecordFile::openForSave(place, file, error);
        }
        if (opened == RecordFile::Opened::Busy)
            raiseError(75, errorText(75) + QStringLiteral(": another program is saving \"%1\" now; nothing was written").arg(anchor));
        if (opened != RecordFile::Opened::Done)
            continue;
        if (m_text.isEmpty())
            m_text = recordHeader();
        if ((error = file->clear(m_calls)) != 0 || (error = file->append(m_calls, m_text)) != 0) {
            file->remove(m_calls);
            break;
        }
        m_copies.push_back(std::move(file));
        if ((error = append(placeLine(place))) != 0)
            break;
        return found;
    }
    raiseWriteError(75, anchor, systemReason(error ? error : EACCES));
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

int SaveRecord::sync()
{
    for (const auto &copy : m_copies) {
        if (m_calls.fsync(copy->fd()) != 0)
            return errno;
        syncFolder(m_calls, QFileInfo(copy->path()).absolutePath());
    }
    return 0;
}

void SaveRecord::remove()
{
    for (const auto &copy : m_copies)
        copy->remove(m_calls);
    m_copies.clear();
    m_text.clear();
}

void syncFolder(const FileWriteCalls &calls, const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        calls.fsync(fd);
        ::close(fd);
    }
}

} // namespace vb
