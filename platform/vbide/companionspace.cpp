#include "companionspace.h"

#include "companiontext.h"
#include "designer.h"
#include "pictureproperties.h"
#include "picturerecord.h"
#include "vbcomponent.h"
#include "vbe.h"
#include "vbproject.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace vbide {
namespace {

// A record a reference points to; size 0 when its framing is not known here.
struct Record {
    qint64 offset = 0;
    qint64 size = 0;
};

std::optional<qint64> wordAt(const QByteArray &bytes, qint64 at)
{
    if (at < 0 || at + 2 > bytes.size())
        return std::nullopt;
    return qint64(quint8(bytes[at])) | (qint64(quint8(bytes[at + 1])) << 8);
}

// A list or combo box's List: a 16-bit count, then each item as a 16-bit length and its
// bytes. Its ItemData: a 16-bit count, then a 32-bit number for each. 0 when no whole
// record lies there.
qint64 listRecordSize(const QByteArray &bytes, qint64 offset, bool itemData)
{
    const std::optional<qint64> count = wordAt(bytes, offset);
    if (!count)
        return 0;
    qint64 end = offset + 2;
    if (itemData) {
        end += 4 * *count;
    } else {
        for (qint64 i = 0; i < *count; ++i) {
            const std::optional<qint64> length = wordAt(bytes, end);
            if (!length)
                return 0;
            end += 2 + *length;
        }
    }
    return end <= bytes.size() ? end - offset : 0;
}

bool isListControl(const VBControl &control)
{
    return control.ProgId() == QLatin1String("VB.ListBox") || control.ProgId() == QLatin1String("VB.ComboBox");
}

// The length of the record a property's reference points to, when its framing is sure:
// a text marked "$", a TextBox's Text, a picture property holding a whole picture record,
// a list or combo box's List and ItemData.
qint64 knownSize(const VBControl &control, const QString &property, const CompanionReference &ref,
                 const QByteArray &bytes)
{
    if (!ref.textMark && isListControl(control)) {
        if (property.compare(QLatin1String("List"), Qt::CaseInsensitive) == 0)
            return listRecordSize(bytes, ref.offset, false);
        if (property.compare(QLatin1String("ItemData"), Qt::CaseInsensitive) == 0)
            return listRecordSize(bytes, ref.offset, true);
    }
    if (ref.textMark)
        return textRecordSize(bytes, ref.offset, TextFraming::Long);
    if (property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return control.ProgId() == QLatin1String("VB.TextBox") ? textRecordSize(bytes, ref.offset, TextFraming::Short)
                                                               : 0;
    if (!pictureProperty(control, property).isEmpty() && imageInRecord(bytes, ref.offset))
        return recordSize(bytes, ref.offset);
    return 0;
}

// Every reference of the designer to the companion; nothing when one cannot be read as a
// reference that the offsets' edit would follow.
std::optional<std::vector<Record>> referencedRecords(VBComponent &component, const QByteArray &bytes,
                                                     const QString &name)
{
    static const QRegularExpression atLineEnd(QStringLiteral("\"([^\"]+)\":([0-9A-Fa-f]+)\\s*$"));
    const QString quoted = u'"' + name + QLatin1String("\":");
    std::vector<Record> records;
    for (VBControl *control : designerObjects(component)) {
        for (const DesignerItem &item : control->items) {
            if (item.kind == DesignerItem::Kind::Property) {
                if (!item.value.contains(quoted, Qt::CaseInsensitive))
                    continue;
                const auto ref = parseCompanionReference(item.value, TextMarks::Taken);
                if (!ref || ref->fileName.compare(name, Qt::CaseInsensitive) != 0
                    || item.value.count(quoted, Qt::CaseInsensitive) != 1)
                    return std::nullopt;
                records.push_back({ref->offset, knownSize(*control, item.name, *ref, bytes)});
                continue;
            }
            if (item.raw.text.contains(quoted, Qt::CaseInsensitive))
                return std::nullopt;
            for (const RawLine &line : item.blockLines) {
                if (!line.text.contains(quoted, Qt::CaseInsensitive))
                    continue;
                const QRegularExpressionMatch m = atLineEnd.match(line.text);
                if (!m.hasMatch() || m.captured(1).compare(name, Qt::CaseInsensitive) != 0
                    || line.text.count(quoted, Qt::CaseInsensitive) != 1)
                    return std::nullopt;
                records.push_back({m.captured(2).toLongLong(nullptr, 16), 0});
            }
        }
    }
    return records;
}

// Whether another open component keeps its binary data in the same file.
bool sharedWithAnother(const VBComponent &component)
{
    if (component.companionFile.isEmpty())
        return false;
    const VBProject *project = component.project();
    VBE *vbe = project ? project->VBE() : nullptr;
    if (!vbe)
        return false;
    const QString mine = QFileInfo(component.companionFile).absoluteFilePath();
    const QString real = QFileInfo(component.companionFile).canonicalFilePath();
    for (int p = 1; p <= vbe->VBProjects().Count(); ++p) {
        VBComponents &components = vbe->VBProjects().Item(p)->VBComponents();
        for (int i = 1; i <= components.Count(); ++i) {
            const VBComponent *other = components.Item(i);
            if (other == &component || other->companionFile.isEmpty())
                continue;
            const QFileInfo info(other->companionFile);
            if (info.absoluteFilePath() == mine || (!real.isEmpty() && info.canonicalFilePath() == real))
                return true;
        }
    }
    return false;
}

// Whether the range holds nothing but whole picture records, one after another: the
// records a picture given anew leaves behind. A range whose start another record's
// misread length put elsewhere shows no such chain, and stays.
bool onlyPictureRecords(const QByteArray &bytes, const ByteRange &range)
{
    const qint64 end = range.start + range.size;
    qint64 at = range.start;
    while (at < end) {
        if (!imageInRecord(bytes, at))
            return false;
        const qint64 size = recordSize(bytes, at);
        if (size <= 0)
            return false;
        at += size;
    }
    return at == end;
}

} // namespace

std::vector<ByteRange> unreferencedRanges(VBComponent &component, const QByteArray &bytes, const QString &name)
{
    std::optional<std::vector<Record>> found = referencedRecords(component, bytes, name);
    if (!found || found->empty() || sharedWithAnother(component))
        return {};
    std::vector<Record> &records = *found;
    std::sort(records.begin(), records.end(), [](const Record &a, const Record &b) {
        return a.offset < b.offset || (a.offset == b.offset && a.size < b.size);
    });
    const qint64 total = bytes.size();
    std::vector<ByteRange> gaps;
    qint64 covered = 0; // every byte before it belongs to a record or to a gap found
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record &r = records[i];
        if (r.offset < 0 || r.offset >= total)
            return {};
        if (i > 0 && r.offset == records[i - 1].offset) {
            // Two references to one record: both must see it alike.
            if (records[i - 1].size != 0 && r.size != records[i - 1].size)
                return {};
            continue;
        }
        if (r.offset < covered)
            return {}; // records that overlap
        if (r.offset > covered)
            gaps.push_back({covered, r.offset - covered});
        if (r.size == 0) {
            // Unknown framing: the record reaches the next one, or the end.
            std::size_t next = i + 1;
            while (next < records.size() && records[next].offset == r.offset)
                ++next;
            covered = next < records.size() ? records[next].offset : total;
        } else {
            covered = r.offset + r.size;
        }
        if (covered > total)
            return {};
    }
    if (covered < total)
        gaps.push_back({covered, total - covered});
    std::erase_if(gaps, [&](const ByteRange &gap) { return !onlyPictureRecords(bytes, gap); });
    return gaps;
}

QByteArray withoutRanges(const QByteArray &bytes, const std::vector<ByteRange> &ranges)
{
    if (ranges.empty())
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    qint64 at = 0;
    for (const ByteRange &range : ranges) {
        out.append(bytes.constData() + at, range.start - at);
        at = range.start + range.size;
    }
    out.append(bytes.constData() + at, bytes.size() - at);
    return out;
}

qint64 offsetWithout(qint64 offset, const std::vector<ByteRange> &ranges)
{
    qint64 removed = 0;
    for (const ByteRange &range : ranges) {
        if (range.start >= offset)
            break;
        removed += std::min(range.size, offset - range.start);
    }
    return offset - removed;
}

} // namespace vbide
