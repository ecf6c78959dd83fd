#pragma once
// Where a form's window opens: inside the screen's available area, made smaller where the
// area is smaller than the window.
#include <QMargins>
#include <QRect>

namespace forms {

class Form;

// The frame a window manager is taken to put around a window before the real one is known:
// a title bar and thin borders.
inline constexpr QMargins AssumedWindowFrame{4, 30, 4, 4};

// The window's outer rectangle (frame included), moved as little as it must and made no
// larger than `available`, so that it lies inside it.
QRect fitOuterInto(const QRect &outer, const QRect &available);

// The largest outer Width and Height (twips) the form can take on its screen's free area.
double roomWidth(const Form &form);
double roomHeight(const Form &form);

// Scales every control's left and width by `across`, its top by `down`, and the height of a
// tall one (a list, a multi-line box) by `down`; a control pushed past its container's
// bottom moves up into it.
void squeezeControls(Form &form, double across, double down);

// Makes a loaded form's window, frame included, lie within its screen's free area: a
// sizable form lays itself out in Resize, a fixed one has its controls squeezed to the new
// client size. Show does this the first time it shows the window.
void fitToScreen(Form &form);

} // namespace forms
