#include "recordseeds.h"

#include <save/atomicwrite.h>
#include <save/saverecord.h>
#include <runtime/vberror.h>
#include <vbide/projectfiles.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <mutex>
#include <sys/stat.h>

namespace fuzz {
namespace {

struct Taking {
    QString folder;
    QHash<QString, QByteArray> sample; // the files as they were before the save
    QString seeds;
    QSet<QByteArray> taken;
    vb::FileWriteCalls system = vb::systemWriteCalls();
};

Taking *g_taking = nullptr;

QByteArray bytesIn(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record's text with the project's folder as $P and each inode as the name that holds it.
QByteArray portable(const QByteArray &record, const QHash<quint64, QString> &names)
{
    QByteArray out;
    for (const QByteArray &line : record.split('\n')) {
        QList<QByteArray> f = line.split(' ');
        // The inode: before the size and hash on every line that names a file.
        const qsizetype inode = f[0] == "file" ? 4 : 3;
        if (f.size() > inode && (f[0] == "file" || f[0] == "new" || f[0] == "aside")) {
            const QString name = names.value(f[inode].toULongLong());
            if (!name.isEmpty())
                f[inode] = "$I($P/" + QFile::encodeName(name) + ')';
        }
        out += f.join(' ') + '\n';
    }
    out.chop(1);
    return out.replace(QFile::encodeName(g_taking->folder), "$P");
}

// What a kill before this step would leave, as a seed. A save flushes its files from
// several threads: one step is taken at a time.
void take()
{
    static std::mutex taking;
    const std::lock_guard lock(taking);
    Taking &t = *g_taking;
    const QDir folder(t.folder);
    const QString recordPath = vb::recordPlace(folder.filePath(QStringLiteral("Sample.vbp")));
    QHash<quint64, QString> names;
    QByteArray files;
    const QStringList now = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : now) {
        const QString path = folder.filePath(name);
        if (path == recordPath)
            continue;
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
            names.insert(quint64(info.st_ino), name);
        const QByteArray bytes = bytesIn(path);
        if (!t.sample.contains(name) || t.sample.value(name) != bytes)
            files += "%%file " + QFile::encodeName(name) + '\n' + bytes + '\n';
    }
    for (auto it = t.sample.cbegin(); it != t.sample.cend(); ++it) {
        if (!now.contains(it.key()))
            files += "%%gone " + QFile::encodeName(it.key()) + '\n';
    }
    const QByteArray record = bytesIn(recordPath);
    if (record.isEmpty())
        return;
    QByteArray seed = portable(record, names);
    if (!seed.endsWith('\n'))
        seed += '\n';
    seed += files;
    if (t.taken.contains(seed))
        return;
    t.taken.insert(seed);
    QFile out(t.seeds + QStringLiteral("/save-")
              + QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().left(12)));
    if (out.open(QIODevice::WriteOnly))
        out.write(seed);
}

vb::FileWriteCalls takingCalls(bool exchange, bool link)
{
    vb::FileWriteCalls calls = g_taking->system;
    calls.fsync = [](int fd) { return take(), g_taking->system.fsync(fd); };
    calls.rename = [](const char *from, const char *to) { return take(), g_taking->system.rename(from, to); };
    calls.unlink = [](const char *path) { return take(), g_taking->system.unlink(path); };
    calls.exchange = exchange ? +[](const char *a, const char *b) { return take(), g_taking->system.exchange(a, b); }
                                  : +[](const char *, const char *) { return take(), errno = EINVAL, -1; };
    calls.link = link ? +[](const char *a, const char *b) { return take(), g_taking->system.link(a, b); }
                          : +[](const char *, const char *) { return take(), errno = EPERM, -1; };
    return calls;
}

} // namespace

int writeRecordSeeds(const QString &projectFolder, const QString &seedFolder)
{
    Taking taking{projectFolder, {}, seedFolder, {}};
    const QDir folder(projectFolder);
    for (const QString &name : folder.entryList(QDir::Files))
        taking.sample.insert(name, bytesIn(folder.filePath(name)));
    g_taking = &taking;
    QDir().mkpath(seedFolder);
    // Two modules rewritten (one in Windows-1252 with ß), one new, the project file naming it.
    const QByteArray vbp = taking.sample.value(QStringLiteral("Sample.vbp"));
    // In the order a save stages them: the project file first.
    const QList<std::pair<QString, QByteArray>> texts = {
        {QStringLiteral("Sample.vbp"), vbp + "Module=modNew; modNew.bas\r\n"},
        {QStringLiteral("modMain.bas"), taking.sample.value(QStringLiteral("modMain.bas")) + "' Gr\xdf\x65 aus der Stra\xdf\x65\r\n"},
        {QStringLiteral("clsCustomer.cls"), "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"clsCustomer\"\r\n"},
        {QStringLiteral("modNew.bas"), "Attribute VB_Name = \"modNew\"\r\nOption Explicit\r\n"},
    };
    for (const auto &[exchange, link] : {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}}) {
        for (auto it = taking.sample.cbegin(); it != taking.sample.cend(); ++it) {
            QFile file(folder.filePath(it.key()));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(it.value());
        }
        QFile::remove(folder.filePath(QStringLiteral("modNew.bas")));
        try {
            vb::FileBatch batch(takingCalls(exchange, link));
            batch.recordBeside(folder.filePath(QStringLiteral("Sample.vbp")), vbide::filesNamedBy);
            for (const auto &[name, text] : texts)
                batch.stage(folder.filePath(name), text);
            batch.commit();
        } catch (const vb::VbError &) {
        }
    }
    g_taking = nullptr;
    return int(taking.taken.size());
}

} // namespace fuzz
