#include "commandbars.h"

#include "events.h"

#include <runtime/vberror.h>

namespace vbide {

CommandBarControl::CommandBarControl(CommandBarControls *parent, ControlType type, QString caption)
    : m_parent(parent), m_type(type), m_caption(std::move(caption))
{
    if (type == ControlType::Popup)
        m_controls = std::make_unique<CommandBarControls>(parent->bar(), parent->events());
}

CommandBarControl::~CommandBarControl()
{
    if (m_parent && m_parent->events())
        m_parent->events()->forget(this);
}

void CommandBarControl::setCaption(const QString &caption)
{
    m_caption = caption;
    Q_EMIT changed();
}

void CommandBarControl::setVisible(bool visible)
{
    m_visible = visible;
    Q_EMIT changed();
}

void CommandBarControl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    Q_EMIT changed();
}

void CommandBarControl::setState(ButtonState state)
{
    m_state = state;
    Q_EMIT changed();
}

void CommandBarControl::setStyle(ButtonStyle style)
{
    m_style = style;
    Q_EMIT changed();
}

void CommandBarControl::setToolTipText(const QString &text)
{
    m_toolTip = text;
    Q_EMIT changed();
}

void CommandBarControl::setBeginGroup(bool begin)
{
    m_beginGroup = begin;
    Q_EMIT changed();
}

void CommandBarControl::Delete()
{
    if (m_parent)
        m_parent->remove(this);
}

CommandBar *CommandBarControl::Parent() const
{
    return m_parent ? m_parent->bar() : nullptr;
}

void CommandBarControl::execute()
{
    if (!m_enabled)
        return;
    const bool cancelled = m_parent && m_parent->events() && m_parent->events()->raiseClick(this);
    if (!cancelled && defaultAction)
        defaultAction();
}

CommandBarControls::CommandBarControls(CommandBar *bar, Events *events) : m_bar(bar), m_events(events) {}

CommandBarControls::~CommandBarControls() = default;

CommandBarControl *CommandBarControls::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return m_items[position - 1].get();
}

CommandBarControl *CommandBarControls::find(const QString &caption) const
{
    const QString wanted = QString(caption).remove(u'&');
    for (const auto &c : m_items) {
        if (QString(c->Caption()).remove(u'&').compare(wanted, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

CommandBarControl *CommandBarControls::Item(const QString &caption) const
{
    if (CommandBarControl *c = find(caption))
        return c;
    vb::raiseError(5);
}

CommandBarControl *CommandBarControls::Add(ControlType type, int before)
{
    if ((type != ControlType::Button && type != ControlType::Popup) || before < 0 || before > Count() + 1)
        vb::raiseError(5);
    auto control = std::make_unique<CommandBarControl>(this, type);
    CommandBarControl *c = control.get();
    const int at = before == 0 ? Count() : before - 1;
    m_items.insert(m_items.begin() + at, std::move(control));
    Q_EMIT controlsChanged();
    return c;
}

void CommandBarControls::remove(CommandBarControl *control)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto &c) { return c.get() == control; });
    if (it == m_items.end())
        return;
    // The control may be running its own click: delete it from the event loop.
    if (m_events)
        m_events->forget(control);
    it->release()->deleteLater();
    m_items.erase(it);
    control->m_parent = nullptr;
    Q_EMIT controlsChanged();
}

CommandBar::CommandBar(QString name, Events *events) : m_name(std::move(name)), m_controls(this, events) {}

CommandBar::~CommandBar() = default;

void CommandBar::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged(visible);
}

CommandBars::CommandBars(Events *events) : m_events(events) {}

CommandBars::~CommandBars() = default;

CommandBar *CommandBars::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return m_items[position - 1].get();
}

CommandBar *CommandBars::Item(const QString &name) const
{
    for (const auto &b : m_items) {
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0)
            return b.get();
    }
    vb::raiseError(5);
}

CommandBar *CommandBars::Add(const QString &name)
{
    m_items.push_back(std::make_unique<CommandBar>(name, m_events));
    return m_items.back().get();
}

} // namespace vbide
