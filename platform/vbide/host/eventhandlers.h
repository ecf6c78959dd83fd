#pragma once
// Which code a double click on a designer's control (or the form) opens: the handler of its
// default event (Click for a button, Change for a text box, Load for a form, ...); when that
// is not written, the control's first handler by name; when it has none, the end of the
// module. Nothing is written: a missing handler is only reported.
#include <QString>

namespace vbide {

class VBComponent;
class VBControl;

// The event the IDE opens for a control of this class ("" for controls without events).
QString defaultEventOf(const VBControl &control);
// "cmdAction_Click", "Form_Load", "UserControl_Initialize".
QString handlerName(const VBComponent &component, const VBControl *control, const QString &event);

struct HandlerPlace {
    int line = 0;     // the caret's line (1-based; 0 when the component has no code)
    int top = 0;      // the line to show at the window's top: the handler's header
    QString missing;  // the handler that was looked for and is not written, else ""
};

// Where the code of a control (nullptr: the component itself) opens.
HandlerPlace handlerPlace(VBComponent &component, const VBControl *control);

} // namespace vbide
