#include "format.h"

#include "conversions.h"
#include "dates.h"
#include "formatparts.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace vb {

namespace {

using namespace formatting;

std::optional<double> numberOf(const Variant &value)
{
    switch (value.type()) {
    case VarType::String:
        return parseNumber(value.stringValue());
    case VarType::Object:
    case VarType::Error:
    case VarType::Null:
        return std::nullopt;
    default:
        return value.numberValue();
    }
}

std::optional<double> serialOf(const Variant &value)
{
    if (value.type() == VarType::String) {
        if (const auto date = parseDate(value.stringValue()))
            return date;
    }
    return numberOf(value);
}

struct NamedFormat {
    const char *name;
    bool isDate;
    const char *pattern;    // null: special
};

// The named formats, as an English (United States) system shows them.
constexpr NamedFormat kNamedFormats[] = {
    {"General Number", false, nullptr},
    {"Currency", false, "$#,##0.00;($#,##0.00)"},
    {"Fixed", false, "0.00"},
    {"Standard", false, "#,##0.00"},
    {"Percent", false, "0.00%"},
    {"Scientific", false, "0.00E+00"},
    {"Yes/No", false, nullptr},
    {"True/False", false, nullptr},
    {"On/Off", false, nullptr},
    {"General Date", true, nullptr},
    {"Long Date", true, "dddd, mmmm d, yyyy"},
    {"Medium Date", true, "dd-mmm-yy"},
    {"Short Date", true, "m/d/yyyy"},
    {"Long Time", true, "h:nn:ss AM/PM"},
    {"Medium Time", true, "hh:nn AM/PM"},
    {"Short Time", true, "hh:nn"},
};

const NamedFormat *namedFormat(const QString &pattern)
{
    for (const NamedFormat &f : kNamedFormats) {
        if (pattern.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QString specialNamed(const QString &name, double number)
{
    if (name == u"Yes/No")
        return number != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (name == u"True/False")
        return number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (name == u"On/Off")
        return number != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    return numberText(number, 15);
}

// The section for a number: negative and zero sections when present.
QString numberWithSections(double number, const QStringList &parts)
{
    const QString &positive = parts.at(0);
    if (number < 0 && parts.size() > 1 && !parts.at(1).isEmpty())
        return formatNumber(-number, parts.at(1));
    if (number == 0 && parts.size() > 2 && !parts.at(2).isEmpty())
        return formatNumber(0, parts.at(2));
    if (number >= 0)
        return formatNumber(number, positive);
    const QString text = formatNumber(-number, positive);
    const bool allZero =
        std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return allZero ? text : u'-' + text;
}

QString userFormat(const Variant &value, const QString &pattern)
{
    const QStringList parts = sections(pattern);
    switch (kindOf(parts.at(0))) {
    case SectionKind::Text:
        return formatText(CStr(value), parts.at(0));
    case SectionKind::Date:
        if (const auto serial = serialOf(value))
            return formatDate(*serial, parts.at(0));
        return CStr(value);
    case SectionKind::Number:
        if (const auto number = numberOf(value))
            return numberWithSections(*number, parts);
        return CStr(value);
    }
    return CStr(value);
}

QString namedFormatText(const Variant &value, const NamedFormat &named)
{
    const QString name = QLatin1String(named.name);
    if (named.isDate) {
        const auto serial = serialOf(value);
        if (!serial)
            return CStr(value);
        return named.pattern ? formatDate(*serial, QLatin1String(named.pattern))
                             : dateText(*serial);
    }
    const auto number = numberOf(value);
    if (!number)
        return CStr(value);
    if (!named.pattern)
        return specialNamed(name, *number);
    return numberWithSections(*number, sections(QLatin1String(named.pattern)));
}

// Without a pattern a number is written as Str writes it, without the blank
// for the sign (0.5 gives ".5").
QString unformatted(const Variant &value)
{
    if (!value.isNumeric())
        return CStr(value);
    const QString text = Str(value);
    return text.startsWith(u' ') ? text.mid(1) : text;
}

// The fourth section, when there is one, is what Null shows.
QString nullText(const QString &pattern)
{
    const QStringList parts = sections(pattern);
    return parts.size() > 3 ? formatNumber(0, parts.at(3)) : QString();
}

} // namespace

QString Format(const Variant &value, const QString &pattern)
{
    if (value.isNull())
        return nullText(pattern);
    if (pattern.isEmpty())
        return value.isEmpty() ? QString() : unformatted(value);
    if (const NamedFormat *named = namedFormat(pattern))
        return namedFormatText(value, *named);
    return userFormat(value, pattern);
}

} // namespace vb
