// ucListBox's members by name, for late-bound callers (scripts, CallByName).
#include "uclistbox.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

namespace controls {

namespace {

using Getter = vb::Variant (*)(ucListBox &);
using Setter = void (*)(ucListBox &, const vb::Variant &);

struct PropertyRow {
    const char *name;
    Getter get;   // nullptr: write-only
    Setter set;   // nullptr: read-only
};

const PropertyRow propertyRows[] = {
    {"noColor", [](ucListBox &c) { return vb::Variant(c.noColor); },
     [](ucListBox &c, const vb::Variant &v) { c.noColor = vb::CBool(v); }},
    {"yesColor", [](ucListBox &c) { return vb::Variant(c.yesColor); },
     [](ucListBox &c, const vb::Variant &v) { c.yesColor = vb::CBool(v); }},
    {"TheColor", [](ucListBox &c) { return vb::Variant(int(c.TheColor)); },
     [](ucListBox &c, const vb::Variant &v) { c.TheColor = vb::CLng(v); }},
    {"bTitle", [](ucListBox &c) { return vb::Variant(c.bTitle); },
     [](ucListBox &c, const vb::Variant &v) { c.bTitle = vb::CLng(v); }},
    {"NoEsc", [](ucListBox &c) { return vb::Variant(c.NoEsc); },
     [](ucListBox &c, const vb::Variant &v) { c.NoEsc = vb::CBool(v); }},
    {"NoSelection", [](ucListBox &c) { return vb::Variant(c.NoSelection); },
     [](ucListBox &c, const vb::Variant &v) { c.NoSelection = vb::CBool(v); }},
    {"Text", [](ucListBox &c) { return vb::Variant(c.Text()); },
     [](ucListBox &c, const vb::Variant &v) { c.setText(vb::CStr(v)); }},
    {"ListCount", [](ucListBox &c) { return vb::Variant(c.ListCount()); }, nullptr},
    {"ListIndex", [](ucListBox &c) { return vb::Variant(c.ListIndex()); }, nullptr},
    {"GetEndState", [](ucListBox &c) { return vb::Variant(c.GetEndState()); }, nullptr},
    {"getValue", [](ucListBox &c) { return vb::Variant(c.getValue()); }, nullptr},
    {"AllProcText", nullptr, [](ucListBox &c, const vb::Variant &v) { c.AllProcText(vb::CBool(v)); }},
    {"BackColor", [](ucListBox &c) { return vb::Variant(int(qint32(c.BackColor()))); },
     [](ucListBox &c, const vb::Variant &v) { c.setBackColor(long(quint32(qint32(vb::CLng(v))))); }},
    {"HScroll", nullptr, [](ucListBox &c, const vb::Variant &v) { c.HScroll(vb::CBool(v)); }},
    {"sGrid", nullptr, [](ucListBox &c, const vb::Variant &v) { c.sGrid(vb::CStr(v)); }},
};

const PropertyRow *findProperty(const QString &name)
{
    for (const PropertyRow &row : propertyRows) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

using Method = vb::Variant (*)(ucListBox &, const QList<vb::Variant> &);

struct MethodRow {
    const char *name;
    int arguments;
    Method run;
};

QString text(const QList<vb::Variant> &a, int i) { return vb::CStr(a[i]); }
int number(const QList<vb::Variant> &a, int i) { return vb::CLng(a[i]); }

const MethodRow methodRows[] = {
    {"AddTreeItem", 3, [](ucListBox &c, const QList<vb::Variant> &a) {
         c.AddTreeItem(text(a, 0), number(a, 1), vb::CBool(a[2]));
         return vb::Variant();
     }},
    {"GoHome", 0, [](ucListBox &c, const QList<vb::Variant> &) { c.GoHome(); return vb::Variant(); }},
    {"SetStrPos", 1, [](ucListBox &c, const QList<vb::Variant> &a) {
         return vb::Variant(c.SetStrPos(number(a, 0)));
     }},
    {"ReplaceItem", 2, [](ucListBox &c, const QList<vb::Variant> &a) {
         c.ReplaceItem(number(a, 0), text(a, 1));
         return vb::Variant();
     }},
    {"AddStr", 1, [](ucListBox &c, const QList<vb::Variant> &a) { c.AddStr(text(a, 0)); return vb::Variant(); }},
    {"AddItem", 1, [](ucListBox &c, const QList<vb::Variant> &a) { c.AddItem(text(a, 0)); return vb::Variant(); }},
    {"AddIcon", 1, [](ucListBox &c, const QList<vb::Variant> &a) { return vb::Variant(c.AddIcon(text(a, 0))); }},
    {"Clear", 0, [](ucListBox &c, const QList<vb::Variant> &) { c.Clear(); return vb::Variant(); }},
    {"List", 1, [](ucListBox &c, const QList<vb::Variant> &a) { return vb::Variant(c.List(number(a, 0))); }},
    {"getValue", 0, [](ucListBox &c, const QList<vb::Variant> &) { return vb::Variant(c.getValue()); }},
};

} // namespace

vb::Variant ucListBox::getProperty(const QString &name)
{
    const PropertyRow *row = findProperty(name);
    if (!row)
        return UserControl::getProperty(name);
    if (!row->get)
        vb::raiseError(394);   // "Property is write-only"
    return row->get(*this);
}

void ucListBox::setProperty(const QString &name, const vb::Variant &value)
{
    const PropertyRow *row = findProperty(name);
    if (!row)
        return UserControl::setProperty(name, value);
    if (!row->set)
        vb::raiseError(383);   // "Property is read-only"
    row->set(*this, value);
}

std::optional<vb::Variant> ucListBox::callMember(const QString &member, const QList<vb::Variant> &args)
{
    for (const MethodRow &row : methodRows) {
        if (member.compare(QLatin1String(row.name), Qt::CaseInsensitive) != 0)
            continue;
        if (args.size() < row.arguments)
            vb::raiseError(450);   // "Wrong number of arguments or invalid property assignment"
        return row.run(*this, args);
    }
    if (args.isEmpty() && findProperty(member))
        return getProperty(member);
    return UserControl::callMember(member, args);
}

} // namespace controls
