#include "mapreplay.h"

#include <array>
#include <cmath>

namespace map {

namespace {

constexpr std::array<long, 11> Palette = {
    0x000000, 0xFF0000, 0x008000, 0x0000FF, 0xFF00FF, 0x808000,
    0x800080, 0x808080, 0x800000, 0x008080, 0x000080,
};

long roundToLong(float value)
{
    return long(std::nearbyint(value));
}

} // namespace

long GetPaletteColor(long i)
{
    const long n = long(Palette.size());
    return Palette[std::size_t(((i % n) + n) % n)];
}

void replayDrawing(const MapDrawing &drawing, MapSurface &surface, double shift, double top,
                   double bottom, ReplayState &state)
{
    double curX = 0, curY = 0;
    long lineColor = 0;
    const std::vector<float> &list = drawing.DrawList;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
        const long op = roundToLong(list[i]);
        const float a = list[i + 1], b = list[i + 2];
        if (op == 3) {
            const long c = roundToLong(a);
            if (b <= 0.1f) {
                lineColor = c;
            } else {
                surface.setTextColor(GetPaletteColor(c));
                surface.setFontBold(!(c < 1 || c == 6));
            }
            continue;
        }
        const double x = a, y = b - shift;
        if (op == 1) {
            curX = x;
            curY = y;
        } else if (op == 2) {
            if (!((curY < top && y < top) || (curY > bottom && y > bottom)))
                surface.drawLine(curX, curY, x, y, GetPaletteColor(lineColor));
            curX = x;
            curY = y;
        } else if (op < 0) {
            const qsizetype t = -op;
            if (y >= top && y <= bottom && t <= drawing.TextList.size())
                surface.drawText(x, y, drawing.TextList[t - 1]);
            if (!state.textSeen)
                surface.setFontSize(8);
            state.textSeen = true;
        } else {
            surface.setDrawWidth(int(std::lround(op / 10.0)));
        }
    }
}

} // namespace map
