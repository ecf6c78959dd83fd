#include "properties_p.h"

#include <forms/form.h>
#include <runtime/conversions.h>

namespace forms {

const PropertyEntry *PropertyTable::find(const QString &name) const
{
    for (const PropertyTable *t = this; t; t = t->base)
        for (const PropertyEntry &e : t->entries)
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                return &e;
    return nullptr;
}

long colorFromVariant(const vb::Variant &v)
{
    return long(quint32(vb::CLng(v)));
}

const PropertyTable &controlProperties()
{
    using vb::Variant;
    static const PropertyTable table{nullptr, {
        readOnly<Control>("Name", [](Control &c) { return c.Name(); }),
        readOnly<Control>("Index", [](Control &c) { return c.Index(); }),
        prop<Control>("Left", [](Control &c) { return c.Left(); },
                      [](Control &c, const Variant &v) { c.setLeft(vb::CDbl(v)); }),
        prop<Control>("Top", [](Control &c) { return c.Top(); },
                      [](Control &c, const Variant &v) { c.setTop(vb::CDbl(v)); }),
        prop<Control>("Width", [](Control &c) { return c.Width(); },
                      [](Control &c, const Variant &v) { c.setWidth(vb::CDbl(v)); }),
        prop<Control>("Height", [](Control &c) { return c.Height(); },
                      [](Control &c, const Variant &v) { c.setHeight(vb::CDbl(v)); }),
        prop<Control>("Visible", [](Control &c) { return c.Visible(); },
                      [](Control &c, const Variant &v) { c.setVisible(vb::CBool(v)); }),
        prop<Control>("Enabled", [](Control &c) { return c.Enabled(); },
                      [](Control &c, const Variant &v) { c.setEnabled(vb::CBool(v)); }),
        prop<Control>("Tag", [](Control &c) { return c.Tag(); },
                      [](Control &c, const Variant &v) { c.setTag(vb::CStr(v)); }),
        prop<Control>("ToolTipText", [](Control &c) { return c.ToolTipText(); },
                      [](Control &c, const Variant &v) { c.setToolTipText(vb::CStr(v)); }),
        prop<Control>("TabIndex", [](Control &c) { return c.TabIndex(); },
                      [](Control &c, const Variant &v) { c.setTabIndex(vb::CLng(v)); }),
        prop<Control>("TabStop", [](Control &c) { return c.TabStop(); },
                      [](Control &c, const Variant &v) { c.setTabStop(vb::CBool(v)); }),
        prop<Control>("CausesValidation", [](Control &c) { return c.CausesValidation(); },
                      [](Control &c, const Variant &v) { c.setCausesValidation(vb::CBool(v)); }),
        prop<Control>("MousePointer", [](Control &c) { return c.MousePointer(); },
                      [](Control &c, const Variant &v) { c.setMousePointer(vb::CLng(v)); }),
        prop<Control>("ForeColor", [](Control &c) { return colorVariant(c.ForeColor()); },
                      [](Control &c, const Variant &v) { c.setForeColor(colorFromVariant(v)); }),
        prop<Control>("BackColor", [](Control &c) { return colorVariant(c.BackColor()); },
                      [](Control &c, const Variant &v) { c.setBackColor(colorFromVariant(v)); }),
        prop<Control>("FontName", [](Control &c) { return c.FontName(); },
                      [](Control &c, const Variant &v) { c.setFontName(vb::CStr(v)); }),
        prop<Control>("FontSize", [](Control &c) { return c.FontSize(); },
                      [](Control &c, const Variant &v) { c.setFontSize(vb::CDbl(v)); }),
        prop<Control>("FontBold", [](Control &c) { return c.FontBold(); },
                      [](Control &c, const Variant &v) { c.setFontBold(vb::CBool(v)); }),
        prop<Control>("FontItalic", [](Control &c) { return c.FontItalic(); },
                      [](Control &c, const Variant &v) { c.setFontItalic(vb::CBool(v)); }),
        prop<Control>("FontUnderline", [](Control &c) { return c.FontUnderline(); },
                      [](Control &c, const Variant &v) { c.setFontUnderline(vb::CBool(v)); }),
    }};
    return table;
}

} // namespace forms
