#pragma once
// A code document in Visual Basic mode holding the given source lines.
#include <controls/codedocument.h>

#include <QStringList>

namespace testsupport {

inline controls::CodeDocument vbDocument(const QStringList &source)
{
    controls::CodeDocument doc;
    doc.setGrid(QStringLiteral("VB"));
    for (const QString &line : source)
        doc.addStr(line, {});
    return doc;
}

} // namespace testsupport
