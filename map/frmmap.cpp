// frmMap: the window, the caller tree and "More Info".
#include "frmmap.h"
#include "frmdraw.h"
#include "membersreport.h"

#include <addin/sharedstate.h>
#include <controls/codeview.h>
#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <runtime/strings.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <algorithm>
#include <utility>

namespace map {

namespace {

// "Whole Project" is offered up to this many listed components.
constexpr int WholeProjectLimit = 12;

// The layout around the tree, in twips: what lies right of it and below it in
// the window's first size, the buttons' distance from the bottom, and the
// smallest tree a shrunk window keeps.
constexpr double TreeRightMargin = 120;
constexpr double TreeBottomMargin = 615;
constexpr double CloseFromBottom = 480;
constexpr double ButtonsFromBottom = 495;
constexpr double MinimumTreeWidth = 3000;
constexpr double MinimumTreeHeight = 1500;

vbide::VBComponents &activeComponents(vbide::VBComponents &vcs)
{
    vbide::VBProject *project = vcs.Parent();
    vbide::VBProject *active = project && project->VBE() ? project->VBE()->ActiveVBProject() : nullptr;
    return active ? active->VBComponents() : vcs;
}

} // namespace

frmMap::frmMap()
    : Form(QStringLiteral("frmMap"))
{
}

frmMap::~frmMap() = default;

frmDraw &frmMap::DrawWindow()
{
    if (!m_draw)
        m_draw = std::make_unique<frmDraw>();
    return *m_draw;
}

void frmMap::build()
{
    setCaption(QStringLiteral("Project Dependencies and Map"));
    setBorderStyle(2); // sizable: the tree grows with the window
    Move(0, 0, 9810 + 120, 7200 + 405); // client 9810 x 7200
    setStartUpPosition(1);
    buildControls();
    connectEvents();
}

void frmMap::buildControls()
{
    Label1.setCaption(QStringLiteral("Module:"));
    Label1.Move(90, 45, 1170, 225);
    lblRes.Move(120, 345, 5475, 225);
    lblRes.setFontBold(true);
    chkPubl.setCaption(QStringLiteral("Public Members"));
    chkPubl.Move(5730, 45, 2085, 240);
    chkFiles.setCaption(QStringLiteral("Project Files"));
    chkFiles.Move(5730, 330, 1845, 240);
    cmdFull.setCaption(QStringLiteral("More Info"));
    cmdFull.setToolTipText(QStringLiteral("Shows more information about Module and files"));
    cmdFull.Move(8190, 80, 1515, 420);
    ucTree.Move(105, 585, 9585, 6000);
    OKButton.setCaption(QStringLiteral("Close"));
    OKButton.setToolTipText(QStringLiteral("Close Window"));
    OKButton.Move(240, 6720, 1215, 360);
    cmdAllMap.setCaption(QStringLiteral("Get Project Map"));
    cmdAllMap.setToolTipText(QStringLiteral("Shows whole map of the Project"));
    cmdAllMap.Move(2580, 6705, 1905, 360);
    cbComp.setSorted(true);
    cbComp.setStyle(2);
    cbComp.setToolTipText(QStringLiteral("Components List"));
    cbComp.Move(4530, 6705, 3090, 360);
    CancelButton.setCaption(QStringLiteral("Hide"));
    CancelButton.setToolTipText(QStringLiteral("Hide Window"));
    CancelButton.Move(8460, 6705, 1215, 360);
    CancelButton.setCancel(true); // Escape hides the window, as "Hide" does
}

// The tree takes the room the window gives; the buttons stay below it.
void frmMap::Form_Resize()
{
    if (WindowState() == forms::vbMinimized)
        return;
    const double width = std::max(MinimumTreeWidth, ScaleWidth() - ucTree.Left() - TreeRightMargin);
    const double height = std::max(MinimumTreeHeight, ScaleHeight() - ucTree.Top() - TreeBottomMargin);
    ucTree.Move(ucTree.Left(), ucTree.Top(), width, height);
    const double bottom = ucTree.Top() + height + TreeBottomMargin;
    OKButton.setTop(bottom - CloseFromBottom);
    for (forms::Control *button : {static_cast<forms::Control *>(&cmdAllMap), static_cast<forms::Control *>(&cbComp),
                                   static_cast<forms::Control *>(&CancelButton)})
        button->setTop(bottom - ButtonsFromBottom);
}

// A new tree takes the focus; a window shown again keeps the control that had it.
void frmMap::Form_Activate()
{
    if (std::exchange(m_focusTree, false))
        focusTree();
}

void frmMap::connectEvents()
{
    cmdFull.onClick = [this] { cmdFull_Click(); };
    OKButton.onClick = [this] { OKButton_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
    cmdAllMap.onClick = [this] { cmdAllMap_Click(); };
    cbComp.onClick = [this] { cbComp_Click(); };
    ucTree.onUcClick = [this] { ucTree_UcClick(); };
    ucTree.onDblClick = [this] { ucTree_DblClick(); };
    ucTree.onSearch = [this](const QString &wrd) { ucTree_Search(wrd); };
}

void frmMap::Display(vbide::VBComponents &vcs, const QString &mdl, const QString &strfun)
{
    sSearch.clear();
    nSearchScope = 0;
    vcsAll = &vcs;
    sModule = mdl;
    sProc = ExtractProcName(strfun);
    iComp = FindComponentIndex(mdl);
    bFull = false;
    bMapBuilt = false;
    m_callers.clear();
    try {
        ucTree.Clear();
        lblRes.setCaption(QString());
        if (iComp > 0) {
            lblRes.setCaption(vcs.Item(iComp)->CodeModule()->Name());
            BuildCallerTree(2);
        }
        ShowCallerTree(sProc);
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
        return;
    }
    try {
        fillComponentList(mdl);
    } catch (const std::exception &) {
        // The window opens with what the list holds.
    }
    chkFiles.setValue(forms::vbChecked);
    // Escape in the tree leaves the window as Escape elsewhere does: as "Hide".
    if (controls::CodeView *view = ucTree.view())
        view->setHostHider([this] { CancelButton_Click(); });
    m_focusTree = true;
    Show(forms::vbModal);
}

// Position of the component named `name` (case-sensitive) counting every
// component; components without a code module are passed over; 0 when none.
int frmMap::FindComponentIndex(const QString &name) const
{
    if (!vcsAll)
        return 0;
    for (int i = 1; i <= vcsAll->Count(); ++i) {
        vbide::VBComponent *c = vcsAll->Item(i);
        if (c->Type() != vbide::ComponentType::RelatedDocument && c->CodeModule()
            && c->CodeModule()->Name() == name)
            return i;
    }
    return 0;
}

void frmMap::BuildCallerTree(int depth)
{
    if (sProc.isEmpty())
        return;
    ucTree.Clear();
    vb::Screen::setMousePointer(vb::vbHourglass);
    vbide::VBComponent *c = iComp > 0 ? vcsAll->Item(iComp) : nullptr;
    m_callers.build(c ? c->CodeModule() : nullptr, sProc, depth);
    vb::Screen::setMousePointer(vb::vbDefault);
}

void frmMap::ShowCallerTree(const QString &proc)
{
    addLines(m_callers.lines(proc));
    ucTree.SetStrPos(1);
}

void frmMap::addLines(const TreeLines &lines)
{
    for (const TreeLine &line : lines)
        ucTree.AddTreeItem(line.text, line.level, line.hidden);
}

void frmMap::fillComponentList(const QString &mdl)
{
    cbComp.Clear();
    vbide::VBComponents &components = activeComponents(*vcsAll);
    for (int i = 1; i <= components.Count(); ++i) {
        vbide::VBComponent *c = components.Item(i);
        if (c->Type() != vbide::ComponentType::RelatedDocument && c->CodeModule())
            cbComp.AddItem(vb::LTrim(c->CodeModule()->Name()));
    }
    if (cbComp.ListCount() < WholeProjectLimit)
        cbComp.AddItem(QStringLiteral("Whole Project"));
    int chosen = 0;
    if (mdl.size() > 1) {
        for (int i = 0; i < cbComp.ListCount(); ++i)
            if (cbComp.List(i) == mdl) {
                chosen = i;
                break;
            }
    }
    cbComp.setListIndex(chosen); // raises cbComp_Click
}

void frmMap::cmdFull_Click()
{
    if (bBusy)
        return;
    // The tree no longer holds the map: the button builds it anew.
    if (bMapBuilt) {
        bMapBuilt = false;
        cmdAllMap.setCaption(QStringLiteral("Get Project Map"));
    }
    if (bFull)
        ucTree.Clear();
    else
        BuildCallerTree(9);
    ShowCallerTree(sProc);
    AppendMembersReport();
    bFull = true;
}

void frmMap::AppendMembersReport()
{
    if (!vcsAll)
        return;
    ReportRequest request;
    request.component = sModule;
    request.position = iComp;
    request.rootProcedure = ucTree.List(1);
    request.publicMembers = chkPubl.Value() >= forms::vbChecked;
    request.projectFiles = chkFiles.Value() >= forms::vbChecked;
    vb::Screen::setMousePointer(vb::vbHourglass);
    const TreeLines lines = membersReport(*vcsAll, request);
    vb::Screen::setMousePointer(vb::vbDefault);
    if (lines.empty())
        return;
    addLines(lines);
    ucTree.SetStrPos(1);
    focusTree();
}

// The focus follows a new tree when the window can take it.
void frmMap::focusTree()
{
    try {
        ucTree.SetFocus();
    } catch (const std::exception &) {
    }
}

void frmMap::OKButton_Click()
{
    if (!bBusy)
        Unload();
}

// "Hide" or Escape: during a build it stops the build.
void frmMap::CancelButton_Click()
{
    if (bBusy)
        stopBuild();
    else
        hideMap();
}

void frmMap::Form_QueryUnload(int &Cancel, int)
{
    if (bBusy)
        Cancel = 1;
}

void frmMap::hideMap()
{
    addin::bMapHidden = true;
    Hide();
}

void frmMap::ucTree_UcClick()
{
    stopBuild();
}

void frmMap::ucTree_Search(const QString &wrd)
{
    QString word = wrd;
    nSearchScope = 0;
    if (word.startsWith(QChar(2)) || word.startsWith(QChar(3))) {
        nSearchScope = word[0].unicode();
        word.remove(0, 1);
    }
    sSearch = word;
    hideMap();
}

} // namespace map
