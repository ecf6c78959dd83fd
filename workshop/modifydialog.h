#pragma once
// MODIFY(target, attributes): while a dialog event runs, changes one property
// of a control of the shown page (or the caption for "ME"); otherwise
// rewrites attributes of one control line of a named page in the named form
// store, so that the page looks different the next time it is shown.
#include <QString>

#include <functional>

namespace script {
class Engine;
}

namespace workshop {

struct DialogSession;

// args = target Chr(2) attributes. Problems go to the script error box.
void ModifyDialogControl(script::Engine &engine, DialogSession &session, const QString &args,
                         const std::function<QString(const QString &)> &picturePath);

// Stored mode on the text of the named form store; the message of a problem,
// "" when the store was changed.
QString modifyStoredForm(QString &sForms, const QString &target, QString attributes);

} // namespace workshop
