// Items, item data and sort order shared by list and combo boxes.
#include <forms/controls.h>

#include "listmodel_p.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

namespace forms {

void ListControl::attachList(ListModel *model)
{
    m_model = model;
    m_sorted = false;
    m_newIndex = -1;
}

void ListControl::checkRow(int row) const
{
    if (!m_model || !m_model->valid(row))
        vb::raiseError(381); // "Invalid property array index"
}

int ListControl::ListCount() const
{
    ensureLoaded();
    return m_model ? m_model->count() : 0;
}

QString ListControl::List(int index) const
{
    ensureLoaded();
    return m_model && m_model->valid(index) ? m_model->text(index) : QString();
}

long ListControl::ItemData(int index) const
{
    ensureLoaded();
    checkRow(index);
    return m_model->itemData(index);
}

void ListControl::setItemData(int index, long value)
{
    ensureLoaded();
    checkRow(index);
    m_model->setItemData(index, value);
}

int ListControl::NewIndex() const
{
    ensureLoaded();
    return m_newIndex;
}

bool ListControl::Sorted() const
{
    ensureLoaded();
    return m_sorted;
}

void ListControl::setSorted(bool value)
{
    ensureLoaded();
    m_sorted = value;
}

// AddItem, RemoveItem, Clear, List(i) and ItemData(i), then the control's members.
std::optional<vb::Variant> ListControl::callMember(const QString &member, const QList<vb::Variant> &args)
{
    if (vb::sameMember(member, QStringLiteral("Clear"))) {
        Clear();
        return vb::Variant();
    }
    if (!args.isEmpty()) {
        if (vb::sameMember(member, QStringLiteral("AddItem"))) {
            AddItem(vb::CStr(args[0]), args.size() > 1 ? int(vb::CLng(args[1])) : -1);
            return vb::Variant();
        }
        if (vb::sameMember(member, QStringLiteral("RemoveItem"))) {
            RemoveItem(int(vb::CLng(args[0])));
            return vb::Variant();
        }
        if (vb::sameMember(member, QStringLiteral("List")))
            return vb::Variant(List(int(vb::CLng(args[0]))));
        if (vb::sameMember(member, QStringLiteral("ItemData")))
            return vb::Variant(ItemData(int(vb::CLng(args[0]))));
    }
    return Control::callMember(member, args);
}

} // namespace forms
