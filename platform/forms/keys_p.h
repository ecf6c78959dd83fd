#pragma once
// Qt cursor shapes for MousePointer values; the key helpers are public (keys.h).

#include <forms/keys.h>

namespace forms {

// Qt cursor shape for a MousePointer value.
Qt::CursorShape cursorShape(int mousePointer);

} // namespace forms
