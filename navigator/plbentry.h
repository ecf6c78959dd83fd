#pragma once
// The procedure list's entry format and the line tests that decide which lines
// of a module are listed. Pure text functions; no window, no IDE.
#include <QString>

namespace navigator {

// Marker before the hidden component position at the end of an entry, and
// the blanks that hide it, put before the marker.
inline const QString PlbTailMarker = QStringLiteral(" +|");
inline constexpr qsizetype PlbTailBlanks = 160;

// title + ":    " + counter ("00#   ") when the title has more than one
// character; the left-trimmed line; PlbTailBlanks blanks, " +|" and the position when
// the position is above 0. The whole entry is left-trimmed once more.
QString makePlbEntry(const QString &line, const QString &title, long counter, long entryComponent);

// The number after the last of at most two " +|" markers (up to a project
// part); 0 when there is none or the tail is no number.
long plbEntryNumber(const QString &entry);

// An entry of one of several projects names its project after the position: a
// Tab and the project's name. "" for a project without a name.
QString plbProjectTail(const QString &project);
// The project an entry's tail names; "" when it names none.
QString plbEntryProject(const QString &entry);

// Header tests on an upper-cased line: a Sub with "(" whose name has no "_"
// before it (plain) or has one (event).
bool IsPlainSubLine(const QString &s);
bool IsEventSubLine(const QString &s);

enum class ProcKindOption { All, Subs, Functions, Properties, Events };
enum class VisibilityOption { All, Public, Private, Static };

struct ProcFilter {
    ProcKindOption kind = ProcKindOption::All;
    QString visibilityKeyword; // "" = no visibility test, header test instead
    QString nameFilter;        // upper-cased; "" = none
};

// "PRIVATE ", "STATIC ", "PUBLIC " or "" (All, or any name filter).
QString visibilityKeyword(VisibilityOption visibility, const QString &nameFilter);

// Whether a raw module line is listed under the filter.
bool isListedLine(const QString &rawLine, const ProcFilter &filter);

// The key of a procedure table's name index (ProcTable::nameKey), with plain
// ASCII names upper-cased without the Unicode tables.
QString procedureKey(const QString &name, int kind);

// Only blanks before the line's first "'".
bool IsCommentLine(const QString &line);
// Cuts line before its first "'"; then whether word occurs (case-sensitive).
bool IsWordInLine(QString &line, const QString &word);

} // namespace navigator
