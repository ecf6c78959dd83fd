#include "companiontext.h"

#include "companion.h"
#include "designer.h"
#include "vbcomponent.h"

#include <runtime/textcodec.h>
#include <runtime/vberror.h>

namespace vbide {
namespace {

// The longest text VB writes on a property line; it keeps a longer one in the companion
// (public projects hold inline texts of up to 126 characters, records from 131 on).
constexpr qsizetype kLongestLineText = 126;
// From this length on a short-framed text writes FF and a 2-byte length.
constexpr qint64 kShortLengthMark = 0xFF;

// The little-endian number of `width` bytes at `at`; nothing when the bytes end first.
std::optional<qint64> numberAt(const QByteArray &bytes, qint64 at, int width)
{
    if (at < 0 || at > bytes.size() - width)
        return std::nullopt;
    qint64 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

void appendNumber(QByteArray &out, qint64 value, int width)
{
    for (int i = 0; i < width; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

struct Frame {
    qint64 header = 0; // bytes before the text
    qint64 length = 0; // the text's bytes
};

std::optional<Frame> frameAt(const QByteArray &companion, qint64 offset, TextFraming framing)
{
    std::optional<Frame> frame;
    if (framing == TextFraming::Long) {
        if (const auto length = numberAt(companion, offset, 4))
            frame = Frame{4, *length};
    } else if (const auto first = numberAt(companion, offset, 1); first && *first < kShortLengthMark) {
        frame = Frame{1, *first};
    } else if (const auto length = first ? numberAt(companion, offset + 1, 2) : std::nullopt) {
        frame = Frame{3, *length};
    }
    if (!frame || frame->length > companion.size() - offset - frame->header)
        return std::nullopt;
    return frame;
}

QString hexOffset(qint64 offset)
{
    return QString::number(offset, 16).toUpper().rightJustified(4, u'0');
}

// The text record a property's stored value refers to; nothing when it refers to none.
struct TextReference {
    CompanionReference reference;
    TextFraming framing;
};
std::optional<TextReference> textReference(const QString &property, QStringView storedValue)
{
    const auto ref = parseCompanionReference(storedValue, TextMarks::Taken);
    const auto framing = ref ? textFramingOf(property, *ref) : std::nullopt;
    if (!framing)
        return std::nullopt;
    return TextReference{*ref, *framing};
}

// The same in the component's own companion; nothing when it names another file.
std::optional<TextReference> ownTextRecord(VBComponent &component, const QString &property, QStringView storedValue)
{
    auto text = textReference(property, storedValue);
    if (!text || text->reference.fileName.compare(companionReferenceName(component), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return text;
}

// Takes out the record this session added for the property's current text, if any.
void dropOwnAddedRecord(VBComponent &component, const VBControl &control, const QString &property)
{
    if (!hasAddedRecords(component))
        return;
    const auto own = ownTextRecord(component, property, control.propertyText(property));
    if (own)
        dropAddedRecord(component, own->reference.offset,
                        textRecordSize(companionBytes(component), own->reference.offset, own->framing));
}

} // namespace

std::optional<TextFraming> textFramingOf(const QString &property, const CompanionReference &reference)
{
    if (reference.textMark)
        return TextFraming::Long;
    if (property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return TextFraming::Short;
    return std::nullopt;
}

TextFraming textFramingFor(const QString &property)
{
    return property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0 ? TextFraming::Short
                                                                             : TextFraming::Long;
}

bool keptInCompanion(const QString &text)
{
    return text.size() > kLongestLineText || text.contains(u'\r') || text.contains(u'\n');
}

QByteArray textRecord(const QByteArray &text, TextFraming framing)
{
    QByteArray out;
    if (framing == TextFraming::Long) {
        appendNumber(out, text.size(), 4);
    } else if (text.size() < kShortLengthMark) {
        appendNumber(out, text.size(), 1);
    } else if (text.size() <= 0xFFFF) {
        out.append(char(0xFF));
        appendNumber(out, text.size(), 2);
    } else {
        vb::raiseError(380, QStringLiteral("The text is too long for the property"));
    }
    return out + text;
}

qint64 textRecordSize(const QByteArray &companion, qint64 offset, TextFraming framing)
{
    const std::optional<Frame> frame = frameAt(companion, offset, framing);
    return frame ? frame->header + frame->length : 0;
}

std::optional<QByteArray> textInRecord(const QByteArray &companion, qint64 offset, TextFraming framing)
{
    const std::optional<Frame> frame = frameAt(companion, offset, framing);
    if (!frame)
        return std::nullopt;
    return companion.mid(offset + frame->header, frame->length);
}

std::optional<QString> referencedText(VBComponent &component, const QString &property, QStringView storedValue)
{
    const std::optional<TextReference> text = textReference(property, storedValue);
    if (!text)
        return std::nullopt;
    const CompanionReference &ref = text->reference;
    const QString own = companionReferenceName(component);
    if (ref.fileName.compare(own, Qt::CaseInsensitive) != 0)
        vb::raiseError(321, QStringLiteral("%1 refers to \"%2\", not to \"%3\"").arg(property, ref.fileName, own));
    const std::optional<QByteArray> bytes = textInRecord(companionBytes(component), ref.offset, text->framing);
    if (!bytes)
        vb::raiseError(321, QStringLiteral("The text of %1 at offset %2 lies outside \"%3\"")
                                .arg(property, hexOffset(ref.offset), own));
    return vb::decode1252(*bytes);
}

void setPropertyString(VBComponent *component, VBControl &control, const QString &property, const QString &text)
{
    const bool record = keptInCompanion(text);
    if (record && !component)
        vb::raiseError(380, QStringLiteral("%1 has no binary file to keep the text in").arg(control.Name()));
    QByteArray bytes;
    if (record) {
        bytes = textRecord(vb::encode1252(text), textFramingFor(property)); // may refuse the text
        companionBytes(*component);                                         // read before anything changes
    }
    if (component && component->companion.bytes)
        dropOwnAddedRecord(*component, control, property);
    if (!record) {
        control.setPropertyText(property, fileTextFromValue(text));
        return;
    }
    const CompanionReference ref{companionReferenceName(*component), appendCompanionRecord(*component, bytes),
                                 textFramingFor(property) == TextFraming::Long};
    control.setPropertyText(property, companionReference(ref));
}

} // namespace vbide
