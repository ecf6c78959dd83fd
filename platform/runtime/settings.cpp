#include "settings.h"

#include <save/saverecord.h>
#include "settingslines.h"
#include "textfile.h"
#include "vberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

// The application's settings file. QSettings opens its file as it is made,
// and a pipe in its place would block: the folder comes from a store of a
// name that no file has, and this reader opens the file itself.
QString settingsPath(const QString &appName)
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("Tolvan");
    const QString probe = QSettings(QSettings::IniFormat, QSettings::UserScope, organisation,
                                    QStringLiteral(".tolvan-settings-path"))
                              .fileName();
    return QFileInfo(probe).absolutePath() + u'/' + (appName.isEmpty() ? QStringLiteral("Tolvan") : appName)
        + QStringLiteral(".ini");
}

// Why a settings file that exists cannot be read; "" when it was read.
QString unreadable(const QString &path, const FileRead &read)
{
    if (read.error == 0 || read.error == 53)
        return {};
    return QStringLiteral("the settings file \"") + path + QStringLiteral("\" cannot be read (") + read.reason + u')';
}

// Why a settings file the store would not take cannot be used: its first line that is no
// setting, by number and text.
QString notSettings(const QString &path, const QByteArray &bytes)
{
    const std::optional<std::pair<int, QByteArray>> line = firstLineNotASetting(bytes);
    if (!line)
        return QStringLiteral("the settings file \"") + path + QStringLiteral("\" holds lines that are not settings");
    QString text = QString::fromUtf8(line->second).trimmed();
    if (text.size() > 80)
        text = text.left(80) + QStringLiteral("...");
    return QStringLiteral("line %1 of the settings file \"%2\" is not a setting: \"%3\"").arg(line->first).arg(path, text);
}

// The folder for a use's private copies: in the user's state folder, named by this process,
// so that a start after a kill can clear away what a dead one left; the system's temporary
// folder only where the state folder cannot be used.
QString scratchTemplate()
{
    if (stateFolderProblem(true).isEmpty()) {
        const QString scratch = QFileInfo(stateFolder(false)).absolutePath() + QStringLiteral("/scratch");
        if (QDir().mkpath(scratch) && QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return scratch + QStringLiteral("/settings-%1-XXXXXX").arg(QCoreApplication::applicationPid());
    }
    return QDir::tempPath() + QStringLiteral("/Tolvan-XXXXXX");
}

// A private copy: no other program reads it, and it goes with its folder.
void writeCopy(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        raiseError(75, errorText(75) + QStringLiteral(": cannot write a copy of the settings (") + file.errorString() + u')');
}

SettingsValues valuesOf(const QSettings &store)
{
    SettingsValues values;
    for (const QString &key : store.allKeys())
        values.insert(key, store.value(key));
    return values;
}

// One use of an application's settings file. QSettings reads and changes a
// private copy, new each time, so that its cache never holds an old state; a
// change is carried into the file's own lines (settingslines.h), which
// replace the file through the verified atomic write once they read back
// with every key and value. A file that exists but cannot be read reads as
// empty and is never written over: its keys would be lost.
class SettingsFile {
public:
    explicit SettingsFile(const QString &appName) : m_target(settingsPath(appName))
    {
        if (!m_dir.isValid())
            raiseError(75, errorText(75) + QStringLiteral(": no temporary folder for the settings"));
        const QString copy = m_dir.filePath(QStringLiteral("settings.ini"));
        const FileRead read = readRegularFile(m_target);
        m_unreadable = unreadable(m_target, read);
        if (read.error == 0) {
            writeCopy(copy, read.bytes);
            m_original = read.bytes;
        }
        m_store = std::make_unique<QSettings>(copy, QSettings::IniFormat);
        // A line that is no setting would be dropped by the next write. The
        // file is read at the first access: the status is known after it.
        m_store->allKeys();
        if (m_store->status() == QSettings::FormatError) {
            m_unreadable = notSettings(m_target, read.bytes);
            m_store.reset();
            QFile::remove(copy);
            m_store = std::make_unique<QSettings>(copy, QSettings::IniFormat);
        }
        m_before = valuesOf(*m_store);
    }
    QString problem() const { return m_unreadable; }
    QSettings *operator->() { return m_store.get(); }
    QSettings &operator*() { return *m_store; }

    // Raises 75 when the file exists but could not be read.
    void checkReadable() const
    {
        if (!m_unreadable.isEmpty())
            raiseError(75, errorText(75) + QStringLiteral(": ") + m_unreadable);
    }

    void save()
    {
        checkReadable();
        while (!m_store->group().isEmpty())
            m_store->endGroup();
        m_store->sync();
        QByteArray bytes = m_store->status() == QSettings::NoError ? readFileBytes(m_store->fileName()) : QByteArray();
        if (m_original) {
            const std::optional<QByteArray> kept = keepSettingsLines(*m_original, m_before, bytes, valuesOf(*m_store));
            if (!kept)
                raiseError(75, errorText(75) + QStringLiteral(": cannot change the settings \"") + m_target
                                   + QStringLiteral("\" line by line (it holds lines this program cannot place)"));
            bytes = *kept;
        }
        if (!readsBack(bytes))
            raiseError(75, errorText(75) + QStringLiteral(": cannot write the settings \"") + m_target + u'"');
        QDir().mkpath(QFileInfo(m_target).absolutePath());
        writeFileAtomic(m_target, bytes);
    }

private:
    bool readsBack(const QByteArray &bytes) const
    {
        const QString check = m_dir.filePath(QStringLiteral("check.ini"));
        writeCopy(check, bytes);
        const QSettings back(check, QSettings::IniFormat);
        const QStringList keys = m_store->allKeys();
        if (back.allKeys().size() != keys.size())
            return false;
        for (const QString &key : keys) {
            if (back.value(key) != m_store->value(key))
                return false;
        }
        return true;
    }

    QString m_target;
    QString m_unreadable;
    std::optional<QByteArray> m_original; // the file as read; none when there was none
    SettingsValues m_before;
    QTemporaryDir m_dir{scratchTemplate()};
    std::unique_ptr<QSettings> m_store;
};

// QSettings treats "/" and "\" in keys as levels: keep a key's text whole.
QString keyName(const QString &key)
{
    QString escaped = key;
    escaped.replace(u'%', QStringLiteral("%25"));
    escaped.replace(u'/', QStringLiteral("%2F"));
    escaped.replace(u'\\', QStringLiteral("%5C"));
    return escaped;
}

QString unescapedKey(const QString &stored)
{
    QString key = stored;
    key.replace(QStringLiteral("%2F"), QStringLiteral("/"));
    key.replace(QStringLiteral("%5C"), QStringLiteral("\\"));
    key.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return key;
}

QString matching(const QStringList &names, const QString &name)
{
    for (const QString &existing : names) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return existing;
    }
    return name;
}

// Opens the section's group; names match case-insensitively, as in the
// registry, keeping the case they were first saved with.
void enterSection(QSettings &store, const QString &section)
{
    QString path = section;
    path.replace(u'\\', u'/');
    for (const QString &level : path.split(u'/', Qt::SkipEmptyParts))
        store.beginGroup(matching(store.childGroups(), level));
}

QString storedKey(const QSettings &store, const QString &key)
{
    return matching(store.childKeys(), keyName(key));
}

} // namespace

void clearLeftSettingsCopies()
{
    const QDir scratch(QFileInfo(stateFolder(false)).absolutePath() + QStringLiteral("/scratch"));
    if (!stateFolderProblem(false).isEmpty())
        return;
    static const QRegularExpression form(QStringLiteral("^settings-(\\d+)-"));
    for (const QString &name : scratch.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = form.match(name);
        if (!m.hasMatch() || ::kill(pid_t(m.captured(1).toLongLong()), 0) == 0 || errno != ESRCH)
            continue;
        const QString folder = scratch.filePath(name);
        struct stat info {};
        if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            ::unlink(QFile::encodeName(folder + u'/' + file).constData());
        ::rmdir(QFile::encodeName(folder).constData());
    }
}

QString settingsReadProblem(const QString &appName)
{
    try {
        return SettingsFile(appName).problem();
    } catch (const VbError &e) {
        return e.description();
    }
}

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    SettingsFile store(appName);
    enterSection(*store, section);
    return store->value(storedKey(*store, key), defaultValue).toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    if (section.isEmpty() || key.isEmpty())
        raiseError(5);
    SettingsFile store(appName);
    enterSection(*store, section);
    store->setValue(storedKey(*store, key), value);
    store.save();
}

void DeleteSetting(const QString &appName, const QString &section)
{
    SettingsFile store(appName);
    store.checkReadable();
    enterSection(*store, section);
    const bool exists = !store->allKeys().isEmpty();
    if (section.isEmpty() || !exists)
        raiseError(5);
    store->remove(QString());   // the whole current group
    store.save();
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    SettingsFile store(appName);
    store.checkReadable();
    enterSection(*store, section);
    const QString stored = storedKey(*store, key);
    if (!store->contains(stored))
        raiseError(5);
    store->remove(stored);
    store.save();
}

QList<std::pair<QString, QString>> GetAllSettings(const QString &appName, const QString &section)
{
    SettingsFile store(appName);
    enterSection(*store, section);
    QList<std::pair<QString, QString>> pairs;
    for (const QString &key : store->childKeys())
        pairs.append({unescapedKey(key), store->value(key).toString()});
    return pairs;
}

} // namespace vb
