#pragma once
// Text preparation of script code: comment and blank removal, "=" blanks,
// argument splitting and the two-digit record fields.

#include <QString>

namespace script {

// Operator characters of the normaliser and the translator.
inline constexpr QStringView kOperatorChars = u"+-<>*/\\()|:& =";

bool isOperatorChar(QChar c);

struct NormalizeResult {
    QString text;            // the prepared text, ending with ":" (unless shorter than 3)
    bool unclosedBlock = false; // "=[[" without "]]"
};

// NormalizeScriptText: strips "'" comments (up to the next TAB or the end of the
// text), removes blanks next to operators, keeps quoted strings and text blocks.
// `code` is changed in place (without the final ":").
NormalizeResult normalizeScriptText(QString &code);

// NormalizeEquals: removes every blank next to "=" (quoted values too).
QString normalizeEquals(QString &text);

// SplitStatementArgs: the next argument of `rest`, split at ":" (any depth), a
// ")" below depth 0, "," at depth 0, and "&"/"+" at depth 0 when asked.
QString splitStatementArgs(QString &rest, bool splitAmpPlus);

// FormatTwoDigits: 7 -> "07", -1 -> "-1", 123 -> "123".
QString formatTwoDigits(long long n);

// Trims blanks (code 32) only, as VB's Trim does.
QString trimBlanks(QStringView s);

// Upper case; the text itself (shared, no copy) when it has no lower case.
QString upperCased(const QString &s);
// Upper case of a part of a text, in one new string.
QString upperCased(QStringView s);

// Case-insensitive "text starts with word" (word in ASCII), the same as
// QString::startsWith(word, Qt::CaseInsensitive); ASCII text is compared
// without Qt's case folding.
bool startsWithNoCase(QStringView text, QLatin1String word);

// One of the evaluator's operator characters "+-<>*/\=&, ".
inline bool isEvalOperator(QChar c)
{
    switch (c.unicode()) {
    case '+': case '-': case '<': case '>': case '*': case '/': case '\\': case '=': case '&': case ',': case ' ':
        return true;
    default:
        return false;
    }
}

// An "&" that begins a hexadecimal or octal literal ("&H1F", "&O17"): at the
// start, or after "(" or an operator character, and followed by H or O and
// a digit of that base. Such an "&" is no operator.
inline bool startsRadixLiteral(QStringView s, qsizetype i)
{
    if (i < 0 || i + 2 >= s.size() || s[i] != u'&')
        return false;
    if (i > 0 && s[i - 1] != u'(' && !isEvalOperator(s[i - 1]))
        return false;
    const char16_t kind = s[i + 1].unicode() | 0x20;
    const char16_t d = s[i + 2].unicode();
    if (kind == u'h')
        return (d >= u'0' && d <= u'9') || ((d | 0x20) >= u'a' && (d | 0x20) <= u'f');
    return kind == u'o' && d >= u'0' && d <= u'7';
}

// An operator character at i that is not the start of such a literal.
inline bool isOperatorAt(QStringView s, qsizetype i)
{
    return isEvalOperator(s[i]) && !startsRadixLiteral(s, i);
}

} // namespace script
