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

void frmMap::cmdAllMap_Click()
{
    if (!vcsAll)
        return;
    if (bMapBuilt) {
        showGraphicalMap();
        return;
    }
    buildProjectMap();
}

void frmMap::buildProjectMap()
{
    bBusy = true;
    bMapBuilt = true;
    sCmp.clear();
    const QString choice = cbComp.ListIndex() >= 0 ? cbComp.Text() : QString();
    const QString single = choice.contains(u' ') ? QString() : choice;
    ucTree.Clear();
    vb::Screen::setMousePointer(vb::vbHourglass);
    const QString savedCaption = lblRes.Caption();
    bFull = false;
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
    hooks.keepGoing = [this] { return bBusy; };
    const DependencyMap result = buildDependencyMap(*vcsAll, single, hooks);
    sCmp = result.sCmp;
    sMapOf = single;
    if (result.completed && bBusy) {
        addLines(result.lines);
        ucTree.SetStrPos(1);
        focusTree();
        cmdAllMap.setCaption(QStringLiteral("Graphical Map"));
    } else {
        bMapBuilt = false; // an incomplete map is built anew by the next click
    }
    lblRes.setCaption(savedCaption);
    vb::Screen::setMousePointer(vb::vbDefault);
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
