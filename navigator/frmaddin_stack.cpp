// The procedure-list result stack: earlier list views kept in lstSave and
// walked with Previous and Next.
#include <navigator/frmaddin.h>

namespace navigator {

void frmAddIn::SavePlbState()
{
    stack.sStackComp.clear();
    stack.iStackCompData = 0;
    stack.bResultView = false;
}

void frmAddIn::cmdPrev_Click() {}

void frmAddIn::cmdNext_Click() {}

} // namespace navigator
