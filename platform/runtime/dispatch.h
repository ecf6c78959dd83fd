#pragma once
// A late-bound object (IDispatch stand-in). Members are found by name, case-
// insensitively; an unknown member raises 438.
#include <runtime/variant.h>

#include <QList>
#include <QString>

namespace vb {

class Dispatch {
public:
    virtual ~Dispatch() = default;

    virtual QString typeName() const;
    virtual Variant getProperty(const QString &name);
    virtual void setProperty(const QString &name, const Variant &value);
    virtual Variant call(const QString &member, const QList<Variant> &args);
};

// True when two member names are the same to VB (case-insensitive).
bool sameMember(const QString &a, const QString &b);

} // namespace vb
