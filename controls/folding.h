#pragma once
// Folding: hiding runs of lines and marking the visible line before each run
// as its head. Pure functions over the line store's attribute words; the
// flags are set with Or, so repeated folds never carry into other bits.
//
// The running level of a line starts at its stored level and follows its
// block markers left to right; a closing marker directly followed by an
// opening one (Else, End If's tail), or the other way round, counts for
// nothing. A line leaves a block of level L when its stored level, or its
// running level after any marker, is below L.
#include <QString>
#include <QStringView>
#include <functional>

namespace controls {

class LineStore;

namespace folding {

// Lowest running level a line reaches (its stored level when it has no markers).
int lowestRunningLevel(int level, QStringView stored);
bool leavesBlock(const LineStore &lines, int line, int level);

// The walk from a line's start to the pointer: markers and keyword marks
// are dropped, each other character is measured (width of the text so far
// plus the text's origin) until the width reaches x.
struct PointerSpot {
    int level = 0;          // the line's level plus the markers passed
    qsizetype index = -1;   // stored-text index of the character under the pointer
    bool pastEnd = true;    // the pointer lies right of the text
};
using WidthOf = std::function<double(const QString &)>;
PointerSpot pointerSpot(const QString &stored, int level, const WidthOf &width, double origin,
                        double x);
// An X (the character's middle) at which pointerSpot finds stored-text index
// `index`; origin when the index is a marker's or outside the text.
double pointerX(const QString &stored, qsizetype index, const WidthOf &width, double origin);

// The block collapse of "Collapse here": the block of level L around
// `current` (which opens it when the line itself opens level L) is hidden
// from its head to the line before its end. False when nothing folded.
bool collapseBlock(LineStore &lines, int current, int level);
// "Collapse on color level": every line inside blocks of level L or deeper.
void collapseFromLevel(LineStore &lines, int level);
// "Logical Collapse": lines inside blocks that carry no keyword.
void collapseLogical(LineStore &lines);
// "Collapse selected lines": marked lines (never the first or last) hidden.
void collapseSelected(LineStore &lines);
// "Full Collapse RESET": every line shown, no marks.
void reset(LineStore &lines);
// Whether "Expand" is offered on `current`.
bool canExpand(const LineStore &lines, int current);
// "Expand": shows the run after `current`; false when nothing changed.
bool expand(LineStore &lines, int current);

// Tree node toggle: opening shows the direct children of `node`, closing
// hides its whole subtree. False when `node` has no children.
bool toggleNode(LineStore &lines, int node);
// Whether `node` has children, and whether they are shown.
bool hasChildren(const LineStore &lines, int node);
bool isOpenNode(const LineStore &lines, int node);
// The nearest line above `line` of a lower level; 0 for a top line.
int parentNode(const LineStore &lines, int line);

} // namespace folding
} // namespace controls
