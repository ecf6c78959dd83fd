#pragma once
// Small image files for tests of pictures: made by Qt's writers, and a GIF written out
// byte by byte since Qt reads GIF files but cannot write them.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace testsupport {

// A width x height picture filled with one colour, in a format Qt writes ("bmp", "ico",
// "jpg", "png").
inline QByteArray imageFile(const char *format, QRgb colour, int width = 4, int height = 3)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 x 1 GIF89a with a two-colour table.
inline QByteArray tinyGif()
{
    static const unsigned char bytes[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

} // namespace testsupport
