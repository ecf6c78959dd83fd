#include "picturerecord.h"

#include <QRegularExpression>

#include <array>

namespace vbide {
namespace {

constexpr char kStreamMark[] = {'l', 't', '\0', '\0'};

// The picture class's identifier {0BE35204-8F91-11CE-9DE3-00AA004BB851} as a stream
// holds it: the first three fields little-endian, the last eight bytes as they stand.
constexpr std::array<unsigned char, 16> kPictureClassId = {0x04, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11,
                                                           0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51};

QByteArray classIdBytes()
{
    return QByteArray(reinterpret_cast<const char *>(kPictureClassId.data()), qsizetype(kPictureClassId.size()));
}

void appendLength(QByteArray &out, qint64 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

std::optional<qint64> lengthAt(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 4 > bytes.size())
        return std::nullopt;
    qint64 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// The image of a picture stream (mark, length, bytes) within [at, end).
std::optional<QByteArray> streamImage(const QByteArray &bytes, qint64 at, qint64 end)
{
    if (end - at < 8 || QByteArrayView(bytes).sliced(at, 4) != QByteArrayView(kStreamMark, 4))
        return std::nullopt;
    const std::optional<qint64> length = lengthAt(bytes, at + 4);
    if (!length || at + 8 + *length > end)
        return std::nullopt;
    return bytes.mid(at + 8, *length);
}

} // namespace

QString companionReference(const QString &fileName, qint64 offset)
{
    return u'"' + fileName + QLatin1String("\":")
           + QString::number(offset, 16).toUpper().rightJustified(4, u'0');
}

std::optional<CompanionReference> parseCompanionReference(QStringView text, TextMarks marks)
{
    static const QRegularExpression reference(QStringLiteral("^(\\$?)\"([^\"]+)\":([0-9A-Fa-f]{1,8})$"));
    const QRegularExpressionMatch m = reference.match(text.trimmed());
    const bool textMark = m.hasMatch() && !m.capturedView(1).isEmpty();
    if (!m.hasMatch() || (textMark && marks == TextMarks::Refused))
        return std::nullopt;
    return CompanionReference{m.captured(2), m.capturedView(3).toLongLong(nullptr, 16), textMark};
}

QString companionReference(const CompanionReference &reference)
{
    return (reference.textMark ? QStringLiteral("$") : QString()) + companionReference(reference.fileName, reference.offset);
}

QByteArray pictureRecord(const QByteArray &image)
{
    QByteArray out;
    out.reserve(image.size() + 12);
    appendLength(out, image.size() + 8);
    out.append(kStreamMark, 4);
    appendLength(out, image.size());
    out.append(image);
    return out;
}

QByteArray pictureObjectRecord(const QByteArray &image)
{
    QByteArray out;
    out.reserve(image.size() + 28);
    appendLength(out, image.size() + 24);
    out.append(classIdBytes());
    out.append(kStreamMark, 4);
    appendLength(out, image.size());
    out.append(image);
    return out;
}

qint64 recordSize(const QByteArray &companion, qint64 offset)
{
    const std::optional<qint64> length = lengthAt(companion, offset);
    return length && offset + 4 + *length <= companion.size() ? 4 + *length : 0;
}

std::optional<QByteArray> imageInRecord(const QByteArray &companion, qint64 offset)
{
    const qint64 size = recordSize(companion, offset);
    if (size == 0)
        return std::nullopt;
    const qint64 end = offset + size;
    if (std::optional<QByteArray> image = streamImage(companion, offset + 4, end))
        return image;
    if (size >= 4 + 16 + 8 && QByteArrayView(companion).sliced(offset + 4, 16) == QByteArrayView(classIdBytes()))
        return streamImage(companion, offset + 20, end);
    return std::nullopt;
}

} // namespace vbide
