#include "listedlines.h"

#include <algorithm>

namespace addin {

QString listedLines(const QString &title, const QStringList &lines)
{
    constexpr qsizetype Shown = 10;
    if (lines.isEmpty())
        return {};
    const QString crLf = QStringLiteral("\r\n");
    QString text = crLf + crLf + title;
    for (qsizetype i = 0; i < std::min(lines.size(), Shown); ++i)
        text += crLf + QStringLiteral("    ") + lines[i];
    if (lines.size() > Shown)
        text += crLf + QStringLiteral("    and %1 more").arg(lines.size() - Shown);
    return text;
}

} // namespace addin
