#include "windowfit.h"

#include <algorithm>

namespace vbide {

QRect fittedWindowGeometry(const QSize &wanted, const QRect &available, const QMargins &frame)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int width = std::max(1, std::min(wanted.width(), available.width() - frameWidth));
    const int height = std::max(1, std::min(wanted.height(), available.height() - frameHeight));
    const int x = available.x() + std::max(0, (available.width() - width - frameWidth) / 2) + frame.left();
    const int y = available.y() + std::max(0, (available.height() - height - frameHeight) / 2) + frame.top();
    return {x, y, width, height};
}

} // namespace vbide
