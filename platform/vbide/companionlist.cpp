#include "companionlist.h"

#include "designer.h"
#include "vbcomponent.h"

#include <runtime/textcodec.h>
#include <runtime/textfile.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace vbide {

namespace {

quint16 word(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1]) << 8);
}

// True when `count` bytes from `at` lie inside the bytes; written so that no sum can overflow.
bool inside(const QByteArray &bytes, quint64 at, quint64 count)
{
    const quint64 size = quint64(bytes.size());
    return at <= size && count <= size - at;
}

CompanionList outside(const QString &hexOffset)
{
    return {{}, QStringLiteral("the list at offset %1 lies outside the file").arg(hexOffset)};
}

} // namespace

CompanionList companionListAt(const QByteArray &bytes, const QString &hexOffset)
{
    bool ok = false;
    quint64 at = hexOffset.toULongLong(&ok, 16); // fails for more than 64 bits
    if (!ok || !inside(bytes, at, 2))
        return outside(hexOffset);
    const int count = word(bytes, qsizetype(at));
    at += 2;
    CompanionList list;
    for (int i = 0; i < count; ++i) {
        if (!inside(bytes, at, 2))
            return outside(hexOffset);
        const quint16 length = word(bytes, qsizetype(at));
        at += 2;
        if (!inside(bytes, at, length))
            return outside(hexOffset);
        list.items << vb::decode1252(QByteArrayView(bytes).sliced(qsizetype(at), length));
        at += length;
    }
    return list;
}

CompanionList companionList(const VBComponent &component, const VBControl &control)
{
    static const QRegularExpression reference(QStringLiteral("^\"([^\"]*)\":([0-9A-Fa-f]+)$"));
    const QRegularExpressionMatch m = reference.match(control.propertyText(QStringLiteral("List")));
    if (!m.hasMatch())
        return {};
    if (component.companionFile.isEmpty())
        return {{}, QStringLiteral("\"%1\" was not found").arg(m.captured(1))};
    const QString name = QFileInfo(component.companionFile).fileName();
    if (const QString refusal = companionRefusal(component); !refusal.isEmpty())
        return {{}, QStringLiteral("\"%1\" could not be read (%2)").arg(name, refusal)};
    const vb::FileRead read = vb::readRegularFile(component.companionBytesFile());
    if (read.error == 53)
        return {{}, QStringLiteral("\"%1\" was not found").arg(name)};
    if (read.error != 0)
        return {{}, QStringLiteral("\"%1\" could not be read (%2)").arg(name, read.reason)};
    CompanionList list = companionListAt(read.bytes, m.captured(2));
    if (!list.problem.isEmpty())
        list.problem = QStringLiteral("in \"%1\" ").arg(name) + list.problem;
    return list;
}

} // namespace vbide
