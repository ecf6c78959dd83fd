#pragma once
// The dialog bridge: page values into value records (the value history, or
// the event value block while a dialog event runs), saved values back into a
// page's controls on Previous, and dialog events into calls of the script's
// Form_Click Sub, one event at a time.
#include <QString>

namespace forms {
class Control;
}

namespace script {
class Engine;
}

namespace workshop {

struct DialogSession;
class frmDlg;

// The control of the shown page that the script named `name` (any case): one of that
// name, or the element of a control array (a control with events, a code view list)
// that the page's registry gives the name; null when there is none. A page button is
// pressed, not set: it is never given.
forms::Control *pageControl(frmDlg &dlg, const QString &name);

// Reads every value-bearing control of the registry ("KIND.NAME|" tokens).
void CollectDialogValues(script::Engine &engine, DialogSession &session, const QString &registry, int page);
// Writes a page's first saved block back into its controls (named ones, and the
// elements of its control arrays through the page's registry).
void RestoreDialogValues(script::Engine &engine, DialogSession &session, int page);
// Removes the first block of a page from the value history.
void removeHistoryBlock(QString &history, int page);
// ClsEvent.FormEvent of the shown page: runs Call Form_Click(page, event).
void mBtn_FormEvent(script::Engine &engine, DialogSession &session, const QString &sBtnName);
// The statement text of a dialog event (quotes and control characters dropped).
QString dialogEventCall(const QString &page, const QString &event);

} // namespace workshop
