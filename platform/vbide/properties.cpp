#include "properties.h"

#include <cmath>
#include <optional>

#include <runtime/conversions.h>
#include <runtime/vberror.h>

namespace vbide {

Property::Property(QString name, Getter get, Setter set, int numIndices,
                   std::function<vb::Variant(int)> indexed)
    : m_name(std::move(name)),
      m_accessors(std::make_unique<Accessors>(Accessors{std::move(get), std::move(set), std::move(indexed)})),
      m_numIndices(numIndices)
{
}

Property::Property(QString name, PropertyOwner *owner) : m_name(std::move(name)), m_owner(owner)
{
}

vb::Variant Property::Value() const
{
    if (m_owner)
        return m_owner->propertyValue(m_name);
    if (!m_accessors || !m_accessors->get)
        vb::raiseError(438);
    return m_accessors->get();
}

void Property::setValue(const vb::Variant &value)
{
    if (m_owner) {
        m_owner->setPropertyValue(m_name, value);
        return;
    }
    if (!m_accessors || !m_accessors->set)
        vb::raiseError(383, QStringLiteral("'%1' property is read-only").arg(m_name));
    m_accessors->set(value);
}

vb::Variant Property::IndexedValue(int index) const
{
    if (!m_accessors || !m_accessors->indexed || index < 0 || index >= m_numIndices)
        vb::raiseError(9);
    return m_accessors->indexed(index);
}

Property *Properties::Item(int position)
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return &m_items[size_t(position - 1)];
}

Property *Properties::find(const QString &name)
{
    // Case folding keeps the length: names of other lengths are passed over unfolded.
    for (Property &p : m_items) {
        if (p.Name().size() == name.size() && p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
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
QStringView stripComment(QStringView text, QStringView *comment = nullptr)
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
    QStringView comment;
    const QStringView value = stripComment(text, &comment);
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
        QString inner = value.mid(1, value.size() - 2).toString();
        if (inner.contains(QLatin1String("\"\"")))
            inner.replace(QLatin1String("\"\""), QLatin1String("\""));
        return inner;
    }
    if (comment == QLatin1String("True") || comment == QLatin1String("False"))
        return vb::Variant(value != QLatin1String("0"));
    if (const std::optional<int> n = vb::shortWholeNumber(value))
        return vb::Variant(*n);
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (ok && n >= INT_MIN && n <= INT_MAX)
        return vb::Variant(int(n));
    const double d = value.toDouble(&ok);
    if (ok)
        return vb::Variant(d);
    return vb::Variant(value.toString());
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

bool isHexLong(QStringView text)
{
    return text.size() > 3 && text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) && text.endsWith(u'&');
}

std::optional<QString> hexLongFileText(const vb::Variant &value)
{
    const double number = value.toDouble();
    if (number != std::floor(number) || number < -2147483648.0 || number > 4294967295.0)
        return std::nullopt;
    const quint32 bits = number < 0 ? quint32(qint32(number)) : quint32(number);
    return QStringLiteral("&H%1&").arg(bits, 8, 16, QLatin1Char('0')).toUpper();
}

vb::Variant valueForProperty(const vb::Variant &current, const QString &text)
{
    using T = vb::Variant::VarType;
    const QString trimmed = text.trimmed();
    if (current.type() == T::Boolean) {
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("-1"))
            return vb::Variant(true);
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || trimmed == QLatin1String("0"))
            return vb::Variant(false);
        vb::raiseError(380);
    }
    // Colours are stored as "&H8000000F&": a Long written in hexadecimal.
    const bool hexLong = current.isString() && current.stringValue().startsWith(QLatin1String("&H"), Qt::CaseInsensitive);
    if (current.isNumeric() || hexLong) {
        QString digits = trimmed;
        if (digits.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) && digits.endsWith(u'&'))
            digits.chop(1);
        std::optional<double> number = vb::parseNumber(digits);
        if (!number)
            vb::raiseError(380);
        if (*number > 2147483647.0 && *number <= 4294967295.0 && digits.startsWith(u'&'))
            *number -= 4294967296.0;
        if (*number == std::floor(*number) && std::abs(*number) <= 2147483647.0)
            return vb::Variant(int(*number));
        return vb::Variant(*number);
    }
    return vb::Variant(text);
}

} // namespace vbide
