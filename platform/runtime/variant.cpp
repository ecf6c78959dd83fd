#include "variant.h"

#include "conversions.h"
#include "dispatch.h"
#include "vberror.h"

#include <cmath>
#include <limits>

namespace vb {

namespace {

const QDate kOleEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

bool fitsLong(long long value)
{
    return value >= std::numeric_limits<qint32>::min()
        && value <= std::numeric_limits<qint32>::max();
}

bool isNumberType(VarType type)
{
    switch (type) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return true;
    default:
        return false;
    }
}

// Numbers, Booleans, Dates and Empty compare as numbers.
bool comparesAsNumber(VarType type)
{
    return isNumberType(type) || type == VarType::Boolean || type == VarType::Date
        || type == VarType::Empty;
}

bool equalNumberAndText(const Variant &number, const Variant &text)
{
    const auto parsed = parseNumber(text.stringValue());
    return parsed && *parsed == number.numberValue();
}

} // namespace

Variant::Variant(bool value) : m_type(VarType::Boolean), m_number(value ? -1 : 0) {}

Variant::Variant(int value) : m_type(VarType::Long), m_number(value) {}

Variant::Variant(long value) : Variant(static_cast<long long>(value)) {}

Variant::Variant(long long value)
    : m_type(fitsLong(value) ? VarType::Long : VarType::Double), m_number(double(value))
{
}

Variant::Variant(unsigned int value) : Variant(static_cast<long long>(value)) {}

Variant::Variant(unsigned long value)
    : m_type(value <= 2147483647UL ? VarType::Long : VarType::Double), m_number(double(value))
{
}

Variant::Variant(double value) : m_type(VarType::Double), m_number(value) {}

Variant::Variant(const QString &value) : m_type(VarType::String), m_string(value) {}

Variant::Variant(const char *value) : m_type(VarType::String), m_string(QString::fromUtf8(value))
{
}

Variant::Variant(const QDateTime &value) : m_type(VarType::Date), m_number(toOleDate(value)) {}

Variant::Variant(std::shared_ptr<Dispatch> object)
    : m_type(VarType::Object), m_object(std::move(object))
{
}

Variant Variant::null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}

Variant Variant::integer(qint16 value)
{
    Variant v{int(value)};
    v.m_type = VarType::Integer;
    return v;
}

Variant Variant::single(float value)
{
    Variant v{double(value)};
    v.m_type = VarType::Single;
    return v;
}

Variant Variant::currency(double value)
{
    Variant v(Round(value, 4));
    v.m_type = VarType::Currency;
    return v;
}

Variant Variant::date(double oleDate)
{
    Variant v(oleDate);
    v.m_type = VarType::Date;
    return v;
}

Variant Variant::errorValue(int number)
{
    Variant v(number);
    v.m_type = VarType::Error;
    return v;
}

bool Variant::isNumeric() const { return isNumberType(m_type); }

QString Variant::toString() const { return CStr(*this); }

double Variant::toDouble() const { return CDbl(*this); }

qint32 Variant::toLong() const { return CLng(*this); }

bool Variant::toBool() const { return CBool(*this); }

QDateTime Variant::toDateTime() const { return CDate(*this); }

std::shared_ptr<Dispatch> Variant::toObject() const
{
    if (m_type != VarType::Object)
        raiseError(424);
    return m_object;
}

bool operator==(const Variant &a, const Variant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    if (a.type() == VarType::Object || b.type() == VarType::Object)
        return a.type() == b.type() && a.objectValue() == b.objectValue();
    if (a.type() == VarType::Error || b.type() == VarType::Error)
        return a.type() == b.type() && a.numberValue() == b.numberValue();
    const bool aText = a.type() == VarType::String;
    const bool bText = b.type() == VarType::String;
    if (aText && bText)
        return a.stringValue() == b.stringValue();
    if (aText)
        return b.isEmpty() ? a.stringValue().isEmpty() : equalNumberAndText(b, a);
    if (bText)
        return a.isEmpty() ? b.stringValue().isEmpty() : equalNumberAndText(a, b);
    if (comparesAsNumber(a.type()) && comparesAsNumber(b.type()))
        return a.numberValue() == b.numberValue();
    return false;
}

double toOleDate(const QDateTime &value)
{
    const qint64 days = kOleEpoch.daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / kMsPerDay;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromOleDate(double oleDate)
{
    const double whole = std::trunc(oleDate);
    qint64 ms = std::llround(std::fabs(oleDate - whole) * kMsPerDay);
    qint64 days = qint64(whole);
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        days += oleDate < 0 ? -1 : 1;
    }
    return QDateTime(kOleEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace vb
