#pragma once
// Number tests and texts of the script language (VB's IsNumeric, CDbl and CStr
// of a Double), with a quick path for the plain decimals that scripts pass
// around most.

#include <QString>

#include <optional>

namespace script {

// Texts other than a short run of digits.
std::optional<double> scriptNumberSlow(QStringView text);

// The value of a text that IsNumeric accepts; nothing otherwise.
inline std::optional<double> scriptNumber(QStringView text)
{
    // Up to nine digits (the common case) read here; all else as VB reads it.
    const qsizetype n = text.size();
    if (n == 0 || n > 9)
        return scriptNumberSlow(text);
    qint64 whole = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return scriptNumberSlow(text);
        whole = whole * 10 + (c - u'0');
    }
    return double(whole);
}
inline bool isScriptNumber(QStringView text)
{
    return scriptNumber(text).has_value();
}
// CStr of a Double.
QString scriptNumberText(double value);

} // namespace script
