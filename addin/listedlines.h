#pragma once
// Lines named in a message about another program's change.

#include <QString>
#include <QStringList>

namespace addin {

// "\r\n\r\n" + title, then each line indented on its own line: at most ten, then how many
// more. Empty when there are no lines.
QString listedLines(const QString &title, const QStringList &lines);

} // namespace addin
