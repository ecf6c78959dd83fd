// Code points: the visit history, bookmarks and favourite lines.
#include <navigator/frmaddin.h>

namespace navigator {

void frmAddIn::ResetHistoryNav()
{
    history.iHistIndex = history.iHistCount;
}

void frmAddIn::recordCodePointBeforeResultView() {}

} // namespace navigator
