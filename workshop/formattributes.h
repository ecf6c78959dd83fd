#pragma once
// Reading the attributes of a FORM{ control line: KEY=value pairs after a
// comma or a blank, values running to the next comma outside double quotes
// (or lying between two Chr(6)), with named constants replaced by their text.
#include <QString>

#include <optional>

namespace script {
class VariableStore;
}

namespace workshop {

// GetParamValue: the value of `key` (with its "=") in `text`, or "". A key at
// the very start of the text is not found (callers prepend "," for that).
// With a store, a blank-free value naming a constant becomes its text and one
// naming a DIM variable becomes the variable's value.
QString GetParamValue(const QString &text, const QString &key,
                      const script::VariableStore *store = nullptr);

// The colour rule: 0..15 the QBColor palette, another number a colour value,
// anything else no colour.
std::optional<long> attributeColor(const QString &value);
// LEN=: below 201 a number of characters of 105 twips, else twips; nullopt
// when the value is not a number.
std::optional<double> lenWidth(const QString &value);
// A flag read from its first letter ("T" true).
bool isTrueFlag(const QString &value);
// ENABLED=F / VISIBLE=F.
bool isFalseFlag(const QString &value);
// IsNumeric as the run time has it.
bool isNumber(const QString &value);
// A number as a Single (positions), or a whole number rounded half to even.
double numberOf(const QString &value);
long wholeNumberOf(const QString &value);

} // namespace workshop
