#include "format.h"

#include "conversions.h"

namespace vb {

QString Format(const Variant &value, const QString &pattern)
{
    Q_UNUSED(pattern);
    if (value.isNull() || value.isEmpty())
        return {};
    return CStr(value);
}

} // namespace vb
