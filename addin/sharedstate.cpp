#include "sharedstate.h"

namespace addin {

bool bMapHidden = false;
bool bGoNewProc = false;
bool bEditScript = false;
QString sWizardParams;

} // namespace addin
