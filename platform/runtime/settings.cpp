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

QString sectionPath(const QString &section)
{
    QString path = section;
    path.replace(u'\\', u'/');
    return path;
}

} // namespace

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const auto store = storeFor(appName);
    store->beginGroup(sectionPath(section));
    return store->value(keyName(key), defaultValue).toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value)
{
    if (section.isEmpty() || key.isEmpty())
        raiseError(5);
    const auto store = storeFor(appName);
    store->beginGroup(sectionPath(section));
    store->setValue(keyName(key), value);
    store->endGroup();
    store->sync();
    if (store->status() != QSettings::NoError)
        raiseError(75);
}

void DeleteSetting(const QString &appName, const QString &section)
{
    const auto store = storeFor(appName);
    store->beginGroup(sectionPath(section));
    const bool exists = !store->allKeys().isEmpty();
    store->endGroup();
    if (section.isEmpty() || !exists)
        raiseError(5);
    store->remove(sectionPath(section));
    store->sync();
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    const auto store = storeFor(appName);
    store->beginGroup(sectionPath(section));
    if (!store->contains(keyName(key)))
        raiseError(5);
    store->remove(keyName(key));
    store->endGroup();
    store->sync();
}

QList<std::pair<QString, QString>> GetAllSettings(const QString &appName, const QString &section)
{
    const auto store = storeFor(appName);
    store->beginGroup(sectionPath(section));
    QList<std::pair<QString, QString>> pairs;
    for (const QString &key : store->childKeys())
        pairs.append({unescapedKey(key), store->value(key).toString()});
    return pairs;
}

} // namespace vb
