#pragma once
// The lines of a multi-line text box. The editor holds one block per line and
// breaks a line at CR LF, at a lone CR or LF and at a few Unicode separators;
// VB's text keeps each of those as it was. So the text given to a box is
// split into lines that remember the sequence each one ended with, and the
// box's text is put back together from the blocks: a line the editor still
// knows (tagged with its index when the text was set) ends as it was given, a
// line the user added ends with CR LF. Characters inside a line (U+00A0, a
// control character) are given back as they stand.
#include <QList>
#include <QString>
#include <QStringList>

namespace forms {

struct GivenLines {
    QString text;       // as given
    QStringList lines;  // the editor's blocks: `text` split at its line ends
    QStringList ends;   // ends[i] ended lines[i]; one fewer than the lines
    friend bool operator==(const GivenLines &, const GivenLines &) = default;
};

GivenLines givenLines(const QString &text);

// A block of the editor as it is now: its text and the index of the given
// line it was set from (-1 for a block the user made).
struct EditorBlock {
    QString text;
    int tag = -1;
};

// The end each block but the last is given back with. While the blocks hold
// the given lines unchanged, the given ends; else a block still tagged with a
// given line ends as that line did (one block per tag), any other with CR LF.
QStringList blockEnds(const GivenLines &given, const QList<EditorBlock> &blocks);

// A block's text in VB's terms: a line break the user typed inside a block
// (Shift+Enter gives U+2028) is CR LF.
QString vbBlockText(const QString &blockText);

} // namespace forms
