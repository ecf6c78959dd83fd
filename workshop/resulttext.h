#pragma once
// Text rules of the text result dialog (frmResult), apart from its widgets.
// Positions are those of the raw text, where a line break is CR LF (two
// characters), as the dialog's text box counts them.
#include <QList>
#include <QString>
#include <optional>

namespace workshop {

// The caret to select for start line nStr: the 0-based position of the last
// character of line nStr - 1 (0 or less: nothing to select). `bigFont` tells
// whether the text has that many lines (the dialog then uses 12-point type).
struct StartSelection {
    int selStart = 0;
    bool bigFont = false;
};
StartSelection startSelection(const QString &text, int nStr);

// One entry of the search hit list: the hit's line and where it starts
// (1-based; the dialog uses it as a 0-based caret, so the selection begins
// at the line's second character).
struct SearchHit {
    QString text;
    int lineStart = 1;
    friend bool operator==(const SearchHit &, const SearchHit &) = default;
};
// Lines holding `word` (any case), each listed once. A hit on a last line
// without CR LF lists the line from its start through the 10 characters
// that begin at the hit.
QList<SearchHit> searchLines(const QString &text, const QString &word);

// The target of a link line "<HREF=target>" (any case), or nothing.
std::optional<QString> hrefTarget(const QString &line);

} // namespace workshop
