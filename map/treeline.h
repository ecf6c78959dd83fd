#pragma once
// A line for the map's tree view (ucListBox.AddTreeItem) and the sorted
// working list the map builds its trees in.
#include <QString>
#include <vector>

namespace map {

// Marker characters of the code view: Chr(3) opens a tree locator, Chr(2) ends it.
inline const QChar LocatorOpen = QChar(3);
inline const QChar LocatorClose = QChar(2);

// Tree level codes of AddTreeItem: 33 is the top level.
constexpr int RootLevel = 33;

struct TreeLine {
    QString text;
    int level = RootLevel;
    bool hidden = false;
    friend bool operator==(const TreeLine &, const TreeLine &) = default;
};
using TreeLines = std::vector<TreeLine>;

// A working-list line with its item data.
struct WorkItem {
    QString text;
    long data = 0;
    friend bool operator==(const WorkItem &, const WorkItem &) = default;
};
using WorkList = std::vector<WorkItem>;

// Sorts as the platform's sorted list box does (case-insensitive; blank, then
// punctuation, digits, letters); equal keys keep their order.
void sortWorkList(WorkList &list);

} // namespace map
