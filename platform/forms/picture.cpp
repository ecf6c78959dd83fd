#include <forms/picture.h>

#include <forms/twips.h>
#include <runtime/paths.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QBuffer>
#include <QImageReader>

namespace forms {

namespace {

// Himetric units (0.01 mm) per pixel at 15 twips per pixel: 15 / 1440 inch.
constexpr double HimetricPerPixel = 15.0 / 1440.0 * 2540.0;

// The formats of VB's LoadPicture that the image readers know (a DIB reads as "bmp", a
// cursor as "ico" or "cur").
const QList<QByteArray> PictureFormats{"bmp", "dib", "ico", "cur", "gif", "jpg", "jpeg", "wmf", "emf"};

} // namespace

double Picture::Width() const { return m_pixmap.width() * HimetricPerPixel; }
double Picture::Height() const { return m_pixmap.height() * HimetricPerPixel; }
double Picture::widthTwips() const { return toTwips(m_pixmap.width()); }
double Picture::heightTwips() const { return toTwips(m_pixmap.height()); }

Picture LoadPicture(const QString &fileName)
{
    if (fileName.isEmpty())
        return Picture();
    const QByteArray bytes = vb::readFileBytes(vb::resolvePath(fileName));
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (!PictureFormats.contains(format))
        vb::raiseError(481); // "Invalid picture"
    const QImage image = reader.read();
    if (image.isNull())
        vb::raiseError(481);
    return Picture(QPixmap::fromImage(image), bytes);
}

} // namespace forms
