#pragma once
// How a designer draws one control at design time: buttons, labels, frames, check and
// option boxes with their captions, text and combo boxes with their text, shapes and
// lines as set, and every other control as a face with its name. Each control is drawn
// inside its rectangle in its own font and colours; the caller clips it.
#include <QString>

class QPainter;
class QPalette;
class QRect;

namespace vbide {

class VBControl;

// Draws the control into rect (pixels of the surface).
void paintControl(QPainter &painter, const VBControl &control, const QRect &rect, const QPalette &palette);

// The text the control shows at design time (a caption, a text box's text); "" when it
// shows none and the designer names it instead.
QString designText(const VBControl &control);

// Labels, images, shapes and lines are drawn on their container's surface, under every
// windowed control of that container.
bool isGraphicalControl(const VBControl &control);

// Menus are no part of the surface: the form's menu bar shows them.
bool isMenu(const VBControl &control);

// "cmdAction(2)": the control's name, with its index in its control array.
QString controlName(const VBControl &control);

// A VB colour property's value (&H80000005& style or decimal) with a fallback.
long colorProperty(const VBControl &control, const QString &name, long fallback);

} // namespace vbide
