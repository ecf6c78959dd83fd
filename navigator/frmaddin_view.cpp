// The colour-analysis switch below the code view.
#include "frmaddin.h"

namespace navigator {

// The caption names what the next click does: "Off" switches the analysis
// off (yesColor True) and leaves "On".
void frmAddIn::cmdColor_Click()
{
    try {
        const int n = txtCode.ListIndex();
        if (cmdColor.Caption() != QStringLiteral("Off")) {
            txtCode.yesColor = false;
            cmdColor.setCaption(QStringLiteral("Off"));
        } else {
            txtCode.yesColor = true;
            cmdColor.setCaption(QStringLiteral("On"));
        }
        if (n > 0) {
            lbxProc_Click();
            txtCode.SetStrPos(n);
        }
    } catch (const std::exception &) {
    }
}

} // namespace navigator
