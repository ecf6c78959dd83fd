#include "addin.h"

#include <runtime/vberror.h>

namespace vbide {

AddInHost::~AddInHost()
{
    // Never throws out of a destructor: the IDE is closing.
    for (Entry &e : m_entries) {
        if (!e.instance)
            continue;
        try {
            e.instance->OnDisconnection(DisconnectHostShutdown);
        } catch (...) {
        }
        e.instance.reset();
    }
}

void AddInHost::registerAddIn(const QString &progId, const QString &description, AddInFactory factory)
{
    m_entries.push_back({progId, description, std::move(factory), nullptr});
}

AddInHost::Entry *AddInHost::entry(const QString &progId)
{
    for (Entry &e : m_entries) {
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

bool AddInHost::isConnected(const QString &progId) const
{
    for (const Entry &e : m_entries) {
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return e.instance != nullptr;
    }
    return false;
}

void AddInHost::connect(const QString &progId, int connectMode)
{
    Entry *e = entry(progId);
    if (!e)
        vb::raiseError(429);
    if (e->instance)
        return;
    std::unique_ptr<AddIn> instance = e->factory();
    if (!instance)
        vb::raiseError(429);
    instance->OnConnection(m_vbe, connectMode);
    e->instance = std::move(instance);
}

void AddInHost::disconnect(const QString &progId, int removeMode)
{
    Entry *e = entry(progId);
    if (!e || !e->instance)
        return;
    std::unique_ptr<AddIn> instance = std::move(e->instance);
    instance->OnDisconnection(removeMode);
}

void AddInHost::connectAll(int connectMode)
{
    for (Entry &e : m_entries)
        connect(e.progId, connectMode);
}

void AddInHost::startupComplete()
{
    for (Entry &e : m_entries) {
        if (e.instance)
            e.instance->OnStartupComplete();
    }
}

void AddInHost::disconnectAll(int removeMode)
{
    for (Entry &e : m_entries)
        disconnect(e.progId, removeMode);
}

} // namespace vbide
