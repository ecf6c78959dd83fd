#include "viewimages.h"

#include <QPainter>
#include <QPolygon>

namespace controls {

namespace {

QPixmap drawn(QSize size, void (*paint)(QPainter &, QSize))
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p, size);
    return pixmap;
}

// A small green arrow pointing at the text.
void paintArrow(QPainter &p, QSize s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygon({QPoint(2, 2), QPoint(s.width() - 2, s.height() / 2),
                            QPoint(2, s.height() - 2)}));
}

// An open script: a blue page.
void paintPage(QPainter &p, QSize s)
{
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(200, 220, 255));
    p.drawRect(QRect(2, 1, s.width() - 5, s.height() - 3));
}

// A finished script: a green page with a tick.
void paintTickedPage(QPainter &p, QSize s)
{
    p.setPen(QColor(0, 96, 0));
    p.setBrush(QColor(200, 255, 200));
    p.drawRect(QRect(2, 1, s.width() - 5, s.height() - 3));
    p.drawLine(QPoint(4, s.height() / 2), QPoint(s.width() / 2, s.height() - 4));
    p.drawLine(QPoint(s.width() / 2, s.height() - 4), QPoint(s.width() - 4, 3));
}

} // namespace

ViewImages defaultViewImages()
{
    ViewImages images;
    images.current = drawn(QSize(12, 12), paintArrow);
    images.runMark = drawn(QSize(12, 12), paintPage);
    images.runMarkEnd = drawn(QSize(12, 12), paintTickedPage);
    return images;
}

} // namespace controls
