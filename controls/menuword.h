#pragma once
// The context menu's text work: the word under the pointer, its completion
// from the enclosing With line, and the searches behind Goto Procedure,
// Goto Declaration of, GoTo Label, Go Up and Go Down; the indentation of
// Format Code and Print Code and the Uncomment rule. Pure functions over the
// line store.
#include <QString>

namespace controls {

class LineStore;

namespace menuword {

struct Word {
    QString text;        // "" when no word lies under the pointer
    QString delimiter;   // the character that ended it ("" when none)
};

// The word around stored-text index `at` (markers are delimiters; one full
// stop is passed over going left; in SQL "@" belongs to the word).
Word wordAt(const QString &stored, qsizetype at, bool sql);
// Where the keys open the menu: the stored-text index of the line's first
// word of two or more characters that is not a statement keyword (Dim, Call,
// Private Sub, If, ...), else of its first such word; -1 when the line has
// none before a comment.
qsizetype nameIndex(const QString &stored);
// A word starting with "." takes the object of the nearest With line above
// `current` (down to line 2); "Me." is dropped.
QString completed(const QString &word, const LineStore &lines, int current);
// The part after the first full stop, or the whole word.
QString memberOf(const QString &word);

// Goto Procedure: the object resolved through "As New" and "Set ... =" lines
// up to `current`, then "." and the member.
QString procedureWord(const QString &word, const LineStore &lines, int current);

struct Declaration {
    QString key;   // " " and the upper-cased word (with "()" after an array)
    int line = 0;  // the declaring line above `current`; 0 when none
};
Declaration findDeclaration(const QString &word, const QString &delimiter,
                            const LineStore &lines, int current);

// GoTo Label: the first visible line holding the word and ":"; 0 when none.
int labelLine(const QString &word, const LineStore &lines);
// Go Down / Go Up at menu level `level`; the last line or line 1 when
// nothing further is found.
int blockBoundary(const LineStore &lines, int current, int level, bool down);

// Format Code's indent units: level Mod 11, one less after a leading closing
// marker, one more after an opening one, never below 0.
int indentUnits(const QString &stored, int level);
// Uncomment: the line without its leading apostrophe when what follows it
// begins as code does (a letter, digit, ".", "'", "+", "&", a quote, an
// opening bracket or a directive such as "#If"), or whatever follows it when
// the line continues a commented line (`continuation`); false to leave the
// line alone.
bool uncommented(const QString &plain, QString &out, bool continuation = false);
// Whether a commented line ends in " _", so the next line continues it.
bool continuesComment(const QString &text);

} // namespace menuword
} // namespace controls
