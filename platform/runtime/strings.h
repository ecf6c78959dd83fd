#pragma once
// VB's string functions on QString (UTF-16 units, 1-based positions).
// Invalid arguments (a start below 1, a negative length) raise 5 as VB does;
// positions past the end are safe.
#include <QChar>
#include <QString>
#include <QStringList>

namespace vb {

enum class Compare { Binary = 0, Text = 1 };

int Len(const QString &s);
QString Left(const QString &s, int length);
QString Right(const QString &s, int length);
QString Mid(const QString &s, int start);
QString Mid(const QString &s, int start, int length);

// Position of s2 in s1 from start (1-based), 0 when absent. An empty s2 gives
// start; a start beyond Len(s1) gives 0.
int InStr(int start, const QString &s1, const QString &s2, Compare compare = Compare::Binary);
int InStr(const QString &s1, const QString &s2);
// Last position of s2 in s1 ending at or before start (-1: the end).
int InStrRev(const QString &s1, const QString &s2, int start = -1,
             Compare compare = Compare::Binary);
// -1, 0 or 1.
int StrComp(const QString &s1, const QString &s2, Compare compare = Compare::Binary);

// Character by character, so the length never changes ("ß" stays "ß"); a
// surrogate pair is mapped as one letter. Use these wherever text is
// upper-cased to search or compare, never QString::toUpper.
QString UCase(const QString &s);
QString LCase(const QString &s);
// Blanks (U+0020) only, as VB.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);

// VB's Replace: the result starts at position start of s.
QString Replace(const QString &s, const QString &find, const QString &with, int start = 1,
                int count = -1, Compare compare = Compare::Binary);
QString Space(int count);
QString String(int count, QChar ch);
QString String(int count, const QString &firstCharOf);
QString StrReverse(const QString &s);

// Windows-1252 code of the first character (63 "?" outside 1252); raises 5 for "".
int Asc(const QString &s);
int AscW(const QString &s);
// The 1252 character of a code 0..255; raises 5 outside.
QString Chr(int code);
QString ChrW(int code);

// An empty text gives an empty list; an empty delimiter the whole text.
QStringList Split(const QString &s, const QString &delimiter = QStringLiteral(" "),
                  int limit = -1, Compare compare = Compare::Binary);
QString Join(const QStringList &parts, const QString &delimiter = QStringLiteral(" "));

// VB's Like: * ? # [list] [!list] with ranges; Like compares binary,
// LikeText ignores case. A malformed pattern raises 93.
bool Like(const QString &s, const QString &pattern);
bool LikeText(const QString &s, const QString &pattern);

} // namespace vb
