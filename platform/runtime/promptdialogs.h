#pragma once
// The Qt dialogs behind MsgBox and InputBox (private to the run-time).
#include <runtime/prompts.h>

class QInputDialog;

namespace vb {

int showMessageDialog(const Prompt &prompt);
// Title, prompt, default text and a size that shows the whole title.
void prepareInputDialog(QInputDialog &box, const Prompt &prompt);
QString showInputDialog(const Prompt &prompt);

} // namespace vb
