#include "longline.h"

namespace vb {

QString longLineNote(qsizetype length)
{
    return QStringLiteral(" \u2026 [line of %1 characters, too long to show or edit here; kept whole]").arg(length);
}

QString shownLine(const QString &line)
{
    return isLongLine(line) ? line.left(ShownOfLongLine) + longLineNote(line.size()) : line;
}

} // namespace vb
