#include "displaymode.h"

namespace controls {

namespace {
struct ModeRow {
    const char *name;
    DisplayMode mode;
    bool keepsText;
    bool tree;
};
constexpr ModeRow modeRows[] = {
    {"SQL", DisplayMode::Sql, true, false},
    {"VB", DisplayMode::VisualBasic, true, false},
    {"TEXT", DisplayMode::Text, false, false},
    {"TREE", DisplayMode::Plain, true, true},
};
} // namespace

ViewMode viewModeFor(const QString &text)
{
    const QString key = text.toUpper();
    for (const ModeRow &row : modeRows) {
        if (key == QLatin1String(row.name))
            return {row.mode, row.keepsText ? text : QString(), row.tree};
    }
    return {DisplayMode::Grid, text, false};
}

bool keepsTreeOnClear(const ViewMode &mode)
{
    return mode.layout.toUpper() == QLatin1String("TREE");
}

} // namespace controls
