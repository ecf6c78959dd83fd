// frmMap: the double click that jumps to code or to a designer, the project
// map build ("Get Project Map") and the graphical map.
#include "dependencymap.h"
#include "frmdraw.h"
#include "frmmap.h"
#include "linetarget.h"

#include <addin/sharedstate.h>
#include <runtime/app.h>
#include <vbide/codepane.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>

#include <QElapsedTimer>

namespace map {

void frmMap::ucTree_DblClick()
{
    if (!vcsAll)
        return;
    const int sel = ucTree.ListIndex();
    const TreeJump jump = jumpOfTreeLine([this](int i) { return ucTree.List(i); }, sel);
    switch (jump.kind) {
    case JumpKind::None:
        return;
    case JumpKind::Designer:
        jumpToDesigner(jump.position);
        return;
    case JumpKind::Code:
        if (const int comp = FindComponentIndex(jump.component); comp > 0)
            jumpToCode(comp, jump.line, jump.code);
        return;
    case JumpKind::Caller:
        if (const int line = m_callers.lineOf(ucTree.List(sel)); line > 0 && iComp > 0)
            jumpToCode(iComp, line, QString());
        return;
    }
}

void frmMap::jumpToDesigner(int comp)
{
    try {
        vbide::VBComponent *c = vcsAll->Item(comp);
        if (c->Type() == vbide::ComponentType::StdModule
            || c->Type() == vbide::ComponentType::ClassModule)
            return;
        vbide::Window *window = c->DesignerWindow();
        if (!window)
            return;
        hideMap();
        window->setVisible(true);
        window->SetFocus();
    } catch (const std::exception &) {
        // Ends quietly, also after the window hid itself.
    }
}

void frmMap::jumpToCode(int comp, int line, const QString &code)
{
    try {
        vbide::CodeModule *cm = vcsAll->Item(comp)->CodeModule();
        if (!cm)
            return;
        if (!code.isEmpty()) {
            const int moved = RelocateLine(*cm, line, code);
            if (moved > 0 && moved != line)
                line = moved;
        }
        hideMap();
        vbide::CodePane *pane = cm->CodePane();
        pane->SetSelection(line, 1, line, 1);
        pane->Show();
    } catch (const std::exception &) {
        // Ends quietly, also after the window hid itself.
    }
}

void frmMap::cbComp_Click()
{
    if (bBusy)
        return;
    bMapBuilt = false;
    cmdAllMap.setCaption(QStringLiteral("Get Project Map"));
}

// While a map is built the button reads "Stop" and stops it; after a
// complete build it opens the graphical map of that map.
void frmMap::cmdAllMap_Click()
{
    if (!vcsAll)
        return;
    if (bBusy) {
        stopBuild();
        return;
    }
    if (bMapBuilt) {
        showGraphicalMap();
        return;
    }
    buildProjectMap();
}

void frmMap::stopBuild()
{
    if (bBusy)
        m_stopAsked = true;
}

// The window while a build runs: its caption and the Stop button say so; what
// cannot be used meanwhile is disabled.
void frmMap::showBuilding(bool building)
{
    setCaption(building ? QStringLiteral("Project Dependencies and Map - building the map (Esc stops it)")
                        : QStringLiteral("Project Dependencies and Map"));
    cmdAllMap.setCaption(building ? QStringLiteral("Stop") : QStringLiteral("Get Project Map"));
    cmdAllMap.setToolTipText(building ? QStringLiteral("Stops building the map")
                                      : QStringLiteral("Shows whole map of the Project"));
    for (forms::Control *control : {static_cast<forms::Control *>(&cmdFull), static_cast<forms::Control *>(&cbComp),
                                    static_cast<forms::Control *>(&OKButton)})
        control->setEnabled(!building);
}

void frmMap::buildProjectMap()
{
    bBusy = true;
    m_stopAsked = false;
    bMapBuilt = false; // set once the map is whole
    sCmp.clear();
    const QString choice = cbComp.ListIndex() >= 0 ? cbComp.Text() : QString();
    const QString single = choice.contains(u' ') ? QString() : choice;
    ucTree.Clear();
    vb::Screen::setMousePointer(vb::vbHourglass);
    const QString savedCaption = lblRes.Caption();
    bFull = false;
    showBuilding(true);
    DependencyHooks hooks;
    hooks.progress = [this](const QString &text) { lblRes.setCaption(text); };
    // A round of the event loop costs more than a search: one at the start,
    // then one every 30 ms keeps the window live and sees a click at once.
    QElapsedTimer sinceRound;
    hooks.pumpEvents = [&sinceRound] {
        if (!sinceRound.isValid() || sinceRound.elapsed() >= 30) {
            vb::DoEvents();
            sinceRound.restart();
        }
    };
    hooks.keepGoing = [this] { return !m_stopAsked; };
    const DependencyMap result = buildDependencyMap(*vcsAll, single, hooks);
    sCmp = result.sCmp;
    showBuilding(false);
    if (result.completed && !m_stopAsked) {
        sMapOf = single;
        addLines(result.lines);
        ucTree.SetStrPos(1);
        focusTree();
        bMapBuilt = true;
        cmdAllMap.setCaption(QStringLiteral("Graphical Map"));
    }
    // A stopped build leaves the button as it was: the next click builds anew.
    lblRes.setCaption(savedCaption);
    vb::Screen::setMousePointer(vb::vbDefault);
    m_stopAsked = false;
    bBusy = false;
}

void frmMap::showGraphicalMap()
{
    bBusy = true;
    try {
        frmDraw &draw = DrawWindow();
        draw.ucTree = &ucTree;
        vbide::VBProject *project = vcsAll->Parent();
        vbide::VBProject *active = project && project->VBE() ? project->VBE()->ActiveVBProject() : project;
        draw.pName = active ? active->Name() : QString();
        draw.sComponent = sMapOf;
        QString filter = sCmp;
        draw.Display(filter);
        draw.Unload();
    } catch (const std::exception &) {
        lblRes.setCaption(QString());
        vb::Screen::setMousePointer(vb::vbDefault);
    }
    bBusy = false;
}

} // namespace map
