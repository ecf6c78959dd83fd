#include <forms/menu.h>

#include "eventrelay_p.h"
#include "properties_p.h"

#include <forms/form.h>
#include <runtime/conversions.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

Menu::Menu(ControlHost *host, const QString &name) : Control(host, name) {}

Menu::Menu(ControlHost *host, const QString &name, Menu &parent)
    : Control(host, name), m_parent(&parent)
{
}

Menu::~Menu() = default;

std::vector<Menu *> Menu::children() const
{
    std::vector<Menu *> result;
    for (Control *c : host().hostedControls())
        if (auto *m = dynamic_cast<Menu *>(c); m && m->m_parent == this)
            result.push_back(m);
    return result;
}

QWidget *Menu::createWidget(QWidget *)
{
    return nullptr; // a menu item lives as an action in its parent's menu
}

void Menu::widgetCreated()
{
    m_caption = Name();
    m_checked = false;
    m_enabled = true;
    m_visible = true;
    // An element loaded at run time joins the menu at once.
    if (Parent().isLoaded())
        attach(Parent().m_menuBar);
}

void Menu::widgetDestroying()
{
    // The item's own Click may be running (an element that unloads itself).
    for (QObject *o : {static_cast<QObject *>(m_subMenu.data()), static_cast<QObject *>(m_action.data())}) {
        if (!o)
            continue;
        o->blockSignals(true);
        o->deleteLater();
    }
    if (m_action)
        m_action->setVisible(false);
}

void Menu::attach(QWidget *menuBar)
{
    if (m_action || !menuBar)
        return;
    QWidget *owner = m_parent ? static_cast<QWidget *>(m_parent->m_subMenu.data()) : menuBar;
    if (!owner)
        return;
    m_action = new QAction(m_caption, owner);
    if (!children().empty() || !m_parent) {
        m_subMenu = new QMenu(owner);
        m_action->setMenu(m_subMenu);
    }
    QObject::connect(m_action, &QAction::triggered, m_action,
                     [this] { runGuarded([this] { raise(onClick); }); });
    if (m_subMenu)
        QObject::connect(m_subMenu, &QMenu::aboutToShow, m_subMenu,
                         [this] { runGuarded([this] { raise(onClick); }); });
    // Before the next sibling that is already in place (array elements loaded later).
    QAction *before = nullptr;
    bool afterThis = false;
    const std::vector<Menu *> siblings = m_parent ? m_parent->children() : std::vector<Menu *>();
    for (Menu *m : siblings) {
        if (m == this)
            afterThis = true;
        else if (afterThis && m->m_action) {
            before = m->m_action;
            break;
        }
    }
    owner->insertAction(before, m_action);
    syncAction();
}

void Menu::syncAction()
{
    if (!m_action)
        return;
    const bool separator = m_caption == QLatin1String("-");
    m_action->setSeparator(separator);
    m_action->setText(separator ? QString() : m_caption);
    m_action->setCheckable(m_checked);
    m_action->setChecked(m_checked);
    m_action->setEnabled(m_enabled);
    m_action->setVisible(m_visible);
}

void Menu::setCaption(const QString &value)
{
    ensureLoaded();
    m_caption = value;
    syncAction();
}

void Menu::setChecked(bool value)
{
    ensureLoaded();
    m_checked = value;
    syncAction();
}

void Menu::setEnabled(bool value)
{
    ensureLoaded();
    m_enabled = value;
    syncAction();
}

void Menu::setVisible(bool value)
{
    ensureLoaded();
    m_visible = value;
    syncAction();
    if (!m_parent)
        Parent().updateMenuBar();
}

const PropertyTable &Menu::properties() const
{
    using vb::Variant;
    static const PropertyTable table{nullptr, {
        readOnly<Menu>("Name", [](Menu &c) { return c.Name(); }),
        readOnly<Menu>("Index", [](Menu &c) { return c.Index(); }),
        prop<Menu>("Caption", [](Menu &c) { return c.Caption(); },
                   [](Menu &c, const Variant &v) { c.setCaption(vb::CStr(v)); }),
        prop<Menu>("Checked", [](Menu &c) { return c.Checked(); },
                   [](Menu &c, const Variant &v) { c.setChecked(vb::CBool(v)); }),
        prop<Menu>("Enabled", [](Menu &c) { return c.Enabled(); },
                   [](Menu &c, const Variant &v) { c.setEnabled(vb::CBool(v)); }),
        prop<Menu>("Visible", [](Menu &c) { return c.Visible(); },
                   [](Menu &c, const Variant &v) { c.setVisible(vb::CBool(v)); }),
        prop<Menu>("Tag", [](Menu &c) { return c.Tag(); },
                   [](Menu &c, const Variant &v) { c.setTag(vb::CStr(v)); }),
    }};
    return table;
}

} // namespace forms
