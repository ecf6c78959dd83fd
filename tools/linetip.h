#pragma once
// Lists that cut long lines (a property value, a handler header wider than the list) show the
// whole line under the mouse as their tool tip.
#include <QString>

namespace forms {
class ListBox;
}

namespace tools {

// The tool tip for a line: broken into lines a screen can show, and cut with a note when it
// is longer than a tool tip can sensibly hold.
QString lineTip(const QString &line);

// Makes the list's tool tip the whole line at the mouse position (twips, client
// coordinates); no tool tip away from the lines. For the list's MouseMove event.
void tipLineAt(forms::ListBox &list, double x, double y);

} // namespace tools
