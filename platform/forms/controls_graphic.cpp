// ScrollBar, Image, Line, Shape and Timer.

#include <forms/controls.h>

#include <runtime/colors.h>
#include "eventrelay_p.h"
#include "flagguard_p.h"
#include "properties_p.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace forms {

// ---- ScrollBar ----

ScrollBar::ScrollBar(ControlHost *host, const QString &name, Qt::Orientation orientation)
    : Control(host, name), m_orientation(orientation)
{
}

QWidget *ScrollBar::createWidget(QWidget *parent)
{
    auto *bar = new QScrollBar(m_orientation, parent);
    bar->setRange(0, 32767);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // Dragging the thumb raises Scroll; every other move, and the drop, raise Change.
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this, bar] {
        if (m_settingValue)
            return;
        runGuarded([&] { bar->isSliderDown() ? raise(onScroll) : raise(onChange); });
    });
    QObject::connect(bar, &QScrollBar::sliderReleased, bar,
                     [this] { runGuarded([this] { raise(onChange); }); });
    return bar;
}

#define FORMS_BAR static_cast<QScrollBar *>(widget())

int ScrollBar::Min() const { ensureLoaded(); return widget() ? FORMS_BAR->minimum() : 0; }
int ScrollBar::Max() const { ensureLoaded(); return widget() ? FORMS_BAR->maximum() : 0; }
int ScrollBar::Value() const { ensureLoaded(); return widget() ? FORMS_BAR->value() : 0; }
int ScrollBar::SmallChange() const { ensureLoaded(); return widget() ? FORMS_BAR->singleStep() : 1; }
int ScrollBar::LargeChange() const { ensureLoaded(); return widget() ? FORMS_BAR->pageStep() : 1; }

void ScrollBar::setMin(int value)
{
    ensureLoaded();
    FlagGuard guard(m_settingValue);
    FORMS_BAR->setMinimum(value);
}

void ScrollBar::setMax(int value)
{
    ensureLoaded();
    FlagGuard guard(m_settingValue);
    FORMS_BAR->setMaximum(value);
}

void ScrollBar::setValue(int value)
{
    ensureLoaded();
    QScrollBar *bar = FORMS_BAR;
    if (value < bar->minimum() || value > bar->maximum())
        vb::raiseError(380);
    if (value == bar->value())
        return;
    {
        FlagGuard guard(m_settingValue);
        bar->setValue(value);
    }
    raise(onChange);
}

void ScrollBar::setSmallChange(int value)
{
    ensureLoaded();
    FORMS_BAR->setSingleStep(value);
}

void ScrollBar::setLargeChange(int value)
{
    ensureLoaded();
    FORMS_BAR->setPageStep(value);
}

#undef FORMS_BAR

const PropertyTable &ScrollBar::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<ScrollBar>("Min", [](ScrollBar &c) { return c.Min(); },
                        [](ScrollBar &c, const Variant &v) { c.setMin(vb::CLng(v)); }),
        prop<ScrollBar>("Max", [](ScrollBar &c) { return c.Max(); },
                        [](ScrollBar &c, const Variant &v) { c.setMax(vb::CLng(v)); }),
        prop<ScrollBar>("Value", [](ScrollBar &c) { return c.Value(); },
                        [](ScrollBar &c, const Variant &v) { c.setValue(vb::CLng(v)); }),
        prop<ScrollBar>("SmallChange", [](ScrollBar &c) { return c.SmallChange(); },
                        [](ScrollBar &c, const Variant &v) { c.setSmallChange(vb::CLng(v)); }),
        prop<ScrollBar>("LargeChange", [](ScrollBar &c) { return c.LargeChange(); },
                        [](ScrollBar &c, const Variant &v) { c.setLargeChange(vb::CLng(v)); }),
    }};
    return table;
}

// ---- Image ----

QWidget *Image::createWidget(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void Image::widgetCreated()
{
    m_picture = forms::Picture();
    m_stretch = false;
    m_borderStyle = 0;
}

void Image::setPicture(const forms::Picture &value)
{
    ensureLoaded();
    m_picture = value;
    showPicture();
}

void Image::setStretch(bool value)
{
    ensureLoaded();
    m_stretch = value;
    showPicture();
}

void Image::setBorderStyle(int value)
{
    ensureLoaded();
    m_borderStyle = value;
    if (auto *label = qobject_cast<QLabel *>(widget()))
        label->setFrameStyle(value ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

void Image::showPicture()
{
    auto *label = qobject_cast<QLabel *>(widget());
    if (!label)
        return;
    label->setScaledContents(m_stretch);
    label->setPixmap(m_picture.pixmap());
    // Without Stretch the control takes the picture's size, as VB's does.
    if (!m_stretch && !m_picture.isEmpty())
        label->resize(m_picture.pixmap().size());
}

const PropertyTable &Image::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<Image>("Stretch", [](Image &c) { return c.Stretch(); },
                    [](Image &c, const Variant &v) { c.setStretch(vb::CBool(v)); }),
        prop<Image>("BorderStyle", [](Image &c) { return c.BorderStyle(); },
                    [](Image &c, const Variant &v) { c.setBorderStyle(vb::CLng(v)); }),
    }};
    return table;
}

// ---- Line ----

class LineWidget : public QWidget {
public:
    LineWidget(Line &line, QWidget *parent) : QWidget(parent), m_line(line)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(vb::toQColor(m_line.m_borderColor), m_line.m_borderWidth));
        const QPoint origin = pos();
        p.drawLine(QPoint(toPixels(m_line.m_x1), toPixels(m_line.m_y1)) - origin,
                   QPoint(toPixels(m_line.m_x2), toPixels(m_line.m_y2)) - origin);
    }

private:
    Line &m_line;
};

QWidget *Line::createWidget(QWidget *parent)
{
    return new LineWidget(*this, parent);
}

void Line::widgetCreated()
{
    m_x1 = m_y1 = m_x2 = m_y2 = 0;
    m_borderColor = 0x80000008;
    m_borderWidth = 1;
    m_borderStyle = 1;
    place();
}

void Line::place()
{
    if (!widget())
        return;
    const int pad = m_borderWidth;
    const QRect r = QRect(QPoint(toPixels(std::min(m_x1, m_x2)), toPixels(std::min(m_y1, m_y2))),
                          QPoint(toPixels(std::max(m_x1, m_x2)), toPixels(std::max(m_y1, m_y2))))
                        .adjusted(-pad, -pad, pad, pad);
    widget()->setGeometry(r);
    widget()->update();
}

void Line::setX1(double v) { ensureLoaded(); m_x1 = v; place(); }
void Line::setY1(double v) { ensureLoaded(); m_y1 = v; place(); }
void Line::setX2(double v) { ensureLoaded(); m_x2 = v; place(); }
void Line::setY2(double v) { ensureLoaded(); m_y2 = v; place(); }

void Line::setBorderColor(long value)
{
    ensureLoaded();
    m_borderColor = value;
    place();
}

void Line::setBorderStyle(int value)
{
    if (value < 0 || value > 6)
        vb::raiseError(380);
    m_borderStyle = value; // 1 solid and 6 inside solid draw alike here
}

void Line::setBorderWidth(int value)
{
    ensureLoaded();
    m_borderWidth = std::max(1, value);
    place();
}

const PropertyTable &Line::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<Line>("X1", [](Line &c) { return c.X1(); }, [](Line &c, const Variant &v) { c.setX1(vb::CDbl(v)); }),
        prop<Line>("Y1", [](Line &c) { return c.Y1(); }, [](Line &c, const Variant &v) { c.setY1(vb::CDbl(v)); }),
        prop<Line>("X2", [](Line &c) { return c.X2(); }, [](Line &c, const Variant &v) { c.setX2(vb::CDbl(v)); }),
        prop<Line>("Y2", [](Line &c) { return c.Y2(); }, [](Line &c, const Variant &v) { c.setY2(vb::CDbl(v)); }),
        prop<Line>("BorderColor", [](Line &c) { return colorVariant(c.BorderColor()); },
                   [](Line &c, const Variant &v) { c.setBorderColor(colorFromVariant(v)); }),
        prop<Line>("BorderWidth", [](Line &c) { return c.BorderWidth(); },
                   [](Line &c, const Variant &v) { c.setBorderWidth(vb::CLng(v)); }),
        prop<Line>("BorderStyle", [](Line &c) { return c.BorderStyle(); },
                   [](Line &c, const Variant &v) { c.setBorderStyle(vb::CLng(v)); }),
    }};
    return table;
}

// ---- Shape ----

class ShapeWidget : public QWidget {
public:
    ShapeWidget(Shape &shape, QWidget *parent) : QWidget(parent), m_shape(shape)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int w = m_shape.m_borderWidth;
        QRectF r = QRectF(rect()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0);
        const int kind = m_shape.m_shape;
        if (kind == 1 || kind == 3 || kind == 5) { // square forms centre a square
            const double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        if (m_shape.m_backStyle == 1)
            fill(p, r, vb::toQColor(m_shape.m_shapeBackColor));
        if (m_shape.m_fillStyle == 0)
            fill(p, r, vb::toQColor(m_shape.m_fillColor));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(vb::toQColor(m_shape.m_borderColor), w));
        draw(p, r);
    }

private:
    void fill(QPainter &p, const QRectF &r, const QColor &color)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        draw(p, r);
    }
    void draw(QPainter &p, const QRectF &r)
    {
        switch (m_shape.m_shape) {
        case 2: case 3: p.drawEllipse(r); break;
        case 4: case 5: p.drawRoundedRect(r, r.width() / 8, r.height() / 8); break;
        default: p.drawRect(r); break;
        }
    }
    Shape &m_shape;
};

QWidget *Shape::createWidget(QWidget *parent)
{
    return new ShapeWidget(*this, parent);
}

void Shape::widgetCreated()
{
    m_shape = 0;
    m_fillStyle = 1;
    m_fillColor = 0;
    m_borderColor = 0x80000008;
    m_borderWidth = 1;
    m_backStyle = 0;
    m_shapeBackColor = 0x80000005;
}

void Shape::setShape(int value)
{
    if (value < 0 || value > 5)
        vb::raiseError(380); // Invalid property value
    ensureLoaded();
    m_shape = value;
    widget()->update();
}
void Shape::setFillStyle(int value) { ensureLoaded(); m_fillStyle = value; widget()->update(); }
void Shape::setFillColor(long value) { ensureLoaded(); m_fillColor = value; widget()->update(); }
void Shape::setBorderColor(long value) { ensureLoaded(); m_borderColor = value; widget()->update(); }
void Shape::setBorderWidth(int value) { ensureLoaded(); m_borderWidth = std::max(1, value); widget()->update(); }
void Shape::setBackStyle(int value) { ensureLoaded(); m_backStyle = value; widget()->update(); }
void Shape::setBackColor(long value) { ensureLoaded(); m_shapeBackColor = value; widget()->update(); }

const PropertyTable &Shape::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<Shape>("Shape", [](Shape &c) { return c.shape(); },
                    [](Shape &c, const Variant &v) { c.setShape(vb::CLng(v)); }),
        prop<Shape>("FillStyle", [](Shape &c) { return c.FillStyle(); },
                    [](Shape &c, const Variant &v) { c.setFillStyle(vb::CLng(v)); }),
        prop<Shape>("FillColor", [](Shape &c) { return colorVariant(c.FillColor()); },
                    [](Shape &c, const Variant &v) { c.setFillColor(colorFromVariant(v)); }),
        prop<Shape>("BorderColor", [](Shape &c) { return colorVariant(c.BorderColor()); },
                    [](Shape &c, const Variant &v) { c.setBorderColor(colorFromVariant(v)); }),
        prop<Shape>("BorderWidth", [](Shape &c) { return c.BorderWidth(); },
                    [](Shape &c, const Variant &v) { c.setBorderWidth(vb::CLng(v)); }),
        prop<Shape>("BackStyle", [](Shape &c) { return c.BackStyle(); },
                    [](Shape &c, const Variant &v) { c.setBackStyle(vb::CLng(v)); }),
    }};
    return table;
}

// ---- Timer ----

Timer::~Timer() = default;

QWidget *Timer::createWidget(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->resize(0, 0);
    holder->hide(); // a timer has no face at run time
    return holder;
}

void Timer::widgetCreated()
{
    m_interval = 0;
    m_enabled = true;
    m_timer = new QTimer(widget());
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
        if (m_running)
            return; // a handler that pumps events does not re-enter itself
        FlagGuard guard(m_running);
        runGuarded([this] { raise(onTimer); });
    });
}

void Timer::widgetDestroying()
{
    if (m_timer)
        m_timer->stop();
    m_timer = nullptr;
}

void Timer::restart()
{
    if (!m_timer)
        return;
    if (m_enabled && m_interval > 0)
        m_timer->start(m_interval); // VB restarts the count on every change
    else
        m_timer->stop();
}

void Timer::setInterval(int value)
{
    ensureLoaded();
    if (value < 0 || value > 65535)
        vb::raiseError(380);
    m_interval = value;
    restart();
}

void Timer::setEnabled(bool value)
{
    ensureLoaded();
    m_enabled = value;
    restart();
}

const PropertyTable &Timer::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<Timer>("Interval", [](Timer &c) { return c.Interval(); },
                    [](Timer &c, const Variant &v) { c.setInterval(vb::CLng(v)); }),
        prop<Timer>("Enabled", [](Timer &c) { return c.Enabled(); },
                    [](Timer &c, const Variant &v) { c.setEnabled(vb::CBool(v)); }),
    }};
    return table;
}

} // namespace forms
