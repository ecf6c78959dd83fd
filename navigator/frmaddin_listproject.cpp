// Which project the lists belong to. Each pair remembers the project it was filled
// from, and so does each view kept on the result stack: their entries name components by
// position, the code view shows one of their modules, and a jump or a write-back goes
// there even after another project became the active one. A removed project takes
// its lists, its code view and its kept views with it; shown lists are filled
// again from the project then active. The title names the shown lists' project.
#include "frmaddin.h"

#include <addin/sharedstate.h>

#include <runtime/flagguard.h>
#include <runtime/vberror.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QTimer>

namespace navigator {

namespace {

constexpr int RefillRetryMs = 250;

int shownPairOf(const forms::ListBox *shown, const forms::ListBox &second)
{
    return shown == &second ? 1 : 0;
}

} // namespace

vbide::VBProject *frmAddIn::listProject() const
{
    const PairProject &pair = pairProjects[size_t(shownPairOf(lbxProc, lbxProc2))];
    if (pair.filled)
        return pair.project.data();
    return VBInstance ? VBInstance->ActiveVBProject() : nullptr;
}

vbide::VBProject &frmAddIn::listedProject() const
{
    vbide::VBProject *project = listProject();
    if (!project)
        vb::raiseError(91);
    return *project;
}

void frmAddIn::setListProject(vbide::VBProject *project)
{
    PairProject &pair = pairProjects[size_t(shownPairOf(lbxProc, lbxProc2))];
    pair.project = project;
    pair.filled = true;
    showListedProjectInTitle();
}

bool frmAddIn::shownPairEmptied() const
{
    const PairProject &pair = pairProjects[size_t(shownPairOf(lbxProc, lbxProc2))];
    return pair.filled && !pair.project;
}

void frmAddIn::projectRemoved(vbide::VBProject *project)
{
    if (!project)
        return;
    // The map, also a hidden one, reads the components it was given.
    if (mapProject == project) {
        held.unloadMap();
        addin::bMapHidden = false;
    }
    // A closed window lists nothing; touching its controls would load it again.
    if (!isLoaded()) {
        stack = ResultStack{};
        pairProjects = {};
        return;
    }
    bool kept = false;
    for (const QPointer<vbide::VBProject> &p : stack.blockProjects)
        kept = kept || p == project;
    if (kept)
        resetStack();
    for (int pair = 0; pair < 2; ++pair)
        if (pairProjects[size_t(pair)].filled && pairProjects[size_t(pair)].project == project)
            emptyPair(pair);
    if (shownPairEmptied()) {
        showListedProjectInTitle();
        refillAfterRemoval();
    }
}

// The shown lists lost their project: they list the project that is active now,
// as Refresh does, once the removal is over (a wizard's REMOVE is still running).
void frmAddIn::refillAfterRemoval()
{
    QTimer::singleShot(0, window(), [this] {
        if (!isLoaded() || !shownPairEmptied())
            return; // closed, or filled again meanwhile
        if (bListing) {
            QTimer::singleShot(RefillRetryMs, window(), [this] { refillAfterRemoval(); });
            return;
        }
        try {
            listWholeProject();
        } catch (const std::exception &) {
        }
    });
}

// The pair's lists empty; the code view too when the pair is shown. The pair stays of
// no project until it is filled again.
void frmAddIn::emptyPair(int pair)
{
    pairProjects[size_t(pair)].project = nullptr;
    vb::FlagGuard listing(bListing);
    (pair == 1 ? lbxComp2 : lbxComp1).Clear();
    (pair == 1 ? lbxProc2 : lbxProc1).Clear();
    (pair == 1 ? iPairLine2 : iPairLine1) = 0;
    if (shownPairOf(lbxProc, lbxProc2) != pair)
        return;
    codeWatch.forget();
    txtCode.Clear();
    lblSub.setCaption({});
    iEntryComponent = 0;
    sReselectModule.clear();
    bGotoMode = false;
    iPendingViewLine = 0;
    iEntryViewLine = 0;
}

void frmAddIn::resetStack()
{
    stack = ResultStack{};
    vb::ignoringErrors([this] { lstSave.Clear(); });
    vb::ignoringErrors([this] { cmdPrev.setEnabled(false); });
    vb::ignoringErrors([this] { cmdNext.setEnabled(false); });
}

} // namespace navigator
