#include "companionlist.h"

#include "designer.h"
#include "vbcomponent.h"

#include <runtime/textcodec.h>

#include <QFile>
#include <QRegularExpression>

namespace vbide {

namespace {

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1]) << 8);
}

} // namespace

QStringList companionListItems(const VBComponent &component, const VBControl &control)
{
    static const QRegularExpression reference(QStringLiteral("^\"[^\"]*\":([0-9A-Fa-f]+)$"));
    const QRegularExpressionMatch m = reference.match(control.propertyText(QStringLiteral("List")));
    if (!m.hasMatch() || component.companionFile.isEmpty())
        return {};
    QFile file(component.companionBytesFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    qsizetype at = m.captured(1).toLongLong(nullptr, 16);
    if (at < 0 || at + 2 > bytes.size())
        return {};
    const int count = word(bytes, at);
    at += 2;
    QStringList items;
    for (int i = 0; i < count && at + 2 <= bytes.size(); ++i) {
        const int length = word(bytes, at);
        at += 2;
        if (at + length > bytes.size())
            break;
        items << vb::decode1252(QByteArrayView(bytes).sliced(at, length));
        at += length;
    }
    return items;
}

} // namespace vbide
