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
using Text1 = QString (*)(const QString &);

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
QString now(const QString &) { return vb::dateText(vb::NowSerial()); }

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
    const auto one = [&e](const char *name, Text1 f) {
        e.registerBuiltin(QLatin1String(name), ArgForm::One,
                          [f](Engine &, const QStringList &a) { return Result(f(a.value(0))); });
    };
    one("FIX(", fix);
    one("INT(", intPart);
    one("ABS(", abs);
    one("SQR(", sqr);
    one("ISNUMERIC(", isNumeric);
    one("ISDATE(", isDate);
    one("YEAR(", year);
    one("MONTH(", month);
    one("DAY(", day);
    e.registerBuiltin(QStringLiteral("NOW("), ArgForm::None,
                      [](Engine &, const QStringList &a) { return Result(now(a.value(0))); });
    e.registerBuiltin(QStringLiteral("FORMAT("), ArgForm::List, format);
}

} // namespace script
