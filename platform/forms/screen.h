#pragma once
// Screen: the primary screen's size in twips and the application's mouse pointer.

namespace forms::Screen {

double Width();
double Height();
// The part of the screen that windows may take (without panels and docks).
double AvailableWidth();
double AvailableHeight();
// 0 default, 11 hourglass; one state, not a stack.
int MousePointer();
void setMousePointer(int value);

} // namespace forms::Screen
