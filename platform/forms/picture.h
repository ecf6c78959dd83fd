#pragma once
// Pictures: LoadPicture reads what VB's does: BMP and DIB, ICO, CUR, GIF and JPEG files
// (WMF and EMF too, were there a reader for them here). A loaded picture keeps the file's
// bytes, as VB's picture object does, so that a designer can store it.

#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace forms {

class Picture {
public:
    Picture() = default;
    explicit Picture(const QPixmap &pixmap, QByteArray data = {}) : m_pixmap(pixmap), m_data(std::move(data)) {}
    bool isEmpty() const { return m_pixmap.isNull(); }
    // VB gives a picture's size in himetric units.
    double Width() const;
    double Height() const;
    double widthTwips() const;
    double heightTwips() const;
    const QPixmap &pixmap() const { return m_pixmap; }
    // The bytes of the file it was loaded from; "" for a picture made otherwise.
    const QByteArray &data() const { return m_data; }
    friend bool operator==(const Picture &a, const Picture &b)
    {
        return a.m_pixmap.cacheKey() == b.m_pixmap.cacheKey();
    }

private:
    QPixmap m_pixmap;
    QByteArray m_data;
};

// An empty picture for "", raises 53 when the file is missing, 75 when it cannot be read
// and 481 "Invalid picture" for a file that is not one of the formats above (the content
// decides, not the name).
Picture LoadPicture(const QString &fileName = {});

} // namespace forms
