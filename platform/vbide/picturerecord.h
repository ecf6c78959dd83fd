#pragma once
// Picture records of a designer's binary companion (.frx, .ctx, .pgx, .dox) and the
// references to them in the designer block (Picture = "Form1.frx":0123).
//
// A picture property's record is what VB writes for a picture object: a 4-byte
// little-endian length of what follows, the picture stream's mark "lt\0\0", the image's
// length and the image file's bytes as they were loaded (an empty picture has length 0).
// An ActiveX control's property bag (an ImageList's images) stores a picture object with
// the picture class's identifier before that stream; the length then counts it too.
#include <QByteArray>
#include <QString>

#include <optional>

namespace vbide {

// "Form1.frx":0123 for the record at 0x123 (at least four upper-case hexadecimal digits).
QString companionReference(const QString &fileName, qint64 offset);

struct CompanionReference {
    QString fileName;
    qint64 offset = 0;
    bool textMark = false; // $"Form1.frx":0123, a text kept with a 4-byte length
};
// The reference a stored property text holds ("" and other values give nothing); with
// textMarks the $ form is taken too.
enum class TextMarks { Refused, Taken };
std::optional<CompanionReference> parseCompanionReference(QStringView text, TextMarks marks = TextMarks::Refused);
// The reference as the property line writes it, with its "$" when it has one.
QString companionReference(const CompanionReference &reference);

// A picture property's record / a property bag's picture object record for image bytes.
QByteArray pictureRecord(const QByteArray &image);
QByteArray pictureObjectRecord(const QByteArray &image);

// The size of the record at offset (its length field and what it counts); 0 when the
// bytes hold no whole record there.
qint64 recordSize(const QByteArray &companion, qint64 offset);

// The image bytes of a picture record of either kind at offset ("" for an empty picture);
// nothing when no whole picture record starts there.
std::optional<QByteArray> imageInRecord(const QByteArray &companion, qint64 offset);

} // namespace vbide
