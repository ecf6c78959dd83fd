#include "settings.h"

#include "vberror.h"

#include <QCoreApplication>
#include <QSettings>
#include <memory>

namespace vb {

namespace {

std::unique_ptr<QSettings> storeFor(const QString &appName)
{
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty())
        organisation = QStringLiteral("Tolvan");
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation,
                                       appName.isEmpty() ? QStringLiteral("Tolvan") : appName);
}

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

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const auto store = storeFor(appName);
    enterSection(*store, section);
    return store->value(storedKey(*store, key), defaultValue).toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    if (section.isEmpty() || key.isEmpty())
        raiseError(5);
    const auto store = storeFor(appName);
    enterSection(*store, section);
    store->setValue(storedKey(*store, key), value);
    store->sync();
    if (store->status() != QSettings::NoError)
        raiseError(75);
}

void DeleteSetting(const QString &appName, const QString &section)
{
    const auto store = storeFor(appName);
    enterSection(*store, section);
    const bool exists = !store->allKeys().isEmpty();
    if (section.isEmpty() || !exists)
        raiseError(5);
    store->remove(QString());   // the whole current group
    store->sync();
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    const auto store = storeFor(appName);
    enterSection(*store, section);
    const QString stored = storedKey(*store, key);
    if (!store->contains(stored))
        raiseError(5);
    store->remove(stored);
    store->sync();
}

QList<std::pair<QString, QString>> GetAllSettings(const QString &appName, const QString &section)
{
    const auto store = storeFor(appName);
    enterSection(*store, section);
    QList<std::pair<QString, QString>> pairs;
    for (const QString &key : store->childKeys())
        pairs.append({unescapedKey(key), store->value(key).toString()});
    return pairs;
}

} // namespace vb
