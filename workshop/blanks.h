#pragma once
// VB's Trim family: only the blank (code 32) is removed, never tabs or line ends.
#include <QString>

namespace workshop {

inline QString ltrimBlanks(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

inline QString rtrimBlanks(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

inline QString trimBlanks(const QString &s) { return ltrimBlanks(rtrimBlanks(s)); }

inline const QString &crlf()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

} // namespace workshop
