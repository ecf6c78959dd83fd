#include "conversions.h"

#include "dates.h"
#include "dispatch.h"
#include "vberror.h"

#include <QByteArray>
#include <cfloat>
#include <cmath>
#include <limits>

namespace vb {

namespace {

// The number a Variant holds or reads as; 13 for a text that is no number.
double numberOf(const Variant &value)
{
    switch (value.type()) {
    case VarType::Empty:
        return 0;
    case VarType::Null:
        raiseError(94);
    case VarType::String: {
        const auto number = parseNumber(value.stringValue());
        if (!number)
            raiseError(13);
        return *number;
    }
    case VarType::Object:
    case VarType::Error:
        raiseError(13);
    default:
        return value.numberValue();
    }
}

double roundedInRange(double number, double min, double max)
{
    const double rounded = std::nearbyint(number);
    if (!(rounded >= min && rounded <= max))
        raiseError(6);
    return rounded;
}

QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString currencyText(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString radixText(const Variant &value, int radix)
{
    if (value.isNull())
        raiseError(94);
    const double rounded = std::nearbyint(numberOf(value));
    if (rounded < -2147483648.0 || rounded > 4294967295.0)
        raiseError(6);
    qint64 n = qint64(rounded);
    if (n < 0)
        n = (value.type() == VarType::Integer && n >= -32768) ? (n & 0xFFFF) : (n & 0xFFFFFFFF);
    return QString::number(n, radix).toUpper();
}

} // namespace

QString CStr(const Variant &value)
{
    switch (value.type()) {
    case VarType::Empty:
        return {};
    case VarType::Null:
        raiseError(94);
    case VarType::String:
        return value.stringValue();
    case VarType::Boolean:
        return boolText(value.numberValue() != 0);
    case VarType::Single:
        return numberText(value.numberValue(), 7);
    case VarType::Currency:
        return currencyText(value.numberValue());
    case VarType::Date:
        return dateText(value.numberValue());
    case VarType::Error:
        return QStringLiteral("Error ") + QString::number(qint64(value.numberValue()));
    case VarType::Object:
        raiseError(13);
    default:
        return numberText(value.numberValue(), 15);
    }
}

qint32 CLng(const Variant &value)
{
    return qint32(roundedInRange(numberOf(value), -2147483648.0, 2147483647.0));
}

qint16 CInt(const Variant &value)
{
    return qint16(roundedInRange(numberOf(value), -32768.0, 32767.0));
}

double CDbl(const Variant &value) { return numberOf(value); }

float CSng(const Variant &value)
{
    const double number = numberOf(value);
    if (std::fabs(number) > FLT_MAX)
        raiseError(6);
    return float(number);
}

double CCur(const Variant &value)
{
    const double number = numberOf(value);
    if (std::fabs(number) > 922337203685477.0)
        raiseError(6);
    return Round(number, 4);
}

bool CBool(const Variant &value)
{
    if (value.type() == VarType::String) {
        const QString text = value.stringValue().trimmed();
        if (text.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
    }
    return numberOf(value) != 0;
}

double CDateSerial(const Variant &value)
{
    if (value.type() == VarType::String) {
        if (const auto date = parseDate(value.stringValue()))
            return *date;
        if (const auto number = parseNumber(value.stringValue()))
            return *number;
        raiseError(13);
    }
    const double number = numberOf(value);
    if (number < -657434.0 || number >= 2958466.0)
        raiseError(6);
    return number;
}

QDateTime CDate(const Variant &value) { return fromOleDate(CDateSerial(value)); }

std::optional<int> shortWholeNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.mid(1) : text;
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return negative ? -n : n;
}

bool IsNumeric(const Variant &value)
{
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Boolean:
        return true;
    case VarType::String:
        return parseNumber(value.stringValue()).has_value();
    default:
        return value.isNumeric();
    }
}

bool IsDate(const Variant &value)
{
    if (value.type() == VarType::Date)
        return true;
    return value.type() == VarType::String && parseDate(value.stringValue()).has_value();
}

bool IsEmpty(const Variant &value) { return value.isEmpty(); }

bool IsNull(const Variant &value) { return value.isNull(); }

bool IsObject(const Variant &value) { return value.isObject(); }

namespace {

// A whole number in the numeric type of the value it came from (Fix, Int).
Variant wholeNumberLike(const Variant &value, double number)
{
    switch (value.type()) {
    case VarType::Integer: return Variant::integer(qint16(number));
    case VarType::Long: return Variant(int(number));
    case VarType::Single: return Variant::single(float(number));
    case VarType::Currency: return Variant::currency(number);
    case VarType::Date: return Variant::date(number);
    default: return Variant(number);
    }
}

} // namespace

Variant Fix(const Variant &value)
{
    if (value.isNull())
        return value;
    return wholeNumberLike(value, std::trunc(numberOf(value)));
}

Variant Int(const Variant &value)
{
    if (value.isNull())
        return value;
    return wholeNumberLike(value, std::floor(numberOf(value)));
}

Variant Abs(const Variant &value)
{
    if (value.isNull())
        return value;
    const double number = std::fabs(numberOf(value));
    switch (value.type()) {
    case VarType::Integer:
        if (number > 32767)
            raiseError(6);
        return Variant::integer(qint16(number));
    case VarType::Long:
        if (number > 2147483647.0)
            raiseError(6);
        return Variant(int(number));
    case VarType::Single: return Variant::single(float(number));
    case VarType::Currency: return Variant::currency(number);
    default: return Variant(number);
    }
}

double Sqr(const Variant &value)
{
    const double number = numberOf(value);
    if (number < 0)
        raiseError(5);
    return std::sqrt(number);
}

double Round(double value, int decimals)
{
    if (decimals < 0)
        raiseError(5);
    if (decimals > 15 || !std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (std::fabs(scaled) >= 9007199254740992.0)
        return value;
    // Round the 15-digit decimal form, so that 2.345 (2.34499.. in binary)
    // is the tie it reads as; ties go to the even neighbour.
    const QByteArray decimal = QByteArray::number(scaled, 'g', 15);
    return std::nearbyint(std::strtod(decimal.constData(), nullptr)) / scale;
}

QString Hex(const Variant &value) { return radixText(value, 16); }

QString Oct(const Variant &value) { return radixText(value, 8); }

QString Str(const Variant &value)
{
    if (value.isNull())
        raiseError(94);
    if (value.type() == VarType::String)
        return Str(Variant(numberOf(value)));
    const QString text = CStr(value);
    if (value.type() == VarType::Date || value.type() == VarType::Boolean)
        return text;
    QString out = text;
    if (out.startsWith(QStringLiteral("0.")))
        out.remove(0, 1);
    else if (out.startsWith(QStringLiteral("-0.")))
        out.remove(1, 1);
    return out.startsWith(u'-') ? out : u' ' + out;
}

} // namespace vb
