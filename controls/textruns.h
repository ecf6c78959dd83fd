#pragma once
// How a stored line falls apart for drawing: runs between block markers with
// their levels, and what kind each run is (heading, link, keyword, comment,
// icon prefix). Pure text functions; rowpainter.cpp draws the result.
#include "displaymode.h"

#include <QList>
#include <QString>

namespace controls {

struct LevelRun {
    QString text;   // already cut by the horizontal offset
    int level = 0;  // level before the marker that ends the run
};

struct LevelRuns {
    QList<LevelRun> runs;   // drawn runs in front of markers
    QString rest;           // text after the last marker, not yet cut
    int restSkip = 1;       // 1-based start of the rest still to draw
    int finalLevel = 0;
};

// t is the drawn text (a blank in front of the stored text); skip is the
// 1-based position of the first character to draw (horizontal offset + 1).
LevelRuns splitLevelRuns(const QString &t, int level, int skip);

enum class RunType { Plain, Heading, Link, Keyword, Comment, Icon };

struct IconPrefix {
    QString number;            // text between the two Chr(4); "*" = built-in picture
    qsizetype textStart = 0;   // index after the second Chr(4)
};

struct RunKind {
    RunType type = RunType::Plain;
    qsizetype at = 0;          // split index (keyword, comment) or caption start (link)
    bool blankInserted = true; // comments other than the Chr(6) case get a blank at `at`
    IconPrefix icon;
};

RunKind classifyRun(const QString &txt, DisplayMode mode);
// Heading bar text: 40 blanks, the trimmed text after "::", 125 blanks.
QString headingText(const QString &txt);
// The run's text as a comment draws it (blank inserted or Chr(6) blanked).
QString commentText(const QString &txt, const RunKind &kind);

struct TreeItemText {
    QString text;        // indented item text, from position 1
    int nodeIndent = 0;  // blanks of indent for the node box; 0 = no box
};
// t: the rest of the drawn line; stored: the stored text; level: line level.
TreeItemText treeItemText(const QString &t, const QString &stored, int level);
// A tree item's text as the tree shows it, without its indent: no hidden locator
// ("(0!)"), icon or marker.
QString treeShownText(const QString &stored);

struct GridCell {
    QString text;
    int columnTwips = -1;   // column line drawn before this cell; -1 = none
};
// Cells of a grid line; layout is sMode (separator + column positions).
QList<GridCell> gridCells(const QString &t, const QString &layout);

} // namespace controls
