#pragma once
// The variables of the shared module: state that crosses windows of the add-in.
#include <QString>

namespace addin {

// A map window hid itself and stays loaded.
extern bool bMapHidden;
// The declarations dialog put the caret on a new procedure.
extern bool bGoNewProc;
// Open the chosen wizard's script for editing instead of running it.
extern bool bEditScript;
// Parameter text for the next wizard run.
extern QString sWizardParams;

} // namespace addin
