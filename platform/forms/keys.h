#pragma once
// Qt keys, modifiers and buttons as VB's KeyCode, Shift and Button values,
// for widgets of our own that raise VB-style key and mouse events.

#include <Qt>

namespace forms {

// The context-menu key, which VB names by its Windows code only.
constexpr int vbKeyApps = 93;

int vbKeyCode(int qtKey);
// As above; + and - of the keypad give vbKeyAdd and vbKeySubtract.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int vbShift(Qt::KeyboardModifiers modifiers);
int vbButton(Qt::MouseButtons buttons);

} // namespace forms
