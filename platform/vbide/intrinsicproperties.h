#pragma once
// The design-time property lists of the intrinsic VB controls (the property browser's
// alphabetical list), each with the default a file leaves out, in the file's syntax.
#include <QString>
#include <utility>
#include <vector>

namespace vbide {

using PropertyDefaults = std::vector<std::pair<QString, QString>>;

// Empty for a class that is not an intrinsic control ("CommandButton", "Form", ...).
// Each class's list is made once and kept; it is in name order (any case).
const PropertyDefaults &intrinsicProperties(const QString &className);

// The name VB writes after a value of an intrinsic control's enumerated property ("Center"
// for a Label's Alignment 2); "" when the property has no name for the value.
QString enumeratedName(const QString &className, const QString &property, int value);

} // namespace vbide
