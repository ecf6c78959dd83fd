#pragma once
// Pictures: LoadPicture reads BMP, ICO, GIF, JPG and PNG files.

#include <QPixmap>
#include <QString>

namespace forms {

class Picture {
public:
    Picture() = default;
    explicit Picture(const QPixmap &pixmap) : m_pixmap(pixmap) {}
    bool isEmpty() const { return m_pixmap.isNull(); }
    // VB gives a picture's size in himetric units.
    double Width() const;
    double Height() const;
    double widthTwips() const;
    double heightTwips() const;
    const QPixmap &pixmap() const { return m_pixmap; }
    friend bool operator==(const Picture &a, const Picture &b)
    {
        return a.m_pixmap.cacheKey() == b.m_pixmap.cacheKey();
    }

private:
    QPixmap m_pixmap;
};

// An empty picture for "", raises 53 when the file is missing and 481 "Invalid picture"
// for a file that is not one of the supported formats.
Picture LoadPicture(const QString &fileName = {});

} // namespace forms
