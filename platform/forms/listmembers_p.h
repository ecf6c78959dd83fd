#pragma once
// Late-bound members that list and combo boxes share.
#include <runtime/conversions.h>
#include <runtime/dispatch.h>
#include <runtime/variant.h>

#include <optional>

namespace forms {

// AddItem, RemoveItem, Clear, List(i) and ItemData(i); nothing for other names.
template <class ListControl>
std::optional<vb::Variant> callListMember(ListControl &list, const QString &member,
                                          const QList<vb::Variant> &args)
{
    if (vb::sameMember(member, QStringLiteral("Clear"))) {
        list.Clear();
        return vb::Variant();
    }
    if (args.isEmpty())
        return std::nullopt;
    if (vb::sameMember(member, QStringLiteral("AddItem"))) {
        list.AddItem(vb::CStr(args[0]), args.size() > 1 ? vb::CLng(args[1]) : -1);
        return vb::Variant();
    }
    if (vb::sameMember(member, QStringLiteral("RemoveItem"))) {
        list.RemoveItem(vb::CLng(args[0]));
        return vb::Variant();
    }
    if (vb::sameMember(member, QStringLiteral("List")))
        return vb::Variant(list.List(vb::CLng(args[0])));
    if (vb::sameMember(member, QStringLiteral("ItemData")))
        return vb::Variant(list.ItemData(vb::CLng(args[0])));
    return std::nullopt;
}

} // namespace forms
