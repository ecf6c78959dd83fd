#pragma once
// Records of a designer's binary companion that nothing points to any more: a picture
// given anew leaves its old record behind, unreferenced. A companion written anyway is
// written without them; every other record keeps its bytes, and the references after a
// removed record move up with it.
//
// Only what is sure goes: bytes no reference reaches (before the first record, after a
// record whose length its framing gives: a picture, a text, a list box's List and
// ItemData) that are themselves whole picture records, one after another. A record of a
// framing not known here is taken to reach the next record. A reference that cannot be
// read, records that overlap, or a companion another component names too leave the
// companion whole.
#include <QByteArray>
#include <QString>

#include <vector>

namespace vbide {

class VBComponent;

struct ByteRange {
    qint64 start = 0;
    qint64 size = 0;
    bool operator==(const ByteRange &) const = default;
};

// The ranges of `bytes` (the component's companion, referred to as `name`) that no
// reference of the component's designer points into, in order; none when that is not sure.
std::vector<ByteRange> unreferencedRanges(VBComponent &component, const QByteArray &bytes, const QString &name);

// The bytes without the ranges.
QByteArray withoutRanges(const QByteArray &bytes, const std::vector<ByteRange> &ranges);
// Where a byte at offset lies once the ranges are taken out.
qint64 offsetWithout(qint64 offset, const std::vector<ByteRange> &ranges);

} // namespace vbide
