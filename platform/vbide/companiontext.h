#pragma once
// Texts a designer keeps in its binary companion instead of on the property line, as VB
// writes them when a text holds a line break or is too long for the line:
//
//   Caption = $"Form1.frx":0000   a 4-byte little-endian length, then the text's bytes
//   Text    = "Form1.frx":0000    a 1-byte length; from 255 bytes on the byte FF and a
//                                 2-byte little-endian length; then the text's bytes
//
// The bytes are Windows-1252. A Text property takes the short framing, every other text
// (Caption, ToolTipText, Tag, TextRTF, ...) the "$" one. A plain reference on any other
// property (a picture, a List) is no text.
#include <vbide/picturerecord.h>

#include <QByteArray>
#include <QString>

#include <optional>

namespace vbide {

class VBComponent;
class VBControl;

enum class TextFraming { Long, Short };

// The framing a property's stored reference names; nothing when it names no text.
std::optional<TextFraming> textFramingOf(const QString &property, const CompanionReference &reference);
// The framing a text written for the property takes.
TextFraming textFramingFor(const QString &property);

// Whether VB keeps the text in the companion: it holds a line break or is longer than
// a property line takes.
bool keptInCompanion(const QString &text);

// A text record of the bytes; raises 380 for a short-framed text longer than 65535 bytes.
QByteArray textRecord(const QByteArray &text, TextFraming framing);
// The size of the text record at offset; 0 when no whole record lies there.
qint64 textRecordSize(const QByteArray &companion, qint64 offset, TextFraming framing);
// The text's bytes of the record at offset; nothing when no whole record lies there.
std::optional<QByteArray> textInRecord(const QByteArray &companion, qint64 offset, TextFraming framing);

// The text a property's stored value refers to in the component's companion; nothing when
// the value is no text reference. Raises 53 or 75 when the companion cannot be read, and
// 321 when the reference names another file or its record lies outside the file.
std::optional<QString> referencedText(VBComponent &component, const QString &property, QStringView storedValue);

// Gives the property the text as VB writes it: on the property line, or as a record
// appended to the component's companion (made when it has none) that the line refers to.
// A record this session added for the property before is taken out again. Raises 53 or 75
// when the companion cannot be read and 380 when the text cannot be stored; nothing
// changes then.
void setPropertyString(VBComponent *component, VBControl &control, const QString &property, const QString &text);

} // namespace vbide
