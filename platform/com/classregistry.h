#pragma once
// Automation objects: a registry of in-process class factories by ProgID
// (matched case-insensitively) standing in for COM's class registration.
// Objects answer late-bound calls by member name (vb::Dispatch).
#include <runtime/dispatch.h>
#include <runtime/variant.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace com {

using Factory = std::function<std::shared_ptr<vb::Dispatch>()>;

class ClassRegistry {
public:
    // A later registration of the same ProgID replaces the earlier one.
    void registerClass(const QString &progId, Factory factory);
    void unregisterClass(const QString &progId);
    bool isRegistered(const QString &progId) const;
    QStringList progIds() const;
    // A new object; raises 429 "ActiveX component can't create object" for a
    // ProgID nobody registered or a factory that gives no object.
    std::shared_ptr<vb::Dispatch> create(const QString &progId) const;

private:
    struct Entry {
        QString progId;
        Factory factory;
    };
    QHash<QString, Entry> m_classes;    // key: ProgID in lower case
};

vb::Variant CreateObject(const ClassRegistry &registry, const QString &progId);

} // namespace com
