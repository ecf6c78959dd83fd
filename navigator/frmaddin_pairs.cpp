// The two list pairs lying over each other: optFirst and optSecond choose the
// one shown, and each pair keeps its scope options and code-view line while
// the other is shown. lbxComp and lbxProc always name the shown pair, and
// only its lists' events reach the handlers.
#include "frmaddin.h"

#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <runtime/vberror.h>

namespace navigator {

using vb::ignoringErrors;

namespace {

struct PairState {
    bool &proj;
    bool &curMod;
    int &line;
};

} // namespace

void frmAddIn::connectListPairs()
{
    optFirst.onClick = [this] { optFirst_Click(); };
    optSecond.onClick = [this] { optSecond_Click(); };
}

void frmAddIn::optFirst_Click()
{
    showPair(false);
    ignoringErrors([this] {
        vb::DoEvents();
        lbxProc_Click();
        if (iPairLine1 > 1)
            txtCode.SetStrPos(iPairLine1);
    });
}

// A second pair that was never filled offers the first pair's module in the
// component filter box, so that Enter lists it there.
void frmAddIn::optSecond_Click()
{
    QString module;
    ignoringErrors([&] {
        if (optCurMod.Value()) {
            module = lbxComp->Text();
        } else {
            RememberSelectedModule();
            module = sReselectModule;
        }
    });
    sReselectModule.clear();
    showPair(true);
    ignoringErrors([&] {
        if (lbxProc2.ListCount() == 0 && lbxComp2.ListCount() < 2 && !module.isEmpty() && filterBoxInView()) {
            txtFind.setText(module);
            txtFind.SetFocus();
        }
    });
    ignoringErrors([this] {
        vb::DoEvents();
        lbxProc_Click();
        if (iPairLine2 > 1)
            txtCode.SetStrPos(iPairLine2);
    });
}

// Saves the pair being left, binds and shows the other one and restores its
// scope options. Restoring "Current Code" lists nothing: CurrentModule skips
// its listing while a view is being restored.
void frmAddIn::showPair(bool second)
{
    const PairState left = second ? PairState{bPairProj1, bPairCurMod1, iPairLine1}
                                  : PairState{bPairProj2, bPairCurMod2, iPairLine2};
    const PairState shown = second ? PairState{bPairProj2, bPairCurMod2, iPairLine2}
                                   : PairState{bPairProj1, bPairCurMod1, iPairLine1};
    ignoringErrors([&] {
        left.proj = optProj.Value();
        left.curMod = optCurMod.Value();
        left.line = txtCode.ListIndex();
    });
    ignoringErrors([&] {
        lbxProc = second ? &lbxProc2 : &lbxProc1;
        lbxComp = second ? &lbxComp2 : &lbxComp1;
        (second ? lbxProc1 : lbxProc2).setVisible(false);
        (second ? lbxComp1 : lbxComp2).setVisible(false);
        lbxProc->setVisible(true);
        lbxComp->setVisible(true);
        showComponentsLabel();
        txtCode.Clear();
        lblSub.setCaption({});
        showListedProjectInTitle();
    });
    ignoringErrors([&] {
        vb::FlagGuard restoring(bRestoringView);
        optProj.setValue(shown.proj);
        optCurMod.setValue(shown.curMod);
    });
}

} // namespace navigator
