#pragma once
#include "rowpainter.h"

namespace controls {
// The control's own small bitmaps: the current-line mark and the two run marks.
ViewImages defaultViewImages();
} // namespace controls
