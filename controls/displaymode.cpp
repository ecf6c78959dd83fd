#include "displaymode.h"
#include <runtime/strings.h>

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
    const QString key = vb::UCase(text);
    for (const ModeRow &row : modeRows) {
        if (key == QLatin1String(row.name))
            return {row.mode, row.keepsText ? text : QString(), row.tree};
    }
    return {DisplayMode::Grid, text, false};
}

bool keepsTreeOnClear(const ViewMode &mode)
{
    return vb::UCase(mode.layout) == QLatin1String("TREE");
}

} // namespace controls
