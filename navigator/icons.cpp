#include "icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <utility>

namespace navigator {

namespace {

using Painter = void (*)(QPainter &);

const QColor Ink(0x20, 0x30, 0x50);
const QColor Blue(0x30, 0x70, 0xc0);
const QColor Green(0x30, 0x90, 0x40);
const QColor Red(0xc0, 0x30, 0x30);
const QColor Gold(0xe0, 0xb0, 0x20);
const QColor Paper(0xf8, 0xf8, 0xf0);

void arrow(QPainter &p, bool left, bool bar)
{
    const qreal tip = left ? 3 : 13, back = left ? 11 : 5;
    p.setBrush(Blue);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({{tip, 8}, {back, 2}, {back, 14}}));
    if (bar)
        p.fillRect(QRectF(left ? 2 : 12, 2, 2, 12), Ink);
}

void page(QPainter &p, QRectF r, int lines)
{
    p.setPen(Ink);
    p.setBrush(Paper);
    p.drawRect(r);
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(r.left() + 2, r.top() + 3 + 2.5 * i), QPointF(r.right() - 2, r.top() + 3 + 2.5 * i));
}

void star(QPainter &p)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? 3 : 7, angle = -M_PI / 2 + i * M_PI / 5;
        poly << QPointF(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
    }
    p.setPen(Ink);
    p.setBrush(Gold);
    p.drawPolygon(poly);
}

void magnifier(QPainter &p)
{
    p.setPen(QPen(Ink, 2));
    p.setBrush(Paper);
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
}

void window(QPainter &p, QRectF r)
{
    p.setPen(Ink);
    p.setBrush(Paper);
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 3), Blue);
}

void previous(QPainter &p) { arrow(p, true, false); }
void next(QPainter &p) { arrow(p, false, false); }
void first(QPainter &p) { arrow(p, true, true); }
void last(QPainter &p) { arrow(p, false, true); }

void history(QPainter &p)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.drawLine(QPointF(8, 8), QPointF(8, 4));
    p.drawLine(QPointF(8, 8), QPointF(11, 10));
}

void refresh(QPainter &p)
{
    p.setPen(QPen(Green, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawPolygon(QPolygonF({{8, 0}, {12, 3}, {8, 6}}));
}

void bookmarks(QPainter &p)
{
    p.setPen(Ink);
    p.setBrush(Red);
    p.drawPolygon(QPolygonF({{4, 1}, {12, 1}, {12, 15}, {8, 11}, {4, 15}}));
}

void closeWindows(QPainter &p)
{
    window(p, QRectF(1, 1, 10, 9));
    window(p, QRectF(5, 5, 10, 9));
    p.setPen(QPen(Red, 1.5));
    p.drawLine(QPointF(8, 9), QPointF(12, 13));
    p.drawLine(QPointF(12, 9), QPointF(8, 13));
}

void gear(QPainter &p)
{
    p.setPen(QPen(Ink, 2));
    for (int i = 0; i < 4; ++i) {
        const qreal a = i * M_PI / 4;
        p.drawLine(QPointF(8 - 6.5 * std::cos(a), 8 - 6.5 * std::sin(a)),
                   QPointF(8 + 6.5 * std::cos(a), 8 + 6.5 * std::sin(a)));
    }
    p.setBrush(Gold);
    p.drawEllipse(QRectF(4, 4, 8, 8));
}

void copyPages(QPainter &p)
{
    page(p, QRectF(1.5, 1.5, 8, 10), 3);
    page(p, QRectF(6.5, 4.5, 8, 10), 3);
}

void paste(QPainter &p)
{
    p.setPen(Ink);
    p.setBrush(QColor(0xb0, 0x80, 0x50));
    p.drawRect(QRectF(2.5, 2.5, 10, 12));
    p.fillRect(QRectF(5, 1, 5, 3), Ink);
    page(p, QRectF(6.5, 6.5, 8, 8), 2);
}

void pen(QPainter &p)
{
    p.setPen(QPen(Ink, 1));
    p.setBrush(Gold);
    p.drawPolygon(QPolygonF({{3, 13}, {4, 10}, {12, 2}, {14, 4}, {6, 12}}));
}

void note(QPainter &p)
{
    page(p, QRectF(2.5, 1.5, 11, 13), 4);
    p.fillRect(QRectF(2.5, 1.5, 11, 2), Gold);
}

void map(QPainter &p)
{
    p.setPen(Ink);
    p.drawLine(QPointF(4, 5), QPointF(12, 5));
    p.drawLine(QPointF(4, 5), QPointF(8, 12));
    p.setBrush(Blue);
    p.drawRect(QRectF(1.5, 2.5, 5, 4));
    p.setBrush(Green);
    p.drawRect(QRectF(9.5, 2.5, 5, 4));
    p.setBrush(Gold);
    p.drawRect(QRectF(5.5, 10.5, 5, 4));
}

void start(QPainter &p)
{
    p.setPen(QPen(Ink, 2));
    p.drawLine(QPointF(2, 14), QPointF(10, 6));
    star(p);
}

void about(QPainter &p)
{
    p.setPen(Ink);
    p.setBrush(Blue);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.fillRect(QRectF(7, 6.5, 2, 6), Qt::white);
    p.fillRect(QRectF(7, 3.5, 2, 2), Qt::white);
}

void immediate(QPainter &p)
{
    window(p, QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Red, 2));
    p.drawLine(QPointF(5, 7), QPointF(11, 13));
    p.drawLine(QPointF(11, 7), QPointF(5, 13));
}

void exitDoor(QPainter &p)
{
    p.setPen(Ink);
    p.setBrush(QColor(0xb0, 0x80, 0x50));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawPolygon(QPolygonF({{15, 8}, {10, 4}, {10, 12}}));
}

void allComponents(QPainter &p)
{
    window(p, QRectF(1.5, 1.5, 9, 7));
    page(p, QRectF(5.5, 5.5, 9, 9), 2);
}

void forms(QPainter &p) { window(p, QRectF(1.5, 2.5, 13, 11)); }

void controls(QPainter &p)
{
    p.setPen(Ink);
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawRect(QRectF(1.5, 4.5, 13, 7));
    p.fillRect(QRectF(4, 7, 8, 2), Ink);
}

void classes(QPainter &p)
{
    p.setPen(QPen(Green, 2.5));
    p.drawArc(QRectF(3, 3, 10, 10), 45 * 16, 270 * 16);
}

void modules(QPainter &p) { page(p, QRectF(2.5, 1.5, 11, 13), 4); }

void selected(QPainter &p)
{
    p.setPen(QPen(Green, 2.5));
    p.drawLine(QPointF(2, 8), QPointF(6, 12));
    p.drawLine(QPointF(6, 12), QPointF(14, 3));
}

void colorSwitch(QPainter &p)
{
    p.fillRect(QRectF(1, 1, 7, 7), Red);
    p.fillRect(QRectF(8, 1, 7, 7), Green);
    p.fillRect(QRectF(1, 8, 7, 7), Blue);
    p.fillRect(QRectF(8, 8, 7, 7), Gold);
}

void openComponent(QPainter &p)
{
    page(p, QRectF(5.5, 1.5, 9, 13), 4);
    arrow(p, false, false);
}

constexpr std::array<std::pair<const char *, Painter>, 31> Icons{{
    {"Previous", previous}, {"Next", next}, {"First", first}, {"Last", last},
    {"History", history}, {"Refresh", refresh}, {"Favorites", star}, {"BookMarks", bookmarks},
    {"CloseWnd", closeWindows}, {"Find", magnifier}, {"Actions", gear}, {"aCopy", copyPages},
    {"aPaste", paste}, {"Pen", pen}, {"Note", note}, {"Map", map}, {"Start", start},
    {"About", about}, {"pImmed", immediate}, {"pExit", exitDoor},
    {"axAllComp", allComponents}, {"axForms", forms}, {"axControls", controls},
    {"axClasses", classes}, {"axModules", modules}, {"axLastComp", selected},
    {"cbSearch", magnifier}, {"cmdColor", colorSwitch}, {"cmGo", openComponent},
    {"cmdPrev", previous}, {"cmdNext", next},
}};

} // namespace

QPixmap iconFor(const QString &name, int size)
{
    for (const auto &[key, draw] : Icons) {
        if (name != QLatin1String(key))
            continue;
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        return pixmap;
    }
    return {};
}

} // namespace navigator
