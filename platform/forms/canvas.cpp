#include <forms/canvas.h>

#include <runtime/colors.h>
#include "eventrelay_p.h"
#include "properties_p.h"

#include <runtime/conversions.h>

#include <QFontMetricsF>
#include <iterator>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

namespace forms {

// ---- Drawable ----

Drawable::~Drawable() = default;

bool Drawable::breakPage(double)
{
    return false;
}

void Drawable::resetDrawState()
{
    m_currentX = m_currentY = 0;
    m_fillColor = 0;
    m_fillStyle = 1;
    m_drawWidth = 1;
    m_drawStyle = 0;
}

QPen Drawable::linePen(const QColor &color) const
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    const bool known = m_drawStyle >= 0 && m_drawStyle < int(std::size(styles));
    return QPen(color, m_drawWidth, known ? styles[m_drawStyle] : Qt::SolidLine);
}

void Drawable::Cls()
{
    clearSurface(drawBackColor());
    m_currentX = m_currentY = 0;
}

double Drawable::TextWidth(const QString &text) const
{
    QFontMetricsF fm(toQFont(drawFont()));
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
    return widest * TwipsPerPixel;
}

double Drawable::TextHeight(const QString &text) const
{
    QFontMetricsF fm(toQFont(drawFont()));
    return fm.height() * TwipsPerPixel * (text.count(QLatin1Char('\n')) + 1);
}

void Drawable::Print(const QString &text, bool newLine)
{
    const double lineHeight = TextHeight();
    const double x = m_currentX;
    if (breakPage(lineHeight))
        m_currentX = x; // the line stands where it was put on the page it moved to
    if (QPainter *p = beginDrawing()) {
        drawText(*p, text);
        endDrawing();
    }
    if (newLine) {
        m_currentX = 0;
        m_currentY += lineHeight;
    } else {
        m_currentX += TextWidth(text);
    }
}

void Drawable::drawText(QPainter &p, const QString &text)
{
    const QFont font = toQFont(drawFont());
    p.setFont(font);
    p.setPen(vb::toQColor(drawForeColor()));
    QFontMetricsF fm(font, p.device());
    // CurrentY is the top of the text line.
    const QPointF at(m_currentX / TwipsPerPixel, m_currentY / TwipsPerPixel + fm.ascent());
    p.drawText(at, text);
}

void Drawable::Line(double x1, double y1, double x2, double y2, long color, LineStyle style)
{
    const QColor c = vb::toQColor(color == -1 ? drawForeColor() : color);
    if (QPainter *p = beginDrawing()) {
        p->setPen(linePen(c));
        const QPointF a(x1 / TwipsPerPixel, y1 / TwipsPerPixel);
        const QPointF b(x2 / TwipsPerPixel, y2 / TwipsPerPixel);
        if (style == LineStyle::Plain) {
            p->setBrush(Qt::NoBrush);
            p->drawLine(a, b);
        } else {
            const QRectF r = QRectF(a, b).normalized();
            if (style == LineStyle::BoxFill)
                p->fillRect(r.adjusted(0, 0, 1, 1), c);
            else
                p->drawRect(r);
        }
        endDrawing();
    }
    m_currentX = x2;
    m_currentY = y2;
}

void Drawable::Circle(double x, double y, double radius, long color)
{
    const QColor c = vb::toQColor(color == -1 ? drawForeColor() : color);
    if (QPainter *p = beginDrawing()) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(c, m_drawWidth));
        p->setBrush(m_fillStyle == 0 ? QBrush(vb::toQColor(m_fillColor)) : QBrush(Qt::NoBrush));
        const double r = radius / TwipsPerPixel;
        p->drawEllipse(QPointF(x / TwipsPerPixel, y / TwipsPerPixel), r, r);
        p->setRenderHint(QPainter::Antialiasing, false);
        endDrawing();
    }
    m_currentX = x;
    m_currentY = y;
}

void Drawable::PSet(double x, double y, long color)
{
    const QColor c = vb::toQColor(color == -1 ? drawForeColor() : color);
    if (QPainter *p = beginDrawing()) {
        p->setPen(QPen(c, m_drawWidth));
        p->drawPoint(QPointF(x / TwipsPerPixel, y / TwipsPerPixel));
        endDrawing();
    }
    m_currentX = x;
    m_currentY = y;
}

void Drawable::PaintPicture(const Picture &picture, double x, double y, double width,
                            double height)
{
    if (picture.isEmpty())
        return;
    if (QPainter *p = beginDrawing()) {
        const double w = width < 0 ? picture.widthTwips() : width;
        const double h = height < 0 ? picture.heightTwips() : height;
        p->drawPixmap(QRectF(x / TwipsPerPixel, y / TwipsPerPixel, w / TwipsPerPixel,
                             h / TwipsPerPixel),
                      picture.pixmap(), QRectF(picture.pixmap().rect()));
        endDrawing();
    }
}

// ---- CanvasImage ----

void CanvasImage::ensureSize(const QSize &size, long backColor)
{
    if (m_image.width() >= size.width() && m_image.height() >= size.height())
        return;
    QImage grown(std::max(size.width(), m_image.width()), std::max(size.height(), m_image.height()),
                 QImage::Format_ARGB32_Premultiplied);
    grown.fill(vb::toQColor(backColor));
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(grown);
}

void CanvasImage::clear(long backColor)
{
    if (!m_image.isNull())
        m_image.fill(vb::toQColor(backColor));
}

// ---- PictureBox ----

class CanvasWidget : public QWidget {
public:
    CanvasWidget(PictureBox &box, QWidget *parent) : QWidget(parent), m_box(box)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        m_box.m_canvas.ensureSize(size(), m_box.m_drawBack);
        QPainter p(this);
        p.drawImage(event->rect(), m_box.m_canvas.image(), event->rect());
        if (m_box.m_borderStyle == 1) {
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    void resizeEvent(QResizeEvent *) override
    {
        const QSize before = m_box.m_canvas.image().size();
        m_box.m_canvas.ensureSize(size(), m_box.m_drawBack);
        runGuarded([this] { m_box.raise(m_box.onResize); });
        if (m_box.m_canvas.image().size() != before)
            runGuarded([this] { m_box.raise(m_box.onPaint); });
    }

private:
    PictureBox &m_box;
};

PictureBox::~PictureBox() = default;

QWidget *PictureBox::createWidget(QWidget *parent)
{
    return new CanvasWidget(*this, parent);
}

void PictureBox::widgetCreated()
{
    m_canvas = CanvasImage();
    m_picture = forms::Picture();
    m_borderStyle = 1;
    m_drawFore = 0x80000012;
    m_drawBack = 0x8000000F;
    resetDrawState();
    widget()->setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::setPicture(const forms::Picture &value)
{
    ensureLoaded();
    m_picture = value;
    // The picture becomes the background that Cls clears to.
    m_canvas.ensureSize(widget()->size(), m_drawBack);
    PaintPicture(value, 0, 0);
}

void PictureBox::setBorderStyle(int value)
{
    ensureLoaded();
    m_borderStyle = value;
    widget()->update();
}

double PictureBox::ScaleWidth() const
{
    ensureLoaded();
    const int border = m_borderStyle == 1 ? 2 : 0;
    return widget() ? toTwips(std::max(0, widget()->width() - border)) : 0;
}

double PictureBox::ScaleHeight() const
{
    ensureLoaded();
    const int border = m_borderStyle == 1 ? 2 : 0;
    return widget() ? toTwips(std::max(0, widget()->height() - border)) : 0;
}

long PictureBox::ForeColor() const
{
    ensureLoaded();
    return m_drawFore;
}

void PictureBox::setForeColor(long color)
{
    ensureLoaded();
    m_drawFore = color;
}

long PictureBox::BackColor() const
{
    ensureLoaded();
    return m_drawBack;
}

void PictureBox::setBackColor(long color)
{
    ensureLoaded();
    // VB clears a picture box when its BackColor changes.
    m_drawBack = color;
    Cls();
}

QImage PictureBox::image() const
{
    ensureLoaded();
    return m_canvas.image();
}

QPainter *PictureBox::beginDrawing()
{
    ensureLoaded();
    if (!widget())
        return nullptr;
    m_canvas.ensureSize(widget()->size(), m_drawBack);
    m_painter = std::make_unique<QPainter>(&m_canvas.image());
    return m_painter.get();
}

void PictureBox::endDrawing()
{
    m_painter.reset();
    if (widget())
        widget()->update();
}

void PictureBox::clearSurface(long backColor)
{
    ensureLoaded();
    m_canvas.clear(backColor);
    if (!m_picture.isEmpty()) {
        if (QPainter *p = beginDrawing()) {
            p->drawPixmap(0, 0, m_picture.pixmap());
            endDrawing();
        }
    }
    if (widget())
        widget()->update();
}

std::optional<vb::Variant> PictureBox::callMember(const QString &member,
                                                  const QList<vb::Variant> &args)
{
    if (vb::sameMember(member, QStringLiteral("Cls"))) {
        Cls();
        return vb::Variant();
    }
    if (vb::sameMember(member, QStringLiteral("Print"))) {
        Print(args.isEmpty() ? QString() : vb::CStr(args[0]));
        return vb::Variant();
    }
    if (vb::sameMember(member, QStringLiteral("TextWidth")) && !args.isEmpty())
        return vb::Variant(TextWidth(vb::CStr(args[0])));
    if (vb::sameMember(member, QStringLiteral("TextHeight")) && !args.isEmpty())
        return vb::Variant(TextHeight(vb::CStr(args[0])));
    return Control::callMember(member, args);
}

const PropertyTable &PictureBox::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<PictureBox>("CurrentX", [](PictureBox &c) { return c.CurrentX(); },
                         [](PictureBox &c, const Variant &v) { c.setCurrentX(vb::CDbl(v)); }),
        prop<PictureBox>("CurrentY", [](PictureBox &c) { return c.CurrentY(); },
                         [](PictureBox &c, const Variant &v) { c.setCurrentY(vb::CDbl(v)); }),
        prop<PictureBox>("FillColor", [](PictureBox &c) { return colorVariant(c.FillColor()); },
                         [](PictureBox &c, const Variant &v) { c.setFillColor(colorFromVariant(v)); }),
        prop<PictureBox>("FillStyle", [](PictureBox &c) { return c.FillStyle(); },
                         [](PictureBox &c, const Variant &v) { c.setFillStyle(vb::CLng(v)); }),
        prop<PictureBox>("DrawWidth", [](PictureBox &c) { return c.DrawWidth(); },
                         [](PictureBox &c, const Variant &v) { c.setDrawWidth(vb::CLng(v)); }),
        prop<PictureBox>("BorderStyle", [](PictureBox &c) { return c.BorderStyle(); },
                         [](PictureBox &c, const Variant &v) { c.setBorderStyle(vb::CLng(v)); }),
        readOnly<PictureBox>("AutoRedraw", [](PictureBox &c) { return c.AutoRedraw(); }),
        readOnly<PictureBox>("ScaleWidth", [](PictureBox &c) { return c.ScaleWidth(); }),
        readOnly<PictureBox>("ScaleHeight", [](PictureBox &c) { return c.ScaleHeight(); }),
    }};
    return table;
}

} // namespace forms
