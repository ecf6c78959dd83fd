// The number and date built-ins: VB's conversions, tests and Format.

#include "engine.h"
#include "library.h"
#include "numbers.h"

#include <runtime/conversions.h>
#include <runtime/dates.h>
#include <runtime/format.h>

namespace script {

namespace {

using Result = std::optional<QString>;

double number(const QString &text)
{
    return vb::CDbl(vb::Variant(text));
}

QString truth(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString fix(const QString &t) { return vb::CStr(vb::Fix(vb::Variant(number(t)))); }
QString intPart(const QString &t) { return vb::CStr(vb::Int(vb::Variant(number(t)))); }
QString abs(const QString &t) { return vb::CStr(vb::Abs(vb::Variant(number(t)))); }
QString sqr(const QString &t) { return scriptNumberText(vb::Sqr(vb::Variant(number(t)))); }
QString isNumeric(const QString &t) { return truth(vb::IsNumeric(vb::Variant(t))); }
QString isDate(const QString &t) { return truth(vb::IsDate(vb::Variant(t))); }
QString year(const QString &t) { return QString::number(vb::Year(vb::CDate(vb::Variant(t)))); }
QString month(const QString &t) { return QString::number(vb::Month(vb::CDate(vb::Variant(t)))); }
QString day(const QString &t) { return QString::number(vb::Day(vb::CDate(vb::Variant(t)))); }

// FORMAT(value, pattern): two arguments only.
Result format(Engine &, const QStringList &a)
{
    if (a.size() != 2)
        return std::nullopt;
    return vb::Format(vb::Variant(a[0]), a[1]);
}

} // namespace

void registerNumberBuiltins(Engine &e)
{
    registerOneText(e, "FIX(", fix);
    registerOneText(e, "INT(", intPart);
    registerOneText(e, "ABS(", abs);
    registerOneText(e, "SQR(", sqr);
    registerOneText(e, "ISNUMERIC(", isNumeric);
    registerOneText(e, "ISDATE(", isDate);
    registerOneText(e, "YEAR(", year);
    registerOneText(e, "MONTH(", month);
    registerOneText(e, "DAY(", day);
    e.registerBuiltin(QStringLiteral("NOW("), ArgForm::None,
                      [](Engine &, const QStringList &) { return Result(vb::dateText(vb::NowSerial())); });
    e.registerBuiltin(QStringLiteral("FORMAT("), ArgForm::List, format);
}

} // namespace script
