#pragma once
// frmMap, "Project Dependencies and Map": the caller tree of a procedure, the
// members and uses report ("More Info"), the project dependency map ("Get
// Project Map") and, once built, the graphical map ("Graphical Map").
//
// Entry points for the navigator's project-map command:
//   frmMap map;
//   map.Display(project.VBComponents(), componentName, procedureCaption);
//   // returns when the window hid itself or was unloaded
//   if (addin::bMapHidden) { take map.sSearch / map.nSearchScope; clear sSearch; }
//   // next command while bMapHidden: clear it and map.Show(vbModal) again
//
// The window hides itself (and sets addin::bMapHidden) on "Hide", on a jump
// to code or to a designer, and on a search request from its tree; "Close"
// unloads it. While a map build runs, its caption and the button "Stop" say
// so; "Stop", Escape, "Hide" or a click into the tree stop it; Close and the
// close box are refused, and "More Info" and the component list do nothing.
// The graphical map is offered only for a whole map, shown in the tree.
#include "callertree.h"

#include <controls/uclistbox.h>
#include <forms/controls.h>
#include <forms/form.h>

#include <memory>

namespace vbide {
class VBComponents;
}

namespace map {

class frmDraw;

class frmMap : public forms::Form {
public:
    frmMap();
    ~frmMap() override;

    // Opens the map modally on the components `vcs`, the component named mdl
    // and the procedure whose declaration line (or the navigator's procedure
    // caption) is strfun.
    void Display(vbide::VBComponents &vcs, const QString &mdl, const QString &strfun);

    // A search word asked for in the tree, without its scope marker; "" when none.
    QString sSearch;
    // The scope the search was asked for: 2 whole project, 3 the selected
    // module, 0 none (the navigator's one-shot scope request).
    int nSearchScope = 0;

    // The graphical map window while "Graphical Map" shows it.
    frmDraw &DrawWindow();
    bool busy() const { return bBusy; }
    bool mapBuilt() const { return bMapBuilt; }
    QString filter() const { return sCmp; }

    forms::Label Label1{this, QStringLiteral("Label1")};
    forms::Label lblRes{this, QStringLiteral("lblRes")};
    forms::CheckBox chkPubl{this, QStringLiteral("chkPubl")};
    forms::CheckBox chkFiles{this, QStringLiteral("chkFiles")};
    forms::CommandButton cmdFull{this, QStringLiteral("cmdFull")};
    controls::ucListBox ucTree{this, QStringLiteral("ucTree")};
    forms::CommandButton OKButton{this, QStringLiteral("OKButton")};
    forms::CommandButton cmdAllMap{this, QStringLiteral("cmdAllMap")};
    forms::ComboBox cbComp{this, QStringLiteral("cbComp")};
    forms::CommandButton CancelButton{this, QStringLiteral("CancelButton")};

protected:
    void build() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void buildControls();
    void connectEvents();
    // Caller tree.
    int FindComponentIndex(const QString &name) const;
    void BuildCallerTree(int depth);
    void ShowCallerTree(const QString &proc);
    void fillComponentList(const QString &mdl);
    void AppendMembersReport();
    void addLines(const TreeLines &lines);
    void focusTree();
    // Handlers.
    void cmdFull_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void ucTree_UcClick();
    void ucTree_DblClick();
    void ucTree_Search(const QString &wrd);
    void cmdAllMap_Click();
    void cbComp_Click();
    // Dependency map and jumps.
    void buildProjectMap();
    void stopBuild();
    void showBuilding(bool building);
    void showGraphicalMap();
    void jumpToDesigner(int comp);
    void jumpToCode(int comp, int line, const QString &code);
    void hideMap();

    vbide::VBComponents *vcsAll = nullptr;
    QString sModule;
    QString sProc;
    int iComp = 0;
    bool bFull = false;
    bool bMapBuilt = false;
    QString sCmp;
    QString sMapOf; // the component the last build mapped; "" for the whole project
    bool bBusy = false;
    bool m_stopAsked = false; // the user stopped the running build
    bool m_focusTree = false; // a new tree: the window opens with the focus in it
    CallerTree m_callers; // the working lists of the caller tree
    std::unique_ptr<frmDraw> m_draw;
};

} // namespace map
