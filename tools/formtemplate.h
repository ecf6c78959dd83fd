#pragma once
// The FORM{ template of a designed form: one control line per supported control
// (Line, Shape, TextBox, Label, ComboBox, OptionButton, CheckBox, CommandButton), in the
// order of the given control entries, for a wizard's dialog page.
#include <QString>
#include <QStringList>

namespace vbide {
class VBComponent;
class VBControl;
} // namespace vbide

namespace tools {

// The control line for one control ("" for a class without one). className as listed in
// the entry, name the control's name; storedItems the design-time List items of a combo box
// when its List property has no indexed items.
QString templateLine(vbide::VBControl &control, const QString &className, const QString &name,
                     const QStringList &storedItems = {});
struct FormTemplate {
    // "FORM{" and a CR LF before each control line, then CR LF "}" CR LF; "" when no entry
    // gave a line.
    QString text;
    // Properties left out because they could not be read: "cboKind.List: why".
    QStringList unread;
};
FormTemplate formTemplate(vbide::VBComponent &component, const QStringList &entries);

} // namespace tools
