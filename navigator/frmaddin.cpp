// The navigator window's life cycle: Display, Load, first activation, closing.
#include "fixedtexts.h"
#include "frmaddin.h"
#include "navigatorsize.h"

#include <navigator/toolbarbuttons.h>

#include <addin/sharedstate.h>
#include <workshop/frmlib.h>

#include <forms/screen.h>
#include <forms/screenfit.h>
#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <runtime/paths.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>

#include <QWidget>

#include <algorithm>

namespace navigator {

using vb::FlagGuard;
using vb::ignoringErrors;

NavigatorSize navigatorMinimum(const frmAddIn &form)
{
    return {std::min(frmAddIn::MinWidth, forms::roomWidth(form)),
            std::min(frmAddIn::MinHeight, forms::roomHeight(form))};
}

// Below the IDE's menu bar and toolbars where the screen holds the whole window
// there, else as low as it holds it; never above the design place (200 twips).
double navigatorTop(const frmAddIn &form)
{
    const double below = forms::Screen::MainWindowWorkTop();
    const double lowest = forms::Screen::AvailableTop() + forms::Screen::AvailableHeight() - form.Height();
    return std::max(200.0, std::min(below, lowest));
}

frmAddIn::frmAddIn() : Form(QStringLiteral("frmAddIn"))
{
    setDefaultHandOffs();
}

frmAddIn::~frmAddIn() = default;

void frmAddIn::build()
{
    setCaption(WindowTitle);
    Move(0, 0, MinWidth, MinHeight);
    keepMinimumSize();
    designControls();
    designOptions();
    designImageButtons();
    designToolbar();
    designMenus();
    designTabOrder();
    connectLists();
    connectOptions();
    connectCodeView();
    connectCodePoints();
    connectSearch();
    connectStack();
    connectListPairs();
    designListMenu();
    connectListMenu();
    connectLineEvents();
    connectToolbar();
}

// The minimum is a constraint of the window, so a size below it is never
// obtained and Resize never has to fight for it. Showing a sizable window the
// first time clears its constraints, hence the check at every Resize.
void frmAddIn::keepMinimumSize()
{
    const QSize minimum(forms::toPixels(navigatorMinimum(*this).width - forms::FormFrameWidth),
                        forms::toPixels(navigatorMinimum(*this).height - forms::FormFrameHeight));
    if (QWidget *w = window(); w && w->minimumSize() != minimum)
        w->setMinimumSize(minimum);
}

void frmAddIn::Display()
{
    const bool wasLoaded = bLoaded;
    Show(forms::vbModeless);
    vb::DoEvents();
    if (wasLoaded) {
        txtCode.commitEdit();
        PopupMenu(mnuIDE, 0, 3500, 2000);
    }
}

void frmAddIn::Form_Load()
{
    Move(200, navigatorTop(*this));
    // A screen narrower than the design squeezes the controls across; the
    // lists and the code view still follow the window's width.
    if (const double room = forms::roomWidth(*this); room < MinWidth)
        forms::squeezeControls(*this, room / MinWidth, 1);
    ResetSearch();
    bLoaded = true;
    iComponentKind = 0;
    resetPairScopes();
    pairProjects = {};
    // A bare help-file name is taken from the add-in's folder (no name, no folder).
    const QString help = vb::App::HelpFile();
    if (!help.isEmpty() && vb::Len(help) < 12)
        vb::App::setHelpFile(vb::joinPath(vb::App::Path(), help));
}

void frmAddIn::Form_Activate()
{
    if (bActivated)
        return;
    bActivated = true;
    resetOtherParts();
    ignoringErrors([this] {
        lbxProc = &lbxProc1;
        lbxComp = &lbxComp1;
    });
    // The second pair lies over the first; events run in between.
    ignoringErrors([this] {
        lbxComp2.Move(lbxComp1.Left(), lbxComp1.Top(), lbxComp1.Width(), lbxComp1.Height());
    });
    vb::DoEvents();
    ignoringErrors([this] {
        lbxProc2.Move(lbxProc1.Left(), lbxProc1.Top(), lbxProc1.Width(), lbxProc1.Height());
    });
    vb::DoEvents();
    history.bHistNav = false;
    history.iPointViewLine = 0;
    ignoringErrors([this] {
        tlbr.Buttons()(2).setEnabled(false);
        tlbr.Buttons()(3).setEnabled(false);
    });
    ignoringErrors([this] { addDropDownItems(); });
    bFirstListDone = false;
    ignoringErrors([this] { FillComponentList(); });
}

// The history, bookmarks, favourites, map flag and result stack start afresh
// with each load.
void frmAddIn::resetOtherParts()
{
    history = CodePointHistory{};
    favouriteDesigners.clear();
    addin::bMapHidden = false;
    stack.sStackComp.clear();
    stack.blockProjects.clear();
    stack.iStackDepth = 0;
    ignoringErrors([this] { lstSave.Clear(); });
    stack.iStackPos = 0;
    stack.iStackTop = 0;
    ignoringErrors([this] { cmdPrev.setEnabled(false); });
    ignoringErrors([this] { cmdNext.setEnabled(false); });
}

// Both list pairs start on the whole project, with no code-view line kept.
void frmAddIn::resetPairScopes()
{
    bPairProj1 = bPairProj2 = true;
    bPairCurMod1 = bPairCurMod2 = false;
    iPairLine1 = iPairLine2 = 0;
}

// The projects the lists, points and held windows were made of are gone: the
// navigator forgets them without reading any of it against the new projects.
void frmAddIn::forgetProjects()
{
    resetOtherParts();
    held.unloadMap();
    sCopyRecord.clear();
    ignoringErrors([this] { tlbr.Buttons()(HistoryButton).ButtonMenus().Clear(); });
    setButtonsEnabled({PreviousButton, NextButton, FirstButton, LastButton, PasteButton}, false);
    FlagGuard listing(bListing);
    for (forms::ComboBox *combo : {&lbxComp1, &lbxComp2})
        combo->Clear();
    for (forms::ListBox *list : {&lbxProc1, &lbxProc2})
        list->Clear();
    txtCode.Clear();
    lblSub.setCaption({});
    Label5.setCaption({});
    resetPairScopes();
    pairProjects = {};
    iEntryComponent = 0;
    sReselectModule.clear();
    bGotoMode = false;
    iPendingViewLine = 0;
    iEntryViewLine = 0;
}

// Closing is never refused; running work is told to stop before its window goes.
void frmAddIn::Form_QueryUnload(int &Cancel, int)
{
    // Unsaved workshop edits are asked about first; Cancel keeps both open.
    if (!closeWorkshop()) {
        Cancel = 1;
        return;
    }
    bActivated = false;
    bLoaded = false;
    bSearchingDesigners = false;
    codeWatch.forget();
    held.unloadAll();
}

void frmAddIn::Form_MouseDown(int, int, double, double)
{
    bSearchingDesigners = false;
}

} // namespace navigator
