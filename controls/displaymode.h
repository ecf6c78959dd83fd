#pragma once
// Display modes of the code view, chosen by the text given to sGrid.
#include <QString>

namespace controls {

// Values are the control's iMode numbers.
enum class DisplayMode { Plain = 0, VisualBasic = 1, Grid = 2, Sql = 3, Text = 4 };

struct ViewMode {
    DisplayMode mode = DisplayMode::Plain;
    QString layout;   // sMode: the text last given to sGrid ("" after "TEXT")
    bool tree = false;
    friend bool operator==(const ViewMode &, const ViewMode &) = default;
};

// "SQL", "VB", "TEXT", "TREE" (any case); anything else is a grid layout.
ViewMode viewModeFor(const QString &text);

// Whether Clear keeps tree mode: only when the layout text is "TREE".
bool keepsTreeOnClear(const ViewMode &mode);

} // namespace controls
