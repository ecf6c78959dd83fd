#pragma once
// Colours of the code view: VB colour values (red in the lowest byte), the
// sixteen-colour table and the level colour table.
#include <QColor>
#include <array>

namespace controls {

QColor fromVbColor(long value);      // system colours &H800000xx follow the palette
long toVbColor(const QColor &color);
QColor qbColor(int index);

// nColors: index = level Mod 11, a negative remainder raised by 11.
struct LevelColors {
    std::array<QColor, 11> table;
    LevelColors();
    QColor forLevel(int level) const;
};

namespace viewcolor {
inline constexpr long Gutter = 0x80000016;       // three-dimensional light edge
inline constexpr long ButtonFace = 0x8000000F;   // default BackColor
inline constexpr long Selection = 0xDCFFA0;      // RGB(160,255,220)
inline constexpr long Unfocused = 0xE6FFD2;      // RGB(210,255,230)
inline constexpr long UnfocusedFrame = 0xFF00;
inline constexpr long None = 0xFFFFFF;           // a row that is not current
} // namespace viewcolor

} // namespace controls
