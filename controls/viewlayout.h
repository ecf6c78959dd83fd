#pragma once
// Where lines sit on the page: visible-line walking, the lines of a page, and
// the positioning rules of the page repaint, SetStrPos and the vertical
// scroll bar. Pure functions over the line store; rows count from 1.
#include <QList>

namespace controls {

class LineStore;

struct ViewPosition {
    int top = 0;      // iTop: line on row 1
    int current = 0;  // iCur
    int row = 0;      // iCurRow: row of the current line
    friend bool operator==(const ViewPosition &, const ViewPosition &) = default;
};

namespace layout {

// First visible line after `line`; count + 1 when none (also for line < 0).
int nextVisible(const LineStore &lines, int line);
// First visible line before `line`; 0 when none.
int previousVisible(const LineStore &lines, int line);
// Lines drawn on rows 1..page starting at `top` (visible lines only).
QList<int> pageLines(const LineStore &lines, int top, int page);
// Line shown on `row`, or 0.
int lineOnRow(const QList<int> &page, int row);
// Row of `line` on the page, or 0.
int rowOfLine(const QList<int> &page, int line);
// Top pixel of a row (rows below 1 are drawn on row 1).
inline int rowTop(int row, int rowHeight) { return (row < 1 ? 0 : row - 1) * rowHeight; }
// Row under pixel y: y \ row height + 1 (0 and less above the page).
inline int rowAt(int y, int rowHeight) { return y < 0 ? 0 : y / rowHeight + 1; }

// The page repaint: a hidden top moves to the next visible line, the current
// row stays and the current line becomes the line drawn on it.
ViewPosition repaintPosition(const LineStore &lines, ViewPosition pos, int page);

// SetStrPos: `line` current, two visible lines above it on top. The result is
// already repainted. Returns `pos` unchanged for a line outside 1..count.
ViewPosition positionAt(const LineStore &lines, ViewPosition pos, int page, int line);

// As positionAt, but a line near the end leaves no empty rows under the
// last line while lines above the top could fill them.
ViewPosition positionFilled(const LineStore &lines, ViewPosition pos, int page, int line);

// `line` current on `row` (or as near it as the lines above allow); rows
// under the last line stay empty only when no line above the top is left.
ViewPosition positionOnRow(const LineStore &lines, ViewPosition pos, int page, int line, int row);

// The vertical scroll bar moved to `value` (line value + 1 belongs on row 1).
// A one-line move keeps the current line while it stays on the page.
ViewPosition scrolledTo(const LineStore &lines, ViewPosition pos, int page, int value);

} // namespace layout
} // namespace controls
