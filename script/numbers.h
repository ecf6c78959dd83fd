#pragma once
// Number tests and texts of the script language (VB's IsNumeric, CDbl and CStr
// of a Double), with a quick path for the plain decimals that scripts pass
// around most.

#include <QString>

#include <optional>

namespace script {

// The value of a text that IsNumeric accepts; nothing otherwise.
std::optional<double> scriptNumber(QStringView text);
inline bool isScriptNumber(QStringView text)
{
    return scriptNumber(text).has_value();
}
// CStr of a Double.
QString scriptNumberText(double value);

} // namespace script
