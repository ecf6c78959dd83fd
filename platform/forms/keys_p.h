#pragma once
// Qt keys and buttons as VB's KeyCode, Shift and Button values.

#include <Qt>

namespace forms {

int vbKeyCode(int qtKey);
int vbShift(Qt::KeyboardModifiers modifiers);
int vbButton(Qt::MouseButtons buttons);
// Qt cursor shape for a MousePointer value.
Qt::CursorShape cursorShape(int mousePointer);

} // namespace forms
