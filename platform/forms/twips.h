#pragma once
// Units and the VB constants that forms and controls take.
// Geometry is in twips, 15 twips to the pixel on every screen.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace forms {

constexpr int TwipsPerPixel = 15;

// Twips to pixels rounds to the nearest pixel; pixels to twips is exact.
inline int toPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
inline double toTwips(int pixels) { return double(pixels) * TwipsPerPixel; }
inline QRect toPixelRect(double left, double top, double width, double height)
{
    return QRect(toPixels(left), toPixels(top), std::max(0, toPixels(width)),
                 std::max(0, toPixels(height)));
}

// A form's outer size is its client size plus this fixed frame.
constexpr int FormFrameWidth = 120;
constexpr int FormFrameHeight = 405;

// Show
constexpr int vbModeless = 0;
constexpr int vbModal = 1;

// QueryUnload's UnloadMode
constexpr int vbFormControlMenu = 0;
constexpr int vbFormCode = 1;
constexpr int vbAppWindows = 2;
constexpr int vbAppTaskManager = 3;
constexpr int vbFormMDIForm = 4;
constexpr int vbFormOwner = 5;

// WindowState
constexpr int vbNormal = 0;
constexpr int vbMinimized = 1;
constexpr int vbMaximized = 2;

// Mouse buttons and shift state
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// Key codes (KeyDown/KeyUp)
constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyShift = 16;
constexpr int vbKeyControl = 17;
constexpr int vbKeyMenu = 18;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
constexpr int vbKeyAdd = 107;      // + on the keypad
constexpr int vbKeySubtract = 109; // - on the keypad
constexpr int vbKeyA = 65; // vbKeyB.. follow the letters
constexpr int vbKey0 = 48;
constexpr int vbKeyF1 = 112; // vbKeyF2.. follow

// CheckBox Value
constexpr int vbUnchecked = 0;
constexpr int vbChecked = 1;
constexpr int vbGrayed = 2;

// Alignment
constexpr int vbLeftJustify = 0;
constexpr int vbRightJustify = 1;
constexpr int vbCenter = 2;

// PopupMenu flags
constexpr int vbPopupMenuLeftAlign = 0;
constexpr int vbPopupMenuRightButton = 2;

// ScaleX / ScaleY units
constexpr int vbTwips = 1;
constexpr int vbPoints = 2;
constexpr int vbPixels = 3;
constexpr int vbHimetric = 8;

// Converts a length between two scale units (twips, points, pixels, himetric).
double scaleUnits(double value, int fromUnit, int toUnit);

} // namespace forms
