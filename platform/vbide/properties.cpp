#include "properties.h"

#include <runtime/vberror.h>

namespace vbide {

Property::Property(QString name, Getter get, Setter set, int numIndices,
                   std::function<vb::Variant(int)> indexed)
    : m_name(std::move(name)), m_get(std::move(get)), m_set(std::move(set)),
      m_numIndices(numIndices), m_indexed(std::move(indexed))
{
}

vb::Variant Property::Value() const
{
    if (!m_get)
        vb::raiseError(438);
    return m_get();
}

void Property::setValue(const vb::Variant &value)
{
    if (!m_set)
        vb::raiseError(383, QStringLiteral("'%1' property is read-only").arg(m_name));
    m_set(value);
}

vb::Variant Property::IndexedValue(int index) const
{
    if (!m_indexed || index < 0 || index >= m_numIndices)
        vb::raiseError(9);
    return m_indexed(index);
}

Property *Properties::Item(int position)
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return m_items[position - 1].get();
}

Property *Properties::find(const QString &name)
{
    for (auto &p : m_items) {
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

Property *Properties::Item(const QString &name)
{
    if (Property *p = find(name))
        return p;
    vb::raiseError(5);
}

namespace {

// The value part of a stored property: text before a trailing ' comment (outside quotes).
QString stripComment(const QString &text, QString *comment = nullptr)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"')
            quoted = !quoted;
        else if (text[i] == u'\'' && !quoted) {
            if (comment)
                *comment = text.mid(i + 1).trimmed();
            return text.left(i).trimmed();
        }
    }
    return text.trimmed();
}

} // namespace

vb::Variant valueFromFileText(const QString &text)
{
    QString comment;
    const QString value = stripComment(text, &comment);
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    if (comment == QLatin1String("True") || comment == QLatin1String("False"))
        return vb::Variant(value != QLatin1String("0"));
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (ok && n >= INT_MIN && n <= INT_MAX)
        return vb::Variant(int(n));
    const double d = value.toDouble(&ok);
    if (ok)
        return vb::Variant(d);
    return vb::Variant(value);
}

QString fileTextFromValue(const vb::Variant &value)
{
    using T = vb::Variant::VarType;
    switch (value.type()) {
    case T::Boolean:
        return value.toBool() ? QStringLiteral("-1  'True") : QStringLiteral("0   'False");
    case T::String:
        return u'"' + QString(value.toString()).replace(u'"', QLatin1String("\"\"")) + u'"';
    default:
        return value.toString();
    }
}

} // namespace vbide
