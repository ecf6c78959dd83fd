#pragma once
// Late-binding tables: one entry per property, chained to the base kind's table.

#include <forms/control.h>

#include <type_traits>

namespace forms {

struct PropertyEntry {
    QString name;
    std::function<vb::Variant(Control &)> get;
    std::function<void(Control &, const vb::Variant &)> set; // empty: read-only
};

struct PropertyTable {
    const PropertyTable *base = nullptr;
    std::vector<PropertyEntry> entries;
    const PropertyEntry *find(const QString &name) const;
};

// VB Longs cross the Variant boundary as 32-bit values.
inline vb::Variant colorVariant(long color) { return vb::Variant(int(quint32(color))); }
long colorFromVariant(const vb::Variant &v);

template <class C, class G>
PropertyEntry readOnly(const char *name, G get)
{
    return {QString::fromLatin1(name),
            [get](Control &c) { return vb::Variant(get(static_cast<C &>(c))); }, {}};
}

template <class C, class G, class S>
PropertyEntry prop(const char *name, G get, S set)
{
    return {QString::fromLatin1(name),
            [get](Control &c) { return vb::Variant(get(static_cast<C &>(c))); },
            [set](Control &c, const vb::Variant &v) { set(static_cast<C &>(c), v); }};
}

// A control's own table (the kind's, chained to its bases).
const PropertyTable &propertiesOf(const Control &control);

// Base table of every control.
const PropertyTable &controlProperties();

} // namespace forms
