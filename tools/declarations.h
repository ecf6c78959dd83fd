#pragma once
// The text work of the quick declarations dialog, apart from its window.
#include <QString>
#include <functional>

namespace tools {

// Expands a typed list such as "i,j,strName,x as s" into
// "i As Long,j As Long,strName As String,x as String": short type words after
// " as " become full names, name prefixes (str, txt, int, dbl, bln) and the
// one-letter names I to N give a type. Items are not trimmed; the list stops
// at the first empty item. "" when nothing is declared.
QString BuildDeclarationList(const QString &typed);

// The list as VB's editor lists it once the declaration is entered: in each
// "name as type" item the keyword reads "As", and a built-in type word its own
// case ("x as string" gives "x As String"); other type words stay as typed.
QString withKeywordCase(const QString &list);

// Makes a procedure template's Exit and End statements agree with its header
// kind (Sub or Function), keeping the spelling of "Exit"/"End".
QString MatchExitEndKeywords(const QString &text);

// Reads line n of a module (1-based); throws for a line outside it.
using ModuleLineReader = std::function<QString(int line)>;

// The header line of the procedure holding line `caret`, scanning from it up
// to line `declarationLines` inclusive; 0 when there is none (the caret lies
// in the declarations, or an "End " line comes first).
int findProcedureHeader(const ModuleLineReader &lines, int caret, int declarationLines);

// The first line after a header and its " _" continuation lines.
int lineAfterHeader(const ModuleLineReader &lines, int header);

// A declaration line with more names added: ", " and the list go before a
// trailing comment (outside string quotes), so that the names stay code.
QString appendToDeclaration(const QString &line, const QString &list);

} // namespace tools
