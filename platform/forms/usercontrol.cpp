#include <forms/usercontrol.h>

#include <runtime/colors.h>
#include "eventrelay_p.h"
#include "keys_p.h"

#include <forms/form.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

namespace forms {

// ---- PropertyBag ----

vb::Variant PropertyBag::ReadProperty(const QString &name, const vb::Variant &defaultValue) const
{
    for (const auto &[key, value] : m_values)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return defaultValue;
}

void PropertyBag::WriteProperty(const QString &name, const vb::Variant &value,
                                const vb::Variant &defaultValue)
{
    m_values.removeIf([&](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
    const bool isDefault = !defaultValue.isEmpty() && value.type() == defaultValue.type()
                        && value == defaultValue;
    if (!isDefault)
        m_values.append({name, value});
}

bool PropertyBag::contains(const QString &name) const
{
    for (const auto &entry : m_values)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList PropertyBag::names() const
{
    QStringList result;
    for (const auto &entry : m_values)
        result << entry.first;
    return result;
}

// ---- the surface ----

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(UserControl &uc, QWidget *parent) : QWidget(parent), m_uc(uc)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        m_uc.m_canvas.ensureSize(size(), m_uc.m_drawBack);
        QPainter p(this);
        p.drawImage(event->rect(), m_uc.m_canvas.image(), event->rect());
    }
    void resizeEvent(QResizeEvent *) override
    {
        m_uc.m_canvas.ensureSize(size(), m_uc.m_drawBack);
        if (m_uc.Parent().isLoaded())
            run([this] { m_uc.UserControl_Resize(); });
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        bool taken = false;
        run([&] {
            int keyCode = vbKeyCode(event->key());
            if (keyCode)
                m_uc.UserControl_KeyDown(keyCode, vbShift(event->modifiers()));
            taken = keyCode == 0;
            const QString text = event->text();
            if (!taken && text.size() == 1 && text.at(0) != QLatin1Char('\t')) {
                int keyAscii = text.at(0).unicode();
                m_uc.UserControl_KeyPress(keyAscii);
                taken = keyAscii == 0;
            }
        });
        // An Escape the focused control left alone goes on to its window (a dialog
        // closes); one its parts passed up stays here, as their own keys.
        if (!taken && event->key() == Qt::Key_Escape && hasFocus())
            event->ignore();
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        run([this] { m_uc.UserControl_GotFocus(); });
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        run([this] { m_uc.UserControl_LostFocus(); });
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        run([&] {
            int keyCode = vbKeyCode(event->key());
            if (keyCode && !event->isAutoRepeat())
                m_uc.UserControl_KeyUp(keyCode, vbShift(event->modifiers()));
        });
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        run([&] { m_uc.UserControl_MouseDown(vbButton(e->button()), vbShift(e->modifiers()), x(e), y(e)); });
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        run([&] { m_uc.UserControl_MouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), x(e), y(e)); });
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        run([&] {
            m_uc.UserControl_MouseUp(vbButton(e->button()), vbShift(e->modifiers()), x(e), y(e));
            if (rect().contains(e->position().toPoint()))
                m_uc.UserControl_Click();
        });
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        run([this] { m_uc.UserControl_DblClick(); });
    }

private:
    static double x(const QMouseEvent *e) { return toTwips(int(e->position().x())); }
    static double y(const QMouseEvent *e) { return toTwips(int(e->position().y())); }
    template <class F>
    void run(F code)
    {
        if (!m_uc.Parent().isLoaded() || m_uc.widget() != this)
            return;
        runGuarded([&] {
            Form::HandlerScope scope(m_uc.Parent());
            code();
        });
    }
    UserControl &m_uc;
};

// ---- UserControl ----

UserControl::UserControl(ControlHost *host, const QString &name) : Control(host, name) {}

// Constituent controls are members of the subclass and are gone before this runs.
UserControl::~UserControl() = default;

void UserControl::UserControl_MouseDown(int, int, double, double) {}
void UserControl::UserControl_MouseMove(int, int, double, double) {}
void UserControl::UserControl_MouseUp(int, int, double, double) {}

void UserControl::ensureLoaded()
{
    host().ensureLoaded();
}

Form &UserControl::form()
{
    return host().form();
}

void UserControl::focusOnSurface(Control &constituent)
{
    if (QWidget *w = constituent.widget())
        w->setFocusPolicy(Qt::NoFocus);
}

void UserControl::setSurfaceTakesFocus(bool value)
{
    Control::ensureLoaded();
    if (widget())
        widget()->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

QWidget *UserControl::createWidget(QWidget *parent)
{
    return new SurfaceWidget(*this, parent);
}

void UserControl::widgetCreated()
{
    m_canvas = CanvasImage();
    m_drawFore = 0x80000012;
    m_drawBack = 0x8000000F;
    resetDrawState();
    createHostedWidgets();
    Form::HandlerScope scope(Parent());
    build();
    UserControl_Initialize();
    // Added to a loaded form (code or a control-array Load): read the properties now.
    if (Parent().isLoaded())
        readInitialProperties();
}

void UserControl::widgetDestroying()
{
    m_painter.reset();
    destroyHostedWidgets(true);
}

void UserControl::readInitialProperties()
{
    Form::HandlerScope scope(Parent());
    if (m_hasBag) {
        PropertyBag bag = m_bag;
        UserControl_ReadProperties(bag);
    } else {
        UserControl_InitProperties();
    }
    UserControl_Resize();
}

PropertyBag UserControl::saveProperties()
{
    Control::ensureLoaded();
    PropertyBag bag;
    Form::HandlerScope scope(Parent());
    UserControl_WriteProperties(bag);
    return bag;
}

AmbientProperties UserControl::Ambient() const
{
    Form &f = const_cast<UserControl *>(this)->Parent();
    AmbientProperties a;
    a.Font = f.Font();
    a.BackColor = f.BackColor();
    a.DisplayName = Name();
    return a;
}

double UserControl::ScaleWidth() const
{
    Control::ensureLoaded();
    return widget() ? toTwips(widget()->width()) : 0;
}

double UserControl::ScaleHeight() const
{
    Control::ensureLoaded();
    return widget() ? toTwips(widget()->height()) : 0;
}

long UserControl::ForeColor() const
{
    Control::ensureLoaded();
    return m_drawFore;
}

void UserControl::setForeColor(long color)
{
    Control::ensureLoaded();
    m_drawFore = color;
}

long UserControl::BackColor() const
{
    Control::ensureLoaded();
    return m_drawBack;
}

void UserControl::setBackColor(long color)
{
    Control::ensureLoaded();
    m_drawBack = color;
    Cls();
}

QImage UserControl::image() const
{
    Control::ensureLoaded();
    return m_canvas.image();
}

QPainter *UserControl::beginDrawing()
{
    Control::ensureLoaded();
    if (!widget())
        return nullptr;
    m_canvas.ensureSize(widget()->size(), m_drawBack);
    m_painter = std::make_unique<QPainter>(&m_canvas.image());
    return m_painter.get();
}

void UserControl::endDrawing()
{
    m_painter.reset();
    if (widget())
        widget()->update();
}

void UserControl::clearSurface(long backColor)
{
    Control::ensureLoaded();
    m_canvas.clear(backColor);
    if (widget())
        widget()->update();
}

} // namespace forms
