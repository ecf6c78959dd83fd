#pragma once
// Screen: the primary screen's size in twips and the application's mouse pointer.

namespace forms::Screen {

double Width();
double Height();
// The part of the screen that windows may take (without panels and docks).
double AvailableWidth();
double AvailableHeight();
double AvailableTop();
// Where the IDE's main window's work area begins below its menu bar and toolbars, in
// twips from the screen's top; the available area's top without a shown main window.
double MainWindowWorkTop();
// 0 default, 11 hourglass; one state, not a stack.
int MousePointer();
void setMousePointer(int value);

} // namespace forms::Screen
