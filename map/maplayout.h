#pragma once
// The graphical map's layout: the map tree lines become a column of component
// boxes (x 200-4700) with connector lanes to their right (x 5000-11200),
// recorded as a display list in twips (y grows downwards from the drawing's
// top). The window replays the list (mapreplay.h).
//
// Display list records, three numbers each (opcode, a, b):
//   (1, x, y) move        (2, x, y) line to       (3, c, 0) line colour index
//   (3, s, 1) text style  (10*w, x, y) line width (-t, x, y) text t of texts (1-based)
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace map {

struct MapDrawing {
    std::vector<float> DrawList; // three numbers per record
    QStringList TextList;        // TextList[t - 1] is text t
    std::vector<float> BoxY;     // top of each box, then one entry past the last box
    std::vector<int> BoxLine;    // header line of each box, then N + 1
    int nBox = 0;
    float yTotal = 0;
    int nPages = 1;

    int records() const { return int(DrawList.size() / 3); }
};

// Width in twips of a text in the drawing's measuring font.
using TextWidthFn = std::function<double(const QString &)>;

// The kept map lines, line 1 first (`lbxTree` without its leading blank item):
// the title, then the blocks of the components the filter lists (all when the
// filter has fewer than three characters or lists none of the tree's blocks,
// as for a standard module, which has no block of its own).
QStringList LoadTreeLines(const QStringList &treeLines, const QString &sFilter);

// Scroll pages of a drawing yTotal high shown in a picture pictureHeight high:
// the nearest whole number of picture heights, at least 1.
int scrollPages(double yTotal, double pictureHeight);

// Lays out the kept lines: a box for each block the filter lists (each block
// when it lists none). iColor is the lane colour counter, carried from
// one layout to the next; pictureHeight sets the number of scroll pages.
MapDrawing LayoutMap(const QStringList &lines, const QString &sFilter, const QString &pName,
                     const TextWidthFn &textWidth, double pictureHeight, int &iColor);

} // namespace map
