// OemToChar: code page 437 bytes to 1252 characters.
#include "textcodec.h"

namespace vb {

namespace {

// 0x80..0xFF of code page 437 as 1252 characters. Glyphs that 1252 lacks take
// a best fit: box lines "-" (horizontal), "|" (vertical), "+" (corners and
// junctions), shades and blocks "#", Greek and mathematical signs a look-alike.
constexpr char16_t kOemHigh[128] = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, u'P', 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AC, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0
    u'#', u'#', u'#', u'|', u'+', u'+', u'+', u'+',
    u'+', u'+', u'|', u'+', u'+', u'+', u'+', u'+',
    // 0xC0
    u'+', u'+', u'+', u'+', u'-', u'+', u'+', u'+',
    u'+', u'+', u'+', u'+', u'+', u'-', u'+', u'+',
    // 0xD0
    u'+', u'+', u'+', u'+', u'+', u'+', u'+', u'+',
    u'+', u'+', u'+', u'#', u'#', u'#', u'#', u'#',
    // 0xE0
    u'a', 0x00DF, u'G', u'p', u'S', u's', 0x00B5, u't',
    u'F', u'T', u'O', u'd', u'8', u'f', u'e', u'n',
    // 0xF0
    u'=', 0x00B1, u'=', u'=', u'(', u')', 0x00F7, u'~',
    0x00B0, 0x00B7, 0x00B7, u'v', u'n', 0x00B2, u'#', 0x00A0,
};

} // namespace

QString oemToChar(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b < 0x80 ? char16_t(b) : kOemHigh[b - 0x80];
    }
    return text;
}

QString OemToChar(QStringView text) { return oemToChar(encode1252(text)); }

} // namespace vb
