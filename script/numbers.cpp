#include "numbers.h"

#include <runtime/conversions.h>

#include <cmath>

namespace script {

namespace {

// [-]digits[.digits], at most 15 digits: exact in a double, read directly.
std::optional<double> plainDecimal(QStringView t)
{
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == u'-';
    if (negative)
        ++i;
    qint64 whole = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            whole = whole * 10 + (c - u'0');
            if (++digits > 15)
                return std::nullopt;
            if (point)
                ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || (point && fraction == 0))
        return std::nullopt;
    double v = double(whole);
    if (fraction > 0)
        v /= std::pow(10.0, fraction);
    return negative ? -v : v;
}

} // namespace

std::optional<double> scriptNumberSlow(QStringView text)
{
    if (const auto quick = plainDecimal(text))
        return quick;
    // A name (a letter, "_" or "$" first) is never a number.
    if (!text.isEmpty() && (text[0].isLetter() || text[0] == u'_' || text[0] == u'$'))
        return std::nullopt;
    return vb::parseNumber(text);
}

QString scriptNumberText(double value)
{
    return vb::numberText(value, 15); // CStr of a Double
}

} // namespace script
