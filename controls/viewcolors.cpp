#include "viewcolors.h"

#include <runtime/colors.h>

namespace controls {

QColor fromVbColor(long value)
{
    return vb::toQColor(value);
}

long toVbColor(const QColor &color)
{
    return vb::fromQColor(color);
}

QColor qbColor(int index)
{
    return vb::toQColor(vb::QBColor(index & 15));
}

LevelColors::LevelColors()
    : table{fromVbColor(0), fromVbColor(0xFF0000), qbColor(2), fromVbColor(0xFF),
            fromVbColor(0xFF00FF), qbColor(3), qbColor(5), qbColor(8),
            qbColor(1), qbColor(6), qbColor(4)}
{
}

QColor LevelColors::forLevel(int level) const
{
    int index = level % 11;
    if (index < 0)
        index += 11;
    return table[index];
}

} // namespace controls
