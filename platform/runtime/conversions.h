#pragma once
// VB's conversion functions, with VB's rules rather than the locale's:
// numbers are written and read with "." as the decimal separator and no
// thousands separators; CStr of a Double gives up to 15 significant digits
// (7 for a Single) and switches to "1E+15" / "1E-05" outside 1E-04..1E+15.
// CLng/CInt round half to even and raise 6 (Overflow) out of range; a text
// that is not a number raises 13 (Type mismatch); Null raises 94.
// IsNumeric accepts blanks around, a sign, a decimal point, an exponent
// (E or D) and "&H"/"&O" numbers; "1,000" is not a number.
#include <runtime/variant.h>

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

namespace vb {

QString CStr(const Variant &value);
qint32 CLng(const Variant &value);
qint16 CInt(const Variant &value);
double CDbl(const Variant &value);
float CSng(const Variant &value);
double CCur(const Variant &value);      // rounded half to even to 4 decimals
bool CBool(const Variant &value);
QDateTime CDate(const Variant &value);  // raises 13 for a text that is no date
double CDateSerial(const Variant &value);   // CDate as VB's serial number

// A whole number of at most nine digits with an optional leading "-" and
// nothing else (no blanks): read without the locale machinery; nullopt otherwise.
std::optional<int> shortWholeNumber(QStringView text);

// The leading number of a text; blanks, tabs and line feeds anywhere are
// skipped; "" or no number gives 0. "&H"/"&O" read hexadecimal/octal.
double Val(const QString &text);

bool IsNumeric(const Variant &value);
bool IsDate(const Variant &value);
bool IsEmpty(const Variant &value);
bool IsNull(const Variant &value);
bool IsObject(const Variant &value);

// Fix truncates towards 0, Int rounds down; both keep the value's type.
Variant Fix(const Variant &value);
Variant Int(const Variant &value);
Variant Abs(const Variant &value);
double Sqr(const Variant &value);       // raises 5 for a negative number
// Round half to even at a number of decimals (VB's Round).
double Round(double value, int decimals = 0);

QString Hex(const Variant &value);
QString Oct(const Variant &value);
// Str: like CStr for numbers, with a leading blank for positive ones.
QString Str(const Variant &value);

// VB's reading of a whole text as a number (IsNumeric's rules); nullopt when
// the text is not a number.
std::optional<double> parseNumber(QStringView text);

// VB's writing of a double with a number of significant digits.
QString numberText(double value, int significantDigits = 15);

} // namespace vb
