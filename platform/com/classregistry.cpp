#include "classregistry.h"

#include <runtime/vberror.h>
#include <runtime/strings.h>

namespace com {

namespace {

QString keyOf(const QString &progId) { return vb::LCase(progId.trimmed()); }

} // namespace

void ClassRegistry::registerClass(const QString &progId, Factory factory)
{
    m_classes.insert(keyOf(progId), Entry{progId.trimmed(), std::move(factory)});
}

void ClassRegistry::unregisterClass(const QString &progId) { m_classes.remove(keyOf(progId)); }

bool ClassRegistry::isRegistered(const QString &progId) const
{
    return m_classes.contains(keyOf(progId));
}

QStringList ClassRegistry::progIds() const
{
    QStringList ids;
    for (const Entry &entry : m_classes)
        ids.append(entry.progId);
    ids.sort(Qt::CaseInsensitive);
    return ids;
}

std::shared_ptr<vb::Dispatch> ClassRegistry::create(const QString &progId) const
{
    const auto it = m_classes.constFind(keyOf(progId));
    if (it == m_classes.constEnd() || !it->factory)
        vb::raiseError(429);
    std::shared_ptr<vb::Dispatch> object = it->factory();
    if (!object)
        vb::raiseError(429);
    return object;
}

vb::Variant CreateObject(const ClassRegistry &registry, const QString &progId)
{
    return vb::Variant(registry.create(progId));
}

} // namespace com
