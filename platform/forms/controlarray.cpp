#include <forms/controlarray.h>

#include "properties_p.h"

#include <forms/form.h>
#include <forms/menu.h>
#include <runtime/vberror.h>

namespace forms {

namespace {

// Properties a loaded element does not take from the lowest element.
bool copiedOnLoad(const QString &name)
{
    static const QStringList Skipped{QStringLiteral("Name"), QStringLiteral("Index"),
                                     QStringLiteral("Visible"), QStringLiteral("TabIndex"),
                                     QStringLiteral("ListIndex"), QStringLiteral("Value"),
                                     QStringLiteral("Text"), QStringLiteral("SelStart"),
                                     QStringLiteral("SelLength"), QStringLiteral("SelText"),
                                     QStringLiteral("TopIndex")};
    return !Skipped.contains(name, Qt::CaseInsensitive);
}

void copyDesignProperties(Control &from, Control &to)
{
    for (const PropertyTable *t = &propertiesOf(from); t; t = t->base)
        for (const PropertyEntry &e : t->entries) {
            if (!e.set || !copiedOnLoad(e.name))
                continue;
            try {
                e.set(to, e.get(from));
            } catch (const std::exception &) {
                // a property this kind cannot take at run time keeps its default
            }
        }
}

} // namespace

ControlArrayBase::ControlArrayBase(ControlHost *host, const QString &name)
    : m_host(host), m_name(name)
{
    m_host->m_arrays.push_back(this);
}

ControlArrayBase::~ControlArrayBase()
{
    std::erase(m_host->m_arrays, this);
    for (auto &[index, element] : m_elements)
        element.control->m_removing = true;
}

int ControlArrayBase::LBound() const
{
    return m_elements.empty() ? 0 : m_elements.begin()->first;
}

int ControlArrayBase::UBound() const
{
    return m_elements.empty() ? -1 : m_elements.rbegin()->first;
}

bool ControlArrayBase::exists(int index) const
{
    return m_elements.count(index) > 0;
}

std::vector<int> ControlArrayBase::indexes() const
{
    std::vector<int> result;
    for (const auto &[index, element] : m_elements)
        result.push_back(index);
    return result;
}

Control &ControlArrayBase::element(int index) const
{
    auto it = m_elements.find(index);
    if (it == m_elements.end())
        vb::raiseError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    return *it->second.control;
}

void ControlArrayBase::addElement(int index, bool design)
{
    std::unique_ptr<Control> control = makeElement();
    control->m_index = index;
    Control &added = *control;
    m_elements[index] = Element{std::move(control), design};
    wireElement(added, index);
}

void ControlArrayBase::Load(int index)
{
    m_host->ensureLoaded();
    if (exists(index))
        vb::raiseError(360, QStringLiteral("Object already loaded"));
    if (m_elements.empty())
        vb::raiseError(340);
    Control &lowest = *m_elements.begin()->second.control;
    addElement(index, false);
    Control &added = element(index);
    added.createIfLoaded();
    if (lowest.Container())
        added.setContainer(*lowest.Container());
    copyDesignProperties(lowest, added);
    // Loaded controls start hidden; menu items show like the one they copy.
    added.setVisible(dynamic_cast<Menu *>(&added) ? lowest.Visible() : false);
}

void ControlArrayBase::Unload(int index)
{
    auto it = m_elements.find(index);
    if (it == m_elements.end())
        vb::raiseError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    if (it->second.design)
        vb::raiseError(362, QStringLiteral("Can't unload controls created at design time"));
    it->second.control->m_removing = true;
    m_elements.erase(it);
}

void ControlArrayBase::discardRuntimeElements()
{
    std::erase_if(m_elements, [](const auto &entry) { return !entry.second.design; });
}

} // namespace forms
