#pragma once
// Keyword tables of the line analyser (private to analyser.cpp).
#include <cstdint>

namespace controls::analyser {

enum class Effect : std::uint8_t {
    None,
    OneLineIf,      // a Then was seen
    EndProcedure,   // End Sub/Function/Property: the "E" is copied, the scan goes on
    SqlCaseOn,
    SqlCaseOff,
};

enum class Guard : std::uint8_t {
    None,
    NoOpenBefore,   // "OPEN " must not occur at or before the keyword
    SqlCaseSet,
    SqlCaseClear,
};

struct KeywordRow {
    char16_t first;
    const char16_t *pattern;   // compared with the upper-cased line
    const char16_t *next;      // characters allowed after the pattern; nullptr = any
    Guard guard;
    bool stopsGroup;           // pattern matched, rest failed: copy the character, try no more rows
    int consumed;              // source characters replaced
    const char16_t *emitted;   // nullptr = copy the first character as an ordinary one
    Effect effect;
    bool resetsPrevious;       // the previous character becomes a blank (SQL)
};

#define KW u"\2"
#define OPN u"/+\\"
#define CLS u"/-\\"

// Visual Basic keywords, tried top to bottom within a first letter.
inline constexpr KeywordRow vbRows[] = {
    {u'E', u"END IF", nullptr, Guard::None, false, 6, CLS KW u"End If" CLS OPN, Effect::None, false},
    {u'E', u"END WITH", nullptr, Guard::None, false, 8, CLS KW u"End With" CLS OPN, Effect::None, false},
    {u'E', u"END SELECT", nullptr, Guard::None, false, 10, CLS KW u"End Select" CLS OPN, Effect::None, false},
    {u'E', u"END SUB", nullptr, Guard::None, true, 0, nullptr, Effect::EndProcedure, false},
    {u'E', u"END FUNCT", nullptr, Guard::None, true, 0, nullptr, Effect::EndProcedure, false},
    {u'E', u"END PROPE", nullptr, Guard::None, true, 0, nullptr, Effect::EndProcedure, false},
    {u'E', u"END ", nullptr, Guard::None, true, 0, nullptr, Effect::None, false},
    {u'E', u"ELSEIF", u" :'", Guard::None, true, 6, CLS KW u"ElseIf" OPN, Effect::None, false},
    {u'E', u"ELSE", u" :'", Guard::None, false, 4, CLS KW u"Else" OPN, Effect::None, false},
    {u'E', u"EXIT FOR", nullptr, Guard::None, false, 8, u"Exit For", Effect::None, false},
    {u'E', u"EXIT DO", nullptr, Guard::None, false, 7, u"Exit Do", Effect::None, false},
    {u'E', u"EXIT WHILE", nullptr, Guard::None, false, 10, u"Exit While", Effect::None, false},
    {u'I', u"IF", u" (", Guard::None, false, 2, KW u"If" OPN, Effect::None, false},
    {u'I', u"IN ", nullptr, Guard::None, false, 3, CLS KW u"In" OPN u" ", Effect::None, false},
    {u'T', u"THEN", u" '", Guard::None, false, 4, CLS KW u"Then" OPN, Effect::OneLineIf, false},
    {u'T', u"TO ", nullptr, Guard::None, false, 3, CLS KW u"To" OPN u" ", Effect::None, false},
    {u'F', u"FOR EACH ", nullptr, Guard::None, false, 9, KW u"For Each" OPN u" ", Effect::None, false},
    {u'F', u"FOR ", nullptr, Guard::NoOpenBefore, false, 4, KW u"For" OPN u" ", Effect::None, false},
    {u'W', u"WITH ", nullptr, Guard::None, false, 5, KW u"With" OPN u" ", Effect::None, false},
    {u'W', u"WHILE ", nullptr, Guard::None, false, 6, KW u"While" OPN u" ", Effect::None, false},
    {u'W', u"WEND", u" ':", Guard::None, false, 4, CLS KW u"Wend" CLS OPN, Effect::None, false},
    {u'R', u"RESUME N", nullptr, Guard::None, false, 8, u"Resume N", Effect::None, false},
    {u'N', u"NEXT ", nullptr, Guard::None, false, 5, CLS KW u"Next" CLS OPN u" ", Effect::None, false},
    {u'<', u"<%", nullptr, Guard::None, false, 2, KW u"<%" CLS OPN, Effect::None, false},
    {u'%', u"%>", nullptr, Guard::None, false, 2, KW u"%>" CLS OPN, Effect::None, false},
    {u'S', u"SELECT CASE ", nullptr, Guard::None, false, 12, KW u"Select Case" OPN u" ", Effect::None, false},
    {u'S', u"STEP", u" '", Guard::None, false, 4, CLS KW u"Step" OPN, Effect::None, false},
    {u'C', u"CASE ELSE ", nullptr, Guard::None, false, 10, CLS KW u"Case Else" OPN u" ", Effect::None, false},
    {u'C', u"CASE ", nullptr, Guard::None, false, 5, CLS KW u"Case" OPN u" ", Effect::None, false},
    {u'D', u"DO WHILE", nullptr, Guard::None, false, 8, KW u"Do While" OPN, Effect::None, false},
    {u'D', u"DO UNTIL", nullptr, Guard::None, false, 8, KW u"Do Until" OPN, Effect::None, false},
    {u'D', u"DO ", nullptr, Guard::None, false, 3, KW u"Do" OPN u" ", Effect::None, false},
    {u'L', u"LOOP WHILE", nullptr, Guard::None, false, 10, CLS KW u"Loop While" CLS OPN, Effect::None, false},
    {u'L', u"LOOP UNTIL", nullptr, Guard::None, false, 10, CLS KW u"Loop Until" CLS OPN, Effect::None, false},
    {u'L', u"LOOP ", nullptr, Guard::None, false, 5, CLS KW u"Loop" CLS OPN u" ", Effect::None, false},
};

// SQL keywords; "(" and ")" are handled before the table.
inline constexpr KeywordRow sqlRows[] = {
    {u'S', u"SELECT ", nullptr, Guard::None, false, 7, KW u"Select" CLS OPN u" ", Effect::None, true},
    {u'S', u"SET ", nullptr, Guard::None, false, 4, KW u"Set" CLS OPN u" ", Effect::None, false},
    {u'C', u"CURSOR ", nullptr, Guard::None, false, 7, KW u"Cursor" CLS OPN u" ", Effect::None, false},
    {u'C', u"COMMIT ", nullptr, Guard::None, false, 7, KW u"Commit" CLS OPN u" ", Effect::None, true},
    {u'C', u"CLOSE ", nullptr, Guard::None, false, 6, KW u"Close" CLS OPN u" ", Effect::None, false},
    {u'C', u"CASE ", nullptr, Guard::None, false, 5, KW u"Case" OPN u" ", Effect::SqlCaseOn, false},
    {u'E', u"END", u" ,", Guard::None, false, 4, CLS KW u"End" CLS OPN u" ", Effect::SqlCaseOff, true},
    {u'E', u"ELSE ", nullptr, Guard::SqlCaseSet, false, 5, CLS KW u"Else" OPN u" ", Effect::None, true},
    {u'E', u"ELSE ", nullptr, Guard::SqlCaseClear, false, 5, KW u"Else" CLS OPN u" ", Effect::None, true},
    {u'E', u"EXECUTE ", nullptr, Guard::None, false, 8, KW u"Execute" CLS OPN u" ", Effect::None, false},
    {u'E', u"EXEC ", nullptr, Guard::None, false, 5, KW u"Exec" CLS OPN u" ", Effect::None, false},
    {u'D', u"DECLARE ", nullptr, Guard::None, false, 8, KW u"Declare" CLS OPN u" ", Effect::None, false},
    {u'D', u"DEALLOCATE", nullptr, Guard::None, false, 10, KW u"Deallocate" CLS OPN, Effect::None, false},
    {u'D', u"DELETE ", nullptr, Guard::None, false, 7, KW u"Delete" CLS OPN u" ", Effect::None, false},
    {u'F', u"FROM ", nullptr, Guard::None, false, 5, KW u"From" CLS OPN u" ", Effect::None, false},
    {u'F', u"FETCH ", nullptr, Guard::None, false, 6, KW u"Fetch" CLS OPN u" ", Effect::None, false},
    {u'W', u"WHERE ", nullptr, Guard::None, false, 6, KW u"Where" CLS OPN u" ", Effect::None, false},
    {u'W', u"WHILE ", nullptr, Guard::None, false, 6, KW u"While" CLS OPN u" ", Effect::None, false},
    {u'W', u"WHEN ", nullptr, Guard::None, false, 5, CLS KW u"When" OPN u" ", Effect::None, false},
    {u'O', u"OPEN ", nullptr, Guard::None, false, 5, KW u"Open" CLS OPN u" ", Effect::None, false},
    {u'O', u"ORDER BY", nullptr, Guard::None, false, 8, KW u"Order By" CLS OPN, Effect::None, false},
    {u'U', u"UPDATE ", nullptr, Guard::None, false, 7, KW u"Update" CLS OPN u" ", Effect::None, false},
    {u'U', u"UNION ", nullptr, Guard::None, false, 6, KW u"Union" CLS OPN u" ", Effect::None, false},
    {u'B', u"BEGIN TRAN ", nullptr, Guard::None, false, 10, KW u"Begin Tran" CLS OPN u" ", Effect::None, false},
    {u'B', u"BEGIN TRANSACTION", nullptr, Guard::None, false, 17, KW u"Begin Transaction" CLS OPN u" ", Effect::None, false},
    {u'B', u"BEGIN ", nullptr, Guard::None, false, 6, KW u"Begin" OPN u" ", Effect::None, false},
    {u'V', u"VALUES", nullptr, Guard::None, false, 6, KW u"Values" CLS OPN, Effect::None, false},
    {u'G', u"GOTO ", nullptr, Guard::None, false, 5, KW u"GoTo" CLS OPN u" ", Effect::None, false},
    {u'G', u"GROUP BY", nullptr, Guard::None, false, 8, KW u"Group By" CLS OPN, Effect::None, false},
    {u'R', u"RETURN", nullptr, Guard::None, false, 6, KW u"Return" CLS OPN, Effect::None, false},
    {u'R', u"ROLLBACK ", nullptr, Guard::None, false, 9, KW u"Rollback" CLS OPN u" ", Effect::None, true},
    {u'T', u"THEN ", nullptr, Guard::None, false, 5, CLS KW u"Then" OPN u" ", Effect::None, false},
    {u'T', u"TRANS ", nullptr, Guard::None, false, 6, KW u"Trans" CLS OPN u" ", Effect::None, false},
    {u'T', u"TRANSACTION ", nullptr, Guard::None, false, 12, KW u"Transaction" CLS OPN u" ", Effect::None, false},
    {u'I', u"IS ", nullptr, Guard::None, false, 3, KW u"Is" CLS OPN u" ", Effect::None, true},
    {u'I', u"INSERT ", nullptr, Guard::None, false, 7, KW u"Insert" CLS OPN u" ", Effect::None, true},
    {u'I', u"IF", u" (", Guard::None, false, 2, KW u"If" CLS OPN, Effect::SqlCaseOff, false},
    {u'I', u"INTO ", nullptr, Guard::None, false, 5, KW u"Into" CLS OPN u" ", Effect::None, false},
};

#undef KW
#undef OPN
#undef CLS

} // namespace controls::analyser
