#pragma once
// Visual Basic and SQL line analyser: turns one source line into code view
// markup (keyword marks and block markers, see markup.h).
//
// Display changes are deliberate: keywords come back in display case
// ("resume next" -> "Resume Next"), a Tab outside literals becomes five
// blanks, patterns ending in a blank emit one even at the end of the line,
// and SQL "END," becomes "End ".
#include "displaymode.h"
#include <QString>
#include <QStringView>

namespace controls {

// State carried from one analysed SQL line to the next.
struct SqlState {
    bool inComment = false;   // a block comment is open
    bool inCase = false;      // a CASE is open
    friend bool operator==(const SqlState &, const SqlState &) = default;
};

struct AnalysedLine {
    QString text;                 // stored text with markup
    bool endsProcedure = false;   // End Sub / End Function / End Property outside comments and literals
};

AnalysedLine analyseVisualBasic(QStringView line);
AnalysedLine analyseSql(QStringView line, SqlState &state);

// The procedure-end test used while colour analysis is off: the line cut
// before its first apostrophe, then before its first double quote.
bool rawLineEndsProcedure(QStringView line);

struct AnalyserSwitches {
    bool noColor = false;    // store raw, no test
    bool yesColor = false;   // store raw, test for a procedure end
};

// The choice of treatment of AddStr: raw, raw with the end test, or analysed
// by the rules of the display mode.
AnalysedLine analyseForStore(QStringView line, AnalyserSwitches switches, DisplayMode mode,
                             SqlState &state);

} // namespace controls
