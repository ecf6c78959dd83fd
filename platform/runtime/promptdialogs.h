#pragma once
// The Qt dialogs behind MsgBox and InputBox (private to the run-time).
#include <runtime/prompts.h>

namespace vb {

int showMessageDialog(const Prompt &prompt);
QString showInputDialog(const Prompt &prompt);

} // namespace vb
