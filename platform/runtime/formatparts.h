#pragma once
// Private pieces of Format shared by its files.
#include <QString>
#include <QStringList>

namespace vb::formatting {

// Splits a pattern at ";" outside quotes and "\" escapes.
QStringList sections(const QString &pattern);

enum class SectionKind { Number, Date, Text };
SectionKind kindOf(const QString &section);

// A number with a user-defined number section (value already signed as the
// section should show it: the caller passes the magnitude for a negative
// section of its own).
QString formatNumber(double value, const QString &section);
// A serial date with a user-defined date section.
QString formatDate(double serial, const QString &section);
// A text with "@", "&", "<", ">" and "!".
QString formatText(const QString &text, const QString &section);

} // namespace vb::formatting
