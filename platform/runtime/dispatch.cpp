#include "dispatch.h"

#include "vberror.h"

namespace vb {

QString Dispatch::typeName() const { return QStringLiteral("Object"); }

Variant Dispatch::getProperty(const QString &) { raiseError(438); }

void Dispatch::setProperty(const QString &, const Variant &) { raiseError(438); }

Variant Dispatch::call(const QString &, const QList<Variant> &) { raiseError(438); }

bool sameMember(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace vb
