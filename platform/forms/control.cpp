#include <forms/control.h>

#include "eventrelay_p.h"
#include "formwidget_p.h"
#include "keys_p.h"
#include "properties_p.h"

#include <forms/controlarray.h>
#include <forms/form.h>
#include <runtime/colors.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QPalette>
#include <QWidget>

#include <algorithm>

namespace forms {

// ---- ControlHost ----

ControlHost::~ControlHost() = default;

Control *ControlHost::findControl(const QString &name, int index) const
{
    for (Control *c : m_controls)
        if (c->m_index == index && c->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void ControlHost::attach(Control *control)
{
    // An array element joins its family, after the last element with a lower index.
    auto pos = m_controls.end();
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        if ((*it)->m_name.compare(control->m_name, Qt::CaseInsensitive) == 0)
            pos = it + 1;
    m_controls.insert(pos, control);
}

void ControlHost::detach(Control *control)
{
    std::erase(m_controls, control);
}

void ControlHost::createHostedWidgets()
{
    QWidget *client = clientWidget();
    for (Control *c : std::vector<Control *>(m_controls))
        c->create(client);
}

void ControlHost::destroyHostedWidgets(bool deferred)
{
    // Release every widget first; the host's window deletes them as its children.
    for (Control *c : m_controls)
        c->destroy(true);
    for (ControlArrayBase *array : std::vector<ControlArrayBase *>(m_arrays))
        array->discardRuntimeElements();
    (void)deferred;
}

// ---- Control ----

Control::Control(ControlHost *host, const QString &name) : m_host(host), m_name(name)
{
    m_host->attach(this);
}

void Control::createIfLoaded()
{
    // A control added to a loaded form gets its widget at once, and the last
    // place in the tab order, where its widget joins the focus chain.
    if (QWidget *client = m_host->clientWidget(); client && !m_widget) {
        create(client);
        for (const Control *c : m_host->hostedControls())
            if (c != this)
                m_tabIndex = std::max(m_tabIndex, c->m_tabIndex + 1);
    }
}

Control::~Control()
{
    Form &f = Parent();
    if (m_widget && !m_removing && static_cast<ControlHost *>(&f) == m_host && f.m_window) {
        // A member of a form object that is going away: no more events into it.
        f.m_state = Form::State::Unloading;
        f.m_window->blockSignals(true);
    }
    destroy(false);
    m_host->detach(this);
}

Form &Control::Parent() const
{
    return m_host->form();
}

QWidget *Control::widget() const
{
    return m_widget.data();
}

bool Control::ownsWidget(const QWidget *w) const
{
    return m_widget && w && (w == m_widget || m_widget->isAncestorOf(w));
}

void Control::ensureLoaded() const
{
    m_host->ensureLoaded();
}

void Control::create(QWidget *parent)
{
    m_tag.clear();
    m_container = nullptr;
    // Declaration order is the design-time tab order.
    const auto &all = m_host->hostedControls();
    m_tabIndex = int(std::find(all.begin(), all.end(), this) - all.begin());
    m_causesValidation = true;
    m_mousePointer = 0;
    m_font = FontSpec();
    m_foreColor.reset();
    m_backColor.reset();
    QWidget *w = createWidget(parent);
    m_widget = w;
    if (w) {
        w->setObjectName(Name());
        w->setFont(toQFont(m_font));
        w->setMouseTracking(true);
        if (relaysEvents())
            relayEvents(w, clicksOnRelease());
    }
    widgetCreated();
}

void Control::destroy(bool parentDeletes)
{
    if (!m_widget)
        return;
    widgetDestroying();
    for (auto &relay : m_relays)
        if (relay)
            relay->detach();
    m_relays.clear();
    QWidget *w = m_widget;
    m_widget = nullptr;
    w->blockSignals(true);
    for (QObject *child : w->findChildren<QObject *>())
        child->blockSignals(true);
    if (parentDeletes)
        return;
    w->hide();
    if (Parent().m_eventDepth > 0)
        w->deleteLater();
    else
        delete w;
}

void Control::replaceWidget(QWidget *w)
{
    QWidget *old = m_widget;
    const QRect geometry = old ? old->geometry() : QRect();
    const bool hidden = old ? old->isHidden() : false;
    for (auto &relay : m_relays)
        if (relay)
            relay->detach();
    m_relays.clear();
    m_widget = w;
    w->setGeometry(geometry);
    w->setFont(toQFont(m_font));
    w->setHidden(hidden);
    w->setMouseTracking(true);
    relayEvents(w, clicksOnRelease());
    delete old;
}

void Control::relayEvents(QWidget *w, bool clickOnRelease)
{
    m_relays.push_back(new EventRelay(*this, w, clickOnRelease));
}

Control::EventScope::EventScope(const Control &c) : m_form(&c.Parent())
{
    ++m_form->m_eventDepth; // as Form::HandlerScope
}

Control::EventScope::~EventScope()
{
    --m_form->m_eventDepth;
}

// ---- geometry ----

double Control::Left() const
{
    ensureLoaded();
    return m_widget ? toTwips(m_widget->x()) : 0;
}

double Control::Top() const
{
    ensureLoaded();
    return m_widget ? toTwips(m_widget->y()) : 0;
}

double Control::Width() const
{
    ensureLoaded();
    return m_widget ? toTwips(m_widget->width()) : 0;
}

double Control::Height() const
{
    ensureLoaded();
    return m_widget ? toTwips(m_widget->height()) : 0;
}

void Control::setLeft(double value) { Move(value); }
void Control::setTop(double value) { Move(Left(), value); }
void Control::setWidth(double value) { Move(Left(), Top(), value); }
void Control::setHeight(double value) { Move(Left(), Top(), Width(), value); }

void Control::Move(double left, std::optional<double> top, std::optional<double> width,
                   std::optional<double> height)
{
    ensureLoaded();
    if (!m_widget)
        return;
    const QRect r = toPixelRect(left, top.value_or(Top()), width.value_or(Width()),
                                height.value_or(Height()));
    m_widget->setGeometry(r);
}

// ---- state ----

bool Control::Visible() const
{
    ensureLoaded();
    return m_widget && !m_widget->isHidden();
}

void Control::setVisible(bool value)
{
    ensureLoaded();
    if (m_widget)
        m_widget->setVisible(value);
}

bool Control::Enabled() const
{
    ensureLoaded();
    return m_widget && m_widget->isEnabled();
}

void Control::setEnabled(bool value)
{
    ensureLoaded();
    if (m_widget)
        m_widget->setEnabled(value);
}

QString Control::Tag() const
{
    ensureLoaded();
    return m_tag;
}

void Control::setTag(const QString &value)
{
    ensureLoaded();
    m_tag = value;
}

QString Control::ToolTipText() const
{
    ensureLoaded();
    return m_widget ? m_widget->toolTip() : QString();
}

void Control::setToolTipText(const QString &value)
{
    ensureLoaded();
    if (m_widget)
        m_widget->setToolTip(value);
}

int Control::TabIndex() const
{
    ensureLoaded();
    return m_tabIndex;
}

void Control::setTabIndex(int value)
{
    ensureLoaded();
    m_tabIndex = value;
    if (Parent().isLoaded())
        Parent().applyTabOrder();
}

bool Control::TabStop() const
{
    ensureLoaded();
    return m_widget && (m_widget->focusPolicy() & Qt::TabFocus);
}

void Control::setTabStop(bool value)
{
    ensureLoaded();
    if (m_widget)
        m_widget->setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

bool Control::CausesValidation() const
{
    ensureLoaded();
    return m_causesValidation;
}

void Control::setCausesValidation(bool value)
{
    ensureLoaded();
    m_causesValidation = value;
}

int Control::MousePointer() const
{
    ensureLoaded();
    return m_mousePointer;
}

void Control::setMousePointer(int value)
{
    ensureLoaded();
    m_mousePointer = value;
    if (!m_widget)
        return;
    if (value == 0)
        m_widget->unsetCursor();
    else
        m_widget->setCursor(cursorShape(value));
}

long Control::ForeColor() const
{
    ensureLoaded();
    return m_foreColor.value_or(0x80000012);
}

void Control::setForeColor(long color)
{
    ensureLoaded();
    m_foreColor = color;
    if (!m_widget)
        return;
    QPalette p = m_widget->palette();
    p.setColor(QPalette::WindowText, vb::toQColor(color));
    p.setColor(QPalette::Text, vb::toQColor(color));
    p.setColor(QPalette::ButtonText, vb::toQColor(color));
    m_widget->setPalette(p);
}

long Control::BackColor() const
{
    ensureLoaded();
    return m_backColor.value_or(0x8000000F);
}

void Control::setBackColor(long color)
{
    ensureLoaded();
    m_backColor = color;
    if (!m_widget)
        return;
    QPalette p = m_widget->palette();
    p.setColor(QPalette::Window, vb::toQColor(color));
    p.setColor(QPalette::Base, vb::toQColor(color));
    p.setColor(QPalette::Button, vb::toQColor(color));
    m_widget->setPalette(p);
    m_widget->setAutoFillBackground(true);
}

FontSpec Control::Font() const
{
    ensureLoaded();
    return m_font;
}

void Control::setFont(const FontSpec &font)
{
    ensureLoaded();
    m_font = font;
    if (m_widget)
        m_widget->setFont(toQFont(font));
}

void Control::setFontName(const QString &value)
{
    setFontMember(*this, &FontSpec::Name, value);
}

void Control::setFontSize(double value)
{
    setFontMember(*this, &FontSpec::Size, value);
}

void Control::setFontBold(bool value)
{
    setFontMember(*this, &FontSpec::Bold, value);
}

void Control::setFontItalic(bool value)
{
    setFontMember(*this, &FontSpec::Italic, value);
}

void Control::setFontUnderline(bool value)
{
    setFontMember(*this, &FontSpec::Underline, value);
}

void Control::setContainer(Control &container)
{
    ensureLoaded();
    if (!container.containerWidget())
        vb::raiseError(5);
    m_container = &container;
    applyContainer();
}

void Control::applyContainer()
{
    if (!m_widget)
        return;
    QWidget *parent = m_container ? m_container->containerWidget() : m_host->clientWidget();
    if (!parent || m_widget->parentWidget() == parent)
        return;
    const bool hidden = m_widget->isHidden();
    m_widget->setParent(parent);
    m_widget->setHidden(hidden);
}

void Control::SetFocus()
{
    ensureLoaded();
    if (!m_widget || !m_widget->isVisible() || !m_widget->isEnabled())
        vb::raiseError(5); // VB: "Invalid procedure call or argument"
    m_widget->setFocus(Qt::OtherFocusReason);
}

void Control::ZOrder(int position)
{
    ensureLoaded();
    if (!m_widget)
        return;
    if (position == 0)
        m_widget->raise();
    else
        m_widget->lower();
}

void Control::Refresh()
{
    ensureLoaded();
    if (m_widget)
        m_widget->repaint();
}

// ---- late binding ----

vb::Variant Control::getProperty(const QString &name)
{
    const PropertyEntry *e = properties().find(name);
    if (!e)
        vb::raiseError(438);
    return e->get(*this);
}

void Control::setProperty(const QString &name, const vb::Variant &value)
{
    const PropertyEntry *e = properties().find(name);
    if (!e)
        vb::raiseError(438);
    if (!e->set)
        vb::raiseError(383); // "Property is read-only"
    e->set(*this, value);
}

vb::Variant Control::call(const QString &member, const QList<vb::Variant> &args)
{
    if (auto result = callMember(member, args))
        return *result;
    // A property read with arguments is not a method; without, VB allows the call form.
    if (args.isEmpty() && properties().find(member))
        return getProperty(member);
    vb::raiseError(438);
}

std::optional<vb::Variant> Control::callMember(const QString &member,
                                               const QList<vb::Variant> &args)
{
    auto arg = [&](int i) { return i < args.size() ? std::optional<double>(vb::CDbl(args[i])) : std::nullopt; };
    if (member.compare(QLatin1String("Move"), Qt::CaseInsensitive) == 0) {
        if (args.isEmpty())
            vb::raiseError(450);
        Move(*arg(0), arg(1), arg(2), arg(3));
        return vb::Variant();
    }
    if (member.compare(QLatin1String("SetFocus"), Qt::CaseInsensitive) == 0) {
        SetFocus();
        return vb::Variant();
    }
    if (member.compare(QLatin1String("Refresh"), Qt::CaseInsensitive) == 0) {
        Refresh();
        return vb::Variant();
    }
    if (member.compare(QLatin1String("ZOrder"), Qt::CaseInsensitive) == 0) {
        ZOrder(args.isEmpty() ? 0 : vb::CLng(args[0]));
        return vb::Variant();
    }
    return std::nullopt;
}

const PropertyTable &propertiesOf(const Control &control)
{
    return control.properties();
}

const PropertyTable &Control::properties() const
{
    return controlProperties();
}

} // namespace forms
