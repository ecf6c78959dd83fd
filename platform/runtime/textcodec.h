#pragma once
// Windows-1252 on disk. Decoding maps each byte to one character and encoding
// maps it back, so a text read and written unchanged is byte-identical; the
// five bytes 1252 leaves undefined stand for U+0081, U+008D, U+008F, U+0090
// and U+009D. Characters outside 1252 are written as "?".
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace vb {

QString decode1252(QByteArrayView bytes);
// The same into out, whose storage is reused when it has room.
void decode1252(QByteArrayView bytes, QString &out);
QByteArray encode1252(QStringView text);
// The same appended to out.
void encode1252(QStringView text, QByteArray &out);
// True when every character of the text has a 1252 byte.
bool fits1252(QStringView text);

// OemToChar: the characters code page 437 has for the bytes, written in 1252
// (each byte gives one character; glyphs 1252 lacks take Windows' best fit,
// such as "+", "-" and "|" for box drawing). Bytes below 0x20 and 0x7F stay.
QString oemToChar(QByteArrayView bytes);
// The same for a text: its 1252 bytes read as code page 437.
QString OemToChar(QStringView text);

} // namespace vb
