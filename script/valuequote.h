#pragma once
// How texts stand inside an expression: script literals ("a""b" is a"b) and
// the values the evaluator writes back between value quotes (Chr(4)). A value
// may hold any character, the value quote too: inside the quotes a value
// quote is written as Chr(5) "q" and Chr(5) itself as Chr(5) "e", so that the
// quoted text holds no value quote of its own and is always read whole.

#include "records.h"

#include <QString>

namespace script {

inline constexpr QChar kValueEscape = QChar(5);

// The value between value quotes, escaped as above.
QString valueQuoted(const QString &value);
// The value a quoted text stands for; `inner` is the text between the quotes.
QString valueOfQuoted(QStringView inner);
// The text a script literal stands for; `inner` is the text between its
// double quotes, in which each pair of double quotes is one.
QString literalText(QStringView inner);
// `text` (a call's argument text) with each value quoted by Chr(4) written as
// a script literal, for code that reads it again.
QString valueQuotesAsLiterals(const QString &text);

} // namespace script
