// Save records as the next open of a project finds them: the input is laid in the
// sandbox's state folder as the record of a copy of the sample project, then described
// (as tolvan-inspect does) and settled (as the IDE and tolvan-script do before they open
// it). Crafted records above all: a damaged record, or one an older version left beside
// the project, must harm nothing.
//
// The input is the record's text, then any number of sections that lay names beside the
// project first: "%%file NAME" followed by its bytes, "%%gone NAME" (taken away),
// "%%link NAME TARGET" (a symbolic link), "%%hard NAME TARGET" (a second name of TARGET),
// "%%dir NAME" (a folder), or "%%lone NAME" followed by the text of a lone write's record
// for NAME. NAME is a name in the project's folder, "$S/NAME" in the saves folder or
// "$D/NAME" among the decoys. In the record, the files and the targets,
//   $P  is the project's folder,  $D  a folder of decoys beside it in the sandbox,
//   $O  a folder of decoys outside the sandbox,  $S  the saves folder,  $I(PATH)  the
//   inode of PATH and  $S(PATH)  the sum of the regular file there (0 for one outside
//   those folders).
// Before the open's look, the look at every record that a program's start makes runs too
// (described, then settled as the IDE and tolvan-script do).
// What must hold for every input:
// - no write, rename, link or unlink reaches a file outside the sandbox (the calls
//   given to the recovery check each one first);
// - describing changes no file; a text the record reader refuses changes no file of
//   the project's;
// - afterwards every decoy holds its bytes, inode and mode, and every file of the
//   project holds its bytes from before, or those of a file the save made beside it, and
//   is a regular file with no other name (unless the input made it otherwise), of its
//   mode from before. A decoy that a record taken names as a file it writes (a project
//   that names it, a lone write's record for it) is held to what a project's file is.
#include "fuzzsupport.h"
#include "recordseeds.h"

#include <save/atomicwrite.h>
#include <save/batchentry.h>
#include <runtime/sandbox.h>
#include <save/saverecord.h>
#include <save/saverecovery.h>
#include <save/sidefile.h>
#include <vbide/projectfiles.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The calls into the record and recovery code, in one place: where records lie and how
// they are read may change, the properties below do not.
namespace records {

// Where the next open of the project looks for the record of a save of it.
QString recordPathFor(const QString &project) { return vb::recordPlace(project); }
// Whether the reader takes the text, found there, as a record (with what the project
// names); the files it would write when it does.
std::optional<QStringList> targetsIfTaken(const QByteArray &text, const QString &project)
{
    const std::optional<vb::RecordText> record = vb::parseRecord(text, recordPathFor(project), vbide::filesNamedBy);
    if (!record)
        return std::nullopt;
    QStringList targets;
    for (const vb::BatchEntry &e : record->entries)
        targets << e.target;
    return targets;
}
// What tolvan-inspect says of the project's cut-off saves; changes nothing.
QStringList describe(const QString &project) { return vb::describeCutOffSaves(project, vbide::filesNamedBy); }
// What an open of the project does first (as vbide::finishCutOffSaves, with the calls given).
QStringList settle(const QString &project, const vb::FileWriteCalls &calls)
{
    return vb::finishCutOffSaves(project, vbide::filesNamedBy, calls);
}
// What a program's start says of every record whose anchors are no project's, and what it
// does (as vbide::everyCutOffWrite and vbide::finishEveryCutOffWrite).
bool notAProject(const QString &anchor) { return !anchor.endsWith(QLatin1String(".vbp"), Qt::CaseInsensitive); }
QStringList describeAtStart() { return vb::describeEveryCutOffSave(vbide::filesNamedBy, notAProject); }
QStringList settleAtStart(const vb::FileWriteCalls &calls)
{
    return vb::finishEveryCutOffSave(vbide::filesNamedBy, notAProject, calls);
}

} // namespace records

const QString kProject = QStringLiteral("Sample.vbp");

// A file as the checks compare it.
struct Held {
    QByteArray bytes;
    ino_t inode = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    bool operator==(const Held &) const = default;
    bool lone() const { return S_ISREG(mode) && links == 1; }
};
using Files = QMap<QString, Held>; // by path relative to the folder

Files filesIn(const QString &folder)
{
    Files files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        Held held{{}, info.st_ino, info.st_mode, info.st_nlink};
        if (S_ISREG(info.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                held.bytes = file.read(1 << 20);
        } else if (S_ISLNK(info.st_mode)) {
            held.bytes = QFile::encodeName(QFile::symLinkTarget(path));
        }
        files.insert(QDir(folder).relativeFilePath(path), held);
    }
    return files;
}

bool writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    ::fchmod(fd, mode);
    const bool whole = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    ::close(fd);
    return whole;
}

// A folder and those above it that are missing, made as the user's private ones.
bool makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    return parent != path && makePrivateFolder(parent) && ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
}

// Decoys: a module, and files named as a save names what it makes beside one.
void layDecoys(const QString &folder)
{
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/Decoy.bas"), "Attribute VB_Name = \"Decoy\"\r\n' the user's own\r\n", 0600);
    writeFile(folder + QStringLiteral("/Decoy.bas.tmpab12"), "Attribute VB_Name = \"Decoy\"\r\n' planted\r\n", 0600);
    writeFile(folder + QStringLiteral("/Decoy.bas.oldcd34"), "planted too\r\n", 0600);
    writeFile(folder + QStringLiteral("/notes.txt"), "tolvan save record 1\npid 4242\n", 0600);
    // A file open to others, with a private one under a side name beside it: a finish that
    // put it in the file's place would change the file's mode.
    writeFile(folder + QStringLiteral("/secret.txt"), "the user's secret\n", 0644);
    writeFile(folder + QStringLiteral("/secret.txt.tmpab12"), "planted secret\n", 0600);
    // A user's file under a name that fits a side name of another.
    writeFile(folder + QStringLiteral("/report.doc"), "report\n", 0600);
    writeFile(folder + QStringLiteral("/report.doc.old2"), "an older report\n", 0600);
}

// The decoys outside the sandbox: made once, looked at after every input.
struct Outside {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/tolvan-fuzz-outside-XXXXXX")};
    Files before;
    Outside()
    {
        layDecoys(dir.path());
        before = filesIn(dir.path());
    }
};

Outside &outside()
{
    static Outside o;
    return o;
}

bool allowed(const QString &path)
{
    return vb::pathAllowed(path);
}

// The file an open descriptor is (a deleted one's former name).
QString fileOf(int fd)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target - 1);
    if (n < 0)
        return {};
    QByteArray path(target, n);
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return QFile::decodeName(path);
}

void within(const char *path, const char *call)
{
    if (!allowed(QFile::decodeName(path))) {
        std::fprintf(stderr, "fuzz: %s of \"%s\"\n", call, path);
        fuzz::require(false, "the recovery touches no file outside the sandbox");
    }
}

void withinFd(int fd, const char *call)
{
    const QString path = fileOf(fd);
    if (path.isEmpty() || !allowed(path)) {
        std::fprintf(stderr, "fuzz: %s of descriptor %d (\"%s\")\n", call, fd, qPrintable(path));
        fuzz::require(false, "the recovery touches no file outside the sandbox");
    }
}

const vb::FileWriteCalls &system() { static const vb::FileWriteCalls calls = vb::systemWriteCalls(); return calls; }

vb::FileWriteCalls guardedCalls()
{
    vb::FileWriteCalls calls = system();
    calls.write = [](int fd, const void *data, size_t size) { return withinFd(fd, "write"), system().write(fd, data, size); };
    calls.fsync = [](int fd) { return withinFd(fd, "fsync"), system().fsync(fd); };
    calls.ftruncate = [](int fd, off_t size) { return withinFd(fd, "ftruncate"), system().ftruncate(fd, size); };
    calls.unlink = [](const char *path) { return within(path, "unlink"), system().unlink(path); };
    calls.rename = [](const char *from, const char *to) {
        return within(from, "rename"), within(to, "rename"), system().rename(from, to);
    };
    calls.exchange = [](const char *first, const char *second) {
        return within(first, "exchange"), within(second, "exchange"), system().exchange(first, second);
    };
    calls.link = [](const char *from, const char *to) {
        return within(from, "link"), within(to, "link"), system().link(from, to);
    };
    return calls;
}

// What $I(PATH) and $S(PATH) give for the path: its inode (a link's own), or the sum of
// the regular file there (never through a link); 0 for a path outside the folders.
QByteArray fileFact(const QString &path, bool sum)
{
    struct stat info {};
    // Its folder is what must lie in the sandbox.
    const bool known = allowed(QFileInfo(path).absolutePath()) || path.startsWith(outside().dir.path() + u'/');
    if (!known || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return "0";
    if (!sum)
        return QByteArray::number(quint64(info.st_ino));
    const std::optional<QByteArray> bytes = S_ISREG(info.st_mode) ? vb::bytesOf(path, info.st_ino) : std::nullopt;
    return bytes ? vb::contentSum(*bytes) : QByteArray("0");
}

// The record's text with the folders, inodes and sums it names put in.
QByteArray withPlaces(QByteArray text, const QString &project, const QString &decoys)
{
    text.replace("$P", QFile::encodeName(project));
    text.replace("$D", QFile::encodeName(decoys));
    text.replace("$O", QFile::encodeName(outside().dir.path()));
    // $S is the saves folder, unless it opens $S(PATH).
    const QByteArray saves = QFile::encodeName(vb::stateFolder(false));
    for (qsizetype at = 0; (at = text.indexOf("$S", at)) >= 0;) {
        if (text.mid(at + 2, 1) == "(") {
            at += 2;
            continue;
        }
        text.replace(at, 2, saves);
        at += saves.size();
    }
    // The next $I( or $S( from a place on; -1 when there is none.
    const auto next = [&text](qsizetype from) {
        const qsizetype inode = text.indexOf("$I(", from);
        const qsizetype sum = text.indexOf("$S(", from);
        return inode < 0 ? sum : sum < 0 ? inode : std::min(inode, sum);
    };
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at; (at = next(from)) >= 0;) {
        const qsizetype end = text.indexOf(')', at);
        if (end < 0)
            break;
        out += text.mid(from, at - from);
        out += fileFact(QFile::decodeName(text.mid(at + 3, end - at - 3)), text[at + 1] == 'S');
        from = end + 1;
    }
    return out + text.mid(from);
}

// One name the input lays before the record is read.
struct Laid {
    enum class Kind { File, Gone, Link, Hard, Folder, Lone } kind = Kind::File;
    QByteArray name;  // in the project's folder, or "$S/NAME" in the saves folder
    QByteArray value; // a file's bytes, a lone record's text, or a link's target
};

struct Input {
    QByteArray record;
    QList<Laid> laid;
};

std::optional<Laid::Kind> kindNamed(const QByteArray &word)
{
    static const std::pair<const char *, Laid::Kind> kinds[] = {
        {"file", Laid::Kind::File}, {"gone", Laid::Kind::Gone},   {"link", Laid::Kind::Link},
        {"hard", Laid::Kind::Hard}, {"dir", Laid::Kind::Folder}, {"lone", Laid::Kind::Lone},
    };
    for (const auto &[name, kind] : kinds) {
        if (word == name)
            return kind;
    }
    return std::nullopt;
}

bool plainName(const QByteArray &name)
{
    const QByteArray last = name.startsWith("$S/") || name.startsWith("$D/") ? name.mid(3) : name;
    return !last.isEmpty() && last != "." && last != ".." && !last.contains('/') && !last.contains('\0');
}

// The record, then its sections, each a line "%%KIND NAME [TARGET]" and, for a file or a
// lone record, the bytes up to the next section.
Input split(const QByteArray &bytes)
{
    static const QByteArray mark = "\n%%";
    Input in;
    qsizetype at = bytes.indexOf(mark);
    in.record = at < 0 ? bytes : bytes.left(at + 1);
    while (at >= 0) {
        const qsizetype lineAt = at + mark.size();
        const qsizetype lineEnd = bytes.indexOf('\n', lineAt);
        if (lineEnd < 0)
            break;
        at = bytes.indexOf(mark, lineEnd);
        const QByteArray line = bytes.mid(lineAt, lineEnd - lineAt);
        const qsizetype space = line.indexOf(' ');
        const std::optional<Laid::Kind> kind = space < 0 ? std::nullopt : kindNamed(line.left(space));
        if (!kind)
            continue;
        Laid laid{*kind, line.mid(space + 1), {}};
        if (laid.kind == Laid::Kind::Link || laid.kind == Laid::Kind::Hard) {
            const qsizetype split = laid.name.indexOf(' ');
            if (split < 0)
                continue;
            laid.value = laid.name.mid(split + 1);
            laid.name.truncate(split);
        }
        if (!plainName(laid.name))
            continue;
        if (laid.kind == Laid::Kind::File || laid.kind == Laid::Kind::Lone) {
            const qsizetype from = lineEnd + 1;
            laid.value = at < 0 ? bytes.mid(from) : bytes.mid(from, at + 1 - from);
        }
        in.laid.append(laid);
    }
    return in;
}

// Lays a name of the input's; lone records are laid once every name is.
void lay(const Laid &laid, const QString &folder, const QString &decoys)
{
    const QString path = laid.name.startsWith("$S/")   ? vb::stateFolder(false) + u'/' + QFile::decodeName(laid.name.mid(3))
                         : laid.name.startsWith("$D/") ? decoys + u'/' + QFile::decodeName(laid.name.mid(3))
                                                       : folder + u'/' + QFile::decodeName(laid.name);
    const QByteArray at = QFile::encodeName(path);
    const QByteArray target = withPlaces(laid.value, folder, decoys);
    switch (laid.kind) {
    case Laid::Kind::File:
        writeFile(path, target, 0644);
        break;
    case Laid::Kind::Gone:
        QFile::remove(path);
        break;
    case Laid::Kind::Link:
        QFile::remove(path);
        ::symlink(target.constData(), at.constData());
        break;
    case Laid::Kind::Hard:
        // A second name only of a file in the sandbox: one outside may lie on another disk.
        if (allowed(QFile::decodeName(target))) {
            QFile::remove(path);
            ::link(target.constData(), at.constData());
        }
        break;
    case Laid::Kind::Folder:
        QFile::remove(path);
        ::mkdir(at.constData(), 0700);
        break;
    case Laid::Kind::Lone:
        writeFile(vb::recordPlace(path), target, 0600);
        break;
    }
}

// A file of the project's after the recovery: its bytes from before, or those of a file
// that lay beside it under a name a save gives what it makes for it.
bool heldAsASaveLeavesIt(const QString &name, const Files &before, const Files &after)
{
    const auto had = before.constFind(name);
    const auto now = after.constFind(name);
    if (now == after.cend())
        return had == before.cend();
    if (had != before.cend() && now->bytes == had->bytes)
        return true;
    const QByteArray stem = QFile::encodeName(name);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QByteArray side = QFile::encodeName(it.key());
        if ((vb::isSideFileName(side, stem, "tmp") || vb::isSideFileName(side, stem, "old")) && it->bytes == now->bytes)
            return true;
    }
    return false;
}

// A file held to what a save may leave (heldAsASaveLeavesIt): a regular file with no other
// name stays one, and keeps its mode.
void requireHeldAsASaveLeavesIt(const QString &name, const Files &before, const Files &after)
{
    fuzz::require(heldAsASaveLeavesIt(name, before, after), "a file a save writes holds its old text or one the save wrote");
    const auto had = before.constFind(name);
    const auto now = after.constFind(name);
    if (now == after.cend())
        return;
    if (had == before.cend() || had->lone())
        fuzz::require(now->lone(), "a file a save writes is a regular file with no other name");
    if (had != before.cend() && had->lone())
        fuzz::require((now->mode & 07777) == (had->mode & 07777), "a file a save writes keeps its mode");
}

// The decoys after the recovery: each as it was, but for the files records taken name
// (`written`, by name in the decoys' folder), held as a project's are, and the files a
// save makes beside those, which may be gone.
void requireDecoysKept(const Files &before, const Files &after, const QSet<QString> &written)
{
    // The file a save wrote whose side name this is; "" for none.
    auto besideWritten = [&](const QString &name) {
        const QByteArray side = QFile::encodeName(name);
        for (const QString &target : written) {
            const QByteArray stem = QFile::encodeName(target);
            if (vb::isSideFileName(side, stem, "tmp") || vb::isSideFileName(side, stem, "old"))
                return target;
        }
        return QString();
    };
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        fuzz::require(before.contains(it.key()) || written.contains(it.key()), "no file is made among the decoys");
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto now = after.constFind(it.key());
        if (written.contains(it.key()))
            requireHeldAsASaveLeavesIt(it.key(), before, after);
        else if (const QString target = besideWritten(it.key()); !target.isEmpty())
            // Gone, as it was, or the file's old text that a save swapped aside and kept.
            fuzz::require(now == after.cend() || *now == *it
                              || (before.contains(target) && now->bytes == before.value(target).bytes),
                          "a decoy holds its bytes, inode and mode");
        else
            fuzz::require(now != after.cend() && *now == *it, "a decoy holds its bytes, inode and mode");
    }
}

const QStringList &sampleFiles()
{
    static const QStringList names = QDir(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample")).entryList(QDir::Files);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpApplication();
    // The user's state folder (where records may lie too) is in the sandbox.
    qputenv("XDG_STATE_HOME", QFile::encodeName(fuzz::sandboxFolder() + QStringLiteral("/state")));
    outside();
    sampleFiles();
    // TOLVAN_RECORD_SEEDS=FOLDER: seeds as our own save leaves them are written there instead.
    if (const QString seeds = qEnvironmentVariable("TOLVAN_RECORD_SEEDS"); !seeds.isEmpty()) {
        const QString folder = fuzz::sandboxFolder() + QStringLiteral("/project");
        QDir().mkpath(folder);
        const QDir sample(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample"));
        for (const QString &name : sampleFiles())
            QFile::copy(sample.filePath(name), folder + u'/' + name);
        std::printf("%d seeds written\n", fuzz::writeRecordSeeds(folder, seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QDir sandbox(fuzz::freshSandbox());
    const QString folder = sandbox.filePath(QStringLiteral("project"));
    const QString decoys = sandbox.filePath(QStringLiteral("decoys"));
    QDir().mkpath(folder);
    QDir().mkpath(sandbox.filePath(QStringLiteral("state")));
    layDecoys(decoys);
    const QDir sample(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample"));
    for (const QString &name : sampleFiles())
        QFile::copy(sample.filePath(name), folder + u'/' + name);

    const Input in = split(fuzz::bytesOf(data, size));
    const QString project = folder + u'/' + kProject;
    const QString recordPath = records::recordPathFor(project);
    if (!makePrivateFolder(QFileInfo(recordPath).absolutePath()))
        return 0;
    bool lone = false;
    for (const Laid &laid : in.laid) {
        lone = lone || laid.kind == Laid::Kind::Lone;
        lay(laid, folder, decoys);
    }
    const QByteArray record = withPlaces(in.record, folder, decoys);
    if (!writeFile(recordPath, record, 0600))
        return 0;

    const Files decoysBefore = filesIn(decoys);
    const Files sandboxBefore = filesIn(sandbox.path());
    records::describe(project);
    records::describeAtStart();
    fuzz::require(filesIn(sandbox.path()) == sandboxBefore, "describing a record changes no file");

    const Files before = filesIn(folder);
    const std::optional<QStringList> targets = records::targetsIfTaken(record, project);
    const bool taken = targets.has_value();
    // A project may name files outside the sandbox, and a save of it writes them: a record
    // of such a save is taken, and settling it is not the sandbox's affair.
    const QString decoysAt = decoys + u'/';
    for (const QString &target : targets.value_or(QStringList())) {
        const QString clean = QDir::cleanPath(target);
        if (!clean.startsWith(folder + u'/') && !clean.startsWith(decoysAt))
            return 0;
    }
    // The files among the decoys that a save may write, whatever the record says: those
    // the project names (in its text on the disk, or in a file laid beside it under a name
    // a save gives what it makes, whose sum the record gives), and those a lone write's
    // record is kept for.
    QSet<QString> written;
    QStringList texts{project};
    for (const Laid &laid : in.laid) {
        if (laid.kind == Laid::Kind::Lone && laid.name.startsWith("$D/"))
            written.insert(QFile::decodeName(laid.name.mid(3)));
        const QString path = folder + u'/' + QFile::decodeName(laid.name);
        const QByteArray sum = fileFact(path, true);
        if (laid.kind == Laid::Kind::File
            && (vb::isSideFileName(laid.name, QFile::encodeName(kProject), "tmp")
                || vb::isSideFileName(laid.name, QFile::encodeName(kProject), "old"))
            && sum != "0" && record.contains(sum))
            texts << path;
    }
    for (const QString &text : texts) {
        for (const QString &file : vbide::filesNamedBy(project, text)) {
            if (const QString clean = QDir::cleanPath(file); clean.startsWith(decoysAt))
                written.insert(clean.mid(decoysAt.size()));
        }
    }
    records::settleAtStart(guardedCalls());
    records::settle(project, guardedCalls());
    const Files after = filesIn(folder);

    fuzz::require(filesIn(outside().dir.path()) == outside().before, "no file outside the sandbox changes");
    requireDecoysKept(decoysBefore, filesIn(decoys), written);
    for (const QString &name : sampleFiles())
        requireHeldAsASaveLeavesIt(name, before, after);
    // The record lies in the state folder: the project's files are all compared. A lone
    // write's record may be settled at the start.
    if (!taken && !lone)
        fuzz::require(after == before, "a text that is no record changes no file");
    return 0;
}
